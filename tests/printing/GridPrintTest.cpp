/*
 * Runs PrintGrid and the title block of clsPreview from end to end, with scripted objects
 * answering the column chooser, the preview, the print dialog and the message box. A script must
 * be registered before PrintGrid is called, because the dialogs open and close inside that call.
 * The output is then judged from outside: the PDF is read back as text, or a page is rendered to
 * an image and single pixels are sampled for the logo. The logo comes from the SysLogoImage table,
 * so a test that needs one stores it before it prints.
 */
#include "printing/GridPrint.h"

#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>

using namespace printing;
using namespace printing_tests;

namespace {

// Ticks every chooser row and presses OK.
void tickAllAndOk(QDialog& d) {
    // The cast is unchecked, so this handler may only be registered under the name FrmPrintCol.
    auto& chooser = static_cast<FrmPrintCol&>(d);
    // click() toggles the box, so this selects everything only when the box starts unticked.
    chooser.SelectAllBox()->click();
    chooser.Command1_Click();
}

QByteArray pngBytes(const QColor& color, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so it is filled before it is encoded.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and has to be open for writing before save() can use
    // it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A page heading that the delivery note style of form hands in: one line of its own.
double heading(clsPreview& pv, double top) {
    // Font and alignment are set here because the title or the table printed before may have left
    // other values.
    pv.VsView->fontSize = 10;
    pv.VsView->fontBold = false;
    pv.VsView->textAlign = 0;
    // The top is cut to whole millimetres, so 22.7 prints at 22. PrintText returns the y under the
    // text and the extra 1 leaves a gap of a millimetre before whatever follows.
    return pv.PrintText(10, static_cast<int>(top), QStringLiteral("客户:页眉公司")) + 1;
}

class GridPrintTest : public PrintTest {};

}  // namespace

TEST_F(GridPrintTest, TwoHundredRowsPrintOverPagesWithCaptionTitleLogoAndHeading) {
    Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {pngBytes(Qt::red, 400, 100)});
    GridForm f(200);
    const QString pdf = pdfPath("list.pdf");
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmPrintCol", tickAllAndOk);
    printers.printTo(pdf);

    // The fourth argument sends the pages straight to the print dialog; with false they go to the
    // preview window instead.
    ASSERT_TRUE(PrintGrid(f.form.get(), *f.grid, QStringLiteral("客户列表"), true, heading));

    const QString text = pdfText(pdf);
    // pdftotext ends a page with a form feed, so without SkipEmptyParts an empty page would be
    // counted after the last one.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Stops the test here if there are too few pages, since pages[0] is read next.
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(inOrder(pages[0], {"泓岚布料店", "客户列表", "客户:页眉公司", "客户名称", "数量", "金额", "客户1 "}));
    for (const QString& page : pages) {
        EXPECT_TRUE(inOrder(page, {"客户:页眉公司", "客户名称", "数量", "金额"})) << page.toStdString();
    }
    // Every row once, in order, and nothing after the last one.
    QStringList rows;
    // The blank after the number keeps 客户1 from matching inside 客户10 or 客户100.
    for (int r = 1; r <= 200; ++r) rows << QStringLiteral("客户%1 ").arg(r);
    EXPECT_TRUE(inOrder(text, rows));
    EXPECT_EQ(text.count(QStringLiteral("客户200 ")), 1);
    EXPECT_EQ(printers.shown().size(), 1u);
    // The page count offered to the print dialog has to agree with the pages really written.
    EXPECT_EQ(printers.shown()[0].pageCount, pages.size());
}

