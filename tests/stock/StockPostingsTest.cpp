// Audits and un-audits of purchases and deliveries against the stock ledger,
// under the four settings of the two stock switches.
#include "platform/Recordset.h"
#include "stock/StockDocuments.h"
#include "stock/StockLists.h"
#include "tests/stock/StockFixture.h"

#include <algorithm>
#include <thread>

namespace {

using namespace stock_test;
using stock::PostResult;

// --- the posting table under every setting of the switches ---------------

struct SwitchCase {
    // Handed to stock::Switches in this order.
    bool merged, halfProcessing;
    // The ledger after each step, in ID order. The last step, the purchase's un-audit, needs no
    // field because it leaves an empty ledger under every setting.
    QStringList afterPurchase, afterDelivery, afterDeliveryUndone;
};

class SwitchTableTest : public StockTest, public ::testing::WithParamInterface<SwitchCase> {};

// Runs a full round: purchase, delivery, then both un-audits in reverse order. The reverse order
// is needed, as a purchase whose goods have left refuses its un-audit.
TEST_P(SwitchTableTest, PurchaseDeliveryAndBothUnauditsMoveTheRowsOfTheKey) {
    const SwitchCase& c = GetParam();
    const stock::Switches sw{c.merged, c.halfProcessing};
    // Two lines that differ in dye lot only.
    const qint64 in = purchase({line({{50, 3}, {45, 2}}, "G1"), line({{50, 1}}, "G2")});
    ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, sw, "ANN").done());
    EXPECT_EQ(ledger(), c.afterPurchase);
    // The line names lot G1 even where half-processing has left the row labelled G2. Colour and
    // lot are outside the key there, so the delivery still finds the row, and its un-audit then
    // relabels it G1.
    LineSpec out = line({{50, 1}}, "G1");
    out.price = 30;
    out.inPrice = 12.5;
    const qint64 del = delivery({out});
    ASSERT_TRUE(stock::PostStockOut(Conn, del, Today, sw, "BOB").done());
    EXPECT_EQ(ledger(), c.afterDelivery);
    ASSERT_TRUE(stock::UnpostStockOut(Conn, del, Today, sw).done());
    EXPECT_EQ(ledger(), c.afterDeliveryUndone);
    ASSERT_TRUE(stock::UnpostStockIn(Conn, in, sw).done());
    EXPECT_EQ(ledger(), QStringList()) << "every row the purchase made ends at 0 and is cleaned up";
    EXPECT_EQ(state("IN_Stock", in), "IN");
    EXPECT_EQ(state("OUT_Stock", del), "IN");
}

// The purchase brings 50 x 3 = 150 and 45 x 2 = 90 in lot G1 and 50 in lot G2. By fine code that
// makes three rows; half-processing joins the two rows of 50 into 4 pieces and 200. Merged stock
// holds 240 and 50, and with both switches on a single 290. The delivery takes 50 each time, so
// 290 becomes 240 and returns to 290.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTableTest,
    ::testing::Values(
        SwitchCase{false, false,
                   {"红G1/50:3,150", "红G1/45:2,90", "红G2/50:1,50"},
                   {"红G1/50:2,100", "红G1/45:2,90", "红G2/50:1,50"},
                   {"红G1/50:3,150", "红G1/45:2,90", "红G2/50:1,50"}},
        // Half-processing: one greige row per fine code, coloured by the line posted last.
        SwitchCase{false, true, {"红G2/50:4,200", "红G1/45:2,90"}, {"红G2/50:3,150", "红G1/45:2,90"},
                   {"红G1/50:4,200", "红G1/45:2,90"}},
        // Merged stock: a quantity only, fine code and pieces never written.
        SwitchCase{true, false, {"红G1/0:0,240", "红G2/0:0,50"}, {"红G1/0:0,190", "红G2/0:0,50"},
                   {"红G1/0:0,240", "红G2/0:0,50"}},
        SwitchCase{true, true, {"红G2/0:0,290"}, {"红G2/0:0,240"}, {"红G1/0:0,290"}}));

// --- purchases ------------------------------------------------------------

