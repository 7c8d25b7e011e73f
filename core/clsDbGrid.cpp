// The grid side of the record binding: loading recordsets into grids (plain and
// with group subtotals), importing query results and outside rows as new rows,
// saving grid rows back and deleting the record behind a row.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/GridBinding.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "platform/DbError.h"
#include "platform/GridModel.h"
#include "platform/GridPattern.h"
#include "platform/Recordset.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString SubtotalLabel = QStringLiteral("合计");
const QString TotalLabel = QStringLiteral("总计");
constexpr int SubtotalBackColor = 0xFFFFC0;  // light cyan
constexpr int TotalBackColor = 0xE0E0E0;     // light grey
constexpr int TotalForeColor = 0x0000FF;     // red
constexpr int CellDecimals = 6;
constexpr int SumDecimals = 3;

QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const platform::DbError*>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

// In the skipping error mode a failing step is passed over; otherwise its
// failure ends the routine that runs it.
template <typename Step>
bool attempt(bool skipFailures, Step&& step) {
    if (!skipFailures) {
        step();
        return true;
    }
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// The numeric value of a field's text; numbers are taken as they are, without a
// detour through text.
double numericValue(const QVariant& v) {
    if (v.isNull()) return 0.0;
    if (isNumberType(v)) return v.toDouble();
    return Module1::Val(Module1::FieldText(v));
}

// How a grid column takes part in loading and saving, read once per call.
struct BoundColumn {
    enum Binding { Unbound = -2, Missing = -1 };
    QString key;
    QChar type;  // c, n, d, b; anything else takes no part
    bool checkBox = false;
    int field = Unbound;  // index in the recordset, or a Binding

    bool takesPart() const { return type == u'c' || type == u'n' || type == u'd' || type == u'b'; }
};

std::vector<BoundColumn> boundColumns(GridBinding& grid, const platform::Recordset* rs) {
    std::vector<BoundColumn> columns(std::max(grid.Cols(), 0));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        BoundColumn& col = columns[c];
        col.key = grid.colKey(c);
        const QString type = grid.ColType(c);
        col.type = type.isEmpty() ? QChar() : type.at(0);
        col.checkBox = grid.ColDataType(c) == GridBinding::CheckBoxType;
        if (!col.key.isEmpty()) col.field = rs ? rs->fieldIndex(col.key) : BoundColumn::Missing;
    }
    return columns;
}

// The value of a column's field in the current record: Null for an unbound
// column; a field the recordset lacks fails (the recordset names it).
QVariant columnValue(const platform::Recordset& rs, const BoundColumn& col) {
    if (col.field == BoundColumn::Unbound) return {};
    if (col.field == BoundColumn::Missing) return rs.value(col.key);
    return rs.value(col.field);
}

