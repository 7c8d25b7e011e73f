/*
 * Holds the grid's rows in memory and presents them to a Qt table view. Grid rows count from the
 * top and include the fixed ones; the view sees the rows below them, and the fixed rows reach it
 * as header captions. A cell's text comes from a row number, from an attached cell source or from
 * the row's own strings, and a row bound to the source copies its texts before one of them is
 * changed. Colours live in a small table of styles shared by rows until a row needs styles cell by
 * cell. Most changes are gathered by touch() and announced together by flush() from the event
 * loop, while changes to the row or column count are announced as they happen.
 */
#include "platform/GridModel.h"

#include <QBrush>
#include <QCollator>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

const QString EmptyText;

// A whole cell text read as a number, for sorting and general alignment.
bool numberOf(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && value) *value = v;
    return ok && !text.trimmed().isEmpty();
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), fixedBack_(QColor(0xEC, 0xEC, 0xEC)) {}

// Looks in three places in order: the row's number if this is the numbered column, the source for
// a covered column of a bound row, then the row's own cells. A row's cells may be shorter than the
// column count; what lies past their end reads as empty.
QString GridModel::text(int row, int col) const {
    if (!validCell(row, col)) return EmptyText;
    const RowData& r = rows_[row];
    if (r.number >= 0 && col == numberCol_) return QString::number(r.number);
    if (fromSource(r, col)) return source_->text(r.source, col);
    const auto& cells = r.cells;
    return col < static_cast<int>(cells.size()) ? cells[col] : EmptyText;
}

// Rows still bound to the previous source first copy its texts, so they keep what they show. Which
// columns the new source covers is asked once, here, and kept as one flag per column. The new
// source shows nothing until bindRows() ties rows to it.
void GridModel::setCellSource(std::shared_ptr<const CellSource> source) {
    dropSource();
    source_ = std::move(source);
    if (!source_) return;
    covered_.assign(cols_, 0);
    for (int c = 0; c < cols_; ++c) covered_[c] = source_->covers(c) ? 1 : 0;
}

// Ties consecutive grid rows to consecutive source rows: bindRows(1, 0, 3) makes grid rows 1, 2
// and 3 show source rows 0, 1 and 2. Rows outside the grid are skipped, but the numbering of the
// source rows runs on past them.
void GridModel::bindRows(int firstRow, int firstSourceRow, int count) {
    if (!source_) return;
    for (int i = 0; i < count; ++i) {
        const int row = firstRow + i;
        if (row < 0 || row >= rows()) continue;
        RowData& r = rows_[row];
        // Cells the row holds in covered columns give way to the source's.
        for (int c = 0; c < static_cast<int>(r.cells.size()) && c < static_cast<int>(covered_.size()); ++c)
            if (covered_[c]) r.cells[c].clear();
        // A row bound a second time is already counted; boundRows_ must equal the number of bound
        // rows, since the source is released when it reaches zero.
        if (r.source < 0) ++boundRows_;
        r.source = firstSourceRow + i;
    }
    if (count > 0) touch(firstRow < fixedRows_);
}

// Gives a bound row its own copy of the covered texts and ends its binding. The texts are read
// before unbind(), because unbinding the last row releases the source; callers must not count on
// source_ afterwards.
void GridModel::materialize(RowData& r) {
    if (r.source < 0) return;
    if (static_cast<int>(r.cells.size()) < cols_) r.cells.resize(cols_);
    for (int c = 0; c < cols_ && c < static_cast<int>(covered_.size()); ++c)
        if (covered_[c]) r.cells[c] = source_->text(r.source, c);
    r.source = -1;
    unbind(1);
}

// Callers pass how many rows stop being bound. After the last one goes, bindRows() does nothing
// until setCellSource() supplies a source again.
void GridModel::unbind(int count) {
    boundRows_ -= count;
    // Once no row shows it, the source's values go.
    if (boundRows_ <= 0) {
        boundRows_ = 0;
        source_.reset();
        covered_.clear();
    }
}

void GridModel::dropSource() {
    if (!source_) return;
    // If rows were bound, copying the last of them already releases the source, and the rows after
    // it return at once. The reset below matters for a source that no row was ever bound to.
    for (RowData& r : rows_) materialize(r);
    source_.reset();
    covered_.clear();
}

