/*
 * Puts a layer over a platform::Grid that gates editing by the user's rights, checks and reports
 * edits, deletes rows and fits columns. InitGrid binds the grid, watches its form and finds the
 * menu row for the rights; Cols(n) then builds the column tables, so it must run before types,
 * rules, colours or formats are set. CheckEditRight decides whether the current cell may be
 * edited, FinishCellEdit checks and stores what was typed, and announceEdit tells the form through
 * EditGrid. Written cells are collected per grid in a queue shared by the wrappers, so columns
 * widen once per batch. User widths and hidden columns are kept in the ini file and come back at
 * the form's first show or activation.
 */
#include "framework/clsVsGrid.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/FrmGridColset.h"
#include "platform/ModalDialogs.h"
#include "platform/GridModel.h"
#include "platform/GridPattern.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMetaMethod>
#include <QPalette>
#include <QScopedValueRollback>
#include <QToolTip>

#include <cmath>
#include <stdexcept>

namespace {

// Ini section of the user-set column widths, one entry per layoutKey.
const QString SysGridSection = QStringLiteral("SysGrid");
const QString HiddenColsSection = QStringLiteral("HiddenGridCols");
// Red and blue are both C0, so the value reads the same in the blue-green-red order that bgrColor
// expects.
constexpr int EditBackColor = 0xC0FFC0;  // light green while a cell is edited

// Line breaks never stay in a cell: an edit or a paste keeps one line.
QString withoutLineBreaks(QString text) {
    // Breaks are removed, not replaced by a space: "ab\r\ncd" becomes "abcd".
    text.remove(QStringLiteral("\r\n"));
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

// A number as the general text of a sum: up to 15 significant digits.
QString generalNumber(double value) {
    // Negative zero also compares equal to 0, so a sum never shows as "-0".
    if (value == 0) return QStringLiteral("0");
    // Fifteen digits hide the binary remainder of a sum: 0.1 + 0.2 gives "0.3". From 1e15 on the
    // text has an exponent, which the next step turns into "1E+15".
    QString t = QString::number(value, 'g', 15);
    t.replace(QStringLiteral("e+"), QStringLiteral("E+")).replace(QStringLiteral("e-"), QStringLiteral("E-"));
    return t;
}

// True for text that can stand in a comma-separated list as it is: "12.5" passes, while "1,234"
// would read as two items and " 12" has a blank around it.
bool isPlainNumber(const QString& text) {
    double v = 0;
    return !text.contains(u',') && platform::parseNumber(text, &v) && text.trimmed() == text;
}

// Edits being told to their forms (an edit's handling may edit another grid),
// the grids with cells written meanwhile or since the last pass of the event
// loop, and whether a fit of them is waiting for that pass.
int editsBeingTold = 0;
// QPointer, because a wrapper may be destroyed between being queued and the pass that fits it.
std::vector<QPointer<clsVsGrid>> gridsToFit;
bool fitPosted = false;
// Written cells remembered per grid; a fill that writes more fits the screen.
constexpr size_t MostWrittenCells = 256;

}  // namespace

static_assert(GridBinding::CheckBoxType == platform::Grid::BooleanType, "one check-box column type");

clsVsGrid::clsVsGrid(QObject* parent) : QObject(parent) {}

// The edit probe and the connections hold this pointer, so they must be taken off the grid before
// the wrapper goes.
clsVsGrid::~clsVsGrid() { unbind(); }

// The lowest byte is red and the third is blue: 0x0000FF gives pure red, 0xFF0000 pure blue.
QColor clsVsGrid::bgrColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// ---------------------------------------------------------------- set-up

void clsVsGrid::InitGrid(platform::Grid* grid) {
    // A null grid is ignored, but a grid without a form throws, since the form gives the name for
    // the rights and the event that loads the layout.
    if (!grid) return;
    QWidget* form = grid->form();
    if (!form) throw std::invalid_argument("clsVsGrid.InitGrid: the grid has no parent form");
    bind(grid);
    Form(form);
    // Lets the next show or activation of the form load the saved layout, also when the wrapper is
    // set up a second time.
    firstActivationDone_ = false;
    grid->setFontSize(9);
    if (grid->rows() > 0) grid->setRowHeight(0, 390);
    grid->setRowHeightMin(300);
    grid->setAutoSizePadding(100);
    grid->setAutoSizeMouse(1);
    // The width table alone exists from here on, so ColWidth can be set already. The setters
    // guarded by requireColumnTable still throw until Cols(n) has run.
    widths_.assign(grid->cols(), 0);
    edit_ = deled_ = reRowNO_ = isCopyRow_ = false;
    symbolMode_ = 0;
    delCell_ = delShowMsgBox_ = isIDDel_ = true;
    symbolCol_ = 1;
    rightsFormName_ = form->objectName();
    menu_ = FormRights::FindMenu(rightsFormName_);
    // sysMenuName_ keeps its earlier value when the form has no menu row.
    if (menu_.found) sysMenuName_ = menu_.menuName;
}

// Binds the grid alone: no form is watched, no rights are looked up and no defaults are set, which
// InitGrid does.
void clsVsGrid::VsGrid(platform::Grid* grid) { bind(grid); }

void clsVsGrid::bind(platform::Grid* grid) {
    // Binding the same grid again must not connect its signals twice, or each handler would run
    // twice per event.
    if (grid == grid_) return;
    unbind();
    grid_ = grid;
    if (!grid) return;
    using platform::Grid;
    connect(grid, &Grid::keyDown, this, &clsVsGrid::onKeyDown);
    // A key press or a left mouse press marks the next edit as started by the user; onBeforeEdit
    // uses the mark up when it raises ListAdd.
    connect(grid, &Grid::keyPress, this, [this] { userAction_ = true; });
    connect(grid, &Grid::beforeMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint, bool&) {
        if (button == Qt::LeftButton) userAction_ = true;
    });
    connect(grid, &Grid::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint) { onMouseDown(button, shift); });
    connect(grid, &Grid::click, this, &clsVsGrid::onClick);
    connect(grid, &Grid::dblClick, this, &clsVsGrid::onDblClick);
    connect(grid, &Grid::leaveCell, this, &clsVsGrid::onLeaveCell);
    connect(grid, &Grid::enterCell, this, &clsVsGrid::onEnterCell);
    // Tells onEnterCell that the next cell entered comes after a sort, so it draws no arrow there.
    connect(grid, &Grid::beforeSort, this, [this] { sortFlag_ = true; });
    connect(grid, &Grid::afterSort, this, &clsVsGrid::onAfterSort);
    connect(grid, &Grid::afterUserResize, this, [this](int, int col) { onAfterUserResize(col); });
    connect(grid, &Grid::beforeEdit, this, &clsVsGrid::onBeforeEdit);
    connect(grid, &Grid::setupEditWindow, this,
            [this](int row, int col, QWidget*, bool) { onSetupEditWindow(row, col); });
    connect(grid, &Grid::startEdit, this, [this] { RefreshInputMethod(); });
    connect(grid, &Grid::afterEdit, this, &clsVsGrid::FinishCellEdit);
    connect(grid, &Grid::cellButtonClick, this, &clsVsGrid::CellButtonClick);
    connect(grid, &Grid::comboDropDown, this, &clsVsGrid::ListDropDown);
    connect(grid, &Grid::lostFocus, this, &clsVsGrid::onLostFocus);
    // The probe ignores the row and column it is given and answers for the grid's current cell,
    // which is the one CheckEditRight looks at.
    grid->setEditProbe([this](int, int) { return CellTakesEdit(); });
}

void clsVsGrid::unbind() {
    if (grid_) {
        disconnect(grid_, nullptr, this, nullptr);
        grid_->setEditProbe({});
    }
    grid_ = nullptr;
}

// The filter is taken off the old form first, so that an earlier form can no longer trigger the
// first activation.
void clsVsGrid::Form(QWidget* form) {
    if (form_) form_->removeEventFilter(this);
    form_ = form;
    if (form_) form_->installEventFilter(this);
}

