// Opening and walking a large recordset against stepping the same query through
// the SQLite C API; and what translating a form's statement costs against running it.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "platform/JetSql.h"

#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const char* const Query = "Select * from OUT_StockMx where RsID>0 Order By ID";

void fill() { bench::fillDeliveryLines(100000); }

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration, shown beside the time: a snapshot that faults its
// memory in page by page shows it here first.
struct FaultCounter {
    explicit FaultCounter(benchmark::State& s) : state(s), start(minorFaults()) {}
    ~FaultCounter() {
        state.counters["faults"] =
            benchmark::Counter(static_cast<double>(minorFaults() - start), benchmark::Counter::kAvgIterations);
    }
    benchmark::State& state;
    long start;
};

void RecordsetOpenAndWalk(benchmark::State& state) {
    fill();
    FaultCounter faults(state);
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
    FaultCounter faults(state);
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

// What walking costs beyond opening: stepping alone against filling the snapshot alone.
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

// A list form's statement on a small table (60 fabrics), as a form runs it again
// and again: what the translation costs the statement when it is kept, and what
// translating afresh would cost.
const char* const FormStatement =
    "Select * from BS_Material where mSort='梭织' and mName & '' like '%棉%' and mWide>0 Order By mName";

void fillFabrics() {
    static bool done = false;
    if (done) return;
    done = true;
    fill();
    platform::Transaction t(Conn);
    for (int i = 1; i <= 60; ++i)
        Conn.execute("insert into BS_Material (mSort,mName,mSpec,mWide,Unit,InUnit) values (?,?,?,?,?,?)",
                     {i % 2 ? "针织" : "梭织", QString(i % 3 ? "全棉布%1" : "涤纶%1").arg(i), "40x40", 150.0, "米", "码"});
    t.commit();
}

void TranslateKept(benchmark::State& state) {
    fillFabrics();
    const QString sql = QString::fromUtf8(FormStatement);
    for (auto _ : state) benchmark::DoNotOptimize(Conn.translated(sql).constData());
}

void TranslateAfresh(benchmark::State& state) {
    const QString sql = QString::fromUtf8(FormStatement);
    for (auto _ : state) benchmark::DoNotOptimize(platform::translateJet(sql));
}

void RunFormStatement(benchmark::State& state) {
    fillFabrics();
    const QString sql = QString::fromUtf8(FormStatement);
    for (auto _ : state) {
        platform::Recordset rs;
        rs.open(sql, Conn);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}

}  // namespace

BENCHMARK(RecordsetOpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteStep)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsetOpenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RawStepOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(TranslateKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslateAfresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(RunFormStatement)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, {{"RecordsetOpenAndWalk", "RawSqliteStep", 1.2},
                                             {"RecordsetOpenOnly", "RawStepOnly"},
                                             {"TranslateKept", "RunFormStatement"},
                                             {"TranslateAfresh", "RunFormStatement"}});
}