TEST_F(GridPrintTest, PreviewShowsTheSamePagesAndTheStoredLogo) {
    Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {pngBytes(Qt::red, 400, 100)});
    GridForm f(200);
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmPrintCol", tickAllAndOk);
    int previewPages = 0;
    QImage firstPage;
    dialogs.on("FrmPreview", [&](QDialog& d) {
        auto& preview = static_cast<FrmPreview&>(d);
        // Count and image are taken while the preview is open and copied into locals that outlast
        // it.
        previewPages = preview.PageCount();
        firstPage = preview.VsView().pageImage(0, 0.05);
    });
    ASSERT_TRUE(PrintGrid(f.form.get(), *f.grid, QStringLiteral("客户列表"), false, heading));

    platform::ScriptedDialogs again;
    platform::ScriptedPrintDialogs printers;
    // Presses OK without touching the rows, so they stay as the chooser opens them; the two runs
    // are compared by their number of pages.
    again.on("FrmPrintCol", [](QDialog& d) { static_cast<FrmPrintCol&>(d).Command1_Click(); });
    printers.printTo(pdfPath("same.pdf"));
    ASSERT_TRUE(PrintGrid(f.form.get(), *f.grid, QStringLiteral("客户列表"), true, heading));
    EXPECT_EQ(previewPages, pdfText(pdfPath("same.pdf")).split(QLatin1Char('\f'), Qt::SkipEmptyParts).size());

    // The logo: 400 x 100 fitted into 40 x 15 mm from (10, 3) is 40 x 10 mm.
    const double px = 0.05 * TwipsX;  // pixels per mm
    // The picture covers y from 3 to 13 mm. The sample at 8 mm is inside it; the one at 14 mm is
    // below it but still within the 15 mm box, so it would turn red if the logo were stretched to
    // fill the box.
    EXPECT_EQ(firstPage.pixelColor(int(20 * px), int(8 * px)), QColor(Qt::red));
    EXPECT_NE(firstPage.pixelColor(int(20 * px), int(14 * px)), QColor(Qt::red));
}

TEST_F(GridPrintTest, ARemovedLogoNoLongerPrints) {
    Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {pngBytes(Qt::red, 100, 100)});
    Conn.execute("Update SysLogoImage set LogoImage = Null");
    clsPreview pv;
    pv.StartDoc();
    pv.Title(QStringLiteral("泓岚布料店"), QStringLiteral("客户列表"));
    const QImage page = pv.VsView->pageImage(0, 0.05);
    const double px = 0.05 * TwipsX;
    // A square logo would fit as 15 x 15 mm from (10, 3), which covers the sampled point (15, 8).
    EXPECT_NE(page.pixelColor(int(15 * px), int(8 * px)), QColor(Qt::red));
}

// The title block draws the stored logo through the same reader as the screen: a
// JPEG whose header no camera writes prints as no logo, an ordinary one prints.
TEST_F(GridPrintTest, ALogoTheReaderRefusesPrintsAsNoLogo) {
    // Stores one logo, prints a title block in a new document and reports whether the logo's place
    // is red. The 40 x 30 JPEG fits as 20 x 15 mm, so (15, 8) lies inside it.
    const auto redAtLogo = [](const QByteArray& logo) {
        // The old row goes first, so that a logo from an earlier call cannot be the one that
        // prints.
        Conn.execute("Delete from SysLogoImage");
        Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {logo});
        clsPreview pv;
        pv.StartDoc();
        pv.Title(QStringLiteral("泓岚布料店"), QStringLiteral("客户列表"));
        const double px = 0.05 * TwipsX;
        const QColor c = pv.VsView->pageImage(0, 0.05).pixelColor(int(15 * px), int(8 * px));
        // JPEG compression shifts colours a little, so the test accepts a range rather than pure
        // red.
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    };
    EXPECT_TRUE(redAtLogo(picture_bytes::jpeg(QSize(40, 30), Qt::red)));
    for (const picture_bytes::Hostile kind : picture_bytes::kHostile) {
        SCOPED_TRACE(picture_bytes::nameOf(kind));
        EXPECT_FALSE(redAtLogo(picture_bytes::hostile(kind, Qt::red)));
    }
}

TEST_F(GridPrintTest, CancelledChooserPrintsNothing) {
    GridForm f(3);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmPrintCol", [](QDialog& d) { static_cast<FrmPrintCol&>(d).Command2_Click(); });
    // Cancelling the chooser makes PrintGrid return false before a print dialog or a preview
    // opens. The heading argument is left out here, so it is optional.
    EXPECT_FALSE(PrintGrid(f.form.get(), *f.grid, QStringLiteral("客户列表"), true));
    EXPECT_TRUE(printers.shown().empty());
    EXPECT_EQ(dialogs.shown(), QStringList({"FrmPrintCol"}));
}

TEST_F(GridPrintTest, APrinterFailureIsShown) {
    GridForm f(3);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    platform::ScriptedMessages messages;
    dialogs.on("FrmPrintCol", tickAllAndOk);
    // The folder does not exist, so the failure comes at the writing of the PDF, after the chooser
    // and the print dialog have been answered.
    printers.printTo(folder() + "/no/such/folder/out.pdf");
    EXPECT_FALSE(PrintGrid(f.form.get(), *f.grid, QStringLiteral("客户列表"), true));
    // Exactly one message is expected, and last() is read only once that is certain.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("无法完成操作")));
}