bool clsVsGrid::eventFilter(QObject* watched, QEvent* event) {
    // Whichever of the two events comes first loads the layout; firstActivationDone_ makes the
    // later ones pass. The event itself goes on to the form untouched.
    if (watched == form_ && !firstActivationDone_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        FormActivated();
    return QObject::eventFilter(watched, event);
}

int clsVsGrid::Cols() const { return grid_ ? grid_->cols() : 0; }

// Sets the column count and rebuilds the column tables. Type letters survive up to the smaller
// count, but widths, rules, colour rules and formats start empty, so a form sets those after this
// call. With n below 1 the tables stay as they were.
void clsVsGrid::Cols(int n) {
    if (!grid_) return;
    grid_->setCols(n);
    if (n < 1) return;
    // Going from 5 columns to 3 keeps the first three letters; going from 3 to 5 keeps all three
    // and adds two empty ones.
    std::vector<QString> kept(types_.begin(), types_.begin() + std::min<size_t>(types_.size(), n));
    types_.assign(n, QString());
    std::copy(kept.begin(), kept.end(), types_.begin());
    widths_.assign(n, 0);
    rules_.assign(n, QString());
    ruleCache_.assign(n, RulePairs());
    colorRules_.assign(n, QString());
    colorCache_.assign(n, RulePairs());
    formats_.assign(n, platform::NumberPattern());
    tables_ = true;
    for (int c = 0; c < n; ++c) grid_->setColAlignment(c, 4);
}

int clsVsGrid::Rows() const { return grid_ ? grid_->rows() : 0; }

void clsVsGrid::Rows(int n) {
    if (!grid_) return;
    grid_->setRows(n);
    // New rows have no number yet, so all data rows are numbered again.
    if (symbolMode_ == 1) renumber(FixedRows(), Rows() - 1);
}

// Without a grid the position reads -1, while the counts read 0.
int clsVsGrid::Col() const { return grid_ ? grid_->col() : -1; }
void clsVsGrid::Col(int col) {
    if (grid_) grid_->setCol(col);
}
int clsVsGrid::Row() const { return grid_ ? grid_->row() : -1; }
void clsVsGrid::Row(int row) {
    if (grid_) grid_->setRow(row);
}
int clsVsGrid::FixedCols() const { return grid_ ? grid_->fixedCols() : 0; }
void clsVsGrid::FixedCols(int n) {
    if (grid_) grid_->setFixedCols(n);
}
int clsVsGrid::FixedRows() const { return grid_ ? grid_->fixedRows() : 0; }
void clsVsGrid::FixedRows(int n) {
    // At least one row must stay below the fixed ones: with 5 rows, 4 is the largest count
    // accepted, and a larger one is ignored.
    if (grid_ && n <= Rows() - 1) grid_->setFixedRows(n);
}
bool clsVsGrid::ColHidden(int col) const { return grid_ && grid_->colHidden(col); }
void clsVsGrid::ColHidden(int col, bool hidden) {
    if (grid_) grid_->setColHidden(col, hidden);
}
void clsVsGrid::FixedStyle(int code) {
    if (grid_) grid_->setFixedStyle(code);
}
void clsVsGrid::ExplorerBar(int code) {
    if (grid_) grid_->setExplorerBar(code);
}

// Writes the comma-separated captions into row 0, so a caption cannot contain a comma. With
// isAutoCols_ the grid takes as many columns as there are captions, but the column tables are
// still built by Cols(n) alone. Captions beyond the last column are dropped.
void clsVsGrid::Caption(const QString& captions) {
    if (!grid_ || captions.isEmpty()) return;
    const QStringList entries = captions.split(u',');
    if (isAutoCols_) grid_->setCols(static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size() && i < Cols(); ++i) {
        grid_->setTextMatrix(0, i, entries[i]);
        grid_->setFixedAlignment(i, 4);
        grid_->setColAlignment(i, 4);
    }
}

// Writes straight to the grid, past the rules, colours and formats that TextMatrix applies.
// Columns beyond the last entry keep their text.
void clsVsGrid::RowTexts(int row, const QString& texts) {
    if (!grid_) return;
    const QStringList entries = texts.split(u',');
    for (int i = 0; i < entries.size() && i < Cols(); ++i) grid_->setTextMatrix(row, i, entries[i]);
}

void clsVsGrid::Clear(int StartRow, int EndRow) {
    if (!grid_) return;
    // An EndRow of 0 stands for the last row, so Clear(0, 0) empties the whole grid, headers
    // included.
    if (EndRow == 0) EndRow = Rows() - 1;
    StartRow = std::max(StartRow, 0);
    if (StartRow <= EndRow && Cols() > 0) {
        grid_->clearText(StartRow, 0, EndRow, Cols() - 1);
        grid_->clearCellFormatting(StartRow, 0, EndRow, Cols() - 1);
        // The cleared range held the row numbers too, so they are set again, starting no higher
        // than the first data row.
        if (symbolMode_ == 1) renumber(std::max(StartRow, FixedRows()), EndRow);
    }
    // The list of deleted IDs is emptied whatever range was cleared; a form that still needs those
    // IDs must read them first.
    deleted_.clear();
}

void clsVsGrid::ColsAlignment(const QString& alignments) {
    colsAlignment_ = alignments;
    if (!grid_) return;
    const QStringList entries = alignments.split(u',');
    for (int i = 0; i < entries.size() && i < Cols(); ++i)
        grid_->setColAlignment(i, static_cast<int>(std::nearbyint(Module1::Val(entries[i]))));
}

// ---------------------------------------------------------------- column tables

void clsVsGrid::requireColumnTable(int col, const char* member) const {
    // Checking rules_ is enough for the other tables as well, because Cols(n), addColumnAtEnd and
    // deleteColumn resize them together.
    if (!tables_ || col < 0 || col >= static_cast<int>(rules_.size()))
        throw std::out_of_range(std::string("clsVsGrid.") + member + ": column " + std::to_string(col) +
                                " is outside the column tables");
}

QString clsVsGrid::ColsKey() const {
    QStringList keys;
    for (int c = 0; c < Cols(); ++c) keys << grid_->colKey(c);
    return keys.join(u',');
}

void clsVsGrid::ColsKey(const QString& keys) {
    if (!grid_) return;
    const QStringList entries = keys.split(u',');
    // Checked before the first key is set, so a list that is too long changes nothing.
    if (entries.size() > Cols()) throw std::out_of_range("clsVsGrid.ColsKey: more keys than the grid has columns");
    for (int i = 0; i < entries.size(); ++i) grid_->setColKey(i, entries[i]);
}

QString clsVsGrid::colKey(int col) const { return grid_ ? grid_->colKey(col) : QString(); }
void clsVsGrid::colKey(int col, const QString& key) {
    if (grid_) grid_->setColKey(col, key);
}

// The first matching column wins. An unknown key answers 0, the same as a match on column 0.
int clsVsGrid::KeyToCol(const QString& cKey) const {
    for (int c = 0; c < Cols(); ++c)
        if (grid_->colKey(c).compare(cKey, Qt::CaseInsensitive) == 0) return c;
    return 0;
}

QString clsVsGrid::ColType(int Index) const {
    requireColumnTable(Index, "ColType");
    return types_[Index];
}

void clsVsGrid::ColType(int Index, const QString& letter) {
    requireColumnTable(Index, "ColType");
    // One letter is kept per column. "n" in either case makes a number column, whose typed text
    // CellNumberRefusal checks and CellText rewrites.
    types_[Index] = letter.left(1);
}

QString clsVsGrid::ColTypeList() const {
    QStringList letters;
    for (const QString& t : types_) letters << t;
    return letters.join(u',');
}

// Letters are matched to columns by position. Surplus letters are dropped without an error, so
// before Cols(n) the call has no effect on an empty table.
void clsVsGrid::ColTypeList(const QString& letters) {
    const QStringList entries = letters.split(u',');
    for (int i = 0; i < entries.size() && i < static_cast<int>(types_.size()); ++i) types_[i] = entries[i].left(1);
}

int clsVsGrid::ColDataType(int col) const { return grid_ ? grid_->colDataType(col) : 0; }
void clsVsGrid::ColDataType(int col, int type) {
    if (grid_) grid_->setColDataType(col, type);
}

void clsVsGrid::ColShowRule(const QString& rules) {
    colShowRule_ = rules;
    if (rules.isEmpty()) return;
    // Entries are parted by tabs and read "column:rule". The split is at the first colon, so the
    // rule may hold colons itself: "2:1:a" gives column 2 the rule "1:a". An entry without a colon
    // is skipped, and a column outside the tables throws in ColRule.
    for (const QString& entry : rules.split(u'\t')) {
        const int colon = entry.indexOf(u':');
        if (colon < 0) continue;
        ColRule(static_cast<int>(std::nearbyint(Module1::Val(entry.left(colon)))), entry.mid(colon + 1));
    }
}

QString clsVsGrid::ColRule(int col) const {
    requireColumnTable(col, "ColRule");
    return rules_[col];
}

void clsVsGrid::ColRule(int col, const QString& rule) {
    requireColumnTable(col, "ColRule");
    rules_[col] = rule;
    // Parsed once here, so that writing a cell just walks the ready pairs. The text and its parsed
    // form must change together.
    ruleCache_[col] = ValueRule::Parse(rule);
}

// Gives the highest column index of the tables, one less than their size: 4 for five columns.
int clsVsGrid::ColRuleCount() const {
    if (!tables_) throw std::out_of_range("clsVsGrid.ColRuleCount: no column tables yet");
    return static_cast<int>(rules_.size()) - 1;
}

QString clsVsGrid::ColIsColor(int Col) const {
    requireColumnTable(Col, "ColIsColor");
    return colorRules_[Col];
}

void clsVsGrid::ColIsColor(int Col, const QString& colorRule) {
    requireColumnTable(Col, "ColIsColor");
    colorRules_[Col] = colorRule;
    colorCache_[Col] = ValueRule::Parse(colorRule);
}

// Reads a colour in bgrColor's byte order, either decimal or as "&H" with hex digits. Reading
// stops at the first character that is no hex digit, so "&H0000FF&" gives 255. "&H" without digits
// gives 0, and bits above the lower 24 are dropped.
int clsVsGrid::ColorNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        int end = 2;
        while (end < t.size() && std::isxdigit(static_cast<unsigned char>(t[end].toLatin1()))) ++end;
        bool ok = false;
        const qlonglong v = t.mid(2, end - 2).toLongLong(&ok, 16);
        return ok ? static_cast<int>(v & 0xFFFFFF) : 0;
    }
    return static_cast<int>(std::llround(Module1::Val(t)));
}