// A day as "yyyy/mm/dd", written digit by digit: a report shows a date per row.
QString dayText(const QDate& day) {
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    if (y < 1000 || y > 9999) return day.toString(QStringLiteral("yyyy/MM/dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10),  char16_t(u'0' + y % 10),
                               u'/',                          char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),       u'/',
                               char16_t(u'0' + d / 10),       char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The texts a date column shows: a day as "yyyy/mm/dd", any other text as it is.
QString dateCellText(const QVariant& v) {
    QDate day;
    if (v.typeId() == QMetaType::QDate) day = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime) day = v.toDateTime().date();
    if (day.isValid()) return dayText(day);
    const QString text = Module1::FieldText(v);
    day = Module1::ParseDate(text);
    return day.isValid() ? dayText(day) : text;
}

// Writes a loaded value into a cell by the column's type letter.
void showCell(GridBinding& grid, int row, int col, const BoundColumn& column, const QVariant& v) {
    switch (column.type.unicode()) {
    case u'c': grid.TextMatrix(row, col, Module1::FieldText(v)); break;
    case u'n': grid.TextMatrix(row, col, Module1::FormatNum(numericValue(v), CellDecimals)); break;
    case u'd': grid.TextMatrix(row, col, dateCellText(v)); break;
    case u'b': {
        const QString text = Module1::FieldText(v);
        if (column.checkBox) grid.CellChecked(row, col, text == QStringLiteral("True"));
        else if (text == QStringLiteral("True")) grid.TextMatrix(row, col, QStringLiteral("是"));
        else if (text == QStringLiteral("False")) grid.TextMatrix(row, col, QStringLiteral("不是"));
        else grid.TextMatrix(row, col, text);
        break;
    }
    default: break;
    }
}

// The cells of a loaded report, read from the recordset's stored rows when the
// grid shows them (nothing is copied): a number column as the number formatted,
// text and date columns as showCell writes them. Subtotal rows keep their sums
// as numbers and show the label and the sums as the load would write them.
class LoadedCells : public platform::CellSource {
public:
    LoadedCells(int cols, std::shared_ptr<const platform::StoredRows> rows)
        : types_(std::max(cols, 0)), fields_(std::max(cols, 0), -1), sumSlot_(std::max(cols, 0), -1),
          rows_(std::move(rows)) {}
    // The grid column shows this field of the rows, by the column's type letter.
    void cover(int col, QChar type, int field) {
        types_[col] = type;
        fields_[col] = field;
    }
    // Subtotal rows show their label in this column and their sums in the total columns.
    void setSubtotals(int labelCol, const std::vector<bool>& isTotal) {
        labelCol_ = labelCol;
        sumCols_.clear();
        for (int c = 0; c < static_cast<int>(sumSlot_.size()); ++c) {
            sumSlot_[c] = c < static_cast<int>(isTotal.size()) && isTotal[c] ? static_cast<int>(sumCols_.size()) : -1;
            if (sumSlot_[c] >= 0) sumCols_.push_back(c);
        }
    }
    // The next record of the load is this stored row.
    void addRecord(int storedRow) { storedRows_.push_back(storedRow); }
    // The next row of the load is a subtotal of these sums (by grid column).
    void addSubtotal(const std::vector<double>& sums) {
        storedRows_.push_back(-1 - static_cast<int>(sums_.size() / std::max<size_t>(sumCols_.size(), 1)));
        for (int c : sumCols_) sums_.push_back(sums[c]);
        // A subtotal row without sums still needs its own slot.
        if (sumCols_.empty()) sums_.push_back(0);
    }
    void reserve(int rows, int subtotals) {
        storedRows_.reserve(rows);
        sums_.reserve(static_cast<size_t>(subtotals) * std::max<size_t>(sumCols_.size(), 1));
    }
    // Rows of the source so far.
    int size() const { return static_cast<int>(storedRows_.size()); }

    bool covers(int col) const override {
        return col >= 0 && col < static_cast<int>(types_.size()) && !types_[col].isNull();
    }
    QString text(int sourceRow, int col) const override {
        const int row = storedRows_[sourceRow];
        if (row < 0) {
            const size_t subtotal = static_cast<size_t>(-1 - row);
            if (sumSlot_[col] >= 0)
                return Module1::FormatNum(sums_[subtotal * sumCols_.size() + sumSlot_[col]], SumDecimals);
            return col == labelCol_ ? SubtotalLabel : QString();
        }
        const QChar type = types_[col];
        if (type == u'n') {
            const platform::QuickCell q = rows_->quick(row, fields_[col]);
            if (q.kind == platform::QuickCell::Number) return Module1::FormatNum(q.number, CellDecimals);
            return Module1::FormatNum(numericValue(rows_->value(row, fields_[col])), CellDecimals);
        }
        const QVariant v = rows_->value(row, fields_[col]);
        return type == u'd' ? dateCellText(v) : Module1::FieldText(v);
    }

private:
    std::vector<QChar> types_;  // n, c or d; null for a column not covered
    std::vector<int> fields_;
    std::vector<int> sumSlot_;  // per column: its place among a subtotal's sums, or -1
    std::vector<int> sumCols_;
    int labelCol_ = -1;
    std::shared_ptr<const platform::StoredRows> rows_;
    // Per row of the load: the stored row of a record, or -1 - the subtotal's number.
    std::vector<int> storedRows_;
    std::vector<double> sums_;  // a subtotal's sums one after another
};

// One record into one row, every column from 0.
void showRecord(const platform::Recordset& rs, GridBinding& grid, int row,
                const std::vector<BoundColumn>& columns, bool skipFailures) {
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const BoundColumn& column = columns[c];
        if (!column.takesPart()) continue;
        QVariant v;
        // A field that cannot be read is shown empty when failures are skipped.
        attempt(skipFailures, [&] { v = columnValue(rs, column); });
        showCell(grid, row, c, column, v);
    }
}

