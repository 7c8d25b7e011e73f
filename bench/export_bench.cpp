// Exporting a grid of 100,000 rows and 10 columns to a workbook, against
// libxlsxwriter writing the same cells (read out of the grid beforehand) directly in
// its constant-memory mode: the floor. Writing the grid as CSV is shown beside it
// for information. Also shows that the export's memory does not grow with the row count.
#include "bench/BenchSupport.h"

#include "framework/GridExport.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Times three writers against the same data, which a lazily built grid supplies to all of them.
// The CSV writer and the export read that grid on every pass, while the direct writer works from
// cells copied out of it once. Each benchmark fetches its data before its timed loop, so building
// the grid and preparing the cells stay out of the figures. All output goes to one temporary
// folder, where each pass overwrites the file before it. After the comparison the shared grid is
// released, and heap growth is measured on fresh grids of two sizes.
constexpr int RowCount = 100000;

// A list form's grid: the hidden ID column, then ten columns of texts, numbers and dates.
struct BenchGrid {
    explicit BenchGrid(int rows) {
        form.setObjectName("FrmBench");
        auto* grid = new platform::Grid(&form);
        grid->setObjectName("vsGrid");
        g.InitGrid(grid);
        // Row 0 holds the captions, so 100,000 data rows need 100,001 grid rows.
        g.Rows(rows + 1);
        g.Cols(11);
        g.FixedCols(1);
        g.Caption("ID,编号,品名,规格,颜色,缸号,日期,数量,单价,金额,备注");
        g.ColsKey("ID,mNo,mName,mSpec,mColor,GHNo,mDate,mNum,Price,mSum,Remark");
        g.ColTypeList("n,c,c,c,c,c,d,n,n,n,c");
        g.ColHidden(0, true);
        g.ShowFormat(9, "#,##0.00");
        for (int r = 1; r <= rows; ++r) {
            // Values cycle with the row number, so every run gets the same cells. Row 1234 gives
            // TK120601234, 全棉布34, G34, 2012/06/03, 122.5 and an amount of 2296.88, with an empty
            // remark. Every tenth row has a remark containing a comma and quotes, which makes the
            // CSV writer quote it.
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
    // Must stay declared before g: members are destroyed in reverse order, so g goes first, and
    // only then does the form delete the grid widget it owns.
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

// The folder is created on first call and removed with its contents when the static is destroyed
// at exit.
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
        // A flag rather than a test on c, because the first columns visited may be hidden and must
        // not leave a leading comma.
        bool first = true;
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColHidden(c)) continue;
            if (!first) buffer += ',';
            first = false;
            const QByteArray text = g.TextMatrix(r, c).toUtf8();
            // A cell holding a comma, quote or line feed is wrapped in quotes and its inner quotes
            // are doubled: 加急, "当天" becomes "加急, ""当天""".
            if (text.contains(',') || text.contains('"') || text.contains('\n')) {
                buffer += '"';
                buffer += QByteArray(text).replace("\"", "\"\"");
                buffer += '"';
            } else {
                buffer += text;
            }
        }
        buffer += '\n';
        // Flushing once past 1 MiB keeps the buffer to about that size plus one row, however many
        // rows there are.
        if (buffer.size() > (1 << 20)) {
            file.write(buffer);
            buffer.clear();
        }
    }
    // Writes what has gathered since the last flush; without it the final rows would be lost.
    file.write(buffer);
}

void ExportCsv(benchmark::State& state) {
    const clsVsGrid& g = benchGrid().g;
    const QString path = outDir().filePath("bench.csv");
    for (auto _ : state) writeCsv(g, path);
}

// The sheet's cells, ready for the writer: what the export writes, without the grid.
struct SheetCell {
    bool number = false;
    double value = 0;
    QByteArray text;
};
struct Sheet {
    std::vector<std::vector<SheetCell>> rows;  // header row first
};

const Sheet& directSheet() {
    static Sheet sheet = [] {
        const clsVsGrid& g = benchGrid().g;
        Sheet s;
        for (int r = 0; r < g.Rows(); ++r) {
            std::vector<SheetCell> row;
            for (int c = g.FixedCols(); c < g.Cols(); ++c) {
                if (g.ColHidden(c)) continue;
                SheetCell cell;
                const QString text = g.TextMatrix(r, c);
                bool ok = false;
                const double v = text.toDouble(&ok);
                // A cell is a number only below the heading, in a column of type n, and when its
                // text parses. Dates, captions and empty cells therefore stay text.
                if (r > 0 && g.ColType(c) == u'n' && ok) {
                    cell.number = true;
                    cell.value = v;
                } else {
                    cell.text = text.toUtf8();
                }
                row.push_back(cell);
            }
            s.rows.push_back(std::move(row));
        }
        return s;
    }();
    return sheet;
}

