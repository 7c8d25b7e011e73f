// What the delivery note holds and where, read from a stored delivery without any window.
#include "platform/MessageService.h"
#include "stock/DeliveryNote.h"
#include "tests/stock/DeliveryNoteFixture.h"

#include <map>

using namespace stock;
using namespace delivery_note_test;

namespace {

// Checks a delivery note as data: tables of cell texts, placed texts and ruled lines. Most tests
// store a delivery with addDelivery, read it back by id with ReadDeliveryNote and pass the result
// to the function that builds one part of the note. The others start from box texts, a global text
// or plain amounts. This helper finds a cell by its column key, so checks made through it do not
// depend on the column order.
QString cell(const NoteTable& t, int row, const char* key) {
    return t.rows.at(row).at(t.keys.indexOf(QString::fromUtf8(key)));
}

// Each fine code becomes one row, so lines with 3, 2 and 1 codes give six rows, in the order the
// codes were entered. The row number in column 1 counts on through all lines instead of starting
// again with each.
TEST_F(DeliveryNoteTest, FineCodeListCarriesALinesColumnsOnlyOnItsFirstRow) {
    NoteLine cotton;
    cotton.codes = {{40, 2}, {25.5, 1}, {30, 3}};  // entered in this order, not sorted
    // The codes are 30.5 and 31.5, together 62. The price shows as 88.1235, yet 62 x 88.12346 =
    // 5463.65452 gives 5463.65. Multiplying the shown price would give 5463.657, so 5463.66, and
    // this case would fail.
    NoteLine silk = lineOf(QStringLiteral("真丝"), 2, 88.12346);
    silk.color = QStringLiteral("白");
    NoteLine poly = lineOf(QStringLiteral("涤纶"), 1, 20);  // 30.5 x 20 = 610: a whole amount
    poly.color = QStringLiteral("蓝");
    poly.wide = 0;  // zero shows as an empty cell
    const qint64 id = addDelivery({}, {cotton, silk, poly});
    // If the read were not limited to the given id, this second delivery would push the row count
    // past six.
    addDelivery({QStringLiteral("TK261217002")}, {lineOf(QStringLiteral("别单的布"), 4)});

    const auto note = ReadDeliveryNote(id);
    ASSERT_TRUE(note);
    const NoteTable t = FineCodeTable(*note);
    ASSERT_EQ(t.captions.size(), 19);
    EXPECT_EQ(t.captions.join(","), QStringLiteral("ID,,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,数量,总件数,总数量,"
                                                   "单位,计价数量,计价单位,单价,金额"));
    EXPECT_EQ(t.fixedCols, 2);
    EXPECT_TRUE(t.hidden[0]);
    ASSERT_EQ(t.rows.size(), 6u);

    // Cotton adds up to 2 x 40 + 1 x 25.5 + 3 x 30 = 195.5 on 6 pieces, and 195.5 x 12.5 =
    // 2443.75. Count and quantity belong to the single code, so they are filled on every row.
    const struct {
        const char *number, *name, *color, *wide, *fineCode, *count, *quantity, *pieces, *total, *price, *amount;
    } rows[] = {
        {"1", "全棉布", "红", "150", "40", "2", "80", "6", "195.5", "12.5", "2443.75"},
        {"2", "", "", "", "25.5", "1", "25.5", "", "", "", ""},
        {"3", "", "", "", "30", "3", "90", "", "", "", ""},
        {"4", "真丝", "白", "150", "30.5", "1", "30.5", "2", "62", "88.1235", "5463.65"},
        {"5", "", "", "", "31.5", "1", "31.5", "", "", "", ""},
        {"6", "涤纶", "蓝", "", "30.5", "1", "30.5", "1", "30.5", "20", "610"},
    };
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const auto& e = rows[r];
        EXPECT_EQ(t.rows[r][1], e.number);
        EXPECT_EQ(cell(t, r, "mName"), QString::fromUtf8(e.name));
        EXPECT_EQ(cell(t, r, "mColor"), QString::fromUtf8(e.color));
        EXPECT_EQ(cell(t, r, "mWide"), e.wide);
        EXPECT_EQ(cell(t, r, "SMNum"), e.fineCode);
        EXPECT_EQ(cell(t, r, "nNum"), e.count);
        EXPECT_EQ(cell(t, r, "SMSum"), e.quantity);
        EXPECT_EQ(cell(t, r, "TotalSM"), e.pieces);
        EXPECT_EQ(cell(t, r, "mNum"), e.total);
        EXPECT_EQ(cell(t, r, "Price"), e.price);
        EXPECT_EQ(cell(t, r, "mSum"), e.amount);
        // The line's ID stands in column 0 on its first row only.
        EXPECT_EQ(t.rows[r][0].isEmpty(), QString::fromUtf8(e.name).isEmpty());
    }
}

