#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
