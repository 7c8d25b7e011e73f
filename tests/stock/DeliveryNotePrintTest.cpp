// The delivery note from the print menu to paper: the choice 打印选择, the
// fine-code list 送货单打印, the column chooser, the preview and the printer.
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/printing/PrintFixture.h"
#include "tests/stock/DeliveryNoteFixture.h"

#include "core/Module1.h"
#include "framework/clsVsGrid.h"
#include "platform/MessageService.h"
#include "stock/FrmOUTStock.h"
#include "platform/iTDB.h"
#include <QAction>

#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

using namespace stock;
using namespace delivery_note_test;
using printing::TwipsX;
using printing::TwipsY;
using printing_tests::inOrder;
using printing_tests::pdfText;

namespace {

// 打印选择: clicks the option (none when -1) and OK.
platform::ScriptedDialogs::Driver choose(int option) {
    // Returns the answer instead of running it: the option is copied into the lambda, which is
    // called later with the dialog that opened. The cast relies on the driver being registered
    // under that dialog's own name.
    return [option](QDialog& d) {
        auto& sel = static_cast<FrmOutStockPrintSel&>(d);
        if (option >= 0) sel.Option1_Click(option);
        sel.Command1_Click();
    };
}

void tickAllAndOk(QDialog& d) {
    auto& chooser = static_cast<printing::FrmPrintCol&>(d);
    // Clicking toggles the box, so a box already ticked is left alone.
    if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
    chooser.Command1_Click();
}

void fineCodeOk(QDialog& d) { static_cast<FrmOutStockPrint&>(d).Command1_Click(); }

// The extracted text parts pages with form feeds. Dropping empty pieces keeps a closing form feed
// from counting as one more page, so the list size can be checked as the page count.
QStringList pages(const QString& pdf) { return pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts); }

// The side text is drawn one character under the other, so it never stands in the extracted text
// as a whole; the tests look for its characters one by one, in order.
QStringList characters(const QString& text) {
    QStringList list;
    for (const QChar c : text) list << QString(c);
    return list;
}

// With FABRIC_SCREENSHOT_DIR set (under xvfb-run, QT_QPA_PLATFORM=xcb), keeps a
// picture of the preview window as the screen shows it.
void keepScreenshot(QWidget& window, const QString& name, QSize size = QSize(1000, 760)) {
    const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR");
    // Without the variable the window is never shown, so an ordinary run neither waits nor needs
    // the capture tools.
    if (dir.isEmpty()) return;
    window.resize(size);
    window.show();
    window.raise();
    // The window is painted only while events are handled, so a local loop runs for 800 ms before
    // the picture is taken.
    QEventLoop settle;
    QTimer::singleShot(800, &settle, &QEventLoop::quit);
    settle.exec();
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("xwd -silent -id %1 | convert xwd:- '%2'")
                                                 .arg(window.winId())
                                                 .arg(QDir(dir).filePath(name))});
}

// With FABRIC_PDF_DIR set, keeps a copy of a printed PDF for a person to look at.
void keepPdf(const QString& pdf) {
    const QString dir = qEnvironmentVariable("FABRIC_PDF_DIR");
    if (dir.isEmpty()) return;
    const QString copy = QDir(dir).filePath(QFileInfo(pdf).fileName());
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first or it would
    // stay in place.
    QFile::remove(copy);
    QFile::copy(pdf, copy);
}

class DeliveryNotePrintTest : public DeliveryNoteTest {
protected:
    // Two lines, the first of three fine codes, the second of `many`.
    qint64 twoLineDelivery(int many = 5) {
        NoteLine cotton;
        // 40 x 2 + 25.5 x 1 + 30 x 3 = 195.5 in 6 pieces; at the default price of 12.5 the line
        // comes to 2443.75.
        cotton.codes = {{40, 2}, {25.5, 1}, {30, 3}};
        // With the default of five codes the lengths add up to 162.5, and at a price of 20 the
        // line comes to 3250. Another colour and lot let the tests tell the two lines apart on
        // paper.
        NoteLine silk = lineOf(QStringLiteral("真丝"), many, 20);
        silk.color = QStringLiteral("白");
        silk.lot = QStringLiteral("G7");
        return addDelivery({}, {cotton, silk});
    }
    QString pdfPath(const QString& name) const { return folder() + "/" + name; }
};

