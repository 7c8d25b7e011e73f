#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Recordset;
}

// "编缉用户": adds a user (IsAdd) or changes the user the users recordset stands
// on. A stored user is reported to the opener through Saved.
class FrmUserAdd : public QDialog {
    Q_OBJECT
public:
    FrmUserAdd(platform::Recordset* RsUser, bool IsAdd, QWidget* parent = nullptr);

    const bool IsAdd;
    platform::Recordset* const RsUser;

    QComboBox* cmbUserBM = nullptr;
    QLineEdit* txtUserNo = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtReadMe = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();

signals:
    void Saved(bool IsAdd, qint64 ID);
};
