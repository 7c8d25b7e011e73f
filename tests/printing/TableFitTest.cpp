// Texts wider than their cells on a portrait page: a table keeps its font and
// its columns their share of the band; a text wraps within its cell and its
// row grows, a figure is drawn smaller down to 6 pt and then narrower, never
// broken, a caption smaller to stand whole in its row; the PDF holds every
// word inside its cell and reads every figure as one number.
#include "platform/Grid.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"
#include "tests/printing/WordBoxes.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace printing;
using namespace printing_tests;

namespace {

struct Column {
    const char* caption;
    double width;  // twips on screen
};

class TableFitTest : public PrintTest {
protected:
    // A grid of these columns and rows, column 0 the ID.
    static void fill(platform::Grid& g, const std::vector<Column>& cols, const std::vector<QStringList>& rows) {
        g.setCols(static_cast<int>(cols.size()) + 1);
        g.setRows(static_cast<int>(rows.size()) + 1);
        g.setFixedRows(1);
        g.setFixedCols(0);
        g.setColWidth(0, 0);
        for (size_t c = 0; c < cols.size(); ++c) {
            g.setTextMatrix(0, static_cast<int>(c) + 1, QString::fromUtf8(cols[c].caption));
            g.setColWidth(static_cast<int>(c) + 1, cols[c].width);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            g.setTextMatrix(static_cast<int>(r) + 1, 0, QString::number(r + 1));
            for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(static_cast<int>(r) + 1, c + 1, rows[r][c]);
        }
    }
    static QString allColumns(int n) {
        QStringList cols;
        for (int c = 1; c <= n; ++c) cols << QString::number(c);
        return cols.join(',');
    }
    // The size and wrapping of the cell at table row `row`, column `col` (from 1).
    static const platform::PrintEngine::DrawnCell* cellAt(const std::vector<platform::PrintEngine::DrawnCell>& cells,
                                                          int row, int col) {
        for (const auto& c : cells)
            if (c.row == row && c.col == col) return &c;
        return nullptr;
    }
    // Faults of every page, after writing the document to a PDF.
    QStringList faults(clsPreview& pv, const QString& name) {
        const QString pdf = pdfPath(name + ".pdf");
        EXPECT_EQ(pv.VsView->writePdf(pdf), QString());
        const QString dir = qEnvironmentVariable("FABRIC_PDF_DIR");
        if (!dir.isEmpty())
            QProcess::execute("pdftoppm", {"-png", "-r", "110", "-singlefile", pdf, QDir(dir).filePath(name)});
        const auto words = pdfWords(pdf);
        QStringList out;
        if (static_cast<int>(words.size()) != pv.VsView->pageCount()) out << "pages of the PDF differ";
        for (int p = 0; p < pv.VsView->pageCount() && p < static_cast<int>(words.size()); ++p) {
            out += wordsOutsideCells(words[p], pv.VsView->tablesOn(p));
            out += brokenFigures(words[p], pv.VsView->tablesOn(p));
        }
        return out;
    }
};

// A portrait report with every column chosen: dates, order numbers, names,
// figures and the 总计 row in columns of a few millimetres.
TEST_F(TableFitTest, APortraitReportWithEveryColumnKeepsEachWordInItsCell) {
    const std::vector<Column> cols = {{"进货日期", 900}, {"订单号", 900}, {"供应商", 900}, {"品名", 900},
                                      {"规格", 900},     {"颜色", 900},   {"幅宽", 900},   {"密度", 900},
                                      {"成份", 900},     {"缸号", 900},   {"进货数量", 900}, {"单价", 900},
                                      {"金额", 900},     {"备注", 900}};
    std::vector<QStringList> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({"2012/06/18", "TK261217001", "美丽服饰有限公司", "全棉精梳府绸（漂白）", "40Sx40S", "漂白",
                        "150", "133x72", "棉65%涤35%", "G20260618", "1000", "169.83", "169830.00",
                        "客户在单签收后，作为欠款凭证。请检验后再签"});
    rows.push_back({"", "", "", "总计", "", "", "", "", "", "", "3000", "", "509490.00", ""});
    platform::Grid g;
    fill(g, cols, rows);
    clsPreview pv;
    pv.PaperSize(9);
    pv.StartDoc();
    pv.EndAtEmptyColumn0(false);
    pv.PrintSelTable(g, 10, pv.PaperWidth() - 10, 20, 285, 1, g.rows() - 1, 5, 9,
                     allColumns(static_cast<int>(cols.size())), false, 10, false, false);
    const QStringList f = faults(pv, "report-table");
    EXPECT_TRUE(f.isEmpty()) << f.join('\n').toStdString();
    // One size in the body: texts at the table font, only figures smaller and
    // never below 6 pt; the columns share the band as on screen (all alike).
    const auto tables = pv.VsView->tablesOn(0);
    ASSERT_EQ(tables.size(), 1u);
    for (double w : tables[0].widths) EXPECT_NEAR(w, tables[0].widths[0], 1e-6);
    for (const auto& cell : pv.VsView->cellsOn(0)) {
        SCOPED_TRACE(tables[0].cells[cell.row - 1][cell.col - 1].toStdString());
        const QString text = tables[0].cells[cell.row - 1][cell.col - 1];
        if (cell.row > 1 && !platform::PrintEngine::isFigure(text)) EXPECT_EQ(cell.points, 9);
        EXPECT_GE(cell.points, 6);
        EXPECT_LE(cell.points, 9);
        if (cell.wrapped) EXPECT_EQ(cell.points, 9);
    }
}

// Each way a text is made to fit, one table each: the size, width and
// wrapping of the cell that does not fit, the row it stands in, and no column
// widened.
TEST_F(TableFitTest, TextsWrapAtTheTableFontFiguresAndCaptionsGetSmaller) {
    constexpr int kFont = 10;
    constexpr double kRow = 5;  // mm
    const struct {
        const char* name;
        std::vector<Column> cols;
        QStringList row;
        int cellRow, cellCol;  // the cell that does not fit (row 1 the captions)
        bool smaller;          // drawn below the table font, on one line
        bool narrower;         // drawn condensed, from 6 pt on
        bool wrapped;          // wrapped at the table font
        bool rowGrows;
    } cases[] = {
        // A long name wraps within its cell at the table font; its row grows.
        {"text wraps",
         {{"品名", 700}, {"金额", 3000}},
         {"全棉精梳府绸（漂白）全棉精梳府绸（漂白）全棉精梳府绸", "12.00"},
         2, 1, false, false, true, true},
        // A date slightly too wide: drawn a little smaller, on one line.
        {"figure smaller", {{"日期", 700}, {"客户", 4300}}, {"2012/06/18", "美丽服饰"}, 2, 1, true, false, false, false},
        // A 7-digit amount that would need less than 6 pt: condensed at 6 pt,
        // one number on one line, its row not grown.
        {"figure narrower", {{"名", 3000}, {"金额", 500}, {"备", 3000}}, {"布", "1234567.89", "无"}, 2, 2, true, true,
         false, false},
        // ... and in a column narrower still, smaller too.
        {"figure narrower and smaller", {{"名", 3000}, {"金额", 300}, {"备", 3000}}, {"布", "-1234567.89", "无"}, 2, 2,
         true, true, false, false},
        // A caption too long for its row at the table font: smaller, the
        // caption row not grown.
        {"caption smaller", {{"计价数量", 400}, {"计价单位", 400}, {"x", 3000}}, {"1", "米", "y"}, 1, 1, true, false,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Grid g;
        fill(g, c.cols, {c.row});
        clsPreview pv;
        pv.StartDoc();
        pv.PrintSelTable(g, 10, 120, 20, 280, 1, 1, kRow, kFont, allColumns(static_cast<int>(c.cols.size())), true,
                         0, false, false);
        const QStringList f = faults(pv, QString::fromLatin1(c.name).replace(' ', '-'));
        EXPECT_TRUE(f.isEmpty()) << f.join('\n').toStdString();

        const auto tables = pv.VsView->tablesOn(0);
        ASSERT_EQ(tables.size(), 1u);
        double sum = 0;
        for (const Column& col : c.cols) sum += col.width;
        for (size_t i = 0; i < c.cols.size(); ++i)
            EXPECT_NEAR(tables[0].widths[i], c.cols[i].width / sum * 110 * TwipsX, 1e-6) << i;
        EXPECT_NEAR(tables[0].heights[0], kRow * TwipsY, 1e-6);
        EXPECT_EQ(tables[0].heights[1] > kRow * TwipsY + 1, c.rowGrows);
        EXPECT_GE(tables[0].heights[1], kRow * TwipsY - 1e-6);

        const auto cells = pv.VsView->cellsOn(0);
        for (const auto& cell : cells) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(cell.row).arg(cell.col).toStdString());
            if (cell.row == c.cellRow && cell.col == c.cellCol) {
                if (c.smaller) {
                    EXPECT_LT(cell.points, kFont);
                    if (!c.narrower) EXPECT_GE(cell.points, 6);
                } else {
                    EXPECT_EQ(cell.points, kFont);
                }
                // Narrower only from 6 pt on, and not below half its width while it can be smaller.
                EXPECT_EQ(cell.narrow < 1, c.narrower);
                if (c.narrower) {
                    EXPECT_LE(cell.points, 6);
                    EXPECT_GE(cell.narrow, platform::PrintEngine::NarrowestFigure - 1e-6);
                }
                // Drawn within its cell.
                EXPECT_GE(cell.text.left(), cell.cell.left() + platform::PrintEngine::CellInset - 1);
                EXPECT_LE(cell.text.right(), cell.cell.right() - platform::PrintEngine::CellInset + 1);
                EXPECT_EQ(cell.wrapped, c.wrapped);
            } else if (cell.row == 1) {
                EXPECT_GE(cell.points, 6);  // a caption in a narrow column: not below 6 pt
                EXPECT_LE(cell.points, kFont);
            } else {
                EXPECT_EQ(cell.points, kFont);  // the other data keep the table font
                EXPECT_FALSE(cell.wrapped);
            }
        }
        ASSERT_TRUE(cellAt(cells, c.cellRow, c.cellCol));
    }
}

// A table whose texts fit keeps its rows, widths and sizes as they were set.
TEST_F(TableFitTest, TextsThatFitChangeNothing) {
    platform::Grid g;
    fill(g, {{"客户", 2000}, {"金额", 2000}}, {{"美丽服饰", "12.50"}});
    clsPreview pv;
    pv.StartDoc();
    pv.PrintSelTable(g, 10, 110, 20, 280, 1, 1, 5, 9, "1,2", true, 0, false, false);
    const auto tables = pv.VsView->tablesOn(0);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NEAR(tables[0].widths[0], 50 * TwipsX, 1e-6);
    EXPECT_NEAR(tables[0].widths[1], 50 * TwipsX, 1e-6);
    EXPECT_EQ(tables[0].heights, (std::vector<double>{5 * TwipsY, 5 * TwipsY}));
    const auto cells = pv.VsView->cellsOn(0);
    ASSERT_EQ(cells.size(), 4u);
    for (const auto& cell : cells) EXPECT_EQ(cell.points, 9);
}

}  // namespace
