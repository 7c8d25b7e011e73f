// The report forms' printouts: title, filter line, the chosen columns and every
// row of the grid with its 合计 and 总计 rows, read back from a PDF.
#include "ReportFixture.h"
#include "tests/printing/ReportPrint.h"

#include "reports/FrmINDReport.h"
#include "reports/FrmINMReport.h"
#include "reports/FrmOUTDReport.h"
#include "reports/FrmOutReportProfit.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "tests/printing/WordBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>

#include <functional>

using printing_tests::inOrder;
using printing_tests::printToPdf;
using printing_tests::WideDigits;

namespace {

// Runs the report forms on the fixture's rows and checks what reaches the page. A test sets the
// filters, calls Count() to fill the grid, then prints through the column chooser, either with
// printToPdf, which hands back the text, or with SubPrint and scripted dialogs that look at the
// tables drawn. Scripted handlers have to be registered before SubPrint, because the dialogs open
// inside that call. Expected label counts come from the grid itself through labels(), so print and
// grid are compared with each other.
class ReportPrint : public ShopFixture {
protected:
    // The base fixture is set up first, then the two print settings are set afresh for each test.
    // The shop title is the first text expected in most of the printouts below, and an empty
    // PrintSelCols keeps a column choice out of the test's start.
    void SetUp() override {
        ShopFixture::SetUp();
        ShopTitle = QStringLiteral("泓岚布料店");
        PrintSelCols.clear();
    }
    static void june(ReportForm& f) {
        f.DFind->setDate(QDate(2012, 6, 1));
        f.DFind2->setDate(QDate(2012, 6, 30));
    }
    // How often a label stands in the listed columns of the form's grid.
    static int labels(const ReportForm& f, const QString& label, const QStringList& captions) {
        // Row 0 holds the captions, so it picks the columns and the count starts at row 1. Each
        // comparison adds 0 or 1, and a label in a column that is not listed adds nothing, just as
        // it would be absent from the printout.
        int n = 0;
        for (int c = 0; c < f.clsGrid.Cols(); ++c) {
            if (!captions.contains(f.clsGrid.TextMatrix(0, c))) continue;
            for (int r = 1; r < f.clsGrid.Rows(); ++r) n += f.clsGrid.TextMatrix(r, c) == label;
        }
        return n;
    }
};

TEST_F(ReportPrint, EachReportPrintsTitleFilterCaptionsRowsAndTotals) {
    // Each case builds its own form, so a hidden column or a filter from one case cannot reach the
    // next. The make functions return a bare pointer, which the loop takes over in a unique_ptr.
    const struct {
        const char* name;
        std::function<ReportForm*()> make;
        std::function<void(ReportForm&)> count;
        QStringList columns;
        QStringList expected;  // in this order in the printout
    } cases[] = {
        {"purchases in full",
         [] { return new FrmINDReport; },
         [](ReportForm& f) {
             june(f);
             f.Count();
         },
         {"订单号", "供应商", "品名", "进货数量", "金额"},
         {"泓岚布料店", "进货单报表", "供应商:<全部> 进货日期: 2012/06/01 至 2012/06/30", "订单号", "供应商", "品名",
          "进货数量", "金额", "RK3", "275", "合计", "RK1", "合计", "涤纶", "247.5", "合计", "总计", "146.5", "1483.25"}},
        // The order number hidden: the last 合计 and the 总计 stand in 供应商, and
        // still print although column 0 of their rows is empty.
        {"purchases without the order number",
         [] { return new FrmINDReport; },
         [](ReportForm& f) {
             june(f);
             // Hidden before Count(), so that the total rows are already built for a grid without
             // this column.
             f.clsGrid.ColHidden(0, true);
             f.Count();
         },
         {"供应商", "品名", "金额"},
         {"进货单报表", "供应商", "品名", "金额", "涤纶", "247.5", "合计", "247.5", "总计", "1483.25"}},
        {"deliveries of one customer",
         [] { return new FrmOUTDReport; },
         [](ReportForm& f) {
             june(f);
             f.Combo2->setCurrentText("客户");
             // setEditText puts the name straight into the edit field, with no need for a matching
             // list entry. The same name has to come back in the printed filter line.
             f.Combo1->setEditText("张三");
             f.Count();
         },
         {"客户", "出货数量", "金额"},
         {"泓岚布料店", "送货单报表", "客户:张三 送货日期: 2012/06/01 至 2012/06/30", "客户", "出货数量", "金额",
          "张三", "81", "1640", "合计", "81", "1640"}},
        {"profit by product",
         [] { return new FrmOutReportProfit; },
         [](ReportForm& f) {
             june(f);
             // The expected figures add up by product: 1420 + 220 = 1640 for 全棉布, and 1640 - 850.5
             // = 789.5 profit. With 300 for 涤纶 the total is 1940, and 1940 - 1015.5 = 924.5.
             f.Combo2->setCurrentText("品名汇总");
             f.Count();
         },
         {"品名", "销售金额", "进货金额", "利润额"},
         {"泓岚布料店", "销售利润表", "客户:<全部> 送货日期: 2012/06/01 至 2012/06/30", "品名", "销售金额",
          "进货金额", "利润额", "全棉布", "1420", "全棉布", "220", "合计", "1640", "850.5", "789.5", "涤纶", "300",
          "合计", "总计", "1940", "1015.5", "924.5"}},
        // The monthly report's 合计 stands in 供应商, column 0 left empty.
        {"a month's purchases",
         [] { return new FrmINMReport; },
         [](ReportForm& f) {
             f.YDate->setCurrentText("2012");
             f.MDate->setCurrentText("6");
             f.Count();
         },
         {"订单号", "供应商", "进货数量", "金额"},
         {"泓岚布料店", "进货单年月报表", "订单号", "供应商", "进货数量", "金额", "RK3", "RK1", "合计", "146.5",
          "1483.25"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ReportForm> f(c.make());
        c.count(*f);
        // Drops whatever was shown while the form was built and counted, so the check at the end
        // of the round sees messages from printing alone.
        messages.clear();
        // The running number gives each case its own file, report1.pdf onwards, so no case can
        // read back the printout of another.
        const QString text = printToPdf(*f, c.columns, folder() + QStringLiteral("/report%1.pdf").arg(++n));
        EXPECT_TRUE(inOrder(text, c.expected)) << text.toStdString();
        // Every 合计 and 总计 row of the grid's printed columns, nothing more.
        for (const QString label : {"合计", "总计"})
            EXPECT_EQ(text.count(label), labels(*f, label, c.columns)) << label.toStdString();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
}

TEST_F(ReportPrint, TheMonthlyReportHasNoFilterLine) {
    FrmINMReport f;
    // Only the year is chosen; the month stays as the form set it, and RK3 must still be in the
    // result.
    f.YDate->setCurrentText("2012");
    f.Count();
    const QString text = printToPdf(f, {"订单号", "金额"}, folder() + "/month.pdf");
    EXPECT_TRUE(inOrder(text, {"进货单年月报表", "订单号", "金额", "RK3"})) << text.toStdString();
    // inOrder can only prove that texts are there, so the absence is checked by two fixed pieces
    // of the other reports' filter line: the supplier label and the word between the dates.
    EXPECT_FALSE(text.contains("供应商:")) << text.toStdString();
    EXPECT_FALSE(text.contains(" 至 ")) << text.toStdString();
}

// The preview shows the page the printer would get: the filter line 20 mm down
// and the table at 30 (the monthly report's table at 20); before 统计 only the
// caption row, after it every row.
TEST_F(ReportPrint, PreviewPlacesFilterLineAndTable) {
    const struct {
        const char* name;
        std::function<ReportForm*()> make;
        bool count;
        double tableTop;
    } cases[] = {
        {"before 统计", [] { return new FrmINDReport; }, false, 30},
        {"after 统计", [] { return new FrmOUTDReport; }, true, 30},
        {"monthly", [] { return new FrmINMReport; }, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ReportForm> f(c.make());
        if (c.count) {
            // YDate is null on forms without a year box, so it also tells which filters to fill
            // in: the year here, or the date range and the grouping in Combo2.
            if (f->YDate) {
                f->YDate->setCurrentText("2012");
            } else {
                june(*f);
                f->Combo2->setCurrentText("客户产品");
            }
            f->Count();
        }
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        // One list serves all three forms, so it mixes captions of purchases, such as 供应商, with
        // captions of deliveries, such as 客户.
        dialogs.on("FrmPrintCol", printing_tests::tickColumns({"订单号", "供应商", "客户", "金额"}));
        // Filled inside the preview handler and checked after SubPrint has returned, so the drawn
        // items are copied out while the preview still exists.
        std::vector<platform::PrintEngine::DrawnTable> tables;
        std::vector<platform::PrintEngine::DrawnText> texts;
        dialogs.on("FrmPreview", [&](QDialog& d) {
            auto& engine = static_cast<printing::FrmPreview&>(d).VsView();
            tables = engine.tablesOn(0);
            texts = engine.textsOn(0);
        });
        // With false the path is chooser, then preview; no printer dialog may open.
        f->SubPrint(false);
        EXPECT_EQ(dialogs.shown(), (QStringList{"FrmPrintCol", "FrmPreview"}));
        EXPECT_TRUE(printers.shown().empty());
        // An ASSERT, because the checks below index the first table.
        ASSERT_EQ(tables.size(), 1u);
        // Positions are drawn in twips, so the millimetres of the case are multiplied by the twips
        // in one millimetre. The tolerance only absorbs floating-point rounding.
        EXPECT_NEAR(tables[0].y, c.tableTop * printing::TwipsY, 1e-6);
        EXPECT_NEAR(tables[0].x, 10 * printing::TwipsX, 1e-6);
        // Every row of the result, none before the first 统计.
        EXPECT_EQ(static_cast<int>(tables[0].cells.size()) - 1, c.count ? f->clsGrid.Rows() - 1 : 0);
        // The form supplies the line itself, so this part checks where and how often it is drawn,
        // not its wording. An empty line means that none is expected.
        const QString filter = f->PrintFilterLine();
        int filterLines = 0;
        for (const auto& t : texts) {
            // The test for an empty filter keeps an empty drawn text from counting as a filter
            // line.
            if (t.text != filter || filter.isEmpty()) continue;
            ++filterLines;
            EXPECT_NEAR(t.box.top(), 20 * printing::TwipsY, 1e-6);
            EXPECT_NEAR(t.box.left(), 10 * printing::TwipsX, 1e-6);
            EXPECT_FALSE(t.bold);
        }
        EXPECT_EQ(filterLines, filter.isEmpty() ? 0 : 1);
    }
}

// A long report breaks pages: the caption row on every page, every 合计 row once
// and the 总计 at the end of the last page.
TEST_F(ReportPrint, ALongReportRunsOverPagesToItsTotal) {
    // Seventy orders with one line each, numbered RKX000 to RKX069; the padding to three digits
    // keeps text order and number order the same. Each adds 2 to the amount, so the total grows
    // from 1483.25 by 70 * 2 = 140 to 1623.25.
    for (int i = 0; i < 70; ++i) {
        purchase(100 + i, qPrintable(QStringLiteral("RKX%1").arg(i, 3, 10, QLatin1Char('0'))), "丙", "2012-06-08",
                 QStringLiteral("2012-06-08"), "AO");
        inLine(100 + i, 100 + i, "亚麻", "L1", "灰", 2, {{1, 1}});
    }
    FrmINDReport f;
    june(f);
    f.Count();
    const QString pdf = folder() + "/long.pdf";
    printToPdf(f, {"订单号", "金额"}, pdf);
    // A form feed parts the pages in the extracted text; skipping empty parts drops the piece left
    // after a closing form feed, which would otherwise count as a page.
    const QStringList pages = printing_tests::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) EXPECT_TRUE(inOrder(page, {"订单号", "金额"})) << page.toStdString();
    // Pages are joined and runs of white space reduced to one blank, so the order check runs
    // across page breaks.
    const QString all = pages.join(QLatin1Char(' ')).simplified();
    // Unlike the captions, a subtotal must not be repeated on a new page, so the count over all
    // pages has to equal the count in the grid.
    EXPECT_EQ(all.count("合计"), labels(f, "合计", {"订单号"}));
    EXPECT_TRUE(inOrder(all, {"RKX000", "RKX069", "总计", "1623.25"})) << all.toStdString();
    EXPECT_TRUE(pages.last().contains("总计"));
}

// The purchase report with every column on portrait A4, printed in a face
// whose digits are wide: each figure (pieces, quantities, prices, amounts,
// totals) reads back from the PDF as one number, the texts still whole in
// their cells.
TEST_F(ReportPrint, EveryColumnOnPortraitA4KeepsEachFigureOneNumber) {
    WideDigits face;
    // Without the wide face the figures would fit more easily and the test would prove little, so
    // it stops here if the face is not in force.
    ASSERT_TRUE(face.pinned());
    purchase(6, "RK6", "绍兴柯桥美丽服饰有限公司", "2012-06-21", QStringLiteral("2012-06-21"), "AO");
    // Adds a stock line to order 6; that number is fixed in the SQL, so the order above must have
    // ID 6. The quantity is bound twice, for mNum and InNum, and the amount is stored as passed,
    // not worked out from quantity and price.
    const auto line = [](int id, const char* name, double pieces, double quantity, double price, double amount) {
        Conn.execute("insert into IN_StockMx (ID,RsID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,InUnit,TotalSM,"
                     "mNum,InNum,Price,mSum) values (?,6,?,'40Sx40S','漂白',150,'133x72','棉65%涤35%','G20260618',"
                     "'米','米',?,?,?,?,?)",
                     {id, QString::fromUtf8(name), pieces, quantity, quantity, price, amount});
    };
    line(7, "全棉精梳府绸（漂白）", 148, 8999.5, 18.87, 169820.57);
    line(8, "真丝丝绒（深酒红色）", 1000, 8999.87, 135.49, 1219411.73);
    FrmINDReport f;
    june(f);
    f.Count();

    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmPrintCol", [](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        // click() toggles the box, so clicking one that is already ticked would deselect every
        // column.
        if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
        chooser.Command1_Click();
    });
    const QString pdf = folder() + "/every-column.pdf";
    std::vector<std::vector<platform::PrintEngine::DrawnTable>> tables;
    dialogs.on("FrmPreview", [&](QDialog& d) {
        const auto& engine = static_cast<printing::FrmPreview&>(d).VsView();
        EXPECT_EQ(engine.orientation(), 0);
        // Tables are kept page by page so that they can be paired with the words of the same page
        // in the PDF written next.
        for (int i = 0; i < engine.pageCount(); ++i) tables.push_back(engine.tablesOn(i));
        EXPECT_EQ(engine.writePdf(pdf), QString());
    });
    f.SubPrint(false);
    // With FABRIC_PDF_DIR set, a copy is kept for looking at. QFile::copy does not replace a file
    // that already exists there.
    if (const QString keep = qEnvironmentVariable("FABRIC_PDF_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/every-column.pdf"));
    const auto words = printing_tests::pdfWords(pdf);
    // Words and tables are indexed by the same page number below, so their page counts must agree
    // first.
    ASSERT_EQ(words.size(), tables.size());
    ASSERT_FALSE(tables.empty());
    ASSERT_EQ(tables[0].size(), 1u);
    EXPECT_EQ(tables[0][0].widths.size(), 20u);  // every column
    QStringList cells;
    for (size_t page = 0; page < words.size(); ++page) {
        QStringList faults = printing_tests::brokenFigures(words[page], tables[page]);
        faults += printing_tests::wordsOutsideCells(words[page], tables[page]);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        for (const auto& t : tables[page])
            for (const QStringList& row : t.cells) cells += row;
    }
    // Shows that the long figures really were in the drawn cells; the page checks alone would also
    // pass on a table that lacked them.
    for (const char* figure : {"148", "18.87", "169820.57", "1219411.73"})
        EXPECT_TRUE(cells.contains(QString::fromLatin1(figure))) << figure;
}

TEST_F(ReportPrint, ACancelledChooserPrintsNothing) {
    FrmOutReportProfit f;
    june(f);
    f.Count();
    for (bool toPrn : {true, false}) {
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        dialogs.on("FrmPrintCol", [](QDialog& d) { static_cast<printing::FrmPrintCol&>(d).Command2_Click(); });
        // The printer dialog would answer with this path if it were reached, so a missing cancel
        // check would show up as a PDF on disk.
        printers.printTo(folder() + "/none.pdf");
        // Called by name through the meta-object system, so SubPrint has to stay invokable with a
        // bool; otherwise invokeMethod returns false and the ASSERT stops the test.
        ASSERT_TRUE(QMetaObject::invokeMethod(&f, "SubPrint", Q_ARG(bool, toPrn)));
        EXPECT_EQ(dialogs.shown(), QStringList{"FrmPrintCol"});
        EXPECT_TRUE(printers.shown().empty());
        EXPECT_FALSE(QFile::exists(folder() + "/none.pdf"));
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportPrint, APrinterFailureIsShown) {
    FrmINDReport f;
    june(f);
    f.Count();
    // The folder does not exist, so the PDF cannot be written. Exactly one message may result,
    // which also means that Count() has shown none.
    const QString text = printToPdf(f, {"订单号"}, folder() + "/no/such/folder/out.pdf");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("无法完成操作"))) << messages.last().text.toStdString();
}

}  // namespace
