// Exporting a grid of 100,000 rows and 10 columns to a workbook, against writing
// the same cells, read from the same grid, as a CSV file. Also shows that the
// workbook writer's memory does not grow with the row count.
#include "bench/BenchSupport.h"

#include "framework/GridExport.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int RowCount = 100000;

// A list form's grid: the hidden ID column, then ten columns of texts, numbers and dates.
struct BenchGrid {
    explicit BenchGrid(int rows) {
        form.setObjectName("FrmBench");
        auto* grid = new platform::Grid(&form);
        grid->setObjectName("vsGrid");
        g.InitGrid(grid);
        g.Rows(rows + 1);
        g.Cols(11);
        g.FixedCols(1);
        g.Caption("ID,编号,品名,规格,颜色,缸号,日期,数量,单价,金额,备注");
        g.ColsKey("ID,mNo,mName,mSpec,mColor,GHNo,mDate,mNum,Price,mSum,Remark");
        g.ColTypeList("n,c,c,c,c,c,d,n,n,n,c");
        g.ColHidden(0, true);
        g.ShowFormat(9, "#,##0.00");
        for (int r = 1; r <= rows; ++r) {
            const QString cells[] = {QString::number(r),
                                     QStringLiteral("TK120601%1").arg(r % 1000, 3, 10, QChar(u'0')),
                                     QStringLiteral("全棉布%1").arg(r % 300),
                                     QStringLiteral("40x40"),
                                     QStringLiteral("本白"),
                                     QStringLiteral("G%1").arg(r % 50),
                                     QStringLiteral("2012/06/%1").arg(r % 28 + 1, 2, 10, QChar(u'0')),
                                     QString::number(120.5 + r % 7),
                                     QStringLiteral("18.75"),
                                     QString::number((120.5 + r % 7) * 18.75, 'f', 2),
                                     r % 10 ? QString() : QStringLiteral("加急, \"当天\"")};
            for (int c = 0; c < 11; ++c) g.TextMatrix(r, c, cells[c]);
        }
    }
    QWidget form;
    clsVsGrid g;
};

// Made once, on first use; dropped before the application ends.
std::unique_ptr<BenchGrid> sharedGrid;

BenchGrid& benchGrid() {
    if (!sharedGrid) {
        bench::openScratchDatabase();  // the grid looks up its form's rights
        sharedGrid = std::make_unique<BenchGrid>(RowCount);
    }
    return *sharedGrid;
}

QTemporaryDir& outDir() {
    static QTemporaryDir dir;
    return dir;
}

// The same cells as the workbook gets, as one CSV line per grid row.
void writeCsv(const clsVsGrid& g, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    QByteArray buffer;
    buffer.reserve(1 << 20);
    for (int r = 0; r < g.Rows(); ++r) {
        bool first = true;
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColHidden(c)) continue;
            if (!first) buffer += ',';
            first = false;
            const QByteArray text = g.TextMatrix(r, c).toUtf8();
            if (text.contains(',') || text.contains('"') || text.contains('\n')) {
                buffer += '"';
                buffer += QByteArray(text).replace("\"", "\"\"");
                buffer += '"';
            } else {
                buffer += text;
            }
        }
        buffer += '\n';
        if (buffer.size() > (1 << 20)) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
}

void ExportCsv(benchmark::State& state) {
    const clsVsGrid& g = benchGrid().g;
    const QString path = outDir().filePath("bench.csv");
    for (auto _ : state) writeCsv(g, path);
}

void ExportWorkbook(benchmark::State& state) {
    const clsVsGrid& g = benchGrid().g;
    const QString path = outDir().filePath("bench.xlsx");
    for (auto _ : state) {
        const QString failure = GridExport::WriteWorkbook(g, path, "泓岚布料店", "面料档案", false);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
}

// The most heap in use above the start while a grid of `rows` rows is exported.
size_t exportHeapGrowth(int rows) {
    BenchGrid grid(rows);
    const size_t start = mallinfo2().uordblks;
    size_t peak = start;
    GridExport::WriteWorkbook(grid.g, outDir().filePath("memory.xlsx"), "泓岚布料店", "面料档案", false,
                              [&](int row, int) {
                                  if (row % 500 == 0) peak = std::max(peak, mallinfo2().uordblks);
                              });
    return peak - start;
}


}  // namespace

// Several timed repetitions each, compared by their medians: the machine may be busy.
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ExportWorkbook)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, {{"ExportWorkbook", "ExportCsv"}}, [] {
        sharedGrid.reset();
        for (int rows : {10000, RowCount})
            std::printf("heap growth while exporting %d rows: %zu KB\n", rows, exportHeapGrowth(rows) / 1024);
    });
}
