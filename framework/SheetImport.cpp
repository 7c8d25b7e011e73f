/*
 * Turns the rows of a table read from another file into new rows of a list form's grid and, unless
 * the grid alone is wanted, into stored records. LoadMapping guesses which source field goes into
 * which grid column, MappingChoices and ApplyMappingChoice let the user correct it, and
 * MappedColumns reduces the result to the index pairs ImportTable needs. ImportTable takes a
 * snapshot of the grid, copies, checks the copied rows and then saves them in one transaction. A
 * refused or failed import goes back to that snapshot, so it has to be taken before the first row
 * is copied.
 */
#include "framework/SheetImport.h"

#include "core/FormHelpers.h"
#include "core/GridBinding.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "framework/FrmSysInExcel.h"
#include "framework/clsVsGrid.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace framework {
namespace {

// A table read whole, handed to the grid as an outside source.
class SheetRowSource : public GridRowSource {
public:
    explicit SheetRowSource(const platform::SheetTable& table) : table_(table) {}
    int fieldCount() const override { return static_cast<int>(table_.fields.size()); }
    QString fieldName(int field) const override { return table_.fields.value(field); }
    bool nextRow() override { return ++row_ < static_cast<int>(table_.rows.size()); }
    QVariant value(int field) const override { return table_.rows[row_].value(field); }

private:
    // Kept by reference, so the table must outlive this object; ImportTable's own parameter does.
    const platform::SheetTable& table_;
    // Stands before the first row, so nextRow must be called once before value. With two rows it
    // answers true, true, false.
    int row_ = -1;
};

// The grid's data rows as they stand (the texts as shown, check marks, the queue
// of deleted IDs), to put them back when an import is taken back.
class GridSnapshot {
public:
    // Walks the rows below the fixed ones left to right, so one running index finds a cell in both
    // lists; restore has to walk the same way.
    explicit GridSnapshot(clsVsGrid& grid) : grid_(grid) {
        platform::Grid* g = grid.VsGrid();
        rows_ = grid.Rows();
        cols_ = grid.Cols();
        for (int r = grid.FixedRows(); r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) {
                texts_.push_back(g->textMatrix(r, c));
                // -1 marks a cell without a check box, 0 an unticked and 1 a ticked one, so
                // restore adds no box where none was.
                checks_.push_back(g->hasCellCheck(r, c) ? (g->cellChecked(r, c) ? 1 : 0) : -1);
            }
        }
        for (int i = 1; i <= grid.DelCount(); ++i) deleted_ << grid.DelItem(i);
    }

    // The row count is set first: it drops appended rows and makes room again for rows a cleared
    // grid lost, before texts are written by index. changedFrom is the first row the import wrote.
    // With 5 rows before and rows appended from 5 on, no colours need clearing; with changedFrom
    // 1, rows 1 to 4 lose theirs.
    void restore(int changedFrom) {
        platform::Grid* g = grid_.VsGrid();
        grid_.Rows(rows_);
        std::size_t i = 0;
        for (int r = grid_.FixedRows(); r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c, ++i) {
                g->setTextMatrix(r, c, texts_[i]);
                if (checks_[i] >= 0) g->setCellChecked(r, c, checks_[i] == 1);
            }
        }
        // The copied rows may have taken colours by the grid's colour rules.
        if (changedFrom < rows_) g->clearCellFormatting(changedFrom, 0, rows_ - 1, cols_ - 1);
        grid_.DelClear();
        for (const QString& id : deleted_) grid_.DelAddItem(id);
    }

private:
    clsVsGrid& grid_;
    int rows_ = 0;
    int cols_ = 0;
    // The cell at row r, column c lies at (r - fixed rows) * cols_ + c: with one fixed row and
    // five columns, row 2, column 3 is entry 8.
    std::vector<QString> texts_;
    std::vector<int> checks_;
    QStringList deleted_;
};

