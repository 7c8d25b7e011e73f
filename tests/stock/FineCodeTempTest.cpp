// Fine codes edited in per-user scratch rows and written back at the save;
// the workstation-and-user tag; pricing quantities.
#include "core/ModStart.h"
#include "platform/Recordset.h"
#include "platform/DbError.h"
#include "stock/FineCodeTemp.h"
#include "tests/stock/StockFixture.h"

namespace {

using namespace stock_test;

// The tags differ in both workstation and user. They fill the UserID column, which keeps one
// user's scratch rows apart from another's in the shared table.
const QString Ann = ModStart::UserTag("PC1", "001");
const QString Bob = ModStart::UserTag("PC2", "002");

class FineCodeTempTest : public StockTest {
protected:
    // A purchase with three lines of two, no and three fine codes.
    void SetUp() override {
        StockTest::SetUp();
        // The middle line has no rolls on purpose: the third line must still get code A3, so codes
        // follow the line's position and not the rolls found.
        doc = purchase({line({{50, 1}, {45, 2}}), line({}), line({{30, 1}, {31, 1}, {32, 1}})});
        other = purchase({line({{60, 1}})});
        lineIds = ids("Select ID From IN_StockMx Where RsID=? Order by ID", doc);
    }
    static QList<qint64> ids(const char* sql, qint64 id) {
        QList<qint64> out;
        platform::Recordset rs;
        rs.open(sql, Conn, {id});
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toLongLong();
        return out;
    }
    // Pairs each line ID with the code of its position: index 0 gives A1, index 2 gives A3. Taking
    // out a line other than the last would shift the codes after it away from those in the scratch
    // rows.
    QList<ModSub::LineCode> codes() const {
        QList<ModSub::LineCode> out;
        for (int i = 0; i < lineIds.size(); ++i) out.push_back({lineIds[i], ModSub::MxCode(i + 1)});
        return out;
    }
    // Reads the line IDs from the table instead of using lineIds, so that it works for either
    // document. A new document has no stored lines and passes an empty list.
    void prepare(const QString& user, qint64 id, bool isNew = false) {
        ModSub::PrepareFineCodeTemp(Conn, isNew, "IN_StockMxSM", "IN_StockMxSMTemp", id, user,
                                    isNew ? QList<qint64>() : ids("Select ID From IN_StockMx Where RsID=? Order by ID", id));
    }
    // Commits to doc whichever document the scratch rows were prepared from; the test with
    // leftover rows depends on this.
    void commit(const QString& user, const QList<qint64>& goneLines = {}) {
        ModSub::CommitFineCodeTemp(Conn, "IN_StockMxSMTemp", "IN_StockMxSM", doc, user, codes(), goneLines);
    }
    static QStringList scratch(const QString& user) {
        QStringList out;
        platform::Recordset rs;
        rs.open("Select * From IN_StockMxSMTemp Where UserID=? Order by ID", Conn, {user});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("MxCode") + ":" + stock::plainNumber(rs.number("SMNum")) + "x" +
                       stock::plainNumber(rs.number("nNum"));
        return out;
    }
    // One entry per roll in ID order, as line ID, length and pieces, with a plus sign at the end
    // when IsUp is set.
    static QStringList stored(qint64 id) {
        QStringList out;
        platform::Recordset rs;
        rs.open("Select * From IN_StockMxSM Where RsID=? Order by ID", Conn, {id});
        for (; !rs.eof(); rs.moveNext())
            out << QString::number(rs.value("RsMxID").toLongLong()) + ":" + stock::plainNumber(rs.number("SMNum")) +
                       "x" + stock::plainNumber(rs.number("nNum")) + (rs.value("IsUp").toBool() ? "+" : "");
        return out;
    }
    qint64 doc = 0, other = 0;
    QList<qint64> lineIds;
};

TEST_F(FineCodeTempTest, EditingCopiesTheFineCodesUnderTheirLineCodes) {
    prepare(Ann, doc);
    EXPECT_EQ(scratch(Ann), QStringList({"A1:50x1", "A1:45x2", "A3:30x1", "A3:31x1", "A3:32x1"}));
    // A new document starts with no scratch row of this user.
    prepare(Ann, 0, true);
    EXPECT_EQ(scratch(Ann), QStringList());
}

TEST_F(FineCodeTempTest, SaveWritesChangesAdditionsAndDeletionsBack) {
    const QList<qint64> before = ids("Select ID From IN_StockMxSM Where RsID=? Order by ID", doc);
    prepare(Ann, doc);
    // TID holds the ID of the stored roll a scratch row was copied from, so this edits the 50
    // roll. SMSum is kept in step by hand: 55 x 3 = 165.
    Conn.execute("Update IN_StockMxSMTemp Set SMNum=55, nNum=3, SMSum=165 Where UserID=? and TID=?", {Ann, before[0]});
    Conn.execute("Delete From IN_StockMxSMTemp Where UserID=? and TID=?", {Ann, before[1]});
    // No TID is given, which makes this an added roll and not a change to a stored one.
    Conn.execute("Insert into IN_StockMxSMTemp (MxCode, UserID, SMNum, nNum, SMSum) values ('A2', ?, 20, 4, 80)", {Ann});
    // Line 3 was deleted during the edit: its scratch rows went with it, and the
    // save deleted the line before it commits the rolls.
    Conn.execute("Delete From IN_StockMxSMTemp Where UserID=? and MxCode='A3'", {Ann});
    // Taking the last ID leaves codes() with A1 and A2 only; the deleted line reaches the commit
    // through goneLines instead.
    const qint64 line3 = lineIds.takeLast();
    Conn.execute("Delete From IN_StockMx Where ID=?", {line3});
    commit(Ann, {line3});
    const QString l1 = QString::number(lineIds[0]), l2 = QString::number(lineIds[1]);
    EXPECT_EQ(stored(doc), QStringList({l1 + ":55x3+", l2 + ":20x4+"}));
    EXPECT_EQ(ids("Select ID From IN_StockMxSM Where RsID=? Order by ID", doc).first(), before[0]) << "kept its ID";
    EXPECT_EQ(stored(other).size(), 1);
    // Saving leaves the scratch rows in place.
    EXPECT_EQ(scratch(Ann).size(), 2);
}

// A roll an earlier version left under no line of its document (its line
// deleted while the roll stayed) is no roll of a line this save writes or
// deletes: it stays as it was stored.
TEST_F(FineCodeTempTest, ARollAnEarlierVersionLeftWithoutItsLineStays) {
    Conn.execute("Insert into IN_StockMxSM (RsID, RsMxID, SMNum, nNum, SMSum) values (?, 999999, 70, 2, 140)", {doc});
    const QStringList before = stored(doc);
    prepare(Ann, doc);
    commit(Ann);
    QStringList after = stored(doc);
    // The IsUp mark is dropped from both sides because a commit may set it; line, length and
    // pieces are what must stay equal.
    for (QString& row : after) row.remove(u'+');
    QStringList expected = before;
    for (QString& row : expected) row.remove(u'+');
    EXPECT_EQ(after, expected);
}

TEST_F(FineCodeTempTest, TwoUsersOnOneDocumentKeepTheirOwnScratchRows) {
    prepare(Ann, doc);
    prepare(Bob, doc);
    Conn.execute("Update IN_StockMxSMTemp Set nNum=9, SMSum=450 Where UserID=? and MxCode='A1' and SMNum=50", {Bob});
    prepare(Ann, doc);  // Ann starts over: Bob's edit stays his
    EXPECT_EQ(scratch(Bob).first(), "A1:50x9");
    EXPECT_EQ(scratch(Ann).first(), "A1:50x1");
    commit(Bob);
    EXPECT_EQ(stored(doc).first(), QString::number(lineIds[0]) + ":50x9+");
    EXPECT_EQ(scratch(Ann).size(), 5);
}

TEST_F(FineCodeTempTest, CommitNeverTouchesAnotherDocumentsFineCodes) {
    // Scratch rows left over from editing the other document.
    prepare(Ann, other);
    // These rows carry the TID of the other document's roll and the code A1, which doc has as
    // well. A commit matching on TID alone would turn the stored 60x1 into 1x1.
    Conn.execute("Update IN_StockMxSMTemp Set SMNum=1, nNum=1, SMSum=1 Where UserID=?", {Ann});
    commit(Ann);
    EXPECT_EQ(stored(other), QStringList({QString::number(ids("Select ID From IN_StockMx Where RsID=?", other)[0]) +
                                          ":60x1"}));
}

TEST_F(FineCodeTempTest, ACommitThatFailsChangesNothing) {
    prepare(Ann, doc);
    Conn.execute("Insert into IN_StockMxSMTemp (MxCode, UserID, SMNum, nNum, SMSum) values ('A2', ?, 20, 4, 80)", {Ann});
    const QStringList before = stored(doc);
    // In SQLite, Abort undoes only the failing statement, so whatever the commit wrote before this
    // insert has to be rolled back by the commit's own handling.
    Conn.execute("Create Trigger no_insert Before Insert On IN_StockMxSM Begin Select Raise(Abort, 'full'); End");
    EXPECT_THROW(commit(Ann), platform::DbError);
    EXPECT_EQ(stored(doc), before);
}

TEST(UserTagTest, NoTwoWorkstationsAndUsersShareATag) {
    EXPECT_EQ(ModStart::UserTag("PC1", "23"), "PC1/23");
    // Without a separator both would read PC123.
    EXPECT_NE(ModStart::UserTag("PC1", "23"), ModStart::UserTag("PC12", "3"));
    // A plain slash in a name would make both A/B/1, so the slash inside a name has to be escaped.
    EXPECT_NE(ModStart::UserTag("A/B", "1"), ModStart::UserTag("A", "B/1"));
    // The percent sign needs escaping too, or a name that already contains %2F would equal the
    // escaped form of A/B.
    EXPECT_NE(ModStart::UserTag("A%2FB", "1"), ModStart::UserTag("A/B", "1"));
}

class PricingQtyTest : public StockTest {};

TEST_F(PricingQtyTest, ConvertsByTheRateUnlessTheUnitsAgree) {
    Conn.execute("Insert into BS_Material (mName, mSpec, Unit, InUnit, mRate) values "
                 "('A','1','米',' 米 ',2), ('B','1','m','M',2), ('C','1','米','',2), ('D','1','米','码',0), "
                 "('E''s','1','米','码',3)");
    // A and B keep 5 despite a rate of 2, since units are compared without outer blanks or case.
    // D's rate of 0 gives 0, E's gives 5 x 3 = 15 and also checks an apostrophe in the name, and
    // an unknown material keeps its quantity.
    const struct {
        const char* name;
        double quantity, pricing;
    } cases[] = {
        {"全棉布", 25.5, 27.8868}, {"A", 5, 5}, {"B", 5, 5}, {"C", 5, 5}, {"D", 5, 0}, {"E's", 5, 15}, {"无此布", 5, 5},
    };
    for (const auto& c : cases) {
        const QString spec = QString(c.name) == "全棉布" ? "40S" : "1";
        EXPECT_DOUBLE_EQ(ModSub::ToPricingQty(Conn, c.name, spec, c.quantity), c.pricing) << c.name;
    }
}

}  // namespace