// The value a save writes from a cell; false when the column writes nothing.
bool cellValue(const GridBinding& grid, int row, int col, const BoundColumn& column, QVariant* value) {
    const QString text = grid.TextMatrix(row, col);
    switch (column.type.unicode()) {
    case u'c': *value = text.trimmed(); return true;
    case u'n': {
        // A grouped display ("1,234.50") is read whole; otherwise the leading number ("12.5kg").
        double n = 0;
        *value = platform::parseNumber(text, &n) ? n : Module1::Val(text);
        return true;
    }
    case u'd': {
        const QDate day = Module1::ParseDate(text);
        *value = day.isValid() ? QVariant(day) : QVariant();
        return true;
    }
    case u'b':
        // A check-box column holds its value in the check mark, not in the text.
        *value = column.checkBox ? QVariant(grid.CellChecked(row, col)) : clsDb::YesNoValue(text);
        return true;
    default: return false;
    }
}

// Column numbers from a comma list; failures name the item that is not one.
std::vector<int> columnList(const QString& list, int cols, bool skipFailures) {
    std::vector<int> out;
    for (const QString& piece : list.split(u',', Qt::SkipEmptyParts)) {
        const QString item = piece.trimmed();
        if (item.isEmpty()) continue;
        bool ok = false;
        const int col = item.toInt(&ok);
        if (ok && col >= 0 && col < cols) {
            out.push_back(col);
            continue;
        }
        if (!skipFailures) throw platform::DbError(QStringLiteral("列号“%1”不是表格中的列。").arg(item));
    }
    return out;
}

QString recordCriteria(const QString& idName, const QString& idText) {
    return idName + u'=' + Module1::SqlNumber(Module1::Val(idText));
}

// Moves to the record with that ID; false (and EOF) when there is none.
bool findRecord(platform::Recordset& rs, const QString& idName, const QString& idText) {
    if (rs.recordCount() == 0) return false;
    rs.moveFirst();
    return rs.find(recordCriteria(idName, idText)) && !rs.eof();
}

void requireOpen(const platform::Recordset& rs) {
    if (!rs.isOpen()) throw platform::DbError(QStringLiteral("记录集未打开。"));
}

}  // namespace

// ---------------------------------------------------------------- shared values

// The value of a yes/no box or cell: 是 is true unless it says 不是, 否 is false,
// anything else its numeric value (non-zero is true).
QVariant clsDb::YesNoValue(const QString& text) {
    if (text.contains(QStringLiteral("是"))) return !text.contains(QStringLiteral("不是"));
    if (text.contains(QStringLiteral("否"))) return false;
    return Module1::Val(text);
}

bool clsDb::FieldTruth(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isNumberType(v)) return v.toDouble() != 0.0;
    const QString t = v.toString().trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    return Module1::Val(t) != 0.0;
}

// ---------------------------------------------------------------- outside rows

int RecordsetRowSource::fieldCount() const { return rs_.fieldCount(); }
QString RecordsetRowSource::fieldName(int field) const { return rs_.field(field).name; }

bool RecordsetRowSource::nextRow() {
    if (started_ && !rs_.eof()) rs_.moveNext();
    started_ = true;
    return rs_.isOpen() && !rs_.bof() && !rs_.eof();
}

QVariant RecordsetRowSource::value(int field) const { return rs_.value(field); }

// ---------------------------------------------------------------- deleting

bool clsDb::DelRsGrid(platform::Recordset& RsGrid, GridBinding& objGrid) {
    if (!RsGrid.isOpen()) return false;
    if (!findRecord(RsGrid, QStringLiteral("ID"), objGrid.TextMatrix(objGrid.Row(), 0))) return true;
    RsGrid.deleteCurrent();
    // The record is gone already: the row goes without a question and without
    // the edit right, and the grid keeps its own settings afterwards.
    struct Restore {
        GridBinding& grid;
        bool ask = grid.DelShowMsgBox();
        bool notEdit = grid.IsDelNotEdit();
        ~Restore() {
            grid.DelShowMsgBox(ask);
            grid.IsDelNotEdit(notEdit);
        }
    } restore{objGrid};
    objGrid.DelShowMsgBox(false);
    objGrid.IsDelNotEdit(true);
    objGrid.DelRow(objGrid.Row());
    return true;
}

