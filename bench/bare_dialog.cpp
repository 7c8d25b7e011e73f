// The floor of the whole-process start-up benchmark: a tiny Qt dialog process, the
// size of the login window, with a caption, two fields and two buttons.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("登入系统"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("用户"), new QLineEdit);
    form->addRow(QStringLiteral("密码"), new QLineEdit);
    form->addRow(new QPushButton(QStringLiteral("确定")), new QPushButton(QStringLiteral("取消")));
    return dialog.exec();
}
