#pragma once
#include "core/ValueRule.h"
#include "core/GridBinding.h"
#include "core/TypedNumber.h"
#include "core/ReportGrid.h"
#include "framework/FormRights.h"
#include "platform/Grid.h"
#include "platform/GridPattern.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Recordset;
}

// The wrapper of one grid of a form. The form binds it to its grid with InitGrid,
// configures the columns with comma lists (captions, field keys, type letters) and
// per-column value rules, colour rules and display formats, and from then on writes
// and reads cells through it. The wrapper decides whether cells may be edited (the
// form's Mode, the user's rights for the form's menu entry, the new-line rule and
// the form's veto in editQx), runs each cell edit, handles Delete, Ctrl+C and
// Ctrl+V, keeps the list of stored rows the user removed, and saves the column
// widths and hidden columns per form and grid in the settings file.
//
// Properties read as Name() and are written as Name(value); indexed ones take the
// index first. Column 0 holds the row's record ID ("*" a row not yet stored, "" an
// empty row, which ends the data). Colours are BGR numbers, as in &HC0FFC0.
class clsVsGrid : public QObject, public ReportGrid {
    Q_OBJECT
public:
    explicit clsVsGrid(QObject* parent = nullptr);
    ~clsVsGrid() override;

    // Set-up.
    void InitGrid(platform::Grid* grid);
    platform::Grid* VsGrid() const { return grid_; }
    void VsGrid(platform::Grid* grid);
    QWidget* Form() const { return form_; }
    void Form(QWidget* form);
    int Cols() const override;
    void Cols(int n);
    int Rows() const override;
    void Rows(int n) override;
    int Col() const;
    void Col(int col);
    int Row() const override;
    void Row(int row);
    int FixedCols() const override;
    void FixedCols(int n);
    int FixedRows() const override;
    void FixedRows(int n);
    bool ColHidden(int col) const override;
    void ColHidden(int col, bool hidden);
    void FixedStyle(int code);
    void ExplorerBar(int code);
    void Caption(const QString& captions);
    void RowTexts(int row, const QString& texts);
    void Clear(int StartRow, int EndRow) override;
    QString ColsAlignment() const { return colsAlignment_; }
    void ColsAlignment(const QString& alignments);
    bool IsAutoCols() const { return isAutoCols_; }
    void IsAutoCols(bool on) { isAutoCols_ = on; }

    // Columns: keys, type letters, rules, formats and widths.
    QString ColsKey() const;
    void ColsKey(const QString& keys);
    QString colKey(int col) const override;
    void colKey(int col, const QString& key);
    int KeyToCol(const QString& cKey) const;
    QString ColType(int Index) const override;
    void ColType(int Index, const QString& letter);
    QString ColTypeList() const;
    void ColTypeList(const QString& letters);
    int ColDataType(int col) const override;
    void ColDataType(int col, int type);
    QString ColShowRule() const { return colShowRule_; }
    void ColShowRule(const QString& rules);
    QString ColRule(int col) const;
    void ColRule(int col, const QString& rule);
    int ColRuleCount() const;
    QString ColIsColor(int Col) const;
    void ColIsColor(int Col, const QString& colorRule);
    // What a user may type into a number column (type letter "n"): by default
    // TypedNumber::Quantity; a column whose numbers may be negative sets its own.
    void ColNumberRule(int col, const TypedNumber::Rule& rule) { numberRules_[col] = rule; }
    // The refusal of a text for a cell, naming the column and line; "" when the
    // column holds no number or the text is acceptable.
    QString CellNumberRefusal(int row, int col, const QString& text) const;
    // The text a cell of the column keeps: in a number column a number in its
    // plain form ("1,000.5" becomes "1000.5"), so the form's calculations and the
    // save read the number that is shown; any other text as it is.
    QString CellText(int col, const QString& text) const;
    void SetRowColor(int row, int col, const QString& value);
    QString ShowFormat(int col) const;
    void ShowFormat(int col, const QString& pattern);
    double ColWidth(int col) const;
    void ColWidth(int col, double twips);
    void RowBackColor(int row, int bgr) override;
    void RowForeColor(int row, int bgr) override;
    // Lets equal neighbouring cells of the row show merged where the grid merges.
    void RowMerge(int row, bool merge) override;