TEST_F(StockTest, PurchaseAuditFillsTheRowAndStampsTheDocument) {
    // One line with two rolls makes two rows, one per fine code, in the order of the rolls, so
    // r[0] is the row of 50.
    const qint64 first = purchase({line({{50, 3}, {45, 2}})});
    ASSERT_TRUE(stock::PostStockIn(Conn, first, Today, fineCodeStock, "ANN").done());
    std::vector<Row> r = rows();
    // A fatal check, since the lines below index into the vector.
    ASSERT_EQ(r.size(), 2u);
    // The purchase line has no sort of its own; this one comes from the fabric record added in
    // SetUp().
    EXPECT_EQ(r[0].sort, "棉类");
    EXPECT_EQ(r[0].unit, "米");
    EXPECT_EQ(r[0].price, 12.5);
    EXPECT_EQ(r[0].lastIn, Today);
    platform::Recordset doc;
    doc.open("Select * from IN_Stock Where ID=?", Conn, {first});
    EXPECT_EQ(doc.text("mState"), "AO");
    EXPECT_EQ(doc.text("AuditingMan"), "ANN");
    EXPECT_EQ(doc.value("AuditingDate").toDate(), Today);

    // A second purchase of the same key adds to the rows instead of making new ones: 3 + 3 = 6
    // pieces and 150 + 150 = 300. The row takes the newer price, 13.25, and not an average of the
    // two.
    LineSpec dearer = line({{50, 3}, {45, 2}});
    dearer.price = 13.25;
    ASSERT_TRUE(stock::PostStockIn(Conn, purchase({dearer}), Today, fineCodeStock, "ANN").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/50:6,300", "红G1/45:4,180"}));
    EXPECT_EQ(rows()[0].price, 13.25);

    // Un-audit clears the auditor; the rows keep price and date.
    ASSERT_TRUE(stock::UnpostStockIn(Conn, first, fineCodeStock).done());
    // Runs the same query again with the same document ID; the recordset would otherwise still
    // hold the audited values.
    doc.requery();
    EXPECT_EQ(doc.text("mState"), "IN");
    EXPECT_EQ(doc.text("AuditingMan"), "");
    EXPECT_TRUE(doc.value("AuditingDate").isNull());
    // Only the first purchase's pieces leave: 6 - 3 = 3 and 4 - 2 = 2. The price stays at 13.25
    // although the document taken back was the cheaper one.
    EXPECT_EQ(ledger(), QStringList({"红G1/50:3,150", "红G1/45:2,90"}));
    EXPECT_EQ(rows()[0].price, 13.25);
}

// A stock row is put in beforehand so that an unwanted change would show; an empty ledger could
// hide one. The state still moves to AO and back, so lines are no condition for an audit.
TEST_F(StockTest, DocumentWithoutLinesIsAuditedWithoutTouchingStock) {
    stockRow(line({}), 50, 1, 50);
    const QStringList before = ledger();
    const qint64 in = purchase({});
    const qint64 out = delivery({});
    EXPECT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
    EXPECT_TRUE(stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN").done());
    EXPECT_EQ(state("IN_Stock", in), "AO");
    EXPECT_EQ(state("OUT_Stock", out), "AO");
    EXPECT_TRUE(stock::UnpostStockIn(Conn, in, fineCodeStock).done());
    EXPECT_TRUE(stock::UnpostStockOut(Conn, out, Today, fineCodeStock).done());
    EXPECT_EQ(ledger(), before);
}

TEST_F(StockTest, PurchaseUnauditAfterGoodsLeftIsRefusedAndChangesNothing) {
    // A takenQuantity of -1 leaves the line to sum its pieces; merged stock takes by the line's
    // quantity, so that case states 100 and no rolls. By fine code, 3 - 2 = 1 piece is left where
    // the un-audit needs 3. Merged, 90 is taken back from 140 first, which leaves 50 where 150 is
    // needed.
    const struct {
        stock::Switches sw;
        std::vector<Piece> taken;
        double takenQuantity;
    } cases[] = {
        {fineCodeStock, {{50, 2}}, -1},
        // Merged: 240 reduced to 140, refused at the fine code of quantity 150.
        {mergedStock, {}, 100},
    };
    for (const auto& c : cases) {
        // The cases share one database, so each begins by emptying the ledger.
        Conn.execute("Delete From SH_Stock");
        // The roll of 45 comes first on purpose: it is taken back before the roll of 50 is
        // refused, so the unchanged ledger proves that the work already done was rolled back.
        const qint64 in = purchase({line({{45, 2}, {50, 3}})});
        ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, c.sw, "ANN").done());
        LineSpec out = line(c.taken);
        out.quantity = c.takenQuantity;
        ASSERT_TRUE(stock::PostStockOut(Conn, delivery({out}), Today, c.sw, "BOB").done());
        const QStringList before = ledger();
        const PostResult r = stock::UnpostStockIn(Conn, in, c.sw);
        EXPECT_TRUE(r.refused());
        EXPECT_EQ(r.message, "材料已出库不能反审!");
        EXPECT_EQ(ledger(), before) << "the row of 45 taken back first is restored";
        EXPECT_EQ(state("IN_Stock", in), "AO");
    }
}

// The delivery takes both pieces and its clean-up removes the emptied row. The un-audit then finds
// no row at all and answers with the same message as for a row that is too short.
TEST_F(StockTest, PurchaseUnauditWithTheRowGoneIsRefused) {
    const qint64 in = purchase({line({{50, 2}})});
    ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{50, 2}})}), Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList());
    EXPECT_EQ(stock::UnpostStockIn(Conn, in, fineCodeStock).message, "材料已出库不能反审!");
}

// A length of 0 with 2 pieces gives the quantity 0 x 2 = 0. The purchase audit does not clean up,
// so the row stays; the delivery's clean-up removes it although it still shows 2 pieces.
TEST_F(StockTest, PurchaseOfNoQuantityLeavesAZeroRowUntilTheNextCleanUp) {
    ASSERT_TRUE(stock::PostStockIn(Conn, purchase({line({{0, 2}})}), Today, fineCodeStock, "ANN").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/0:2,0"}));
    // A separate lot for the delivery to use up. That the G1 row goes too shows that the clean-up
    // reaches beyond the delivery's own key.
    stockRow(line({}, "G9"), 10, 1, 10);
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{10, 1}}, "G9")}), Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList());
}

// A roll of no pieces (in merged stock: of no quantity) is posted like any
// other: the purchase audit writes the row of its key, adding one of quantity 0
// where none matches, with the purchase's price, pricing unit, date and
// fabric fields. Any clean-up between the audit and the un-audit (here: another
// delivery's) takes such a row away; the un-audit then passes over the roll,
// which brought nothing in, instead of refusing for good.
TEST_F(StockTest, ARollOfNoPiecesIsPostedAndTakenBackAfterACleanUp) {
    // The three lists are the ledger after the purchase audit, after the other lot's delivery and
    // after the un-audit. In the first case the roll {30, 0} adds 红G1/30:0,0, the delivery's
    // clean-up removes it, and the un-audit has to succeed with no row to take from.
    const struct {
        const char* name;
        bool merged;
        bool rowOfTheKey;  // a row of the roll's key stands before the audit
        QStringList audited, cleaned, undone;
    } cases[] = {
        {"fine-code stock, no row of the key", false, false, {"红G9/10:1,10", "红G1/30:0,0"}, {}, {}},
        {"fine-code stock, a row of the key", false, true, {"红G1/30:2,60", "红G9/10:1,10"}, {"红G1/30:2,60"},
         {"红G1/30:2,60"}},
        {"merged stock, no row of the key", true, false, {"红G9/0:0,10", "红G1/0:0,0"}, {}, {}},
        {"merged stock, a row of the key", true, true, {"红G1/0:0,60", "红G9/0:0,10"}, {"红G1/0:0,60"},
         {"红G1/0:0,60"}},
    };
    for (const auto& c : cases) {
        Conn.execute("Delete From SH_Stock");
        const stock::Switches sw = c.merged ? mergedStock : fineCodeStock;
        // Merged postings leave fine code and pieces at 0, so the seeded rows do the same. This
        // row goes in before the G9 row and therefore comes first in the expected ledgers.
        if (c.rowOfTheKey) stockRow(line({}), c.merged ? 0 : 30, c.merged ? 0 : 2, 60);
        stockRow(line({}, "G9"), c.merged ? 0 : 10, c.merged ? 0 : 1, 10);
        const qint64 in = purchase({line({{30, 0}})});
        ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, sw, "ANN").done()) << c.name;
        EXPECT_EQ(ledger(), c.audited) << c.name;
        const std::vector<Row> after = rows();
        // Looked up by lot because its place varies: first where the row stood before the audit,
        // last where the audit added it.
        const auto ofTheRoll = std::find_if(after.begin(), after.end(), [](const Row& r) { return r.lot == "G1"; });
        ASSERT_NE(ofTheRoll, after.end()) << c.name;
        const Row posted = *ofTheRoll;
        // A seeded row starts with price 10, the sort 旧类 and no date, so these checks show that
        // the audit writes the row even when the roll brings nothing in.
        EXPECT_EQ(posted.price, 12.5) << c.name;
        EXPECT_EQ(posted.lastIn, Today) << c.name;
        EXPECT_EQ(posted.sort, "棉类") << c.name;
        EXPECT_EQ(Conn.scalar("Select InUnit From SH_Stock Where ID=?", {posted.id}).toString(), "码") << c.name;

        // Takes all of lot G9 under either setting: 1 piece by fine code, or the line's quantity
        // of 10 x 1 = 10 in merged stock.
        ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{10, 1}}, "G9")}), Today, sw, "BOB").done()) << c.name;
        EXPECT_EQ(ledger(), c.cleaned) << c.name;

        const PostResult undone = stock::UnpostStockIn(Conn, in, sw);
        ASSERT_TRUE(undone.done()) << c.name << " " << undone.message.toStdString();
        EXPECT_EQ(ledger(), c.undone) << c.name;
        EXPECT_EQ(state("IN_Stock", in), "IN") << c.name;
    }
}