bool GridModel::setText(int row, int col, const QString& value) {
    if (!validCell(row, col)) return false;
    // A written text replaces the row number, which text() would otherwise go on showing in its
    // place.
    if (col == numberCol_) rows_[row].number = -1;
    // The whole row is copied out of the source, not just this cell, because binding is kept per
    // row.
    if (fromSource(rows_[row], col)) materialize(rows_[row]);
    auto& cells = rows_[row].cells;
    if (static_cast<int>(cells.size()) <= col) {
        // A cell past the end of a short row already reads as empty, so no room is made for it.
        if (value.isEmpty()) return true;
        cells.resize(cols_);
    }
    cells[col] = value;
    touch(row < fixedRows_);
    return true;
}

// Shows each row's grid index in one column without storing strings: with one fixed row, the first
// data row shows 1. A grid has a single numbered column, so choosing another one clears the
// earlier numbers. The number is kept with the row, so it travels along when rows are sorted or
// inserted; call this again to renumber.
void GridModel::numberRows(int col, int row1, int row2) {
    if (col < 0 || col >= cols_) return;
    if (col != numberCol_) {
        for (RowData& r : rows_) r.number = -1;
        numberCol_ = col;
    }
    int c1 = col, c2 = col;
    clampBlock(row1, c1, row2, c2);
    for (int r = row1; r <= row2; ++r) {
        RowData& data = rows_[r];
        if (fromSource(data, col)) materialize(data);
        // The old text goes too, or it would come back once the number is cleared.
        if (col < data.cells.size()) data.cells[col].clear();
        data.number = r;
    }
    touch(row1 < fixedRows_);
}

// Searches upwards from the bottom, so the answer comes at once when the last row is numbered. It
// gives -1 for a column that is not the numbered one or when no row has a number.
int GridModel::lastNumber(int col) const {
    if (col < 0 || col != numberCol_) return -1;
    for (int r = rows() - 1; r >= 0; --r)
        if (rows_[r].number >= 0) return rows_[r].number;
    return -1;
}

void GridModel::clearTexts(int row1, int col1, int row2, int col2) {
    clampBlock(row1, col1, row2, col2);
    if (numberCol_ >= col1 && numberCol_ <= col2)
        for (int r = row1; r <= row2; ++r) rows_[r].number = -1;
    // Clearing every column lets a row give up its cells and its binding without reading the
    // source. A narrower block has to copy the source's texts first, since the cells outside it
    // must keep theirs.
    const bool wholeRows = col1 == 0 && col2 == cols_ - 1;
    for (int r = row1; r <= row2; ++r) {
        auto& cells = rows_[r].cells;
        if (wholeRows) {
            cells.clear();
            if (rows_[r].source >= 0) {
                rows_[r].source = -1;
                unbind(1);
            }
            continue;
        }
        // This may resize the row's cells; the reference above is to the vector itself and stays
        // valid.
        materialize(rows_[r]);
        for (int c = col1; c <= col2 && c < static_cast<int>(cells.size()); ++c) cells[c].clear();
    }
    touch(row1 < fixedRows_);
}