bool clsDb::DelRsGridSQL(const QString& msSQL, GridBinding& objGrid, const QVariantList& params) {
    platform::Recordset rs;
    rs.open(msSQL, Conn, params);
    return DelRsGrid(rs, objGrid);
}

// ---------------------------------------------------------------- saving

clsDb::RowOutcome clsDb::saveGridRow(platform::Recordset& rs, GridBinding& grid, int row,
                                     const QString& saveValues, const QString& idName, bool skipFailures,
                                     const QString& saveFieldValues, QString* reason) {
    const QString idText = grid.TextMatrix(row, 0).trimmed();
    if (idText.isEmpty()) return RowOutcome::Empty;
    try {
        const bool adding = idText == u'*';
        if (adding) {
            rs.addNew();
        } else if (!findRecord(rs, idName, idText)) {
            // Someone else deleted it since the grid was loaded: the row's changes
            // cannot be stored, and the user has to know.
            throw platform::DbError(QStringLiteral("找不到ID为%1的记录，它可能已被删除。").arg(idText));
        }
        const std::vector<BoundColumn> columns = boundColumns(grid, nullptr);
        for (int c = 1; c < static_cast<int>(columns.size()); ++c) {
            const BoundColumn& column = columns[c];
            if (column.key.isEmpty()) continue;
            QVariant value;
            if (!cellValue(grid, row, c, column, &value)) continue;
            attempt(skipFailures, [&] { rs.setValue(column.key, value); });
        }
        for (const QString& pair : saveValues.split(u'\t', Qt::SkipEmptyParts)) {
            // Cut at the first colon: the value may hold colons of its own.
            const QString field = Module1::StrPart(pair, QStringLiteral(":"), true);
            const QString value = Module1::StrPart(pair, QStringLiteral(":"), false);
            attempt(skipFailures, [&] { rs.setValue(field, value); });
        }
        if (!saveFieldValues.trimmed().isEmpty()) {
            for (const QString& triplet : saveFieldValues.split(u'\t', Qt::SkipEmptyParts)) {
                const QStringList parts = triplet.split(u':');
                const QString target = parts.value(0).trimmed();
                const QString source = parts.value(1).trimmed();
                const QString pattern = parts.value(2);
                attempt(skipFailures, [&] {
                    rs.setValue(target, Module1::FormatPattern(Module1::FieldText(rs.value(source)), pattern));
                });
            }
        }
        rs.update();
        // The row now holds a stored record: a later save updates it.
        if (adding) grid.TextMatrix(row, 0, Module1::FieldText(rs.value(idName)));
        return RowOutcome::Saved;
    } catch (const std::exception& e) {
        // Nothing of a failed row stays pending, so no later move stores half of it.
        if (rs.isOpen() && rs.isEditing()) rs.cancelUpdate();
        if (reason) *reason = errorText(e);
        return RowOutcome::Failed;
    }
}

bool clsDb::SaveGridRow(platform::Recordset& RsGrid, GridBinding& objGrid, int Ri, const QString& SaveValues,
                        const QString& IDName, bool IsErrorNext, const QString& SaveFieldValues) {
    QString reason;
    const RowOutcome outcome =
        saveGridRow(RsGrid, objGrid, Ri, SaveValues, IDName, IsErrorNext, SaveFieldValues, &reason);
    if (outcome == RowOutcome::Failed && !IsErrorNext) Module1::ShowErr(reason);
    return outcome == RowOutcome::Saved;
}

