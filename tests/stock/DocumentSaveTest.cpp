// Documents saved as values, with a database alone: the validation, the state
// guard, the number claimed, header, lines and fine codes in one transaction.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FineCodeTemp.h"
#include "stock/StockCheck.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/DocumentValues.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("|").toStdString() << '}'; }
QT_END_NAMESPACE

namespace {

using framework::DocumentLine;
using framework::DocumentValue;
using framework::HeaderValue;
using framework::LineCell;

const QDate Today(2026, 12, 17);

using document_values::text;
HeaderValue numberBox(const char* field, const QString& value) {
    return {QString::fromLatin1(field), QStringLiteral("总金额:"), iTDB::NumberValue, false, value};
}
DocumentLine line(qint64 id, int row, const QString& name, const QString& pieces, const QString& unit = "米") {
    DocumentLine l;
    l.id = id;
    l.row = row;
    l.cells = {{"MxCode", u'c', "", QStringLiteral("A%1").arg(row)},
               {"mName", u'c', "品名", name},
               {"mSpec", u'c', "规格", "40S"},
               {"TotalSM", u'n', "总件数", pieces},
               {"Unit", u'c', "单位", unit},
               {"mSum", u'n', "金额", "12.5"}};
    return l;
}

// Every row of the tables (by default the document tables), as text: what a
// refused save must leave as it was.
QString storedRows(std::initializer_list<const char*> tables = {"IN_Stock", "IN_StockMx", "IN_StockMxSM",
                                                                 "OUT_Stock", "OUT_StockMx", "SH_Check",
                                                                 "SH_CheckMx", "SH_Stock"}) {
    QString all;
    for (const char* table : tables) {
        platform::Recordset rs;
        rs.open(QStringLiteral("Select * from %1 Order by ID").arg(QString::fromLatin1(table)), Conn);
        all += QString::fromLatin1(table) + u'\n';
        if (rs.recordCount() == 0) continue;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) all += rs.value(i).toString() + u'|';
            all += u'\n';
        }
    }
    return all;
}

class DocumentSave : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, Unit, InUnit) values ('棉类','全棉布','40S','米','码')");
    }
    static DocumentValue purchase(const QString& number = QString(), const QString& proposed = QString()) {
        DocumentValue v;
        v.header = {text("mPNo", number), text("Supplier", "华纺"), numberBox("mTotal", "12.5"), text("mState", "IN")};
        v.lines = {line(0, 1, "全棉布", "2")};
        v.number = number;
        v.proposedNumber = proposed;
        v.scratchTag = "PC1";
        return v;
    }
    static DocumentValue delivery() {
        DocumentValue v;
        v.header = {text("mPNo", ""), text("Customer", "新华布行", true), numberBox("mTotal", "12.5"),
                    text("mState", "IN")};
        v.lines = {line(0, 1, "全棉布", "2")};
        v.scratchTag = "PC1";
        return v;
    }
    static DocumentValue check() {
        DocumentValue v;
        v.header = {text("mState", "IN"), text("Remark", "月底")};
        DocumentLine counted;
        counted.row = 1;
        counted.cells = {{"mName", u'c', "品名", "全棉布"}, {"CnNum", u'n', "盘点件数", "2"},
                         {"CmNum", u'n', "盘点数量", "100"}};
        v.lines = {counted};
        return v;
    }
    // The save of one kind: 'P' purchase, 'D' delivery, 'C' stock check.
    static DocumentValue valueOf(char kind) {
        return kind == 'P' ? purchase() : kind == 'D' ? delivery() : check();
    }
    static stock::SaveResult save(char kind, const DocumentValue& v) {
        if (kind == 'C') return stock::SaveCheck(Conn, v);
        return stock::SaveDocument(Conn, stock::Spec(kind == 'P' ? stock::DocKind::Purchase : stock::DocKind::Delivery),
                                   v, Today);
    }
    static void setCell(DocumentLine& l, const QString& field, const QString& caption, const QString& value) {
        for (LineCell& cell : l.cells)
            if (cell.field == field) {
                cell.text = value;
                return;
            }
        l.cells.append({field, u'n', caption, value});
    }
    static const stock::DocSpec& In() { return stock::Spec(stock::DocKind::Purchase); }
    static int count(const QString& sql, const QVariantList& p = {}) { return Conn.scalar(sql, p).toInt(); }
};

TEST_F(DocumentSave, ValidationGivesTheFirstRefusalAndShowsNothing) {
    const struct {
        const char* name;
        std::function<void(DocumentValue&)> change;
        bool negativeLines;
        QString text, field;
        int row;
    } cases[] = {
        {"fine", [](DocumentValue&) {}, false, "", "", 0},
        {"required text", [](DocumentValue& v) { v.header[1].required = true; v.header[1].text = " "; }, false,
         "Supplier不能为空，请输入数据!", "Supplier", 0},
        {"required date", [](DocumentValue& v) { v.header.append({"OutDate", "送货日期:", iTDB::DateValue, true, "x"}); },
         false, "送货日期不是日期，请输入数据!", "OutDate", 0},
        {"box number", [](DocumentValue& v) { v.header[2].text = "12abc"; }, false, "总金额必须是数字!",
         "mTotal", 0},
        {"huge", [](DocumentValue& v) { v.lines[0].cells[3].text = "1e308"; }, false,
         "第1行的总件数必须是数字!", "TotalSM", 1},
        {"not a number", [](DocumentValue& v) { v.lines[0].cells[3].text = "NaN"; }, false,
         "第1行的总件数必须是数字!", "TotalSM", 1},
        {"negative stock line", [](DocumentValue& v) { v.lines[0].cells[3].text = "-1"; }, false,
         "第1行的总件数不能为负数!", "TotalSM", 1},
        {"negative settle line", [](DocumentValue& v) { v.lines[0].cells[3].text = "-1"; }, true, "", "", 0},
        {"grouped", [](DocumentValue& v) { v.header[2].text = "1,234.5"; }, false, "", "", 0},
    };
    for (const auto& c : cases) {
        DocumentValue v = purchase();
        c.change(v);
        const framework::Refusal r = framework::ValidateDocument(v, c.negativeLines);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
        EXPECT_EQ(r.row, c.row) << c.name;
    }
}

