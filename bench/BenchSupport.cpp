/*
 * Sets up a scratch database, fills it with predictable rows, runs the registered benchmarks and
 * judges their times against each other. The row fillers and their checked SQLite helpers work on
 * the global Conn, so a database must be open on it first. For a run, runAndCompare brings up the
 * application and hands the benchmark library a Collector, which stores seconds per iteration by
 * benchmark and repetition; those are paired round by round, reduced by summarize and passed to
 * judge. Misses from any of these steps gather in one process-wide flag, which becomes the exit
 * code.
 */
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

QString openScratchDatabase() {
    // Being static, the folder lasts until the process ends, so a second call reuses it and
    // replaces the database inside.
    static QTemporaryDir dir;
    AppPath = dir.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    DBPath = AppPath;
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(ModStart::DatabaseFile());
    QFile::copy(QStringLiteral(TEMPLATE_DB), ModStart::DatabaseFile());
    // QFile::copy carries the permissions over as well; a read-only template would otherwise leave
    // a database that cannot be filled.
    QFile(ModStart::DatabaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ModStart::OpenConn()) std::abort();
    return dir.path();
}

// The texts repeat by remainders while the specification carries i itself, so rows stay distinct.
// Row 901 gets 类别21, 次类5, 全棉布1 and the specification 41x901.
void fillFabrics(int count) {
    platform::Transaction t(Conn);
    sqlite3_stmt* s = Conn.prepare(
        "insert into BS_Material (mSort,mSort2,mName,mSpec,mWide,Unit,InUnit,mRate,Remark) "
        "values (?,?,?,?,?,?,?,?,?)");
    for (int i = 1; i <= count; ++i) {
        const QVariantList v = {QString("类别%1").arg(i % 40), QString("次类%1").arg(i % 7),
                                QString("全棉布%1").arg(i % 900), QString("%1x%2").arg(40 + i % 20).arg(i),
                                150.0, "米", "码", 1.0936, QString("备注%1").arg(i)};
        // SQLite numbers its parameters from 1, the list from 0. Each row binds all nine again,
        // because a reset keeps the old values.
        for (int c = 0; c < v.size(); ++c) platform::bindValue(s, c + 1, v[c]);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    t.commit();
}

void fillDeliveryLines(int rows) {
    static bool done = false;
    if (done) return;
    // Set before the work, so the first call alone decides how many rows there are; a later call
    // with another count changes nothing.
    done = true;
    openScratchDatabase();
    platform::Transaction t(Conn);
    sqlite3_stmt* s = Conn.prepare(
        "insert into OUT_StockMx (RsID,MxCode,skID,inPrice,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,"
        "TotalSM,mNum,Unit,OutNum,InUnit,Price,mSum) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 1; i <= rows; ++i) {
        // Five lines share a document, but i starts at 1, so document 1 has only four: i = 1 to 4
        // give A2 to A5 of document 1, and i = 5 gives A1 of document 2. The sum is the same in
        // each row: 120.5 * 18.75 = 2259.375, stored as 2259.38.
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

// Exits with 2, which keeps a broken statement apart from the 1 of a missed target. The caller
// finalizes the statement it gets.
sqlite3_stmt* prepareOrExit(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Conn.handle(), sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Conn.handle()));
        std::exit(2);
    }
    return s;
}

void stepOrExit(sqlite3_stmt* s) {
    // An insert returns no rows, so SQLITE_DONE is its one good result. The reset then makes the
    // statement ready for the next row.
    if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(Conn.handle()));
        std::exit(2);
    }
    sqlite3_reset(s);
}

