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

// Runs the registered benchmarks, then prints each named pair's time ratio
// ("ratio A / B = x.xx"), comparing medians where benchmarks repeat. Runs inside a
// QApplication on the offscreen platform (unless a display is asked for), so
// widget benchmarks work; `afterRuns` runs before the application ends.
int runAndCompare(int argc, char** argv,
                  const std::vector<std::pair<std::string, std::string>>& ratios,
                  const std::function<void()>& afterRuns = {});

}  // namespace bench