// Marks what changed and queues one flush, however many calls come before the event loop runs:
// filling 10,000 cells in a loop ends in one dataChanged. As the model is the receiver, the queued
// call is dropped if the model is destroyed first.
void GridModel::touch(bool header) {
    if (header)
        pendingHeader_ = true;
    else
        pendingCells_ = true;
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

// Reports the whole data area and the whole header, not the exact cells. Without data rows or
// columns there is no valid index to report, so that signal is left out.
void GridModel::flush() {
    flushQueued_ = false;
    if (pendingCells_ && rowCount() > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
    if (pendingHeader_ && cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    pendingCells_ = pendingHeader_ = false;
}

void GridModel::setRows(int n) {
    n = std::max(0, n);
    const int oldView = rowCount();
    // The view counts data rows only: 10 grid rows with 1 fixed row are 9 view rows.
    const int newView = std::max(0, n - fixedRows_);
    auto countHidden = [this](int from, int to) {
        int k = 0;
        for (int r = from; r < to; ++r) k += rows_[r].hidden ? 1 : 0;
        return k;
    };
    // Hidden and bound rows that are about to be cut off are counted while they still exist, to
    // keep both totals right.
    if (n < rows()) hiddenRows_ -= hiddenRows_ > 0 ? countHidden(n, rows()) : 0;
    if (n < rows() && boundRows_ > 0) {
        int bound = 0;
        for (int r = n; r < rows(); ++r) bound += rows_[r].source >= 0 ? 1 : 0;
        if (bound > 0) unbind(bound);
    }
    // A grid sized once (a loaded report) gets exactly its rows; rows added a
    // few at a time grow the room by half, so adding stays cheap.
    if (static_cast<size_t>(n) > rows_.capacity())
        rows_.reserve(std::max(static_cast<size_t>(n), rows_.capacity() + rows_.capacity() / 2));
    if (newView > oldView) {
        beginInsertRows(QModelIndex(), oldView, newView - 1);
        rows_.resize(n);
        endInsertRows();
    } else if (newView < oldView) {
        beginRemoveRows(QModelIndex(), newView, oldView - 1);
        rows_.resize(n);
        endRemoveRows();
    } else {
        // Only fixed rows come or go here, or nothing changes. With 2 fixed rows, going from 2
        // rows to 1 leaves the view at 0 rows both times, so there is no row signal to send.
        rows_.resize(n);
    }
    if (std::min(n, fixedRows_) > 0) touch(true);
}

void GridModel::setCols(int n) {
    n = std::max(0, n);
    if (n == cols_) return;
    // The source covers the columns it was given: rows keep what they show.
    dropSource();
    if (n > cols_) {
        beginInsertColumns(QModelIndex(), cols_, n - 1);
        cols_ = n;
        // New columns start with code 9, outside 0 to 8, which aligns by content, and with code 4,
        // centred both ways, for their fixed cells; see alignmentOf().
        colAlign_.resize(n, 9);
        fixedAlign_.resize(n, 4);
        checkable_.resize(n, false);
        endInsertColumns();
        return;
    }
    beginRemoveColumns(QModelIndex(), n, cols_ - 1);
    cols_ = n;
    for (RowData& r : rows_) {
        if (static_cast<int>(r.cells.size()) > n) r.cells.resize(n);
        if (r.styles && static_cast<int>(r.styles->size()) > n) r.styles->resize(n);
        // A row style ends with the columns: columns added later start uncoloured.
        if (r.rowStyle && rowStyles_[r.rowStyle - 1].col2 >= n) {
            // Works on a copy, since the table entry is shared with other rows and adding an entry
            // may move the table. With 5 columns left, a style over columns 2 to 7 becomes 2 to 4;
            // with 2 columns left, nothing of it remains and the row loses it.
            RowStyle s = rowStyles_[r.rowStyle - 1];
            s.col2 = n - 1;
            if (s.col1 > s.col2) {
                r.rowStyle = 0;
                continue;
            }
            const quint8 i = rowStyleIndex(s);
            if (i) r.rowStyle = i;
            else spreadRowStyle(r);
        }
    }
    colAlign_.resize(n);
    fixedAlign_.resize(n);
    checkable_.resize(n);
    endRemoveColumns();
}

void GridModel::setFixedRows(int n) {
    n = std::max(0, n);
    if (n == fixedRows_) return;
    // Moving the border between header and data shifts the view row of every data row, so the view
    // starts afresh. The stored rows stay as they are.
    beginResetModel();
    fixedRows_ = n;
    endResetModel();
}

void GridModel::setFixedCols(int n) {
    n = std::max(0, n);
    if (n == fixedCols_) return;
    // Fixed columns remain ordinary columns of the model and differ in shading, alignment and
    // flags, so a repaint is enough.
    fixedCols_ = n;
    touch(false);
}

// A row has either a shared style over a range of columns or styles per cell, not both. The
// pointer leads into one of those tables, so use it before any style is changed.
const GridModel::CellStyle* GridModel::style(int row, int col) const {
    if (!validCell(row, col)) return nullptr;
    if (const quint8 i = rows_[row].rowStyle) {
        const RowStyle& rs = rowStyles_[i - 1];
        return col >= rs.col1 && col <= rs.col2 ? &rs.style : nullptr;
    }
    const auto& s = rows_[row].styles;
    if (!s || col >= static_cast<int>(s->size())) return nullptr;
    return &(*s)[col];
}

GridModel::CellStyle& GridModel::styleFor(int row, int col) {
    // The shared style is turned into cell styles first, so that changing this cell leaves its
    // neighbours and the other rows using that style alone.
    spreadRowStyle(rows_[row]);
    auto& s = rows_[row].styles;
    if (!s) s = std::make_unique<std::vector<CellStyle>>();
    if (static_cast<int>(s->size()) < cols_) s->resize(cols_);
    return (*s)[col];
}

// Accepts the corners in any order. A block wholly outside the grid ends with its first index
// above its last, for instance rows 7 to 9 of a 5-row grid become 7 to 4, so loops over it do
// nothing.
void GridModel::clampBlock(int& row1, int& col1, int& row2, int& col2) const {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, cols_ - 1);
}

QColor GridModel::backColor(int row, int col) const {
    const CellStyle* s = style(row, col);
    return s && s->hasBack ? QColor(s->back) : QColor();
}

QColor GridModel::foreColor(int row, int col) const {
    const CellStyle* s = style(row, col);
    return s && s->hasFore ? QColor(s->fore) : QColor();
}

// Finds an equal style in the table or adds it, and returns its position plus one, because 0 in a
// row means no shared style. A quint8 leaves room for 255 entries; with the table full a new style
// gets 0 and the caller must fall back to cell styles.
quint8 GridModel::rowStyleIndex(const RowStyle& s) {
    auto same = [&s](const RowStyle& o) {
        return o.col1 == s.col1 && o.col2 == s.col2 && o.style.hasBack == s.style.hasBack &&
               o.style.hasFore == s.style.hasFore && o.style.back == s.style.back && o.style.fore == s.style.fore &&
               o.style.check == s.style.check;
    };
    const auto it = std::find_if(rowStyles_.begin(), rowStyles_.end(), same);
    if (it != rowStyles_.end()) return static_cast<quint8>(it - rowStyles_.begin() + 1);
    if (rowStyles_.size() >= 255) return 0;
    rowStyles_.push_back(s);
    return static_cast<quint8>(rowStyles_.size());
}

// Gives the row its own style for each column, filled in over the shared style's range and default
// elsewhere. It replaces the row's cell styles, which a row with a shared style does not have.
void GridModel::spreadRowStyle(RowData& r) {
    if (!r.rowStyle) return;
    const RowStyle s = rowStyles_[r.rowStyle - 1];
    r.rowStyle = 0;
    r.styles = std::make_unique<std::vector<CellStyle>>(static_cast<size_t>(cols_));
    for (int c = s.col1; c <= s.col2 && c < cols_; ++c) (*r.styles)[c] = s.style;
}

void GridModel::setColor(int row1, int col1, int row2, int col2, const QColor& color, bool back) {
    clampBlock(row1, col1, row2, col2);
    // Taking a colour away also zeroes its value, so that styles which look the same compare equal
    // in rowStyleIndex().
    auto paint = [&](CellStyle& s) {
        (back ? s.hasBack : s.hasFore) = color.isValid();
        (back ? s.back : s.fore) = color.isValid() ? color.rgb() : 0;
    };
    // The column test keeps an empty block from giving rows a style with its columns reversed.
    for (int r = row1; r <= row2 && col1 <= col2; ++r) {
        RowData& d = rows_[r];
        if (!color.isValid() && !d.styles && !d.rowStyle) continue;
        if (!d.styles) {
            // A row without cell styles keeps one style for the block while the
            // block stays the same columns.
            RowStyle s;
            if (d.rowStyle) {
                s = rowStyles_[d.rowStyle - 1];
            } else {
                s.col1 = col1;
                s.col2 = col2;
            }
            // Colouring columns 0 to 5 and then setting their text colour keeps one shared style.
            // Colouring only columns 2 to 3 afterwards fails this test and gives the row cell
            // styles.
            if (s.col1 == col1 && s.col2 == col2) {
                paint(s.style);
                // With neither colour nor check mark left, the row goes back to having no style at
                // all.
                if (!s.style.hasBack && !s.style.hasFore && s.style.check == NoCheck) {
                    d.rowStyle = 0;
                    continue;
                }
                if (const quint8 i = rowStyleIndex(s)) {
                    d.rowStyle = i;
                    continue;
                }
            }
        }
        for (int c = col1; c <= col2; ++c) paint(styleFor(r, c));
    }
    touch(row1 < fixedRows_);
}

void GridModel::setBackColor(int row1, int col1, int row2, int col2, const QColor& color) {
    setColor(row1, col1, row2, col2, color, true);
}

void GridModel::setForeColor(int row1, int col1, int row2, int col2, const QColor& color) {
    setColor(row1, col1, row2, col2, color, false);
}

GridModel::Check GridModel::check(int row, int col) const {
    const CellStyle* s = style(row, col);
    return s ? s->check : NoCheck;
}

void GridModel::setCheck(int row, int col, Check state) {
    if (!validCell(row, col)) return;
    // Shared styles are made by setColor(), which sets only colours, so a row without cell styles
    // has no mark to remove.
    if (state == NoCheck && !rows_[row].styles) return;
    styleFor(row, col).check = state;
    touch(row < fixedRows_);
}

// For a shared style over columns 2 to 5, clearing 0 to 9 drops it, clearing 6 to 8 leaves it, and
// clearing column 4 alone first spreads it into cell styles and then resets that cell.
void GridModel::clearFormatting(int row1, int col1, int row2, int col2) {
    clampBlock(row1, col1, row2, col2);
    for (int r = row1; r <= row2; ++r) {
        if (const quint8 i = rows_[r].rowStyle) {
            const RowStyle& rs = rowStyles_[i - 1];
            if (col1 <= rs.col1 && col2 >= rs.col2) rows_[r].rowStyle = 0;
            else if (col1 <= rs.col2 && col2 >= rs.col1) spreadRowStyle(rows_[r]);
        }
        auto& s = rows_[r].styles;
        if (!s) continue;
        for (int c = col1; c <= col2 && c < static_cast<int>(s->size()); ++c) (*s)[c] = CellStyle();
    }
    touch(row1 < fixedRows_);
}

void GridModel::setRowHidden(int row, bool hidden) {
    // Setting the same state twice must not count twice, since hiddenRows_ is the number of hidden
    // rows.
    if (row < 0 || row >= rows() || rows_[row].hidden == hidden) return;
    rows_[row].hidden = hidden;
    hiddenRows_ += hidden ? 1 : -1;
}

void GridModel::setRowMerge(int row, bool merge) {
    if (row >= 0 && row < rows()) rows_[row].merge = merge;
}

void GridModel::insertRow(int at) {
    at = std::clamp(at, 0, rows());
    // A row put among the fixed ones pushes the last fixed row down into the data: with 1 fixed
    // row, inserting at 0 makes the old header the first data row. That is no plain insertion for
    // the view, hence the reset.
    if (at < fixedRows_) {
        beginResetModel();
        rows_.insert(rows_.begin() + at, RowData());
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), at - fixedRows_, at - fixedRows_);
    rows_.insert(rows_.begin() + at, RowData());
    endInsertRows();
}

void GridModel::removeRow(int row) {
    if (row < 0 || row >= rows()) return;
    // Both totals are corrected before the row and its flags are erased.
    if (rows_[row].hidden) --hiddenRows_;
    if (rows_[row].source >= 0) unbind(1);
    // Removing a fixed row draws the next row up into the header, so the view is reset here as
    // well.
    if (row < fixedRows_) {
        beginResetModel();
        rows_.erase(rows_.begin() + row);
        endResetModel();
        return;
    }
    beginRemoveRows(QModelIndex(), row - fixedRows_, row - fixedRows_);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// Sorts light keys first and then moves the rows whole, so that colours, marks, numbers and source
// bindings stay with their row. Fixed rows keep their place.
void GridModel::sortRows(int col, Qt::SortOrder order) {
    if (col < 0 || col >= cols_ || rows() - fixedRows_ < 2) return;
    struct Key {
        int row;
        bool empty;
        bool isNumber;
        double number;
        int textKey;  // index into the collation keys, -1 for numbers and empty cells
    };
    // Collation keys are made once per row, so a long list sorts in one pass of them.
    QCollator collator;
    std::vector<QCollatorSortKey> textKeys;
    std::vector<Key> keys;
    keys.reserve(rows() - fixedRows_);
    for (int r = fixedRows_; r < rows(); ++r) {
        const QString& t = text(r, col);
        Key k{r, t.trimmed().isEmpty(), false, 0, -1};
        k.isNumber = !k.empty && numberOf(t, &k.number);
        if (!k.empty && !k.isNumber) {
            k.textKey = static_cast<int>(textKeys.size());
            textKeys.push_back(collator.sortKey(t));
        }
        keys.push_back(k);
    }
    const bool ascending = order == Qt::AscendingOrder;
    // Numbers come before texts and compare by value. Ascending, the cells "abc", "10", "" and "9"
    // become 9, 10, abc and the empty one; descending, they become abc, 10, 9 and the empty one.
    auto less = [&](const Key& a, const Key& b) {
        if (a.empty != b.empty) return b.empty;  // empty cells last either way
        if (a.empty) return false;
        int cmp;
        if (a.isNumber && b.isNumber)
            cmp = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        else if (a.isNumber != b.isNumber)
            cmp = a.isNumber ? -1 : 1;
        else
            cmp = textKeys[a.textKey].compare(textKeys[b.textKey]);
        return ascending ? cmp < 0 : cmp > 0;
    };
    emit layoutAboutToBeChanged();
    // Rows with equal keys keep their present order in both directions, so sorting by one column
    // and then another leaves the first order within equal values.
    std::stable_sort(keys.begin(), keys.end(), less);
    std::vector<RowData> sorted;
    sorted.reserve(rows_.size());
    for (int r = 0; r < fixedRows_; ++r) sorted.push_back(std::move(rows_[r]));
    for (const Key& k : keys) sorted.push_back(std::move(rows_[k.row]));
    rows_ = std::move(sorted);
    emit layoutChanged();
}

int GridModel::colAlignment(int col) const { return col >= 0 && col < cols_ ? colAlign_[col] : 9; }
void GridModel::setColAlignment(int col, int code) {
    if (col < 0 || col >= cols_) return;
    colAlign_[col] = code;
    touch(false);
}
int GridModel::fixedAlignment(int col) const { return col >= 0 && col < cols_ ? fixedAlign_[col] : 4; }
void GridModel::setFixedAlignment(int col, int code) {
    if (col < 0 || col >= cols_) return;
    fixedAlign_[col] = code;
    touch(true);
}

bool GridModel::columnCheckable(int col) const { return col >= 0 && col < cols_ && checkable_[col]; }
void GridModel::setColumnCheckable(int col, bool on) {
    if (col >= 0 && col < cols_) checkable_[col] = on;
}

// Codes 0 to 8 combine horizontal times three plus vertical: 5 gives 5 / 3 = 1, centre, and 5 % 3
// = 2, bottom. For other codes the text decides: numbers go right, the rest left.
Qt::Alignment GridModel::alignmentOf(int code, const QString& text) {
    if (code < 0 || code > 8) {
        const Qt::Alignment h = numberOf(text, nullptr) ? Qt::AlignRight : Qt::AlignLeft;
        return h | Qt::AlignVCenter;
    }
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[code / 3] | v[code % 3];
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, rows() - fixedRows_);
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

// Fixed rows have no index in the view, so they give an invalid one, as do cells outside the grid.
QModelIndex GridModel::indexOf(int row, int col) const {
    if (row < fixedRows_ || !validCell(row, col)) return QModelIndex();
    return index(row - fixedRows_, col);
}

QVariant GridModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return {};
    const int r = gridRow(idx);
    const int c = idx.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(c < fixedCols_ ? fixedAlignment(c) : colAlignment(c), text(r, c)));
        case Qt::BackgroundRole: {
            const QColor b = backColor(r, c);
            // A colour set on the cell wins over the shading of the fixed columns.
            if (b.isValid()) return QBrush(b);
            if (c < fixedCols_) return QBrush(fixedBack_);
            return {};
        }
        case Qt::ForegroundRole: {
            const QColor f = foreColor(r, c);
            return f.isValid() ? QVariant(QBrush(f)) : QVariant();
        }
        case Qt::CheckStateRole: {
            const Check k = check(r, c);
            if (k == NoCheck) return {};
            return k == Checked ? Qt::Checked : Qt::Unchecked;
        }
        default:
            return {};
    }
}

