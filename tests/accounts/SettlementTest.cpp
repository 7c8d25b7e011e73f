// The audit of payments and receipts and its undoing, on documents stored directly.
#include "tests/accounts/SettlementFixture.h"

#include "core/ModStart.h"
#include "platform/DbError.h"
#include "stock/StockDocuments.h"
#include "stock/StockPostings.h"

#include <atomic>
#include <functional>
#include <thread>

#include <QTemporaryDir>

using accounts::ApplySettlement;
using accounts::UnapplySettlement;

namespace {

class SettlementTest : public SettlementFixture {
protected:
    // Audits with the fixture's date and one fixed name, which the first audit test looks for in
    // the header.
    accounts::SettleResult apply(accounts::SettleKind kind, qint64 id) {
        return ApplySettlement(Conn, kind, id, Today, QStringLiteral("张会计"));
    }

};

TEST_F(SettlementTest, StateRuleByCents) {
    // A paid sum above 0 is what moves a document off "AO", so a discount of the whole 1000 leaves
    // it there. From then on paid plus discount decides: 900 + 99.99 is a cent short of 1000 and
    // gives "DO", while 900 + 100 gives "KO", as does paying more than the total.
    const struct {
        double total, paid, discount;
        const char* state;
    } cases[] = {
        {1000, 0, 0, "AO"},   {1000, 0, 1000, "AO"},   {1000, -5, 0, "AO"},    {1000, 0.01, 0, "DO"},
        {1000, 900, 99.99, "DO"}, {1000, 900, 100, "KO"}, {1000, 1200, 0, "KO"},
        {0.3, 0.1, 0.2, "KO"},  // no double-precision remainder keeps it open
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounts::SettledState(c.total, c.paid, c.discount), c.state)
            << c.total << " " << c.paid << " " << c.discount;
}

TEST_F(SettlementTest, PartlyFullyDiscountOnlyAndSeveralDocumentsOnOnePayment) {
    const qint64 a = purchase("RK261201001", 1000);
    // Starts partly settled: 500.5 less 200 paid and 0.5 discount leaves 300 open, which the
    // second line below closes with 0.3 + 299.7.
    const qint64 b = purchase("RK261201002", 500.5, "华纺", "DO", 200, 0.5);
    const qint64 c = purchase("RK261201003", 300);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 400},       // part
                                               {b, "RK261201002", 0.3, 299.7},   // the rest, in cents
                                               {c, "RK261201003", 300, 0}});     // discount only
    ASSERT_TRUE(apply(Pay, pay));
    EXPECT_EQ(doc(Pay, a), (Doc{400, 0, "DO"}));
    // The line is added to what was there: 200 + 299.7 paid and 0.5 + 0.3 discount make 500.5, the
    // whole total.
    EXPECT_EQ(doc(Pay, b), (Doc{499.7, 0.8, "KO"}));
    EXPECT_EQ(doc(Pay, c), (Doc{0, 300, "AO"}));  // a discount alone settles nothing paid
    EXPECT_EQ(headerState(Pay, pay), "AO");
    EXPECT_EQ(Conn.scalar("Select ApplyMan From MM_PayAccount Where ID=?", {pay}).toString(), "张会计");
    EXPECT_EQ(Conn.scalar("Select ApplyDate From MM_PayAccount Where ID=?", {pay}).toString(), "2026-12-17");
}