void clsVsGrid::SetRowColor(int row, int col, const QString& value) {
    if (!grid_ || col < 0 || col >= static_cast<int>(colorCache_.size())) return;
    // The first pair whose code equals the value exactly colours the text of the whole row outside
    // the fixed columns. Without a match the row keeps the colour it had.
    for (const auto& [code, color] : colorCache_[col]) {
        if (code != value) continue;
        if (Cols() > FixedCols())
            grid_->setCellForeColor(row, FixedCols(), row, Cols() - 1, bgrColor(ColorNumber(color)));
        return;
    }
}

QString clsVsGrid::ShowFormat(int col) const {
    requireColumnTable(col, "ShowFormat");
    return formats_[col].source();
}

void clsVsGrid::ShowFormat(int col, const QString& pattern) {
    requireColumnTable(col, "ShowFormat");
    formats_[col] = platform::NumberPattern(pattern);
}

double clsVsGrid::ColWidth(int col) const { return grid_ ? grid_->colWidth(col) : 0; }

// Sets a width from code. It is also remembered, because FormActivated applies it over a saved
// width and fittedWidth takes it as the least width; 0 or less counts as not set. Cols(n) resets
// it.
void clsVsGrid::ColWidth(int col, double twips) {
    if (col < 0 || col >= static_cast<int>(widths_.size()))
        throw std::out_of_range("clsVsGrid.ColWidth: column " + std::to_string(col) + " is outside the width table");
    widths_[col] = twips;
    if (grid_) grid_->setColWidth(col, std::nearbyint(twips));
}

void clsVsGrid::RowBackColor(int row, int bgr) {
    // A row past the end is ignored, and so is a grid that has nothing but fixed columns, where
    // the range would be reversed.
    if (grid_ && Cols() > FixedCols() && row <= Rows() - 1)
        grid_->setCellBackColor(row, FixedCols(), row, Cols() - 1, bgrColor(bgr));
}

void clsVsGrid::RowForeColor(int row, int bgr) {
    if (grid_ && Cols() > FixedCols() && row <= Rows() - 1)
        grid_->setCellForeColor(row, FixedCols(), row, Cols() - 1, bgrColor(bgr));
}

void clsVsGrid::RowMerge(int row, bool merge) {
    if (grid_) grid_->setRowMerge(row, merge);
}

// ---------------------------------------------------------------- cells

QString clsVsGrid::TextMatrix(int Row, int Col) const { return grid_ ? grid_->textMatrix(Row, Col) : QString(); }

bool clsVsGrid::CellChecked(int Row, int Col) const { return grid_ && grid_->cellChecked(Row, Col); }

void clsVsGrid::CellChecked(int Row, int Col, bool checked) {
    if (grid_) grid_->setCellChecked(Row, Col, checked);
}

void clsVsGrid::TextMatrix(int Row, int Col, const QString& value) {
    // The steps run in a fixed order: the colour rule, the value rule, then the format. With a
    // value rule of code "1" and text "Yes", writing "1" shows "Yes", while a colour rule for the
    // column still matches "1".
    if (!grid_) return;
    // Colour rule and value rule both look at the value passed in.
    if (Col >= 0 && Col < static_cast<int>(colorCache_.size()) && !colorCache_[Col].empty())
        SetRowColor(Row, Col, value);
    // Points at the value or at the text of the first matching pair, so the text is not copied; a
    // value without a match is shown as passed.
    const QString* shown = &value;
    if (Col >= 0 && Col < static_cast<int>(ruleCache_.size())) {
        for (const auto& [code, text] : ruleCache_[Col])
            if (code == value) {
                shown = &text;
                break;
            }
    }
    if (Col >= 0 && Col < static_cast<int>(formats_.size()) && !formats_[Col].isEmpty())
        grid_->setTextMatrix(Row, Col, formats_[Col].formatText(*shown));
    else
        grid_->setTextMatrix(Row, Col, *shown);
    noteWritten(Row, Col);
    // With hiddenSelected_ on, every write puts the selection back on cell (0, 0).
    if (hiddenSelected_) grid_->select(0, 0, 0, 0);
}

bool clsVsGrid::ShowsWrittenText(int col) const {
    // True when TextMatrix would hand a value to the grid unchanged: no colour rule, value rule or
    // format on the column, and no row numbers in it. A missing grid or column gives false.
    if (!grid_ || col < 0 || col >= Cols()) return false;
    if (col < static_cast<int>(colorCache_.size()) && !colorCache_[col].empty()) return false;
    if (col < static_cast<int>(ruleCache_.size()) && !ruleCache_[col].empty()) return false;
    if (col < static_cast<int>(formats_.size()) && !formats_[col].isEmpty()) return false;
    // The row-number column is rewritten as rows come and go.
    return !(symbolMode_ == 1 && col == symbolCol_);
}

bool clsVsGrid::SetCellSource(std::shared_ptr<const platform::CellSource> source) {
    if (!grid_) return false;
    grid_->model()->setCellSource(std::move(source));
    return true;
}

void clsVsGrid::BindRows(int firstRow, int firstSourceRow, int count) {
    if (!grid_ || count <= 0) return;
    grid_->model()->bindRows(firstRow, firstSourceRow, count);
    // As after a written cell.
    if (hiddenSelected_) grid_->select(0, 0, 0, 0);
}

bool clsVsGrid::ReRowNO(int) const { return reRowNO_; }

void clsVsGrid::ReRowNO(int col, bool renumber) {
    // The column set here takes the arrow of symbol mode 2 as well as the row numbers. Existing
    // numbers are not rewritten until the next renumbering.
    symbolCol_ = col;
    reRowNO_ = renumber;
}

void clsVsGrid::SetColSymbol(int mode) {
    // 1 numbers the rows at once, 2 shows an arrow in the current row from the next cell entered,
    // and 0 shows neither. Other values count as 0.
    symbolMode_ = mode >= 0 && mode <= 2 ? mode : 0;
    if (symbolMode_ == 1) renumber(FixedRows(), Rows() - 1);
}

void clsVsGrid::renumber(int fromRow, int toRow) {
    if (!grid_) return;
    // The numbers are made when shown: a list of many rows keeps no text for them.
    if (toRow >= std::max(fromRow, 0)) grid_->model()->numberRows(symbolCol_, std::max(fromRow, 0), toRow);
    // A number of more digits than the column holds widens it (row 10, row 100).
    if (!fitsItself(symbolCol_)) return;
    // The column is widened when at least a whole pixel is missing and is not made narrower here,
    // so removing rows does not make it jump.
    const double fitted = fittedWidth(symbolCol_);
    if (fitted - grid_->colWidth(symbolCol_) >= grid_->twipsPerPixel()) grid_->setColWidth(symbolCol_, fitted);
}

// Reads the number at the start of a shown text and ignores what follows: "-1,234.50 kg" gives
// -1234.5 and "12-5" gives 12. Text that starts with no number gives 0.
double clsVsGrid::NumericPrefix(const QString& text) {
    // Digits, points and group commas from the start, with a leading sign, so that
    // totals count negative amounts too.
    int i = 0;
    const int n = static_cast<int>(text.size());
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    const int start = i;
    while (i < n && ((text[i].isDigit() && text[i].unicode() < 128) || text[i] == u'.' || text[i] == u',')) ++i;
    QString run = text.mid(start, i - start);
    if (run.isEmpty() || run == u'.') return 0;
    run.remove(u',');
    bool ok = false;
    const double v = run.toDouble(&ok);
    if (!ok) return 0;  // "1.2.3" and a lone comma count as nothing
    return negative ? -v : v;
}

