// The purchase and delivery forms over 100,000 documents of 10 lines each:
// opening a form and showing its first screen, and moving from one document to
// the next, each against the queries behind it run raw on the same engine.
// Run with --benchmark_enable_random_interleaving=true so the pairs alternate.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/Connection.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"

#include <QApplication>
#include <QPixmap>

#include <sqlite3.h>

#include <memory>

namespace {

constexpr int Documents = 100000;
constexpr int LinesPerDocument = 10;

void fill() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::openScratchDatabase();
    CurUserQx = Module1::AllQxString();
    CurUserID = "BENCH001";
    CurUserName = "ADMIN";
    platform::Transaction t(Conn);
    for (const bool delivery : {false, true}) {
        const char* head = delivery ? "OUT_Stock" : "IN_Stock";
        const char* lines = delivery ? "OUT_StockMx" : "IN_StockMx";
        const char* fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
        const char* party = delivery ? "Customer" : "Supplier";
        sqlite3_stmt* h = Conn.prepare(QStringLiteral("insert into %1 (ID, mPNo, %2, MakeMan, MakeDate, mState, YDSort, "
                                                      "MDSort, mTotal) values (?,?,?,?,?,?,?,?,?)")
                                           .arg(head, party));
        sqlite3_stmt* l = Conn.prepare(QStringLiteral("insert into %1 (ID, RsID, MxCode, mName, mSpec, mColor, mWide, "
                                                      "MDNo, CFNo, GHNo, TotalSM, mNum, Unit, InUnit, Price, mSum) "
                                                      "values (?,?,?,?,'40S','红',150,'133x72','棉100%','G1',3,150,"
                                                      "'米','米',12.5,1875)")
                                           .arg(lines));
        sqlite3_stmt* f = Conn.prepare(
            QStringLiteral("insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum) values (?,?,50,3,150,150)")
                .arg(fine));
        qint64 lineId = 0;
        for (int d = 1; d <= Documents; ++d) {
            const QDate made = QDate(2016, 1, 1).addDays(d / 30);
            const QVariantList hv = {d, QString("%1%2%3").arg(delivery ? "TK" : "RK").arg(made.toString("yyMMdd")).arg(d % 1000, 3, 10, QChar('0')) + QString::number(d),
                                     QString("客商%1").arg(d % 200), "ADMIN", made, d % 3 ? "AO" : "IN",
                                     made.toString("yyyy"), delivery ? made.toString("MM") : QString::number(made.month()),
                                     18750.0};
            for (int c = 0; c < hv.size(); ++c) platform::bindValue(h, c + 1, hv[c]);
            sqlite3_step(h);
            sqlite3_reset(h);
            for (int n = 1; n <= LinesPerDocument; ++n) {
                ++lineId;
                const QVariantList lv = {lineId, d, QString("A%1").arg(n), QString("全棉布%1").arg(n)};
                for (int c = 0; c < lv.size(); ++c) platform::bindValue(l, c + 1, lv[c]);
                sqlite3_step(l);
                sqlite3_reset(l);
                platform::bindValue(f, 1, d);
                platform::bindValue(f, 2, lineId);
                sqlite3_step(f);
                sqlite3_reset(f);
            }
        }
        sqlite3_finalize(h);
        sqlite3_finalize(l);
        sqlite3_finalize(f);
    }
    t.commit();
    Module1::LoadSysSet();
}

