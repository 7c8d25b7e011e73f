#pragma once
#include <QDialog>

class ImgCtl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "软件预设": the company data printouts carry, the company logo, the side text of
// the delivery note and the two stock switches. Nothing is stored before OK, which
// stores all of it at once and refreshes the program's presets.
class FrmSysCoSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmSysCoSet(QWidget* parent = nullptr);

    // Fills the boxes from the program's presets.
    void ShowPresets();
    // Stores the boxes and the pending logo; false (the dialog stays) after the error box.
    bool SavePresets();
    // Lets the user pick a picture; a picked one becomes the pending logo.
    void PickLogo();
    // Removes the shown picture; at OK the stored logo goes too.
    void ClearLogo();
    // The picture file to be stored as the logo at OK; "" for no logo. A stored
    // logo that cannot be shown is pending as "" but stays stored at OK unless the
    // user picks or clears a logo.
    QString PendingLogo() const { return pendingLogo_; }

    void cmdOK_Click();
    void cmdCancel_Click();

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtShopTitle = nullptr;
    QPlainTextEdit* txtCoAddress = nullptr;
    QLineEdit* txtCoTel = nullptr;
    QLineEdit* txtCoFax = nullptr;
    ImgCtl* LogoPict = nullptr;
    QPushButton* cmdSelPic = nullptr;
    QPushButton* cmdDelPic = nullptr;
    QPlainTextEdit* txtDpSkInfo = nullptr;
    QCheckBox* chkSMIsTotal = nullptr;
    QCheckBox* chkIsSPJg = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void setPendingLogo(const QString& path);

    QString pendingLogo_;
    bool keepStoredLogo_ = false;
};