TEST_F(DeliveryNotePrintTest, SummaryNotePrintsLinesTotalsCapitalsAndSideTextInOrder) {
    const qint64 id = twoLineDelivery();
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmOutStockPrintSel", choose(-1));  // OK without clicking: the summary note
    dialogs.on("FrmPrintCol", tickAllAndOk);
    const QString pdf = pdfPath("summary.pdf");
    // The print job goes to a PDF file, whose text the test then reads back.
    printers.printTo(pdf);

    ASSERT_TRUE(PrintDeliveryNote(nullptr, id, true));
    // The fine-code list must not open for the summary note, so only the choice and the column
    // chooser appear.
    EXPECT_EQ(dialogs.shown(), QStringList({"FrmOutStockPrintSel", "FrmPrintCol"}));
    ASSERT_EQ(printers.shown().size(), 1u);
    EXPECT_EQ(printers.shown()[0].docName, QStringLiteral("送货单"));
    // Copied before the checks on its content, so that a failing page can still be looked at.
    keepPdf(pdf);
    const QStringList p = pages(pdf);
    ASSERT_EQ(p.size(), 1);
    // 2443.75 + 162.5 x 20 = 5693.75
    EXPECT_TRUE(inOrder(p[0], {"泓岚布料店(送货单)", "地址:绍兴柯桥轻纺城", "电话:0575-8888", "传真:0575-9999",
                               "订单号:TK261217001", "客户:锦绣商行", "2026年12月17日",
                               QStringLiteral("NO.:%1").arg(id, 8, 10, QLatin1Char('0')), "品名", "金额", "全棉布",
                               "195.5", "2443.75", "真丝", "白", "G7", "3250", "合计人民币",
                               "零拾 零万 伍仟 陆佰 玖拾 叁圆 柒角 伍分", "￥：5693.75", "(大 写)",
                               "收货单位签收人：", "送货人：王师傅", "制单：张经理", "备注：客户在单签收后"}))
        << p[0].toStdString();
    EXPECT_TRUE(inOrder(p[0], characters(DpSkInfo)));
    // One row per line: no fine code of the list stands on the summary note.
    EXPECT_FALSE(p[0].contains("细码"));
}