// Sums a column from StartRow down. The loop ends at ResultRow instead of skipping it, so rows
// below the total row do not count. A negative ResultRow sums to the last row and writes nothing.
// With a blank format the result is the number, otherwise the formatted text.
QVariant clsVsGrid::TotalRow(int Col, int ResultRow, int StartRow, const QString& sFormat) {
    double total = 0;
    const int last = Rows() - 1;
    // The cells are read as shown, so group commas added by a format are in the text;
    // NumericPrefix drops them.
    for (int r = StartRow; r <= last && r != ResultRow; ++r) total += NumericPrefix(TextMatrix(r, Col));
    const bool plain = sFormat.trimmed().isEmpty();
    const QString text = plain ? generalNumber(total) : platform::formatNumber(total, sFormat);
    if (ResultRow >= 0 && grid_) {
        grid_->setTextMatrix(ResultRow, Col, text);
        noteWritten(ResultRow, Col);
    }
    return plain ? QVariant(total) : QVariant(text);
}

QVariant clsVsGrid::TotalCol(int Row, int ResultCol, int StartCol, int EndCol, const QString& sFormat) {
    // An EndCol below 1 stands for the last column. As in TotalRow, the sum ends at the result
    // column, so columns right of it do not count.
    if (EndCol < 1) EndCol = Cols() - 1;
    double total = 0;
    // Cells go through Module1::Val here, not through NumericPrefix as in TotalRow.
    for (int c = StartCol; c <= EndCol && c != ResultCol; ++c) total += Module1::Val(TextMatrix(Row, c));
    const bool plain = sFormat.trimmed().isEmpty();
    const QString text = plain ? generalNumber(total) : platform::formatNumber(total, sFormat);
    if (ResultCol >= 0 && grid_) {
        grid_->setTextMatrix(Row, ResultCol, text);
        noteWritten(Row, ResultCol);
    }
    return plain ? QVariant(total) : QVariant(text);
}

// Collects the column's distinct values as a comma-separated list, reading down to the first row
// whose CheckCol is empty. Values 3, 5, 3 with an empty inChar give "3,5". When the first data row
// already has an empty CheckCol the result is an empty string.
QString clsVsGrid::GetColValues(int Col, const QString& inChar, int CheckCol) const {
    QStringList items;
    for (int r = FixedRows(); r < Rows(); ++r) {
        if (TextMatrix(r, CheckCol).isEmpty()) break;
        const QString value = TextMatrix(r, Col);
        // The list goes into SQL text: only a plain number may stand bare.
        const QString item = inChar.isEmpty() && isPlainNumber(value) ? value : Module1::SqlStr(value);
        if (!items.contains(item)) items << item;
    }
    return items.join(u',');
}

// ---------------------------------------------------------------- rights and editing

void clsVsGrid::Edit(bool on) {
    // edit_ and the grid's own flag change together: the key handling reads edit_, while
    // onBeforeEdit asks the grid.
    edit_ = on;
    if (grid_) grid_->setEditable(on);
}

QString clsVsGrid::TheHighQx() const { return FormRights::TopMenuToken(menu_); }

bool clsVsGrid::CheckQx() const { return FormRights::HasFormQx(menu_, QStringLiteral("X")); }

void clsVsGrid::UseQxForm(const QString& formName) {
    rightsFormName_ = formName;
    // A name without a menu row still replaces the rights in menu_, while sysMenuName_ keeps the
    // last name found.
    menu_ = FormRights::FindMenu(formName);
    if (menu_.found) sysMenuName_ = menu_.menuName;
}

// Works out whether the current cell may be edited and switches editing to match. Mode and right
// come first, then the row above, and the form has the last word through editQx. The answer holds
// for the current cell, so callers ask again before they act on another one.
void clsVsGrid::CheckEditRight() {
    if (!grid_) return;
    bool allowed = mode_ == 1 && CheckQx();
    // A new line may only be started right below a line that has an ID.
    const int row = Row();
    // With an empty ID in row 4, row 5 is refused. The first data row is exempt, because the row
    // above it is a header.
    if (allowed && row != FixedRows() && TextMatrix(row - 1, 0).isEmpty()) allowed = false;
    Edit(allowed);
    // Despite its name the flag means "may edit". It goes out holding the present answer, and a
    // slot may turn it either way, so a form can grant an edit that the rights refused.
    bool veto = edit_;
    emit editQx(veto);
    if (veto != edit_) Edit(veto);
}

bool clsVsGrid::CellTakesEdit() {
    // A browse grid whose form grants nothing answers at once: Tab asks every cell.
    if (mode_ != 1 && !isSignalConnected(QMetaMethod::fromSignal(&clsVsGrid::editQx))) return false;
    // CheckEditRight switches editing as it answers. A mere question must not, so the earlier
    // state is put back.
    const bool kept = edit_;
    CheckEditRight();
    const bool takes = edit_;
    Edit(kept);
    return takes;
}

void clsVsGrid::onBeforeEdit(int row, int col, bool& cancel) {
    if (!grid_->isEditable()) {
        cancel = true;
        return;
    }
    // ListAdd comes before the editor opens, and once per press: an edit that starts without a key
    // or a left click does not raise it.
    if (userAction_) {
        emit ListAdd(row, col, grid_->text());
        userAction_ = false;
    }
}

void clsVsGrid::onSetupEditWindow(int row, int col) {
    // There is room for one edit: the colour and text saved here are what FinishCellEdit puts
    // back, or what TextBeforeEdit hands out.
    savedEditColor_ = grid_->cellBackColor(row, col);
    savedEditText_ = grid_->textMatrix(row, col);
    grid_->setCellBackColor(row, col, row, col, bgrColor(EditBackColor));
}

void clsVsGrid::RefreshInputMethod() {
    // Qt hands the input method to the new editor when it takes the focus; a reset
    // drops any composition left over from the cell before.
    if (auto* im = QGuiApplication::inputMethod()) im->reset();
}

// Gives the message for a text that a number column must not take. The callers read an empty
// result as accepted, which is also the answer for other columns and before the tables exist.
QString clsVsGrid::CellNumberRefusal(int row, int col, const QString& text) const {
    if (!grid_ || !tables_ || col < 0 || col >= static_cast<int>(types_.size())) return QString();
    if (types_[col].compare(QLatin1String("n"), Qt::CaseInsensitive) != 0) return QString();
    // A column without a number rule of its own is checked as TypedNumber::Quantity. The message
    // counts rows from the first data row: with two fixed rows, grid row 3 is reported as 2.
    const auto rule = numberRules_.find(col);
    return TypedNumber::Refusal(text, grid_->textMatrix(0, col),
                                rule == numberRules_.end() ? TypedNumber::Quantity : rule->second,
                                row - grid_->fixedRows() + 1);
}

QString clsVsGrid::CellText(int col, const QString& text) const {
    if (!tables_ || col < 0 || col >= static_cast<int>(types_.size())) return text;
    if (types_[col].compare(QLatin1String("n"), Qt::CaseInsensitive) != 0) return text;
    return TypedNumber::PlainText(text);
}

void clsVsGrid::FinishCellEdit(int row, int col) {
    if (!grid_) return;
    // The grid has already stored the typed text, so it is read back, cleaned and either replaced
    // or undone.
    const QString typed = withoutLineBreaks(grid_->textMatrix(row, col));
    grid_->setCellBackColor(row, col, row, col, savedEditColor_);
    // A refused number leaves the cell as it was and the form is not told; the
    // message comes once the editor is gone.
    const QString refusal = CellNumberRefusal(row, col, typed);
    if (!refusal.isEmpty()) {
        grid_->setTextMatrix(row, col, savedEditText_);
        // The list was made for this one cell; left in place it would open in the next cell
        // edited. The accepted edit clears it below too.
        grid_->setComboList(QString());
        platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        return;
    }
    const QString text = CellText(col, typed);
    grid_->setTextMatrix(row, col, text);
    {
        // Marks the cell being told for the time of EditGrid alone. The rollback restores the
        // earlier values even if a slot throws or starts an edit of its own.
        const QScopedValueRollback reportedRow(reportedEditRow_, row), reportedCol(reportedEditCol_, col);
        announceEdit(text, row, col);
    }
    grid_->setComboList(QString());
}

std::optional<QString> clsVsGrid::TextBeforeEdit(int Row, int Col) const {
    // Answers while FinishCellEdit is telling the form about this very cell. Pastes and deletions
    // do not mark a cell, so for them there is no earlier text to give.
    if (Row < 0 || Row != reportedEditRow_ || Col != reportedEditCol_) return std::nullopt;
    return savedEditText_;
}

