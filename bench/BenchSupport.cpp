#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QApplication>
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
// Keeps each benchmark's time per iteration in seconds: the median of its
// repetitions when it repeats, else its one run.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double perIteration = r.real_accumulated_time / static_cast<double>(r.iterations);
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median[name] = perIteration;
            } else if (r.run_type == Run::RT_Iteration) {
                single[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double seconds(const std::string& name) const {
        if (auto m = median.find(name); m != median.end()) return m->second;
        if (auto s = single.find(name); s != single.end()) return s->second;
        return -1;
    }

private:
    std::map<std::string, double> median;
    std::map<std::string, double> single;
};
}  // namespace

int runAndCompare(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios,
                  const std::function<void()>& afterRuns) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const auto& [ours, baseline] : ratios) {
        const double a = collector.seconds(ours);
        const double b = collector.seconds(baseline);
        if (a < 0 || b <= 0) continue;
        std::printf("ratio %s / %s = %.2f\n", ours.c_str(), baseline.c_str(), a / b);
    }
    if (afterRuns) afterRuns();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