// The print menus call SubPrint by name on the delivery form: the delivery it
// shows prints; with none shown, the message and nothing else.
TEST_F(DeliveryNotePrintTest, TheDeliveryFormPrintsTheDeliveryItShows) {
    CurUserQx = Module1::AllQxString();
    {
        platform::ScriptedMessages messages;
        platform::ScriptedDialogs dialogs;
        FrmOUTStock empty;
        // The call goes by name through Qt's meta-object system, and invokeMethod returns false if
        // the form has no such invokable method with a bool argument. A renamed SubPrint would
        // thus fail here, though it still compiles.
        ASSERT_TRUE(QMetaObject::invokeMethod(&empty, "SubPrint", Q_ARG(bool, false)));
        EXPECT_EQ(messages.texts(), QStringList{"请选择一个送货单!"});
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    const qint64 id = twoLineDelivery();
    FrmOUTStock form;
    form.LoadDB(QString());  // as a click on the tree's root lists every delivery
    // The form must have settled on the one stored delivery, or the print below would show nothing
    // about it.
    ASSERT_EQ(form.EditID(), id);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmOutStockPrintSel", choose(-1));
    dialogs.on("FrmPrintCol", tickAllAndOk);
    const QString pdf = pdfPath("form.pdf");
    printers.printTo(pdf);
    ASSERT_TRUE(QMetaObject::invokeMethod(&form, "SubPrint", Q_ARG(bool, true)));
    EXPECT_TRUE(inOrder(pdfText(pdf), {"泓岚布料店(送货单)", "订单号:TK261217001", "全棉布", "真丝", "￥：5693.75"}));
}

TEST_F(DeliveryNotePrintTest, FineCodeNotePrintsEachFineCodeWithTheLineOnItsFirstRow) {
    const qint64 id = twoLineDelivery();
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    // Option 1 is the fine-code note, which puts the list dialog between the choice and the column
    // chooser.
    dialogs.on("FrmOutStockPrintSel", choose(1));
    dialogs.on("FrmOutStockPrint", fineCodeOk);
    dialogs.on("FrmPrintCol", tickAllAndOk);
    const QString pdf = pdfPath("fine.pdf");
    printers.printTo(pdf);

    ASSERT_TRUE(PrintDeliveryNote(nullptr, id, true));
    EXPECT_EQ(dialogs.shown(), QStringList({"FrmOutStockPrintSel", "FrmOutStockPrint", "FrmPrintCol"}));
    ASSERT_EQ(printers.shown().size(), 1u);
    // The job name tells the two notes apart: the summary note prints under 送货单.
    EXPECT_EQ(printers.shown()[0].docName, QStringLiteral("送货单打印"));
    keepPdf(pdf);
    const QStringList p = pages(pdf);
    ASSERT_EQ(p.size(), 1);
    // The first row carries the line's own fields beside its first fine code: length 40, quantity
    // 40 x 2 = 80 and the amount for the whole line, 2443.75. The rows for 25.5 and 30 follow with
    // only their own figures, before the next line starts.
    EXPECT_TRUE(inOrder(p[0], {"泓岚布料店(送货单)", "订单号:TK261217001", "客户:锦绣商行", "NO.:", "品名", "细码",
                               "件数", "数量", "全棉布", "40", "80", "2443.75", "25.5", "30", "90", "真丝", "30.5",
                               "31.5", "32.5", "33.5", "34.5", "合计人民币", "￥：5693.75", "收货单位签收人：",
                               "备注："}))
        << p[0].toStdString();
    // Each line's fields once, on its first fine-code row only.
    EXPECT_EQ(p[0].count(QStringLiteral("全棉布")), 1);
    // The second line has five fine codes, so a name or lot repeated on each row would be counted
    // five times here.
    EXPECT_EQ(p[0].count(QStringLiteral("真丝")), 1);
    EXPECT_EQ(p[0].count(QStringLiteral("G7")), 1);
    EXPECT_EQ(p[0].count(QStringLiteral("2443.75")), 1);
    EXPECT_TRUE(inOrder(p[0], characters(DpSkInfo)));
}

TEST_F(DeliveryNotePrintTest, SixtyFineCodesRunOverPagesWithTheHeadingOnEach) {
    // Texts that stand on one line in any face: every row keeps the ruled height.
    NoteLine cotton = lineOf(QStringLiteral("全棉布"), 60);
    // The fixture's longer default text might wrap in a narrow column and make its row higher,
    // which would move the page break.
    cotton.composition = QStringLiteral("全棉");
    const qint64 id = addDelivery({}, {cotton});
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmOutStockPrintSel", choose(1));
    dialogs.on("FrmOutStockPrint", fineCodeOk);
    dialogs.on("FrmPrintCol", tickAllAndOk);
    const QString pdf = pdfPath("long.pdf");
    printers.printTo(pdf);
    ASSERT_TRUE(PrintDeliveryNote(nullptr, id, true));

    keepPdf(pdf);
    const QStringList p = pages(pdf);
    // The first page has room for 33 rows of 7 mm between 32 and 263 mm: the caption and 32 fine
    // codes. The other 28 codes go to the second page.
    ASSERT_EQ(p.size(), 2);
    for (const QString& page : p) {
        EXPECT_TRUE(inOrder(page, {"细码", "件数", "数量"})) << page.toStdString();
        EXPECT_TRUE(inOrder(page, characters(DpSkInfo))) << page.toStdString();
    }
    // Row 32 holds 30.5 + 31 = 61.5, the last length on the first page; the second page therefore
    // starts at 62.5.
    EXPECT_TRUE(inOrder(p[0], {"NO.:", "全棉布", "30.5", "61.5"}));  // rows 1 to 32
    // The total box belongs under the end of the table, so it must not appear before the last
    // page.
    EXPECT_FALSE(p[0].contains("合计人民币"));
    EXPECT_TRUE(inOrder(p[1], {"62.5", "89.5", "合计人民币", "收货单位签收人：", "备注："}));
    // The pages are joined and searched for all sixty lengths in order, so a row lost or swapped
    // at the page break is noticed.
    QStringList all;
    for (int i = 0; i < 60; ++i) all << QString::number(30.5 + i);
    EXPECT_TRUE(inOrder(p.join(QString()), all));
}

// What the preview holds, page by page, for the layout checks.
struct Composed {
    int pages = 0;
    // The outer index is the page, counted from 0, in all three lists; the inner one follows the
    // order the engine returns.
    std::vector<std::vector<platform::PrintEngine::DrawnText>> texts;
    std::vector<std::vector<QLineF>> lines;
    std::vector<std::vector<platform::PrintEngine::DrawnTable>> tables;
    double pageWidthMm = 0;
};

// The driver keeps a reference to `out`, so the Composed must still exist when the preview opens.
// Pages are appended and never cleared, so each preview needs a fresh Composed.
platform::ScriptedDialogs::Driver capture(Composed& out, const QString& screenshot = QString()) {
    return [&out, screenshot](QDialog& d) {
        auto& preview = static_cast<printing::FrmPreview&>(d);
        const platform::PrintEngine& e = preview.VsView();
        out.pages = e.pageCount();
        // Dividing by TwipsX turns the engine's units into millimetres, the unit in which the
        // layout checks are written.
        out.pageWidthMm = e.pageWidth() / TwipsX;
        for (int i = 0; i < out.pages; ++i) {
            out.texts.push_back(e.textsOn(i));
            out.lines.push_back(e.linesOn(i));
            out.tables.push_back(e.tablesOn(i));
        }
        if (!screenshot.isEmpty()) keepScreenshot(preview, screenshot);
    };
}

// What the delivery form prints of what it shows, the summary note (0) or the
// fine-code note (1), every dialog answered; no box may be shown.
Composed printShown(QObject& form, int option) {
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    Composed c;
    // All four dialogs get an answer whichever note is asked for; with option 0 the one for the
    // fine-code list is simply not used.
    dialogs.on("FrmOutStockPrintSel", choose(option));
    dialogs.on("FrmOutStockPrint", fineCodeOk);
    dialogs.on("FrmPrintCol", tickAllAndOk);
    dialogs.on("FrmPreview", capture(c));
    // False asks for the preview, which fills `c` while SubPrint runs; it is complete when the
    // call returns.
    EXPECT_TRUE(QMetaObject::invokeMethod(&form, "SubPrint", Q_ARG(bool, false)));
    EXPECT_TRUE(messages.shown().empty());
    return c;
}

// Returns the first text that begins with `start`, or null. The pointer leads into the caller's
// vector, so it holds only as long as that vector lives unchanged.
const platform::PrintEngine::DrawnText* findText(const std::vector<platform::PrintEngine::DrawnText>& texts,
                                                 const QString& start) {
    for (const auto& t : texts)
        if (t.text.startsWith(start)) return &t;
    return nullptr;
}

// Compares the top left corner, given in millimetres, to within half an engine unit. A null text
// counts as not being there, so the result of findText can be passed in unchecked.
bool at(const platform::PrintEngine::DrawnText* t, int x, int y) {
    return t && std::abs(t->box.x() - x * TwipsX) < 0.5 && std::abs(t->box.y() - y * TwipsY) < 0.5;
}

TEST_F(DeliveryNotePrintTest, ShortNoteFillsRuledRowsSoTheFootStandsAtThePageFoot) {
    // Texts that stand on one line in their columns: every row 7 mm high.
    NoteLine cotton;
    // A single fine code leaves almost the whole page to filler rows, which is what puts the foot
    // at the bottom.
    cotton.codes = {{40, 2}};
    cotton.composition = QStringLiteral("全棉");
    const qint64 id = addDelivery({}, {cotton});
    platform::ScriptedDialogs dialogs;
    Composed c;
    dialogs.on("FrmOutStockPrintSel", choose(0));
    dialogs.on("FrmPrintCol", tickAllAndOk);
    dialogs.on("FrmPreview", capture(c, QStringLiteral("delivery-note-summary.png")));
    ASSERT_TRUE(PrintDeliveryNote(nullptr, id, false));
    ASSERT_EQ(c.pages, 1);
    const auto& texts = c.texts[0];
    // A4 portrait: the table runs from 32 down to 297 - 35 = 262 in rows of 7 mm;
    // the last filler row ends at 32 + 33 x 7 = 263, and the foot stands there.
    const int T = 263;
    // Each entry names a text by its beginning, then gives its corner in millimetres, its size in
    // points and its weight. The foot entries are measured from T, so they move with the end of
    // the table.
    const struct {
        const char* start;
        int x, y;
        double points;
        bool bold;
    } placed[] = {
        {"地址:", 30, 18, 9, false},
        {"订单号:", 10, 26, 9, false},
        {"客户:", 50, 26, 9, false},
        {"2026年", 110, 26, 9, false},
        {"NO.:", 145, 25, 15, true},
        {"白\n联", 200, 32, 8, true},
        {"合计人民币", 17, T + 3, 9, false},
        {"(大    写)", 17, T + 6, 9, false},
        {"零拾 零万", 50, T + 4, 9, false},
        {"￥：", 152, T + 4, 9, false},
        {"收货单位签收人：", 10, T + 14, 10, false},
        {"送货人：", 70, T + 14, 10, false},
        {"制单：", 130, T + 14, 10, false},
        {"备注：", 10, T + 22, 8, true},
    };
    for (const auto& e : placed) {
        // Names the entry in a failure message, since all entries share the same checks.
        SCOPED_TRACE(e.start);
        const auto* t = findText(texts, QString::fromUtf8(e.start));
        // Stops the test when a text is missing, as the lines below read through the pointer.
        ASSERT_TRUE(t);
        EXPECT_TRUE(at(t, e.x, e.y)) << t->box.x() / TwipsX << "," << t->box.y() / TwipsY;
        EXPECT_EQ(t->points, e.points);
        EXPECT_EQ(t->bold, e.bold);
    }
    // Needs no null check of its own: the same text is in the list above, and the loop ends the
    // test if it is not found.
    const auto* side = findText(texts, "白\n联");
    EXPECT_NEAR(side->box.width(), 3 * TwipsX, 0.5);
    EXPECT_NEAR(side->box.height(), 100 * TwipsY, 0.5);

    // The table from x 10 to PW - 12 at y 32, rows 7 mm, filled down to 262.
    ASSERT_EQ(c.tables[0].size(), 1u);
    const auto& table = c.tables[0][0];
    EXPECT_NEAR(table.x, 10 * TwipsX, 0.5);
    EXPECT_NEAR(table.y, 32 * TwipsY, 0.5);
    // Column widths and row heights are summed to get the outer size of the table. The height must
    // be 263 - 32 = 231 mm, that is 33 rows of 7 mm with the caption row included.
    double width = 0, height = 0;
    for (double w : table.widths) width += w;
    for (double h : table.heights) height += h;
    // 10 mm stay free on the left and 12 mm on the right, 22 in all; a page 210 mm wide leaves
    // 188. The tolerance is wider than for a single position because it covers a sum of columns.
    EXPECT_NEAR(width, (c.pageWidthMm - 22) * TwipsX, 1);
    EXPECT_NEAR(height, (T - 32) * TwipsY, 1);
    // Row 0 holds the captions, so the delivery's first line is row 1.
    EXPECT_EQ(table.cells[1][0], QStringLiteral("全棉布"));

    // The total box and its two dividers.
    const auto has = [&](int x1, int y1, int x2, int y2) {
        const QLineF want(std::round(x1 * TwipsX), std::round(y1 * TwipsY), std::round(x2 * TwipsX),
                          std::round(y2 * TwipsY));
        for (const QLineF& l : c.lines[0])
            if (l == want) return true;
        return false;
    };
    // The right edge of the box lines up with the table, 12 mm in from the paper's edge: 210 - 12
    // = 198.
    const int right = static_cast<int>(std::nearbyint(c.pageWidthMm - 12));
    EXPECT_TRUE(has(10, T, right, T));
    EXPECT_TRUE(has(10, T + 10, right, T + 10));
    EXPECT_TRUE(has(10, T, 10, T + 10));
    EXPECT_TRUE(has(right, T, right, T + 10));
    EXPECT_TRUE(has(40, T, 40, T + 10));
    EXPECT_TRUE(has(150, T, 150, T + 10));
}

TEST_F(DeliveryNotePrintTest, OnlyTheFineCodeNoteRepeatsTheSideTextOnFurtherPages) {
    std::vector<NoteLine> lines;
    // Forty lines of one fine code each give forty rows on either note, so both break at the same
    // place: 32 rows on the first page and 8 on the second.
    for (int i = 0; i < 40; ++i) {
        lines.push_back(lineOf(QStringLiteral("布%1").arg(i), 1));
        lines.back().composition = QStringLiteral("全棉");  // on one line in any face
    }
    const qint64 id = addDelivery({}, lines);
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        platform::ScriptedDialogs dialogs;
        // Declared inside the loop because capture appends; a shared one would still hold the
        // pages of the first note in the second round.
        Composed c;
        dialogs.on("FrmOutStockPrintSel", choose(option));
        dialogs.on("FrmOutStockPrint", fineCodeOk);
        dialogs.on("FrmPrintCol", tickAllAndOk);
        dialogs.on("FrmPreview", capture(c));
        ASSERT_TRUE(PrintDeliveryNote(nullptr, id, false));
        ASSERT_EQ(c.pages, 2);
        EXPECT_TRUE(at(findText(c.texts[0], "白\n联"), 200, 32));
        // For the summary note the text may be missing from the second page altogether; findText
        // then returns null and `at` gives false, as expected for option 0.
        EXPECT_EQ(at(findText(c.texts[1], "白\n联"), 200, 32), option == 1);
        // The table goes on at 10 mm with its caption row, in its own font.
        ASSERT_EQ(c.tables[1].size(), 1u);
        // Further pages have no heading block above the table, so it starts at 10 mm instead of
        // 32.
        EXPECT_NEAR(c.tables[1][0].y, 10 * TwipsY, 0.5);
        EXPECT_TRUE(c.tables[1][0].cells[0].contains(QStringLiteral("品名")));
    }
}