// Handles Delete, Ctrl+C and Ctrl+V. Delete removes whole selected rows or empties one cell, and
// Ctrl+V goes through the same number check as typing.
void clsVsGrid::onKeyDown(int key, Qt::KeyboardModifiers shift) {
    CheckEditRight();
    // A selection may have been drawn upwards, so the current row can be its lower end.
    const int top = std::min(Row(), grid_->rowSel());
    const int bottom = std::max(Row(), grid_->rowSel());
    const bool wholeRow = Col() == FixedCols() && grid_->colSel() == Cols() - 1;
    bool rowDeleteRight = false;
    // The right can differ by cell, so the current cell is moved through the row until one may be
    // edited. The first column needs no new question, as it was the current cell in the check
    // above.
    if (wholeRow && !edit_ && !isDelNotEdit_) {
        // A row may go when any of its cells may be edited.
        for (int c = FixedCols() + 1; c <= Cols() - 1; ++c) {
            grid_->setCol(c);
            CheckEditRight();
            if (edit_) {
                // The right found belongs to the row, so it is kept in the local flag and cell
                // editing is switched off again.
                Edit(false);
                rowDeleteRight = true;
                break;
            }
        }
        // The search moved the current cell, so the selection is rebuilt. The current row is now
        // the top of the selection, which the ID check and the deletion below work from.
        grid_->setCol(FixedCols());
        grid_->setRow(top);
        grid_->setColSel(Cols() - 1);
        grid_->setRowSel(bottom);
    }
    if (key == Qt::Key_Delete && (edit_ || rowDeleteRight || isDelNotEdit_)) {
        if (wholeRow) {
            // With isIDDel_ on, a row without an ID, such as the blank line for a new record, is
            // not deleted.
            if (isIDDel_ && TextMatrix(Row(), 0).isEmpty()) return;
            // Refusal is the starting point: a row goes once a slot of Dels has agreed.
            deled_ = false;
            if (delShowMsgBox_) {
                const QString question = isManyRowDel_ && top < bottom
                                             ? QStringLiteral("确定要删除 %1至%2行记录吗!").arg(top).arg(bottom)
                                             : QStringLiteral("确定要删除记录吗!");
                if (platform::msgBox(question, platform::MsgIcon::Information, platform::MsgButtons::OkCancel,
                                     QStringLiteral("提示")) == platform::MsgResult::Cancel) {
                    grid_->setCol(FixedCols());
                    grid_->setColSel(Cols() - 1);
                    grid_->setFocus();
                    return;
                }
            }
            if (isManyRowDel_) {
                // Each removal moves the next row up to the same place, so rows 3 to 5 go by
                // deleting row 3 three times. deled_ is not reset in between, so consent given for
                // one row stands for the next unless a slot changes it.
                for (int k = 0; k <= bottom - top; ++k) {
                    grid_->setRow(top);
                    DeleteCurrentRow();
                }
            } else {
                DeleteCurrentRow();
            }
        } else if (edit_ && delCell_ && Row() >= FixedRows() && Col() >= FixedCols()) {
            // The cell is emptied before the form is told, so a slot that adds up the column
            // already reads the new state.
            grid_->setTextMatrix(Row(), Col(), QString());
            announceEdit(QString(), Row(), Col());
        }
        return;
    }
    if (shift != Qt::ControlModifier) return;
    if (key == Qt::Key_C) {
        QGuiApplication::clipboard()->setText(grid_->text());
    } else if (key == Qt::Key_V && edit_ && delCell_ && Row() >= FixedRows() && Col() >= FixedCols()) {
        // The clipboard text is cleaned and checked before the cell is touched, so a refused
        // number leaves the old text without any undo.
        const QString pasted = withoutLineBreaks(QGuiApplication::clipboard()->text());
        const QString refusal = CellNumberRefusal(Row(), Col(), pasted);
        if (!refusal.isEmpty()) {
            platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                             QStringLiteral("提示"));
            return;
        }
        const QString text = CellText(Col(), pasted);
        grid_->setTextMatrix(Row(), Col(), text);
        announceEdit(text, Row(), Col());
    }
}

void clsVsGrid::onMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button == Qt::LeftButton) {
        // The right is worked out at the press, so the grid's editable flag is up to date when an
        // edit is about to begin.
        CheckEditRight();
    } else if (button == Qt::RightButton) {
        const int mode = grid_->selectionModeCode();
        if (mode == platform::Grid::SelectByRow || mode == platform::Grid::SelectListBox ||
            (Col() == FixedCols() && grid_->colSel() == Cols() - 1))
            emit MouseDownSelRow(Row());
        // A whole column counts as selected when the selection runs from the first data row to the
        // last row.
        if (Row() == FixedRows() && grid_->rowSel() == Rows() - 1) emit MouseDownSelCol(Col());
    }
}

// The record's ID is the number in column 0. Callers take 0 as a row without a stored record.
int clsVsGrid::nIDOf(int row) const {
    return static_cast<int>(std::nearbyint(Module1::Val(TextMatrix(row, 0))));
}

void clsVsGrid::onClick() {
    if (Rows() > 0 && Row() >= 0) emit ItemClick(Row(), Col(), nIDOf(Row()));
}

void clsVsGrid::onDblClick() {
    // With 10 rows, 5 columns and one fixed row and column, the selection has to reach row 9 and
    // column 4, the last cell.
    if (grid_->rowSel() >= Rows() - FixedRows() && grid_->colSel() >= Cols() - FixedCols() &&
        grid_->autoSizeMouse() != 0) {
        grid_->autoSize(0, Cols() - 1);
        // These widths count as set by the user: SaveColWidths writes flagged columns alone, and
        // fitsItself leaves them out of later fits.
        userWidth_.assign(static_cast<size_t>(Cols()), true);
        if (form_) SaveColWidths(layoutKey());
        emit ColResize(Col());
        emit FrmActive();
    }
    emit DblClick(Row(), Col(), nIDOf(Row()));
}

void clsVsGrid::onLeaveCell() {
    // Remembered so that onEnterCell raises ItemClick when the row changes, but not for a move
    // within the same row.
    rowLeft_ = Row();
    // The arrow lives in data rows only; the header keeps its caption.
    if (symbolMode_ == 2 && Row() >= FixedRows()) grid_->setTextMatrix(Row(), symbolCol_, QString());
}

void clsVsGrid::onEnterCell() {
    // The first cell entered after a sort gets no arrow; the flag is cleared right after, so the
    // next move draws it again.
    if (symbolMode_ == 2 && !sortFlag_ && Row() >= FixedRows())
        grid_->setTextMatrix(Row(), symbolCol_, QStringLiteral("→"));
    sortFlag_ = false;
    if (Row() != rowLeft_ && Row() >= 0) emit ItemClick(Row(), Col(), nIDOf(Row()));
}

void clsVsGrid::onAfterSort() {
    // A sort carries the rows to new places; with reShowRow_ the numbers run from the top again.
    if (reShowRow_ && symbolMode_ == 1) renumber(FixedRows(), Rows() - 1);
}

void clsVsGrid::onLostFocus() {
    if (hiddenSelected_) grid_->select(-1, 0, -1, 0);
}

int clsVsGrid::MoveFirst() {
    if (!grid_) return 0;
    const int row = FixedRows();
    grid_->select(row, FixedCols(), row, Cols() - 1);
    emit ItemClick(Row(), Col(), nIDOf(Row()));
    return nIDOf(Row());
}

int clsVsGrid::MovePrevious() {
    if (!grid_) return 0;
    // On the first data row the selection stays where it is, and ItemClick is raised all the same.
    const int row = Row() - 1 >= FixedRows() ? Row() - 1 : Row();
    grid_->select(row, FixedCols(), row, Cols() - 1);
    emit ItemClick(Row(), Col(), nIDOf(Row()));
    return nIDOf(Row());
}

int clsVsGrid::MoveNext() {
    if (!grid_) return 0;
    const int row = Row() + 1 <= Rows() - 1 ? Row() + 1 : Row();
    grid_->select(row, FixedCols(), row, Cols() - 1);
    emit ItemClick(Row(), Col(), nIDOf(Row()));
    return nIDOf(Row());
}

int clsVsGrid::MoveLast() {
    if (!grid_) return 0;
    int row = Rows() - 1;
    // The last record is the row above the first one without an ID: with IDs 11 and 12 in rows 1
    // and 2 and a blank row 3, row 2 is selected. When every row has an ID it is the grid's last
    // row.
    for (int r = FixedRows(); r < Rows(); ++r)
        if (nIDOf(r) == 0) {
            row = r - 1;
            break;
        }
    grid_->select(row, FixedCols(), row, Cols() - 1);
    emit ItemClick(Row(), Col(), nIDOf(Row()));
    return nIDOf(Row());
}