    // Cells, symbol column, sums and value lists.
    QString TextMatrix(int Row, int Col) const override;
    bool ShowsWrittenText(int col) const override;
    bool SetCellSource(std::shared_ptr<const platform::CellSource> source) override;
    void BindRows(int firstRow, int firstSourceRow, int count) override;
    void TextMatrix(int Row, int Col, const QString& value) override;
    // The check mark of a cell of a check-box column.
    bool CellChecked(int Row, int Col) const override;
    void CellChecked(int Row, int Col, bool checked) override;
    bool ReRowNO(int col = 0) const;
    void ReRowNO(int col, bool renumber);
    bool ReShowRow() const { return reShowRow_; }
    void ReShowRow(bool on) { reShowRow_ = on; }
    int SetColSymbol() const { return symbolMode_; }
    void SetColSymbol(int mode);
    // The sum down a column from StartRow to the row before ResultRow (or the last
    // row), written into ResultRow when it is >= 0. A number when sFormat is "",
    // else the formatted text.
    QVariant TotalRow(int Col, int ResultRow, int StartRow, const QString& sFormat = QString());
    QVariant TotalCol(int Row, int ResultCol, int StartCol, int EndCol, const QString& sFormat = QString());
    // The distinct values of a column down to the first row whose CheckCol cell is
    // empty, as SQL literals joined by ",": with inChar "" numbers stay bare.
    QString GetColValues(int Col, const QString& inChar, int CheckCol) const;

    // Editing, rights and navigation.
    int Mode() const { return mode_; }
    void Mode(int mode) { mode_ = mode; }
    bool Edit() const { return edit_; }
    void Edit(bool on);
    bool Deled() const { return deled_; }
    void Deled(bool on) { deled_ = on; }
    bool DelShowMsgBox() const override { return delShowMsgBox_; }
    void DelShowMsgBox(bool on) override { delShowMsgBox_ = on; }
    bool IsIDDel() const { return isIDDel_; }
    void IsIDDel(bool on) { isIDDel_ = on; }
    QString sysMenuName() const { return sysMenuName_; }
    QString TheHighQx() const;
    bool CheckQx() const;
    void UseQxForm(const QString& formName);
    int MoveFirst();
    int MovePrevious();
    int MoveNext();
    int MoveLast();

    // Rows, columns, drop-down lists, clipboard and the deleted-ID list.
    void DelRow(int Row = 0) override;
    void DelRowNotMsg(int Row = 0);
    void DelAllRows() override;
    void DelClear() override { deleted_.clear(); }
    int DelCount() const override { return static_cast<int>(deleted_.size()); }
    QString DelItem(int Index) const override;
    void DelAddItem(const QString& strValue);
    bool IsDelNotEdit() const override { return isDelNotEdit_; }
    void IsDelNotEdit(bool on) override { isDelNotEdit_ = on; }
    bool IsManyRowDel() const { return isManyRowDel_; }
    void IsManyRowDel(bool on) { isManyRowDel_ = on; }
    bool DelCell() const { return delCell_; }
    void DelCell(bool on) { delCell_ = on; }
    void AddRow() override;
    void InsertRow(int Row);
    int LastRow(bool IsAdd) override;
    void AddCol();
    void InsertCol(int Col);
    void DelCol(int Col);
    void DelColItem(int Col);
    void ListClear();
    QString ComboList() const;
    void ComboList(const QString& list);
    void ListAdd(const QString& strItem, int nID, bool IsCombo, const QString& strCol);
    void ColListAdd(int Col, const QString& strItem, int nID, bool IsCombo, const QString& strCol);
    QString ColList(int Col) const;
    void ColList(int Col, const QString& list);
    QString BuildComboList(platform::Recordset& Rs, const QString& FieldList, const QString& KeyField = QString(),
                           int BackColor = -1);
    void CopyRow(int Row = 0);
    void PasteRow(int Row = 0);
    bool IsCopyRow() const { return isCopyRow_; }
    void PasteTable(const QString& strTable);
    void CopyToCilpoard();
    bool HiddenSelected() const { return hiddenSelected_; }
    void HiddenSelected(bool on) { hiddenSelected_ = on; }
    bool IsSelectRow() const;
    // While the form handles EditGrid for a user's edit of the cell (Row, Col):
    // the text the cell held when that edit began. Nothing at any other time,
    // for any other cell, or when a form calls its edit handler itself.
    std::optional<QString> TextBeforeEdit(int Row, int Col) const;