TEST_F(DeliveryNotePrintTest, NoDeliveryShowsTheMessageAndNothingElse) {
    // An ID well past the one just added, so it is not zero and yet has no delivery behind it.
    const qint64 gone = addDelivery({}, {}) + 50;
    for (qint64 id : {qint64(0), gone}) {
        SCOPED_TRACE(id);
        platform::ScriptedDialogs dialogs;
        platform::ScriptedMessages messages;
        platform::ScriptedPrintDialogs printers;
        EXPECT_FALSE(PrintDeliveryNote(nullptr, id, true));
        // Exactly one message is expected; a second box for the same missing delivery would fail
        // here.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QStringLiteral("请选择一个送货单!"));
        EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
        // The check on the delivery comes before the choice, so no dialog may open first.
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(printers.shown().empty());
    }
}

TEST_F(DeliveryNotePrintTest, CancelAnywhereLeavesNothingPrinted) {
    const qint64 id = twoLineDelivery();
    // Each case gives the answers to register and the dialogs expected to open, in order. The last
    // one listed is where the user backs out, so a dialog opening after it makes the lists differ.
    const struct {
        const char* name;
        // The lambdas in the table all have different types; std::function lets them share one
        // field.
        std::function<void(platform::ScriptedDialogs&)> script;
        QStringList shown;
    } cases[] = {
        {"choice cancelled",
         [](platform::ScriptedDialogs& d) {
             d.on("FrmOutStockPrintSel", [](QDialog& s) { static_cast<FrmOutStockPrintSel&>(s).Command2_Click(); });
         },
         {"FrmOutStockPrintSel"}},
        {"choice closed by its close box", [](platform::ScriptedDialogs&) {}, {"FrmOutStockPrintSel"}},
        {"fine-code list cancelled",
         [](platform::ScriptedDialogs& d) {
             d.on("FrmOutStockPrintSel", choose(1));
             d.on("FrmOutStockPrint", [](QDialog& s) { static_cast<FrmOutStockPrint&>(s).Command2_Click(); });
         },
         {"FrmOutStockPrintSel", "FrmOutStockPrint"}},
        {"columns of the fine-code note cancelled",
         [](platform::ScriptedDialogs& d) {
             d.on("FrmOutStockPrintSel", choose(1));
             d.on("FrmOutStockPrint", fineCodeOk);
             d.on("FrmPrintCol", [](QDialog& s) { static_cast<printing::FrmPrintCol&>(s).Command2_Click(); });
         },
         {"FrmOutStockPrintSel", "FrmOutStockPrint", "FrmPrintCol"}},
        {"columns of the summary note cancelled",
         [](platform::ScriptedDialogs& d) {
             d.on("FrmOutStockPrintSel", choose(0));
             d.on("FrmPrintCol", [](QDialog& s) { static_cast<printing::FrmPrintCol&>(s).Command2_Click(); });
         },
         {"FrmOutStockPrintSel", "FrmPrintCol"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedDialogs dialogs;
        // New for each case, so that dialogs and answers from the case before are not counted.
        platform::ScriptedPrintDialogs printers;
        platform::ScriptedMessages messages;
        c.script(dialogs);
        // The printer is asked for on purpose: the false result and the empty printer list
        // together show that the cancel came through before any print dialog.
        EXPECT_FALSE(PrintDeliveryNote(nullptr, id, true));
        EXPECT_EQ(dialogs.shown(), c.shown);
        EXPECT_TRUE(printers.shown().empty());
        // Cancelling is silent; no message box follows it.
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST_F(DeliveryNotePrintTest, ChoiceDialogReportsThroughTheDialogGlobals) {
    // Both globals start at the opposite of what the dialog has to set, so the checks below show
    // that the constructor itself resets them.
    DlgResultNo = 7;
    DlgCancel = false;
    FrmOutStockPrintSel sel;
    EXPECT_EQ(sel.windowTitle(), QStringLiteral("打印选择"));
    // The dialog counts as cancelled from the start, so closing it without pressing OK needs no
    // handling of its own.
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(DlgResultNo, 0);
    EXPECT_TRUE(sel.Option1[0]->isChecked());
    EXPECT_EQ(sel.Option1[1]->text(), QStringLiteral("打印明细码"));
    // The last click decides: after 1, 0, 1 the result is 1.
    sel.Option1_Click(1);
    sel.Option1_Click(0);
    sel.Option1_Click(1);
    EXPECT_EQ(DlgResultNo, 1);
    // Picking an option does not confirm anything; only Command1_Click clears the flag.
    EXPECT_TRUE(DlgCancel);
    // The size is the dialog's own hint, raised to at least 260 by 150.
    keepScreenshot(sel, QStringLiteral("delivery-note-choice.png"), sel.sizeHint().expandedTo(QSize(260, 150)));
    sel.Command1_Click();
    EXPECT_FALSE(DlgCancel);
}

TEST_F(DeliveryNotePrintTest, PrinterRequestGoesToThePrintDialogAndPreviewRequestToThePreview) {
    const qint64 id = twoLineDelivery();
    for (bool toPrn : {false, true}) {
        SCOPED_TRACE(toPrn);
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        dialogs.on("FrmOutStockPrintSel", choose(1));
        dialogs.on("FrmOutStockPrint", fineCodeOk);
        dialogs.on("FrmPrintCol", tickAllAndOk);
        // Printer and preview are both scripted in each round, so a request sent the wrong way is
        // answered too and shows up in the lists checked below.
        printers.printTo(pdfPath("out.pdf"));
        Composed c;
        dialogs.on("FrmPreview", capture(c, QStringLiteral("delivery-note-fine-codes.png")));
        ASSERT_TRUE(PrintDeliveryNote(nullptr, id, toPrn));
        // Each round must use one way and leave the other alone: toPrn false opens the preview and
        // no print dialog, true does the reverse.
        EXPECT_EQ(dialogs.shown().contains("FrmPreview"), !toPrn);
        EXPECT_EQ(printers.shown().size(), toPrn ? 1u : 0u);
    }
}

TEST_F(DeliveryNotePrintTest, NegativeTotalPrintsItsFiguresAndWhyNoCapitals) {
    NoteHeader h;
    // The line itself comes to 30.5 x -5 = -152.5. The differing total shows that the note prints
    // the total stored with the delivery and does not add up the lines again.
    h.total = -150;
    const qint64 id = addDelivery(h, {lineOf(QStringLiteral("退货布"), 1, -5)});
    platform::ScriptedDialogs dialogs;
    platform::ScriptedPrintDialogs printers;
    platform::ScriptedMessages messages;
    dialogs.on("FrmOutStockPrintSel", choose(0));
    dialogs.on("FrmPrintCol", tickAllAndOk);
    const QString pdf = pdfPath("negative.pdf");
    printers.printTo(pdf);
    ASSERT_TRUE(PrintDeliveryNote(nullptr, id, true));
    // The place for the capitals holds the figure with the reason in brackets, while the figure
    // after ￥ prints as usual.
    EXPECT_TRUE(inOrder(pdfText(pdf), {"合计人民币", "-150.00（金额不能为负数，不能转换为大写！）", "￥：-150.00"}));
    // The reason stands on paper only; printing is not held up by a message box.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DeliveryNotePrintTest, FineCodeListShowsTheStoredFineCodes) {
    // Three fine codes for the first line and two for the second.
    const qint64 id = twoLineDelivery(2);
    FrmOutStockPrint dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("送货单打印"));
    dialog.SetRsID(id);
    const platform::Grid& g = *dialog.PrintGrid;
    // The caption row and 3 + 2 fine codes make 6 rows.
    ASSERT_EQ(g.rows(), 6);
    ASSERT_EQ(g.cols(), 19);
    EXPECT_TRUE(g.colHidden(0));
    EXPECT_EQ(g.fixedCols(), 2);
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("全棉布"));
    // Row 2 is the first line's second fine code, so the name is left blank there; its length,
    // 25.5, stands in column 9.
    EXPECT_EQ(g.textMatrix(2, 2), QString());
    EXPECT_EQ(g.textMatrix(2, 9), "25.5");
    // The second line begins after the three codes of the first, at row 1 + 3 = 4.
    EXPECT_EQ(g.textMatrix(4, 2), QStringLiteral("真丝"));
    // Column 1 numbers the rows straight through and does not start again with each line.
    EXPECT_EQ(g.textMatrix(5, 1), "5");
    // The list is there to be looked at and confirmed; its cells cannot be edited.
    EXPECT_FALSE(dialog.GridWrapper().Edit());
    keepScreenshot(dialog, QStringLiteral("delivery-note-fine-code-list.png"), QSize(1100, 360));
}

}  // namespace

namespace {

TEST_F(DeliveryNotePrintTest, APrinterFailureIsShownAndNotReportedAsPrinted) {
    const qint64 id = twoLineDelivery();
    // The two notes are printed under different job names and through different dialogs, so the
    // failure is tried with both.
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        platform::ScriptedMessages messages;
        dialogs.on("FrmOutStockPrintSel", choose(option));
        dialogs.on("FrmOutStockPrint", fineCodeOk);
        dialogs.on("FrmPrintCol", tickAllAndOk);
        // The folder does not exist, so the PDF cannot be written; every dialog is answered as
        // usual and only the output fails.
        printers.printTo(folder() + "/no/such/folder/out.pdf");
        EXPECT_FALSE(PrintDeliveryNote(nullptr, id, true));
        ASSERT_EQ(messages.shown().size(), 1u);
        // Only the opening words are compared, as the rest of the message may depend on the cause.
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作")));
    }
}

}  // namespace