// ---------------------------------------------------------------- rows and the deleted-ID list

void clsVsGrid::recordDeleted(const QString& idText) {
    // Only a stored record's ID goes on the list: a whole number above 0.
    double v = 0;
    // Up to 9e15 a double holds each whole number exactly, so the conversion below cannot change
    // an ID. Text such as "*", "0", "1.5" or "1,234" stays off the list.
    if (!platform::parseNumber(idText, &v) || idText.contains(u',') || v < 1 || v != std::floor(v) || v > 9e15) return;
    deleted_ << QString::number(static_cast<qlonglong>(v));
}

// Asks the form whether a row may go. A slot agrees through the flag it is given; if it leaves the
// flag alone, deled_ as it stands after the signal is the answer.
bool clsVsGrid::raiseDels(int nID) {
    const bool before = deled_;
    bool consent = deled_;
    emit Dels(nID, consent);
    if (consent != before) deled_ = consent;
    return deled_;
}

// Removes the current row if the form agrees, then puts the selection on a row that exists and is
// visible. The question to the user, the rights and the reset of deled_ are the callers' part.
bool clsVsGrid::removeCurrentRow(bool raiseDelRowLast) {
    const bool removed = raiseDels(nIDOf(Row()));
    if (removed) {
        const int r = Row();
        // The ID must be read before the row is removed, because afterwards row r holds the next
        // record.
        if (nIDOf(r) > 0) recordDeleted(TextMatrix(r, 0));
        grid_->removeItem(r);
        // The grid keeps at least one data row, so the user still has a line to type in.
        if (Rows() <= FixedRows()) grid_->addItem();
        // With rows 0 to 4, deleting row 4 leaves row 3 as the last one, and that becomes the
        // current row with all its cells selected.
        if (r >= Rows() - 1) {
            grid_->setRow(Rows() - 1);
            if (Rows() - 1 >= FixedRows()) {
                grid_->setCol(FixedCols());
                grid_->setColSel(Cols() - 1);
            }
        }
        if (reRowNO_ && symbolMode_ == 1 && Row() >= FixedRows()) renumber(Row(), Rows() - 1);
        if (raiseDelRowLast) emit DelRowLast(Row());
    }
    // Moves down to the next visible row; the search ends at the last row, hidden or not.
    if (grid_->rowHidden(Row())) {
        int row = Row();
        while (row < Rows() - 1 && grid_->rowHidden(row)) ++row;
        grid_->select(row, FixedCols(), row, Cols() - 1);
    }
    grid_->setFocus();
    return removed;
}

void clsVsGrid::DeleteCurrentRow() { removeCurrentRow(true); }

// Deletes the current row, whatever row is passed. Unlike the Delete key it raises ItemClick for
// the row that takes its place, and not DelRowLast.
void clsVsGrid::DelRow(int) {
    if (!grid_) return;
    CheckEditRight();
    if (!edit_ && !isDelNotEdit_) return;
    if (isIDDel_ && TextMatrix(Row(), 0).isEmpty()) return;
    deled_ = false;
    if (delShowMsgBox_ &&
        platform::msgBox(QStringLiteral("确定要删除记录吗!"), platform::MsgIcon::Information,
                         platform::MsgButtons::OkCancel, QStringLiteral("提示")) == platform::MsgResult::Cancel)
        return;
    removeCurrentRow(false);
    if (Row() >= FixedRows()) emit ItemClick(Row(), Col(), nIDOf(Row()));
}

void clsVsGrid::DelRowNotMsg(int Row) {
    const bool notEdit = isDelNotEdit_;
    const bool ask = delShowMsgBox_;
    // Both switches are lent to DelRow for one call, which skips the edit right and the question.
    // A row without an ID is still kept when isIDDel_ is on, and the form must still agree through
    // Dels.
    isDelNotEdit_ = true;
    delShowMsgBox_ = false;
    DelRow(Row);
    isDelNotEdit_ = notEdit;
    delShowMsgBox_ = ask;
}

// Empties the list without asking for rights or consent. The first data row is removed again and
// again, its ID going on the deleted list, until a row without an ID comes up; that row and those
// below it stay.
void clsVsGrid::DelAllRows() {
    if (!grid_) return;
    const int count = Rows();
    for (int k = 0; k < count - FixedRows(); ++k) {
        const QString id = TextMatrix(FixedRows(), 0);
        if (id.isEmpty()) break;
        if (id != u'*') recordDeleted(id);
        grid_->removeItem(FixedRows());
    }
}

QString clsVsGrid::DelItem(int Index) const {
    // Counts from 1: with two IDs on the list, 1 and 2 are valid, and any other index gives an
    // empty string.
    return Index >= 1 && Index <= deleted_.size() ? deleted_[Index - 1] : QString();
}

void clsVsGrid::DelAddItem(const QString& strValue) { recordDeleted(strValue); }

void clsVsGrid::AddRow() {
    if (!grid_) return;
    // Both signals carry the last row as it was before the new one, so the added row is this
    // number plus 1.
    const int last = Rows() - 1;
    emit InsertRowBefore(true, last);
    grid_->addItem();
    if (symbolMode_ == 1) renumber(Rows() - 1, Rows() - 1);
    emit InsertRowLast(true, last);
}

void clsVsGrid::InsertRow(int Row) {
    if (!grid_) return;
    emit InsertRowBefore(false, Row);
    grid_->insertItem(Row);
    if (symbolMode_ == 1) renumber(Row, Rows() - 1);
    emit InsertRowLast(false, Row);
}

// Finds the line for a new record: the first row from row 1 with an empty ID. If there is none, a
// row is added on request; otherwise the last row comes back although it is filled.
int clsVsGrid::LastRow(bool IsAdd) {
    for (int r = 1; r < Rows(); ++r)
        if (TextMatrix(r, 0).isEmpty()) return r;
    if (IsAdd) {
        AddRow();
        return Rows() - 1;
    }
    return Rows() - 1;
}

// Widens the grid and the tables by one entry each. Going through Cols(n) instead would empty the
// rules, formats and widths of the existing columns.
void clsVsGrid::addColumnAtEnd() {
    const int n = Cols() + 1;
    grid_->setCols(n);
    grid_->setColAlignment(n - 1, 4);
    grid_->setFixedAlignment(n - 1, 4);
    if (tables_) {
        types_.emplace_back();
        widths_.push_back(0);
        rules_.emplace_back();
        ruleCache_.emplace_back();
        colorRules_.emplace_back();
        colorCache_.emplace_back();
        formats_.emplace_back();
    }
}

void clsVsGrid::copyColumnTexts(int from, int to, bool fixedRowsOnly) {
    const int last = fixedRowsOnly ? FixedRows() - 1 : Rows() - 1;
    for (int r = 0; r <= last; ++r) grid_->setTextMatrix(r, to, grid_->textMatrix(r, from));
}

void clsVsGrid::AddCol() {
    if (!grid_) return;
    const int last = Cols() - 1;
    emit InsertColBefore(true, last);
    addColumnAtEnd();
    emit InsertColLast(true, last);
}

void clsVsGrid::InsertCol(int Col) {
    if (!grid_) return;
    emit InsertColBefore(false, Col);
    // Checked after the signal, so an index outside the columns still raises InsertColBefore, but
    // not InsertColLast.
    if (Col < 0 || Col > Cols() - 1) return;
    const int oldLast = Cols() - 1;
    addColumnAtEnd();
    // Runs from right to left so that no column is overwritten before it was copied: inserting at
    // 1 with columns 0 to 3 copies 3 to 4, 2 to 3 and 1 to 2.
    for (int k = oldLast; k >= Col; --k) {
        copyColumnTexts(k, k + 1, false);
        if (tables_) types_[k + 1] = types_[k];
        grid_->setColKey(k + 1, grid_->colKey(k));
    }
    // The old texts are still in the column after the copy, so it is emptied to become the new
    // one.
    grid_->clearText(0, Col, Rows() - 1, Col);
    emit InsertColLast(false, Col);
}

// The texts of all rows move along with their columns; DelColItem moves those of the fixed rows
// alone and leaves the data rows in place.
void clsVsGrid::DelCol(int Col) { deleteColumn(Col, false); }

void clsVsGrid::DelColItem(int Col) { deleteColumn(Col, true); }