// Rolls an earlier version stored with figures that disagree: pieces without
// quantity, or quantity without pieces. What fine-code stock counts is pieces,
// merged stock quantity; a roll that brought none of it in is passed over by
// the un-audit once its row is gone, whatever else it holds.
TEST_F(StockTest, ARollOfAnEarlierVersionThatBroughtNothingInIsPassedOverOnceItsRowIsGone) {
    // Fine-code stock: 0 pieces stored with 100. The audit adds the 100 as the
    // rules say; a delivery of the row's two pieces leaves it 0 and it goes.
    stockRow(line({}), 30, 2, 60);
    // The third figure sets the stored quantity apart from the pieces: 30 x 0 would be 0, but the
    // roll holds 100. The audit therefore leaves the pieces at 2 and raises the quantity to 60 +
    // 100 = 160.
    const qint64 fine = purchase({line({{30, 0, 100}})});
    ASSERT_TRUE(stock::PostStockIn(Conn, fine, Today, fineCodeStock, "ANN").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/30:2,160"}));
    // The delivery asks for 2 pieces and 60 of the 160, yet no row remains once the pieces are
    // used up. The purchase's roll now has no row to be taken back from.
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{30, 2}})}), Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList());
    const PostResult fineUndone = stock::UnpostStockIn(Conn, fine, fineCodeStock);
    EXPECT_TRUE(fineUndone.done()) << fineUndone.message.toStdString();

    // Merged stock: 3 pieces stored with no quantity; its row of 0 goes at
    // another delivery's clean-up.
    stockRow(line({}, "G9"), 0, 0, 10);
    // Here the stored quantity of 0 overrides 30 x 3 = 90, so the line's quantity is 0 as well and
    // the merged audit adds a row of 0.
    const qint64 merged = purchase({line({{30, 3, 0}})});
    ASSERT_TRUE(stock::PostStockIn(Conn, merged, Today, mergedStock, "ANN").done());
    EXPECT_EQ(ledger(), QStringList({"红G9/0:0,10", "红G1/0:0,0"}));
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{10, 1}}, "G9")}), Today, mergedStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList());
    const PostResult mergedUndone = stock::UnpostStockIn(Conn, merged, mergedStock);
    EXPECT_TRUE(mergedUndone.done()) << mergedUndone.message.toStdString();
    EXPECT_EQ(state("IN_Stock", merged), "IN");
}

