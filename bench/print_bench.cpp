// Composing a 10,000-row grid as a ruled table and writing it as a PDF, against
// drawing the same cells and rules with QPainter straight into a QPdfWriter (the
// floor: no page record, no layout rules, nothing kept for a preview).
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "platform/Grid.h"
#include "platform/PrintEngine.h"
#include "printing/clsPreview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

// Positions and row height are in millimetres from the sheet's edge. With them PainterToPdf fits a
// heading and 44 rows on a page, so 10,000 rows take 228 pages.
constexpr int RowCount = 10000;
constexpr double Left = 10, Right = 200, Top = 20, Bottom = 287, RowMm = 6;
const char* const Captions[] = {"ID", "品名", "规格", "颜色", "数量", "单价", "金额"};

// The form is the grid's Qt parent and deletes it, which is why the grid is held by a plain
// pointer.
struct BenchGrid {
    BenchGrid() {
        form.setObjectName("FrmBench");
        grid = new platform::Grid(&form);
        grid->setObjectName("VsGrid");
        grid->setCols(7);
        // One row more than the data, since row 0 holds the captions.
        grid->setRows(RowCount + 1);
        grid->setFixedRows(1);
        for (int c = 0; c < 7; ++c) {
            grid->setTextMatrix(0, c, QString::fromUtf8(Captions[c]));
            grid->setColWidth(c, c == 1 ? 2400 : 1200);
        }
        for (int r = 1; r <= RowCount; ++r) {
            // Values depend on the row number alone, so every run prints the same text: row 8 gets
            // fabric 8 and quantity 121.5.
            const QString cells[] = {QString::number(r), QStringLiteral("全棉布%1").arg(r % 300), "40x40",
                                     QStringLiteral("本白"), QString::number(120.5 + r % 7), "18.75",
                                     QString::number((120.5 + r % 7) * 18.75, 'f', 2)};
            for (int c = 0; c < 7; ++c) grid->setTextMatrix(r, c, cells[c]);
        }
    }
    QWidget form;
    platform::Grid* grid = nullptr;
};

// Built on first use, because a QWidget can't be made before the QApplication exists. Both
// benchmarks read this one grid, so its filling is shared and happens outside their timed loops.
std::unique_ptr<BenchGrid> sharedGrid;
BenchGrid& benchGrid() {
    if (!sharedGrid) sharedGrid = std::make_unique<BenchGrid>();
    return *sharedGrid;
}

QTemporaryDir& outDir() {
    static QTemporaryDir dir;
    return dir;
}

void PrintTableToPdf(benchmark::State& state) {
    const platform::Grid& g = *benchGrid().grid;
    PrintSelRows = "0,1,2,3,4,5";
    // One entry for each of the six printed columns, in the order of the aligns array in
    // PainterToPdf; change both together or the two sides draw different work.
    PrintColAligns = "0,1,1,2,2,2";
    const QString path = outDir().filePath("table.pdf");
    for (auto _ : state) {
        // A new preview for each iteration, so no pages carry over from the last. The document is
        // ended before it is written, and writePdf returns an empty string on success.
        printing::clsPreview pv;
        pv.StartDoc();
        pv.PrintSelTable(g, Left, Right, Top, static_cast<int>(Bottom), 1, RowCount, RowMm, 9, "1,2,3,4,5,6", true, 0,
                         false, false);
        pv.VsView->endDoc();
        const QString failure = pv.VsView->writePdf(path);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
}

// The same cells, widths, alignments, fonts and rules, drawn directly.
void PainterToPdf(benchmark::State& state) {
    const platform::Grid& g = *benchGrid().grid;
    const QString path = outDir().filePath("floor.pdf");
    // Column 0, the ID, is left out here as in the column list given to PrintSelTable.
    const int cols[] = {1, 2, 3, 4, 5, 6};
    const int aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                          Qt::AlignRight};
    for (auto _ : state) {
        QPdfWriter writer(path);
        // At 1440 dots an inch one unit is a twip, so the 180-pixel font below is 9 points, the
        // size passed to PrintSelTable.
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        // Declared after the writer and so destroyed before it, which finishes the PDF within the
        // timed iteration.
        QPainter painter(&writer);
        QFont font(platform::PrintEngine::resolveFamily(QStringLiteral("宋体")));
        font.setPixelSize(180);
        painter.setFont(font);
        double sum = 0;
        for (int c : cols) sum += g.colWidth(c);
        double widths[6];
        // Grid widths serve only as proportions of the 190 mm: a column set to 2400 of 8400 gets
        // about 54.3 mm, one set to 1200 about 27.1 mm.
        for (int i = 0; i < 6; ++i) widths[i] = g.colWidth(cols[i]) / sum * (Right - Left) * printing::TwipsX;
        const double rowH = RowMm * printing::TwipsY;
        const double x0 = Left * printing::TwipsX, x1 = Right * printing::TwipsX;
        auto drawRow = [&](double y, int r) {
            double x = x0;
            for (int i = 0; i < 6; ++i) {
                // Text is inset 40 twips, or 2 points, on both sides to keep it off the rules.
                painter.drawText(QRectF(x + 40, y, widths[i] - 80, rowH), aligns[i] | Qt::AlignVCenter,
                                 g.textMatrix(r, cols[i]));
                x += widths[i];
            }
        };
        auto rules = [&](double top, double bottom) {
            painter.setPen(QPen(Qt::black, 10));
            // y grows by repeated addition and may land a hair past bottom; the extra twip keeps
            // the last line from being lost.
            for (double y = top; y <= bottom + 1; y += rowH) painter.drawLine(QLineF(x0, y, x1, y));
            double x = x0;
            painter.drawLine(QLineF(x, top, x, bottom));
            for (double w : widths) {
                x += w;
                painter.drawLine(QLineF(x, top, x, bottom));
            }
        };
        double top = Top * printing::TwipsY;
        double y = top;
        drawRow(y, 0);
        y += rowH;
        for (int r = 1; r <= RowCount; ++r) {
            // Tests the row's top, so the last row of a page starts at 284 mm and ends at 290. The
            // rules must be drawn before newPage, after which the painter works on the next sheet.
            if (y >= Bottom * printing::TwipsY) {
                rules(top, y);
                writer.newPage();
                y = top;
                drawRow(y, 0);
                y += rowH;
            }
            drawRow(y, r);
            y += rowH;
        }
        // The last page never reaches the break above, so its 12 rows get their rules here.
        rules(top, y);
    }
}

}  // namespace

// Repeated and randomly interleaved (see main): the machine is shared and busy.
BENCHMARK(PainterToPdf)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(PrintTableToPdf)->Unit(benchmark::kMillisecond)->Repetitions(9);

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // A writable array, because the argument list holds char pointers; static, so it outlives the
    // call.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave);
    int count = static_cast<int>(args.size());
    // Frees the grid through this callback rather than at static destruction, when a widget could
    // outlive its QApplication.
    return bench::runAndCompare(count, args.data(), {{"PrintTableToPdf", "PainterToPdf"}},
                                [] { sharedGrid.reset(); });
}