namespace {

// The printed data rows of a note's first table against the grid they came
// from: each printed cell is the grid's text in the chosen column, as shown.
void expectRowsAsShown(const platform::PrintEngine::DrawnTable& table, const platform::Grid& grid, int rows) {
    // PrintSelCols lists the chosen grid columns by number, separated by commas, so printed column
    // i is grid column cols[i]. It is a global set by the last print, so this has to run before
    // another note is printed.
    const QStringList cols = PrintSelCols.split(',', Qt::SkipEmptyParts);
    // Both size checks guard the indexing below. They leave only this helper when they fail; the
    // calling test goes on.
    ASSERT_EQ(table.cells[0].size(), cols.size());
    // `rows` counts data rows without the caption, so the table needs at least one row more;
    // filler rows may follow.
    ASSERT_GT(static_cast<int>(table.cells.size()), rows);
    for (int r = 1; r <= rows; ++r)
        for (int i = 0; i < cols.size(); ++i)
            EXPECT_EQ(table.cells[r][i], grid.textMatrix(r, cols[i].toInt())) << r << "," << cols[i].toStdString();
}

// The whole text has to be equal, so looking for "NO.:" finds only a number field with nothing
// after the colon.
bool anyTextStarts(const std::vector<platform::PrintEngine::DrawnText>& texts, const QString& text) {
    for (const auto& t : texts)
        if (t.text == text) return true;
    return false;
}

// A delivery being edited prints as the form shows it: the summary note the
// lines grid with its unsaved edits, the fine-code note the stored fine codes;
// both under the head as the boxes show it.
TEST_F(DeliveryNotePrintTest, ADeliveryBeingEditedPrintsAsTheFormShowsIt) {
    CurUserQx = Module1::AllQxString();
    const qint64 id = twoLineDelivery(2);
    FrmOUTStock form;
    form.LoadDB(QString());
    ASSERT_EQ(form.EditID(), id);
    // The form must be in edit mode before the boxes and the grid are changed; nothing is saved
    // afterwards, so the tables keep the old values.
    form.clsBar.Button("edit")->trigger();
    form.Box("Customer")->setText(QStringLiteral("改过的客户"));
    form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("mName"), QStringLiteral("改过的布"));
    // The stored amount is 62 x 20 = 1240, so 3333.5 on the note can only come from the grid on
    // screen.
    form.clsGridMx.TextMatrix(2, form.clsGridMx.KeyToCol("mSum"), QStringLiteral("3333.5"));
    for (int option : {0, 1}) {
        SCOPED_TRACE(option == 0 ? "summary note" : "fine-code note");
        // Both rounds print from the same form, so the second also depends on the first having
        // left the unsaved edits alone.
        const Composed c = printShown(form, option);
        ASSERT_EQ(c.pages, 1);
        EXPECT_TRUE(anyTextStarts(c.texts[0], QStringLiteral("客户:改过的客户")));
        EXPECT_TRUE(anyTextStarts(c.texts[0], QStringLiteral("NO.:%1").arg(id, 8, 10, QLatin1Char('0'))));
        ASSERT_EQ(c.tables[0].size(), 1u);
        const auto& table = c.tables[0][0];
        if (option == 0) {
            // The delivery has two lines; rows below them are filler and are not compared.
            expectRowsAsShown(table, *form.VsGridMx, 2);
            EXPECT_TRUE(table.cells[1].contains(QStringLiteral("改过的布")));
            EXPECT_TRUE(table.cells[2].contains(QStringLiteral("3333.5")));
        } else {
            // Stored: three fine codes of the first line, two of the second.
            EXPECT_TRUE(table.cells[1].contains(QStringLiteral("全棉布")));
            // The three codes of the first line take rows 1 to 3, so the second line's name stands
            // on row 4.
            EXPECT_TRUE(table.cells[4].contains(QStringLiteral("真丝")));
            EXPECT_FALSE(table.cells[1].contains(QStringLiteral("改过的布")));
        }
    }
    // Printing changed nothing on screen: the edit goes on.
    EXPECT_TRUE(form.clsBar.Edited());
    EXPECT_EQ(form.Box("Customer")->Text(), QStringLiteral("改过的客户"));
}

