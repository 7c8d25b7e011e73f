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
constexpr int DocsPerDay = 50, LinesPerDoc = 4, CodesPerLine = 5;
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
    sqlite3* db = Conn.handle();
    sqlite3_stmt *h = nullptr, *mx = nullptr, *sm = nullptr;
    sqlite3_prepare_v2(db, "insert into OUT_Stock (ID,mPNo,Customer,MakeMan,MakeDate,OutMan,OutDate,mState,mTotal) "
                           "values (?,?,?,'王五',?,'李四',?,'AO',1000)", -1, &h, nullptr);
    sqlite3_prepare_v2(db, "insert into OUT_StockMx (ID,RsID,MxCode,inPrice,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,"
                           "TotalSM,mNum,Unit,OutNum,InUnit,Price,mSum) values (?,?,?,?,?,?,?,150,'133x72','100%棉',?,"
                           "5,?,'米',?,'米',?,?)", -1, &mx, nullptr);
    sqlite3_prepare_v2(db, "insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (?,?,?,1,?,?)", -1,
                       &sm, nullptr);
    int doc = 0, line = 0;
    for (int d = 0; d < days(); ++d) {
        const QDate day = FirstDay.addDays(d);
        const QString date = day.toString("yyyy-MM-dd");
        for (int k = 0; k < DocsPerDay; ++k) {
            ++doc;
            sqlite3_bind_int(h, 1, doc);
            bindText(h, 2, QString("TK%1%2").arg(day.toString("yyMMdd")).arg(k + 1, 3, 10, QChar('0')));
            bindText(h, 3, QString("客户%1").arg(doc * 7 % 200, 3, 10, QChar('0')));
            bindText(h, 4, date);
            bindText(h, 5, date);
            sqlite3_step(h);
            sqlite3_reset(h);
            for (int l = 0; l < LinesPerDoc; ++l) {
                ++line;
                const double price = 10 + line % 13 * 0.25, cost = 7.5 + line % 11 * 0.2;
                double qty = 0;
                for (int c = 0; c < CodesPerLine; ++c) {
                    const double length = 18 + c * 0.5 + line % 7 * 0.1;
                    qty += length;
                    sqlite3_bind_int(sm, 1, doc);
                    sqlite3_bind_int(sm, 2, line);
                    sqlite3_bind_double(sm, 3, length);
                    sqlite3_bind_double(sm, 4, length);
                    sqlite3_bind_double(sm, 5, length);
                    sqlite3_step(sm);
                    sqlite3_reset(sm);
                }
                sqlite3_bind_int(mx, 1, line);
                sqlite3_bind_int(mx, 2, doc);
                bindText(mx, 3, QString("A%1").arg(l + 1));
                sqlite3_bind_double(mx, 4, cost);
                bindText(mx, 5, QString("全棉布%1").arg(line % 300));
                bindText(mx, 6, QString("40x%1").arg(line % 10 + 30));
                bindText(mx, 7, QString("色%1").arg(line % 12));
                bindText(mx, 8, QString("G%1").arg(line % 50));
                sqlite3_bind_double(mx, 9, qty);
                sqlite3_bind_double(mx, 10, qty);
                sqlite3_bind_double(mx, 11, price);
                sqlite3_bind_double(mx, 12, std::round(qty * price * 100) / 100);
                sqlite3_step(mx);
                sqlite3_reset(mx);
            }
        }
    }
    sqlite3_finalize(h);
    sqlite3_finalize(mx);
    sqlite3_finalize(sm);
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