bool clsDb::SaveGrid(platform::Recordset& RsGrid, GridBinding& objGrid, const QString& SaveValues, int nStartRow,
                     bool IsErrorNext, const QString& SaveFieldValues) {
    std::optional<clsMouse> busy(std::in_place);
    bool failed = false;
    try {
        for (int i = 1; i <= objGrid.DelCount(); ++i) {
            const QString id = objGrid.DelItem(i);
            // An ID that is no longer there needs no deleting.
            if (!attempt(IsErrorNext, [&] {
                    if (findRecord(RsGrid, QStringLiteral("ID"), id)) RsGrid.deleteCurrent();
                }))
                failed = true;
        }
    } catch (const std::exception& e) {
        // The list stays, so the next save deletes those records after all.
        busy.reset();
        Module1::ShowErr(errorText(e));
        return false;
    }
    objGrid.DelClear();

    if (nStartRow == 0) nStartRow = objGrid.FixedRows();
    QStringList failures;
    for (int row = nStartRow; row < objGrid.Rows(); ++row) {
        QString reason;
        if (saveGridRow(RsGrid, objGrid, row, SaveValues, QStringLiteral("ID"), IsErrorNext, SaveFieldValues,
                        &reason) == RowOutcome::Failed)
            failures << QStringLiteral("第%1行：%2").arg(row).arg(reason);
    }
    busy.reset();
    if (failures.isEmpty()) return !failed;
    if (!IsErrorNext) Module1::ShowErr(failures.join(u'\n'));
    return false;
}

bool clsDb::SaveGridSQL(const QString& TableSQL, GridBinding& objGrid, const QString& SaveValues,
                        const QString& SaveFieldValues, const QVariantList& params) {
    if (TableSQL.isEmpty()) return false;
    platform::Recordset rs;
    rs.open(TableSQL, Conn, params);
    return SaveGrid(rs, objGrid, SaveValues, 0, false, SaveFieldValues);
}

bool clsDb::SaveGridRowSQL(const QString& TableSQL, GridBinding& objGrid, int Ri, const QString& SaveValues,
                           const QString& IDName, bool IsErrorNext, const QString& SaveFieldValues,
                           const QVariantList& params) {
    if (TableSQL.isEmpty()) return false;
    platform::Recordset rs;
    rs.open(TableSQL, Conn, params);
    return SaveGridRow(rs, objGrid, Ri, SaveValues, IDName, IsErrorNext, SaveFieldValues);
}

// ---------------------------------------------------------------- loading

bool clsDb::LoadGrid(platform::Recordset& RsGrid, GridBinding& objGrid, int AddRows, bool IsErrNext) {
    std::optional<clsMouse> busy;
    try {
        requireOpen(RsGrid);
        if (RsGrid.recordCount() == 0) {
            objGrid.Loaded();
            return false;
        }
        busy.emplace();
        const std::vector<BoundColumn> columns = boundColumns(objGrid, &RsGrid);
        RsGrid.moveFirst();
        const int fixedRows = objGrid.FixedRows();
        objGrid.Clear(fixedRows, 0);
        // One resize: every record gets its row, then the empty rows asked for.
        objGrid.Rows(fixedRows + RsGrid.recordCount() + std::max(AddRows, 0));
        for (int row = fixedRows; !RsGrid.eof(); ++row, RsGrid.moveNext())
            showRecord(RsGrid, objGrid, row, columns, IsErrNext);
        objGrid.Loaded();
        return true;
    } catch (const std::exception& e) {
        busy.reset();
        if (!IsErrNext) Module1::ShowErr(errorText(e));
        return false;
    }
}

void clsDb::ShowRs(platform::Recordset& RsGrid, GridBinding& objGrid, int Row) {
    try {
        showRecord(RsGrid, objGrid, Row, boundColumns(objGrid, &RsGrid), true);
    } catch (const std::exception&) {
        // Showing one row never fails aloud: what could not be read stays empty.
    }
    // An added or re-read row may hold longer texts than the rows around it.
    objGrid.Loaded();
}

bool clsDb::LoadGridSQLDB(platform::Connection& cnDataDB, const QString& TableSQL, GridBinding& objGrid,
                          int AddRows, bool IsErrNext, const QVariantList& params) {
    if (TableSQL.isEmpty()) return false;
    platform::Recordset rs;
    if (!attempt(IsErrNext, [&] { rs.open(TableSQL, cnDataDB, params); })) return false;
    return LoadGrid(rs, objGrid, AddRows, IsErrNext);
}

bool clsDb::LoadGridSQL(const QString& TableSQL, GridBinding& objGrid, int AddRows, bool IsErrNext,
                        const QVariantList& params) {
    return LoadGridSQLDB(Conn, TableSQL, objGrid, AddRows, IsErrNext, params);
}

