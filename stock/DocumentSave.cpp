#include "stock/DocumentSave.h"

#include "core/Module1.h"
#include "core/StoredNumber.h"
#include "core/clsDb.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocNumbers.h"
#include "stock/EditStamp.h"
#include "stock/FineCodeTemp.h"
#include "stock/StockCheck.h"
#include "stock/Statement.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stock {

namespace {

using framework::DocumentLine;
using framework::DocumentValue;
using framework::HeaderValue;
using framework::LineCell;

using ModSub::RollTotalFields;
using platform::plainName;

QVariant storedHeaderValue(const HeaderValue& h) {
    switch (h.type) {
    case iTDB::NumberValue: return framework::NumberValue(h.text);
    case iTDB::DateValue: {
        const QDate day = Module1::ParseDate(h.text);
        return day.isValid() ? QVariant(day) : QVariant();
    }
    case iTDB::YesNoValue: return clsDb::YesNoValue(h.text);
    default: return h.text.trimmed();
    }
}

QVariant storedCellValue(const LineCell& cell) {
    switch (cell.type.unicode()) {
    case u'n': return framework::NumberValue(cell.text);
    case u'd': {
        const QDate day = Module1::ParseDate(cell.text);
        return day.isValid() ? QVariant(day) : QVariant();
    }
    case u'b': return clsDb::YesNoValue(cell.text);
    default: return cell.text.trimmed();
    }
}

// Writes rows of one table: a new one (id 0, returns its ID) or the stored one
// with that ID and `extraWhere` (returns 0 when no such row is there). Each
// value is stored in the form its column keeps, as a recordset stores it. The
// statement for each shape of row is prepared once and kept while the writer
// lives, so the hundreds of lines of a large document cost what their rows cost.
class RowWriter {
public:
    RowWriter(platform::Connection& conn, const QString& table) : conn_(conn), table_(plainName(table)) {
        stock::Statement columns(conn, QStringLiteral("PRAGMA table_info(%1)").arg(table_));
        columns.bind({});
        while (columns.next())
            columns_.insert(columns.text(1).toUpper(), {columns.text(1), platform::fieldKindOf(columns.text(2))});
        if (columns_.isEmpty()) throw platform::DbError(QStringLiteral("找不到表“%1”。").arg(table_));
    }

    qint64 write(qint64 id, const QStringList& fields, const QVariantList& values, const QString& extraWhere = QString(),
                 const QVariantList& extraParams = {}) {
        const bool adding = id <= 0;
        Plan& plan = planOf(fields, adding, extraWhere);
        stock::Statement& statement = *plan.statement;
        int at = 0;
        for (int i = 0; i < fields.size(); ++i)
            statement.bindAt(++at, platform::StoredValue(plan.columns[i].kind, values.value(i), fields[i]));
        if (adding) {
            statement.run();
            return conn_.lastInsertId();
        }
        statement.bindAt(++at, id);
        for (const QVariant& p : extraParams) statement.bindAt(++at, p);
        if (fields.isEmpty()) {
            const bool found = statement.next();
            statement.run();
            return found ? id : 0;
        }
        return statement.run() > 0 ? id : 0;
    }

private:
    struct Column {
        QString name;
        platform::FieldKind kind;
    };
    struct Plan {
        bool adding = false;
        QStringList fields;
        QString extraWhere;
        std::vector<Column> columns;  // of the fields, in their order
        std::unique_ptr<stock::Statement> statement;
    };

    Plan& planOf(const QStringList& fields, bool adding, const QString& extraWhere) {
        // The lines of a document mostly share one shape: the last one is looked at first.
        if (last_ && last_->adding == adding && last_->fields == fields && last_->extraWhere == extraWhere)
            return *last_;
        const QString key = QString(adding ? u'+' : u'=') + fields.join(u'\t') + u'\n' + extraWhere;
        const auto known = plans_.find(key);
        if (known != plans_.end()) return *(last_ = &known->second);
        Plan plan;
        plan.adding = adding;
        plan.fields = fields;
        plan.extraWhere = extraWhere;
        QStringList names;
        for (const QString& field : fields) {
            const auto column = columns_.constFind(plainName(field).toUpper());
            if (column == columns_.cend())
                throw platform::DbError(QStringLiteral("在记录集中找不到字段“%1”。").arg(field));
            plan.columns.push_back(*column);
            names << column->name;
        }
        QString sql;
        if (adding && names.isEmpty())
            sql = QStringLiteral("Insert into %1 Default Values").arg(table_);
        else if (adding)
            sql = QStringLiteral("Insert into %1 (%2) values (?%3)")
                      .arg(table_, names.join(u','), QStringLiteral(",?").repeated(names.size() - 1));
        else if (names.isEmpty())
            sql = QStringLiteral("Select ID From %1 Where ID=?%2").arg(table_, extraWhere);
        else
            sql = QStringLiteral("Update %1 Set %2=? Where ID=?%3")
                      .arg(table_, names.join(QStringLiteral("=?,")), extraWhere);
        plan.statement = std::make_unique<stock::Statement>(conn_, sql);
        return *(last_ = &plans_.emplace(key, std::move(plan)).first->second);
    }