TEST_F(SettlementTest, UnapplyPutsBackTheExactFormerSumsAndStates) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 b = purchase("RK261201002", 100.1);
    const qint64 first = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 300.1}});
    ASSERT_TRUE(apply(Pay, first));
    // Kept to show that undoing the second payment leads back to the state between the two, not to
    // an untouched document.
    const Doc afterFirst = doc(Pay, a);
    const qint64 second = settleDoc(Pay, "华纺", {{a, "RK261201001", 99.9, 600}, {b, "RK261201002", 0.1, 100}});
    ASSERT_TRUE(apply(Pay, second));
    // 300.1 + 600 paid and 99.9 discount add up to exactly 1000, hence "KO".
    EXPECT_EQ(doc(Pay, a), (Doc{900.1, 99.9, "KO"}));
    ASSERT_TRUE(UnapplySettlement(Conn, Pay, second));
    // The undoing has to subtract at cents: a remainder of a double subtraction would fail this
    // exact comparison.
    EXPECT_EQ(doc(Pay, a), afterFirst);
    EXPECT_EQ(doc(Pay, a), (Doc{300.1, 0, "DO"}));
    EXPECT_EQ(doc(Pay, b), (Doc{0, 0, "AO"}));
    EXPECT_EQ(headerState(Pay, second), "IN");
    // The date must go back to NULL, while the name on the next check may be NULL or empty, since
    // both read as an empty text.
    EXPECT_TRUE(Conn.scalar("Select ApplyDate From MM_PayAccount Where ID=?", {second}).isNull());
    EXPECT_EQ(Conn.scalar("Select ApplyMan From MM_PayAccount Where ID=?", {second}).toString(), "");
    // The payments are taken back in reverse order here, and with the last one gone the purchase
    // is as it was first stored.
    ASSERT_TRUE(UnapplySettlement(Conn, Pay, first));
    EXPECT_EQ(doc(Pay, a), (Doc{0, 0, "AO"}));
}

TEST_F(SettlementTest, ReceiptsSettleDeliveries) {
    const qint64 d = delivery("TK261202001", 880);
    // 80 discount and 800 received close the 880, so the receipt side follows the same state rule
    // as payments.
    const qint64 rec = settleDoc(Rec, "李记", {{d, "TK261202001", 80, 800}});
    ASSERT_TRUE(apply(Rec, rec));
    EXPECT_EQ(doc(Rec, d), (Doc{800, 80, "KO"}));
    EXPECT_EQ(headerState(Rec, rec), "AO");
    ASSERT_TRUE(UnapplySettlement(Conn, Rec, rec));
    EXPECT_EQ(doc(Rec, d), (Doc{0, 0, "AO"}));
}

TEST_F(SettlementTest, ADocumentWithoutLinesIsAuditedAlone) {
    // With no lines there is no document to post to, so the header's state is all that changes.
    const qint64 pay = settleDoc(Pay, "华纺", {});
    ASSERT_TRUE(apply(Pay, pay));
    EXPECT_EQ(headerState(Pay, pay), "AO");
}

// A negative amount takes money back; bound as a value it never turns into "--".
TEST_F(SettlementTest, NegativeAmountLowersThePaidSum) {
    // Starts at 500 paid, so the -100 leaves 400, which is still above 0 and keeps the state at
    // "DO". Undoing it adds the 100 again.
    const qint64 a = purchase("RK261201001", 1000, "华纺", "DO", 500, 0);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, -100}});
    ASSERT_TRUE(apply(Pay, pay));
    EXPECT_EQ(doc(Pay, a), (Doc{400, 0, "DO"}));
    ASSERT_TRUE(UnapplySettlement(Conn, Pay, pay));
    EXPECT_EQ(doc(Pay, a), (Doc{500, 0, "DO"}));
}