bool clsDb::LoadTotalGrid(platform::Recordset& RsGrid, GridBinding& objGrid, const QString& GroupCols,
                          const QString& TotalCols, bool IsShowTotal, int nAddRows, bool IsErrNext) {
    // The columns fit what the rows show once they are all bound, as after any load.
    struct FitOnExit {
        GridBinding& grid;
        ~FitOnExit() { grid.Loaded(); }
    } fitOnExit{objGrid};
    try {
        requireOpen(RsGrid);
        if (RsGrid.recordCount() == 0) return false;
        const int cols = objGrid.Cols();
        const std::vector<int> groups = columnList(GroupCols, cols, IsErrNext);
        const std::vector<int> totals = columnList(TotalCols, cols, IsErrNext);
        const std::vector<BoundColumn> columns = boundColumns(objGrid, &RsGrid);
        std::vector<bool> isTotal(cols, false);
        std::vector<QString> groupText(cols);
        std::vector<double> subtotal(cols, 0.0), total(cols, 0.0), shownNumber(cols, 0.0);
        std::vector<QString> shownText(cols);
        std::vector<bool> hasShown(cols, false);
        for (int c : totals) isTotal[c] = true;

        // The text a record holds in a column; unreadable counts as "" when failures are skipped.
        auto fieldText = [&](int c) {
            QVariant v;
            attempt(IsErrNext, [&] { v = columnValue(RsGrid, columns[c]); });
            return Module1::FieldText(v);
        };
        auto writeSums = [&](int row, const std::vector<double>& sums) {
            for (int c : totals) objGrid.TextMatrix(row, c, Module1::FormatNum(sums[c], SumDecimals));
        };

        using Quick = platform::Recordset::QuickCell;
        auto quick = [&](int c) { return columns[c].field >= 0 ? RsGrid.quickCell(columns[c].field) : Quick{}; };
        // The key of the bytes behind each group column's text: a record that
        // shares them needs no text made to be compared.
        std::vector<Quick> groupKey(cols);
        auto takeGroupText = [&](int c) {
            groupKey[c] = quick(c);
            groupText[c] = fieldText(c);
        };
        auto sameGroup = [&](int g) {
            const Quick q = quick(g);
            if (q.kind == Quick::Text && groupKey[g].kind == Quick::Text && q.textKey == groupKey[g].textKey)
                return true;
            if (fieldText(g) != groupText[g]) return false;
            groupKey[g] = q;
            return true;
        };

        const int fixedRows = objGrid.FixedRows();
        const int records = RsGrid.recordCount();
        objGrid.Clear(1, 0);
        // Rows past the records start afresh, as rows added to the grid do.
        if (objGrid.Rows() > fixedRows + records) objGrid.Rows(fixedRows + records);

        // Where the groups break is found first, from the group columns alone, so
        // the grid takes its final number of rows at once.
        std::vector<int> breaks;  // the records that open a group, after the first
        if (!groups.empty()) {
            try {
                RsGrid.moveFirst();
                for (int c : groups) takeGroupText(c);
                for (int i = 0; !RsGrid.eof(); RsGrid.moveNext(), ++i) {
                    for (int g : groups) {
                        if (sameGroup(g)) continue;
                        // A change in any one group column closes the group.
                        breaks.push_back(i);
                        for (int c : groups) takeGroupText(c);
                        break;
                    }
                }
            } catch (const std::exception&) {
                objGrid.Rows(fixedRows + records);
                throw;
            }
        }
        const int subtotals = static_cast<int>(breaks.size());
        objGrid.Rows(fixedRows + records + subtotals + (IsShowTotal ? 2 : 1) + std::max(nAddRows, 0));
        RsGrid.moveFirst();
        int row = fixedRows;

        // A report of many records keeps its number, text and date columns as
        // values and lets the grid make each cell's text when it is read. A column
        // whose texts the grid rewrites is written cell by cell, and so is every
        // column when a field is missing (the load fails where it always did).
        auto loaded = std::make_shared<LoadedCells>(cols, RsGrid.storedRows());
        std::vector<char> fromValues(cols, 0);
        bool anyFromValues = false, fieldMissing = false;
        for (int c = 0; c < cols; ++c) {
            const BoundColumn& column = columns[c];
            if ((column.takesPart() || isTotal[c]) && column.field == BoundColumn::Missing) fieldMissing = true;
            if (!column.takesPart() || column.type == u'b' || !objGrid.ShowsWrittenText(c)) continue;
            // Only a field of the recordset can be read again later; a pending edit cannot.
            if (column.field < 0 || RsGrid.isEditing()) continue;
            fromValues[c] = 1;
            anyFromValues = true;
        }
        if (fieldMissing) std::fill(fromValues.begin(), fromValues.end(), 0);
        // The grid reads which columns the source covers when it takes it.
        for (int c = 0; c < cols; ++c)
            if (fromValues[c]) loaded->cover(c, columns[c].type, columns[c].field);
        if (fieldMissing || !anyFromValues || !objGrid.SetCellSource(loaded))
            std::fill(fromValues.begin(), fromValues.end(), 0);
        const bool keepValues = std::find(fromValues.begin(), fromValues.end(), 1) != fromValues.end();
        // Subtotal rows inside the run come from the values too when the label
        // column and every total column are shown from them.
        const int innerLabelCol = objGrid.FixedCols();
        bool subtotalsFromValues = keepValues && innerLabelCol < cols && fromValues[innerLabelCol];
        for (int c : totals) subtotalsFromValues = subtotalsFromValues && fromValues[c];
        if (subtotalsFromValues) loaded->setSubtotals(innerLabelCol, isTotal);
        const int sourceSubtotals = subtotalsFromValues ? subtotals : 0;
        if (keepValues) loaded->reserve(records + sourceSubtotals, sourceSubtotals);

        // Grid rows showing the source, bound in runs once the rows are in (one run
        // when the subtotal rows are in the source too).
        struct Run {
            int row, sourceRow, count;
        };
        std::vector<Run> runs;
        auto showFromValues = [&](int gridRow) {
            const int sourceRow = loaded->size() - 1;
            if (!runs.empty() && runs.back().row + runs.back().count == gridRow &&
                runs.back().sourceRow + runs.back().count == sourceRow)
                ++runs.back().count;
            else
                runs.push_back({gridRow, sourceRow, 1});
        };
        struct BindOnExit {
            GridBinding& grid;
            const std::vector<Run>& runs;
            ~BindOnExit() {
                for (const Run& r : runs) grid.BindRows(r.row, r.sourceRow, r.count);
            }
        } bindOnExit{objGrid, runs};

        size_t nextBreak = 0;
        for (int record = 0; !RsGrid.eof(); RsGrid.moveNext(), ++row, ++record) {
            if (nextBreak < breaks.size() && breaks[nextBreak] == record) {
                ++nextBreak;
                if (subtotalsFromValues) {
                    loaded->addSubtotal(subtotal);
                    showFromValues(row);
                    objGrid.RowBackColor(row, SubtotalBackColor);
                } else {
                    objGrid.TextMatrix(row, innerLabelCol, SubtotalLabel);
                    objGrid.RowBackColor(row, SubtotalBackColor);
                    writeSums(row, subtotal);
                }
                std::fill(subtotal.begin(), subtotal.end(), 0.0);
                ++row;
            }
            for (int c = 0; c < cols; ++c) {
                const BoundColumn& column = columns[c];
                // Columns the grid reads from the stored rows need nothing here
                // but their sums; numbers are summed without a QVariant.
                if (fromValues[c] && !isTotal[c]) continue;
                Quick q;
                if (column.field >= 0 && (fromValues[c] || (isTotal[c] && !column.takesPart())))
                    q = RsGrid.quickCell(column.field);
                if (q.kind == Quick::Number && (!fromValues[c] || column.type == u'n')) {
                    subtotal[c] += q.number;
                    total[c] += q.number;
                    continue;
                }
                QVariant v;
                if (column.takesPart() || isTotal[c]) attempt(IsErrNext, [&] { v = columnValue(RsGrid, column); });
                if (isTotal[c]) {
                    const double n = numericValue(v);
                    subtotal[c] += n;
                    total[c] += n;
                }
                if (fromValues[c]) continue;
                if (column.type == u'n') {
                    // Quantities and prices repeat down a report: a column's last
                    // number keeps its text.
                    const double n = numericValue(v);
                    if (!hasShown[c] || n != shownNumber[c]) {
                        shownNumber[c] = n;
                        shownText[c] = Module1::FormatNum(n, CellDecimals);
                        hasShown[c] = true;
                    }
                    objGrid.TextMatrix(row, c, shownText[c]);
                    continue;
                }
                showCell(objGrid, row, c, column, v);
            }
            if (keepValues) {
                loaded->addRecord(RsGrid.bookmark());
                showFromValues(row);
            }
            objGrid.RowMerge(row, true);
        }

        RsGrid.moveLast();
        int labelCol = objGrid.FixedCols();
        while (labelCol < cols && objGrid.ColHidden(labelCol)) ++labelCol;
        if (labelCol >= cols) labelCol = objGrid.FixedCols();
        objGrid.TextMatrix(row, labelCol, SubtotalLabel);
        objGrid.RowBackColor(row, SubtotalBackColor);
        writeSums(row, subtotal);
        if (IsShowTotal) {
            objGrid.RowBackColor(row + 1, TotalBackColor);
            objGrid.TextMatrix(row + 1, labelCol, TotalLabel);
            writeSums(row + 1, total);
            if (!totals.empty()) objGrid.RowForeColor(row + 1, TotalForeColor);
        }
        // Numbered rows are numbered once more, as after the rows were added.
        objGrid.Rows(objGrid.Rows());
        return true;
    } catch (const std::exception& e) {
        if (!IsErrNext) Module1::ShowErr(errorText(e));
        return false;
    }
}