void bindUtf8(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; b is gone when this function returns.
    sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Document and line ids are counted here from 1 rather than read back, so a fine code can name its
// line before that line is stored. 30 days give 1500 documents, 6000 lines and 30000 fine codes.
void fillFineCodeDeliveries(const QDate& firstDay, int days) {
    sqlite3_stmt* h = prepareOrExit("insert into OUT_Stock (ID,mPNo,Customer,MakeMan,MakeDate,OutMan,OutDate,"
                                    "mState,mTotal,YDSort,MDSort) values (?,?,?,'王五',?,'李四',?,'AO',1000,?,?)");
    sqlite3_stmt* mx = prepareOrExit("insert into OUT_StockMx (ID,RsID,MxCode,inPrice,mName,mSpec,mColor,mWide,MDNo,"
                                     "CFNo,GHNo,TotalSM,mNum,Unit,OutNum,InUnit,Price,mSum) values (?,?,?,?,?,?,?,"
                                     "150,'133x72','100%棉',?,5,?,'米',?,'米',?,?)");
    sqlite3_stmt* sm = prepareOrExit("insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) "
                                     "values (?,?,?,1,?,?)");
    int doc = 0, line = 0;
    for (int d = 0; d < days; ++d) {
        const QDate day = firstDay.addDays(d);
        const QString date = day.toString("yyyy-MM-dd");
        for (int k = 0; k < FineCodeDocsPerDay; ++k) {
            ++doc;
            sqlite3_bind_int(h, 1, doc);
            bindUtf8(h, 2, QString("TK%1%2").arg(day.toString("yyMMdd")).arg(k + 1, 3, 10, QChar('0')));
            // 7 and 200 share no factor, so 200 documents in a row reach 200 different customers:
            // document 1 goes to 客户007, document 29 to 客户003.
            bindUtf8(h, 3, QString("客户%1").arg(doc * 7 % 200, 3, 10, QChar('0')));
            bindUtf8(h, 4, date);
            bindUtf8(h, 5, date);
            bindUtf8(h, 6, day.toString("yyyy"));
            bindUtf8(h, 7, day.toString("MM"));
            stepOrExit(h);
            for (int l = 0; l < FineCodeLinesPerDoc; ++l) {
                ++line;
                const double price = 10 + line % 13 * 0.25, cost = 7.5 + line % 11 * 0.2;
                double qty = 0;
                for (int c = 0; c < FineCodesPerLine; ++c) {
                    const double length = 18 + c * 0.5 + line % 7 * 0.1;
                    qty += length;
                    sqlite3_bind_int(sm, 1, doc);
                    sqlite3_bind_int(sm, 2, line);
                    sqlite3_bind_double(sm, 3, length);
                    sqlite3_bind_double(sm, 4, length);
                    sqlite3_bind_double(sm, 5, length);
                    stepOrExit(sm);
                }
                sqlite3_bind_int(mx, 1, line);
                sqlite3_bind_int(mx, 2, doc);
                bindUtf8(mx, 3, QString("A%1").arg(l + 1));
                sqlite3_bind_double(mx, 4, cost);
                bindUtf8(mx, 5, QString("全棉布%1").arg(line % 300));
                bindUtf8(mx, 6, QString("40x%1").arg(line % 10 + 30));
                bindUtf8(mx, 7, QString("色%1").arg(line % 12));
                bindUtf8(mx, 8, QString("G%1").arg(line % 50));
                sqlite3_bind_double(mx, 9, qty);
                sqlite3_bind_double(mx, 10, qty);
                sqlite3_bind_double(mx, 11, price);
                sqlite3_bind_double(mx, 12, std::round(qty * price * 100) / 100);
                stepOrExit(mx);
            }
        }
    }
    for (sqlite3_stmt* s : {h, mx, sm}) sqlite3_finalize(s);
}

void keepFreedHeap() {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // Freed memory at the top of the heap goes back to the kernel only once it exceeds 1 GiB.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Each growth of the heap asks for 64 MiB extra, so later allocations seldom need the kernel.
    mallopt(M_TOP_PAD, 64 << 20);
}

RatioSummary summarize(std::vector<double> ratios) {
    RatioSummary s;
    if (ratios.empty()) return s;
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    s.median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    s.low = ratios.front();
    s.high = ratios.back();
    s.rounds = static_cast<int>(n);
    return s;
}

namespace {
// Set by missTarget and judge and never cleared, so one miss marks the whole run.
bool targetMissed = false;
}

void missTarget(const std::string& what) {
    targetMissed = true;
    std::printf("TARGET MISSED: %s\n", what.c_str());
    std::fflush(stdout);
}

bool targetsMissed() { return targetMissed; }

bool judge(const std::string& what, double figure, double most) {
    // The limit itself still passes, and NaN counts as missed because its comparison is false. The
    // printout has three significant digits: 2.004 against 2 shows as 2 and is still a miss.
    const bool met = figure <= most;
    std::printf("%s = %.3g, target at most %.3g: %s\n", what.c_str(), figure, most, met ? "met" : "MISSED");
    std::fflush(stdout);
    if (!met) targetMissed = true;
    return met;
}

size_t peakResidentBytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

std::string loadLine() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "load average unknown";
    char line[96];
    std::snprintf(line, sizeof line, "load average %.2f %.2f %.2f (%ld processors)", load[0], load[1], load[2],
                  sysconf(_SC_NPROCESSORS_ONLN));
    return line;
}

