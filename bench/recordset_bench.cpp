// Opening and walking a large recordset against stepping the same query through
// the SQLite C API; and what translating a statement costs against running it.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "platform/JetSql.h"

#include <sqlite3.h>

namespace {

const char* const Query = "Select * from OUT_StockMx where RsID>0 Order By ID";

void fill() { bench::fillDeliveryLines(100000); }

void RecordsetOpenAndWalk(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        platform::Recordset rs;
        rs.open(Query, Conn);
        double sum = 0;
        int n = 0;
        const int fields = rs.fieldCount();
        while (!rs.eof()) {
            for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(rs.value(f));
            sum += rs.number("mSum");
            ++n;
            rs.moveNext();
        }
        benchmark::DoNotOptimize(sum);
        if (n != 100000) state.SkipWithError("wrong row count");
    }
}

void RawSqliteStep(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Conn.handle(), Query, -1, &s, nullptr);
        const int columns = sqlite3_column_count(s);
        double sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
                case SQLITE_TEXT: {
                    // The raw reader too must hold each text as a string to use it.
                    QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                                     sqlite3_column_bytes(s, c));
                    benchmark::DoNotOptimize(text);
                    break;
                }
                default: break;
                }
            }
            sum += sqlite3_column_double(s, 17);
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(sum);
    }
}

const char* const Report =
    "Select mName & '' as n, Sum(mNum) as q, Sum(mSum) as a from OUT_StockMx "
    "where RsID between 1 and 20000 and mName & '' like '%棉%' and GHNo & ''<>'' group by mName & ''";

void TranslateStatement(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::translateJet(Report));
}

void ExecuteStatement(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        platform::Recordset rs;
        rs.open(Report, Conn);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}

}  // namespace

BENCHMARK(RecordsetOpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteStep)->Unit(benchmark::kMillisecond);
BENCHMARK(TranslateStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExecuteStatement)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, {{"RecordsetOpenAndWalk", "RawSqliteStep"},
                                             {"TranslateStatement", "ExecuteStatement"}});
}
namespace {
void RecordsetOpenOnly(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        platform::Recordset rs;
        rs.open(Query, Conn);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
void RawStepOnly(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Conn.handle(), Query, -1, &s, nullptr);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++n;
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(n);
    }
}
}  // namespace
BENCHMARK(RecordsetOpenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RawStepOnly)->Unit(benchmark::kMillisecond);
namespace {
void RawApiNoStrings(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Conn.handle(), Query, -1, &s, nullptr);
        const int columns = sqlite3_column_count(s);
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: bytes += sqlite3_column_int64(s, c); break;
                case SQLITE_FLOAT: bytes += static_cast<size_t>(sqlite3_column_double(s, c)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(s, c)); bytes += sqlite3_column_bytes(s, c); break;
                default: break;
                }
            }
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(bytes);
    }
}
}  // namespace
BENCHMARK(RawApiNoStrings)->Unit(benchmark::kMillisecond);
