#pragma once
#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A fresh copy of the template in a temporary folder, opened as Conn.
QString openScratchDatabase();

// Opens the scratch database once and fills OUT_StockMx with `rows` delivery lines
// (later calls do nothing).
void fillDeliveryLines(int rows);

// Adds `count` fabric records to Conn's database in one transaction (the shop
// the start-up benchmarks open).
void fillFabrics(int count);

// A shop's audited deliveries as the report benchmarks read them: from `firstDay`
// on, `days` days of FineCodeDocsPerDay deliveries, each of FineCodeLinesPerDoc
// lines of FineCodesPerLine fine codes. Runs in the caller's transaction; a
// failed insert ends the process.
constexpr int FineCodeDocsPerDay = 50, FineCodeLinesPerDoc = 4, FineCodesPerLine = 5;
void fillFineCodeDeliveries(const QDate& firstDay, int days);

// Keeps freed heap in the process (glibc's trim and mmap thresholds raised), so
// that neither side of a comparison pays page faults the other side does not.
// Call first thing in main, before anything allocates much.
void keepFreedHeap();

// A pair of benchmarks compared by their time ratio, and the most that ratio may
// be (0: shown for information only, never judged).
struct Ratio {
    std::string ours;
    std::string baseline;
    double target = 0;
};

// Marks the run as failed (a target missed) and says why; runAndCompare then
// exits non-zero. Benchmarks that judge their own figures call it.
void missTarget(const std::string& what);
bool targetsMissed();
// Prints whether a figure met its target (at most `most`), marking a miss.
bool judge(const std::string& what, double figure, double most);

// Runs the registered benchmarks, then prints each named pair's time ratio.
// Repetitions are interleaved (each round runs every benchmark once, in random
// order), 9 rounds unless the command line says otherwise; the ratio printed is
// the median over rounds of A's time / B's time in the same round, with the
// lowest and highest round ratio ("ratio A / B = 1.23 (1.18-1.31, 9 rounds)").
// A pair with a target is judged on its median; the exit code is 1 when any
// target was missed (here or through missTarget), 0 otherwise.
// Runs inside a QApplication on the offscreen platform (unless a display is asked
// for), so widget benchmarks work; `afterRuns` runs before the application ends.
// When `skipReason`, asked once the application is up, names something missing,
// nothing is run: the reason is printed and the exit code is 0.
int runAndCompare(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void()>& afterRuns = {},
                  const std::function<std::string()>& skipReason = {});

// The median and range of some ratios, as printed above.
struct RatioSummary {
    double median = 0;
    double low = 0;
    double high = 0;
    int rounds = 0;
};
RatioSummary summarize(std::vector<double> ratios);
void printRatio(const std::string& ours, const std::string& baseline, const RatioSummary& summary);

// The peak resident memory of this process so far, in bytes (the kernel's high-water mark).
size_t peakResidentBytes();
// The system's load averages over 1, 5 and 15 minutes, as a line to print beside the figures.
std::string loadLine();

}  // namespace bench
