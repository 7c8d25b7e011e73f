// Document numbers: the day's counter, its growth past 999, deletions, and two
// workstations saving at once.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/DbError.h"
#include "stock/DocNumbers.h"
#include "tests/support/TestSupport.h"

namespace {

const QDate Today(2026, 12, 17);

class DocNumbersTest : public testing_support::ProgramFolderTest {
protected:
    void addPurchase(const QString& number, const QString& made = QStringLiteral("2026-12-17")) {
        Conn.execute("Insert into IN_Stock (mPNo, MakeDate, mState) values (?,?,'IN')", {number, made});
    }
    QString next() { return ModSub::NewDocNo(Conn, "RK", "IN_Stock", "mPNo", Today); }
};

TEST_F(DocNumbersTest, CounterFollowsTheLargestNumberOfTheDay) {
    EXPECT_EQ(next(), "RK261217001");
    // Asking twice without a save gives the same number twice.
    EXPECT_EQ(next(), "RK261217001");
    addPurchase("RK261217003");
    addPurchase("RK261217007");
    addPurchase("RK261216009", "2026-12-16");  // yesterday's
    addPurchase("TK261217020");                // another kind of number in the same table
    addPurchase("RK261217X99");                // typed by hand: no counter
    EXPECT_EQ(next(), "RK261217008");
    EXPECT_EQ(ModSub::NewDocNo(Conn, "RK", "IN_Stock", "mPNo", Today.addDays(-1)), "RK261216010");
    // Every table counts on its own.
    EXPECT_EQ(ModSub::NewDocNo(Conn, "TK", "OUT_Stock", "mPNo", Today), "TK261217001");
    EXPECT_EQ(ModSub::NewDocNo(Conn, "MD", "MM_PayAccount", "PayCode", Today), "MD261217001");
    EXPECT_EQ(ModSub::NewDocNo(Conn, "MR", "MM_RecAccount", "RecCode", Today), "MR261217001");
}

TEST_F(DocNumbersTest, ADocumentRedatedElsewhereStillHoldsItsNumber) {
    addPurchase("RK261217004", "2026-11-30");
    EXPECT_EQ(next(), "RK261217005");
}

TEST_F(DocNumbersTest, TheThousandthNumberHasFourDigitsAndCountingGoesOn) {
    addPurchase("RK261217999");
    EXPECT_EQ(next(), "RK2612171000");
    addPurchase("RK2612171000");
    EXPECT_EQ(next(), "RK2612171001");
}

TEST_F(DocNumbersTest, DeletionNeverMakesANumberRepeat) {
    for (const char* n : {"RK261217001", "RK261217002", "RK261217003"}) addPurchase(n);
    // A count of the day's documents would give 003 again here.
    Conn.execute("Delete From IN_Stock Where mPNo='RK261217002'");
    EXPECT_EQ(next(), "RK261217004");
    // With 001 alone left, the deleted numbers are free again.
    Conn.execute("Delete From IN_Stock Where mPNo='RK261217003'");
    EXPECT_EQ(next(), "RK261217002");
}

TEST_F(DocNumbersTest, UniqueIndexRefusesARepeatInEveryDocumentTable) {
    const struct {
        const char* table;
        const char* field;
    } tables[] = {{"IN_Stock", "mPNo"}, {"OUT_Stock", "mPNo"}, {"MM_PayAccount", "PayCode"}, {"MM_RecAccount", "RecCode"}};
    for (const auto& t : tables) {
        const QString insert = QStringLiteral("Insert into %1 (%2) values ('XX261217001')").arg(t.table, t.field);
        Conn.execute(insert);
        EXPECT_THROW(Conn.execute(insert), platform::DbError) << t.table;
        EXPECT_THROW(Conn.execute(QStringLiteral("Insert into %1 (%2) values ('xx261217001')").arg(t.table, t.field)),
                     platform::DbError)
            << t.table << ": numbers compare without case";
    }
}

TEST_F(DocNumbersTest, ClaimKeepsAFreeNumberAndMovesOnFromATakenOne) {
    addPurchase("RK261217001");
    const qint64 own = Conn.lastInsertId();
    // Re-saving a stored document keeps its own number.
    EXPECT_EQ(ModSub::ClaimDocNo(Conn, "RK", "IN_Stock", "mPNo", Today, "RK261217001", own), "RK261217001");
    // A free number stays as the form showed it, even from the day before.
    EXPECT_EQ(ModSub::ClaimDocNo(Conn, "RK", "IN_Stock", "mPNo", Today, "RK261216005", 0), "RK261216005");
    // A taken one moves on; an empty one is given.
    EXPECT_EQ(ModSub::ClaimDocNo(Conn, "RK", "IN_Stock", "mPNo", Today, "RK261217001", 0), "RK261217002");
    EXPECT_EQ(ModSub::ClaimDocNo(Conn, "RK", "IN_Stock", "mPNo", Today, "", 0), "RK261217002");
}

TEST_F(DocNumbersTest, TwoWorkstationsSavingOneShownNumberStoreTwoNumbers) {
    platform::Connection other;
    other.open(databaseFile(), ModStart::DatabasePassword());
    // Both pressed `new` before either saved: both show the same number.
    const QString shown = next();
    ASSERT_EQ(ModSub::NewDocNo(other, "RK", "IN_Stock", "mPNo", Today), shown);
    auto save = [&](platform::Connection& conn) {
        platform::Transaction t(conn);
        const QString number = ModSub::ClaimDocNo(conn, "RK", "IN_Stock", "mPNo", Today, shown, 0);
        conn.execute("Insert into IN_Stock (mPNo, MakeDate, mState) values (?,?,'IN')", {number, Today});
        t.commit();
        return number;
    };
    EXPECT_EQ(save(Conn), "RK261217001");
    EXPECT_EQ(save(other), "RK261217002");
    EXPECT_EQ(Conn.scalar("Select count(*) From IN_Stock").toInt(), 2);
}

TEST_F(DocNumbersTest, NamesThatAreNotPlainNamesAreRefused) {
    EXPECT_THROW(ModSub::NewDocNo(Conn, "RK", "IN_Stock;drop table RsUser", "mPNo", Today), platform::DbError);
    EXPECT_THROW(ModSub::NewDocNo(Conn, "RK", "IN_Stock", "mPNo from RsUser--", Today), platform::DbError);
    EXPECT_THROW(ModSub::NewDocNo(Conn, "R%", "IN_Stock", "mPNo", Today), platform::DbError);
}

}  // namespace