TEST_F(DocumentSave, APurchaseIsStoredWholeWithItsFineCodes) {
    Conn.execute("insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum) values ('PC1','A1',50,2,100)");
    const stock::SaveResult r = stock::SaveDocument(Conn, In(), purchase(), Today);
    ASSERT_TRUE(r.done()) << r.message.toStdString();
    EXPECT_EQ(r.number, "RK261217001");
    EXPECT_EQ(Conn.scalar("select mPNo from IN_Stock where ID=?", {r.id}).toString(), "RK261217001");
    EXPECT_DOUBLE_EQ(Conn.scalar("select mTotal from IN_Stock").toDouble(), 12.5);
    ASSERT_EQ(r.lineIds.size(), 1);
    EXPECT_EQ(count("select count(*) from IN_StockMx where RsID=? and ID=? and TotalSM=2", {r.id, r.lineIds[0]}), 1);
    EXPECT_EQ(count("select count(*) from IN_StockMxSM where RsID=? and RsMxID=?", {r.id, r.lineIds[0]}), 1);

    // Saved again: the line updated, a removed line deleted, a new one added.
    DocumentValue again = purchase("RK261217001", "RK261217001");
    again.id = r.id;
    again.lines = {line(0, 1, "全棉布", "5")};
    again.deletedLines = {r.lineIds[0]};
    Conn.execute("update IN_StockMxSMTemp set nNum=5 where UserID='PC1'");  // its roll, now of 5 pieces
    const stock::SaveResult second = stock::SaveDocument(Conn, In(), again, Today);
    ASSERT_TRUE(second.done()) << second.message.toStdString();
    EXPECT_EQ(second.number, "RK261217001");
    EXPECT_EQ(count("select count(*) from IN_StockMx where RsID=?", {r.id}), 1);
    EXPECT_EQ(count("select count(*) from IN_StockMx where TotalSM=5"), 1);
}

TEST_F(DocumentSave, TypedNumbersAreKeptOrRefusedAndProposedOnesMoveOn) {
    Conn.execute("insert into IN_Stock (mPNo, mState) values ('RK261217001','IN'),('RKOTHER','IN')");
    const struct {
        const char* typed;
        const char* proposed;
        const char* stored;  // "" refused
    } cases[] = {
        {"RKOTHER", "RK261217002", ""},            // typed over another document's number
        {"rkother", "RK261217002", ""},            // numbers compare without case
        {"RKMINE", "RK261217002", "RKMINE"},       // typed and free: kept
        {"", "RK261217002", "RK261217002"},        // emptied: the next number
        {"RK261217001", "RK261217001", "RK261217002"},  // proposed, taken meanwhile elsewhere
    };
    for (const auto& c : cases) {
        const int before = count("select count(*) from IN_Stock");
        const stock::SaveResult r =
            stock::SaveDocument(Conn, In(), purchase(QString::fromLatin1(c.typed), QString::fromLatin1(c.proposed)), Today);
        if (QString::fromLatin1(c.stored).isEmpty()) {
            EXPECT_TRUE(r.refused()) << c.typed;
            EXPECT_EQ(r.message, stock::NumberTakenText(QString::fromLatin1(c.typed))) << c.typed;
            EXPECT_EQ(r.field, "mPNo");
            EXPECT_EQ(count("select count(*) from IN_Stock"), before) << c.typed;
        } else {
            ASSERT_TRUE(r.done()) << c.typed << r.message.toStdString();
            EXPECT_EQ(r.number, QString::fromLatin1(c.stored));
            Conn.execute("delete from IN_StockMx where RsID=?", {r.id});
            Conn.execute("delete from IN_Stock where ID=?", {r.id});
        }
    }
}

TEST_F(DocumentSave, RefusalsAndFailuresStoreNothing) {
    Conn.execute("insert into IN_Stock (mPNo, mState) values ('RK1','AO')");
    const qint64 audited = Conn.lastInsertId();
    DocumentValue overAudited = purchase("RK1", "RK1");
    overAudited.id = audited;
    EXPECT_EQ(stock::SaveDocument(Conn, In(), overAudited, Today).message, stock::MsgOnlyEntered);
    DocumentValue overGone = purchase("RK2", "RK2");
    overGone.id = audited + 100;
    EXPECT_EQ(stock::SaveDocument(Conn, In(), overGone, Today).message, stock::MsgDocMissing);

    // A fabric the records lack is not stored without its units; one they hold takes them.
    DocumentValue missing = purchase();
    missing.lines = {line(0, 1, "全棉布", "1", ""), line(0, 2, "新布", "1", "")};
    const stock::SaveResult r = stock::SaveDocument(Conn, In(), missing, Today);
    EXPECT_EQ(r.message, stock::MissingFabricText(2, "新布", "40S"));
    EXPECT_EQ(r.row, 2);
    missing.lines.removeLast();
    ASSERT_TRUE(stock::SaveDocument(Conn, In(), missing, Today).done());
    EXPECT_EQ(Conn.scalar("select Unit from IN_StockMx").toString(), "米");
    EXPECT_EQ(Conn.scalar("select InUnit from IN_StockMx").toString(), "码");

    Conn.execute("create trigger refuse before insert on IN_StockMx begin select raise(abort, 'disk full'); end");
    const int headers = count("select count(*) from IN_Stock");
    const stock::SaveResult failed = stock::SaveDocument(Conn, In(), purchase(), Today);
    EXPECT_TRUE(failed.failed());
    EXPECT_TRUE(failed.message.contains("disk full"));
    EXPECT_EQ(count("select count(*) from IN_Stock"), headers);
}

// The rolls a save takes from the scratch rows are read by the rule for typed
// numbers, inside the save, before anything is written: a bad one refuses the
// whole save, naming its line and its row among the line's fine codes.
TEST_F(DocumentSave, BadRollsRefuseTheSaveAndStoreNothing) {
    const struct {
        const char* name;
        const char* length;  // as the scratch row holds them (SQL literals)
        const char* pieces;
        QString refusal;
    } cases[] = {
        {"negative pieces", "30", "-5", "第1行第2个细码的件数不能为负数!"},
        {"huge pieces", "30", "1e308", "第1行第2个细码的件数必须小于1000000000!"},
        {"pieces no number", "30", "'abc'", "第1行第2个细码的件数必须是数字!"},
        {"infinite pieces", "30", "9e999", "第1行第2个细码的件数必须是数字!"},
        {"negative length", "-50", "1", "第1行第2个细码的细码不能为负数!"},
        {"no length", "0", "1", "第1行第2个细码的细码不能为零!"},
        {"length at the bound", "1e9", "1", "第1行第2个细码的细码必须小于1000000000!"},
        // Stored at three decimals it would be 10^9: judged as stored.
        {"length rounding to the bound", "999999999.9996", "0", "第1行第2个细码的细码必须小于1000000000!"},
    };
    const QString tables[] = {"IN_Stock", "IN_StockMx", "IN_StockMxSM", "OUT_Stock", "OUT_StockMx", "Out_StockMxSM"};
    for (const stock::DocKind kind : {stock::DocKind::Purchase, stock::DocKind::Delivery}) {
        const stock::DocSpec& spec = stock::Spec(kind);
        for (const auto& c : cases) {
            const std::string name = c.name + std::string(spec.delivery() ? " (delivery)" : " (purchase)");
            Conn.execute(QStringLiteral("Delete From %1").arg(spec.scratch));
            Conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum) values "
                                        "('PC1','A1',50,2,100)").arg(spec.scratch));
            Conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum) values ('PC1','A1',%2,%3)")
                             .arg(spec.scratch, QLatin1String(c.length), QLatin1String(c.pieces)));
            QList<int> before;
            for (const QString& t : tables) before << count("select count(*) from " + t);
            DocumentValue v = purchase();
            if (spec.delivery()) v.header[1] = text("Customer", "O'Hara布行");
            const stock::SaveResult r = stock::SaveDocument(Conn, spec, v, Today);
            EXPECT_TRUE(r.refused()) << name;
            EXPECT_EQ(r.message, c.refusal) << name;
            EXPECT_EQ(r.row, 1) << name;
            QList<int> after;
            for (const QString& t : tables) after << count("select count(*) from " + t);
            EXPECT_EQ(after, before) << name;
        }
    }
}

