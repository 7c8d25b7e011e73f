#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The server settings ("系统设置"): server, user, password and the update folder.
// Only reachable in server mode, which this program never switches on.
class frmSysSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSysSet(QWidget* parent = nullptr);

    // The boxes by their index: 0 server, 1 user, 2 password, 4 update folder.
    QLineEdit* txtLink(int index) const;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click(int index);

private:
    QLineEdit* boxes_[5] = {};
};
