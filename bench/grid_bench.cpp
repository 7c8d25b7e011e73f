// Loading 100,000 rows of 12 columns into a grid (through the wrapper's cell
// writes, as a list form loads) and showing its first screen, against reading the
// same rows from the recordset alone.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

constexpr int RowCount = 100000;
const char* const Query =
    "Select ID,RsID,MxCode,mName,mSpec,mColor,mWide,GHNo,mNum,Unit,Price,mSum from OUT_StockMx Order By ID";

void fill() { bench::fillDeliveryLines(RowCount); }

void ReadRecordset(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        platform::Recordset rs;
        rs.open(Query, Conn);
        int n = 0;
        while (!rs.eof()) {
            for (int f = 0; f < 12; ++f) {
                QString text = rs.value(f).toString();
                benchmark::DoNotOptimize(text);
            }
            ++n;
            rs.moveNext();
        }
        if (n != RowCount) state.SkipWithError("wrong row count");
    }
}

void LoadGridAndShow(benchmark::State& state) {
    fill();
    // The list form, set up as it loads: the columns of the lines, one value rule
    // and one display format, column 0 hidden.
    QWidget form;
    form.setObjectName("FrmBench");
    form.resize(1200, 800);
    auto* grid = new platform::Grid(&form);
    grid->setObjectName("vsGrid");
    grid->setGeometry(0, 0, 1200, 800);
    clsVsGrid g;
    g.InitGrid(grid);
    g.Cols(12);
    g.FixedCols(1);
    g.Caption("ID,单号,行号,品名,规格,颜色,幅宽,缸号,数量,单位,单价,金额");
    g.ColsKey("ID,RsID,MxCode,mName,mSpec,mColor,mWide,GHNo,mNum,Unit,Price,mSum");
    g.ColTypeList("n,n,c,c,c,c,n,c,n,c,n,n");
    g.ColRule(2, "A1|第一行;A2|第二行");
    g.ShowFormat(1, "00000000");
    g.ColHidden(0, true);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Each load starts from an empty grid; emptying the last load is not timed.
        state.PauseTiming();
        g.Rows(2);
        g.Clear(1, 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();

        platform::Recordset rs;
        rs.open(Query, Conn);
        g.Clear(1, 0);
        g.Rows(rs.recordCount() + 1);
        int r = 1;
        while (!rs.eof()) {
            for (int c = 0; c < 12; ++c) g.TextMatrix(r, c, rs.value(c).toString());
            ++r;
            rs.moveNext();
        }
        // The first screen: pending repaints done, the window drawn.
        QCoreApplication::processEvents();
        QPixmap screen = form.grab();
        benchmark::DoNotOptimize(screen);
        if (g.TextMatrix(RowCount, 3).isEmpty()) state.SkipWithError("grid not filled");
    }
}


}  // namespace

BENCHMARK(ReadRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGridAndShow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The grid keeps its rows between loads while the recordset alone frees all of
    // them: without this the baseline would pay page faults the grid side does not.
    bench::keepFreedHeap();
    return bench::runAndCompare(argc, argv, {{"LoadGridAndShow", "ReadRecordset", 1.5}});
}