// A scratch row without pieces is no roll: nothing stores it, so no audit
// meets it; a stored roll cleared to nothing goes at the save. Rows that no
// line of the document takes are not the save's to judge.
TEST_F(DocumentSave, RowsWithNeitherLengthNorPiecesAreNoRolls) {
    for (const stock::DocKind kind : {stock::DocKind::Purchase, stock::DocKind::Delivery}) {
        const stock::DocSpec& spec = stock::Spec(kind);
        Conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum) values "
                                    "('PC1','A1',30,1,30), ('PC1','A1',0,0,0), ('PC1','A1',60,0,0), "
                                    "('PC1','A9',-50,-5,250)").arg(spec.scratch));
        DocumentValue v = purchase();
        v.lines[0].cells[3].text = "1";  // the pieces of its rolls
        if (spec.delivery()) v.header[1] = text("Customer", "O'Hara布行");
        const stock::SaveResult r = stock::SaveDocument(Conn, spec, v, Today);
        ASSERT_TRUE(r.done()) << r.message.toStdString();
        const QString stored = QStringLiteral("select group_concat(SMNum || 'x' || nNum) from %1 where RsID=?")
                                   .arg(spec.fineCodes);
        // The length seeded without pieces stays with its line, as picking left it.
        EXPECT_EQ(Conn.scalar(stored, {r.id}).toString(), "30.0x1.0,60.0x0.0");

        // Edited again: the stored roll's copy cleared to nothing, a new one added.
        Conn.execute(QStringLiteral("Delete From %1").arg(spec.scratch));
        Conn.execute(QStringLiteral("Insert into %1 (TID, UserID, MxCode, SMNum, nNum) "
                                    "Select ID, 'PC1', 'A1', 0, 0 From %2 Where RsID=?")
                         .arg(spec.scratch, spec.fineCodes),
                     {r.id});
        Conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum) values ('PC1','A1',45,2,90)")
                         .arg(spec.scratch));
        v.id = r.id;
        v.number = v.proposedNumber = r.number;
        v.lines[0].id = r.lineIds[0];
        v.lines[0].cells[3].text = "2";
        const stock::SaveResult again = stock::SaveDocument(Conn, spec, v, Today);
        ASSERT_TRUE(again.done()) << again.message.toStdString();
        EXPECT_EQ(Conn.scalar(stored, {r.id}).toString(), "45.0x2.0");
        Conn.execute(QStringLiteral("Delete From %1").arg(spec.scratch));
    }
}

TEST_F(DocumentSave, AStockCheckTakesTheSameShape) {
    DocumentValue check;
    check.header = {text("mState", "IN"), text("Remark", "月底")};
    DocumentLine counted;
    counted.row = 1;
    counted.cells = {{"mName", u'c', "品名", "全棉布"}, {"CnNum", u'n', "盘点件数", "-2"}};
    check.lines = {counted};
    EXPECT_EQ(stock::SaveCheck(Conn, check).message, "第1行的盘点件数不能为负数!");
    // A counted roll may be gone (0 pieces), never below.
    check.lines[0].cells[1].text = "0";
    ASSERT_TRUE(stock::SaveCheck(Conn, check).done());
    Conn.execute("delete from SH_CheckMx");
    Conn.execute("delete from SH_Check");
    check.lines[0].cells[1].text = "2";
    const stock::SaveResult saved = stock::SaveCheck(Conn, check);
    ASSERT_TRUE(saved.done()) << saved.message.toStdString();
    Conn.execute("update SH_Check set mState='AO'");
    check.id = saved.id;
    EXPECT_EQ(stock::SaveCheck(Conn, check).message, stock::MsgCheckAudited);

}

TEST_F(DocumentSave, AStoredDocumentKeepsItsOwnNumberWhereAnOlderDatabaseRepeatsIt) {
    // Older databases lack the unique index and may hold one number twice.
    Conn.execute("drop index ix_IN_Stock_mPNo");
    Conn.execute("insert into IN_Stock (mPNo, mState) values ('RK261217001','IN'),('RK261217001','IN'),"
                 "('RKOTHER','IN')");
    const qint64 second = count("select max(ID) from IN_Stock where mPNo='RK261217001'");
    const struct {
        const char* name;
        const char* typed;
        const char* proposed;
        const char* stored;  // "" refused
    } cases[] = {
        {"left as it was at 编缉", "RK261217001", "RK261217001", "RK261217001"},
        {"its own number typed again", "RK261217001", "RK261217009", "RK261217001"},
        {"typed over another document's", "RKOTHER", "RK261217001", ""},
        {"typed and free", "RKMINE", "RK261217001", "RKMINE"},
    };
    for (const auto& c : cases) {
        Conn.execute("update IN_Stock set mPNo='RK261217001' where ID=?", {second});
        DocumentValue v = purchase(QString::fromUtf8(c.typed), QString::fromLatin1(c.proposed));
        v.id = second;
        const QString before = storedRows();
        const stock::SaveResult r = stock::SaveDocument(Conn, In(), v, Today);
        if (QString::fromLatin1(c.stored).isEmpty()) {
            EXPECT_TRUE(r.refused()) << c.name;
            EXPECT_EQ(r.message, stock::NumberTakenText(QString::fromUtf8(c.typed).trimmed())) << c.name;
            EXPECT_EQ(r.field, "mPNo") << c.name;
            EXPECT_EQ(storedRows(), before) << c.name;
        } else {
            ASSERT_TRUE(r.done()) << c.name << r.message.toStdString();
            EXPECT_EQ(r.number, QString::fromLatin1(c.stored)) << c.name;
            EXPECT_EQ(Conn.scalar("select mPNo from IN_Stock where ID=?", {second}).toString(),
                      QString::fromLatin1(c.stored))
                << c.name;
        }
    }
    EXPECT_EQ(count("select count(*) from IN_Stock"), 3);
}

