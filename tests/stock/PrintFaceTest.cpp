// The delivery notes in each face 宋体 may print in (PrintEngine::printFaces)
// that the machine has: a one-line row keeps the ruled height, so a page holds
// as many rows as the ruled table; every cell's text stands whole in its
// cell at the table's font (figures and captions only smaller, not below
// 6 pt); the total's caption, capitals and figures stand inside their parts of
// the total box; and no text's glyphs run into another text or a rule.
//
// These tests run under the machine's own font configuration (the rest of the
// suite under its own fonts): a face that is not installed is skipped.
// FABRIC_EXTRA_FONT_DIRS names further folders of font files (':' between
// them), e.g. packages unpacked with dpkg -x, to check their faces too.
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/printing/PrintFixture.h"
#include "tests/stock/DeliveryNoteFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QProcess>

using namespace stock;
using namespace delivery_note_test;
using platform::PrintEngine;
using printing::TwipsX;
using printing::TwipsY;

namespace {

struct Page {
    std::vector<PrintEngine::DrawnTable> tables;
    std::vector<PrintEngine::DrawnCell> cells;
    std::vector<PrintEngine::DrawnText> texts;
    std::vector<QRectF> inks;
    std::vector<QLineF> lines;
};

QString where(const QRectF& r) {
    return QStringLiteral("%1,%2-%3,%4 mm")
        .arg(r.left() / TwipsX, 0, 'f', 1)
        .arg(r.top() / TwipsY, 0, 'f', 1)
        .arg(r.right() / TwipsX, 0, 'f', 1)
        .arg(r.bottom() / TwipsY, 0, 'f', 1);
}

QString shown(const QString& text) { return QString(text).replace(QLatin1Char('\n'), QString()); }

class PrintFaceTest : public DeliveryNoteTest, public ::testing::WithParamInterface<std::string> {
protected:
    static void SetUpTestSuite() {
        const QStringList dirs = qEnvironmentVariable("FABRIC_EXTRA_FONT_DIRS").split(':', Qt::SkipEmptyParts);
        for (const QString& dir : dirs) {
            QDirIterator it(dir, {"*.ttf", "*.ttc", "*.otf"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
        }
    }
    void SetUp() override {
        DeliveryNoteTest::SetUp();
        if (!QFontDatabase::families().contains(face())) GTEST_SKIP() << GetParam() << " is not installed";
        PrintEngine::pinSongFace(face());
        ASSERT_EQ(PrintEngine::resolveFamily(QStringLiteral("宋体")), face());
    }
    QString face() const { return QString::fromStdString(GetParam()); }
    void TearDown() override {
        PrintEngine::pinSongFace({});
        DeliveryNoteTest::TearDown();
    }

    // The note (0 summary, 1 fine codes) as the preview holds it, page by page;
    // with `readBack`, also its text as read back from the PDF it writes.
    std::vector<Page> print(qint64 id, int note, const QString& name, QString* readBack = nullptr) {
        platform::ScriptedDialogs dialogs;
        scriptNoteChoice(dialogs, note);
        std::vector<Page> pages;
        dialogs.on("FrmPreview", [&](QDialog& d) {
            const PrintEngine& e = static_cast<printing::FrmPreview&>(d).VsView();
            for (int i = 0; i < e.pageCount(); ++i)
                pages.push_back({e.tablesOn(i), e.cellsOn(i), e.textsOn(i), e.textInksOn(i), e.linesOn(i)});
            keepPicture(e, name);
            if (readBack) {
                const QString pdf = folder() + "/" + name + ".pdf";
                EXPECT_EQ(e.writePdf(pdf), QString());
                *readBack = printing_tests::pdfText(pdf, QStringLiteral("-raw"));
            }
        });
        EXPECT_TRUE(PrintDeliveryNote(nullptr, id, false));
        return pages;
    }

    // With FABRIC_PDF_DIR set, keeps the PDF and a picture of its first page.
    void keepPicture(const PrintEngine& e, const QString& name) const {
        const QString dir = qEnvironmentVariable("FABRIC_PDF_DIR");
        if (dir.isEmpty()) return;
        const QString base = QDir(dir).filePath(face().remove(' ') + "-" + name);
        EXPECT_EQ(e.writePdf(base + ".pdf"), QString());
        QProcess::execute("pdftoppm", {"-png", "-r", "110", "-singlefile", base + ".pdf", base});
    }

    // A delivery whose texts wrap and whose figures are large.
    static qint64 wideDelivery() {
        NoteLine poplin;
        poplin.name = QStringLiteral("全棉精梳府绸（漂白）");
        poplin.spec = QStringLiteral("40Sx40S");
        poplin.color = QStringLiteral("漂白");
        poplin.composition = QStringLiteral("棉65%涤35%");
        poplin.lot = QStringLiteral("G20260618");
        poplin.price = 169.83;
        poplin.codes = {{100, 10}, {95.5, 2}};
        NoteLine velvet = lineOf(QStringLiteral("真丝丝绒（深酒红色）高支高密"), 3, 1698.35);
        NoteLine twill = lineOf(QStringLiteral("涤棉斜纹"), 2, 12.5);
        return addDelivery({}, {poplin, velvet, twill});
    }
};

// What is wrong with a page's table: a one-line row (the caption row too)
// not at the ruled height, a text not whole inside its cell, a text not at
// the table's font that is no figure or caption, or one below 6 pt.
QStringList tableFaults(const Page& page, double rowMm, int points) {
    QStringList faults;
    if (page.tables.size() != 1) return {QStringLiteral("%1 tables").arg(page.tables.size())};
    const auto& table = page.tables[0];
    std::vector<bool> wrapped(table.heights.size(), false);
    for (const auto& c : page.cells) wrapped[static_cast<size_t>(c.row - 1)] = wrapped[c.row - 1] || c.wrapped;
    for (size_t r = 0; r < table.heights.size(); ++r) {
        if (wrapped[r]) {
            if (table.heights[r] < rowMm * TwipsY - 0.5) faults << QStringLiteral("row %1 lower than ruled").arg(r + 1);
        } else if (std::abs(table.heights[r] - rowMm * TwipsY) > 0.5) {
            faults << QStringLiteral("one-line row %1 is %2 mm high").arg(r + 1).arg(table.heights[r] / TwipsY);
        }
    }
    for (const auto& c : page.cells) {
        const QString text = table.cells[static_cast<size_t>(c.row - 1)][c.col - 1];
        const QRectF inside = c.cell.adjusted(PrintEngine::CellInset - 1, -1, 1 - PrintEngine::CellInset, 1);
        if (!inside.contains(c.text))
            faults << QStringLiteral("“%1” at %2 outside its cell %3").arg(text, where(c.text), where(c.cell));
        if (c.points < PrintEngine::MinCellPoints) faults << QStringLiteral("“%1” at %2 pt").arg(text).arg(c.points);
        if (c.row > 1 && !PrintEngine::isFigure(text) && c.points != points)
            faults << QStringLiteral("“%1” at %2 pt, not the table's %3 pt").arg(text).arg(c.points).arg(points);
    }
    return faults;
}

// What is wrong with the free texts of a page: glyphs of a text over another
// text's, over a rule, or over the table.
QStringList overprints(const Page& page) {
    QStringList faults;
    constexpr double rule = 3;  // twips either side of a rule's middle
    for (size_t a = 0; a < page.inks.size(); ++a) {
        const QRectF& ink = page.inks[a];
        if (ink.isEmpty()) continue;
        for (size_t b = a + 1; b < page.inks.size(); ++b)
            if (ink.intersects(page.inks[b]))
                faults << QStringLiteral("“%1” %2 over “%3” %4")
                              .arg(shown(page.texts[a].text), where(ink), shown(page.texts[b].text), where(page.inks[b]));
        for (const QLineF& l : page.lines)
            if (ink.intersects(QRectF(l.p1(), l.p2()).normalized().adjusted(-rule, -rule, rule, rule)))
                faults << QStringLiteral("“%1” %2 over a rule").arg(shown(page.texts[a].text), where(ink));
        for (const auto& t : page.tables) {
            double w = 0, h = 0;
            for (double x : t.widths) w += x;
            for (double y : t.heights) h += y;
            if (ink.intersects(QRectF(t.x, t.y, w, h).adjusted(-rule, -rule, rule, rule)))
                faults << QStringLiteral("“%1” %2 over the table").arg(shown(page.texts[a].text), where(ink));
        }
    }
    return faults;
}

double tableBottom(const PrintEngine::DrawnTable& t) {
    double y = t.y;
    for (double h : t.heights) y += h;
    return y;
}

TEST_P(PrintFaceTest, BothNotesKeepTheirRowsCellsAndTotalBox) {
    const qint64 id = wideDelivery();
    for (int note : {0, 1}) {
        SCOPED_TRACE(note == 0 ? "summary note" : "fine-code note");
        const std::vector<Page> pages = print(id, note, note == 0 ? "summary" : "fine-codes");
        ASSERT_EQ(pages.size(), 1u);
        const Page& page = pages[0];
        QStringList faults = tableFaults(page, NoteRowHeight, NoteTableFont) + overprints(page);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        ASSERT_EQ(page.tables.size(), 1u);
        bool wrapped = false;
        for (const auto& c : page.cells) wrapped = wrapped || c.wrapped;
        EXPECT_TRUE(wrapped);  // the long names wrap, so the rows that hold them grow

        // The total box under the table: the caption in its first part, the
        // capitals in the second, the figures in the third.
        const double T = std::round(tableBottom(page.tables[0]) / TwipsY) * TwipsY;
        const double right = page.tables[0].x + [&] {
            double w = 0;
            for (double x : page.tables[0].widths) w += x;
            return w;
        }();
        int inBox = 0;
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const QRectF& at = page.texts[i].box;
            if (at.top() < T || at.top() >= T + 10 * TwipsY) continue;
            ++inBox;
            const double left = at.left() < 40 * TwipsX ? 10 * TwipsX : at.left() < 150 * TwipsX ? 40 * TwipsX : 150 * TwipsX;
            const double end = left == 10 * TwipsX ? 40 * TwipsX : left == 40 * TwipsX ? 150 * TwipsX : right;
            const QRectF part(QPointF(left, T), QPointF(end, T + 10 * TwipsY));
            EXPECT_TRUE(part.adjusted(3, 3, -3, -3).contains(page.inks[i]))
                << shown(page.texts[i].text).toStdString() << " " << where(page.inks[i]).toStdString() << " in "
                << where(part).toStdString();
        }
        EXPECT_EQ(inBox, 4);  // 合计人民币, (大    写), the capitals and the figures
        // The caption's two lines keep white between their characters.
        const auto inkOf = [&page](const QString& text) {
            for (size_t i = 0; i < page.texts.size(); ++i)
                if (page.texts[i].text == text) return page.inks[i];
            return QRectF();
        };
        const QRectF upper = inkOf(QStringLiteral("合计人民币")), lower = inkOf(QStringLiteral("(大    写)"));
        EXPECT_GT(lower.top() - upper.bottom(), 0)
            << where(upper).toStdString() << " over " << where(lower).toStdString();
    }
}

// Both notes written to a PDF read back as they were typed: figures among
// letters, and ideographs whose glyphs a face also gives to radicals (户 as
// ⼾ U+2F3E, 长 as ⻓ U+2ED3).
TEST_P(PrintFaceTest, BothNotesReadBackFromThePdfAsTyped) {
    NoteHeader head;
    head.orderNo = QStringLiteral("TK201206180001");
    head.customer = QStringLiteral("日月金色布行");
    head.outMan = QStringLiteral("白大户");
    head.makeMan = QStringLiteral("黄长民");
    NoteLine cotton = lineOf(QStringLiteral("长绒棉"), 2, 12.5);
    cotton.spec = QStringLiteral("JC40x40");
    cotton.color = QStringLiteral("金黄");
    cotton.composition = QStringLiteral("棉100%");
    NoteLine silk = lineOf(QStringLiteral("大提花"), 1, 88);
    silk.spec = QStringLiteral("16mm");
    silk.color = QStringLiteral("月白");
    silk.lot = QStringLiteral("G12");
    const qint64 id = addDelivery(head, {cotton, silk});
    const QString number = QStringLiteral("NO.:%1").arg(id, 8, 10, QLatin1Char('0'));
    for (int note : {0, 1}) {
        SCOPED_TRACE(note == 0 ? "summary note" : "fine-code note");
        QString text;
        print(id, note, note == 0 ? "typed-summary" : "typed-fine-codes", &text);
        // In the order drawn, without the breaks of wrapped cells.
        const QString read = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& typed : {QStringLiteral("订单号:TK201206180001"), number, QStringLiteral("客户:日月金色布行"),
                                     QStringLiteral("2026年12月17日"), QStringLiteral("长绒棉JC40x40金黄150"),
                                     QStringLiteral("大提花16mm月白150"), QStringLiteral("G12"),
                                     QStringLiteral("合计人民币"), QStringLiteral("送货人：白大户"),
                                     QStringLiteral("制单：黄长民")})
            EXPECT_TRUE(read.contains(typed)) << typed.toStdString() << " not in:\n" << text.toStdString();
        QString radicals;
        for (const QChar c : text)
            if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) radicals += c;
        EXPECT_EQ(radicals, QString());
    }
}

