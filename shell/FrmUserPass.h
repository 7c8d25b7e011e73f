#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "设置密码": sets one user's password. The old password is asked unless the
// all-rights user sets another user's; nobody else may set another user's.
class FrmUserPass : public QDialog {
    Q_OBJECT
public:
    explicit FrmUserPass(const QString& UserNo, QWidget* parent = nullptr);
    bool Refused() const { return refused_; }
    // Whether the old password was asked when the dialog opened.
    bool AskOld() const { return askOld_; }

    const QString UserNo;

    QLabel* lblPass[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtPass[3] = {nullptr, nullptr, nullptr};  // old, new, confirmation
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();

private:
    bool refused_ = false;
    bool askOld_ = true;
};