bool GridModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (!idx.isValid()) return false;
    const int r = gridRow(idx);
    if (role == Qt::CheckStateRole) {
        setCheck(r, idx.column(), value.toInt() == Qt::Checked ? Checked : Unchecked);
    } else if (role == Qt::EditRole) {
        if (!setText(r, idx.column(), value.toString())) return false;
    } else {
        return false;
    }
    // The edited cell is announced at once; the wider notice queued by the setters may still
    // follow.
    emit dataChanged(idx, idx);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_) return {};
    if (role == Qt::DisplayRole) {
        QStringList lines;
        // Each fixed row adds one line to the caption, an empty cell included. The limit covers a
        // grid that has fewer rows than its fixed count.
        for (int r = 0; r < std::min(fixedRows_, rows()); ++r) lines << text(r, section);
        return lines.join(u'\n');
    }
    // The empty text makes a general alignment code go left, whatever the caption says.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignmentOf(fixedAlignment(section), QString()));
    if (role == Qt::ForegroundRole && fixedRows_ > 0) {
        // The caption is drawn as one piece, so the first fixed row gives its colour.
        const QColor f = foreColor(0, section);
        if (f.isValid()) return QBrush(f);
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid()) return Qt::NoItemFlags;
    // Fixed columns can be neither selected nor edited through the view.
    if (idx.column() < fixedCols_) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // A cell can be ticked when its column is checkable or when it already has a mark of its own,
    // ticked or not.
    if (columnCheckable(idx.column()) || check(gridRow(idx), idx.column()) != NoCheck) f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace platform