// A new delivery not yet saved: "请选择一个送货单!" only when the form's list
// is empty; otherwise the summary note prints the lines as typed and the
// fine-code note the empty ruled table, both under the head as typed.
TEST_F(DeliveryNotePrintTest, ANewDeliveryPrintsUnlessTheFormsListIsEmpty) {
    CurUserQx = Module1::AllQxString();
    {
        FrmOUTStock empty;  // nothing listed
        // A new delivery with a customer typed in is still refused here, because what counts is
        // the form's list.
        empty.clsBar.Button("new")->trigger();
        empty.Box("Customer")->setText(QStringLiteral("新客户"));
        platform::ScriptedMessages messages;
        platform::ScriptedDialogs dialogs;
        ASSERT_TRUE(QMetaObject::invokeMethod(&empty, "SubPrint", Q_ARG(bool, false)));
        EXPECT_EQ(messages.texts(), QStringList{"请选择一个送货单!"});
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // This delivery is never printed; it only keeps the form's list from being empty.
    twoLineDelivery();
    FrmOUTStock form;
    form.LoadDB(QString());
    form.clsBar.Button("new")->trigger();
    // An ID of 0 marks a delivery that has no row in the tables yet, which is why the fine-code
    // note finds nothing stored for it.
    ASSERT_EQ(form.EditID(), 0);
    form.Box("Customer")->setText(QStringLiteral("新客户"));
    form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("mName"), QStringLiteral("新打的布"));
    for (int option : {0, 1}) {
        SCOPED_TRACE(option == 0 ? "summary note" : "fine-code note");
        const Composed c = printShown(form, option);
        ASSERT_EQ(c.pages, 1);
        EXPECT_TRUE(anyTextStarts(c.texts[0], QStringLiteral("客户:新客户")));
        // With no ID yet, the number field prints its label alone.
        EXPECT_TRUE(anyTextStarts(c.texts[0], QStringLiteral("NO.:")));
        EXPECT_TRUE(anyTextStarts(c.texts[0], QStringLiteral("合计人民币")));
        ASSERT_EQ(c.tables[0].size(), 1u);
        const auto& table = c.tables[0][0];
        if (option == 0) {
            // Only the first row was typed in, so only that one is compared with the grid.
            expectRowsAsShown(table, *form.VsGridMx, 1);
            EXPECT_TRUE(table.cells[1].contains(QStringLiteral("新打的布")));
        } else {
            // No stored fine codes: every row under the captions is empty.
            for (size_t r = 1; r < table.cells.size(); ++r)
                for (const QString& text : table.cells[r]) EXPECT_TRUE(text.isEmpty()) << r;
        }
    }
}

}  // namespace
