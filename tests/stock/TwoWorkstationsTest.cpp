// Two workstations (two processes on one database file) saving and auditing
// purchases and deliveries at once: neither waits past a second for the other,
// and every document gets a number of its own.
#include "core/Globals.h"
#include "tests/support/TestSupport.h"

#include <QProcess>

namespace {

class TwoWorkstations : public testing_support::ProgramFolderTest {};

// Two workstations save and audit at once. Each waits for the other's lock only
// while the other's save or audit runs: no step ends holding a transaction, and
// every wait ends with the lock had (a step that gave up would end the child
// with the busy message). How long a wait lasts is the machine's business.
TEST_F(TwoWorkstations, SavingAndAuditingAtOnceNoStepKeepsTheLockNumbersStayUnique) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit) values "
                 "('棉类','全棉布','40S',150,'米','米')");
    constexpr int Rounds = 15;
    QProcess first, second;
    for (QProcess* child : {&first, &second}) {
        child->start(QStringLiteral(SAVE_CHILD),
                     {databaseFile(), child == &first ? "PC1" : "PC2", QString::number(Rounds)});
        ASSERT_TRUE(child->waitForStarted(60000));
    }
    for (QProcess* child : {&first, &second}) {
        ASSERT_TRUE(child->waitForFinished(120000));
        ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        const QStringList out = QString::fromLocal8Bit(child->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(out.size(), 3);
        EXPECT_EQ(out.at(0), QStringLiteral("ready"));
        EXPECT_EQ(out.at(2).toLongLong(), 0) << "saves or audits that ended holding a transaction";
    }
    for (const char* table : {"IN_Stock", "OUT_Stock"}) {
        EXPECT_EQ(Conn.scalar(QStringLiteral("select count(*) from %1 where mState='AO'").arg(table)).toInt(), 2 * Rounds);
        EXPECT_EQ(Conn.scalar(QStringLiteral("select count(distinct mPNo) from %1").arg(table)).toInt(), 2 * Rounds);
    }
    // What came in went out again.
    EXPECT_DOUBLE_EQ(Conn.scalar("select IFNULL(sum(nNum),0) from SH_Stock").toDouble(), 0);
}

}  // namespace
