#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QStyle;
class QTableView;

namespace platform {

class GridModel;
class GridView;
class Recordset;

// A grid control: a rectangle of text cells whose top rows and left columns may be
// fixed (the header and the row-label columns), with a current cell and a selected
// block, per-column keys, alignments, widths and drop-down lists, per-cell colours
// and check marks, cell editing and a set of notifications. Rows and columns count
// from the top-left cell, fixed ones included. Widths and heights are in twips
// (1/1440 inch). It knows nothing of what the cells mean.
//
// Drop-down list text: items separated by "|"; an item may begin with "#", its data
// and ";" (the data is not shown); a list that begins with "|" also accepts typed
// text; "..." gives the cell a button instead of a list. An item may hold several
// fields separated by Tab; in the first item the field that goes into the cell may
// be marked with a leading "*" (otherwise the first field does).
class Grid : public QWidget {
    Q_OBJECT
public:
    // Selection modes.
    enum SelectionMode { SelectFree = 0, SelectByRow = 1, SelectByColumn = 2, SelectListBox = 3 };
    // Column data type that shows a check box.
    static constexpr int BooleanType = 11;

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Counts.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);
    int fixedCols() const;
    void setFixedCols(int n);

    // Current cell and the far corner of the selected block; -1 means none.
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    // Moving the current cell reports leaving and entering cells and selects that cell alone.
    void setRow(int r);
    void setCol(int c);
    void setRowSel(int r);
    void setColSel(int c);
    void select(int row, int col, int rowSel, int colSel);

    // Cells. Reading a cell that does not exist gives "".
    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text);
    void clearText(int row1, int col1, int row2, int col2);
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    // For a block of cells; an invalid colour gives the cells their normal colour back.
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& color);
    void setCellForeColor(int row1, int col1, int row2, int col2, const QColor& color);
    void clearCellFormatting(int row1, int col1, int row2, int col2);
    bool hasCellCheck(int row, int col) const;
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);

    // Columns.
    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int code);
    double colWidth(int col) const;
    void setColWidth(int col, double twips);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    QString colKey(int col) const;
    void setColKey(int col, const QString& key);
    int colDataType(int col) const;
    void setColDataType(int col, int type);
    QString colComboList(int col) const;
    void setColComboList(int col, const QString& list);
    // Fits the widths of columns col1..col2 to the header and the rows on screen;
    // it never reads every row of a long grid.
    void autoSize(int col1, int col2);
    // The width (twips) that shows a column's caption and the texts of its
    // first screen of rows whole, as the view draws them (GridFit.cpp).
    double contentWidth(int col) const;
    // The width (twips) that shows one cell's text whole, measured as
    // contentWidth measures the cells of a column.
    double cellWidth(int row, int col) const;
    // Makes a drop-down's open list at least as wide as its longest entry.
    static void widenListToEntries(QComboBox& combo);

    // Rows.
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool rowMerge(int row) const;
    void setRowMerge(int row, bool merge);
    void addItem();
    void insertItem(int at);
    void removeItem(int row);
    void sortRows(int col, Qt::SortOrder order);

    // Editing.
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    // The list offered by the cell being edited; when "", the column's own list.
    QString comboList() const { return comboList_; }
    void setComboList(const QString& list) { comboList_ = list; }
    // After an edit through a list: the chosen item (-1 when none) and its data.
    // An item picked in the list is chosen; text typed into a list that takes
    // typing, other than the cell's own, reports the first item showing it, as
    // found for that text (comboPicked() false): the form may look the text up
    // its own way first.
    int comboIndex() const { return comboIndex_; }
    bool comboPicked() const { return comboPicked_; }
    QString comboItemData(int index = -1) const;
    int comboCount() const { return static_cast<int>(lastItems_.size()); }
    QColor comboBackColor() const { return comboBack_; }
    // A list text from every row of a recordset in its order: the fields of the
    // comma list shown, the one written "*name" going into the cell, keyField's
    // value as each item's data. "" when the recordset has no rows.
    QString buildComboList(Recordset& rs, const QString& fieldList, const QString& keyField,
                           const QColor& backColor = QColor());
    // Which cells Tab, Shift+Tab and Enter stop at: the probe answers for a cell
    // that is made current for the question alone (no leave or enter notice, no
    // repaint). Without a probe every cell counts while the grid is editable.
    using EditProbe = std::function<bool(int row, int col)>;
    void setEditProbe(EditProbe probe) { editProbe_ = std::move(probe); }
    // Starts editing the current cell as a key press would; false when refused.
    bool editCell();
    bool isEditing() const;
    QWidget* editor() const;

    // Look and behaviour.
    int selectionModeCode() const { return selectionMode_; }
    void setSelectionModeCode(int mode);
    double fontSize() const;
    void setFontSize(double points);
    int fixedStyle() const { return fixedStyle_; }
    void setFixedStyle(int code);
    int explorerBar() const { return explorerBar_; }
    // Non-zero: a click on a column's header sorts by that column.
    void setExplorerBar(int code) { explorerBar_ = code; }
    double rowHeightMin() const { return rowHeightMin_; }
    void setRowHeightMin(double twips);
    double autoSizePadding() const { return autoSizePadding_; }
    void setAutoSizePadding(double twips) { autoSizePadding_ = twips; }
    int autoSizeMouse() const { return autoSizeMouse_; }
    void setAutoSizeMouse(int on) { autoSizeMouse_ = on; }

    // The form the grid sits on: the nearest window, or the widget an MDI sub-window holds.
    QWidget* form() const;
    double twipsPerPixel() const;
    QTableView* view() const;
    GridModel* model() const { return model_; }