    // Excel export: asks for the file in a save dialog that opens in the folder of
    // the last export, then writes the grid under ShopName and strTitle
    // (GridExport::WriteWorkbook) while a progress window counts the rows. True
    // when the workbook was written; false on Cancel (quietly) or after the error
    // box. With CheckID the rows stop at the first new or empty one.
    bool toExcel(const QString& strTitle, const QString& strFile, bool CheckID = false);

    // Column layout: saved widths and hidden columns, and the column chooser.
    void SetGridCols(const QString& strHiddenColkeys);
    void GetWidth();
    // Fits every shown column whose width the user did not set to its caption
    // and the texts of its first screen of rows (a column of row numbers: its
    // last number too): never narrower than a width the form's code gave it,
    // never wider than FitWidest. Runs after every fill of the grid (a load, an
    // import, an added or re-read row), when the form first shows, and for the
    // row numbers when rows are added.
    // A cell written otherwise (a user's edit, what the form computes from it)
    // widens its own column, within the same bounds, to show its text whole:
    // at once when the form has handled the edit, or else on the next pass of
    // the event loop. Those columns never get narrower for it.
    void FitColumns();
    void Loaded() override { FitColumns(); }
    static constexpr double FitWidest = 4500;  // twips

    // A BGR colour number as a colour.
    static QColor bgrColor(int bgr);