    platform::Connection& conn_;
    QString table_;
    QHash<QString, Column> columns_;  // by the column's name in upper case
    std::unordered_map<QString, Plan> plans_;  // by the shape of row: adding or not, the fields, the condition
    Plan* last_ = nullptr;                     // nodes of the map stay where they are
};

void addListValue(platform::Connection& conn, const framework::ListAddition& add) {
    plainName(add.table);
    plainName(add.keyField);
    QString sql = QStringLiteral("Select count(*) from %1 Where ").arg(add.table);
    if (!add.where.trimmed().isEmpty()) sql += u'(' + add.where + QStringLiteral(") and ");
    if (conn.scalar(sql + add.keyField + QStringLiteral("=?"), {add.value}).toInt() > 0) return;
    QStringList fields;
    QVariantList values;
    for (const QString& pair : add.savePairs.split(u'\t', Qt::SkipEmptyParts)) {
        if (!pair.contains(u':')) continue;
        fields << Module1::StrPart(pair, QStringLiteral(":"), true);
        values << Module1::StrPart(pair, QStringLiteral(":"), false);
    }
    fields << add.keyField;
    values << add.value;
    RowWriter(conn, add.table).write(0, fields, values);
}

SaveResult refused(const QString& text, const QString& field = QString(), int row = 0) {
    SaveResult r;
    r.status = PostResult::Status::Refused;
    r.message = text;
    r.field = field;
    r.row = row;
    return r;
}

// A cell's field is that name, letters compared without case; the sizes are
// compared first, since a large document asks it for every cell of every line.
bool isField(const QString& field, QLatin1String name) {
    return field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0;
}

bool isRollTotal(const QString& field) {
    return std::any_of(std::begin(RollTotalFields), std::end(RollTotalFields),
                       [&field](const auto& f) { return isField(field, QLatin1String(f.field)); });
}

ModSub::RollTotals rollTotals(const ModSub::RollsRead& rolls, const DocumentLine& line) {
    return rolls.totalsOf(line.text(QStringLiteral("MxCode")).trimmed());
}

// A line with rolls carries their sums as its pieces and quantity: a line that
// says otherwise is refused, and so is one of goods that has rolls but no
// fabric name (its rolls would reach the stock as a nameless row).
SaveResult lineRollsRefusal(const DocumentTables& tables, const DocumentValue& value, const ModSub::RollsRead& rolls) {
    for (const DocumentLine& line : value.lines) {
        const ModSub::RollTotals totals = rollTotals(rolls, line);
        if (totals.rolls == 0) continue;
        if (tables.namedLines && line.text(QStringLiteral("mName")).trimmed().isEmpty())
            return refused(framework::NamelessLineText(line.row), QStringLiteral("mName"), line.row);
        for (const auto& f : RollTotalFields) {
            const QLatin1String field(f.field);
            const auto cell = std::find_if(line.cells.cbegin(), line.cells.cend(),
                                           [&field](const LineCell& c) { return isField(c.field, field); });
            if (cell == line.cells.cend()) continue;  // not given: the line takes its rolls' sum
            const double given = roundQty(framework::NumberValue(cell->text));
            if (given != totals.*f.sum)
                return refused(QStringLiteral("第%1行的%2(%3)与细码的合计(%4)不符!")
                                   .arg(line.row)
                                   .arg(QString::fromUtf8(f.caption), plainNumber(given), plainNumber(totals.*f.sum)),
                               field, line.row);
        }
    }
    return {};
}

}  // namespace

QString NumberTakenText(const QString& number) {
    return QStringLiteral("单号%1已被其他单据使用,请输入其他单号!").arg(number);
}

