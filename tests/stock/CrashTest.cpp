// A process killed in the middle of audits leaves a sound database whose
// ledger is exactly what the audited documents say; processes killed while
// they edit one purchase leave every kept line with exactly its rolls.
#include "stock/Statement.h"
#include "tests/stock/StockFixture.h"

#include <QMap>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <random>

namespace {

using namespace stock_test;

const QStringList Lots = {"G1", "G2", "G3", "G4"};
constexpr double OnHand = 1000;  // pieces of 50 per lot: no audit is ever refused

class CrashTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        std::mt19937 random(7);
        for (const QString& lot : Lots) stockRow(line({}, lot), 50, OnHand, OnHand * 50);
        for (int d = 0; d < 12; ++d) {
            std::vector<LineSpec> lines;
            for (int l = 0; l < 3; ++l)
                lines.push_back(line({{50, double(random() % 3 + 1)}, {50, 1}}, Lots[random() % Lots.size()]));
            purchase(lines);
            delivery(lines);
        }
    }
    // Pieces per lot that the audited documents and the opening stock give.
    static QMap<QString, double> expected() {
        QMap<QString, double> pieces;
        for (const QString& lot : Lots) pieces[lot] = OnHand;
        const struct {
            const char *head, *lines, *fine;
            double sign;
        } kinds[] = {{"IN_Stock", "IN_StockMx", "IN_StockMxSM", 1}, {"OUT_Stock", "OUT_StockMx", "Out_StockMxSM", -1}};
        for (const auto& k : kinds) {
            stock::Statement s(Conn, QStringLiteral("Select Mx.GHNo, Sum(SM.nNum) From %1 H, %2 Mx, %3 SM "
                                                    "Where Mx.RsID=H.ID and SM.RsMxID=Mx.ID and H.mState='AO' "
                                                    "Group by Mx.GHNo").arg(k.head, k.lines, k.fine));
            s.bind({});
            while (s.next()) pieces[s.text(0)] += k.sign * s.number(1);
        }
        return pieces;
    }
    static QMap<QString, double> onHand() {
        QMap<QString, double> pieces;
        for (const Row& r : rows()) {
            EXPECT_EQ(r.quantity, r.pieces * 50) << r.lot.toStdString();
            pieces[r.lot] += r.pieces;
        }
        return pieces;
    }
};

TEST_F(CrashTest, KilledAtRandomMomentsTheLedgerAlwaysMatchesTheAuditedDocuments) {
    // Conn stays open: its next read finds the hot journal a killed child left
    // and rolls it back, as a workstation's program would.
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    for (int kill = 0; kill < 50; ++kill) {
        QProcess child;
        child.start(QStringLiteral(CRASH_CHILD), {databaseFile(), QString::number(random())});
        ASSERT_TRUE(child.waitForStarted(60000));
        ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
        // Every fifth child is killed only after it has committed a posting, so
        // kills land after real postings however busy the machine is; the
        // others at a random moment, mostly within their first postings.
        if (kill % 5 == 0) {
            QByteArray told = child.readAllStandardOutput();
            while (!told.contains("posted")) {
                ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
                told += child.readAllStandardOutput();
            }
        }
        QThread::usleep(1000 + random() % 15000);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        EXPECT_EQ(Conn.scalar("PRAGMA integrity_check").toString(), "ok") << "seed " << seed;
        EXPECT_EQ(onHand(), expected()) << "kill " << kill << ", seed " << seed;
        // Every audited document carries its auditor: no state without its posting.
        EXPECT_EQ(Conn.scalar("Select count(*) From OUT_Stock Where (mState='AO') <> (ApplyMan='K')").toInt(), 0);
        EXPECT_EQ(Conn.scalar("Select count(*) From IN_Stock Where (mState='AO') <> (AuditingMan='K')").toInt(), 0);
    }
}

// Three workstations edit one purchase at once, as callers that give no edit
// stamp: each adds lines with rolls or deletes its last line, and saves the
// lines it read, not those the others added meanwhile. Killed at random
// moments, they leave every kept line carrying exactly its rolls (no roll of a
// line another one added goes missing), and no roll without its line.
class KilledEditors : public StockTest {};

TEST_F(KilledEditors, EveryKeptLineKeepsItsRollsAndNoRollOutlivesItsLine) {
    const qint64 doc = purchase({line({{50, 2}})});
    Conn.execute("Update IN_StockMx Set TotalSM=2");
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    constexpr int Workers = 3;
    for (int kill = 0; kill < 10; ++kill) {
        QProcess workers[Workers];
        for (int w = 0; w < Workers; ++w) {
            workers[w].start(QStringLiteral(CRASH_CHILD), {databaseFile(), QString::number(random() % 1000000),
                                                           "edit", QString::number(doc), QStringLiteral("W%1").arg(w)});
            ASSERT_TRUE(workers[w].waitForStarted(60000));
        }
        // Each has saved a few times: their edits have met.
        for (QProcess& worker : workers) {
            QByteArray told;
            while (told.count("saved") < 3) {
                ASSERT_TRUE(worker.waitForReadyRead(60000)) << worker.readAllStandardError().toStdString();
                told += worker.readAllStandardOutput();
            }
        }
        QThread::usleep(random() % 20000);
        for (QProcess& worker : workers) ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        for (QProcess& worker : workers) {
            ASSERT_TRUE(worker.waitForFinished(60000));
            ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().toStdString();
        }

        EXPECT_EQ(Conn.scalar("PRAGMA integrity_check").toString(), "ok") << "seed " << seed;
        // "line: its pieces and quantity / its rolls' sums" of every line that disagrees with its rolls.
        QStringList astray;
        stock::Statement lines(Conn, "Select Mx.ID, Mx.TotalSM, Mx.mNum, count(SM.ID), total(SM.nNum), total(SM.SMSum) "
                                     "From IN_StockMx Mx Left Join IN_StockMxSM SM On SM.RsMxID=Mx.ID "
                                     "Where Mx.RsID=? Group by Mx.ID Order by Mx.ID");
        lines.bind({doc});
        while (lines.next())
            if (lines.integer(3) == 0 || lines.number(1) != lines.number(4) || lines.number(2) != lines.number(5))
                astray << QStringLiteral("%1: %2, %3 / %4 rolls, %5, %6")
                              .arg(lines.integer(0))
                              .arg(lines.number(1))
                              .arg(lines.number(2))
                              .arg(lines.integer(3))
                              .arg(lines.number(4))
                              .arg(lines.number(5));
        EXPECT_EQ(astray, QStringList()) << "kill " << kill << ", seed " << seed;
        EXPECT_EQ(Conn.scalar("Select count(*) From IN_StockMxSM Where RsID=? and RsMxID Not In "
                              "(Select ID From IN_StockMx Where RsID=?)",
                              {doc, doc})
                      .toInt(),
                  0)
            << "kill " << kill << ", seed " << seed;
        if (HasFailure()) return;
    }
}

}  // namespace