bool chosenElsewhere(const clsVsGrid& mapping, int row, const QString& caption) {
    for (int r = mapping.FixedRows(); r < mapping.Rows(); ++r)
        if (r != row && mapping.TextMatrix(r, MapTargetCaption) == caption) return true;
    return false;
}

}  // namespace

QString SourceKindText(platform::SheetSource::Kind kind) {
    return kind == platform::SheetSource::Kind::Excel ? QStringLiteral("Excel") : QStringLiteral("Access");
}

void SetUpMappingGrid(clsVsGrid& mapping) {
    mapping.Rows(10);
    mapping.Cols(5);
    mapping.FixedCols(3);
    mapping.FixedStyle(13);
    mapping.Caption(QStringLiteral("eIndex,gIndex,,Excel字段,ERP字段"));
    mapping.ColHidden(MapSourceIndex, true);
    mapping.ColHidden(MapTargetIndex, true);
    mapping.ColWidth(MapSymbol, 500);
    mapping.ColWidth(MapSourceName, 2400);
    mapping.ColWidth(MapTargetCaption, 2400);
    mapping.ReRowNO(MapSymbol, true);
    mapping.SetColSymbol(1);
    mapping.IsDelNotEdit(false);
    mapping.DelShowMsgBox(false);
    mapping.Mode(1);
}

void LoadMapping(clsVsGrid& mapping, const QStringList& fields, const clsVsGrid& target) {
    mapping.Clear(1, 0);
    mapping.Rows(static_cast<int>(fields.size()) + 1);
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i + 1;
        mapping.TextMatrix(row, MapSourceIndex, QString::number(i));
        mapping.TextMatrix(row, MapSourceName, fields[i]);
        for (int c = target.FixedCols(); c < target.Cols(); ++c) {
            if (target.TextMatrix(0, c) != fields[i]) continue;
            mapping.TextMatrix(row, MapTargetIndex, QString::number(c));
            mapping.TextMatrix(row, MapTargetCaption, fields[i]);
            break;
        }
    }
}

bool MappingCellEditable(const clsVsGrid& mapping, int row, int col) {
    return col == MapTargetCaption && row >= mapping.FixedRows() && row < mapping.Rows() &&
           !mapping.TextMatrix(row, MapSourceName).isEmpty();
}

QString MappingChoices(const clsVsGrid& mapping, int row, const clsVsGrid& target) {
    QStringList items;
    for (int c = target.FixedCols(); c < target.Cols(); ++c) {
        if (target.ColHidden(c)) continue;
        const QString caption = target.TextMatrix(0, c);
        if (caption.isEmpty() || chosenElsewhere(mapping, row, caption)) continue;
        // The number is the grid column, not the place in the list, since fixed, hidden and taken
        // columns leave gaps: columns 3 and 5 give "#3;A|#5;B".
        items << QStringLiteral("#%1;%2").arg(c).arg(caption);
    }
    return items.join(u'|');
}

void ApplyMappingChoice(clsVsGrid& mapping, int row, const QString& caption, int chosenColumn) {
    // Three cases: a column from the list is taken over, a blank text clears the row's target, and
    // any other text without a column leaves the row as it was.
    if (chosenColumn >= 0) {
        mapping.TextMatrix(row, MapTargetIndex, QString::number(chosenColumn));
        mapping.TextMatrix(row, MapTargetCaption, caption);
    } else if (caption.trimmed().isEmpty()) {
        mapping.TextMatrix(row, MapTargetIndex, QString());
        mapping.TextMatrix(row, MapTargetCaption, QString());
    }
}

QList<QPair<int, int>> MappedColumns(const clsVsGrid& mapping) {
    QList<QPair<int, int>> columns;
    for (int r = mapping.FixedRows(); r < mapping.Rows(); ++r) {
        const QString target = mapping.TextMatrix(r, MapTargetIndex);
        // The index is tested as text because toInt turns "" into 0, which would send an unmapped
        // field into column 0.
        if (mapping.TextMatrix(r, MapSourceName).isEmpty() || target.isEmpty()) continue;
        columns.append({mapping.TextMatrix(r, MapSourceIndex).toInt(), target.toInt()});
    }
    return columns;
}