SaveResult SaveDocumentValue(platform::Connection& conn, const DocumentTables& tables, const DocumentValue& value,
                             const QDate& today, const StateGuard& guard) {
    const framework::Refusal check = framework::ValidateDocument(value, tables.negativeLines, tables.namedLines);
    if (!check.isEmpty()) return refused(check.text, check.field, check.row);
    SaveResult result;
    try {
        platform::Transaction transaction(conn);
        if (value.id > 0 && guard) {
            const QString refusal = guard(conn, value.id);
            if (!refusal.isEmpty()) return refused(refusal);
        }
        // Stored again by another workstation since this edit read it: not saved over.
        if (value.id > 0) {
            const QString changed = ChangedSinceRead(conn, tables.header, value.id, value.editStamp);
            if (!changed.isEmpty()) return refused(changed);
        }
        // The rolls are read, and refused, before anything is written.
        ModSub::RollsRead rolls;
        if (!tables.fineCodes.isEmpty()) {
            QList<ModSub::RollLine> rollLines;
            for (const DocumentLine& line : value.lines)
                rollLines.append({line.text(QStringLiteral("MxCode")), line.row});
            rolls = ModSub::ReadRolls(conn, tables.scratch, tables.fineCodes, value.id, value.scratchTag, rollLines);
            if (!rolls.refusal.isEmpty()) return refused(rolls.refusal, rolls.field, rolls.row);
            const SaveResult lines = lineRollsRefusal(tables, value, rolls);
            if (!lines.done()) return lines;
        }
        QStringList fields;
        QVariantList values;
        if (!tables.numberField.isEmpty()) {
            // The number is decided here, where no other workstation can take it meanwhile.
            QString number = value.number.trimmed();
            // A stored document keeps its own number, even where an older database
            // repeats it elsewhere: only a number typed in this edit is checked.
            bool own = false;
            if (!number.isEmpty() && value.id > 0) {
                const QVariant stored = conn.scalar(QStringLiteral("Select %2 From %1 Where ID=?")
                                                        .arg(plainName(tables.header), plainName(tables.numberField)),
                                                    {value.id});
                own = !stored.isNull() && stored.toString().trimmed().compare(number, Qt::CaseInsensitive) == 0;
            }
            if (!number.isEmpty() && !own) {
                const QVariant holder = conn.scalar(QStringLiteral("Select ID From %1 Where %2=? and ID<>?")
                                                        .arg(plainName(tables.header), plainName(tables.numberField)),
                                                    {number, value.id});
                if (!holder.isNull()) {
                    if (number != value.proposedNumber.trimmed())
                        return refused(NumberTakenText(number), tables.numberField);
                    number.clear();  // proposed here, taken elsewhere since: the next one
                }
            }
            if (number.isEmpty())
                number = ModSub::NewDocNo(conn, tables.prefix, tables.header, tables.numberField, today);
            result.number = number;
            fields << tables.numberField;
            values << number;
        }
        for (const HeaderValue& h : value.header) {
            if (h.field.compare(tables.numberField, Qt::CaseInsensitive) == 0) continue;
            fields << h.field;
            values << storedHeaderValue(h);
        }
        const qint64 id = RowWriter(conn, tables.header).write(value.id, fields, values);
        if (id == 0) return refused(MsgDocMissing);
        result.editStamp = NextEditStamp(conn, tables.header, id);
        for (const framework::ListAddition& add : value.listAdditions) addListValue(conn, add);

        plainName(tables.lines);
        for (const qint64 gone : value.deletedLines)
            conn.execute(QStringLiteral("Delete From %1 Where ID=? and RsID=?").arg(tables.lines), {gone, id});
        QList<ModSub::LineCode> codes;
        RowWriter lineWriter(conn, tables.lines);
        for (const DocumentLine& line : value.lines) {
            const ModSub::RollTotals totals = rollTotals(rolls, line);
            // A new line of goods with nothing in it, nor in its rolls, is no line: not stored (ID 0).
            if (tables.namedLines && line.id == 0 && line.isBlank() && totals.rolls == 0) {
                result.lineIds << 0;
                continue;
            }
            QStringList lineFields{QStringLiteral("RsID")};
            QVariantList lineValues{id};
            lineFields.reserve(line.cells.size() + 3);
            lineValues.reserve(line.cells.size() + 3);
            for (const LineCell& cell : line.cells) {
                if (isField(cell.field, QLatin1String("RsID"))) continue;
                if (totals.rolls > 0 && isRollTotal(cell.field)) continue;  // the rolls' sums, below
                lineFields << cell.field;
                lineValues << storedCellValue(cell);
            }
            if (totals.rolls > 0)
                for (const auto& f : RollTotalFields) {
                    lineFields << QLatin1String(f.field);
                    lineValues << totals.*f.sum;
                }
            const qint64 lineId =
                lineWriter.write(line.id, lineFields, lineValues, QStringLiteral(" and RsID=?"), {id});
            if (lineId == 0)
                throw platform::DbError(QStringLiteral("找不到ID为%1的记录，它可能已被删除。").arg(line.id));
            result.lineIds << lineId;
            codes.append({lineId, line.text(QStringLiteral("MxCode"))});
        }
        // The header's totals come from the lines as stored now, not from the form,
        // and are held to the bound their box is: stored past it, the document
        // could be neither saved again nor paid.
        for (const DocumentTables::Total& total : tables.totals) {
            const double sum = roundAmount(conn.scalar(QStringLiteral("Select total(%1) From %2 Where RsID=?")
                                                           .arg(plainName(total.lineField), tables.lines),
                                                       {id})
                                               .toDouble());
            const HeaderValue* box = value.find(total.field);
            const QString refusal = StoredNumber::Refusal(sum, StoredNumber::AmountDecimals,
                                                          box ? box->caption : total.caption,
                                                          TypedNumber::SignedAmount);
            if (!refusal.isEmpty()) return refused(refusal, total.field);
            conn.execute(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(tables.header, plainName(total.field)),
                         {sum, id});
        }
        if (!tables.fineCodes.isEmpty())
            ModSub::CommitRolls(conn, tables.fineCodes, id, rolls.rolls, codes, value.deletedLines);
        transaction.commit();
        result.id = id;
        return result;
    } catch (const platform::DbError& e) {
        SaveResult failed;
        failed.status = PostResult::Status::Failed;
        failed.message = e.message();
        return failed;
    }
}

