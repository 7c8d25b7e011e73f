#pragma once
// The page part that the print column chooser and the page set-up share: the
// orientation frame "页面方向" with its page picture, the paper list "纸张尺寸:"
// and the custom size frame "纸张尺寸大小".

#include "printing/PrintSettings.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class PrintEngine;
}

namespace printing {

class PagePanel : public QWidget {
    Q_OBJECT
public:
    PagePanel(platform::PrintEngine* engine, QWidget* parent = nullptr);

    // The engine a picked paper and OK are applied to.
    void setEngine(platform::PrintEngine* engine) { engine_ = engine; }
    void setOrientationVisible(bool on);
    void setPaperVisible(bool on);
    bool paperVisible() const { return paperVisible_; }

    // Shows a stored choice: an unknown paper code leaves A4, an unknown
    // orientation the first option.
    void show(const PageChoice& choice);
    // -1 when no paper entry is selected.
    int selectedCode() const;
    int orientation() const;
    QString heightText() const;
    QString widthText() const;
    // False, after telling the user, when the custom size lacks a length or width.
    bool checkSize() const;
    // Gives the engine the chosen paper (when the list is shown) and orientation;
    // returns what is to be remembered.
    PageChoice apply();

    QComboBox* paperList() const { return paperList_; }
    QRadioButton* option(int code) const { return code == 1 ? landscape_ : portrait_; }

private:
    void paperPicked(int index);
    void showPicture();

    platform::PrintEngine* engine_;
    QGroupBox* orientationFrame_ = nullptr;
    QLabel* picture_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QWidget* paperRow_ = nullptr;
    QComboBox* paperList_ = nullptr;
    QGroupBox* sizeFrame_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* width_ = nullptr;
    bool paperVisible_ = false;
    bool filling_ = false;
};

}  // namespace printing