// Removes a column, the columns right of it moving left with their types, formats,
// keys and texts (with `fixedRowsOnly`, the texts of the fixed rows alone).
void clsVsGrid::deleteColumn(int Col, bool fixedRowsOnly) {
    if (!grid_) return;
    emit DelColBefore(Col);
    if (Col < 0 || Col > Cols() - 1) return;
    // Runs from left to right, the reverse of InsertCol, so each column is read before it is
    // overwritten.
    for (int k = Col; k <= Cols() - 2; ++k) {
        copyColumnTexts(k + 1, k, fixedRowsOnly);
        if (tables_ && k + 1 < static_cast<int>(types_.size())) {
            types_[k] = types_[k + 1];
            formats_[k] = formats_[k + 1];
        }
        grid_->setColKey(k, grid_->colKey(k + 1));
    }
    // Set on the grid directly, because Cols(n) would empty the tables; they are cut to the new
    // size below.
    grid_->setCols(Cols() - 1);
    if (tables_ && static_cast<int>(types_.size()) > Cols()) {
        for (auto* table : {&types_, &rules_, &colorRules_}) table->resize(Cols());
        formats_.resize(Cols());
        ruleCache_.resize(Cols());
        colorCache_.resize(Cols());
        widths_.resize(Cols());
    }
    emit DelColLast(Col);
}

// ---------------------------------------------------------------- drop-down lists

void clsVsGrid::ListClear() {
    if (grid_) grid_->setComboList(QString());
}

QString clsVsGrid::ComboList() const { return grid_ ? grid_->comboList() : QString(); }

void clsVsGrid::ComboList(const QString& list) {
    if (grid_) grid_->setComboList(list);
}

namespace {
// Adds one item to a list in the grid's notation. With IsCombo, item "A" of ID 5 gives "|#5;A" and
// item "B" of ID 6 then makes it "|#5;A|#6;B". IsCombo and strCol have an effect on the first item
// alone, and an nID of 0 or less leaves the ID part out.
QString appendedItem(const QString& list, const QString& strItem, int nID, bool IsCombo, const QString& strCol) {
    QString text;
    if (IsCombo && list.isEmpty()) text += u'|';
    text += list;
    if (!list.isEmpty()) text += u'|';
    if (nID > 0) {
        text += u'#' + QString::number(nID);
        if (list.isEmpty()) text += strCol;
        text += u';';
    }
    return text + strItem;
}
}  // namespace

void clsVsGrid::ListAdd(const QString& strItem, int nID, bool IsCombo, const QString& strCol) {
    if (grid_) grid_->setComboList(appendedItem(grid_->comboList(), strItem, nID, IsCombo, strCol));
}

void clsVsGrid::ColListAdd(int Col, const QString& strItem, int nID, bool IsCombo, const QString& strCol) {
    // An empty item is ignored here, while ListAdd would append it.
    if (!grid_ || strItem.isEmpty() || Col < 0 || Col >= Cols()) return;
    grid_->setColComboList(Col, appendedItem(grid_->colComboList(Col), strItem, nID, IsCombo, strCol));
}

QString clsVsGrid::ColList(int Col) const { return grid_ ? grid_->colComboList(Col) : QString(); }

void clsVsGrid::ColList(int Col, const QString& list) {
    if (grid_) grid_->setColComboList(Col, list);
}

QString clsVsGrid::BuildComboList(platform::Recordset& Rs, const QString& FieldList, const QString& KeyField,
                                  int BackColor) {
    if (!grid_) return {};
    // The old list goes first, so a closed or empty recordset leaves the cell without a list
    // instead of with a stale one.
    grid_->setComboList(QString());
    if (!Rs.isOpen() || Rs.recordCount() == 0) return {};
    return grid_->buildComboList(Rs, FieldList, KeyField, BackColor < 0 ? QColor() : bgrColor(BackColor));
}

// ---------------------------------------------------------------- copy and paste

void clsVsGrid::CopyRow(int) {
    if (!grid_) return;
    isCopyRow_ = true;
    copyBuffer_.clear();
    // Fixed columns are copied too, so that the position in the buffer equals the column number
    // PasteRow asks for.
    for (int c = 0; c < Cols(); ++c) copyBuffer_ << TextMatrix(Row(), c);
}

void clsVsGrid::PasteRow(int) {
    if (!grid_ || !isCopyRow_) return;
    // The right is asked once, for the current cell, and then covers the whole row.
    CheckEditRight();
    if (!edit_) return;
    for (int k = FixedCols(); k <= Cols() - 1; ++k) {
        // The current cell moves along, so that a slot of EditGrid that looks at the grid's
        // position finds the cell it is told about.
        grid_->setCol(k);
        const QString text = copyBuffer_.value(k);
        grid_->setTextMatrix(Row(), k, text);
        announceEdit(text, Row(), k);
    }
}

void clsVsGrid::PasteTable(const QString& strTable) {
    if (!grid_) return;
    CheckEditRight();
    if (!edit_) return;
    // The starting cell is kept, because the loops below move the current one.
    const int b = Row();
    const int a = Col();
    QString table = strTable;
    table.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = table.split(u'\n');
    // A copied table often ends with a line break: "a\tb\r\n" splits into "a\tb" and an empty
    // line, which would overwrite a cell or add a row.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        // Missing rows are added as the paste goes on, but columns are not: pieces past the last
        // column are dropped.
        if (b + i > Rows() - 1) AddRow();
        grid_->setRow(b + i);
        const QStringList pieces = lines[i].split(u'\t');
        for (int j = 0; j < pieces.size(); ++j) {
            if (a + j > Cols() - 1) break;
            grid_->setCol(a + j);
            const QString text = CellText(Col(), pieces[j]);
            grid_->setTextMatrix(Row(), Col(), text);
            announceEdit(text, Row(), Col());
        }
    }
}

// Copies the selected block with tabs between cells and line breaks between rows, the layout that
// PasteTable reads back.
void clsVsGrid::CopyToCilpoard() {
    if (!grid_) return;
    const int r1 = std::min(Row(), grid_->rowSel());
    const int r2 = std::max(Row(), grid_->rowSel());
    const int c1 = std::min(Col(), grid_->colSel());
    const int c2 = std::max(Col(), grid_->colSel());
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c) cells << TextMatrix(r, c);
        lines << cells.join(u'\t');
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(lines.join(QStringLiteral("\r\n")));
}

bool clsVsGrid::IsSelectRow() const {
    if (!grid_) return false;
    const int mode = grid_->selectionModeCode();
    if (mode == platform::Grid::SelectByRow || mode == platform::Grid::SelectListBox) return true;
    return grid_->colSel() == Cols() - 1 && Col() == FixedCols();
}

// ---------------------------------------------------------------- column layout

QString clsVsGrid::layoutKey() const {
    // The saved layout hangs on these two object names: renaming the form or the grid leaves its
    // old entries unread.
    return (form_ ? form_->objectName() : QString()) + (grid_ ? grid_->objectName() : QString());
}

void clsVsGrid::SaveColWidths(const QString& key) {
    // Only the widths the user set are kept: the others fit their texts anew.
    QStringList widths;
    // A column without a user width leaves an empty piece, which keeps the positions: "1200,,900"
    // holds widths for columns 0 and 2.
    for (int c = 0; c < Cols(); ++c)
        widths << (c < static_cast<int>(userWidth_.size()) && userWidth_[c]
                       ? QString::number(std::llround(grid_->colWidth(c)))
                       : QString());
    ModStart::WriteIni(SysGridSection, key, widths.join(u','), IniFile);
}

void clsVsGrid::LoadColWidths(const QString& key) {
    if (!grid_) return;
    const QString value = ModStart::ReadIni(SysGridSection, key, IniFile);
    if (value.isEmpty()) return;
    const QStringList pieces = value.split(u',');
    for (int i = 0; i < pieces.size() && i < Cols(); ++i) {
        double w = 0;
        // Empty pieces fail here, so their columns keep fitting themselves.
        if (!platform::parseNumber(pieces[i], &w) || w < 0) continue;
        grid_->setColWidth(i, std::nearbyint(w));
        if (userWidth_.size() < static_cast<size_t>(Cols())) userWidth_.resize(static_cast<size_t>(Cols()), false);
        // A loaded width stays marked as the user's; otherwise the next save would drop it and the
        // next fit would change it.
        userWidth_[static_cast<size_t>(i)] = true;
    }
}

void clsVsGrid::SaveHiddenCols() {
    QStringList hidden;
    for (int c = FixedCols(); c < Cols(); ++c)
        if (grid_->colHidden(c)) hidden << QString::number(c);
    // Written even when no column is hidden, so that an earlier list does not come back. Columns
    // are stored by index, not by key.
    ModStart::WriteIni(HiddenColsSection, layoutKey(), hidden.join(u','), IniFile);
}