    // A report's layout and totals (ReportGrid); the plain 合计 row takes the tool-tip colour.
    void LayColumns(int fixedCols, const QStringList& captions, const QStringList& keys,
                    const QStringList& types) override;
    void HideColumn(int col) override { ColHidden(col, true); }
    void SumColumn(int col, int resultRow, int startRow) override {
        TotalRow(col, resultRow, startRow);
    }
    int TotalRowBackColor() const override;

signals:
    void editQx(bool& Edit);
    void EditGrid(const QString& strTxt, int Row, int Col);
    void Dels(int nID, bool& Deled);
    void DelRowLast(int Row);
    void DelColLast(int Col);
    void DelColBefore(int Col);
    // A user's edit of a cell is about to begin: the form may fill ComboList.
    // (Connect with QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd).)
    void ListAdd(int Row, int Col, const QString& EditText);
    void ItemClick(int Row, int Col, int nID);
    void InsertRowBefore(bool IsAdd, int Row);
    void InsertColBefore(bool IsAdd, int Col);
    void InsertRowLast(bool IsAdd, int Row);
    void InsertColLast(bool IsAdd, int Col);
    void MouseDownSelRow(int Row);
    void MouseDownSelCol(int Col);
    void ListDropDown(int Row, int Col);
    void CellButtonClick(int Row, int Col);
    void ColResize(int Col);
    void FrmActive();
    void DblClick(int Row, int Col, int nID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using RulePairs = ValueRule::Pairs;
    void deleteColumn(int Col, bool fixedRowsOnly);
    static double NumericPrefix(const QString& text);
    static int ColorNumber(const QString& text);

    void bind(platform::Grid* grid);
    void unbind();
    void requireColumnTable(int col, const char* member) const;
    int nIDOf(int row) const;
    void renumber(int fromRow, int toRow);
    // Whether column c takes the fitted width: shown, and not sized by the user.
    bool fitsItself(int c) const;
    double fittedWidth(int c) const;
    // Cells written since the columns were last fitted, for fitWritten. Past
    // the bound a fit of every column is already queued: a fill's further
    // writes have nothing left to note and cost no more than this test.
    void noteWritten(int row, int col) {
        if (!(writtenOverflow_ && fitQueued_)) noteWrittenCell(row, col);
    }
    void noteWrittenCell(int row, int col);
    // Widens the columns of the written cells to show them whole.
    void fitWritten();
    // Runs fitWritten for every grid with written cells.
    static void fitWrittenGrids();
    // Tells the form of an edit of a cell (EditGrid); the cells the edit and the
    // form's handling of it wrote, in any grid, are fitted when it returns.
    void announceEdit(const QString& text, int row, int col);
    void recordDeleted(const QString& idText);
    QString layoutKey() const;
    void FormActivated();
    void SaveColWidths(const QString& key);
    void LoadColWidths(const QString& key);
    void SaveHiddenCols();
    void LoadHiddenCols();
    void CheckEditRight();
    // Whether the grid's current cell may be edited, leaving the edit flag as it was.
    bool CellTakesEdit();
    void FinishCellEdit(int row, int col);
    void RefreshInputMethod();
    bool removeCurrentRow(bool raiseDelRowLast);
    void DeleteCurrentRow();
    bool raiseDels(int nID);
    void addColumnAtEnd();
    void copyColumnTexts(int from, int to, bool fixedRowsOnly);

    // Notifications of the grid control.
    void onKeyDown(int key, Qt::KeyboardModifiers shift);
    void onMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void onClick();
    void onDblClick();
    void onLeaveCell();
    void onEnterCell();
    void onAfterSort();
    void onAfterUserResize(int col);
    void onBeforeEdit(int row, int col, bool& cancel);
    void onSetupEditWindow(int row, int col);
    void onLostFocus();

    QPointer<platform::Grid> grid_;
    QPointer<QWidget> form_;
    int mode_ = 0;
    bool isAutoCols_ = false;
    bool edit_ = false;
    bool deled_ = false;
    bool delShowMsgBox_ = false;
    bool isIDDel_ = false;
    bool delCell_ = false;
    bool isManyRowDel_ = false;
    bool isDelNotEdit_ = false;
    bool hiddenSelected_ = false;
    bool isCopyRow_ = false;
    int symbolCol_ = 0;
    int symbolMode_ = 0;
    bool reRowNO_ = false;
    bool reShowRow_ = false;
    QString colsAlignment_;
    QString colShowRule_;

    // Column tables, created by a Cols write (the widths alone also by InitGrid).
    bool tables_ = false;
    std::vector<double> widths_;
    std::vector<QString> types_;
    std::vector<QString> rules_;
    std::vector<RulePairs> ruleCache_;
    std::vector<QString> colorRules_;
    std::vector<RulePairs> colorCache_;
    std::vector<platform::NumberPattern> formats_;
    std::map<int, TypedNumber::Rule> numberRules_;

    FormRights::MenuEntry menu_;
    QString sysMenuName_;
    QString rightsFormName_;
    bool firstActivationDone_ = false;

    // Columns whose width the user set (read from the settings file or resized).
    std::vector<bool> userWidth_;
    // Cells written since the last fit (row, column); past a bound, every
    // column is fitted to its rows on screen instead.
    std::vector<std::pair<int, int>> written_;
    bool writtenOverflow_ = false;
    bool fitQueued_ = false;

    QStringList deleted_;
    QStringList copyBuffer_;

    int rowLeft_ = 0;
    bool sortFlag_ = false;
    bool userAction_ = false;
    QColor savedEditColor_;
    QString savedEditText_;
    // The cell whose edit EditGrid is reporting; -1 outside that signal.
    int reportedEditRow_ = -1;
    int reportedEditCol_ = -1;
};
