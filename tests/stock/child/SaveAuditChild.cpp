// Saves and audits purchases and deliveries on a database as fast as it can,
// as one workstation of several: arguments the database file, a tag and a
// count. Prints "ready", then how many times a statement began to wait for
// the other workstation's lock, then how many saves or audits ended still
// holding a transaction (and so the lock the other waits for).
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/StockPostings.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

framework::DocumentValue document(const QString& party, const char* partyField) {
    framework::DocumentValue v;
    v.header = {{QString::fromLatin1(partyField), QStringLiteral("对方:"), iTDB::TextValue, false, party},
                {QStringLiteral("mState"), QStringLiteral("状态:"), iTDB::TextValue, false, QStringLiteral("IN")}};
    framework::DocumentLine line;
    line.row = 1;
    line.cells = {{"MxCode", u'c', "", "A1"},       {"mName", u'c', "品名", "全棉布"}, {"mSpec", u'c', "规格", "40S"},
                  {"mWide", u'n', "幅宽", "150"},   {"Unit", u'c', "单位", "米"},       {"InUnit", u'c', "计价单位", "米"},
                  {"TotalSM", u'n', "总件数", "1"}, {"mNum", u'n', "总数量", "50"}};
    v.lines = {line};
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    platform::Connection conn;
    try {
        conn.open(QString::fromLocal8Bit(argv[1]), ModStart::DatabasePassword());
        const stock::Switches sw{false, false};
        const QDate today = QDate::currentDate();
        std::printf("ready\n");
        std::fflush(stdout);
        long long waits = 0, heldAfter = 0;
        platform::setBusyWaitHook([&waits] { ++waits; });
        const auto run = [&](auto work) {
            const auto result = work();
            if (conn.transactionDepth() != 0) ++heldAfter;
            if (result.failed() || result.refused()) throw platform::DbError(result.message);
            return result;
        };
        for (int i = 0; i < count; ++i) {
            for (const stock::DocKind kind : {stock::DocKind::Purchase, stock::DocKind::Delivery}) {
                const stock::DocSpec& spec = stock::Spec(kind);
                // Each new document starts its rolls afresh, as the form's 新建 does.
                conn.execute(QStringLiteral("Delete From %1 Where UserID=?").arg(spec.scratch), {tag});
                conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum) values (?,'A1',50,1,50)")
                                 .arg(spec.scratch),
                             {tag});
                framework::DocumentValue v = document(tag, spec.delivery() ? "Customer" : "Supplier");
                v.scratchTag = tag;
                const stock::SaveResult saved =
                    run([&] { return stock::SaveDocument(conn, spec, v, today); });
                run([&] {
                    return spec.delivery() ? stock::PostStockOut(conn, saved.id, today, sw, tag)
                                           : stock::PostStockIn(conn, saved.id, today, sw, tag);
                });
            }
        }
        std::printf("%lld\n%lld\n", waits, heldAfter);
        return 0;
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