// The same workbook as the export writes (heading rows, formats, properties),
// straight from prepared cells.
void writeDirect(const Sheet& sheet, const QByteArray& path) {
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so cells must be written row by row
    // from the top, as the loops below do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* shop = workbook_add_format(wb);
    format_set_bold(shop);
    format_set_font_size(shop, 12);
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    lxw_format* boldBorder = workbook_add_format(wb);
    format_set_bold(boldBorder);
    format_set_border(boldBorder, LXW_BORDER_THIN);
    lxw_format* money = workbook_add_format(wb);
    format_set_border(money, LXW_BORDER_THIN);
    format_set_num_format(money, "#,##0.00");
    const QByteArray shopName = QStringLiteral("泓岚布料店").toUtf8();
    const QByteArray title = QStringLiteral("面料档案").toUtf8();
    lxw_doc_properties props{};
    props.title = const_cast<char*>(shopName.constData());
    props.subject = const_cast<char*>(title.constData());
    workbook_set_properties(wb, &props);
    const int titleCol = GridExport::TitleColumn(11) - 1;
    // Four rows stand above the table. The first twenty columns get bold blanks, and the loop runs
    // further only when the title column lies beyond them.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < std::max(20, titleCol + 1); ++col) {
            if (row == 1 && col == titleCol) worksheet_write_string(ws, row, col, shopName.constData(), shop);
            else if (row == 3 && col == titleCol) worksheet_write_string(ws, row, col, title.constData(), bold);
            else if (col < 20) worksheet_write_blank(ws, row, col, bold);
        }
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        // The heading, index 0, lands on zero-based sheet row 4 and the first data row on 5.
        const int sheetRow = static_cast<int>(i) + 4;
        const auto& row = sheet.rows[i];
        for (size_t m = 0; m < row.size(); ++m) {
            const SheetCell& cell = row[m];
            const int col = static_cast<int>(m);
            // The hidden ID column is not in the sheet, so index 8 here is grid column 9, the one
            // given the two-decimal format.
            if (cell.number) worksheet_write_number(ws, sheetRow, col, cell.value, m == 8 ? money : border);
            else if (cell.text.isEmpty()) worksheet_write_blank(ws, sheetRow, col, border);
            else worksheet_write_string(ws, sheetRow, col, cell.text.constData(), i == 0 ? boldBorder : border);
        }
        // Pads the heading row to twenty columns: with ten captions, columns 10 to 19 get bold
        // blanks.
        if (i == 0)
            for (int col = static_cast<int>(row.size()); col < 20; ++col) worksheet_write_blank(ws, sheetRow, col, bold);
    }
    // Closing is what assembles the file and frees the workbook, so it belongs to the timed work;
    // a failure aborts rather than passing as a fast run.
    if (workbook_close(wb) != LXW_NO_ERROR) std::abort();
}

void WriteWorkbookDirect(benchmark::State& state) {
    const Sheet& sheet = directSheet();
    const QByteArray path = QFile::encodeName(outDir().filePath("direct.xlsx"));
    for (auto _ : state) writeDirect(sheet, path);
}

void ExportWorkbook(benchmark::State& state) {
    const clsVsGrid& g = benchGrid().g;
    const QString path = outDir().filePath("bench.xlsx");
    for (auto _ : state) {
        // An empty result means success; any other text is reported as the benchmark's error.
        const QString failure = GridExport::WriteWorkbook(g, path, "泓岚布料店", "面料档案", false);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
}

// The most heap in use above the start while a grid of `rows` rows is exported.
size_t exportHeapGrowth(int rows) {
    BenchGrid grid(rows);
    // Taken after the grid is built, so the grid's own memory is not counted. The peak starts from
    // the same value, so the unsigned difference cannot go below zero.
    const size_t start = mallinfo2().uordblks;
    size_t peak = start;
    GridExport::WriteWorkbook(grid.g, outDir().filePath("memory.xlsx"), "泓岚布料店", "面料档案", false,
                              [&](int row, int) {
                                  // Sampled only at rows divisible by 500, so a brief rise between
                                  // samples goes unseen.
                                  if (row % 500 == 0) peak = std::max(peak, mallinfo2().uordblks);
                              });
    return peak - start;
}


}  // namespace

BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteWorkbookDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportWorkbook)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // These names must match the functions registered above.
    return bench::runAndCompare(argc, argv, {{"ExportWorkbook", "WriteWorkbookDirect", 1.3}, {"ExportWorkbook", "ExportCsv"}}, [] {
        sharedGrid.reset();
        // The sizes are ten times apart, so similar figures show that growth does not follow the
        // row count.
        for (int rows : {10000, RowCount})
            std::printf("heap growth while exporting %d rows: %zu KB\n", rows, exportHeapGrowth(rows) / 1024);
    });
}