void clsVsGrid::LoadHiddenCols() {
    const QString value = ModStart::ReadIni(HiddenColsSection, layoutKey(), IniFile);
    if (value.isEmpty()) return;
    for (const QString& piece : value.split(u',')) {
        const int col = static_cast<int>(std::nearbyint(Module1::Val(piece)));
        if (col >= 0 && col < Cols()) grid_->setColHidden(col, true);
    }
}

void clsVsGrid::GetWidth() { LoadColWidths(layoutKey()); }

void clsVsGrid::FormActivated() {
    // Without a grid the flag stays clear, so a later activation can still do the work.
    if (!grid_ || firstActivationDone_) return;
    // Set before the signals below, so that a slot which shows or activates the form does not
    // start this again.
    firstActivationDone_ = true;
    LoadColWidths(layoutKey());
    // Widths the form's code set win over the saved ones.
    for (int c = 0; c < static_cast<int>(widths_.size()) && c < Cols(); ++c) {
        if (widths_[c] <= 0) continue;
        grid_->setColWidth(c, std::nearbyint(widths_[c]));
        emit ColResize(c);
    }
    // Hidden columns are set before the fit, because fitsItself leaves them out. FrmActive comes
    // last, when the layout is complete.
    LoadHiddenCols();
    FitColumns();
    emit FrmActive();
}

void clsVsGrid::onAfterUserResize(int col) {
    if (col >= 0 && col < Cols()) {
        // The marks are created with the first user width, so the table can be shorter than the
        // column count; readers check its size first.
        if (userWidth_.size() < static_cast<size_t>(Cols())) userWidth_.resize(static_cast<size_t>(Cols()), false);
        userWidth_[static_cast<size_t>(col)] = true;
    }
    if (form_) SaveColWidths(layoutKey());
    emit ColResize(col);
}

// Whether the wrapper may change the column's width. User-set and hidden columns are left alone,
// and so is one of width 0, which would otherwise open up.
bool clsVsGrid::fitsItself(int c) const {
    if (!grid_ || c < 0 || c >= Cols()) return false;
    if (c < static_cast<int>(userWidth_.size()) && userWidth_[c]) return false;
    return !grid_->colHidden(c) && grid_->colWidth(c) > 0;
}

double clsVsGrid::fittedWidth(int c) const {
    const double coded = c < static_cast<int>(widths_.size()) ? widths_[c] : 0;
    // FitWidest limits the content, not the width set in code: a coded 2000 with content of 1500
    // stays 2000, and a coded width above FitWidest is kept.
    return std::max(coded, std::min(FitWidest, grid_->contentWidth(c)));
}

// Fits every free column to its content, making it wider or narrower, whereas fitWritten only
// widens.
void clsVsGrid::FitColumns() {
    if (!grid_) return;
    // This fit measures the rows on screen, written cells among them.
    written_.clear();
    writtenOverflow_ = false;
    for (int c = 0; c < Cols(); ++c) {
        if (!fitsItself(c)) continue;
        const double fitted = fittedWidth(c);
        // Only a change of whole pixels moves the column.
        if (std::abs(fitted - grid_->colWidth(c)) < grid_->twipsPerPixel()) continue;
        grid_->setColWidth(c, fitted);
    }
}

void clsVsGrid::noteWrittenCell(int row, int col) {
    // Header cells do not count, and a column that does not fit itself needs no measuring.
    if (row < FixedRows() || !fitsItself(col)) return;
    // Beyond the limit single cells are no longer listed; the flag makes fitWritten measure the
    // content of whole columns instead.
    if (written_.size() < MostWrittenCells) written_.emplace_back(row, col);
    else writtenOverflow_ = true;
    // A grid stands in the queue once, until fitWritten clears the flag, however many cells are
    // written.
    if (fitQueued_) return;
    fitQueued_ = true;
    gridsToFit.emplace_back(this);
    // During an edit being told, the end of announceEdit does the fit. Otherwise one posted call
    // serves all grids, so a fill of many cells costs one fit.
    if (editsBeingTold > 0 || fitPosted) return;
    // The application is the context, not this wrapper: the call still has to serve the other
    // grids if this one is destroyed first.
    fitPosted = QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            fitPosted = false;
            fitWrittenGrids();
        },
        Qt::QueuedConnection);
}

void clsVsGrid::fitWrittenGrids() {
    // The queue is taken over before the fits run, so a cell written during a fit is queued for
    // the next pass and does not disturb this loop.
    const std::vector<QPointer<clsVsGrid>> grids = std::move(gridsToFit);
    gridsToFit.clear();
    for (const QPointer<clsVsGrid>& g : grids)
        if (g) g->fitWritten();
}

void clsVsGrid::fitWritten() {
    // Cleared first, so that cells written from here on can queue the grid again.
    fitQueued_ = false;
    if (!grid_) {
        written_.clear();
        writtenOverflow_ = false;
    }
    if (written_.empty() && !writtenOverflow_) return;
    std::vector<double> need(static_cast<size_t>(Cols()), 0);
    if (writtenOverflow_)
        for (int c = 0; c < Cols(); ++c)
            if (fitsItself(c)) need[static_cast<size_t>(c)] = grid_->contentWidth(c);
    // A column may have been removed since its cell was noted, hence the check against the present
    // count.
    for (const auto& [row, col] : written_)
        if (col < Cols()) need[static_cast<size_t>(col)] = std::max(need[static_cast<size_t>(col)], grid_->cellWidth(row, col));
    written_.clear();
    writtenOverflow_ = false;
    for (int c = 0; c < Cols(); ++c) {
        const double wanted = std::min(FitWidest, need[static_cast<size_t>(c)]);
        // Only wider, and only by whole pixels: a shorter text leaves the column as it is.
        if (fitsItself(c) && wanted - grid_->colWidth(c) >= grid_->twipsPerPixel()) grid_->setColWidth(c, wanted);
    }
}

void clsVsGrid::announceEdit(const QString& text, int row, int col) {
    // Counts edits that start other edits through the form's handling. When the outermost one
    // ends, the grids written on the way are fitted together, and the destructor sees to it even
    // if a slot throws.
    struct Telling {
        Telling() { ++editsBeingTold; }
        ~Telling() {
            if (--editsBeingTold == 0) fitWrittenGrids();
        }
    } telling;
    // Callers have stored the text already, so both the measuring and the form's slots see the new
    // cell.
    noteWritten(row, col);
    emit EditGrid(text, row, col);
}

void clsVsGrid::SetGridCols(const QString& strHiddenColkeys) {
    if (!grid_) return;
    // Keys are matched whole, without regard to case.
    QStringList leftOut;
    for (const QString& key : strHiddenColkeys.split(u','))
        if (!key.trimmed().isEmpty()) leftOut << key.trimmed().toLower();
    FrmGridColset chooser(form_);
    // Columns named in the argument are not offered in the dialog, and neither are fixed ones.
    for (int i = FixedCols(); i < Cols(); ++i) {
        if (leftOut.contains(grid_->colKey(i).trimmed().toLower())) continue;
        chooser.AddItem(QStringLiteral("A%1").arg(i), grid_->textMatrix(0, i), !grid_->colHidden(i));
    }
    platform::showModal(chooser);
    // A cancelled dialog leaves the columns and the saved list as they were.
    if (DlgCancel) return;
    // All columns outside the fixed ones are hidden first and the chosen ones shown again, so a
    // column that was not offered ends up hidden.
    for (int i = FixedCols(); i < Cols(); ++i) grid_->setColHidden(i, true);
    for (const QString& piece : DlgResult.split(u',')) {
        if (piece.trimmed().isEmpty()) continue;
        const int col = static_cast<int>(std::nearbyint(Module1::Val(piece)));
        if (col >= FixedCols() && col < Cols()) grid_->setColHidden(col, false);
    }
    SaveHiddenCols();
}

void clsVsGrid::LayColumns(int fixedCols, const QStringList& captions, const QStringList& keys,
                           const QStringList& types) {
    // Must come first: it builds the tables ColTypeList fills and the columns the keys go to. It
    // also clears rules, formats and coded widths, so these are set after LayColumns. Keys beyond
    // the number of captions throw.
    Cols(static_cast<int>(captions.size()));
    FixedCols(fixedCols);
    FixedStyle(14);
    Caption(captions.join(u','));
    ColsKey(keys.join(u','));
    ColTypeList(types.join(u','));
}

int clsVsGrid::TotalRowBackColor() const {
    const QColor tip = QToolTip::palette().color(QPalette::ToolTipBase);
    // Red goes into the low byte, as bgrColor and RowBackColor expect: red 255, green 255, blue
    // 220 gives 0xDCFFFF.
    return tip.red() | tip.green() << 8 | tip.blue() << 16;
}
