#pragma once
// The page set-up "打印设置" of the printing form: paper, orientation and margins,
// applied to the printout's engine and remembered per form.

#include <QDialog>

class QLineEdit;

namespace platform {
class PrintEngine;
}

namespace printing {

class PagePanel;

class FrmSysPrintSet : public QDialog {
    Q_OBJECT
public:
    // `formName` keys the remembered set-up.
    explicit FrmSysPrintSet(const QString& formName, QWidget* parent = nullptr);

    void VisibleOrientation(bool on);
    void VisiblePaperSize(bool on);
    // Loads the form's set-up, shows the dialog modally and returns when it closed.
    void InitVs(platform::PrintEngine& vp);

    PagePanel* Page() const { return page_; }
    QLineEdit* MarginBox(const char* name) const;

    void Command1_Click();
    void Command2_Click();

private:
    QString formName_;
    PagePanel* page_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    platform::PrintEngine* engine_ = nullptr;
};

}  // namespace printing
