// Two running copies of the program logged in as one user on one database
// (this test and a child process): each keeps its own unsaved fine codes, and
// clearing what ended copies left behind never touches a running copy's rows.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FineCodeTemp.h"
#include "tests/support/TestSupport.h"

#include <QProcess>

namespace {

class TwoCopies : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, Unit, InUnit) values ('棉类','全棉布','40S','米','米')");
        CurUserID = ModStart::UserTag(ModStart::ReadComputerName(), "001");
        other.start(QStringLiteral(COPY_CHILD), {databaseFile(), "001"});
        ASSERT_TRUE(other.waitForStarted(60000));
    }
    void TearDown() override {
        other.closeWriteChannel();
        if (!other.waitForFinished(10000)) other.kill();
        ProgramFolderTest::TearDown();
    }
    // The other copy's answer to one command.
    QString ask(const QString& command) {
        other.write(command.toUtf8() + '\n');
        while (!other.canReadLine())
            if (!other.waitForReadyRead(30000)) return QStringLiteral("no answer: ") + other.readAllStandardError();
        return QString::fromUtf8(other.readLine()).trimmed();
    }
    // This copy: 新建, a fine code typed into line 1, 保存.
    static void begin() {
        const stock::DocSpec& in = stock::Spec(stock::DocKind::Purchase);
        ModSub::PrepareFineCodeTemp(Conn, true, in.fineCodes, in.scratch, 0, ModStart::ScratchTag(), {});
    }
    static void roll(double length, double pieces) {
        Conn.execute("Insert into IN_StockMxSMTemp (MxCode, UserID, SMNum, nNum, SMSum, SMWSum) values ('A1',?,?,?,?,?)",
                     {ModStart::ScratchTag(), length, pieces, length * pieces, length * pieces});
    }
    static qint64 save(const QString& pieces, const QString& quantity) {
        framework::DocumentValue v;
        v.header = {{"Supplier", "供应商:", iTDB::TextValue, false, "华纺"}, {"mState", "状态:", iTDB::TextValue, false, "IN"}};
        framework::DocumentLine line;
        line.row = 1;
        line.cells = {{"MxCode", u'c', "", "A1"}, {"mName", u'c', "品名", "全棉布"},   {"mSpec", u'c', "规格", "40S"},
                      {"Unit", u'c', "单位", "米"}, {"TotalSM", u'n', "总件数", pieces}, {"mNum", u'n', "总数量", quantity}};
        v.lines = {line};
        v.scratchTag = ModStart::ScratchTag();
        const stock::SaveResult r = stock::SaveDocument(Conn, stock::Spec(stock::DocKind::Purchase), v, QDate::currentDate());
        EXPECT_TRUE(r.done()) << r.message.toStdString();
        return r.id;
    }
    static qint64 savedId(const QString& answer) {
        EXPECT_TRUE(answer.startsWith("saved ")) << answer.toStdString();
        return answer.mid(6).toLongLong();
    }
    // The document's stored fine codes: "length x pieces" in order.
    static QStringList rolls(qint64 doc) {
        QStringList out;
        platform::Recordset rs;
        rs.open("Select SMNum, nNum From IN_StockMxSM Where RsID=? Order by ID", Conn, {doc});
        for (; !rs.eof(); rs.moveNext())
            out << QString::number(rs.value(0).toDouble()) + "x" + QString::number(rs.value(1).toDouble());
        return out;
    }
    QProcess other;
};

TEST_F(TwoCopies, EachSavedDocumentHoldsOnlyTheRollsTypedInItsOwnCopy) {
    EXPECT_NE(ask("tag"), ModStart::ScratchTag()) << "one user, one workstation, two copies: two tags";
    begin();
    ASSERT_EQ(ask("new"), "ok");
    roll(10, 1);
    ASSERT_EQ(ask("roll 10 1"), "ok");
    const qint64 mine = save("1", "10");
    const qint64 theirs = savedId(ask("save 1 10"));
    EXPECT_EQ(rolls(mine), QStringList{"10x1"});
    EXPECT_EQ(rolls(theirs), QStringList{"10x1"});
}

