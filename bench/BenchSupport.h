#pragma once
#include <benchmark/benchmark.h>

#include <QString>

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

// Runs the registered benchmarks, then prints each named pair's time ratio.
int runAndCompare(int argc, char** argv,
                  const std::vector<std::pair<std::string, std::string>>& ratios);

}  // namespace bench
