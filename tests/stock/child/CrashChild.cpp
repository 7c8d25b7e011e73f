// Audits and un-audits the purchases and deliveries of a database, picked at
// random, until it is killed. Arguments: the database file and a seed.
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/StockPostings.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    platform::Connection conn;
    try {
        conn.open(QString::fromLocal8Bit(argv[1]), ModStart::DatabasePassword());
        std::mt19937 random(static_cast<unsigned>(std::atoi(argv[2])));
        const int purchases = conn.scalar("Select count(*) From IN_Stock").toInt();
        const int deliveries = conn.scalar("Select count(*) From OUT_Stock").toInt();
        const QDate today(2026, 12, 17);
        const stock::Switches sw{false, false};
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            const bool purchase = random() % 2 == 0;
            const char* table = purchase ? "IN_Stock" : "OUT_Stock";
            const qint64 id = static_cast<qint64>(random() % (purchase ? purchases : deliveries)) + 1;
            const bool audited =
                conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(table), {id}).toString() == "AO";
            stock::PostResult r;
            if (purchase) r = audited ? stock::UnpostStockIn(conn, id, sw) : stock::PostStockIn(conn, id, today, sw, "K");
            else r = audited ? stock::UnpostStockOut(conn, id, today, sw) : stock::PostStockOut(conn, id, today, sw, "K");
            if (r.failed()) {
                std::fprintf(stderr, "%s\n", qPrintable(r.message));
                return 1;
            }
            // Each committed posting is told, so the test can kill a child that
            // has surely posted, however slowly a busy machine runs it.
            if (r.done()) {
                std::printf("posted\n");
                std::fflush(stdout);
            }
        }
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