TEST_F(DocumentSave, LineNumbersAreHeldToTheBoundOfWhatTheyHold) {
    const struct {
        char kind;
        const char* field;
        const char* caption;
        const char* value;
        const char* refusal;  // "" stored
    } cases[] = {
        {'P', "TotalSM", "总件数", "999999999999", "第1行的总件数必须小于1000000000!"},
        {'P', "TotalSM", "总件数", "999999999", ""},
        {'P', "mNum", "总数量", "1000000000", "第1行的总数量必须小于1000000000!"},
        {'P', "InNum", "计价数量", "1,500,000,000", "第1行的计价数量必须小于1000000000!"},
        {'P', "mWide", "幅宽", "1000000000", "第1行的幅宽必须小于1000000000!"},
        {'P', "Price", "单价", "500000000000", "第1行的单价必须小于1000000000!"},
        {'P', "mSum", "金额", "999999999999", ""},
        {'P', "mSum", "金额", "1000000000000", "第1行的金额必须小于1000000000000!"},
        {'D', "OutNum", "计价数量", "1000000000", "第1行的计价数量必须小于1000000000!"},
        {'D', "inPrice", "入库价", "1000000000", "第1行的入库价必须小于1000000000!"},
        {'D', "Price", "单价", "999999999.5", ""},
        {'C', "CnNum", "盘点件数", "1000000000", "第1行的盘点件数必须小于1000000000!"},
        {'C', "CmNum", "盘点数量", "999999999", ""},
        {'C', "CPrice", "盘点单价", "500000000000", "第1行的盘点单价必须小于1000000000!"},
        {'C', "RmNum", "原库存量", "1000000000", "第1行的原库存量必须小于1000000000!"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(1, c.kind) + " " + c.field + " " + c.value;
        DocumentValue v = valueOf(c.kind);
        setCell(v.lines[0], QString::fromLatin1(c.field), QString::fromUtf8(c.caption), QString::fromLatin1(c.value));
        const QString before = storedRows();
        const stock::SaveResult r = save(c.kind, v);
        if (QString::fromUtf8(c.refusal).isEmpty()) {
            EXPECT_TRUE(r.done()) << name << " " << r.message.toStdString();
        } else {
            EXPECT_TRUE(r.refused()) << name;
            EXPECT_EQ(r.message, QString::fromUtf8(c.refusal)) << name;
            EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << name;
            EXPECT_EQ(r.row, 1) << name;
            EXPECT_EQ(storedRows(), before) << name;
        }
    }
    // Payment and receipt lines are money: the money bound, and negative numbers.
    DocumentValue settle = purchase();
    settle.lines[0].cells = {{"RealSum", u'n', "实付金额", "-500000000000"}};
    EXPECT_TRUE(framework::ValidateDocument(settle, true).isEmpty());
}

TEST_F(DocumentSave, ALineCarryingGoodsWithoutAFabricNameIsRefused) {
    const struct {
        char kind;
        const char* name;
        const char* field;  // the one goods cell the nameless line carries
        const char* value;
        bool refused;
    } cases[] = {
        {'P', "", "TotalSM", "2", true},
        {'P', "  ", "mNum", "3", true},
        {'P', "", "mSum", "12.5", true},
        {'D', "", "OutNum", "4", true},
        {'D', "", "TotalSM", "1", true},
        {'C', "", "CnNum", "2", true},
        {'C', "", "CmNum", "30", true},
        {'P', "", "TotalSM", "", false},  // a wholly empty line is not refused
        {'D', "", "mSum", "0", false},
        {'C', "", "CnNum", "", false},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(1, c.kind) + " " + c.field + "=" + c.value;
        DocumentValue v = valueOf(c.kind);
        DocumentLine nameless = v.lines[0];
        nameless.row = 2;
        for (LineCell& cell : nameless.cells) {
            if (cell.field == "mName") cell.text = QString::fromLatin1(c.name);
            else if (cell.type == u'n') cell.text.clear();
            else if (cell.field != "MxCode") cell.text.clear();
        }
        setCell(nameless, QString::fromLatin1(c.field), "", QString::fromLatin1(c.value));
        v.lines.append(nameless);
        const QString before = storedRows();
        const stock::SaveResult r = save(c.kind, v);
        if (c.refused) {
            EXPECT_TRUE(r.refused()) << name;
            EXPECT_EQ(r.message, "第2行的品名不能为空，请输入数据!") << name;
            EXPECT_EQ(r.field, "mName") << name;
            EXPECT_EQ(r.row, 2) << name;
            EXPECT_EQ(storedRows(), before) << name;
        } else {
            // Nothing in it: the line is dropped, the filled one stored.
            ASSERT_TRUE(r.done()) << name << " " << r.message.toStdString();
            ASSERT_EQ(r.lineIds.size(), 2) << name;
            EXPECT_GT(r.lineIds[0], 0) << name;
            EXPECT_EQ(r.lineIds[1], 0) << name;
            const char* lines = c.kind == 'P' ? "IN_StockMx" : c.kind == 'D' ? "OUT_StockMx" : "SH_CheckMx";
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where RsID=%2").arg(lines).arg(r.id)), 1) << name;
        }
    }
}

TEST_F(DocumentSave, TheStoredTotalIsTheSumOfTheStoredLineAmounts) {
    const struct {
        char kind;
        const char* headerTotal;
        std::vector<const char*> amounts;
        double total;
    } cases[] = {
        {'P', "999", {"100"}, 100},
        {'D', "999", {"100"}, 100},
        {'P', "", {"100", "0.1", "0.2"}, 100.3},
        {'D', "1", {"33.33", "33.33", "33.34"}, 100},
        {'P', "20", {"10.004", "10.004"}, 20.01},  // to the cent, as the form shows it
        {'D', "12", {"", ""}, 0},
        {'P', "12", {}, 0},
    };
    for (const auto& c : cases) {
        const stock::DocSpec& spec = stock::Spec(c.kind == 'P' ? stock::DocKind::Purchase : stock::DocKind::Delivery);
        DocumentValue v = valueOf(c.kind);
        v.header[2].text = QString::fromLatin1(c.headerTotal);
        v.lines.clear();
        for (const char* amount : c.amounts) {
            DocumentLine l = line(0, static_cast<int>(v.lines.size()) + 1, "全棉布", "1");
            setCell(l, "mSum", "金额", QString::fromLatin1(amount));
            v.lines.append(l);
        }
        const stock::SaveResult r = save(c.kind, v);
        ASSERT_TRUE(r.done()) << c.kind << c.headerTotal << r.message.toStdString();
        EXPECT_DOUBLE_EQ(Conn.scalar(QStringLiteral("select mTotal from %1 where ID=?").arg(spec.header), {r.id})
                             .toDouble(),
                         c.total)
            << c.kind << " " << c.headerTotal;
    }

    // Saved again: the total follows the lines as they are stored now.
    DocumentValue first = purchase();
    first.lines = {line(0, 1, "全棉布", "1"), line(0, 2, "全棉布", "1")};
    const stock::SaveResult r = stock::SaveDocument(Conn, In(), first, Today);
    ASSERT_TRUE(r.done());
    EXPECT_DOUBLE_EQ(Conn.scalar("select mTotal from IN_Stock where ID=?", {r.id}).toDouble(), 25);
    DocumentValue again = purchase(r.number, r.number);
    again.id = r.id;
    again.lines = {line(r.lineIds[1], 1, "全棉布", "1")};
    setCell(again.lines[0], "mSum", "金额", "40");
    again.deletedLines = {r.lineIds[0]};
    ASSERT_TRUE(stock::SaveDocument(Conn, In(), again, Today).done());
    EXPECT_DOUBLE_EQ(Conn.scalar("select mTotal from IN_Stock where ID=?", {r.id}).toDouble(), 40);
}

// Money is judged as it is stored, at cents: an amount that the total would
// store as 10^12 is refused at the first save, so a stored document can
// always be saved again as it shows.
TEST_F(DocumentSave, MoneyIsJudgedAtTheCentsItIsStoredWith) {
    const struct {
        char kind;
        const char* headerTotal;
        std::vector<const char*> amounts;
        const char* refusal;  // "" stored
        const char* field;
        int row;
    } cases[] = {
        {'P', "999999999999.995", {"999999999999.995"}, "总金额的绝对值必须小于1000000000000!", "mTotal", 0},
        {'D', "999999999999.995", {"999999999999.995"}, "总金额的绝对值必须小于1000000000000!", "mTotal", 0},
        {'P', "", {"999999999999.995"}, "第1行的金额必须小于1000000000000!", "mSum", 1},
        {'D', "-999999999999.995", {}, "总金额的绝对值必须小于1000000000000!", "mTotal", 0},
        // The lines' sum is stored as the total: held to the bound its box is.
        {'P', "", {"600000000000", "400000000000"}, "总金额的绝对值必须小于1000000000000!", "mTotal", 0},
        {'D', "", {"600000000000", "399999999999.995"}, "总金额的绝对值必须小于1000000000000!", "mTotal", 0},
        {'P', "999999999999.994", {"999999999999.994"}, "", "", 0},
        {'D', "", {"600000000000", "399999999999.99"}, "", "", 0},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(1, c.kind) + " " + c.headerTotal + " " + std::to_string(c.amounts.size());
        const stock::DocSpec& spec = stock::Spec(c.kind == 'P' ? stock::DocKind::Purchase : stock::DocKind::Delivery);
        DocumentValue v = valueOf(c.kind);
        v.header[2].text = QString::fromLatin1(c.headerTotal);
        v.lines.clear();
        for (const char* amount : c.amounts) {
            DocumentLine l = line(0, static_cast<int>(v.lines.size()) + 1, "全棉布", "1");
            setCell(l, "mSum", "金额", QString::fromLatin1(amount));
            v.lines.append(l);
        }
        const QString before = storedRows();
        const stock::SaveResult r = save(c.kind, v);
        if (QString::fromUtf8(c.refusal).isEmpty()) {
            ASSERT_TRUE(r.done()) << name << " " << r.message.toStdString();
            // Saved again unchanged, its total as the form shows it stored.
            const double total =
                Conn.scalar(QStringLiteral("select mTotal from %1 where ID=?").arg(spec.header), {r.id}).toDouble();
            EXPECT_LT(total, 1e12) << name;
            DocumentValue again = v;
            again.id = r.id;
            again.number = again.proposedNumber = r.number;
            again.header[2].text = Module1::FormatNum(total, 2);
            for (int i = 0; i < again.lines.size(); ++i) again.lines[i].id = r.lineIds[i];
            const stock::SaveResult second = save(c.kind, again);
            EXPECT_TRUE(second.done()) << name << " " << second.message.toStdString();
        } else {
            EXPECT_TRUE(r.refused()) << name;
            EXPECT_EQ(r.message, QString::fromUtf8(c.refusal)) << name;
            EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << name;
            EXPECT_EQ(r.row, c.row) << name;
            EXPECT_EQ(storedRows(), before) << name;
        }
    }
}

// ---- a roll's one figure: stored, posted and taken back ---------------------

class RollFigures : public stock_test::StockTest {
protected:
    struct Roll {
        double length, pieces;
        QVariant quantity;  // what the caller's scratch row holds
    };
    static const stock::DocSpec& specOf(bool delivery) {
        return stock::Spec(delivery ? stock::DocKind::Delivery : stock::DocKind::Purchase);
    }
    // A line of the fabric of the stock rows, its own pieces and quantity as
    // given (a null: no such cell), its rolls put in the scratch rows under its
    // code as the form puts them.
    static DocumentLine goods(bool delivery, int row, const QString& name, const QVariant& pieces,
                              const QVariant& quantity, const std::vector<Roll>& rolls) {
        DocumentLine l;
        l.row = row;
        l.cells = {{"MxCode", u'c', "", QStringLiteral("A%1").arg(row)},
                   {"mName", u'c', "品名", name},
                   {"mSpec", u'c', "规格", "40S"},
                   {"mColor", u'c', "颜色", "红"},
                   {"mWide", u'n', "幅宽", "150"},
                   {"MDNo", u'c', "密度", "133x72"},
                   {"CFNo", u'c', "成份", "棉100%"},
                   {"GHNo", u'c', "缸号", "G1"},
                   {"Unit", u'c', "单位", "米"},
                   {"InUnit", u'c', "计价单位", "码"},
                   {"Price", u'n', "单价", "10"}};
        if (delivery) l.cells.append({"inPrice", u'n', "入库价", "10"});
        if (!pieces.isNull()) l.cells.append({"TotalSM", u'n', "总件数", pieces.toString()});
        if (!quantity.isNull()) l.cells.append({"mNum", u'n', "总数量", quantity.toString()});
        for (const Roll& r : rolls)
            Conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum) values ('PC1',?,?,?,?)")
                             .arg(specOf(delivery).scratch),
                         {QStringLiteral("A%1").arg(row), r.length, r.pieces, r.quantity});
        return l;
    }
    static DocumentValue document(bool delivery, const QList<DocumentLine>& lines) {
        DocumentValue v;
        v.header = {text("mPNo", ""), delivery ? text("Customer", "新华布行", true) : text("Supplier", "华纺"),
                    text("mState", "IN")};
        v.lines = lines;
        v.scratchTag = "PC1";
        return v;
    }
    static stock::SaveResult save(bool delivery, const DocumentValue& v) {
        return stock::SaveDocument(Conn, specOf(delivery), v, stock_test::Today);
    }
    static stock::PostResult audit(bool delivery, qint64 id, const stock::Switches& sw) {
        return delivery ? stock::PostStockOut(Conn, id, stock_test::Today, sw, "BOB")
                        : stock::PostStockIn(Conn, id, stock_test::Today, sw, "ANN");
    }
    static stock::PostResult unaudit(bool delivery, qint64 id, const stock::Switches& sw) {
        return delivery ? stock::UnpostStockOut(Conn, id, stock_test::Today, sw) : stock::UnpostStockIn(Conn, id, sw);
    }
    // Every stock row's fine code, pieces and quantity, at the stored decimals.
    struct Figures {
        double fineCode, pieces, quantity;
        bool operator==(const Figures&) const = default;
        friend void PrintTo(const Figures& f, std::ostream* os) {
            *os << '{' << stock::plainNumber(f.fineCode).toStdString() << ", "
                << stock::plainNumber(f.pieces).toStdString() << ", " << stock::plainNumber(f.quantity).toStdString()
                << '}';
        }
    };
    static std::vector<Figures> stockFigures() {
        std::vector<Figures> out;
        for (const stock_test::Row& r : rows())
            out.push_back({stock::roundQty(r.fineCode), stock::roundQty(r.pieces), stock::roundQty(r.quantity)});
        return out;
    }
    // A stock row counted through a saved and audited check: pieces and the
    // quantity as the check shows and stores it, at two decimals.
    static void count(qint64 stockId, const QString& fineCode, const QString& pieces, const QString& quantity) {
        DocumentValue check;
        check.header = {text("mState", "IN")};
        DocumentLine counted;
        counted.row = 1;
        counted.cells = {{"shID", u'n', "", QString::number(stockId)},
                         {"mName", u'c', "品名", "全棉布"},
                         {"CSMNum", u'n', "盘点细码", fineCode},
                         {"CnNum", u'n', "盘点件数", pieces},
                         {"CmNum", u'n', "盘点数量", quantity},
                         {"CPrice", u'n', "盘点单价", "8"}};
        check.lines = {counted};
        const stock::SaveResult saved = stock::SaveCheck(Conn, check);
        ASSERT_TRUE(saved.done()) << saved.message.toStdString();
        ASSERT_TRUE(stock::ApplyCountToStock(Conn, saved.id, stock_test::Today, stock::Switches{}, "CAROL").done());
    }
    // A document as an earlier version stored it: each roll with the quantity
    // given, its line with their sum.
    static void storedEarlier(bool delivery, qint64 id, double rollQuantity) {
        const stock::DocSpec& spec = specOf(delivery);
        Conn.execute(QStringLiteral("Update %1 Set SMSum=? Where RsID=?").arg(spec.fineCodes), {rollQuantity, id});
        Conn.execute(QStringLiteral("Update %1 Set mNum=? Where RsID=?").arg(spec.lines), {rollQuantity, id});
    }
    static void clear(bool delivery) {
        const stock::DocSpec& spec = specOf(delivery);
        for (const QString& table : {QStringLiteral("SH_Stock"), QStringLiteral("SH_CheckMx"),
                                     QStringLiteral("SH_Check"), spec.scratch, spec.fineCodes, spec.lines, spec.header})
            Conn.execute("Delete From " + table);
    }
};