QString MissingFabricText(int row, const QString& name, const QString& spec) {
    return QStringLiteral("第%1行的材料在布料档案表里找不到:\r\n品名:%2\r\n规格:%3\r\n请先添加该材料!")
        .arg(row)
        .arg(name, spec);
}

namespace {

void setCell(DocumentLine& line, const QString& field, const QString& text) {
    for (LineCell& cell : line.cells)
        if (cell.field.compare(field, Qt::CaseInsensitive) == 0) {
            cell.text = text;
            return;
        }
    line.cells.append({field, u'c', QString(), text});
}

// A purchase line takes its units from the fabric records: a line whose units
// are empty gets them from its record, and one whose fabric the records lack
// is refused rather than stored without units.
SaveResult completeUnits(platform::Connection& conn, DocumentValue& value) {
    for (DocumentLine& line : value.lines) {
        const QString name = line.text(QStringLiteral("mName")).trimmed();
        const QString spec = line.text(QStringLiteral("mSpec")).trimmed();
        if (name.isEmpty() || !line.text(QStringLiteral("Unit")).trimmed().isEmpty()) continue;
        const QVariant unit = conn.scalar(QStringLiteral("Select IFNULL(Unit,'') From BS_Material Where "
                                                         "IFNULL(mName,'')=? and IFNULL(mSpec,'')=? Order by ID"),
                                          {name, spec});
        if (unit.isNull()) return refused(MissingFabricText(line.row, name, spec), QStringLiteral("mName"), line.row);
        const QString inUnit = conn.scalar(QStringLiteral("Select IFNULL(InUnit,'') From BS_Material Where "
                                                          "IFNULL(mName,'')=? and IFNULL(mSpec,'')=? Order by ID"),
                                           {name, spec})
                                   .toString();
        setCell(line, QStringLiteral("Unit"), unit.toString());
        if (line.text(QStringLiteral("InUnit")).trimmed().isEmpty()) setCell(line, QStringLiteral("InUnit"), inUnit);
    }
    return {};
}

}  // namespace

SaveResult SaveDocument(platform::Connection& conn, const DocSpec& spec, const DocumentValue& given,
                        const QDate& today) {
    const DocumentTables tables{spec.header, spec.lines, spec.fineCodes, spec.scratch, QStringLiteral("mPNo"),
                                spec.prefix, false, true,
                                {{QStringLiteral("mTotal"), QStringLiteral("mSum"), QStringLiteral("总金额")}}};
    DocumentValue value = given;
    if (!spec.delivery()) {
        try {
            const SaveResult missing = completeUnits(conn, value);
            if (!missing.done()) return missing;
        } catch (const platform::DbError& e) {
            SaveResult failed;
            failed.status = PostResult::Status::Failed;
            failed.message = e.message();
            return failed;
        }
    }
    return SaveDocumentValue(conn, tables, value, today,
                             [&spec](platform::Connection& c, qint64 id) { return EnteredRefusal(c, spec, id); });
}

SaveResult SaveCheck(platform::Connection& conn, const DocumentValue& value) {
    const DocumentTables tables{QStringLiteral("SH_Check"), QStringLiteral("SH_CheckMx"), QString(), QString(),
                                QString(), QString(), false, true, {}};
    // An audited check keeps what it was audited with.
    return SaveDocumentValue(conn, tables, value, QDate::currentDate(), [](platform::Connection& c, qint64 id) {
        const QString state = c.scalar(QStringLiteral("Select mState From SH_Check Where ID=?"), {id}).toString();
        return state.trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0 ? QString() : MsgCheckAudited;
    });
}

}  // namespace stock