// Each refusal changes nothing: the payment stays as it was and so do the
// documents, also those its earlier lines had already posted to.
TEST_F(SettlementTest, RefusalsOfTheAuditChangeNothing) {
    // Each case builds its own payment in make and returns its ID; ok is the ID of a sound
    // purchase of 1000 that must come out untouched. The message is compared whole, so a refusal
    // for another reason fails the test.
    const struct {
        const char* name;
        std::function<qint64(SettlementTest&, qint64 ok)> make;
        const char* message;
    } cases[] = {
        {"more than is open",
         [](SettlementTest& t, qint64) {
             // Open is 100 - 60 - 0.01 = 39.99, so a payment of 40 is too much by a single cent.
             const qint64 b = t.purchase("RK261201002", 100, "华纺", "DO", 60, 0.01);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 40}});
         },
         "入库单:RK261201002本次结算40,超过未结金额39.99,不能审核!"},
        {"named twice",
         [](SettlementTest& t, qint64 ok) {
             // The two lines of 10 would fit easily into the open 1000; it is the repetition that
             // is refused, and the message counts it.
             return t.settleDoc(Pay, "华纺", {{ok, "RK261201001", 0, 10}, {ok, "RK261201001", 0, 10}});
         },
         "入库单:RK261201001在本付款单中出现了2次,不能审核!"},
        {"gone",
         [](SettlementTest& t, qint64) { return t.settleDoc(Pay, "华纺", {{999, "RK261201009", 0, 10}}); },
         "入库单:RK261201009已被删除,不能审核!"},
        {"back to IN",
         [](SettlementTest& t, qint64) {
             const qint64 b = t.purchase("RK261201002", 100, "华纺", "IN");
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 10}});
         },
         "入库单:RK261201002已反审为未审核,不能审核!"},
        {"another document under that id",
         [](SettlementTest& t, qint64) {
             // The ID leads to an existing purchase, but the line carries another number, so
             // matching by ID alone would post to the wrong document.
             const qint64 b = t.purchase("RK261201002", 100);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201077", 0, 10}});
         },
         "入库单:RK261201077已被修改,不能审核!"},
        {"another supplier's document",
         [](SettlementTest& t, qint64) {
             // The number matches here and the supplier does not, so the audit has to compare the
             // party as well.
             const qint64 b = t.purchase("RK261201002", 100, "别家");
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 10}});
         },
         "入库单:RK261201002已被修改,不能审核!"},
        {"already audited",
         [](SettlementTest& t, qint64 ok) {
             return t.settleDoc(Pay, "华纺", {{ok, "RK261201001", 0, 10}}, "AO");
         },
         "该付款单已审核,不能重复审核!"},
        {"deleted", [](SettlementTest&, qint64) { return qint64(4242); }, "该付款单已被删除,请刷新后再操作!"},
        // Past 2^63 cents a line's amount would turn hugely negative and pass as small.
        {"paid past the bound of money",
         [](SettlementTest& t, qint64) {
             // 9.3e16 is 9.3e18 in cents, just above 2^63, which is about 9.22e18.
             const qint64 b = t.purchase("RK261201002", 1000);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 9.3e16}});
         },
         "入库单:RK261201002的本次结算金额超出范围,不能审核!"},
        {"discount of 1e308",
         [](SettlementTest& t, qint64) {
             // Multiplied by 100 for cents this exceeds the largest double and becomes infinite,
             // so the range has to be checked before any conversion to an integer.
             const qint64 b = t.purchase("RK261201002", 1000);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 1e308, 0}});
         },
         "入库单:RK261201002的本次结算金额超出范围,不能审核!"},
        {"a document total past the bound",
         [](SettlementTest& t, qint64) {
             // Here the line is an ordinary 10 and the stored total is out of range, which has its
             // own message without the words for the line's amount.
             const qint64 b = t.purchase("RK261201002", 1e300);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 10}});
         },
         "入库单:RK261201002的金额超出范围,不能审核!"},
        // Amounts are judged at cents: 999999999999.995 is 10^12 in cents.
        {"a document total reaching the bound at cents",
         [](SettlementTest& t, qint64) {
             const qint64 b = t.purchase("RK261201002", 999999999999.995);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 10}});
         },
         "入库单:RK261201002的金额超出范围,不能审核!"},
        {"paid reaching the bound at cents",
         [](SettlementTest& t, qint64) {
             const qint64 b = t.purchase("RK261201002", 1000);
             return t.settleDoc(Pay, "华纺", {{b, "RK261201002", 0, 999999999999.995}});
         },
         "入库单:RK261201002的本次结算金额超出范围,不能审核!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same document numbers, so each one starts from empty tables.
        Conn.execute("Delete From IN_Stock");
        Conn.execute("Delete From MM_PayAccount");
        Conn.execute("Delete From MM_PayAccountMx");
        const qint64 ok = purchase("RK261201001", 1000);
        // The first line posts fine before the faulty one is reached (mPNo order).
        const qint64 pay = c.make(*this, ok);
        // Three cases go without the extra line. In "named twice" it would raise the count in the
        // message to 3, in "already audited" the purchase already has a line, and in "deleted"
        // there is no header for it to belong to.
        if (std::string(c.name) != "named twice" && std::string(c.name) != "already audited" &&
            std::string(c.name) != "deleted")
            Conn.execute("Insert into MM_PayAccountMx (RsID, InSkID, mPNo, RealSum) values (?,?,'RK261201001',500)",
                         {pay, ok});
        // For the deleted payment this is an empty text, and it has to be empty afterwards too.
        const QString before = headerState(Pay, pay);
        const accounts::SettleResult r = apply(Pay, pay);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        // In the cases with the extra line, 500 had been posted to this purchase before the
        // refusal, so a sum of 0 shows that the posting was rolled back.
        EXPECT_EQ(doc(Pay, ok), (Doc{0, 0, "AO"}));
        EXPECT_EQ(headerState(Pay, pay), before);
        // A refusal must also end its transaction, or the next case would run inside it.
        EXPECT_EQ(Conn.transactionDepth(), 0);
    }
}