// Steps a query to its end reading every column, as a form's recordset does.
int runRaw(const QString& sql, const QVariantList& params = {}) {
    sqlite3_stmt* s = Conn.prepare(sql, params);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const unsigned char* text = sqlite3_column_text(s, c);
            benchmark::DoNotOptimize(text);
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

template <class Form>
void OpenForm(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        auto form = std::make_unique<Form>();
        form->resize(1280, 760);
        form->show();
        QCoreApplication::processEvents();
        QPixmap screen = form->grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// What opening reads: the tree's paths, the party list, the empty list and
// lines, the form's menu row and the delivery men.
void OpenQueries(benchmark::State& state, bool delivery) {
    fill();
    for (auto _ : state) {
        int rows = runRaw(delivery ? "Select Distinct YDSort,MDSort,Customer From OUT_Stock"
                                   : "Select Distinct YDSort,MDSort,Supplier From IN_Stock");
        rows += runRaw(delivery ? "Select CusName from BS_Customer order by CusName"
                                : "Select SpName From BS_Supplier order by SpName");
        rows += runRaw(delivery ? "Select * from OUT_Stock Where id=0" : "Select * from IN_Stock Where id=0");
        rows += runRaw(delivery ? "Select * from OUT_StockMx Where id=0" : "Select * from IN_StockMx Where id=0");
        rows += runRaw("Select * from sysMenu Where FormName=?", {delivery ? "FrmOUTStock" : "FrmINStock"});
        if (delivery) rows += runRaw("Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1");
        if (rows < 1000) state.SkipWithError("documents missing");
    }
}

// paint: the window is drawn before the step ends (what the user waits for);
// without it, the form's own work alone.
template <class Form, bool paint = true>
void NextDocument(benchmark::State& state) {
    fill();
    Form form;
    form.resize(1280, 760);
    form.show();
    form.LoadDB(QString());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (form.clsGrid.Row() >= Documents) {
            state.PauseTiming();
            form.clsGrid.MoveFirst();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        form.clsBar_ButtonClick("next", 2);
        if (paint) QCoreApplication::processEvents();
        if (form.EditID() <= 0) state.SkipWithError("no document shown");
    }
}

// What moving reads: the document's row, its lines and the first line's fine codes.
void NextQueries(benchmark::State& state, bool delivery) {
    fill();
    int id = 0;
    const QString head = delivery ? "OUT_Stock" : "IN_Stock";
    const QString lines = delivery ? "OUT_StockMx" : "IN_StockMx";
    const QString fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
    for (auto _ : state) {
        id = id % Documents + 1;
        int rows = runRaw("Select * from " + head + " Where ID=?", {id});
        rows += runRaw("Select * from " + lines + " Where RsID=?", {id});
        rows += runRaw("Select * from " + fine + " Where RsMxID=? Order by ID", {qint64(id - 1) * LinesPerDocument + 1});
        if (rows != LinesPerDocument + 2) state.SkipWithError("wrong rows");
    }
}

void OpenPurchaseForm(benchmark::State& s) { OpenForm<FrmINStock>(s); }
void OpenDeliveryForm(benchmark::State& s) { OpenForm<FrmOUTStock>(s); }
void OpenPurchaseQueries(benchmark::State& s) { OpenQueries(s, false); }
void OpenDeliveryQueries(benchmark::State& s) { OpenQueries(s, true); }
void NextPurchase(benchmark::State& s) { NextDocument<FrmINStock>(s); }
void NextDelivery(benchmark::State& s) { NextDocument<FrmOUTStock>(s); }
void NextPurchaseQueries(benchmark::State& s) { NextQueries(s, false); }
void NextPurchaseUnpainted(benchmark::State& s) { NextDocument<FrmINStock, false>(s); }
void NextDeliveryUnpainted(benchmark::State& s) { NextDocument<FrmOUTStock, false>(s); }
void NextDeliveryQueries(benchmark::State& s) { NextQueries(s, true); }

}  // namespace

BENCHMARK(OpenPurchaseForm)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(OpenPurchaseQueries)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(OpenDeliveryForm)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(OpenDeliveryQueries)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(NextPurchase)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(NextPurchaseQueries)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(NextDelivery)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(NextDeliveryQueries)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(NextPurchaseUnpainted)->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(NextDeliveryUnpainted)->Unit(benchmark::kMicrosecond)->Repetitions(7);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv,
                                {{"OpenPurchaseForm", "OpenPurchaseQueries"},
                                 {"OpenDeliveryForm", "OpenDeliveryQueries"},
                                 {"NextPurchase", "NextPurchaseQueries"},
                                 {"NextDelivery", "NextDeliveryQueries"},
                                 {"NextPurchaseUnpainted", "NextPurchaseQueries"},
                                 {"NextDeliveryUnpainted", "NextDeliveryQueries"}});
}
