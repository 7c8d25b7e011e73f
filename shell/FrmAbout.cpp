/*
 * Builds the About dialog and the text it shows. AboutTitle joins the application title and a
 * version line; the constructor puts that text beside a picture painted in code, with a close
 * button at the bottom. The text is made once, when the dialog is constructed.
 */
#include "shell/FrmAbout.h"

#include "core/Globals.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

// The two newlines leave a blank line between title and version. The arg calls apply to the
// version literal alone, so a percent sign in AppTitle is not taken for a marker; 2, 6 and 17 give
// V2.6.17.
QString AboutTitle(int major, int minor, int revision) {
    return AppTitle + QStringLiteral(" 系统版本信息") + QStringLiteral("\n\n") +
           QStringLiteral("V%1.%2.%3").arg(major).arg(minor).arg(revision) +
           QStringLiteral(" For XP/2003/Vista/Win7");
}

}  // namespace shell

namespace {
// The picture at the top left: a few folded bolts of cloth.
QPixmap aboutPicture() {
    QPixmap pm(119, 42);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 119, 0);
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    p.fillRect(pm.rect(), g);
    const QColor bolts[] = {QColor(0xe8, 0xd5, 0xb5), QColor(0xc8, 0x6b, 0x5a), QColor(0xf2, 0xf0, 0xea)};
    // Each bolt starts 34 pixels after the last: x is 12, 46 and 80, and the third ends at 106,
    // inside the 119 wide picture.
    for (int i = 0; i < 3; ++i) p.fillRect(QRect(12 + i * 34, 10, 26, 22), bolts[i]);
    return pm;
}
}  // namespace

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setFrameShape(QFrame::Box);
    image->setFixedSize(119, 42);
    // The box frame takes part of the label's 119 by 42, so the picture is scaled into the rest
    // instead of being cut.
    image->setScaledContents(true);
    image->setPixmap(aboutPicture());
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setMinimumWidth(259);
    lblTitle->setText(shell::AboutTitle(shell::VersionMajor, shell::VersionMinor, shell::VersionRevision));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    cmdOK = new QPushButton(QStringLiteral("关闭(&C)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(lblTitle, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addWidget(line);
    layout->addLayout(bottom);
    setFixedSize(398, 217);
}