// A line amount stored as a text that is no number is refused, naming the
// document, the column and the text, not read as 0; a blank one is 0. The
// refusal changes nothing, also on documents that earlier lines had reached.
TEST_F(SettlementTest, AStoredLineAmountThatIsNoNumberIsRefusedNamingIt) {
    // The column names and the wording differ between payments and receipts, so both kinds are
    // listed. "12元" and "1,0" begin with digits: reading just the leading number would accept them
    // as 12 and 1.
    const struct {
        accounts::SettleKind kind;
        const char* column;
        const char* stored;
        const char* message;  // "" when the audit goes through
    } cases[] = {
        {Pay, "RealSum", "abc", "入库单:RK261201002的实付金额“abc”不是数字,不能审核!"},
        {Pay, "ConvertSum", "12元", "入库单:RK261201002的折扣金额“12元”不是数字,不能审核!"},
        {Rec, "RealSum", "abc", "出货单:RK261201002的实收金额“abc”不是数字,不能审核!"},
        {Rec, "ConvertSum", "1,0", "出货单:RK261201002的折让金额“1,0”不是数字,不能审核!"},
        {Pay, "RealSum", "", ""},
        {Rec, "ConvertSum", " ", ""},
    };
    for (const auto& c : cases) {
        const accounts::SettleNames& n = accounts::Names(c.kind);
        SCOPED_TRACE(n.header.toStdString() + " " + c.column + " " + c.stored);
        for (const QString& table : {n.docTable, n.header, n.lines}) Conn.execute("Delete From " + table);
        const bool pay = c.kind == Pay;
        // The delivery is given the supplier's name as its customer, because the settlement below
        // uses one party for both kinds.
        const qint64 ok = pay ? purchase("RK261201001", 1000) : delivery("RK261201001", 1000, "华纺");
        const qint64 bad = pay ? purchase("RK261201002", 1000) : delivery("RK261201002", 1000, "华纺");
        // The first line posts before the second is reached (mPNo order).
        const qint64 id = settleDoc(c.kind, "华纺", {{ok, "RK261201001", 0, 500}, {bad, "RK261201002", 10, 100}});
        // Selecting by the linked document changes the second line and leaves the first one sound.
        // The text goes in by an update because Line holds its amounts as doubles.
        Conn.execute(QStringLiteral("Update %1 Set %2=? Where %3=?").arg(n.lines, c.column, n.linkField),
                     {QString::fromUtf8(c.stored), bad});
        const accounts::SettleResult r = apply(c.kind, id);
        if (*c.message) {
            EXPECT_FALSE(r.done);
            EXPECT_EQ(r.message, QString::fromUtf8(c.message));
            EXPECT_EQ(doc(c.kind, ok), (Doc{0, 0, "AO"}));
            EXPECT_EQ(doc(c.kind, bad), (Doc{0, 0, "AO"}));
            EXPECT_EQ(headerState(c.kind, id), "IN");
        } else {
            ASSERT_TRUE(r.done) << r.message.toStdString();
            const bool paidBlank = std::string(c.column) == "RealSum";
            // The blank column counts as 0 and the other keeps its amount. A blank paid sum leaves
            // the discount of 10 alone, hence "AO"; a blank discount leaves 100 paid, hence "DO".
            EXPECT_EQ(doc(c.kind, bad), (Doc{paidBlank ? 0.0 : 100.0, paidBlank ? 10.0 : 0.0, paidBlank ? "AO" : "DO"}));
        }
        EXPECT_EQ(Conn.transactionDepth(), 0);
    }
}

// An amount turned into text after the audit cannot be taken back as 0 either.
TEST_F(SettlementTest, AStoredLineAmountThatIsNoNumberIsNotUnaudited) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 100}});
    ASSERT_TRUE(apply(Pay, pay));
    // Changed after the audit had posted 100. Taking it back as 0 would reopen the payment and
    // leave those 100 on the purchase.
    Conn.execute("Update MM_PayAccountMx Set RealSum='abc' Where RsID=?", {pay});
    const accounts::SettleResult r = UnapplySettlement(Conn, Pay, pay);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "入库单:RK261201001的实付金额“abc”不是数字,不能反审!");
    EXPECT_EQ(doc(Pay, a), (Doc{100, 0, "DO"}));
    EXPECT_EQ(headerState(Pay, pay), "AO");
}

