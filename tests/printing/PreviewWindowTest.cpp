/*
 * Works the preview window through its buttons, page list and zoom entries while it is open. The
 * fixture composes a small document, registers a handler for FrmPreview and calls EndDoc, which
 * opens the window and runs the handler. Expectations about the window therefore sit inside the
 * lambdas, while those about PDFs and dialogs shown follow after the window has closed. Printing
 * and export are answered by scripted dialogs that write into a temporary folder.
 */
#include "platform/FileDialogs.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"

#include <QFileInfo>
#include <QTreeWidget>

#include <functional>

using namespace printing;
using namespace printing_tests;

namespace {

class PreviewWindowTest : public ::testing::Test {
protected:
    // Composes `pages` pages and shows the preview, letting `drive` act on it.
    void preview(int pages, const std::function<void(FrmPreview&)>& drive) {
        // Starts afresh, so that preview() does not add to pages composed earlier.
        pv.StartDoc();
        for (int p = 1; p <= pages; ++p) {
            // StartDoc already provides the first page; calling NewPage for it as well would leave
            // a blank page in front.
            if (p > 1) pv.NewPage();
            pv.PrintText(20, 20, QStringLiteral("第%1页").arg(p));
        }
        platform::ScriptedDialogs dialogs;
        // Has to be registered before EndDoc, which does not return until the window has been
        // dealt with. The handler borrows drive by reference, which is fine as it runs within this
        // call.
        dialogs.on("FrmPreview", [&](QDialog& d) { drive(static_cast<FrmPreview&>(d)); });
        pv.EndDoc();
        // Copied to a member because dialogs goes away at the end of this method, and the tests
        // look at the list afterwards.
        shown = dialogs.shown();
    }
    // One digit per button in the order first, prev, next, last: "0011" means only forward moves
    // are possible, as on the first of several pages.
    static QString nav(const FrmPreview& w) {
        QString s;
        for (const char* key : {"first", "prev", "next", "last"}) s += w.ButtonEnabled(key) ? "1" : "0";
        return s;
    }
    clsPreview pv;
    QStringList shown;
    QTemporaryDir dir;
};

TEST_F(PreviewWindowTest, AOnePageDocumentHasNoWayToMove) {
    preview(1, [](FrmPreview& w) {
        EXPECT_EQ(w.PageText(), "1/1");
        EXPECT_EQ(w.PageList()->topLevelItemCount(), 1);
        EXPECT_EQ(w.PageList()->topLevelItem(0)->text(0), "页 1");
        EXPECT_EQ(nav(w), "0000");
    });
    EXPECT_EQ(shown, QStringList({"FrmPreview"}));
}

TEST_F(PreviewWindowTest, PagesAreWalkedByTheKeysAndThePageList) {
    preview(3, [](FrmPreview& w) {
        EXPECT_EQ(nav(w), "0011");
        // Going back from the first page changes nothing: the page stays at 1/3 and the buttons
        // keep their state.
        w.ButtonClick("prev");
        EXPECT_EQ(w.PageText(), "1/3");
        EXPECT_EQ(nav(w), "0011");
        w.ButtonClick("next");
        w.ButtonClick("next");
        EXPECT_EQ(w.PageText(), "3/3");
        EXPECT_EQ(nav(w), "1100");
        // The tree counts from 0, so item 2 is page 3, whereas ClickPage below takes the page
        // number itself, from 1.
        EXPECT_EQ(w.PageList()->currentItem(), w.PageList()->topLevelItem(2));
        w.ButtonClick("first");
        EXPECT_EQ(w.PageText(), "1/3");
        w.ClickPage(2);
        EXPECT_EQ(w.PageText(), "2/3");
        EXPECT_EQ(nav(w), "1111");
        w.ButtonClick("last");
        EXPECT_EQ(w.PageText(), "3/3");
        EXPECT_EQ(nav(w), "1100");
        w.ButtonClick("close");
        // The window is hidden by the time ButtonClick returns, while the handler is still
        // running.
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(PreviewWindowTest, ZoomItemsSetTheirModeOrPercentage) {
    preview(2, [](FrmPreview& w) {
        w.ZoomItem("75%");
        // A percentage sets both the mode and the value; the named entries below are checked by
        // their mode alone.
        EXPECT_EQ(w.ZoomModeCode(), FrmPreview::Percent);
        EXPECT_EQ(w.Zoom(), 75);
        w.ZoomItem("多页");
        EXPECT_EQ(w.ZoomModeCode(), FrmPreview::ManyPages);
        w.ZoomItem("页宽");
        EXPECT_EQ(w.ZoomModeCode(), FrmPreview::PageWidth);
        w.ButtonClick("full");
        EXPECT_EQ(w.ZoomModeCode(), FrmPreview::WholePage);
    });
}

TEST_F(PreviewWindowTest, PrintingFromThePreviewCanBeRepeated) {
    platform::ScriptedPrintDialogs printers;
    printers.printTo(dir.filePath("a.pdf"));
    // Answers are used in the order given: the first print writes all pages to a.pdf, the second
    // only pages 2 to 2 to b.pdf.
    printers.printTo(dir.filePath("b.pdf"), 2, 2);
    preview(3, [](FrmPreview& w) {
        w.ButtonClick("print");
        w.ButtonClick("print");
        // Printing leaves the window open, which is what allows the second print.
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(printers.shown().size(), 2u);
    EXPECT_EQ(pdfText(dir.filePath("a.pdf")).split('\f', Qt::SkipEmptyParts).size(), 3);
    const QString second = pdfText(dir.filePath("b.pdf"));
    EXPECT_TRUE(second.contains("第2页"));
    EXPECT_FALSE(second.contains("第1页"));
}

TEST_F(PreviewWindowTest, ExportWritesThePagesAsAPdfFile) {
    platform::ScriptedFileDialogs files;
    files.answer(dir.filePath("export.pdf"));
    // Set before preview() calls StartDoc, so the name has to survive the start of a document. The
    // export dialog then proposes it with .pdf added.
    pv.docName("客户资料");
    preview(2, [](FrmPreview& w) { w.ButtonClick("export"); });
    EXPECT_EQ(files.last().fileName, "客户资料.pdf");
    EXPECT_TRUE(inOrder(pdfText(dir.filePath("export.pdf")), {"第1页", "第2页"}));
}

TEST_F(PreviewWindowTest, ToPrinterWithTheDialogCancelledPrintsNothingAndShowsNoWindow) {
    platform::ScriptedPrintDialogs printers;
    platform::ScriptedDialogs dialogs;
    printers.cancel();
    pv.StartDoc();
    pv.PrintText(20, 20, "x");
    // A cancelled print dialog still counts as success, so a caller cannot tell from the result
    // whether anything was printed.
    EXPECT_TRUE(pv.ToPrinter());
    EXPECT_EQ(printers.shown().size(), 1u);
    EXPECT_EQ(printers.shown()[0].pageCount, 1);
    // ToPrinter goes straight to the print dialog, so no preview window is recorded.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace
