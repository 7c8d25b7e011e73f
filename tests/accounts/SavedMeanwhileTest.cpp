// Two workstations (two connections on one database file) editing the same
// stored document: a save over a document the other stored since this one read
// it is refused and stores nothing, whatever the kind; a save with nothing in
// between is stored; a caller that does not say when its edit began is not
// refused. An audit or un-audit from a workstation that shows an older version
// than the one stored is refused in the same way. An older database without
// the edit stamp opens and saves.
#include "accounts/SettleDocs.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/EditStamp.h"
#include "stock/FineCodeTemp.h"
#include "stock/InitStock.h"
#include "stock/StockPostings.h"
#include "tests/support/DocumentValues.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <optional>

namespace {

using framework::DocumentLine;
using framework::DocumentValue;
using framework::HeaderValue;

const QDate Today(2026, 12, 17);

using document_values::text;

DocumentLine line(qint64 id, QList<framework::LineCell> cells) {
    DocumentLine l;
    l.id = id;
    l.row = 1;
    l.cells = std::move(cells);
    return l;
}

// Every row of every table a save of any kind writes (scratch rolls included),
// as text: what a refused save leaves as it was.
QString storedRows(platform::Connection& conn) {
    QString all;
    for (const char* table :
         {"IN_Stock", "IN_StockMx", "IN_StockMxSM", "IN_StockMxSMTemp", "OUT_Stock", "OUT_StockMx", "Out_StockMxSM",
          "Out_StockMxSMTemp", "SH_Check", "SH_CheckMx", "SH_Init", "MM_PayAccount", "MM_PayAccountMx",
          "MM_RecAccount", "MM_RecAccountMx", "SH_Stock", "BS_Base"}) {
        platform::Recordset rs;
        rs.open(QStringLiteral("Select * from %1 Order by ID").arg(QString::fromLatin1(table)), conn);
        all += QString::fromLatin1(table) + u'\n';
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) all += rs.value(i).toString() + u'|';
            all += u'\n';
        }
    }
    return all;
}

// What one save of a kind did, in the shape every kind shares.
struct Saved {
    bool done = false;
    QString message;
    qint64 stamp = 0;
};
Saved of(const stock::SaveResult& r) { return {r.done(), r.message, r.editStamp}; }

// The stamp of a stored document as a form reads it: with the row it shows.
qint64 shownStamp(platform::Connection& conn, const QString& table, qint64 id) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from %1 Where ID=?").arg(table), conn, {id});
    return stock::EditStampOf(rs);
}

// An audit from a workstation showing the document at `stamp` (or none): ""
// when done, else what it said.
using Posting = std::function<QString(platform::Connection&, qint64 id, std::optional<qint64> stamp)>;
// An un-audit: it takes back what the audit posted, whatever a screen shows.
using Unposting = std::function<QString(platform::Connection&, qint64 id)>;

// One kind of document: where it is kept, how one is stored to begin with, and
// its save of a remark typed on a workstation (with the stamp its edit read, or
// none); its audit and un-audit, where it has them.
struct Kind {
    const char* name;
    QString table;
    std::function<qint64()> create;
    std::function<Saved(platform::Connection&, qint64 id, const QString& typed, std::optional<qint64> stamp)> save;
    Posting audit = nullptr;
    Unposting unaudit = nullptr;
};

QString told(const stock::PostResult& r) { return r.done() ? QString() : r.message; }
QString told(const accounts::SettleResult& r) { return r ? QString() : r.message; }
const stock::Switches FineCodeStock{false, false};

qint64 lineOf(const QString& table, qint64 id) {
    return Conn.scalar(QStringLiteral("Select ID From %1 Where RsID=? Order by ID").arg(table), {id}).toLongLong();
}

DocumentValue goods(const char* party, const QString& typed) {
    DocumentValue v;
    v.header = {text("mPNo", ""), text(party, "华纺"), text("mState", "IN"), text("Remark", typed)};
    v.lines = {line(0, {{"MxCode", u'c', "", "A1"}, {"mName", u'c', "品名", "全棉布"}, {"mSpec", u'c', "规格", "40S"},
                        {"Unit", u'c', "单位", "米"}, {"TotalSM", u'n', "总件数", "2"}, {"mSum", u'n', "金额", "20"}})};
    v.scratchTag = QStringLiteral("PC-%1").arg(typed.left(1));
    return v;
}

Kind stockKind(const char* name, stock::DocKind docKind, const char* party) {
    const stock::DocSpec& spec = stock::Spec(docKind);
    const bool delivery = docKind == stock::DocKind::Delivery;
    const Posting audit = [delivery](platform::Connection& conn, qint64 id, std::optional<qint64> stamp) {
        return told(delivery ? stock::PostStockOut(conn, id, Today, FineCodeStock, "A", stamp)
                             : stock::PostStockIn(conn, id, Today, FineCodeStock, "A", stamp));
    };
    const Unposting unaudit = [delivery](platform::Connection& conn, qint64 id) {
        return told(delivery ? stock::UnpostStockOut(conn, id, Today, FineCodeStock)
                             : stock::UnpostStockIn(conn, id, FineCodeStock));
    };
    return {name, spec.header,
            [&spec, party] { return stock::SaveDocument(Conn, spec, goods(party, "开单"), Today).id; },
            [&spec, party](platform::Connection& conn, qint64 id, const QString& typed, std::optional<qint64> stamp) {
                DocumentValue v = goods(party, typed);
                v.id = id;
                v.number = v.proposedNumber =
                    conn.scalar(QStringLiteral("Select mPNo From %1 Where ID=?").arg(spec.header), {id}).toString();
                v.lines[0].id = lineOf(spec.lines, id);
                v.editStamp = stamp;
                return of(stock::SaveDocument(conn, spec, v, Today));
            },
            audit, unaudit};
}

// The audited document RK1 of 华纺 that the lines settle: its ID (0 before it is stored).
qint64 settled(const accounts::SettleNames& n) {
    return Conn.scalar(QStringLiteral("Select ID From %1 Where mPNo='RK1'").arg(n.docTable)).toLongLong();
}

DocumentValue settle(accounts::SettleKind kind, const QString& typed) {
    const accounts::SettleNames& n = accounts::Names(kind);
    DocumentValue v;
    v.header = {{n.codeField, n.codeField, iTDB::TextValue, false, QString()},
                {n.partyField, n.partyField, iTDB::TextValue, false, QStringLiteral("华纺")},
                text("mState", "IN"),
                text("Remark", typed)};
    v.lines = {line(0, {{n.linkField, u'n', "", QString::number(settled(n))}, {"mPNo", u'c', "单号", "RK1"},
                        {"ConvertSum", u'n', "折扣金额", "1"}, {"RealSum", u'n', n.paidWord, "5"}})};
    return v;
}

Kind settleKind(const char* name, accounts::SettleKind kind) {
    const accounts::SettleNames& n = accounts::Names(kind);
    return {name, n.header,
            [kind, &n] {
                Conn.execute(QStringLiteral("Insert into %1 (mPNo, %2, mState, mTotal) values ('RK1','华纺','AO',100)")
                                 .arg(n.docTable, n.docParty));
                return accounts::SaveSettleDoc(Conn, kind, settle(kind, "开单"), Today).id;
            },
            [kind, &n](platform::Connection& conn, qint64 id, const QString& typed, std::optional<qint64> stamp) {
                DocumentValue v = settle(kind, typed);
                v.id = id;
                v.number = v.proposedNumber =
                    conn.scalar(QStringLiteral("Select %1 From %2 Where ID=?").arg(n.codeField, n.header), {id})
                        .toString();
                v.lines[0].id = lineOf(n.lines, id);
                v.editStamp = stamp;
                return of(accounts::SaveSettleDoc(conn, kind, v, Today));
            },
            [kind](platform::Connection& conn, qint64 id, std::optional<qint64> stamp) {
                return told(accounts::ApplySettlement(conn, kind, id, Today, "A", stamp));
            },
            [kind](platform::Connection& conn, qint64 id) { return told(accounts::UnapplySettlement(conn, kind, id)); }};
}

DocumentValue counted(const QString& typed) {
    DocumentValue v;
    v.header = {text("mState", "IN"), text("Remark", typed)};
    v.lines = {line(0, {{"mName", u'c', "品名", "全棉布"}, {"CnNum", u'n', "盘点件数", "2"}})};
    return v;
}

Kind checkKind() {
    return {"stock check", "SH_Check", [] { return stock::SaveCheck(Conn, counted("开单")).id; },
            [](platform::Connection& conn, qint64 id, const QString& typed, std::optional<qint64> stamp) {
                DocumentValue v = counted(typed);
                v.id = id;
                v.lines[0].id = lineOf("SH_CheckMx", id);
                v.editStamp = stamp;
                return of(stock::SaveCheck(conn, v));
            },
            [](platform::Connection& conn, qint64 id, std::optional<qint64> stamp) {
                return told(stock::ApplyCountToStock(conn, id, Today, FineCodeStock, "A", stamp));
            }};
}

// The initial stock is stored row by row, each cell as it is typed.
Kind initKind() {
    return {"initial stock", "SH_Init",
            [] {
                const qint64 id = stock::AddInitRow(Conn);
                stock::StoreInitValues(Conn, id, {{"mName", "全棉布"}});
                return id;
            },
            [](platform::Connection& conn, qint64 id, const QString& typed, std::optional<qint64> stamp) {
                const stock::InitStored r = stock::StoreInitValues(conn, id, {{"MDNo", typed}}, stamp);
                return Saved{r.refusal.isEmpty(), r.refusal, r.editStamp};
            }};
}

std::vector<Kind> kinds() {
    return {stockKind("purchase", stock::DocKind::Purchase, "Supplier"),
            stockKind("delivery", stock::DocKind::Delivery, "Customer"),
            settleKind("payment", accounts::SettleKind::Payment),
            settleKind("receipt", accounts::SettleKind::Receipt),
            checkKind(),
            initKind()};
}

class SavedMeanwhile : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        other.open(databaseFile(), ModStart::DatabasePassword());
    }
    void TearDown() override {
        other.close();
        ProgramFolderTest::TearDown();
    }
    // What the template's schema was before the edit stamp: its column lines gone.
    static QString schemaWithoutStamps() {
        QFile file(QStringLiteral(":/schema.sql"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString schema = QString::fromUtf8(file.readAll());
        schema.remove(QRegularExpression(QStringLiteral(",\\n\\s*EditStamp[^\\n]*")));
        EXPECT_FALSE(schema.contains(QStringLiteral("EditStamp INTEGER")));
        return schema;
    }
    platform::Connection other;  // the second workstation
};

// Workstations A (this connection) and B (the other) both begin an edit of one
// stored document. A saves twice (its own save is no change in between), B's
// save over it is refused with nothing stored, B's save that says nothing of
// its edit goes through, and then A's next save is refused in turn.
TEST_F(SavedMeanwhile, ASaveOverADocumentStoredSinceItsEditBeganIsRefusedAndStoresNothing) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const qint64 id = kind.create();
        ASSERT_GT(id, 0);
        const qint64 readByA = shownStamp(Conn, kind.table, id);
        const qint64 readByB = shownStamp(other, kind.table, id);
        ASSERT_EQ(readByA, readByB);

        const Saved first = kind.save(Conn, id, "A的修改", readByA);
        ASSERT_TRUE(first.done) << first.message.toStdString();
        EXPECT_NE(first.stamp, readByA);
        const Saved second = kind.save(Conn, id, "A再改", first.stamp);
        ASSERT_TRUE(second.done) << "nothing in between: " << second.message.toStdString();

        const QString before = storedRows(Conn);
        const Saved refused = kind.save(other, id, "B的修改", readByB);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message, stock::MsgDocChanged);
        EXPECT_EQ(storedRows(Conn), before);

        const Saved unsaid = kind.save(other, id, "B不说", std::nullopt);
        ASSERT_TRUE(unsaid.done) << "a caller without an edit stamp: " << unsaid.message.toStdString();
        EXPECT_EQ(shownStamp(Conn, kind.table, id), unsaid.stamp);
        EXPECT_EQ(kind.save(Conn, id, "A第三次", second.stamp).message, stock::MsgDocChanged);
    }
}

// A shows a document; B stores it again. A's audit from the older version is
// refused and posts nothing; shown again, A's audit goes through, and so does
// one from a caller that shows nothing. Likewise for the un-audit: B un-audits,
// saves and audits again, and A's un-audit of the version it shows is refused.
TEST_F(SavedMeanwhile, AnAuditOfAnOlderVersionThanStoredIsRefusedAndPostsNothing) {
    for (const Kind& kind : kinds()) {
        if (!kind.audit) continue;
        SCOPED_TRACE(kind.name);
        const qint64 id = kind.create();
        ASSERT_GT(id, 0);
        const qint64 shownByA = shownStamp(Conn, kind.table, id);
        ASSERT_TRUE(kind.save(other, id, "B的修改", shownStamp(other, kind.table, id)).done);

        QString before = storedRows(Conn);
        EXPECT_EQ(kind.audit(Conn, id, shownByA), stock::MsgDocChanged);
        EXPECT_EQ(storedRows(Conn), before);
        EXPECT_EQ(kind.audit(Conn, id, shownStamp(Conn, kind.table, id)), QString());
        EXPECT_EQ(Conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(kind.table), {id}).toString(),
                  "AO");
        if (!kind.unaudit) continue;

        // B takes the audit back, changes the document and audits it again. A
        // screen that still shows the first version takes back what B's audit
        // posted: the stored document, so stock and settlements come out even.
        ASSERT_EQ(kind.unaudit(other, id), QString());
        before = storedRows(Conn);
        ASSERT_TRUE(kind.save(other, id, "B再改", std::nullopt).done);
        ASSERT_EQ(kind.audit(other, id, std::nullopt), QString()) << "a caller that shows nothing is not compared";
        EXPECT_EQ(kind.unaudit(Conn, id), QString());
        const QString remarkOf = QStringLiteral("Select Remark From %1 Where ID=?").arg(kind.table);
        EXPECT_EQ(Conn.scalar(remarkOf, {id}).toString(), "B再改");
        Conn.execute(QStringLiteral("Update %1 Set Remark='B的修改', EditStamp=EditStamp-1 Where ID=?").arg(kind.table),
                     {id});
        EXPECT_EQ(storedRows(Conn), before) << "the un-audit leaves what the un-audit before B's change left";
    }
}

// What a shop met: one entered purchase holding rolls 110 and 210;
// both workstations press 编辑; A adds roll 113 and saves, B adds roll 213 and
// saves. B is refused, A's roll stays, B's typed roll waits in its scratch rows.
TEST_F(SavedMeanwhile, TheSecondOfTwoEditsOfOnePurchaseKeepsTheFirstsRoll) {
    const stock::DocSpec& in = stock::Spec(stock::DocKind::Purchase);
    Conn.execute("Insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum) values "
                 "('PC-开','A1',110,1,110), ('PC-开','A1',210,1,210)");
    const qint64 id = stock::SaveDocument(Conn, in, goods("Supplier", "开单"), Today).id;
    const qint64 lineId = lineOf(in.lines, id);
    const auto beginEdit = [&](platform::Connection& conn, const QString& tag) {
        ModSub::PrepareFineCodeTemp(conn, false, in.fineCodes, in.scratch, id, tag, {lineId});
        return shownStamp(conn, in.header, id);
    };
    const auto addRoll = [&](platform::Connection& conn, const QString& tag, int length) {
        conn.execute("Insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum) values (?,'A1',?,1,?)",
                     {tag, length, length});
    };
    const auto save = [&](platform::Connection& conn, const QString& tag, qint64 stamp) {
        DocumentValue v = goods("Supplier", tag);
        v.id = id;
        v.number = v.proposedNumber = Conn.scalar("Select mPNo From IN_Stock Where ID=?", {id}).toString();
        v.lines[0].id = lineId;
        // The form keeps a line's pieces in step with its rolls: three after the added one.
        for (framework::LineCell& cell : v.lines[0].cells)
            if (cell.field == "TotalSM") cell.text = "3";
        v.scratchTag = tag;
        v.editStamp = stamp;
        return stock::SaveDocument(conn, in, v, Today);
    };
    const auto rolls = [&] {
        return Conn.scalar("Select group_concat(SMNum) From (Select SMNum From IN_StockMxSM Where RsID=? "
                           "Order by SMNum)",
                           {id})
            .toString();
    };
    ASSERT_EQ(rolls(), "110.0,210.0");

    const qint64 stampA = beginEdit(Conn, "PC-A");
    const qint64 stampB = beginEdit(other, "PC-B");
    addRoll(Conn, "PC-A", 113);
    ASSERT_TRUE(save(Conn, "PC-A", stampA).done());
    addRoll(other, "PC-B", 213);
    const stock::SaveResult b = save(other, "PC-B", stampB);
    EXPECT_TRUE(b.refused());
    EXPECT_EQ(b.message, stock::MsgDocChanged);
    EXPECT_EQ(rolls(), "110.0,113.0,210.0");
    EXPECT_EQ(Conn.scalar("Select group_concat(SMNum) From IN_StockMxSMTemp Where UserID='PC-B'").toString(),
              "110.0,210.0,213.0")
        << "B's typed roll is still there to see";
}

// A database made before the stamp (the template of the schema without it)
// opens and holds documents an older version stored, which both workstations
// read at stamp 0. The first save gives the table its column; the other
// workstation's save over it is then refused as in a new database.
TEST_F(SavedMeanwhile, AnOlderDatabaseWithoutTheStampOpensAndSaves) {
    other.close();
    Conn.close();
    ASSERT_TRUE(QFile::remove(databaseFile()));
    {
        platform::Connection old;
        old.create(databaseFile(), ModStart::DatabasePassword());
        old.executeScript("BEGIN");
        old.executeScript(schemaWithoutStamps());
        old.executeScript("COMMIT");
    }
    ASSERT_TRUE(ModStart::OpenConn());
    other.open(databaseFile(), ModStart::DatabasePassword());
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Conn.execute(kind.table == "SH_Init" ? QStringLiteral("Insert into SH_Init (mName) values ('全棉布')")
                                             : QStringLiteral("Insert into %1 (mState) values ('IN')").arg(kind.table));
        const qint64 id = Conn.lastInsertId();
        const qint64 readByA = shownStamp(Conn, kind.table, id);
        const qint64 readByB = shownStamp(other, kind.table, id);
        EXPECT_EQ(readByA, 0);
        EXPECT_EQ(readByB, 0);
        const Saved first = kind.save(Conn, id, "A的修改", readByA);
        ASSERT_TRUE(first.done) << first.message.toStdString();
        EXPECT_EQ(kind.save(other, id, "B的修改", readByB).message, stock::MsgDocChanged);
        EXPECT_TRUE(kind.save(Conn, id, "A再改", first.stamp).done);
    }
}

}  // namespace