// Sixty fine codes, and forty lines: as many rows on the first page as the
// ruled table holds (32 under the head), the rest on the second.
TEST_P(PrintFaceTest, APageHoldsAsManyRowsAsTheRuledTable) {
    // Texts that stand on one line in any face.
    NoteLine cotton = lineOf(QStringLiteral("全棉布"), 60);
    cotton.composition = QStringLiteral("全棉");
    std::vector<NoteLine> forty;
    for (int i = 0; i < 40; ++i) {
        forty.push_back(lineOf(QStringLiteral("布%1").arg(i), 1));
        forty.back().composition = QStringLiteral("全棉");
    }
    NoteHeader second;
    second.orderNo = QStringLiteral("TK261217002");
    const struct {
        const char* name;
        qint64 id;
        int note;
        int col;                  // the column that tells the rows apart
        const char* thirtyThird;  // ... its text in the 33rd row
        int rows;
    } cases[] = {{"sixty fine codes", addDelivery({}, {cotton}), 1, 7, "62.5", 60},
                 {"forty lines", addDelivery(second, forty), 0, 0, "布32", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Page> pages = print(c.id, c.note, QString::fromLatin1(c.name).replace(' ', '-'));
        ASSERT_EQ(pages.size(), 2u);
        for (const Page& page : pages) {
            QStringList faults = tableFaults(page, NoteRowHeight, NoteTableFont) + overprints(page);
            for (const auto& cell : page.cells)  // short texts, each on one line
                if (cell.wrapped) faults << QStringLiteral("“%1” wraps").arg(page.tables.at(0).cells[cell.row - 1][cell.col - 1]);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            ASSERT_EQ(page.tables.size(), 1u);
        }
        EXPECT_EQ(pages[0].tables[0].heights.size(), 1u + 32);  // the caption row and 32 rows
        EXPECT_EQ(pages[1].tables[0].cells.at(1).at(c.col), QString::fromUtf8(c.thirtyThird));
        int written = 0;
        for (const Page& page : pages)
            for (size_t r = 1; r < page.tables[0].cells.size(); ++r) written += !page.tables[0].cells[r].at(c.col).isEmpty();
        EXPECT_EQ(written, c.rows);
    }
}

// A list in rows of 5 mm at 10 pt, the tightest the program prints: texts
// that fit stand on one line at the table's font and their rows stay 5 mm.
TEST_P(PrintFaceTest, FiveMillimetreRowsHoldTenPointTexts) {
    platform::Grid g;
    const QStringList captions = {"ID", "日期", "客户名称", "品名", "数量", "金额"};
    g.setCols(static_cast<int>(captions.size()));
    g.setRows(4);
    g.setFixedRows(1);
    const double widths[] = {0, 1500, 2000, 2000, 1000, 1200};
    for (int c = 0; c < captions.size(); ++c) {
        g.setTextMatrix(0, c, captions[c]);
        g.setColWidth(c, widths[c]);
    }
    for (int r = 1; r < 4; ++r)
        for (const auto& [c, text] : std::vector<std::pair<int, QString>>{
                 {0, QString::number(r)}, {1, "2026/12/17"}, {2, "锦绣商行"}, {3, "全棉府绸"}, {4, "1000"}, {5, "12500.00"}})
            g.setTextMatrix(r, c, text);
    printing::clsPreview pv;
    pv.StartDoc();
    pv.PrintSelTable(g, 10, 200, 20, 280, 1, 3, 5, 10, "1,2,3,4,5", true, 0, false, false);
    const Page page{pv.VsView->tablesOn(0), pv.VsView->cellsOn(0), {}, {}, {}};
    const QStringList faults = tableFaults(page, 5, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (const auto& c : page.cells) EXPECT_EQ(c.points, 10) << c.row << "," << c.col;
}

// Ours, and the face 宋体 falls back to on a machine whose only Chinese face it is.
std::vector<std::string> faces() {
    std::vector<std::string> out;
    for (const QString& f : PrintEngine::printFaces()) out.push_back(f.toStdString());
    out.push_back("WenQuanYi Zen Hei");
    return out;
}

INSTANTIATE_TEST_SUITE_P(Faces, PrintFaceTest, ::testing::ValuesIn(faces()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return QString::fromStdString(info.param).remove(' ').toStdString();
                         });

}  // namespace