// A negative payment leaves the purchase's paid sum at -5: the purchase still
// keeps its audit while the payment names it, so the payment can always be
// taken back, and then the purchase can be un-audited and deleted.
TEST_F(SettlementTest, ANegativePaymentKeepsItsPurchaseAudited) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 d = delivery("TK261202001", 1000);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, -5}});
    // The receipt covers the other column: a discount of -2 with nothing received.
    const qint64 rec = settleDoc(Rec, "李记", {{d, "TK261202001", -2, 0}});
    // The refusals below quote these codes, and settleDoc stores none. No condition is needed, as
    // each table holds one row.
    Conn.execute("Update MM_PayAccount Set PayCode='MD261217001'");
    Conn.execute("Update MM_RecAccount Set RecCode='MR261217001'");
    ASSERT_TRUE(apply(Pay, pay));
    ASSERT_TRUE(apply(Rec, rec));
    // The state is "AO", the same as for a purchase that no payment has touched, so the state
    // alone cannot tell that a payment rests on it.
    ASSERT_EQ(doc(Pay, a), (Doc{-5, 0, "AO"}));
    const stock::Switches sw{false, false};
    // Both refusals name the settling document, which tells the user what has to be taken back
    // first.
    EXPECT_EQ(stock::UnpostStockIn(Conn, a, sw).message, "该单据已被付款单MD261217001结算,不能反审!");
    EXPECT_EQ(stock::UnpostStockOut(Conn, d, Today, sw).message, "该单据已被收款单MR261217001结算,不能反审!");
    EXPECT_EQ(doc(Pay, a), (Doc{-5, 0, "AO"}));
    ASSERT_TRUE(UnapplySettlement(Conn, Pay, pay));
    ASSERT_TRUE(UnapplySettlement(Conn, Rec, rec));
    EXPECT_EQ(doc(Pay, a), (Doc{0, 0, "AO"}));
    // The order matters: the settlements are undone first, then the audits of the goods documents,
    // and deletion comes last.
    ASSERT_TRUE(stock::UnpostStockIn(Conn, a, sw).done());
    ASSERT_TRUE(stock::UnpostStockOut(Conn, d, Today, sw).done());
    EXPECT_TRUE(stock::DeleteDocument(Conn, stock::Spec(stock::DocKind::Purchase), a).done());
    EXPECT_TRUE(stock::DeleteDocument(Conn, stock::Spec(stock::DocKind::Delivery), d).done());
}

TEST_F(SettlementTest, RefusalsOfTheUnauditChangeNothing) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 b = purchase("RK261201002", 1000);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 100}, {b, "RK261201002", 0, 200}});
    // Nothing has been posted yet, so an undoing that went ahead would subtract 100 and 200 from
    // sums of 0.
    EXPECT_EQ(UnapplySettlement(Conn, Pay, pay).message, "该付款单未审核,不能反审!");
    ASSERT_TRUE(apply(Pay, pay));
    // The purchase was taken back to "IN" behind the payment's back.
    Conn.execute("Update IN_Stock Set mState='IN' Where ID=?", {b});
    const accounts::SettleResult r = UnapplySettlement(Conn, Pay, pay);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "入库单:RK261201002已反审为未审核,不能反审!");
    // The first purchase has no fault of its own, yet it keeps its 100: the payment is taken back
    // whole or not at all.
    EXPECT_EQ(doc(Pay, a), (Doc{100, 0, "DO"}));
    EXPECT_EQ(headerState(Pay, pay), "AO");
    // The payment's line still holds the ID of the removed row, and the message changes from
    // un-audited to deleted.
    Conn.execute("Delete From IN_Stock Where ID=?", {b});
    EXPECT_EQ(UnapplySettlement(Conn, Pay, pay).message, "入库单:RK261201002已被删除,不能反审!");
    EXPECT_EQ(doc(Pay, a), (Doc{100, 0, "DO"}));
}

