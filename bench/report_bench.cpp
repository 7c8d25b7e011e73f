// Reports over a shop's 1,000,000 fine codes (1,000 days of 50 deliveries, each
// of four lines of five fine codes): the sales profit report in its 明细 mode over
// everything and over one year, and the delivery report's 细码报表 mode over
// everything, each filled into a shown grid through the report routine, against
// stepping the same statement through the SQLite C API (every value read, texts
// as strings). Target: each at most 1.2 times its raw query. BENCH_DAYS shrinks the
// data for a quick look.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/JetSql.h"
#include "reports/ReportRun.h"

#include <QApplication>
#include <QDate>
#include <QWidget>
#include <sqlite3.h>

#include <memory>

namespace {

int days() { return qEnvironmentVariableIsSet("BENCH_DAYS") ? qEnvironmentVariableIntValue("BENCH_DAYS") : 1000; }
const QDate FirstDay(2023, 1, 1);

void bindText(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void fill() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::openScratchDatabase();
    platform::Transaction t(Conn);
    bench::fillFineCodeDeliveries(FirstDay, days());
    t.commit();
    Conn.execute("analyze");
}

struct Case {
    const ReportModes::Report& (*report)();
    const char* mode;
    QDate from, to;
    ReportModes::Condition condition() const {
        ReportModes::Filter filter;
        filter.from = from;
        filter.to = to;
        return ReportModes::MakeCondition(*report().mode(QString::fromUtf8(mode)), filter);
    }
    QString query() const {
        return ReportModes::Query(*report().mode(QString::fromUtf8(mode)), condition().sql);
    }
};

const Case ProfitAll{ReportModes::ProfitReport, "明细", QDate(2000, 1, 1), QDate(2099, 12, 31)};
const Case ProfitYear{ReportModes::ProfitReport, "明细", QDate(2024, 1, 1), QDate(2024, 12, 31)};
const Case DeliveryFine{ReportModes::DeliveryReport, "细码报表", QDate(2000, 1, 1), QDate(2099, 12, 31)};

void raw(benchmark::State& state, const Case& c) {
    fill();
    const QByteArray sql = platform::translateJet(c.query()).toUtf8();
    const QVariantList params = c.condition().params;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Conn.handle(), sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            state.SkipWithError("statement refused");
        // Dates bound as the connection binds them.
        for (int i = 0; i < params.size(); ++i)
            bindText(s, i + 1, params[i].toDate().toString("yyyy-MM-dd"));
        const int columns = sqlite3_column_count(s);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++n;
            for (int col = 0; col < columns; ++col) {
                switch (sqlite3_column_type(s, col)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, col)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, col)); break;
                case SQLITE_TEXT: {
                    QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                                     sqlite3_column_bytes(s, col));
                    benchmark::DoNotOptimize(text);
                    break;
                }
                default: break;
                }
            }
        }
        sqlite3_finalize(s);
        state.counters["rows"] = n;
    }
}

void grid(benchmark::State& state, const Case& c) {
    fill();
    QWidget form;
    form.setObjectName(c.report().formName);
    form.resize(1200, 800);
    auto* view = new platform::Grid(&form);
    view->setObjectName("VsGrid");
    view->setGeometry(0, 0, 1200, 800);
    auto g = std::make_unique<clsVsGrid>();
    g->InitGrid(view);
    form.show();
    QCoreApplication::processEvents();
    const ReportModes::Mode& mode = *c.report().mode(QString::fromUtf8(c.mode));
    const ReportModes::Condition condition = c.condition();
    for (auto _ : state) {
        // Each run starts from the form's empty grid; emptying the last one is not timed.
        state.PauseTiming();
        g->Rows(50);
        g->Clear(1, 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const ReportModes::Outcome outcome = ReportModes::Run(Conn, mode, condition, *g, false);
        if (!outcome.done) state.SkipWithError("report failed");
        QCoreApplication::processEvents();  // the grid shows its rows
        state.counters["rows"] = outcome.records;
    }
}

void ProfitRaw(benchmark::State& s) { raw(s, ProfitAll); }
void ProfitGrid(benchmark::State& s) { grid(s, ProfitAll); }
void ProfitYearRaw(benchmark::State& s) { raw(s, ProfitYear); }
void ProfitYearGrid(benchmark::State& s) { grid(s, ProfitYear); }
void DeliveryFineRaw(benchmark::State& s) { raw(s, DeliveryFine); }
void DeliveryFineGrid(benchmark::State& s) { grid(s, DeliveryFine); }

}  // namespace

// One run per round, 9 interleaved rounds (the machine may be busy).
BENCHMARK(ProfitRaw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProfitGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProfitYearRaw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProfitYearGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DeliveryFineRaw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DeliveryFineGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv,
                                {{"ProfitGrid", "ProfitRaw", 1.2},
                                 {"ProfitYearGrid", "ProfitYearRaw", 1.2},
                                 {"DeliveryFineGrid", "DeliveryFineRaw", 1.2}});
}
