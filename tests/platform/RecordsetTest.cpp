/*
 * Exercises platform::Recordset through the shared connection Conn: moving, finding, filtering,
 * sorting, editing and the storage behind large results. A recordset works on a snapshot taken by
 * open, so tests change the table behind its back and check what it shows before and after requery
 * or resync. setValue holds a change in the current row until update, or a move off the row,
 * writes it by ID. What was stored is mostly checked with separate queries on Conn, not with the
 * recordset's own copy. Several tests rely on the five BS_Material rows of the fixture having IDs
 * 1 to 5.
 */
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QDate>

namespace {

class RecordsetTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // By ID the rows are 1 棉布 150, 2 Denim 160, 3 denim B 145, 4 麻布 0 and 5 绸缎 110. Rows 2 and
        // 4 are 针织, the others 梭织, and row 4 has a Null InUnit. The counts and orders expected
        // below follow from these values, so changing one means working them out again.
        const char* names[] = {"棉布", "Denim", "denim B", "麻布", "绸缎"};
        const double widths[] = {150, 160, 145, 0, 110};
        for (int i = 0; i < 5; ++i)
            Conn.execute("insert into BS_Material (mSort,mName,mSpec,mWide,Unit,InUnit) values (?,?,?,?,?,?)",
                         {i % 2 ? "针织" : "梭织", QString::fromUtf8(names[i]), QString("S%1").arg(i),
                          widths[i], "米", i == 3 ? QVariant() : QVariant("码")});
    }
};