// Here a line takes one row however many codes it has. Cotton: 2 x 40 + 25.5 = 105.5, times 12.5 =
// 1318.75. Silk: 30.5 + 31.5 + 32.5 = 94.5, times 20 = 1890.
TEST_F(DeliveryNoteTest, SummaryTableIsTheLinesGridOfTheDeliveryForm) {
    NoteLine cotton;
    cotton.codes = {{40, 2}, {25.5, 1}};
    const qint64 id = addDelivery({}, {cotton, lineOf(QStringLiteral("真丝"), 3, 20)});
    const NoteTable t = SummaryTable(*ReadDeliveryNote(id));
    EXPECT_EQ(t.captions.join(","), QStringLiteral("ID,MxCode,skID,,入库价,品名,规格,颜色,幅宽,密度,成份,缸号,总件数,"
                                                   "总数量,单位,计价数量,计价单位,单价,金额"));
    EXPECT_EQ(t.fixedCols, 4);
    // The stock-in price in column 4 is hidden although it lies past the four fixed columns, so
    // the hidden columns cannot be worked out from fixedCols.
    for (int c : {0, 1, 2, 4}) EXPECT_TRUE(t.hidden[c]) << c;
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(cell(t, 0, "mName"), QStringLiteral("全棉布"));
    EXPECT_EQ(cell(t, 0, "TotalSM"), "3");
    EXPECT_EQ(cell(t, 0, "mNum"), "105.5");
    EXPECT_EQ(cell(t, 0, "mSum"), "1318.75");
    EXPECT_EQ(cell(t, 1, "mName"), QStringLiteral("真丝"));
    // As the form shows it: no trailing zeros.
    EXPECT_EQ(cell(t, 1, "mSum"), "1890");
}

// A stored delivery without lines reads as a note with two empty tables, while an id that has no
// delivery gives no note at all. Zero and negative ids belong to the second case.
TEST_F(DeliveryNoteTest, ADeliveryWithoutFineCodesGivesAnEmptyListAndNoDeliveryGivesNothing) {
    const qint64 bare = addDelivery({}, {});
    const auto note = ReadDeliveryNote(bare);
    ASSERT_TRUE(note);
    EXPECT_TRUE(FineCodeTable(*note).rows.empty());
    EXPECT_TRUE(SummaryTable(*note).rows.empty());
    EXPECT_FALSE(ReadDeliveryNote(bare + 100));
    EXPECT_FALSE(ReadDeliveryNote(0));
    EXPECT_FALSE(ReadDeliveryNote(-1));
}

// The texts are compared by position, and the test of HeadAsShown relies on the same order. The
// number is the id padded with zeros to eight digits, so 12 reads NO.:00000012, and it alone is
// bold and red.
TEST_F(DeliveryNoteTest, HeadTextsStandAtTheirPlaces) {
    const qint64 id = addDelivery({}, {lineOf(QStringLiteral("全棉布"), 1)});
    const auto note = ReadDeliveryNote(id);
    const std::vector<NoteText> head = NoteHead(note->head, 210);
    const struct {
        int x, y;
        QString text;
        double points;
        bool bold, red;
    } expected[] = {
        {30, 18, QStringLiteral("地址:绍兴柯桥轻纺城   电话:0575-8888  传真:0575-9999"), 9, false, false},
        {10, 26, QStringLiteral("订单号:TK261217001"), 9, false, false},
        {50, 26, QStringLiteral("客户:锦绣商行"), 9, false, false},
        {110, 26, QStringLiteral("2026年12月17日"), 9, false, false},
        {145, 25, QStringLiteral("NO.:%1").arg(id, 8, 10, QLatin1Char('0')), 15, true, true},
    };
    ASSERT_EQ(head.size(), std::size(expected));
    for (size_t i = 0; i < head.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(head[i].x, expected[i].x);
        EXPECT_EQ(head[i].y, expected[i].y);
        EXPECT_EQ(head[i].text, expected[i].text);
        EXPECT_EQ(head[i].points, expected[i].points);
        EXPECT_EQ(head[i].bold, expected[i].bold);
        EXPECT_EQ(head[i].red, expected[i].red);
    }
    EXPECT_EQ(NoteTitle(), QStringLiteral("泓岚布料店(送货单)"));
}

