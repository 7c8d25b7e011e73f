#pragma once
#include <benchmark/benchmark.h>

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

// Keeps freed heap in the process (glibc's trim and mmap thresholds raised), so
// that neither side of a comparison pays page faults the other side does not.
// Call first thing in main, before anything allocates much.
void keepFreedHeap();

// Runs the registered benchmarks, then prints each named pair's time ratio.
// Repetitions are interleaved (each round runs every benchmark once, in random
// order), 9 rounds unless the command line says otherwise; the ratio printed is
// the median over rounds of A's time / B's time in the same round, with the
// lowest and highest round ratio ("ratio A / B = 1.23 (1.18-1.31, 9 rounds)").
// Runs inside a QApplication on the offscreen platform (unless a display is asked
// for), so widget benchmarks work; `afterRuns` runs before the application ends.
int runAndCompare(int argc, char** argv,
                  const std::vector<std::pair<std::string, std::string>>& ratios,
                  const std::function<void()>& afterRuns = {});

// The median and range of some ratios, as printed above.
struct RatioSummary {
    double median = 0;
    double low = 0;
    double high = 0;
    int rounds = 0;
};
RatioSummary summarize(std::vector<double> ratios);
void printRatio(const std::string& ours, const std::string& baseline, const RatioSummary& summary);

}  // namespace bench