// Whatever quantity the caller's roll holds, the save stores its length times
// its pieces at three decimals. Every posting moves the quantity stored with
// the roll, but for the delivery audit of fine-code stock, which leaves a row
// what its pieces left hold: pieces times fine code. On rolls saved now the two
// agree, and an audit and its un-audit leave each row as it was; a row a count
// stored at two decimals comes back at pieces times fine code, and rolls an
// earlier version stored with another quantity move that quantity.
TEST_F(RollFigures, EachPostingMovesTheQuantityStoredWithTheRoll) {
    const struct {
        const char* name;
        Roll roll;
        double stored;     // what the save stores as the roll's quantity
        QVariant earlier;  // the quantity an earlier version stored instead (null: none)
        size_t row;        // the stock row the roll moves
        Figures purchased, purchaseUndone, delivered, deliveryUndone;
    } cases[] = {
        {"33.333 x 3 as the form showed it with two decimals", {33.333, 3, 100}, 99.999, QVariant(), 0,
         {33.333, 13, 433.329}, {33.333, 10, 333.33}, {33.333, 7, 233.331}, {33.333, 10, 333.33}},
        {"33.333 x 3 stored by an earlier version as 100", {33.333, 3, 100}, 99.999, 100.0, 0,
         {33.333, 13, 433.33}, {33.333, 10, 333.33}, {33.333, 7, 233.331}, {33.333, 10, 333.331}},
        {"one piece of the row counted as 11 x 12345.678 = 135802.46", {12345.678, 1, QVariant()}, 12345.678,
         QVariant(), 2, {12345.678, 12, 148148.138}, {12345.678, 11, 135802.46}, {12345.678, 10, 123456.78},
         {12345.678, 11, 135802.458}},
        {"50 x 2 stored by an earlier version as 7", {50, 2, 7}, 100, 7.0, 1,
         {50, 6, 207}, {50, 4, 200}, {50, 2, 100}, {50, 4, 107}},
        // A roll without pieces moves its stored quantity like any other; the
        // delivery audit leaves the row what its pieces hold.
        {"50 without pieces stored by an earlier version as 100", {50, 0, 100}, 0, 100.0, 1,
         {50, 4, 300}, {50, 4, 200}, {50, 4, 200}, {50, 4, 300}},
    };
    for (const bool delivery : {false, true}) {
        const stock::DocSpec& spec = specOf(delivery);
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (delivery ? " (delivery)" : " (purchase)");
            clear(delivery);
            stockRow(stock_test::line({}), 33.333, 10, 333.33);
            stockRow(stock_test::line({}), 50, 4, 200);
            const qint64 counted = stockRow(stock_test::line({}), 12345.678, 10, 123456.78);
            count(counted, "12345.678", "11", "135802.46");
            std::vector<Figures> expected = stockFigures();
            ASSERT_EQ(expected[2], (Figures{12345.678, 11, 135802.46})) << name;

            const stock::SaveResult saved =
                save(delivery, document(delivery, {goods(delivery, 1, "全棉布", QVariant(), QVariant(), {c.roll})}));
            ASSERT_TRUE(saved.done()) << name << " " << saved.message.toStdString();
            const QString stored = QStringLiteral("Select %2 From %1 Where RsID=?");
            EXPECT_EQ(Conn.scalar(stored.arg(spec.fineCodes, "SMSum"), {saved.id}).toDouble(), c.stored) << name;
            EXPECT_EQ(Conn.scalar(stored.arg(spec.lines, "mNum"), {saved.id}).toDouble(), c.stored) << name;
            if (!c.earlier.isNull()) storedEarlier(delivery, saved.id, c.earlier.toDouble());

            ASSERT_TRUE(audit(delivery, saved.id, fineCodeStock).done()) << name;
            expected[c.row] = delivery ? c.delivered : c.purchased;
            EXPECT_EQ(stockFigures(), expected) << name;
            ASSERT_TRUE(unaudit(delivery, saved.id, fineCodeStock).done()) << name;
            expected[c.row] = delivery ? c.deliveryUndone : c.purchaseUndone;
            EXPECT_EQ(stockFigures(), expected) << name;
        }
    }
}

