// Every SQL text the forms and routines send, as they write it, must run on a
// fresh database through the translator.
#include "core/Globals.h"
#include "platform/DbError.h"
#include "platform/JetSql.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// One case of the corpus: the name from its marker line and the SQL lines up to the next marker.
struct Statement {
    QString name;
    QString sql;
};

// Splits the corpus file at lines that begin with "-- case:"; mid(8) skips exactly that marker.
// Blank lines and lines before the first marker are dropped, and each kept line gets its line
// break back. If the file cannot be opened, the list comes back empty.
std::vector<Statement> loadCorpus() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/jet_statements.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<Statement> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("-- case:"))) out.push_back({line.mid(8).trimmed(), {}});
        else if (!out.empty() && !line.trimmed().isEmpty()) out.back().sql += line + u'\n';
    }
    return out;
}

// A few rows in every table the statements read, so functions meet real values and Nulls.
void seedRows() {
    // Detail rows name their parents by number (RsID 1, RsMxID 1, skID 1), which relies on a fresh
    // database numbering rows from 1. The amounts agree: 5 and 7 make InNum 12, and 12 at price 10
    // makes 120.
    const char* rows[] = {
        "insert into BS_Supplier (spCode,spName) values ('S01','ABC')",
        "insert into BS_Customer (CusCode,CusName) values ('C01','张三')",
        "insert into BS_Material (mSort,mName,mSpec,Unit,InUnit,mRate) values ('棉','全棉布','40S','米','码',1.0936)",
        "insert into IN_Stock (mPNo,Supplier,MakeDate,mState,mTotal,YDSort,MDSort,AuditingDate) "
        "values ('RK261201001','ABC','2026-12-01','AO',120,'2026','12','2026-12-01')",
        "insert into IN_StockMx (RsID,MxCode,mName,mSpec,Price,InNum,mSum) values (1,'A1','全棉布','40S',10,12,120)",
        "insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,5,1,5,5)",
        "insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,7,1,7,7)",
        "insert into OUT_Stock (mPNo,Customer,MakeDate,OutDate,mState,mTotal,YDSort,MDSort) "
        "values ('TK261201001','张三','2026-12-01','2026-12-02','IN',60,'2026','12')",
        "insert into OUT_StockMx (RsID,MxCode,skID,mName,Price,OutNum,mSum) values (1,'A1',1,'全棉布',20,3,60)",
        "insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,3,1,3,3)",
        "insert into SH_Stock (mSort,mName,mSpec,SMNum,nNum,mNum,Price) values ('棉','全棉布','40S',5,1,5,10)",
        "insert into MM_PayAccount (PayCode,Supplier,mState,MakeDate,YDSort,MDSort) values ('MD261201001','ABC','IN','2026-12-01','2026','2026-12')",
        "insert into MM_RecAccount (RecCode,CusName,mState,MakeDate,YDSort,MDSort) values ('MR261201001','张三','IN','2026-12-01','2026','2026-12')",
    };
    for (const char* sql : rows) Conn.execute(QString::fromUtf8(sql));
}

class JetCorpus : public testing_support::ProgramFolderTest {};

TEST_F(JetCorpus, EveryStatementRunsOnAFreshDatabase) {
    seedRows();
    const std::vector<Statement> corpus = loadCorpus();
    ASSERT_FALSE(corpus.empty());
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const Statement& s : corpus) {
        // Each statement gets its own transaction, so a delete or update cannot take the seeded
        // rows away from the statements after it.
        Conn.beginTrans();
        try {
            if (select.match(s.sql).hasMatch()) {
                platform::Recordset rs;
                // Reading to the last row also catches an error that arises only while stepping.
                rs.open(s.sql, Conn);
                while (!rs.eof()) rs.moveNext();
            } else {
                Conn.execute(s.sql);
            }
        } catch (const platform::DbError& e) {
            // Records the failure and carries on, so one run reports every failing statement along
            // with its translation.
            ADD_FAILURE() << s.name.toStdString() << "\n  " << s.sql.toStdString() << "  -> "
                          << platform::translateJet(s.sql).toStdString() << "\n  "
                          << e.message().toStdString();
        }
        Conn.rollbackTrans();
    }
}

// A negative amount pasted after a minus must not turn the rest into a comment.
TEST_F(JetCorpus, MinusOfANegativeNumberKeepsTheWhereClause) {
    seedRows();
    // seedRows() has already put one row into IN_Stock, so this one gets id 2.
    Conn.execute("insert into IN_Stock (mPNo,mPaySum) values ('RK2',100)");
    // Row 1 was seeded without mPaySum and counts from 0, so 0 - (-50) gives 50. Taken as a
    // comment, "--50" would swallow the where clause and leave row 1 unchanged.
    Conn.execute("Update IN_Stock set mPaySum=mPaySum--50 where id=1");
    EXPECT_EQ(Conn.scalar("select mPaySum from IN_Stock where id=1").toDouble(), 50.0);
    // An update that reached every row would make this 150.
    EXPECT_EQ(Conn.scalar("select mPaySum from IN_Stock where id=2").toDouble(), 100.0);
}

}  // namespace