QString ImportRefusal(const QString& fileText, const QString& kind, const clsVsGrid& mapping) {
    if (fileText.trimmed().isEmpty()) return QStringLiteral("请选择一个") + kind + QStringLiteral("文件!");
    if (MappedColumns(mapping).isEmpty()) return QStringLiteral("请选择") + kind + QStringLiteral("导入对应ERP字段!");
    return {};
}

ImportRowCheck RequiredAndRepeatCheck(const QString& table, const QList<CheckedColumn>& required,
                                      const QList<CheckedColumn>& repeat) {
    // The repeat texts of the copied rows before the one checked, gathered once
    // as the rows are checked in order (a check of an earlier row starts afresh).
    struct Seen {
        int upTo = -1;
        QSet<QString> keys;
    };
    // Shared, because the returned function may be copied and its captures are const when it runs;
    // copies go on with the same list of keys.
    auto seen = std::make_shared<Seen>();
    return [table, required, repeat, seen](const clsVsGrid& grid, int row) -> QString {
        const auto cell = [&grid](int r, const QString& field) {
            // KeyToCol answers 0 for a key no column has.
            const int col = grid.KeyToCol(field);
            // The key is compared again to tell a real column 0 from a missing one. A required
            // field without a column thus reads as empty and refuses the row.
            if (grid.colKey(col).compare(field, Qt::CaseInsensitive) != 0) return QString();
            return grid.TextMatrix(r, col).trimmed();
        };
        for (const CheckedColumn& c : required) {
            if (!cell(row, c.field).isEmpty()) continue;
            QString caption = c.caption;
            caption.remove(u':').remove(QChar(0xFF1A));
            return caption + QStringLiteral("不能为空，请输入数据!");
        }
        if (repeat.isEmpty()) return {};
        QStringList conditions;
        QVariantList values;
        QStringList lines;
        for (const CheckedColumn& c : repeat) {
            // The dialog's own comparison (clsDb::SaveDB).
            conditions << Module1::TextIs(c.field, cell(row, c.field), &values);
            lines << c.caption + cell(row, c.field);
        }
        const QString refusal = lines.join(QStringLiteral("\r\n")) + QStringLiteral("，在数据库存在相同值，请重输入！");
        // A row copied before this one counts like a stored record.
        const auto keyOf = [&](int r) {
            // The separator keeps neighbours apart: "ab" and "c" must not give the same key as "a"
            // and "bc".
            QStringList parts;
            for (const CheckedColumn& c : repeat) parts << cell(r, c.field);
            // Without case, as the columns compare.
            return parts.join(QChar(0x1F)).toLower();
        };
        if (row <= seen->upTo) *seen = Seen();
        // Takes up where the last check stopped: after row 6 was checked upTo is 5, so the check
        // of row 7 adds row 6 alone. A row refused for an empty required column leaves upTo
        // behind, and the next check catches up.
        for (int r = std::max(seen->upTo + 1, grid.FixedRows()); r < row; ++r)
            if (grid.TextMatrix(r, 0) == QLatin1String("*")) seen->keys.insert(keyOf(r));
        // The row itself stays out of the keys, otherwise it would be found as its own repeat.
        seen->upTo = row - 1;
        if (seen->keys.contains(keyOf(row))) return refusal;
        // Asked after the copied rows, so a repeat within the sheet costs no query. A DbError is
        // not caught here but passes to ImportTable, which takes the copy back.
        const QVariant found = Conn.scalar(
            QStringLiteral("Select ID From %1 Where %2").arg(table, conditions.join(QStringLiteral(" and "))), values);
        return found.isValid() && !found.isNull() ? refusal : QString();
    };
}