// Merged stock: a purchase moves each roll's stored quantity, a delivery its
// line's quantity, in and back out.
TEST_F(RollFigures, MergedStockMovesTheStoredQuantities) {
    const struct {
        const char* name;
        QVariant earlier;
        double purchased, delivered;
    } cases[] = {
        {"33.333 x 3 saved now", QVariant(), 1099.999, 900.001},
        {"33.333 x 3 stored by an earlier version as 100", 100.0, 1100, 900},
    };
    for (const bool delivery : {false, true}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (delivery ? " (delivery)" : " (purchase)");
            clear(delivery);
            stockRow(stock_test::line({}), 0, 0, 1000);
            const DocumentLine roll = goods(delivery, 1, "全棉布", QVariant(), QVariant(), {{33.333, 3, 100}});
            const stock::SaveResult saved = save(delivery, document(delivery, {roll}));
            ASSERT_TRUE(saved.done()) << name << " " << saved.message.toStdString();
            if (!c.earlier.isNull()) storedEarlier(delivery, saved.id, c.earlier.toDouble());
            ASSERT_TRUE(audit(delivery, saved.id, mergedStock).done()) << name;
            EXPECT_EQ(stockFigures(), (std::vector<Figures>{{0, 0, delivery ? c.delivered : c.purchased}})) << name;
            ASSERT_TRUE(unaudit(delivery, saved.id, mergedStock).done()) << name;
            EXPECT_EQ(stockFigures(), (std::vector<Figures>{{0, 0, 1000}})) << name;
        }
    }
}