// A delivery's roll of no pieces looks its row up like any other: none is
// "库存未找到" naming its fine code, and nothing is taken; a row found takes
// the line's unit and the date, and keeps what its pieces hold.
TEST_F(StockTest, ADeliveryRollOfNoPiecesLooksItsRowUp) {
    LineSpec out = line({{30, 0}});
    // Becomes the row's price at the un-audit below; the seeded row has 10, so the change can be
    // seen.
    out.inPrice = 9;
    const qint64 missing = delivery({out});
    const PostResult refused = stock::PostStockOut(Conn, missing, Today, fineCodeStock, "BOB");
    EXPECT_TRUE(refused.refused());
    // The same key as the delivery line, filled by hand because the expected text is built from a
    // Fabric and not from a LineSpec. The fine code 30 is passed beside it.
    stock::Fabric fabric;
    fabric.mName = "全棉布";
    fabric.mSpec = "40S";
    fabric.mColor = "红";
    fabric.mWide = 150;
    fabric.MDNo = "133x72";
    fabric.CFNo = "棉100%";
    fabric.GHNo = "G1";
    EXPECT_EQ(refused.message, stock::StockNotFoundText(fabric, fineCodeStock, 30));
    // The refusal leaves the document in state IN, so the same one can be audited below once a row
    // exists.
    EXPECT_EQ(state("OUT_Stock", missing), "IN");

    const qint64 row = stockRow(line({}), 30, 2, 60);
    // Differs from the line's unit, so that the audit is seen to write 米 over it.
    Conn.execute("Update SH_Stock Set Unit='码' Where ID=?", {row});
    ASSERT_TRUE(stock::PostStockOut(Conn, missing, Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/30:2,60"}));
    EXPECT_EQ(rows().front().unit, "米");
    EXPECT_EQ(rows().front().lastOut, Today);
    ASSERT_TRUE(stock::UnpostStockOut(Conn, missing, Today, fineCodeStock).done());
    EXPECT_EQ(ledger(), QStringList({"红G1/30:2,60"}));
    // The un-audit returns 0 pieces but still writes the row: the price goes from 10 to the line's
    // inPrice of 9, and the last-in date is set.
    EXPECT_EQ(rows().front().price, 9);
    EXPECT_EQ(rows().front().lastIn, Today);
}

// A purchase an earlier version stored and audited, its roll holding another
// quantity than length times pieces: the un-audit takes back what the roll
// holds, so the row that audit made goes.
TEST_F(StockTest, APurchaseAuditedByAnEarlierVersionIsTakenBackWhole) {
    // The product 33.333 x 3 is 99.999, but the roll and the row hold 100. An un-audit that worked
    // the quantity out again would leave 0.001 behind; one that reads the stored quantity ends at
    // 0, and the row goes.
    for (const stock::Switches& sw : {fineCodeStock, mergedStock}) {
        Conn.execute("Delete From SH_Stock");
        const qint64 in = purchase({line({{33.333, 3, 100}})});
        // State and stock row are written by hand in place of an audit, since the audit under test
        // is not the one that made such data.
        Conn.execute("Update IN_Stock Set mState='AO' Where ID=?", {in});
        stockRow(line({}), sw.smIsTotal ? 0 : 33.333, sw.smIsTotal ? 0 : 3, 100);
        ASSERT_TRUE(stock::UnpostStockIn(Conn, in, sw).done()) << sw.smIsTotal;
        EXPECT_EQ(ledger(), QStringList()) << sw.smIsTotal;
    }
}

// --- deliveries -------------------------------------------------------------

TEST_F(StockTest, DeliveryTakesPiecesAndTheirQuantity) {
    // Taking 4 of 10 pieces leaves 6 and 500 - 200 = 300. Taking all 10 brings the row to 0, and
    // the same audit removes it.
    const struct {
        double pieces;
        QStringList after;
    } cases[] = {{4, {"红G1/50:6,300"}}, {10, {}}};
    for (const auto& c : cases) {
        Conn.execute("Delete From SH_Stock");
        stockRow(line({}), 50, 10, 500);
        LineSpec out = line({{50, c.pieces}});
        out.color = "红";
        const qint64 del = delivery({out});
        ASSERT_TRUE(stock::PostStockOut(Conn, del, Today, fineCodeStock, "BOB").done());
        EXPECT_EQ(ledger(), c.after);
        platform::Recordset doc;
        doc.open("Select * from OUT_Stock Where ID=?", Conn, {del});
        // A delivery is stamped in ApplyMan and ApplyDate, where a purchase uses AuditingMan and
        // AuditingDate.
        EXPECT_EQ(doc.text("mState"), "AO");
        EXPECT_EQ(doc.text("ApplyMan"), "BOB");
        EXPECT_EQ(doc.value("ApplyDate").toDate(), Today);
    }
    EXPECT_TRUE(rows().empty());
}

TEST_F(StockTest, ShortOrMissingStockRefusesWithTheExactMessageAndChangesNothing) {
    // The ID is kept for the check after the loop that no refused audit left a date on the row.
    const qint64 id = stockRow(line({}), 50, 10, 500);
    // The same fabric and fine code in another lot. Its 5 pieces must not make up for what G1
    // lacks: 11 pieces are refused although the two lots hold 15.
    stockRow(line({}, "G2"), 50, 5, 250);
    const QStringList before = ledger();
    const QString fabric = "品名:全棉布\r\n规格:40S\r\n幅宽:150\r\n密度:133x72\r\n成份:棉100%\r\n";
    // Messages are compared in full, line breaks included. In the first case 11 x 50 = 550 is
    // wanted where 500 is held. In the last, the figures are those after the first line was taken:
    // 10 - 6 = 4 pieces and 200, not the 10 pieces the ledger shows again after the rollback.
    const struct {
        std::vector<LineSpec> lines;
        stock::Switches sw;
        QString message;
    } cases[] = {
        {{line({{50, 11}})}, fineCodeStock,
         "库存数量不足:\r\n\r\n" + fabric + "颜色:红\r\n缸号:G1\r\n细码:50\r\n现库存量:10件,数量:500\r\n需出库量:11件,数量:550"},
        {{line({{45, 1}})}, fineCodeStock, "库存未找到:\r\n\r\n" + fabric + "颜色:红\r\n缸号:G1\r\n细码:45"},
        // Half-processing: the colour block is one empty line.
        {{line({{45, 1}})}, {false, true}, "库存未找到:\r\n\r\n" + fabric + "\r\n细码:45"},
        // The first line is taken, the second is short, the rollback restores the first.
        {{line({{50, 6}}), line({{50, 6}})}, fineCodeStock,
         "库存数量不足:\r\n\r\n" + fabric + "颜色:红\r\n缸号:G1\r\n细码:50\r\n现库存量:4件,数量:200\r\n需出库量:6件,数量:300"},
    };
    for (const auto& c : cases) {
        const qint64 del = delivery(c.lines);
        const PostResult r = stock::PostStockOut(Conn, del, Today, c.sw, "BOB");
        EXPECT_TRUE(r.refused());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(ledger(), before);
        EXPECT_EQ(state("OUT_Stock", del), "IN");
        EXPECT_TRUE(Conn.scalar("Select ApplyMan From OUT_Stock Where ID=?", {del}).isNull());
    }
    // The last case did take from this row before it failed, so a Null here shows that the date
    // was rolled back along with the figures.
    EXPECT_TRUE(Conn.scalar("Select LastOutDate From SH_Stock Where ID=?", {id}).isNull());
}

TEST_F(StockTest, MergedStockRefusesAShortLineAndLooksUpALineOfZero) {
    stockRow(line({}), 0, 0, 100);
    const QString fabric = "品名:全棉布\r\n规格:40S\r\n幅宽:150\r\n密度:133x72\r\n成份:棉100%\r\n颜色:红\r\n缸号:G1\r\n";
    LineSpec shortLine = line({{50, 2}});
    // The rolls alone would give 50 x 2 = 100, just what the row holds. The line's own quantity is
    // what counts in merged stock, and it is 0.5 too much.
    shortLine.quantity = 100.5;
    PostResult r = stock::PostStockOut(Conn, delivery({shortLine}), Today, mergedStock, "BOB");
    // The merged text has no fine code and no pieces, only the two quantities.
    EXPECT_EQ(r.message, "库存数量不足:\r\n\r\n" + fabric + "现库存量:100\r\n需出库量:100.5");
    // Lot G7 has no row. A line that asks for 0 is not skipped: its row is looked up and the
    // missing one refuses the whole delivery.
    LineSpec nothing = line({}, "G7");
    nothing.quantity = 0;
    r = stock::PostStockOut(Conn, delivery({nothing}), Today, mergedStock, "BOB");
    EXPECT_TRUE(r.refused());
    EXPECT_TRUE(r.message.startsWith("库存未找到:\r\n\r\n品名:全棉布")) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith("缸号:G7"));
}

TEST_F(StockTest, QuantitiesCompareRoundedSoDecimalRestsCleanUp) {
    // In binary floating point, 0.3 - 0.1 - 0.2 gives a tiny negative number instead of 0.
    // Compared without rounding, the second delivery would count as short and be refused.
    stockRow(line({}), 0, 0, 0.3);
    for (double q : {0.1, 0.2}) {
        LineSpec l = line({});
        l.quantity = q;
        ASSERT_TRUE(stock::PostStockOut(Conn, delivery({l}), Today, mergedStock, "BOB").done()) << q;
    }
    EXPECT_TRUE(rows().empty()) << "0.3 - 0.1 - 0.2 leaves 0";
    // Taking 0.1 three times from 0.3 is never short by a binary rest.
    stockRow(line({}), 0.1, 3, 0.3);
    // After two rounds the plain binary rest is slightly less than 0.1, so the third piece would
    // be refused if quantities were not rounded first.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{0.1, 1}})}), Today, fineCodeStock, "BOB").done());
    EXPECT_TRUE(rows().empty());
}

TEST_F(StockTest, DeliveryUnauditRestoresADeletedRowAtItsCost) {
    // The row's price of 11 is also the delivery line's inPrice, while the sale price is 30, so
    // the price found after the un-audit shows which of the two was used.
    stockRow(line({}), 50, 2, 100, 11);
    LineSpec out = line({{50, 2}});
    out.price = 30;     // the sale price
    out.inPrice = 11;   // the cost it was picked at
    const qint64 del = delivery({out});
    ASSERT_TRUE(stock::PostStockOut(Conn, del, Today, fineCodeStock, "BOB").done());
    ASSERT_TRUE(rows().empty());
    ASSERT_TRUE(stock::UnpostStockOut(Conn, del, Today, fineCodeStock).done());
    // The audit removed the row, so the un-audit has to build it anew from the delivery line. The
    // sort 棉类 in place of the seeded 旧类 shows that this is a new row.
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sort, "棉类") << "from the fabric record";
    EXPECT_EQ(r[0].price, 11);
    EXPECT_EQ(r[0].lastIn, Today);
    EXPECT_EQ(ledger(), QStringList({"红G1/50:2,100"}));
    // The auditor's stamp is taken off with the state, which lets the same document be audited
    // again below.
    EXPECT_TRUE(Conn.scalar("Select ApplyDate From OUT_Stock Where ID=?", {del}).isNull());
    EXPECT_EQ(Conn.scalar("Select ApplyMan From OUT_Stock Where ID=?", {del}).toString(), "");
    // Auditing again leaves what one audit leaves.
    ASSERT_TRUE(stock::PostStockOut(Conn, del, Today, fineCodeStock, "BOB").done());
    EXPECT_TRUE(rows().empty());
}

