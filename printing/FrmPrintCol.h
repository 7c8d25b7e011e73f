#pragma once
// The print column chooser "选择打印列": which columns of a grid print, how each
// is aligned, the orientation, optionally the paper, and the table's row height
// and font size. Every choice is remembered per form and grid; OK hands them to
// the print choices (PrintSelCols, PrintSelRows, PrintColAligns, PrintFontSize,
// PrintTableHeight). PrintSelCols is "" after Cancel: the caller prints nothing.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace platform {
class Grid;
class PrintEngine;
}  // namespace platform

namespace printing {

class PagePanel;

class FrmPrintCol : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrintCol(QWidget* parent = nullptr);

    void VisibleOrientation(bool on);
    void VisiblePaperSize(bool on);
    void VisibleTableFont(bool on);
    // Prepares the chooser for the grid, shows it modally and returns when it closed.
    void InitGrid(const platform::Grid& grid, platform::PrintEngine& vp, bool showHiddenCol,
                  const QString& formName = QString());

    // The settings key of a grid: its form's name followed by its own name.
    static QString SettingsKey(const platform::Grid& grid);

    platform::Grid* ColGrid() const { return colGrid_; }
    PagePanel* Page() const { return page_; }
    QComboBox* TableHeightBox() const { return tableHeight_; }
    QComboBox* FontSizeBox() const { return fontSize_; }
    QCheckBox* SelectAllBox() const { return selectAll_; }
    int AlignCol() const { return headerRows_ + 1; }
    int PrintCol() const { return headerRows_ + 2; }

    void Command1_Click();
    void Command2_Click();

private:
    void load(const platform::Grid& grid, bool showHiddenCol);

    platform::Grid* colGrid_ = nullptr;
    PagePanel* page_ = nullptr;
    QGroupBox* tableFrame_ = nullptr;
    QComboBox* tableHeight_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    platform::PrintEngine* engine_ = nullptr;
    QString key_;
    int headerRows_ = 1;
};

}  // namespace printing