// A line with rolls carries their sums as its pieces and quantity: one that
// says otherwise is refused, naming the line, and nothing is stored. A line
// given no pieces or quantity at all takes its rolls' sums.
TEST_F(RollFigures, ALineThatDisagreesWithItsRollsIsRefused) {
    const struct {
        const char* name;
        std::vector<Roll> rolls;
        QVariant pieces, quantity;
        QString refusal, field;  // "" stored
    } cases[] = {
        {"quantity at two decimals", {{33.333, 3, 100}}, "3", "100", "第1行的总数量(100)与细码的合计(99.999)不符!", "mNum"},
        {"pieces", {{50, 2, 100}}, "3", "100", "第1行的总件数(3)与细码的合计(2)不符!", "TotalSM"},
        {"emptied", {{50, 2, 100}, {45, 1, 45}}, "3", "", "第1行的总数量(0)与细码的合计(145)不符!", "mNum"},
        {"in step", {{50, 2, 100}, {45, 1, 45}}, "3", "145.0004", "", ""},
        {"not given", {{50, 2, 100}, {45, 1, 45}}, QVariant(), QVariant(), "", ""},
    };
    for (const bool delivery : {false, true}) {
        const stock::DocSpec& spec = specOf(delivery);
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (delivery ? " (delivery)" : " (purchase)");
            clear(delivery);
            const DocumentValue v = document(delivery, {goods(delivery, 1, "全棉布", c.pieces, c.quantity, c.rolls)});
            const stock::SaveResult r = save(delivery, v);
            if (c.refusal.isEmpty()) {
                ASSERT_TRUE(r.done()) << name << " " << r.message.toStdString();
                const QString line = QStringLiteral("Select %2 From %1 Where RsID=?").arg(spec.lines);
                EXPECT_EQ(Conn.scalar(line.arg("TotalSM"), {r.id}).toDouble(), 3) << name;
                EXPECT_EQ(Conn.scalar(line.arg("mNum"), {r.id}).toDouble(), 145) << name;
            } else {
                EXPECT_TRUE(r.refused()) << name;
                EXPECT_EQ(r.message, c.refusal) << name;
                EXPECT_EQ(r.field, c.field) << name;
                EXPECT_EQ(r.row, 1) << name;
                EXPECT_EQ(Conn.scalar("Select count(*) From " + spec.header).toInt(), 0) << name;
                EXPECT_EQ(Conn.scalar("Select count(*) From " + spec.fineCodes).toInt(), 0) << name;
            }
        }
    }
}

// A roll's quantity and a line's sums of its rolls are held to the bound of a
// typed quantity, as the line's own cells are, also for a caller that leaves
// the line's totals out: such a save is refused, naming the line (and the
// roll, where its own quantity is out of bound), and stores nothing.
TEST_F(RollFigures, RollsAndTheSumsOfALineAreHeldToTheBoundOfAQuantity) {
    const struct {
        const char* name;
        std::vector<Roll> first, second;  // the rolls of lines 1 and 2
        QString refusal, field;           // "" stored
        int row;
    } cases[] = {
        {"a roll of 40000 x 40000", {{40000, 40000, 0}}, {}, "第1行第1个细码的数量必须小于1000000000!", "mNum", 1},
        {"a roll past any double's decimals", {{50, 1, 50}, {999999999.999, 999999999.999, 0}}, {},
         "第1行第2个细码的数量必须小于1000000000!", "mNum", 1},
        {"three rolls of 4e8", {{4e8, 1, 4e8}, {4e8, 1, 4e8}, {4e8, 1, 4e8}}, {}, "第1行的总数量必须小于1000000000!",
         "mNum", 1},
        {"pieces of the second line", {{50, 1, 50}}, {{1, 5e8, 5e8}, {1, 5e8, 5e8}},
         "第2行的总件数必须小于1000000000!", "TotalSM", 2},
        {"just within", {{999999999.999, 1, 0}}, {{4e8, 1, 4e8}, {5e8, 1, 5e8}}, "", "", 0},
    };
    for (const bool delivery : {false, true}) {
        const stock::DocSpec& spec = specOf(delivery);
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (delivery ? " (delivery)" : " (purchase)");
            clear(delivery);
            QList<DocumentLine> lines = {goods(delivery, 1, "全棉布", QVariant(), QVariant(), c.first)};
            if (!c.second.empty()) lines.append(goods(delivery, 2, "全棉布", QVariant(), QVariant(), c.second));
            const stock::SaveResult r = save(delivery, document(delivery, lines));
            if (c.refusal.isEmpty()) {
                ASSERT_TRUE(r.done()) << name << " " << r.message.toStdString();
                EXPECT_EQ(Conn.scalar(QStringLiteral("Select group_concat(mNum) From %1").arg(spec.lines)).toString(),
                          "999999999.999,900000000.0")
                    << name;
                continue;
            }
            EXPECT_TRUE(r.refused()) << name;
            EXPECT_EQ(r.message, c.refusal) << name;
            EXPECT_EQ(r.field, c.field) << name;
            EXPECT_EQ(r.row, c.row) << name;
            for (const QString& table : {spec.header, spec.lines, spec.fineCodes})
                EXPECT_EQ(Conn.scalar("Select count(*) From " + table).toInt(), 0) << name << " " << table.toStdString();
        }
    }
}

