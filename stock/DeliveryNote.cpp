/*
 * Reads one delivery from the database and turns it into the texts, tables and rules of a printed
 * delivery note. ReadDeliveryNote gathers head, lines and fine codes; SummaryTable and
 * FineCodeTable make rows of text from them. NoteHead and NoteFootAt need only a head, which may
 * come from the database or, through HeadAsShown, from texts supplied by the caller. Nothing is
 * drawn here: the results carry positions, sizes and flags for whoever does that. The connection,
 * shop title, company details and side text are shared globals, read at the moment of each call.
 */
#include "stock/DeliveryNote.h"

#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "platform/DecimalText.h"
#include "platform/Recordset.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace stock {

namespace {

// Serves both the delivery lines and the fine-code rows, so the table and the view must both
// supply these columns. MxCode, skID and inPrice are read by ReadDeliveryNote for the delivery
// lines alone.
DeliveryNoteLine readLine(const platform::Recordset& rs) {
    DeliveryNoteLine l;
    l.id = rs.value(QStringLiteral("ID")).toLongLong();
    l.name = rs.text(QStringLiteral("mName"));
    l.spec = rs.text(QStringLiteral("mSpec"));
    l.color = rs.text(QStringLiteral("mColor"));
    l.wide = rs.number(QStringLiteral("mWide"));
    l.density = rs.text(QStringLiteral("MDNo"));
    l.composition = rs.text(QStringLiteral("CFNo"));
    l.lot = rs.text(QStringLiteral("GHNo"));
    l.pieces = rs.number(QStringLiteral("TotalSM"));
    l.quantity = rs.number(QStringLiteral("mNum"));
    l.unit = rs.text(QStringLiteral("Unit"));
    // The pricing quantity and its unit come from OutNum and InUnit, apart from the delivered mNum
    // and Unit; the two pairs may differ and must not be swapped.
    l.pricingQuantity = rs.number(QStringLiteral("OutNum"));
    l.pricingUnit = rs.text(QStringLiteral("InUnit"));
    l.price = rs.number(QStringLiteral("Price"));
    l.amount = rs.number(QStringLiteral("mSum"));
    return l;
}

// A stored date column as text: dates read back as QDate, anything else as stored.
QString dateText(const QVariant& v) {
    // A null date becomes an empty text, which NoteDateText later leaves empty.
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

// The amount with exactly two decimals, worked on its decimal digits.
QString amountText(double total) {
    const platform::DecimalDigits d = platform::roundDigits(platform::decimalDigits(total), 2);
    // An amount below 1 has no whole digits, so a 0 is put before the point.
    const QString whole = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    // Drops the sign from an amount that rounds to nothing: -0.004 reads 0.00, not -0.00.
    const bool zero = d.whole.isEmpty() && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + whole + u'.' + d.fraction;
}

struct Column {
    const char* caption;
    const char* key;
    double width;
};

// Captions, keys, widths and hidden flags are filled in step and share one index. The numbers in
// `hidden` are positions in `columns` and are not checked, so they must be moved when a column is
// put in or taken out.
NoteTable tableOf(const std::vector<Column>& columns, int fixedCols, std::initializer_list<int> hidden) {
    NoteTable t;
    t.fixedCols = fixedCols;
    for (const Column& c : columns) {
        t.captions << QString::fromUtf8(c.caption);
        t.keys << QString::fromUtf8(c.key);
        t.widths.push_back(c.width);
        t.hidden.push_back(false);
    }
    for (int h : hidden) t.hidden[h] = true;
    return t;
}

QString num(double v, int decimals) { return Module1::FormatNum(v, decimals); }

// Columns on paper share the band in proportion to their widths: a column
// whose caption or texts are long gets room for them, so fewer of them wrap
// on paper. About 100 twips for a figure or Latin letter and
// twice that for a Chinese character at the note's table size.
void widenForTexts(NoteTable& t) {
    constexpr double perUnit = 100, padding = 200, widest = 3000;
    auto units = [](const QString& text) {
        int n = 0;
        // Code units from 0x2E80 up count as two, everything below as one.
        for (const QChar c : text) n += c.unicode() >= 0x2E80 ? 2 : 1;
        return n;
    };
    for (size_t c = 0; c < t.widths.size(); ++c) {
        // Hidden columns and those of zero width keep their width, so long ids in them take
        // nothing from the visible ones.
        if (t.hidden[c] || t.widths[c] <= 0) continue;
        int most = units(t.captions[static_cast<int>(c)]);
        for (const QStringList& row : t.rows)
            if (static_cast<int>(c) < row.size()) most = std::max(most, units(row[static_cast<int>(c)]));
        // Widens but does not narrow: 20 Latin letters ask for 20 * 100 + 200 = 2200, so a column
        // of 1300 grows to 2200, while 30 letters ask for 3200 and are held at 3000.
        t.widths[c] = std::max(t.widths[c], std::min(widest, most * perUnit + padding));
    }
}

// A head or foot text at (x, y) kept to its room: up to the next text's place
// `end` (less the gap), down to `bottom`, its wrapped lines up to `top`.
NoteText textInRoom(int x, int y, const QString& content, double points, int end, int bottom, int top) {
    // For a text at x 50, y 26 with end 110 and top 25, the width is 60 less the gap and the rise
    // is 1. A text that starts at its own top has a rise of 0.
    NoteText t{x, y, content, points};
    t.width = end - x - NoteTextGap;
    t.height = bottom - y;
    t.rise = std::max(0, y - top);
    t.fit = true;
    return t;
}

}  // namespace

std::optional<DeliveryNote> ReadDeliveryNote(qint64 deliveryId) {
    // Zero or a negative id is answered without a query, with the same empty result as an id that
    // is not found.
    if (deliveryId <= 0) return std::nullopt;
    platform::Recordset rs;
    rs.open(QStringLiteral("Select ID, mPNo, Customer, OutDate, OutMan, MakeMan, mTotal From OUT_Stock Where ID=?"),
            Conn, {deliveryId});
    if (rs.eof()) return std::nullopt;
    DeliveryNote note;
    note.head.id = deliveryId;
    note.head.orderNo = rs.text(QStringLiteral("mPNo"));
    note.head.customer = rs.text(QStringLiteral("Customer"));
    note.head.outDate = dateText(rs.value(QStringLiteral("OutDate")));
    note.head.outMan = rs.text(QStringLiteral("OutMan"));
    note.head.makeMan = rs.text(QStringLiteral("MakeMan"));
    note.head.total = rs.number(QStringLiteral("mTotal"));
    // Filled with zeros to eight digits, so 1234 becomes 00001234; a longer id is not cut.
    note.head.number = QStringLiteral("%1").arg(deliveryId, 8, 10, QLatin1Char('0'));

    platform::Recordset lines;
    lines.open(QStringLiteral("Select * From OUT_StockMx Where RsID=? Order By ID"), Conn, {deliveryId});
    for (; !lines.eof(); lines.moveNext()) {
        // A delivery without lines still gives a note, with this list empty.
        DeliveryNoteLine l = readLine(lines);
        l.mxCode = lines.text(QStringLiteral("MxCode"));
        l.skId = lines.value(QStringLiteral("skID")).toLongLong();
        l.inPrice = lines.number(QStringLiteral("inPrice"));
        note.lines.push_back(std::move(l));
    }

    platform::Recordset fine;
    // The order matters: FineCodeTable writes a line's own columns when the ID changes, so rows of
    // one line must stand together.
    fine.open(QStringLiteral("Select * From VI_OutStockMxSM Where RsID=? Order By ID, mName, mSpec, mColor, SMID"),
              Conn, {deliveryId});
    for (; !fine.eof(); fine.moveNext()) {
        DeliveryNoteFineCode f;
        f.line = readLine(fine);
        f.fineCode = fine.number(QStringLiteral("SMNum"));
        f.count = fine.number(QStringLiteral("nNum"));
        f.quantity = fine.number(QStringLiteral("SMSum"));
        note.fineCodes.push_back(std::move(f));
    }
    return note;
}

// Asks the callback for each field under its column name. The number is taken as shown, without
// the padding ReadDeliveryNote gives it, and the total is turned back from text into a number.
DeliveryNoteHead HeadAsShown(qint64 id, const std::function<QString(const QString&)>& text) {
    DeliveryNoteHead head;
    head.id = id;
    head.number = text(QStringLiteral("ID"));
    head.orderNo = text(QStringLiteral("mPNo"));
    head.customer = text(QStringLiteral("Customer"));
    head.outDate = text(QStringLiteral("OutDate"));
    head.outMan = text(QStringLiteral("OutMan"));
    head.makeMan = text(QStringLiteral("MakeMan"));
    head.total = Module1::Val(text(QStringLiteral("mTotal")));
    return head;
}

NoteTable SummaryTable(const DeliveryNote& note) {
    NoteTable t = tableOf({{"ID", "id", 0},           {"MxCode", "MxCode", 0},   {"skID", "skID", 0},
                           {"", "", 250},             {"入库价", "inPrice", 0},  {"品名", "mName", 1300},
                           {"规格", "mSpec", 1000},   {"颜色", "mColor", 800},   {"幅宽", "mWide", 700},
                           {"密度", "MDNo", 900},     {"成份", "CFNo", 900},     {"缸号", "GHNo", 800},
                           {"总件数", "TotalSM", 1000}, {"总数量", "mNum", 1000}, {"单位", "Unit", 600},
                           {"计价数量", "outNum", 1100}, {"计价单位", "InUnit", 1100}, {"单价", "Price", 800},
                           {"金额", "mSum", 1000}},
                          4, {0, 1, 2, 4});
    // The delivery form loads its numbers with up to six decimals.
    for (const DeliveryNoteLine& l : note.lines) {
        // The cells follow the captions above one for one, 19 of each; a column added there needs
        // its cell here in the same place. A skID of 0 is left blank, and the fourth cell stays
        // empty for every line.
        t.rows.push_back({QString::number(l.id), l.mxCode, l.skId ? QString::number(l.skId) : QString(), QString(),
                          num(l.inPrice, 6), l.name, l.spec, l.color, num(l.wide, 6), l.density, l.composition,
                          l.lot, num(l.pieces, 6), num(l.quantity, 6), l.unit, num(l.pricingQuantity, 6),
                          l.pricingUnit, num(l.price, 6), num(l.amount, 6)});
    }
    // Comes after the rows are in, because it measures their texts.
    widenForTexts(t);
    return t;
}

NoteTable FineCodeTable(const DeliveryNote& note) {
    NoteTable t = tableOf({{"ID", "id", 0},            {"", "", 450},             {"品名", "mName", 1000},
                           {"规格", "mSpec", 800},     {"颜色", "mColor", 600},   {"幅宽", "mWide", 600},
                           {"密度", "MDNo", 900},      {"成份", "CFNo", 900},     {"缸号", "GHNo", 600},
                           {"细码", "SMNum", 700},     {"件数", "nNum", 600},     {"数量", "SMSum", 800},
                           {"总件数", "TotalSM", 900},  {"总数量", "mNum", 900},   {"单位", "Unit", 600},
                           {"计价数量", "outNum", 1150}, {"计价单位", "InUnit", 1150}, {"单价", "Price", 800},
                           {"金额", "mSum", 1100}},
                          2, {0});
    qint64 previousLine = 0;
    // Makes the first row count as a new line whatever its id is, even one equal to the starting 0
    // of previousLine.
    bool first = true;
    int number = 0;
    for (const DeliveryNoteFineCode& f : note.fineCodes) {
        QStringList row;
        // Gives the row an empty cell for every column first, so the numbered cells below exist
        // and those of a repeated line stay blank.
        for (int c = 0; c < t.captions.size(); ++c) row << QString();
        // Counts fine-code rows, not lines: a line with three fine codes followed by a line with
        // one gives 1 to 4, with the lines' own columns filled on rows 1 and 4.
        row[1] = QString::number(++number);
        // The line's own columns stand once, on its first fine-code row.
        if (first || f.line.id != previousLine) {
            const DeliveryNoteLine& l = f.line;
            row[0] = QString::number(l.id);
            row[2] = l.name;
            row[3] = l.spec;
            row[4] = l.color;
            row[5] = num(l.wide, 3);
            row[6] = l.density;
            row[7] = l.composition;
            row[8] = l.lot;
            row[12] = num(l.pieces, 3);
            row[13] = num(l.quantity, 3);
            row[14] = l.unit;
            row[15] = num(l.pricingQuantity, 3);
            row[16] = l.pricingUnit;
            // The price keeps up to four decimals where the other figures have three.
            row[17] = num(l.price, 4);
            row[18] = num(l.amount, 3);
        }
        // The fine code, its count and its quantity belong to the row itself, so they are written
        // on every row.
        row[9] = num(f.fineCode, 3);
        row[10] = num(f.count, 3);
        row[11] = num(f.quantity, 3);
        previousLine = f.line.id;
        first = false;
        t.rows.push_back(row);
    }
    widenForTexts(t);
    return t;
}

QString NoteTitle() { return ShopTitle + QStringLiteral("(送货单)"); }

QString NoteDateText(const QString& stored) {
    if (stored.trimmed().isEmpty()) return QString();
    const QDate d = Module1::ParseDate(stored);
    // A text that cannot be read as a date is printed as it stands, trimmed, rather than lost.
    return d.isValid() ? d.toString(QStringLiteral("yyyy年MM月dd日")) : stored.trimmed();
}

std::vector<NoteText> NoteHead(const DeliveryNoteHead& head, double pageWidth) {
    // The head's line is the number's band, from its top down to the table.
    constexpr int lineTop = 25;
    // The right end of the head is also where NoteSideText puts its column, so the two meet
    // without overlapping.
    const int side = static_cast<int>(std::nearbyint(pageWidth - 10));
    std::vector<NoteText> texts;
    texts.push_back(textInRoom(30, 18,
                               QStringLiteral("地址:") + CoAddress + QStringLiteral("   电话:") + CoTel +
                                   QStringLiteral("  传真:") + CoFax,
                               9, side, lineTop, 18));
    // Each text ends where the next begins (50, 110, 145), so moving one start means changing the
    // end of the text before it.
    texts.push_back(textInRoom(10, 26, QStringLiteral("订单号:") + head.orderNo, 9, 50, NoteTableTop, lineTop));
    texts.push_back(textInRoom(50, 26, QStringLiteral("客户:") + head.customer, 9, 110, NoteTableTop, lineTop));
    texts.push_back(textInRoom(110, 26, NoteDateText(head.outDate), 9, 145, NoteTableTop, lineTop));
    NoteText number =
        textInRoom(145, lineTop, QStringLiteral("NO.:") + head.number, 15, side, NoteTableTop, lineTop);
    number.bold = true;
    number.red = true;
    texts.push_back(number);
    return texts;
}

NoteText NoteSideText(double pageWidth) {
    // One character under the other down the narrow column, whatever the
    // characters are (figures of a telephone number would not wrap by themselves).
    QString vertical;
    for (const QChar c : DpSkInfo) {
        if (c == u'\r') continue;
        // A break already in the text is not doubled: "AB", a line break and "C" give A, B and C
        // on three lines. Two breaks in a row leave one empty line.
        if (!vertical.isEmpty() && c != u'\n' && !vertical.endsWith(u'\n')) vertical += u'\n';
        vertical += c;
    }
    NoteText t{static_cast<int>(std::nearbyint(pageWidth - 10)), NoteTableTop, vertical, 8, true};
    t.width = 3;
    t.height = 100;
    t.wrap = true;
    t.centred = true;
    return t;
}

NoteCapitals NoteAmountInCapitals(double total) {
    NoteCapitals c;
    const QString amount = amountText(total);
    // Capitals and figures both start from amountText, so the two amounts on the note are rounded
    // alike.
    c.text = ModSub::NumToCapitalQuiet(amount, 1, true, QStringLiteral("000000.00"), c.refusal);
    // When the conversion refuses the amount, the figures are printed with the reason in brackets,
    // so the place is not left empty.
    if (!c.refusal.isEmpty()) c.text = amount + QStringLiteral("（") + c.refusal + QStringLiteral("）");
    return c;
}

QString NoteAmountInFigures(double total) { return QStringLiteral("￥：") + amountText(total); }

NoteFoot NoteFootAt(const DeliveryNoteHead& head, int T, double pageWidth) {
    NoteFoot f;
    // The foot is laid out downwards from T: the box from T to T + 10, the signatures within T +
    // 11 to T + 22, the remark from there to T + 30. With T at 200 it ends at 230.
    const int right = static_cast<int>(std::nearbyint(pageWidth - NoteTableRightGap));
    f.rules.push_back({NoteTableLeft, T, right, T + 10, true});
    // The uprights at 40 and 150 divide the box into caption, capitals and figures; the ends given
    // to the texts below must agree with them.
    f.rules.push_back({40, T, 40, T + 10});
    f.rules.push_back({150, T, 150, T + 10});
    const auto text = [&f](int x, int y, const QString& content, double points, int end, int bottom, int top) {
        f.texts.push_back(textInRoom(x, y, content, points, end, bottom, top));
    };
    // The caption's two lines stand one under the other in the box's first part,
    // 3 mm apart at 9 pt: in a face whose characters fill their em the first
    // stands higher (up to 2 mm), so their characters keep white between them.
    text(17, T + 3, QStringLiteral("合计人民币"), 9, 40, T + 6, T + 1);
    // Applies to the text added last, so it has to stay directly after that call, and the
    // caption's second line has to be the next text added.
    f.texts.back().clearOfNext = true;
    text(17, T + 6, QStringLiteral("(大    写)"), 9, 40, T + 10, T + 6);
    text(50, T + 4, NoteAmountInCapitals(head.total).text, 9, 150, T + 10, T + 1);
    text(152, T + 4, NoteAmountInFigures(head.total), 9, right, T + 10, T + 1);
    // The three signature texts may rise to T + 11, which keeps them 1 below the box when a long
    // name wraps.
    text(10, T + 14, QStringLiteral("收货单位签收人："), 10, 70, T + 22, T + 11);
    text(70, T + 14, QStringLiteral("送货人：") + head.outMan, 10, 130, T + 22, T + 11);
    text(130, T + 14, QStringLiteral("制单：") + head.makeMan, 10, right, T + 22, T + 11);
    // Its top equals its own y, so it has no rise and cannot climb into the signatures; further
    // lines have only the room down to T + 30.
    text(10, T + 22,
         QStringLiteral("备注：客户在单签收后，作为欠款凭证。请检验后再签，货品如有问题,"
                        "应在3天内解决，如过期限恕不负责。"),
         8, right, T + 30, T + 22);
    f.texts.back().bold = true;
    return f;
}

}  // namespace stock