namespace {

// The refused rows, each by its row as the sheet shows it (an Access table's
// records as if below a heading in row 1); "" when all pass.
QString RefusedRows(const clsVsGrid& grid, int start, const ImportRowCheck& check,
                    const platform::SheetTable& table) {
    if (!check) return {};
    QStringList refused;
    int count = 0;
    for (int r = start; r < grid.Rows() && grid.TextMatrix(r, 0) == QLatin1String("*"); ++r) {
        const QString reason = check(grid, r);
        if (reason.isEmpty()) continue;
        // A long list is cut short: the first rows tell the user what to mend.
        if (++count <= 20) {
            const int record = r - start;
            const int shown = record < table.rowNumbers.size() ? table.rowNumbers[record] : record + 2;
            refused << QStringLiteral("第%1行：").arg(shown) +
                           QString(reason).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        }
    }
    if (count == 0) return {};
    // Counting goes on past the cut: 23 refused rows give 20 lines and a last one that names 23.
    if (count > 20) refused << QStringLiteral("……共%1行没有通过检查").arg(count);
    return QStringLiteral("以下记录没有通过检查,本次导入的记录都没有保存!\r\n") + refused.join(QStringLiteral("\r\n"));
}

}  // namespace

bool ImportTable(const platform::SheetTable& table, const QList<QPair<int, int>>& columns,
                 const ImportTarget& target) {
    clsVsGrid& grid = *target.grid;
    // Without a mapped column nothing is copied, yet the answer is true and the grid stays
    // untouched.
    if (columns.isEmpty()) return true;
    GridSnapshot before(grid);
    SheetRowSource source(table);
    clsDb db;
    // ImportRows answers the first copied row; check, save and restore all start from it.
    const int start = db.ImportRows(source, grid, columns, target.clearGrid);
    QString refusal;
    try {
        refusal = RefusedRows(grid, start, target.rowCheck, table);
    } catch (const platform::DbError& e) {
        refusal = e.message();
        Module1::ShowErr(refusal);
        refusal = QStringLiteral("导入没有完成,本次导入的记录都没有保存!");
    }
    if (!refusal.isEmpty()) {
        before.restore(start);
        platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        return false;
    }
    if (target.toGridOnly) return true;

    platform::Recordset& rs = *target.recordset;
    // The transaction covers only what passes through its own connection, so it must be the one
    // the recordset uses; Conn stands in when the recordset has none.
    platform::Connection& conn = rs.connection() ? *rs.connection() : Conn;
    bool saved = false;
    {
        // SaveGrid tells the failed rows itself; they are told once the
        // transaction has taken back the rows it did store, so no other
        // workstation waits on the box.
        platform::HeldMessages held;
        QString failure;
        try {
            platform::Transaction transaction(conn);
            // Leaving this block without commit, by a false result or by an exception, takes back
            // the rows already stored.
            if (db.SaveGrid(rs, grid, target.saveValues, start, false, target.saveFieldValues)) {
                transaction.commit();
                saved = true;
            }
        } catch (const platform::DbError& e) {
            failure = e.message();
        }
        held.release();
        if (!failure.isEmpty()) Module1::ShowErr(failure);
    }
    if (saved) return true;

    before.restore(start);
    try {
        // The recordset still holds the rows that were taken back.
        rs.requery();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    platform::msgBox(QStringLiteral("导入没有完成,本次导入的记录都没有保存!"), platform::MsgIcon::Information,
                     platform::MsgButtons::Ok, QStringLiteral("提示"));
    return false;
}

bool OpenImport(QWidget* owner, clsVsGrid& grid, platform::Recordset& rs, ImportRowCheck check) {
    FrmSysInExcel dialog(owner);
    dialog.SysDBRecordSet = &rs;
    dialog.SysSetClsVsGrid = &grid;
    dialog.SysIsClearGrid = false;
    dialog.SysIsToGrid = false;
    dialog.SysRowCheck = std::move(check);
    platform::showModal(dialog);
    // The dialog's outcome comes back through the global DlgCancel, so it has to be read before
    // other code changes it.
    return !DlgCancel;
}

}  // namespace framework