// Both rows have the same key. The single piece comes from the lower ID, whose row is emptied and
// removed; taking it from the second would have left rows of 1 and 6 pieces.
TEST_F(StockTest, TheLowestMatchingRowIsUsed) {
    stockRow(line({}), 50, 1, 50);
    stockRow(line({}), 50, 7, 350);
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{50, 1}})}), Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/50:7,350"}));
}

TEST_F(StockTest, AShorterKeyTakesFromTheFirstRowWhateverItsFineCodeOrColour) {
    // The two rows differ in colour, lot and fine code, so each delivery below can match one of
    // them only by the fields its switches keep in the key.
    stockRow(line({}, "G1", "本白"), 45, 2, 90);
    stockRow(line({}, "G2", "红"), 50, 3, 150);
    // Switched to merged stock after fine-code rows were posted.
    LineSpec merged = line({}, "G1", "本白");
    // The merged key leaves out the fine code, so a line without rolls finds the row of 45. Only
    // the quantity moves, 90 - 30 = 60; the 2 pieces stay as they were.
    merged.quantity = 30;
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({merged}), Today, mergedStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList({"本白G1/45:2,60", "红G2/50:3,150"}));
    // Half-processing: a delivery of any colour and lot takes from the greige row of its fine code.
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({line({{50, 1}}, "G9", "黑")}), Today, {false, true}, "BOB").done());
    // The key kept the fine code but neither colour nor lot, so black of lot G9 came from the row
    // 红G2: 3 - 1 = 2 pieces and 150 - 50 = 100. A delivery audit leaves the row's colour and lot
    // alone.
    EXPECT_EQ(ledger(), QStringList({"本白G1/45:2,60", "红G2/50:2,100"}));
}