// The head of a note as the delivery form's boxes show it, saved or not.
TEST_F(DeliveryNoteTest, HeadAsShownTakesTheTextsOfTheFormsBoxes) {
    // In the second case only the order number is filled. Id 0 leaves NO.: without digits instead
    // of eight zeros, the missing date gives an empty text and the missing total counts as 0.00.
    const struct {
        const char* name;
        qint64 id;
        std::map<QString, QString> boxes;
        QStringList head;  // order number, customer, date, number
        const char* figures;
    } cases[] = {
        {"edited",
         12,
         {{"ID", "00000012"}, {"mPNo", "TK261218009"}, {"Customer", "新客户"}, {"OutDate", "2026/12/18"},
          {"OutMan", "李师傅"}, {"MakeMan", "赵会计"}, {"mTotal", "1234.5"}},
         {"订单号:TK261218009", "客户:新客户", "2026年12月18日", "NO.:00000012"},
         "￥：1234.50"},
        {"new, not saved", 0, {{"mPNo", "TK261218010"}}, {"订单号:TK261218010", "客户:", "", "NO.:"}, "￥：0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DeliveryNoteHead head = HeadAsShown(c.id, [&](const QString& field) {
            const auto it = c.boxes.find(field);
            return it == c.boxes.end() ? QString() : it->second;
        });
        EXPECT_EQ(head.id, c.id);
        const std::vector<NoteText> texts = NoteHead(head, 210);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(QStringList({texts[1].text, texts[2].text, texts[3].text, texts[4].text}), c.head);
        const NoteFoot foot = NoteFootAt(head, 200, 210);
        // Index 3 is the amount in figures and 5 the deliveryman, in the order
        // FootStandsUnderTheTable checks.
        EXPECT_EQ(foot.texts[3].text, QString::fromUtf8(c.figures));
        EXPECT_EQ(foot.texts[5].text, QStringLiteral("送货人：") + (c.id ? QStringLiteral("李师傅") : QString()));
    }
}

TEST_F(DeliveryNoteTest, DeliveryDateReadsAsChineseDateOrStaysEmpty) {
    EXPECT_EQ(NoteDateText("2026-03-05"), QStringLiteral("2026年03月05日"));
    EXPECT_EQ(NoteDateText("2026/3/5"), QStringLiteral("2026年03月05日"));
    EXPECT_EQ(NoteDateText(""), QString());
    NoteHeader undated;
    undated.outDate = QDate();
    const auto note = ReadDeliveryNote(addDelivery(undated, {}));
    // An empty date keeps its place in the list; if it were left out, the number would move up to
    // index 3.
    EXPECT_EQ(NoteHead(note->head, 210)[3].text, QString());
}

TEST_F(DeliveryNoteTest, SideTextRunsDownTheRightEdgeOneCharacterUnderTheOther) {
    // The side text is taken from this global, so it must be set before the call. Nine characters
    // give nine lines, the space having one of its own.
    DpSkInfo = QStringLiteral("白联存根 电话88");
    const NoteText side = NoteSideText(210);
    EXPECT_EQ(side.x, 200);
    EXPECT_EQ(side.y, 32);
    EXPECT_EQ(side.width, 3);
    EXPECT_EQ(side.height, 100);
    EXPECT_TRUE(side.wrap);
    EXPECT_TRUE(side.bold);
    EXPECT_EQ(side.points, 8);
    EXPECT_EQ(side.text, QStringLiteral("白\n联\n存\n根\n \n电\n话\n8\n8"));
}