TEST_F(TwoCopies, NewInOneCopyLeavesTheOthersUnsavedRollsAlone) {
    ASSERT_EQ(ask("new"), "ok");
    ASSERT_EQ(ask("roll 100 2"), "ok");
    begin();  // 新建 here while the other copy has typed but not saved
    roll(5, 1);
    const qint64 theirs = savedId(ask("save 2 200"));
    EXPECT_EQ(rolls(theirs), QStringList{"100x2"});
    EXPECT_EQ(rolls(save("1", "5")), QStringList{"5x1"});
}

TEST_F(TwoCopies, RowsOfACopyThatEndedAreClearedThoseOfARunningOneNever) {
    const QString running = ask("tag");
    // This machine's boot and namespace, as every copy here writes them.
    const QStringList own = ModStart::CopyToken().split(':');
    ASSERT_EQ(own.size(), 5) << ModStart::CopyToken().toStdString();
    const QString here = own[1] + ':' + own[2];
    const QString user = ModStart::UserTag("PC9", "001");
    const struct {
        QString tag;
        bool cleared;
    } cases[] = {
        {running, false},
        {user + "#p:" + here + ":999999999:1", true},                        // no such process here
        {user + "#p:" + here + ":" + own[3] + ":1", true},                   // its id now runs another process
        {user + "#p:00000000-0000-0000-0000-000000000000:" + own[2] + ":999999999:1", false},  // another boot
        {user + "#p:" + own[1] + ":1:999999999:1", false},                   // another process namespace
        {user + "#r:0f8fad5b-d9cb-469f-a165-70867728950e", false},           // a copy that could not tell
        {user, false},                                                       // a tag of an older version
        {user + "#p:garbled", false},
    };
    for (const auto& c : cases)
        Conn.execute("Insert into IN_StockMxSMTemp (MxCode, UserID, SMNum, nNum) values ('A1',?,30,1)", {c.tag});
    begin();
    for (const auto& c : cases)
        EXPECT_EQ(Conn.scalar("Select count(*) From IN_StockMxSMTemp Where UserID=?", {c.tag}).toInt(), c.cleared ? 0 : 1)
            << c.tag.toStdString();

    // The other copy ends without a word (a crash): the next 新建 here clears what it left.
    other.kill();
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_TRUE(ModStart::CopyHasEnded(running));
    begin();
    EXPECT_EQ(Conn.scalar("Select count(*) From IN_StockMxSMTemp Where UserID=?", {running}).toInt(), 0);
    EXPECT_EQ(Conn.scalar("Select count(*) From IN_StockMxSMTemp Where UserID=?", {user}).toInt(), 1);
}

TEST_F(TwoCopies, ACopyThatEndsClearsItsOwnRowsOnly) {
    const QString theirs = ask("tag");
    const QString own = ModStart::ScratchTag();
    // This copy's rows under the user logged in before a change of user, too.
    const QString before = ModStart::UserTag("PC9", "002") + '#' + ModStart::CopyToken();
    for (const QString& tag : {own, before, theirs, ModStart::UserTag("PC9", "002")})
        for (const char* table : {"IN_StockMxSMTemp", "Out_StockMxSMTemp"})
            Conn.execute(QStringLiteral("Insert into %1 (MxCode, UserID, SMNum, nNum) values ('A1',?,30,1)")
                             .arg(QLatin1String(table)),
                         {tag});
    ModSub::ClearCopyScratchRows(Conn);
    for (const char* table : {"IN_StockMxSMTemp", "Out_StockMxSMTemp"}) {
        const QString sql = QStringLiteral("Select group_concat(UserID, '|') From (Select UserID From %1 Order by ID)").arg(QLatin1String(table));
        EXPECT_EQ(Conn.scalar(sql).toString(), theirs + '|' + ModStart::UserTag("PC9", "002")) << table;
    }
}

}  // namespace
