/*
 * Checks finished PDF files with external tools: pdfinfo for the paper of the pages and pdftotext
 * for their text. One test sets paper and orientation before StartDoc and compares page sizes in
 * points. The other composes a note from texts, lines, a table and a box, each placed from the y
 * the table returned or at fixed millimetres, and sends it through ToPrinter.
 */
#include "platform/Grid.h"
#include "platform/PrintDialogs.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"

#include <QProcess>
#include <QRegularExpression>

using namespace printing;
using namespace printing_tests;

namespace {

// Page sizes in points as pdfinfo reports them, one per page.
QStringList pageSizes(const QString& pdf) {
    // If pdfinfo cannot be started the output is empty and so is the list, which makes the
    // comparison in the test fail.
    QProcess p;
    p.start("pdfinfo", {"-f", "1", "-l", "99", pdf});
    p.waitForFinished(30000);
    QStringList sizes;
    // The page number is required, so a general "Page size:" line would not match. Sizes are
    // rounded later, so 841.89 x 595.28 becomes 842x595.
    const QRegularExpression re("Page +\\d+ size: +([\\d.]+) x ([\\d.]+)");
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = re.match(line);
        if (m.hasMatch())
            sizes << QString("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

class PdfOutputTest : public PrintTest {};

TEST_F(PdfOutputTest, PagesKeepTheirPaperAndOrientation) {
    clsPreview pv;
    pv.Orientation(1);
    pv.StartDoc();
    pv.PrintText(20, 20, "横向");
    const QString pdf = pdfPath("landscape.pdf");
    ASSERT_EQ(pv.VsView->writePdf(pdf), "");
    EXPECT_EQ(pageSizes(pdf), QStringList({"842x595"}));

    clsPreview custom;
    // Size 256 takes its measures from PaperHeight and PaperWidth in millimetres: 241 / 25.4 * 72
    // is 683 points and 140 / 25.4 * 72 is 397.
    custom.PaperSize(256);
    custom.PaperHeight(140);
    custom.PaperWidth(241);
    custom.StartDoc();
    custom.PrintText(20, 20, "自定义");
    // This overwrites the landscape file, whose sizes have been read by now.
    ASSERT_EQ(custom.VsView->writePdf(pdf), "");
    EXPECT_EQ(pageSizes(pdf), QStringList({"683x397"}));
}

// A fixed-layout note (the delivery note's way): texts and rules at millimetre
// positions, a table with filler rows and a page heading, totals under it.
TEST_F(PdfOutputTest, AFixedLayoutNotePrintsItsPiecesInPlace) {
    GridForm f(20);
    QWidget form;
    form.setObjectName("FrmOUTStock");
    clsPreview pv(&form);
    pv.PaperSize(9);
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(QStringLiteral("泓岚布料店"), QStringLiteral("送货单"));
    auto heading = [&pv] {
        pv.VsView->fontSize = 10;
        pv.VsView->fontBold = false;
        pv.VsView->textAlign = 0;
        pv.PrintText(10, 22, QStringLiteral("客户:锦绣商行"));
        pv.PrintText(120, 22, QStringLiteral("No.:TK261217001"));
        pv.DrawLine(10, 28, 200, 28);
    };
    // Page one has already begun, so its heading is drawn by hand; the registered one serves the
    // pages the table opens later.
    heading();
    pv.SetPageHeading(heading);
    // These are globals that SetUp clears before each test, so nothing carries over from another
    // one.
    PrintSelRows = "0,1,2";
    PrintColAligns = "0,2,2";
    // Between y 30 and 150 there is room for 15 rows of 8 mm: the captions and 14 data rows, so
    // 客户15 opens page two. There the captions and 6 rows end at 86, and 8 filler rows bring the
    // table to 150, the y returned.
    const int y = pv.PrintSelTable(*f.grid, 10, 200, 30, 150, 1, 20, 8, 10, "1,2,3", true, 30, true, true);
    pv.VsView->fontSize = 10;
    pv.PrintText(10, y + 2, QStringLiteral("合计金额: 697.50"));
    pv.DrawBox(10, y + 10, 200, y + 20);
    pv.PrintText(12, y + 12, QStringLiteral("收货人签字:"));

    platform::ScriptedPrintDialogs printers;
    const QString pdf = pdfPath("note.pdf");
    printers.printTo(pdf);
    ASSERT_TRUE(pv.ToPrinter());
    const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(inOrder(pages[0], {"泓岚布料店", "送货单", "客户:锦绣商行", "No.:TK261217001", "客户名称",
                                   "客户1 ", "客户14 "}));
    EXPECT_TRUE(inOrder(pages[1], {"客户:锦绣商行", "客户名称", "客户15 ", "客户20 ", "合计金额: 697.50",
                                   "收货人签字:"}));
    // Filler rows run down to the lower bound; the totals stand under them.
    EXPECT_EQ(y, 150);
}

}  // namespace
