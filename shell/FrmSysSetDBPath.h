#pragma once
#include <QDialog>

class QLineEdit;
class QToolButton;
class QPushButton;

// "设置数据库位置": where the database file lives. At the first start (IsInitSet)
// its Cancel ends the program; from the menu it only closes.
class FrmSysSetDBPath : public QDialog {
    Q_OBJECT
public:
    explicit FrmSysSetDBPath(QWidget* parent = nullptr);

    bool IsInitSet = false;

    QLineEdit* txtDBPath = nullptr;
    QToolButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};