TEST_F(StockTest, KeyValuesWithQuotesAreLookedUpAsText) {
    // Pasted into the SQL text, these quotes would end the string early and the rest would be read
    // as a condition that is true for every row. As bound values they match only the row that
    // holds this very text.
    LineSpec odd = line({{50, 1}}, "O'Brien' or '1'='1");
    odd.name = "布'--";
    ASSERT_TRUE(stock::PostStockIn(Conn, purchase({odd}), Today, fineCodeStock, "ANN").done());
    // An ordinary row that a condition true for every row would also match; it has to keep all 3
    // pieces.
    stockRow(line({}), 50, 3, 150);
    ASSERT_TRUE(stock::PostStockOut(Conn, delivery({odd}), Today, fineCodeStock, "BOB").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/50:3,150"}));
}

// Rows of older databases, or written by hand or other tools, may hold Null in a
// text of the key: it is the empty text a line brings, in every posting.
TEST_F(StockTest, NullAndEmptyTextAreOneKeyAndCaseDoesNotCount) {
    // Each case names one text field of the key twice: as a column for the SQL and as a member of
    // LineSpec, so one loop covers them all. The value stored in the row and the text typed on the
    // line differ, yet have to count as equal.
    const struct {
        const char* field;
        QString LineSpec::*member;
        QVariant stored;
        const char* typed;
    } cases[] = {
        {"mSpec", &LineSpec::spec, QVariant(), ""},
        {"mColor", &LineSpec::color, QVariant(), ""},
        {"MDNo", &LineSpec::density, QVariant(), ""},
        {"CFNo", &LineSpec::composition, QVariant(), ""},
        {"GHNo", &LineSpec::lot, QVariant(), ""},
        {"CFNo", &LineSpec::composition, QStringLiteral("Cotton"), "COTTON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
        Conn.execute("Delete From SH_Stock");
        // Writes the stored form over the whole table, which is enough because only one row exists
        // while a case runs.
        const auto keyField = [&](const QVariant& value) {
            Conn.execute(QStringLiteral("Update SH_Stock Set %1=?").arg(c.field), {value});
        };
        LineSpec spec = line({});
        spec.*c.member = QString::fromUtf8(c.typed);
        stockRow(spec, 50, 3, 150);
        keyField(c.stored);
        LineSpec one = spec;
        one.pieces = {{50, 1}};
        const qint64 in = purchase({one});
        ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
        // If Null and the empty text were two keys, the purchase would have added a second row
        // here instead of raising the first to 3 + 1 = 4 pieces.
        ASSERT_EQ(rows().size(), 1u) << "no second row of the key";
        EXPECT_EQ(rows()[0].pieces, 4);
        // Put back before each posting, so that each one meets the stored form even if the one
        // before wrote the line's text into the row. The pieces then go 4 - 2 = 2 and 2 - 1 = 1.
        keyField(c.stored);
        LineSpec two = spec;
        two.pieces = {{50, 2}};
        ASSERT_TRUE(stock::PostStockOut(Conn, delivery({two}), Today, fineCodeStock, "BOB").message.isEmpty());
        EXPECT_EQ(rows()[0].pieces, 2);
        keyField(c.stored);
        ASSERT_TRUE(stock::UnpostStockIn(Conn, in, fineCodeStock).message.isEmpty());
        ASSERT_EQ(rows().size(), 1u);
        EXPECT_EQ(rows()[0].pieces, 1);
    }
}

TEST_F(StockTest, TheKeyLookUpSearchesTheKeyIndexUnderEverySwitch) {
    const stock::Switches all[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const stock::Switches& sw : all) {
        const QString condition = stock::stockKeyCondition(sw);
        QVariantList values;
        // The number of placeholders depends on the switches, so one value is bound for each. Any
        // text will do, as only the query plan is read and not its rows.
        for (int i = 0; i < condition.count(u'?'); ++i) values << QStringLiteral("a");
        platform::Recordset plan;
        plan.open(QStringLiteral("Explain Query Plan Select ID From SH_Stock Where ") + condition +
                      QStringLiteral(" Order by ID Limit 1"),
                  Conn, values);
        QStringList details;
        // In SQLite's Explain Query Plan, column 3 holds the readable detail of each step.
        for (; !plan.eof(); plan.moveNext()) details << plan.value(3).toString();
        // The five leading terms of the index have to be used under all four settings. The
        // expected text stops without its closing bracket, so a longer key that uses further index
        // columns matches too. A condition written differently from the index's expressions would
        // fall out of the index and fail here.
        EXPECT_TRUE(details.join(u'|').contains(QStringLiteral("USING INDEX ix_SH_Stock_StockKey (<expr>=? AND "
                                                                "<expr>=? AND mWide=? AND <expr>=? AND <expr>=?")))
            << sw.smIsTotal << sw.isSPJg << ": " << details.join(u'|').toStdString();
    }
}

// The statistics and their tree read the whole ledger in their order: through an
// index, with no sort whose temporary file would grow with a decade of rows.
TEST_F(StockTest, TheStatisticsAndTheirTreeReadTheLedgerWithoutASort) {
    // An empty text is passed to the statistics as their condition. TEMP B-TREE is how SQLite's
    // plan names a sort it has to do itself.
    for (const QString& sql : {stock::StockStatisticsSql(QString()), stock::StockTreeSql()}) {
        platform::Recordset plan;
        plan.open(QStringLiteral("Explain Query Plan ") + sql, Conn);
        QStringList details;
        for (; !plan.eof(); plan.moveNext()) details << plan.value(3).toString();
        const QString all = details.join(u'|');
        EXPECT_TRUE(all.contains(QStringLiteral("ix_SH_Stock_Order"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("TEMP B-TREE"))) << all.toStdString();
    }
}

// --- the state guard ----------------------------------------------------------

TEST_F(StockTest, StateChangesOnlyFromTheStateExpected) {
    // Ten pieces are plenty, so a second delivery audit could not be refused for short stock; only
    // the document's state can stop it.
    stockRow(line({}), 50, 10, 500);
    const qint64 in = purchase({line({{50, 1}})});
    const qint64 out = delivery({line({{50, 1}})});
    ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
    ASSERT_TRUE(stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN").done());
    const QStringList posted = ledger();
    EXPECT_EQ(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").message, stock::MsgDocChanged);
    EXPECT_EQ(stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN").message, stock::MsgDocChanged);
    EXPECT_EQ(ledger(), posted) << "a second audit posts nothing";
    // An ID that no document has gets its own message, apart from that for a document in another
    // state.
    EXPECT_EQ(stock::PostStockIn(Conn, 9999, Today, fineCodeStock, "ANN").message, stock::MsgDocMissing);
    ASSERT_TRUE(stock::UnpostStockIn(Conn, in, fineCodeStock).done());
    // The guard works both ways: a document that is back in state IN cannot be un-audited again.
    EXPECT_EQ(stock::UnpostStockIn(Conn, in, fineCodeStock).message, stock::MsgDocChanged);
}

TEST_F(StockTest, SettledDocumentsAreNotUnaudited) {
    // Each text is the Set part of an update. %1 stands for the sum that the two tables name
    // differently, mPaySum on purchases and mRecSum on deliveries; mConvertSum exists on both. The
    // amounts are small on purpose, as a part payment of 0.01 already holds the document.
    const struct {
        const char* settle;
    } cases[] = {{"mState='DO'"}, {"mState='KO'"}, {"%1=0.5"}, {"mConvertSum=0.01"}};
    for (const auto& c : cases) {
        Conn.execute("Delete From SH_Stock");
        stockRow(line({}), 50, 10, 500);
        const qint64 in = purchase({line({{50, 1}})});
        const qint64 out = delivery({line({{50, 1}})});
        ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
        ASSERT_TRUE(stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN").done());
        const QStringList posted = ledger();
        Conn.execute(QStringLiteral("Update IN_Stock Set ") + QString(c.settle).replace("%1", "mPaySum") + " Where ID=?", {in});
        Conn.execute(QStringLiteral("Update OUT_Stock Set ") + QString(c.settle).replace("%1", "mRecSum") + " Where ID=?", {out});
        // No payment rows are stored here, so the refusal comes from the document's own state and
        // sums, with the general message that names no payment.
        EXPECT_EQ(stock::UnpostStockIn(Conn, in, fineCodeStock).message, stock::MsgPurchaseSettled) << c.settle;
        EXPECT_EQ(stock::UnpostStockOut(Conn, out, Today, fineCodeStock).message, stock::MsgDeliverySettled);
        EXPECT_EQ(ledger(), posted);
    }
}

// A payment (receipt) with a line on the document, stored as its form saves it.
qint64 settlement(bool receipt, const QString& number, const QString& state, qint64 doc, double paid,
                  double discount) {
    // A receipt settles a delivery through OutID, a payment a purchase through InSkID. The state
    // goes on the head only; the amounts go on the line that names the document.
    Conn.execute(QStringLiteral("Insert into %1 (%2, mState) values (?,?)")
                     .arg(receipt ? "MM_RecAccount" : "MM_PayAccount", receipt ? "RecCode" : "PayCode"),
                 {number, state});
    const qint64 id = Conn.lastInsertId();
    Conn.execute(QStringLiteral("Insert into %1 (RsID, %2, RealSum, ConvertSum) values (?,?,?,?)")
                     .arg(receipt ? "MM_RecAccountMx" : "MM_PayAccountMx", receipt ? "OutID" : "InSkID"),
                 {id, doc, paid, discount});
    return id;
}

// An audited payment line of any sign ties its purchase to its audit (receipts
// their deliveries): un-audited, the document could be deleted under the line
// and the payment could never be taken back. An entered payment posts nothing
// and holds nothing.
TEST_F(StockTest, AnAuditedSettlementLineOfAnySignKeepsItsDocumentAudited) {
    // The first four cases are those a check for a positive sum would let through: -5 in all,
    // nothing at all, -3, and 10 - 10 = 0. What holds the document is that an audited line exists,
    // whatever its amount. The last case has a real amount but is not audited, so it holds
    // nothing.
    const struct {
        const char* name;
        const char* settlementState;
        double paid, discount;
        bool held;
    } cases[] = {
        {"a negative payment leaving the paid sum at -5", "AO", -5, 0, true},
        {"a line of nothing", "AO", 0, 0, true},
        {"a negative discount", "AO", 0, -3, true},
        {"a payment back and forth", "AO", 10, -10, true},
        {"an entered payment", "IN", 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Payments of an earlier case would otherwise stay in the tables; the numbers are the same
        // in each case, and so would not tell the cases apart.
        for (const char* table : {"SH_Stock", "MM_PayAccount", "MM_PayAccountMx", "MM_RecAccount", "MM_RecAccountMx"})
            Conn.execute(QStringLiteral("Delete From %1").arg(table));
        stockRow(line({}), 50, 10, 500);
        const qint64 in = purchase({line({{50, 1}})});
        const qint64 out = delivery({line({{50, 1}})});
        ASSERT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").done());
        ASSERT_TRUE(stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN").done());
        settlement(false, "MD261217001", c.settlementState, in, c.paid, c.discount);
        settlement(true, "MR261217001", c.settlementState, out, c.paid, c.discount);
        // settlement() stores only the payment itself, so the sums on the documents are written
        // here. An entered payment leaves them untouched.
        if (QString(c.settlementState) == "AO") {
            // What the audit of those lines left on the documents.
            Conn.execute("Update IN_Stock Set mPaySum=?, mConvertSum=? Where ID=?", {c.paid, c.discount, in});
            Conn.execute("Update OUT_Stock Set mRecSum=?, mConvertSum=? Where ID=?", {c.paid, c.discount, out});
        }
        const QStringList posted = ledger();
        // Both are run before either is checked, so the ledger comparison below covers the two
        // refusals together.
        const PostResult unIn = stock::UnpostStockIn(Conn, in, fineCodeStock);
        const PostResult unOut = stock::UnpostStockOut(Conn, out, Today, fineCodeStock);
        if (c.held) {
            EXPECT_TRUE(unIn.refused());
            EXPECT_EQ(unIn.message, "该单据已被付款单MD261217001结算,不能反审!");
            EXPECT_TRUE(unOut.refused());
            EXPECT_EQ(unOut.message, "该单据已被收款单MR261217001结算,不能反审!");
            EXPECT_EQ(ledger(), posted);
            EXPECT_EQ(state("IN_Stock", in), "AO");
            EXPECT_EQ(state("OUT_Stock", out), "AO");
        } else {
            EXPECT_TRUE(unIn.done()) << unIn.message.toStdString();
            EXPECT_TRUE(unOut.done()) << unOut.message.toStdString();
            EXPECT_EQ(state("IN_Stock", in), "IN");
            EXPECT_EQ(state("OUT_Stock", out), "IN");
        }
        // Neither a refusal nor a success may leave a transaction open, or later work on the same
        // connection would run inside it.
        EXPECT_EQ(Conn.transactionDepth(), 0);
    }
}

// An entered document that audited settlement lines still name (as an earlier
// un-audit could leave it) is not deleted from under them.
TEST_F(StockTest, ADocumentThatAuditedSettlementLinesNameIsNotDeleted) {
    const qint64 in = purchase({line({{50, 1}})});
    const qint64 out = delivery({line({{50, 1}})});
    // Number 002 is stored before 001, yet the message below lists 001 first, so the names do not
    // follow the order of storing. Number 003 is only entered and must not be named.
    settlement(false, "MD261217002", "AO", in, -5, 0);
    settlement(false, "MD261217001", "AO", in, 0, 0);
    settlement(false, "MD261217003", "IN", in, 10, 0);
    settlement(true, "MR261217001", "AO", out, 0, -1);
    const auto count = [](const char* table, const char* link, qint64 doc) {
        return Conn.scalar(QStringLiteral("Select Count(*) From %1 Where %2=?").arg(table, link), {doc}).toInt();
    };
    const stock::DocSpec& purchases = stock::Spec(stock::DocKind::Purchase);
    const stock::DocSpec& deliveries = stock::Spec(stock::DocKind::Delivery);
    EXPECT_EQ(stock::DeleteDocument(Conn, purchases, in).message,
              "该单据已被付款单MD261217001、MD261217002结算,不能删除!");
    EXPECT_EQ(stock::DeleteDocument(Conn, deliveries, out).message, "该单据已被收款单MR261217001结算,不能删除!");
    // A refused deletion has to leave every level in place: the head, its line and the rolls below
    // it.
    EXPECT_EQ(count("IN_Stock", "ID", in), 1);
    EXPECT_EQ(count("IN_StockMx", "RsID", in), 1);
    EXPECT_EQ(count("IN_StockMxSM", "RsID", in), 1);
    EXPECT_EQ(count("OUT_StockMx", "RsID", out), 1);
    // Once the payments are taken back to entered, the document goes.
    Conn.execute("Update MM_PayAccount Set mState='IN'");
    Conn.execute("Update MM_RecAccount Set mState='IN'");
    EXPECT_TRUE(stock::DeleteDocument(Conn, purchases, in).done());
    EXPECT_TRUE(stock::DeleteDocument(Conn, deliveries, out).done());
    EXPECT_EQ(count("IN_Stock", "ID", in), 0);
    EXPECT_EQ(count("OUT_StockMx", "RsID", out), 0);
}

TEST_F(StockTest, AFailingStatementInTheMiddleLeavesLedgerAndDocumentAsBefore) {
    stockRow(line({}), 50, 10, 500);
    stockRow(line({}), 45, 10, 450);
    const QStringList before = ledger();
    // Makes the second update fail: the row of 50 passes, and the row of 45 raises the error while
    // the delivery is already half posted.
    Conn.execute("Create Trigger fail_45 Before Update On SH_Stock When New.SMNum=45 "
                 "Begin Select Raise(Abort, 'disk on fire'); End");
    const qint64 out = delivery({line({{50, 2}}), line({{45, 1}})});
    const PostResult r = stock::PostStockOut(Conn, out, Today, fineCodeStock, "BOB");
    // A database error is reported as failed, which is apart from refused, the answer to a broken
    // stock rule. The database's own text is carried in the message.
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.message.contains("disk on fire"));
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(state("OUT_Stock", out), "IN");
    EXPECT_EQ(Conn.transactionDepth(), 0);
    // The same for a purchase audit that adds rows.
    const qint64 in = purchase({line({{50, 2}}, "G5"), line({{45, 1}})});
    EXPECT_TRUE(stock::PostStockIn(Conn, in, Today, fineCodeStock, "ANN").failed());
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(state("IN_Stock", in), "IN");
}

// --- two workstations ---------------------------------------------------------

class TwoWorkstationsTest : public StockTest {
protected:
    // The base has to run first, as it provides the database file that the second connection
    // opens.
    void SetUp() override {
        StockTest::SetUp();
        other.open(databaseFile(), ModStart::DatabasePassword());
    }
    void TearDown() override {
        other.close();
        StockTest::TearDown();
    }
    // Runs both at once, each on its own connection and thread.
    template <class A, class B>
    static std::pair<PostResult, PostResult> race(A a, B b) {
        // Each thread writes only its own result, and both are read after the joins, so no lock is
        // needed. The callables must not share a connection.
        PostResult ra, rb;
        std::thread t1([&] { ra = a(); });
        std::thread t2([&] { rb = b(); });
        t1.join();
        t2.join();
        return {ra, rb};
    }
    platform::Connection other;
};

// Both workstations audit the same document, and exactly one may win. The loser has to get the
// ordinary message for a changed document and not a database error.
TEST_F(TwoWorkstationsTest, OneDocumentAuditedOnBothIsPostedOnce) {
    stockRow(line({}), 50, 100, 5000);
    // Which thread comes first varies from run to run, so the race is repeated. Each round may
    // take just one piece: 99 are left after the first and 80 after the last.
    for (int round = 0; round < 20; ++round) {
        const qint64 out = delivery({line({{50, 1}})});
        const auto [a, b] = race([&] { return stock::PostStockOut(Conn, out, Today, fineCodeStock, "ANN"); },
                                 [&] { return stock::PostStockOut(other, out, Today, fineCodeStock, "BOB"); });
        EXPECT_NE(a.done(), b.done());
        // Picks the result of the one that lost, whichever thread that was.
        EXPECT_EQ((a.done() ? b : a).message, stock::MsgDocChanged);
        EXPECT_EQ(rows()[0].pieces, 99 - round);
    }
}

// Two different documents want 6 + 6 = 12 of 10 pieces. If both read the stock before either
// wrote, both would pass and leave it at -2. One has to see what the other took and be refused,
// which leaves 10 - 6 = 4 pieces and 200.
TEST_F(TwoWorkstationsTest, TwoDeliveriesForTheLastPiecesNeverMakeStockNegative) {
    for (int round = 0; round < 20; ++round) {
        Conn.execute("Delete From SH_Stock");
        stockRow(line({}), 50, 10, 500);
        const qint64 a = delivery({line({{50, 6}})});
        const qint64 b = delivery({line({{50, 6}})});
        const auto [ra, rb] = race([&] { return stock::PostStockOut(Conn, a, Today, fineCodeStock, "ANN"); },
                                   [&] { return stock::PostStockOut(other, b, Today, fineCodeStock, "BOB"); });
        EXPECT_NE(ra.done(), rb.done());
        EXPECT_TRUE((ra.done() ? rb : ra).message.startsWith("库存数量不足:"));
        EXPECT_EQ(ledger(), QStringList({"红G1/50:4,200"}));
    }
}

}  // namespace
