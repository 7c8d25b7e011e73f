#pragma once
#include "shell/LoginCheck.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

// "登入系统": makes a user the current user after the number or name and the
// password check out. At start-up (IsLogin) closing it without success ends the
// program; at a change of user the current user then stays as it was.
class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* parent = nullptr);

    bool IsLogin = false;

    QComboBox* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<shell::UserRecord> users_;
};
