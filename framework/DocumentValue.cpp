#include "framework/DocumentValue.h"

#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "core/StoredNumber.h"
#include "core/TypedNumber.h"
#include "core/clsDb.h"
#include "framework/clsVsGrid.h"
#include "platform/iTDB.h"

namespace framework {

QString DocumentLine::text(const QString& field) const {
    for (const LineCell& cell : cells)
        if (cell.field.size() == field.size() && cell.field.compare(field, Qt::CaseInsensitive) == 0) return cell.text;
    return QString();
}

bool DocumentLine::isBlank() const {
    for (const LineCell& cell : cells) {
        if (cell.type == u'b' || cell.field.compare(QLatin1String("MxCode"), Qt::CaseInsensitive) == 0) continue;
        if (cell.type == u'n' ? TypedNumber::Parse(cell.text) != 0.0 : !cell.text.trimmed().isEmpty()) return false;
    }
    return true;
}

const HeaderValue* DocumentValue::find(const QString& field) const {
    for (const HeaderValue& h : header)
        if (h.field.compare(field, Qt::CaseInsensitive) == 0) return &h;
    return nullptr;
}

QString DocumentValue::text(const QString& field) const {
    const HeaderValue* h = find(field);
    return h ? h->text : QString();
}

QString NamelessLineText(int row) { return QStringLiteral("第%1行的品名不能为空，请输入数据!").arg(row); }

double NumberValue(const QString& text) { return TypedNumber::Parse(text).value_or(0); }

namespace {

// The line fields of goods that hold a quantity rather than money: pieces,
// roll lengths, quantities, pricing quantities, widths and prices, on the
// purchase, delivery and stock check lines and their fine codes. `carried`:
// the field tells that the line carries goods (pieces or a quantity).
struct QuantityField {
    constexpr QuantityField(const char* name, bool carries) : field(name), carried(carries) {}
    QLatin1String field;
    bool carried;
};
constexpr QuantityField QuantityFields[] = {
    {"TotalSM", true}, {"mNum", true},    {"InNum", true},   {"OutNum", true},   {"nNum", true},
    {"SMSum", true},   {"SMWSum", true},  {"RnNum", true},   {"RmNum", true},    {"CnNum", true},
    {"CmNum", true},   {"SMNum", false},  {"RSMNum", false}, {"CSMNum", false},  {"mWide", false},
    {"Price", false},  {"inPrice", false}, {"RPrice", false}, {"CPrice", false},
};
// A line's amount: money, and goods carried all the same.
const QLatin1String AmountField("mSum");

// Sizes first: a large document asks this for every number of every line.
const QuantityField* quantityField(const QString& field) {
    for (const QuantityField& q : QuantityFields)
        if (field.size() == q.field.size() && field.compare(q.field, Qt::CaseInsensitive) == 0) return &q;
    return nullptr;
}

// Whether a line holds goods to be named: pieces, a quantity or an amount.
bool carriesGoods(const DocumentLine& line) {
    for (const LineCell& cell : line.cells) {
        if (cell.type != u'n' || NumberValue(cell.text) == 0) continue;
        const QuantityField* q = quantityField(cell.field);
        if ((q && q->carried) || cell.field.compare(AmountField, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

// Numbers follow the one rule for typed numbers. Every line number is held to
// the bound of what it holds, whoever filled the line: the grid's own checks
// are not the routine's. Money is judged at cents, as the totals and the sums
// paid are stored: an amount that would be stored at the bound is refused here,
// not at the next save or at the payment against it.
Refusal ValidateDocument(const DocumentValue& value, bool negativeLines, bool namedLines) {
    for (const HeaderValue& h : value.header) {
        if (!h.required) continue;
        QString reason;
        if (h.type == iTDB::TextValue && h.text.trimmed().isEmpty()) reason = QStringLiteral("不能为空");
        else if (h.type == iTDB::NumberValue && TypedNumber::Parse(h.text) == 0.0)
            reason = QStringLiteral("不能为零");
        else if (h.type == iTDB::DateValue && !Module1::ParseDate(h.text).isValid())
            reason = QStringLiteral("不是日期");
        if (!reason.isEmpty()) {
            QString caption = h.caption;
            caption.remove(u':');
            caption.remove(QStringLiteral("："));
            return {caption + reason + QStringLiteral("，请输入数据!"), h.field, 0};
        }
    }
    for (const HeaderValue& h : value.header) {
        if (h.type != iTDB::NumberValue) continue;
        const QString refusal = StoredNumber::AmountRefusal(h.text, h.caption, TypedNumber::SignedAmount);
        if (!refusal.isEmpty()) return {refusal, h.field, 0};
    }
    for (const DocumentLine& line : value.lines) {
        for (const LineCell& cell : line.cells) {
            if (cell.type != u'n') continue;
            const QString refusal =
                quantityField(cell.field)
                    ? TypedNumber::Refusal(cell.text, cell.caption, {TypedNumber::QuantityLimit, negativeLines},
                                           line.row)
                    : StoredNumber::AmountRefusal(cell.text, cell.caption, {TypedNumber::AmountLimit, negativeLines},
                                                  line.row);
            if (!refusal.isEmpty()) return {refusal, cell.field, line.row};
        }
        // A line of goods without its name would reach the stock as a nameless row.
        if (namedLines && line.text(QStringLiteral("mName")).trimmed().isEmpty() && carriesGoods(line))
            return {NamelessLineText(line.row), QStringLiteral("mName"), line.row};
    }
    return {};
}

QList<HeaderValue> GatherHeader(QWidget* form) {
    QList<HeaderValue> header;
    for (QWidget* control : Module1::FormControls(form)) {
        auto* box = qobject_cast<iTDB*>(control);
        if (!box || !box->IsSave() || box->FName().isEmpty()) continue;
        const QString text = box->ShowRule().isEmpty() ? box->Text() : clsDb::GetUnRule(box);
        header.append({box->FName(), box->Caption(), box->FType(), !box->IsAllowNull(), text});
    }
    return header;
}

QList<ListAddition> GatherListAdditions(QWidget* form) {
    QList<ListAddition> additions;
    for (QWidget* control : Module1::FormControls(form)) {
        auto* box = qobject_cast<iTDB*>(control);
        if (!box || !box->IsSave() || !box->mComboAdoCn() || box->mComboTableName().isEmpty() ||
            !box->mComboIsAutoSave() || box->mComboSaveField().isEmpty() || box->Text().isEmpty())
            continue;
        additions.append({box->mComboTableName(), box->mComboKeyField(), box->mComboWhereSQL(),
                          box->mComboSaveField(), box->Text()});
    }
    return additions;
}

QList<DocumentLine> GatherLines(const clsVsGrid& grid) {
    QList<DocumentLine> lines;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString id = grid.TextMatrix(r, 0).trimmed();
        if (id.isEmpty()) continue;
        DocumentLine line;
        line.id = id == u'*' ? 0 : static_cast<qint64>(Module1::Val(id));
        line.row = r;
        for (int c = 1; c < grid.Cols(); ++c) {
            const QString key = grid.colKey(c);
            const QString type = grid.ColType(c);
            if (key.isEmpty() || type.isEmpty()) continue;
            const QChar letter = type.at(0);
            if (letter != u'c' && letter != u'n' && letter != u'd' && letter != u'b') continue;
            line.cells.append({key, letter, grid.TextMatrix(0, c), grid.TextMatrix(r, c)});
        }
        lines.append(line);
    }
    return lines;
}

QList<qint64> GatherDeletedLines(clsVsGrid& grid) {
    QList<qint64> ids;
    for (int i = 1; i <= grid.DelCount(); ++i) {
        const qint64 id = static_cast<qint64>(Module1::Val(grid.DelItem(i)));
        if (id > 0) ids << id;
    }
    return ids;
}

}  // namespace framework