signals:
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void keyPress(const QString& text);
    void beforeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos, bool& cancel);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void click();
    void dblClick();
    void leaveCell();
    void enterCell();
    void beforeSort(int col, Qt::SortOrder order);
    void afterSort(int col, Qt::SortOrder order);
    void afterUserResize(int row, int col);
    void beforeEdit(int row, int col, bool& cancel);
    void setupEditWindow(int row, int col, QWidget* editor, bool isList);
    void startEdit(int row, int col, bool& cancel);
    void afterEdit(int row, int col);
    void keyDownEdit(int row, int col, int key, Qt::KeyboardModifiers shift);
    void cellButtonClick(int row, int col);
    void comboDropDown(int row, int col);
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pixel widths of texts measured for fitting, in the font they were measured in:
    // moving from one document to the next shows mostly the same texts again.
    int textWidth(const QFontMetrics& fm, const QString& line) const;
    // The pixels a cell's text needs, margins included; a check-box column asks its delegate.
    int cellPixels(int row, int col, const QFontMetrics& fm, int margins) const;
    // The view's font as last measured in: a change forgets the texts' widths.
    const QFontMetrics& cellMetrics() const;
    mutable QHash<QString, int> textWidths_;
    mutable QFont widthsFont_;
    mutable std::optional<QFontMetrics> widthsMetrics_;
    // What the header asks for a caption, per caption text, in the header's font
    // and style: every fill fits the same captions again.
    int captionWidth(int col) const;
    mutable QHash<QString, int> captionWidths_;
    mutable QFont captionsFont_;
    mutable const QStyle* captionsStyle_ = nullptr;
    mutable bool captionsSorted_ = false;
    friend class GridView;
    friend class GridDelegate;
    struct ListItem {
        QStringList fields;
        QString data;
    };
    struct ParsedList {
        bool editable = false;
        bool button = false;
        int boundField = 0;
        std::vector<ListItem> items;
    };
    static ParsedList parseList(const QString& list);

    int pixels(double twips) const;
    double twipsOf(int pixels) const;
    void moveTo(int row, int col, int rowSel, int colSel, bool notify);
    void syncView();
    void restoreColumns();
    void scrollToCurrent();
    bool dataCell(int row, int col) const;
    void toggleCheck(int row, int col);
    void flushUserResize();
    // Events of the inner view and its header.
    void viewKeyPress(class QKeyEvent* e);
    void viewMousePress(class QMouseEvent* e);
    void viewMouseMove(class QMouseEvent* e);
    void viewMouseRelease(class QMouseEvent* e);
    void viewDoubleClick(class QMouseEvent* e);
    bool headerEvent(class QEvent* e);
    void viewFocusOut();
    bool gateEdit(int row, int col);
    bool cellTakesEdit(int row, int col);
    bool findEditCell(bool forward, int* row, int* col);
    bool stepEditCell(bool forward, bool enter);
    void editorCreated(int row, int col, QWidget* editor, bool isList);
    void editorClosed(QWidget* editor, bool committed);
    void cellOf(QPoint viewportPos, int* row, int* col) const;

    GridModel* model_ = nullptr;
    GridView* view_ = nullptr;
    int row_ = -1;
    int col_ = -1;
    int rowSel_ = -1;
    int colSel_ = -1;
    bool editable_ = false;
    bool dragging_ = false;
    bool dragRows_ = false;
    bool pressOnCurrent_ = false;
    bool programmaticResize_ = false;
    int pendingResizeCol_ = -1;
    bool headerPressed_ = false;
    int selectionMode_ = SelectFree;
    int fixedStyle_ = 0;
    int explorerBar_ = 0;
    int autoSizeMouse_ = 0;
    double rowHeightMin_ = 0;
    double autoSizePadding_ = 0;
    int headerHeightPx_ = -1;
    Qt::SortOrder lastSortOrder_ = Qt::DescendingOrder;
    int lastSortCol_ = -1;
    QString comboList_;
    int comboIndex_ = -1;
    bool comboPicked_ = false;
    std::vector<ListItem> lastItems_;
    QColor comboBack_;
    std::vector<QString> colKeys_;
    std::vector<int> colTypes_;
    std::vector<QString> colLists_;
    std::vector<double> colTwips_;
    std::vector<bool> colHidden_;
    int editRow_ = -1;
    int editCol_ = -1;
    QPointer<QWidget> editor_;
    EditProbe editProbe_;
};

}  // namespace platform