TEST_F(RecordsetTest, WalksBothEndsAndReportsPositions) {
    platform::Recordset rs;
    rs.open("select * from BS_Material order by ID", Conn);
    ASSERT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), 1);
    // Stepping back from row 1 leaves no current row: the position becomes PositionBOF and reading
    // a field throws instead of returning an empty value.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), platform::Recordset::PositionBOF);
    EXPECT_THROW(rs.value("mName"), platform::DbError);
    rs.moveLast();
    EXPECT_EQ(rs.text("mName"), QStringLiteral("绸缎"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveNext();  // staying at the end is harmless
    EXPECT_TRUE(rs.eof());
    // Positions count from 1, and setting one also leads back from the end.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.text("MNAME"), QStringLiteral("Denim"));  // names without regard to case

    // An empty result is at both ends at once, so a loop that tests eof() makes no pass.
    platform::Recordset none;
    none.open("select * from BS_Material where ID<0", Conn);
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_F(RecordsetTest, ReadsValuesInTheirKinds) {
    // AuditingDate, mPaySum and Remark are left out on purpose; the checks below read what an
    // omitted column gives.
    Conn.execute("insert into IN_Stock (mPNo,MakeDate,mTotal) values ('RK1','2026-06-05',12.5)");
    Conn.execute("insert into SH_Init (mName,isIn) values ('棉布',-1)");
    platform::Recordset rs;
    rs.open("select * from IN_Stock", Conn);
    EXPECT_EQ(rs.value("MakeDate").toDate(), QDate(2026, 6, 5));
    EXPECT_TRUE(rs.value("AuditingDate").isNull());
    EXPECT_EQ(rs.number("mTotal"), 12.5);
    EXPECT_EQ(rs.number("mPaySum"), 0.0);  // a number column defaults to 0, never Null
    EXPECT_EQ(rs.text("Remark"), QString());
    platform::Recordset init;
    init.open("select isIn from SH_Init", Conn);
    // The stored -1 comes back as a bool, so callers need not know which number stands for true.
    EXPECT_EQ(init.value("isIn").typeId(), QMetaType::Bool);
    EXPECT_TRUE(init.value("isIn").toBool());
}

TEST_F(RecordsetTest, FindFilterAndSort) {
    platform::Recordset rs;
    rs.open("select * from BS_Material order by ID", Conn);
    ASSERT_TRUE(rs.find("ID=3"));
    EXPECT_EQ(rs.text("mName"), QStringLiteral("denim B"));
    // The cursor is on row 3 and ID 1 lies behind it. A failed search ends at eof, which is why
    // moveFirst follows.
    EXPECT_FALSE(rs.find("ID=1"));  // searches forward from the current row
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_TRUE(rs.find("mName='DENIM'"));  // text compares without regard to case
    EXPECT_EQ(rs.number("ID"), 2.0);

    // Counts are over the five fixture rows. The bracketed condition admits widths 160, 0 and 110,
    // and excluding 梭织 drops the 110, leaving 2. "InUnit = Null" finds the Null row, where SQL's
    // own = would match nothing. Both * and % work as wildcards in like.
    struct FilterCase {
        const char* criteria;
        int count;
    } cases[] = {
        {"mWide>=150", 2},
        {"mSort='针织' and mWide>0", 1},
        {"mName like 'den*'", 2},
        {"mName like '%布'", 2},
        {"InUnit = Null", 1},
        {"(mWide<120 or mWide>155) and not mSort='梭织'", 2},
        {"mName='O''Hara'", 0},
        {"", 5},
    };
    // Each filter replaces the one before it; if they added up, the empty one at the end could not
    // bring back 5 rows.
    for (const auto& c : cases) {
        rs.setFilter(QString::fromUtf8(c.criteria));
        EXPECT_EQ(rs.recordCount(), c.count) << c.criteria;
    }
    // A malformed condition and an unknown field are both reported when the filter is set, not
    // when rows are read.
    EXPECT_THROW(rs.setFilter("mWide >"), platform::DbError);
    EXPECT_THROW(rs.setFilter("NoSuchField=1"), platform::DbError);

    rs.setFilter("");
    // The widths run 160, 150, 145, 110, 0. They all differ, so the second key mName never decides
    // here.
    rs.setSort("mWide DESC, mName");
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) order << rs.text("mName");
    EXPECT_EQ(order, (QStringList{"Denim", "棉布", "denim B", "绸缎", "麻布"}));
}

TEST_F(RecordsetTest, AddedRowsGetNewIdsThatAreNeverReused) {
    platform::Recordset rs;
    // The condition is meant to match no rows: the recordset serves for adding and still knows its
    // table and columns.
    rs.open("select * from BS_Base where ID=0", Conn);
    rs.addNew();
    rs.setValue("cType", "计量单位");
    rs.setValue("Item1", "匹");
    rs.update();
    // After update the new row is current and already carries the ID the database gave it.
    const qlonglong first = rs.value("ID").toLongLong();
    EXPECT_GT(first, 0);
    // Removing the newest row frees the highest ID, the one that numbering by maximum plus one
    // would hand out again.
    rs.deleteCurrent();
    rs.addNew();
    rs.setValue("cType", "计量单位");
    rs.setValue("Item1", "卷");
    rs.update();
    EXPECT_GT(rs.value("ID").toLongLong(), first);
    EXPECT_EQ(Conn.scalar("select count(*) from BS_Base where ID=?", {first}).toInt(), 0);
}

TEST_F(RecordsetTest, EditsAreWrittenBackByIdWithStoredForms) {
    Conn.execute("insert into OUT_Stock (mPNo) values ('TK1')");
    platform::Recordset rs;
    rs.open("select * from OUT_Stock", Conn);
    // Values may be given as text: the date with slashes is stored in ISO form and the sum as a
    // number, as the queries below show.
    rs.setValue("OutDate", "2026/12/17");
    rs.setValue("mTotal", "1234.56");
    rs.setValue("Remark", "含'引号");
    rs.setValue("YDSort", 2026.0);
    rs.update();
    EXPECT_EQ(Conn.scalar("select OutDate from OUT_Stock").toString(), "2026-12-17");
    EXPECT_EQ(Conn.scalar("select mTotal from OUT_Stock").toDouble(), 1234.56);
    EXPECT_EQ(Conn.scalar("select Remark from OUT_Stock").toString(), QStringLiteral("含'引号"));
    EXPECT_EQ(Conn.scalar("select YDSort from OUT_Stock").toString(), "2026");
    EXPECT_EQ(rs.value("OutDate").toDate(), QDate(2026, 12, 17));

    // A wrong value fails where it is set and changes nothing.
    EXPECT_THROW(rs.setValue("OutDate", "下周"), platform::DbError);
    EXPECT_THROW(rs.setValue("mTotal", "abc"), platform::DbError);
    // Drops whatever is pending after the two failed calls, so the next edit starts from the
    // stored row.
    rs.cancelUpdate();
    EXPECT_EQ(Conn.scalar("select mTotal from OUT_Stock").toDouble(), 1234.56);

    // Moving off an edited row writes it, as the recordsets the forms rely on do.
    rs.setValue("Remark", "moved");
    // The table has a single row, so this move goes to eof, and the edit is written all the same.
    rs.moveNext();
    EXPECT_EQ(Conn.scalar("select Remark from OUT_Stock").toString(), "moved");
}

TEST_F(RecordsetTest, UpdatingARowThatVanishedIsReported) {
    platform::Recordset rs;
    rs.open("select * from BS_Material order by ID", Conn);
    // Deleted behind the recordset, whose snapshot still shows row 1 as current.
    Conn.execute("delete from BS_Material where ID=1");
    rs.setValue("mName", "changed");
    // The write by ID finds no row. That must raise an error, and the count below shows that the
    // row is not inserted anew either.
    EXPECT_THROW(rs.update(), platform::DbError);
    EXPECT_EQ(Conn.scalar("select count(*) from BS_Material where mName='changed'").toInt(), 0);
}

TEST_F(RecordsetTest, DeletingKeepsThePositionForTheNextMove) {
    platform::Recordset rs;
    rs.open("select * from BS_Material order by ID", Conn);
    rs.setAbsolutePosition(2);
    rs.deleteCurrent();
    // The cursor stays in the gap of the deleted row: nothing can be read there, and the next move
    // lands on ID 3 without skipping it.
    EXPECT_THROW(rs.value("mName"), platform::DbError);
    rs.moveNext();
    EXPECT_EQ(rs.number("ID"), 3.0);
    EXPECT_EQ(rs.recordCount(), 4);
    // The count had already dropped in the snapshot; reading again shows that the row is gone from
    // the table as well.
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_F(RecordsetTest, LongBinaryValuesRoundTrip) {
    QByteArray bytes(300000, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) & 0xff);
    platform::Recordset rs;
    rs.open("select * from BS_MaterialImage where ID=0", Conn);
    rs.addNew();
    rs.setValue("RsID", 1);
    rs.setValue("Img", bytes);
    rs.update();
    // A second recordset reads the bytes from the database, not from the copy the first one still
    // holds.
    platform::Recordset back;
    back.open("select Img from BS_MaterialImage where RsID=1", Conn);
    EXPECT_EQ(back.value("Img").toByteArray(), bytes);
}

TEST_F(RecordsetTest, RowsOfAJoinOrViewCannotBeChanged) {
    platform::Recordset rs;
    // A grouped row stands for several stored ones, so there is no single record to write to.
    // baseTable() is empty and addNew refuses at once, before a value is set.
    rs.open("select mName, count(*) as n from BS_Material group by mName", Conn);
    EXPECT_TRUE(rs.baseTable().isEmpty());
    EXPECT_THROW(rs.addNew(), platform::DbError);
}

TEST_F(RecordsetTest, NullSafeTextComparisonTreatsNullAsEmpty) {
    platform::Recordset rs;
    // Joining with '' turns the Null InUnit of row 4 into an empty text, which then matches. The
    // plain comparison further down is not true for Null and finds nothing.
    rs.open("select * from BS_Material where InUnit & ''=''", Conn);
    EXPECT_EQ(rs.recordCount(), 1);
    rs.open("select * from BS_Material where InUnit=''", Conn);
    EXPECT_EQ(rs.recordCount(), 0);
    // The joined text still compares without regard to case and finds Denim, but not denim B.
    rs.open("select * from BS_Material where mName & '' = 'DENIM'", Conn);
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(RecordsetTest, LiteralsComeBackUnchanged) {
    // Most of these hold something that is rewritten or has a meaning outside quotes, such as &, a
    // date between # signs or True; inside a literal it must stay as typed.
    const char* literals[] = {"a & b", "#2026/12/17#", "True False", "it''s", "\"quoted\"", "x--y", "100%"};
    for (const char* text : literals) {
        const QString literal = QString::fromUtf8(text);
        QString expected = literal;
        // A doubled quote in the statement stands for one in the value: it''s comes back as it's.
        expected.replace("''", "'");
        EXPECT_EQ(Conn.scalar("select '" + literal + "' as v").toString(), expected) << text;
    }
    // In a double-quoted literal the doubled "" gives one quote, while the apostrophe and the &
    // are plain text.
    EXPECT_EQ(Conn.scalar("select \"say \"\"hi\"\" & it's\"").toString(), QStringLiteral("say \"hi\" & it's"));
}

// A snapshot larger than one storage block: rows across block edges, the first
// text chunk growing from small to full (once to take a 900 KB text), texts across
// chunk edges, empty texts and a picture larger than a block all read back exactly;
// a row added afterwards lands at the end; closing hands the blocks back for reuse,
// and a small snapshot takes none of them.
TEST_F(RecordsetTest, LargeSnapshotKeepsEveryValueAcrossStorageBlocks) {
    Conn.executeScript("create table Big (ID INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, n REAL, b BLOB)");
    const int rows = 40000;  // 32,768 rows of 28 bytes (three 8-byte cells, one 4-byte text) fill a block
    // Texts are worked out from the row number, so the check can rebuild them. None of the three
    // long rows is a multiple of 7, so the first test does not swallow them. Row 500 has 300,500
    // characters of 3 bytes, 901,500 bytes in all.
    auto textOf = [](int i) {
        if (i % 7 == 0) return QString();
        if (i == 500 || i == 1500 || i == 30000) return QString(300000 + i, QChar(u'棉'));  // 900 KB of UTF-8
        return QStringLiteral("布%1").arg(i);
    };
    QByteArray picture(2500000, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    {
        // One transaction for all the inserts; otherwise SQLite would commit each of the 40,000
        // separately, which is far slower.
        platform::Transaction t(Conn);
        for (int i = 1; i <= rows; ++i)
            Conn.execute("insert into Big (a,n,b) values (?,?,?)",
                         {textOf(i), i + 0.25, i == 20000 ? QVariant(picture) : QVariant()});
        t.commit();
    }
    // Taken before the recordset opens, as the base for the comparison after it is gone.
    const int pooledBefore = platform::snapshot::pooledBlocks();
    {
        // The inner scope destroys the recordset, and with it the snapshot, before the pool is
        // counted again.
        platform::Recordset rs;
        rs.open("select * from Big order by ID", Conn);
        ASSERT_EQ(rs.recordCount(), rows);
        for (int i = 1; i <= rows; ++i, rs.moveNext()) {
            // ASSERT stops at the first wrong row instead of reporting thousands.
            ASSERT_EQ(rs.text("a"), textOf(i)) << i;
            ASSERT_EQ(rs.number("n"), i + 0.25) << i;
            if (i == 20000) ASSERT_EQ(rs.value("b").toByteArray(), picture);
            else ASSERT_TRUE(rs.value("b").isNull()) << i;
        }
        // The loop has run to eof, and a row can be added from there.
        rs.addNew();
        rs.setValue("a", QStringLiteral("末行"));
        rs.update();
        rs.moveLast();
        EXPECT_EQ(rs.text("a"), QStringLiteral("末行"));
        // The first row is read again, as adding to the snapshot must not disturb what it already
        // holds.
        rs.moveFirst();
        EXPECT_EQ(rs.text("a"), textOf(1));
    }
    const int pooledAfterClose = platform::snapshot::pooledBlocks();
    EXPECT_GT(pooledAfterClose, pooledBefore);
    {
        // Stays open while the two small recordsets are opened, so the pool count can change only
        // through them.
        platform::Recordset again;
        again.open("select * from Big order by ID", Conn);
        EXPECT_LT(platform::snapshot::pooledBlocks(), pooledAfterClose);  // served from the pool
        const int pooledBeforeSmall = platform::snapshot::pooledBlocks();
        platform::Recordset small;
        small.open("select * from Big where ID<=50 order by ID", Conn);
        platform::Recordset smallToo;
        smallToo.open("select * from BS_Material", Conn);
        EXPECT_EQ(platform::snapshot::pooledBlocks(), pooledBeforeSmall);  // small snapshots use small blocks
        EXPECT_EQ(small.recordCount(), 50);
        small.moveLast();
        EXPECT_EQ(small.text("a"), textOf(50));
    }
    // With the three recordsets gone the count is back where it was: the blocks taken from the
    // pool have returned to it.
    EXPECT_EQ(platform::snapshot::pooledBlocks(), pooledAfterClose);
}

}  // namespace

// Reading the current row again: another connection's change shows in that row
// alone; a row deleted since, or a table that gained a column the snapshot
// lacks, leaves the row as read and says so.
TEST_F(RecordsetTest, ResyncReadsTheCurrentRowAsStoredNow) {
    // A second connection to the same database file stands in for another user; the recordset
    // learns of its changes only by reading again.
    platform::Connection other;
    other.open(databaseFile(), ModStart::DatabasePassword());
    platform::Recordset rs;
    rs.open("select * from BS_Material order by ID", Conn);
    rs.setAbsolutePosition(2);
    const qint64 second = rs.value("ID").toLongLong();
    // Changes rows 1 and 2, but only row 2 is read again, so row 1 must go on showing its old
    // name.
    other.execute("update BS_Material set mName='牛仔布', mWide=170 where ID<=?", {second});
    ASSERT_TRUE(rs.resync());
    EXPECT_EQ(rs.text("mName"), QStringLiteral("牛仔布"));
    EXPECT_EQ(rs.number("mWide"), 170);
    rs.moveFirst();
    EXPECT_EQ(rs.text("mName"), QStringLiteral("棉布")) << "the other rows as they were read";

    // The change is run with the ID of the last row in place of %1, where the statement has one.
    struct Case {
        const char* name;
        const char* change;
    };
    for (const Case& c : {Case{"deleted", "delete from BS_Material where ID=%1"},
                          Case{"a column added", "alter table BS_Material add column Added INTEGER"}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh snapshot, since the one before left the recordset out of
        // step with the table.
        rs.requery();
        rs.moveLast();
        const qint64 id = rs.value("ID").toLongLong();
        const QString before = rs.text("mName");
        other.execute(QString::fromLatin1(c.change).arg(id));
        // In the added-column case this gives the stored row a new name, so a resync that took
        // over any of it would show. After the delete it matches nothing.
        other.execute("update BS_Material set mName='改了' where ID=?", {id});
        EXPECT_FALSE(rs.resync());
        EXPECT_EQ(rs.text("mName"), before);
    }
    other.close();
}