void printRatio(const std::string& ours, const std::string& baseline, const RatioSummary& s) {
    std::printf("ratio %s / %s = %.3g (%.3g-%.3g, %d rounds)\n", ours.c_str(), baseline.c_str(), s.median, s.low,
                s.high, s.rounds);
    std::fflush(stdout);
}

namespace {
// Keeps each benchmark's time per iteration in seconds, one entry per repetition,
// and shows the median, spread and mean of repeated benchmarks (every run of the others).
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1) shown.push_back(r);
            // A benchmark that could not do its work has failed, whatever its time.
            if (r.error_occurred) missTarget(r.run_name.function_name + ": " + r.error_message);
            // Aggregates are no rounds of their own; stored, they would mix a median or mean into
            // the times that are paired later.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // The library reports the time summed over the iterations of a run.
            const double perIteration = r.real_accumulated_time / static_cast<double>(r.iterations);
            const int64_t round = r.repetition_index < 0 ? 0 : r.repetition_index;
            times[r.run_name.function_name][round] = perIteration;
        }
        ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, std::map<int64_t, double>> times;
};

// Compares the start only, so the bare option name also finds "--benchmark_repetitions=3".
bool hasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}
}  // namespace

int runAndCompare(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void()>& afterRuns, const std::function<std::string()>& skipReason) {
    // Must precede the application object, which picks its platform while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const std::string why = skipReason ? skipReason() : std::string(); !why.empty()) {
        std::printf("skipped: %s\n", why.c_str());
        return 0;
    }
    // Interleaved rounds by default: a busy machine then slows both sides of a pair alike.
    // Every run must reach the collector: options that keep only aggregates are dropped.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strstr(argv[i], "aggregates_only") == nullptr) args.push_back(argv[i]);
    // The library takes writable char pointers, so the added options are static arrays rather than
    // string literals.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=9";
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!hasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    int count = static_cast<int>(args.size());
    // The closing null matches the form of argv; count was taken before it and leaves it out.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Collector collector;
    std::printf("before: %s\n", loadLine().c_str());
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("after: %s\n", loadLine().c_str());
    for (const auto& [ours, baseline, target] : ratios) {
        const auto a = collector.times.find(ours);
        const auto b = collector.times.find(baseline);
        // A pair with a side that did not run, as after a filter on the command line, is passed
        // over without a verdict.
        if (a == collector.times.end() || b == collector.times.end()) continue;
        std::vector<double> perRound;
        for (const auto& [round, seconds] : a->second) {
            // Only times of the same round are divided, so load that changes between rounds
            // largely cancels out: 6 ms against 4 ms in round 3 adds 1.5.
            const auto other = b->second.find(round);
            if (other != b->second.end() && other->second > 0) perRound.push_back(seconds / other->second);
        }
        const RatioSummary summary = summarize(perRound);
        printRatio(ours, baseline, summary);
        if (target > 0) judge("median " + ours + " / " + baseline, summary.median, target);
    }
    if (afterRuns) afterRuns();
    benchmark::Shutdown();
    // Read after afterRuns, so a target missed there counts too.
    return targetMissed ? 1 : 0;
}

}  // namespace bench