// Rolls follow their lines: a save writes the rolls of the lines it saves and
// removes rolls only with their line. A line another workstation added to the
// document meanwhile keeps its rolls, also when this save gives no edit stamp.
TEST_F(RollFigures, ASaveKeepsTheRollsOfTheLinesItDoesNotSave) {
    for (const bool delivery : {false, true}) {
        const std::string kind = delivery ? " (delivery)" : " (purchase)";
        const stock::DocSpec& spec = specOf(delivery);
        clear(delivery);
        DocumentValue mine = document(delivery, {goods(delivery, 1, "全棉布", QVariant(), QVariant(), {{50, 2, 100}})});
        const stock::SaveResult first = save(delivery, mine);
        ASSERT_TRUE(first.done()) << first.message.toStdString();
        mine.id = first.id;
        mine.number = mine.proposedNumber = first.number;
        mine.lines[0].id = first.lineIds[0];
        // This workstation begins an edit of it (编辑) ...
        ModSub::PrepareFineCodeTemp(Conn, false, spec.fineCodes, spec.scratch, first.id, "PC1", first.lineIds);

        // ... while another one adds line 2 with a roll of 45.5 x 3 and saves.
        platform::Connection other;
        other.open(databaseFile(), ModStart::DatabasePassword());
        ModSub::PrepareFineCodeTemp(other, false, spec.fineCodes, spec.scratch, first.id, "PC2", first.lineIds);
        other.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum) values ('PC2','A2',45.5,3)")
                          .arg(spec.scratch));
        DocumentValue theirs = mine;
        theirs.scratchTag = "PC2";
        theirs.lines.append(goods(delivery, 2, "全棉布", QVariant(), QVariant(), {}));
        const stock::SaveResult added = stock::SaveDocument(other, spec, theirs, stock_test::Today);
        ASSERT_TRUE(added.done()) << added.message.toStdString();
        const qint64 lineTwo = added.lineIds[1];

        // This one saves its line 1, its roll now of 4 pieces, saying nothing of when it began.
        Conn.execute(QStringLiteral("Update %1 Set nNum=4 Where UserID='PC1'").arg(spec.scratch));
        ASSERT_TRUE(save(delivery, mine).done()) << kind;
        const QString stored = QStringLiteral("Select group_concat(RsMxID || ':' || SMNum || 'x' || nNum) From "
                                              "(Select * From %1 Where RsID=? Order by RsMxID, ID)")
                                   .arg(spec.fineCodes);
        const QString one = QString::number(first.lineIds[0]) + ':', two = QString::number(lineTwo) + ':';
        EXPECT_EQ(Conn.scalar(stored, {first.id}).toString(), one + "50.0x4.0," + two + "45.5x3.0") << kind;
        const QString line = QStringLiteral("Select TotalSM || '/' || mNum From %1 Where ID=?").arg(spec.lines);
        EXPECT_EQ(Conn.scalar(line, {lineTwo}).toString(), "3.0/136.5") << kind;

        // Its line 1 deleted: that line's rolls go with it, line 2's stay.
        mine.lines.clear();
        mine.deletedLines = {first.lineIds[0]};
        ASSERT_TRUE(save(delivery, mine).done()) << kind;
        EXPECT_EQ(Conn.scalar(stored, {first.id}).toString(), two + "45.5x3.0") << kind;
        if (delivery) continue;
        // The audit moves the roll the line carries.
        ASSERT_TRUE(audit(false, first.id, fineCodeStock).done());
        EXPECT_EQ(ledger(), QStringList{"红G1/45.5:3,136.5"});
    }
}

// A line whose goods are only in its rolls is a line of goods: without its
// fabric name it is refused, as a line carrying them itself is, rather than
// posting into a nameless stock row or being dropped with its rolls. Only a
// line with nothing in it nor in its rolls is dropped.
TEST_F(RollFigures, ALineWhoseGoodsAreOnlyInItsRollsNeedsItsName) {
    const struct {
        const char* name;
        QVariant pieces, quantity;
        std::vector<Roll> rolls;
        bool refused;
    } cases[] = {
        {"nameless, its own numbers 0", "0", "0", {{50, 2, 100}}, true},
        {"blank but for its code", QVariant(), QVariant(), {{50, 2, 100}}, true},
        {"blank, no rolls", QVariant(), QVariant(), {}, false},
    };
    for (const bool delivery : {false, true}) {
        const stock::DocSpec& spec = specOf(delivery);
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (delivery ? " (delivery)" : " (purchase)");
            clear(delivery);
            DocumentLine second = goods(delivery, 2, "", c.pieces, c.quantity, c.rolls);
            if (!c.pieces.isValid()) {
                // Only its line code.
                second.cells.erase(std::remove_if(second.cells.begin(), second.cells.end(),
                                                  [](const LineCell& cell) { return cell.field != "MxCode"; }),
                                   second.cells.end());
            }
            const DocumentValue v =
                document(delivery, {goods(delivery, 1, "全棉布", "1", "50", {{50, 1, 50}}), second});
            const stock::SaveResult r = save(delivery, v);
            if (c.refused) {
                EXPECT_TRUE(r.refused()) << name;
                EXPECT_EQ(r.message, "第2行的品名不能为空，请输入数据!") << name;
                EXPECT_EQ(r.field, "mName") << name;
                EXPECT_EQ(r.row, 2) << name;
                EXPECT_EQ(Conn.scalar("Select count(*) From " + spec.header).toInt(), 0) << name;
            } else {
                ASSERT_TRUE(r.done()) << name << " " << r.message.toStdString();
                ASSERT_EQ(r.lineIds.size(), 2) << name;
                EXPECT_EQ(r.lineIds[1], 0) << name;
                EXPECT_EQ(Conn.scalar("Select count(*) From " + spec.lines).toInt(), 1) << name;
                EXPECT_EQ(Conn.scalar("Select group_concat(SMNum || 'x' || nNum) From " + spec.fineCodes).toString(),
                          "50.0x1.0")
                    << name;
            }
        }
    }
}

}  // namespace