TEST_F(SettlementTest, MismatchedLinesCompareInCents) {
    // The cells are texts as a grid holds them: row, number, payable, discount, paid. Row 2 fails
    // because 50 + 900 is 950 and not 1000. Row 3 fails because its blank discount counts as 0,
    // and it is shown blank in the message. Row 4 agrees, as 50 + 50.5 is 100.5.
    const std::vector<accounts::LineCells> lines = {
        {1, "RK1", "0.3", "0.1", "0.2"},        // agrees, though 0.1 + 0.2 is not 0.3 in doubles
        {2, "RK120601003", "1000", "50", "900"},
        {3, "RK3", "100.5", "", "100"},
        {4, "RK4", "100.5", "50", "50.5"},
    };
    EXPECT_EQ(accounts::MismatchedLines(lines),
              "第2行,入库单:RK120601003:应付:1000;折扣:50;实付:900 与实付不符\r\n"
              "第3行,入库单:RK3:应付:100.5;折扣:;实付:100 与实付不符");
    // An empty text means that the lines agree, so a caller can test for that.
    EXPECT_EQ(accounts::MismatchedLines({lines[0]}), "");
}

TEST_F(SettlementTest, DeleteOnlyWhileEntered) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 entered = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 100}});
    // Stored as "AO" without an audit having run, which suffices because the refusal goes by the
    // header's state.
    const qint64 audited = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 100}}, "AO");
    EXPECT_EQ(accounts::DeleteSettleDoc(Conn, Pay, audited).message, "该付款单已审核,不能删除!");
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx Where RsID=?", {audited}).toInt(), 1);
    ASSERT_TRUE(accounts::DeleteSettleDoc(Conn, Pay, entered));
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount Where ID=?", {entered}).toInt(), 0);
    // The lines have to go together with their header, or they would stay behind naming a payment
    // that no longer exists.
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx Where RsID=?", {entered}).toInt(), 0);
}

TEST_F(SettlementTest, KeysBecomeWholeNumbersOrNothing) {
    // Slashes and commas both separate keys, and the order given is kept.
    EXPECT_EQ(accounts::IdList(accounts::WholeIds("12/15/20")), "12,15,20");
    EXPECT_EQ(accounts::IdList(accounts::WholeIds("112,12")), "112,12");
    EXPECT_TRUE(accounts::WholeIds("1) or (1=1").empty());
    // One part that is no plain whole number empties the whole list; the valid 3 is not returned
    // by itself.
    EXPECT_TRUE(accounts::WholeIds("3,-4").empty());
    EXPECT_TRUE(accounts::WholeIds("").empty());
}

// Two workstations audit the same payment at once: one settles it, the other
// waits for the first one's transaction, finds the payment audited and posts
// nothing, so the purchase is paid once.
TEST_F(SettlementTest, TwoConnectionsSettleOnce) {
    const qint64 a = purchase("RK261201001", 1000);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 600}});
    std::atomic<int> ready{0};
    // Each thread writes its own slot, and the slots are read after both joins, so they need no
    // lock.
    accounts::SettleResult results[2];
    // Each thread opens a connection of its own on the same file, as two programs would; sharing
    // Conn would not bring two transactions into conflict.
    auto workstation = [&](int k) {
        platform::Connection own;
        own.open(databaseFile(), ModStart::DatabasePassword());
        // Counted after opening, so that both threads wait until the other is connected and then
        // start their audits close together.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        results[k] = ApplySettlement(own, Pay, pay, Today, k == 0 ? "甲" : "乙");
        own.close();
    };
    std::thread first(workstation, 0), second(workstation, 1);
    // Both joins come before the checks, and the threads use locals of this test by reference, so
    // they must end before it does.
    first.join();
    second.join();
    // Exactly one audit succeeds, but which one is left to chance, so the refused result is picked
    // out below.
    EXPECT_NE(results[0].done, results[1].done);
    const accounts::SettleResult& refused = results[0].done ? results[1] : results[0];
    // A second 600 would also exceed the 400 still open, so the message matters: it shows that the
    // refusal came from the payment's state and not from the amount.
    EXPECT_EQ(refused.message, "该付款单已审核,不能重复审核!");
    EXPECT_EQ(doc(Pay, a), (Doc{600, 0, "DO"}));
    EXPECT_EQ(headerState(Pay, pay), "AO");
}

}  // namespace