// Capitals fill eight places, from 拾 of 万 down to 分, with zeros written out; 1234567.89 needs one
// more and gets 壹佰 in front. A negative or too large amount gives its figures followed by the
// reason, and a refusal that is not empty.
TEST_F(DeliveryNoteTest, AmountInCapitalsAndFigures) {
    // Two cases are about rounding to 分. 0.1 + 0.2 lies slightly above 0.3 in binary, and 2.675 is
    // stored slightly below its written value, so rounding the exact binary value would give 2.67
    // instead of 2.68.
    const struct {
        double total;
        const char* capitals;
        const char* figures;
        bool refused;
    } cases[] = {
        {1234.5, "零拾 零万 壹仟 贰佰 叁拾 肆圆 伍角 零分 ", "￥：1234.50", false},
        {0, "零拾 零万 零仟 零佰 零拾 零圆 零角 零分 ", "￥：0.00", false},
        {0.1 + 0.2, "零拾 零万 零仟 零佰 零拾 零圆 叁角 零分 ", "￥：0.30", false},
        {2.675, "零拾 零万 零仟 零佰 零拾 贰圆 陆角 捌分 ", "￥：2.68", false},
        {1234567.89, "壹佰 贰拾 叁万 肆仟 伍佰 陆拾 柒圆 捌角 玖分 ", "￥：1234567.89", false},
        {-12.5, "-12.50（金额不能为负数，不能转换为大写！）", "￥：-12.50", true},
        {1e15, "1000000000000000.00（数字不能超过亿！）", "￥：1000000000000000.00", true},
    };
    platform::ScriptedMessages messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const NoteCapitals capitals = NoteAmountInCapitals(c.total);
        EXPECT_EQ(capitals.text, QString::fromUtf8(c.capitals));
        EXPECT_EQ(capitals.refusal.isEmpty(), !c.refused);
        EXPECT_EQ(NoteAmountInFigures(c.total), QString::fromUtf8(c.figures));
    }
    // Composing a note never stops at a message box.
    EXPECT_TRUE(messages.shown().empty());
}

// The foot hangs on the y passed in, here 262: the box reaches down to 272, its texts stand 3 to 6
// below the start, the signatures 14 and the remark 22.
TEST_F(DeliveryNoteTest, FootStandsUnderTheTable) {
    NoteHeader h;
    h.total = 1234.5;
    const auto note = ReadDeliveryNote(addDelivery(h, {}));
    const NoteFoot foot = NoteFootAt(note->head, 262, 210);
    ASSERT_EQ(foot.rules.size(), 3u);
    // Rule 0 is the frame; the other two are upright lines at x 40 and 150 that part label,
    // capitals and figures.
    EXPECT_TRUE(foot.rules[0].box);
    EXPECT_EQ(std::vector<int>({foot.rules[0].x1, foot.rules[0].y1, foot.rules[0].x2, foot.rules[0].y2}),
              std::vector<int>({10, 262, 198, 272}));
    EXPECT_EQ(std::vector<int>({foot.rules[1].x1, foot.rules[1].y1, foot.rules[1].x2, foot.rules[1].y2}),
              std::vector<int>({40, 262, 40, 272}));
    EXPECT_EQ(std::vector<int>({foot.rules[2].x1, foot.rules[2].y1, foot.rules[2].x2, foot.rules[2].y2}),
              std::vector<int>({150, 262, 150, 272}));
    const struct {
        int x, y;
        const char* text;
        double points;
        bool bold;
    } expected[] = {
        {17, 265, "合计人民币", 9, false},
        {17, 268, "(大    写)", 9, false},
        {50, 266, "零拾 零万 壹仟 贰佰 叁拾 肆圆 伍角 零分 ", 9, false},
        {152, 266, "￥：1234.50", 9, false},
        {10, 276, "收货单位签收人：", 10, false},
        {70, 276, "送货人：王师傅", 10, false},
        {130, 276, "制单：张经理", 10, false},
        {10, 284, "备注：客户在单签收后，作为欠款凭证。请检验后再签，货品如有问题,应在3天内解决，如过期限恕不负责。", 8,
         true},
    };
    ASSERT_EQ(foot.texts.size(), std::size(expected));
    for (size_t i = 0; i < foot.texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(foot.texts[i].x, expected[i].x);
        EXPECT_EQ(foot.texts[i].y, expected[i].y);
        EXPECT_EQ(foot.texts[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(foot.texts[i].points, expected[i].points);
        EXPECT_EQ(foot.texts[i].bold, expected[i].bold);
    }
}

// A single quote would end an SQL literal if the text were pasted into a statement, so both texts
// must survive storing and reading unchanged.
TEST_F(DeliveryNoteTest, TextsWithQuotesAreReadAsStored) {
    NoteHeader h;
    h.customer = QStringLiteral("O'Brien 布行");
    NoteLine l = lineOf(QStringLiteral("1' or '1'='1"), 1);
    const auto note = ReadDeliveryNote(addDelivery(h, {l}));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->head.customer, h.customer);
    EXPECT_EQ(note->fineCodes.at(0).line.name, l.name);
}

}  // namespace