// ---------------------------------------------------------------- importing

bool clsDb::ImportGrid(const QString& msSQL, GridBinding& objGrid, bool isRepeat, int nAddRows,
                       const QVariantList& params) {
    platform::Recordset rs;
    rs.open(msSQL, Conn, params);
    const int count = rs.recordCount();
    if (count == 0) {
        // Replacing with nothing empties the grid; appending nothing changes nothing.
        if (isRepeat) {
            objGrid.DelAllRows();
            objGrid.Rows(objGrid.FixedRows() + 1);
        }
        return false;
    }
    int row = 0;
    if (isRepeat) {
        row = objGrid.FixedRows();
        objGrid.DelAllRows();
        objGrid.Rows(objGrid.FixedRows() + count + std::max(nAddRows, 0));
    } else {
        row = objGrid.LastRow(true);
        objGrid.Rows(objGrid.Rows() + count + 1);
    }
    std::vector<BoundColumn> columns = boundColumns(objGrid, &rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        if (row > objGrid.Rows() - 1) objGrid.AddRow();
        objGrid.TextMatrix(row, 0, QStringLiteral("*"));
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const BoundColumn& column = columns[c];
            // Columns the query does not name keep what they hold.
            if (column.field < 0) continue;
            const QVariant v = rs.value(column.field);
            switch (column.type.unicode()) {
            case u'c':
            case u'd': objGrid.TextMatrix(row, c, Module1::FieldText(v)); break;
            case u'n': objGrid.TextMatrix(row, c, Module1::FormatNum(numericValue(v), CellDecimals)); break;
            case u'b':
                if (column.checkBox) objGrid.CellChecked(row, c, FieldTruth(v));
                else objGrid.TextMatrix(row, c, FieldTruth(v) ? QStringLiteral("是") : QStringLiteral("不是"));
                break;
            default: break;
            }
        }
    }
    objGrid.Loaded();
    return true;
}

int clsDb::ImportRows(GridRowSource& source, GridBinding& objGrid, const QList<QPair<int, int>>& fieldCols,
                      bool IsClearGrid) {
    int start = 0;
    if (IsClearGrid) {
        objGrid.Clear(1, 0);
        start = objGrid.FixedRows();
    } else {
        start = objGrid.LastRow(true);
    }
    int row = start;
    for (; source.nextRow(); ++row) {
        if (row > objGrid.Rows() - 1) objGrid.AddRow();
        for (const auto& [field, col] : fieldCols)
            objGrid.TextMatrix(row, col, Module1::FieldText(source.value(field)));
        objGrid.TextMatrix(row, 0, QStringLiteral("*"));
    }
    // An empty row below the new ones ends the data.
    if (row >= objGrid.Rows()) objGrid.AddRow();
    objGrid.Loaded();
    return start;
}
