#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

namespace bench {

QString openScratchDatabase() {
    static QTemporaryDir dir;
    AppPath = dir.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    DBPath = AppPath;
    QFile::remove(ModStart::DatabaseFile());
    QFile::copy(QStringLiteral(TEMPLATE_DB), ModStart::DatabaseFile());
    QFile(ModStart::DatabaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ModStart::OpenConn()) std::abort();
    return dir.path();
}

void fillDeliveryLines(int rows) {
    static bool done = false;
    if (done) return;
    done = true;
    openScratchDatabase();
    platform::Transaction t(Conn);
    sqlite3_stmt* s = Conn.prepare(
        "insert into OUT_StockMx (RsID,MxCode,skID,inPrice,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,"
        "TotalSM,mNum,Unit,OutNum,InUnit,Price,mSum) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 1; i <= rows; ++i) {
        const QVariantList v = {i / 5 + 1, QString("A%1").arg(i % 5 + 1), i, 12.5, QString("全棉布%1").arg(i % 300),
                                "40x40", "本白", 150.0, "133x72", "100%棉", QString("G%1").arg(i % 50),
                                3.0, 120.5 + i % 7, "米", 120.5, "米", 18.75, 2259.38};
        for (int c = 0; c < v.size(); ++c) platform::bindValue(s, c + 1, v[c]);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    t.commit();
}

namespace {
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};
}  // namespace

int runAndCompare(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const auto& [ours, baseline] : ratios) {
        auto a = collector.seconds.find(ours);
        auto b = collector.seconds.find(baseline);
        if (a == collector.seconds.end() || b == collector.seconds.end()) continue;
        std::printf("ratio %s / %s = %.2f\n", ours.c_str(), baseline.c_str(), a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
