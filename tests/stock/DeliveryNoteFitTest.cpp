// The delivery note on portrait A4 with the long texts and large amounts a shop
// really prints: every word of its table stands whole inside its cell, the
// table stays in its 10-point font (only figures smaller, never below 6 pt),
// and the total's caption stands in its box.
#include "platform/ModalDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/printing/PrintFixture.h"
#include "tests/printing/WordBoxes.h"
#include "tests/stock/DeliveryNoteFixture.h"
#include "tests/support/TestFaces.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>

#include <algorithm>
#include <set>

using namespace stock;
using namespace delivery_note_test;
using printing_tests::TextRoom;
using printing_tests::WordBox;

namespace {

struct Printed {
    std::vector<std::vector<platform::PrintEngine::DrawnTable>> tables;
    std::vector<std::vector<platform::PrintEngine::DrawnCell>> cells;
    std::vector<std::vector<platform::PrintEngine::DrawnText>> texts;
    std::vector<std::vector<QRectF>> inks;  // of the texts, in their order
    std::vector<std::vector<WordBox>> words;
    double pageWidthMm = 0;
};

constexpr double PointsPerMm = 72 / 25.4;

// A text's room in points: from its place to `end`, across the band from `top` to `bottom` (mm).
TextRoom roomOf(const NoteText& t, double end, double top, double bottom) {
    return {QRectF(QPointF(t.x * PointsPerMm, top * PointsPerMm), QPointF(end * PointsPerMm, bottom * PointsPerMm)),
            t.text};
}

// The rooms the layout leaves the head's texts: the address line alone on its
// line up to the side text's column, then order number, customer, date and
// number side by side down to the table, the number up to the side text.
std::vector<TextRoom> headRooms(const DeliveryNoteHead& head, double pageWidth) {
    const std::vector<NoteText> t = NoteHead(head, pageWidth);
    const double side = pageWidth - 10;
    return {roomOf(t[0], side, 18, 25), roomOf(t[1], t[2].x, 25, 32), roomOf(t[2], t[3].x, 25, 32),
            roomOf(t[3], t[4].x, 25, 32), roomOf(t[4], side, 25, 32)};
}

// ... and the foot's under the table's bottom T: the caption in the total
// box's first part (one caption in two lines, set close by the layout), the
// capitals and the figures in the others, the three signatures side by side
// and the remark, all up to the table's edge.
std::vector<TextRoom> footRooms(const DeliveryNoteHead& head, int T, double pageWidth) {
    const std::vector<NoteText> f = NoteFootAt(head, T, pageWidth).texts;
    const double right = pageWidth - 12;
    TextRoom caption = roomOf(f[0], 40, T + 3, T + 10);
    caption.text += f[1].text;
    return {caption,
            roomOf(f[2], 150, T, T + 10),            roomOf(f[3], right, T, T + 10),
            roomOf(f[4], f[5].x, T + 10, T + 22),    roomOf(f[5], f[6].x, T + 10, T + 22),
            roomOf(f[6], right, T + 10, T + 22),     roomOf(f[7], right, T + 22, T + 32)};
}

class DeliveryNoteFitTest : public DeliveryNoteTest {
protected:
    // The texts that were cut: a long fabric name, a density, a composition and
    // a six-figure amount beside round ones.
    qint64 wideDelivery() {
        NoteLine poplin;
        poplin.name = QStringLiteral("全棉精梳府绸（漂白）");
        poplin.spec = QStringLiteral("40Sx40S");
        poplin.color = QStringLiteral("漂白");
        poplin.density = QStringLiteral("133x72");
        poplin.composition = QStringLiteral("棉65%涤35%");
        poplin.lot = QStringLiteral("G20260618");
        poplin.price = 169.83;
        poplin.codes = {{100, 10}};  // 1000 m: 169830.00
        NoteLine twill = lineOf(QStringLiteral("涤棉斜纹"), 0, 12.5);
        twill.codes = {{65, 4}};  // 260 m: 3250.00
        NoteLine denim = lineOf(QStringLiteral("弹力牛仔布"), 0, 22);
        denim.codes = {{119, 4}};  // 476 m: 10472.00
        NoteLine velvet = lineOf(QStringLiteral("真丝丝绒（深酒红色）高支高密"), 0, 1698.35);
        velvet.codes = {{100, 10}};  // 1000 m: 1698350.00, a 7-digit amount
        return addDelivery({}, {poplin, twill, denim, velvet});
    }

    // Prints the note (0 summary, 1 fine codes) through the preview, whose pages
    // are written to a PDF and read back word by word.
    Printed print(qint64 id, int note, const QString& pdfName) {
        platform::ScriptedDialogs dialogs;
        scriptNoteChoice(dialogs, note);
        const QString pdf = folder() + "/" + pdfName;
        Printed out;
        dialogs.on("FrmPreview", [&](QDialog& d) {
            const platform::PrintEngine& e = static_cast<printing::FrmPreview&>(d).VsView();
            out.pageWidthMm = e.pageWidth() / printing::TwipsX;
            for (int i = 0; i < e.pageCount(); ++i) {
                out.tables.push_back(e.tablesOn(i));
                out.cells.push_back(e.cellsOn(i));
                out.texts.push_back(e.textsOn(i));
                out.inks.push_back(e.textInksOn(i));
            }
            EXPECT_EQ(e.writePdf(pdf), QString());
        });
        EXPECT_TRUE(PrintDeliveryNote(nullptr, id, false));
        keepPicture(pdf);
        out.words = printing_tests::pdfWords(pdf);
        return out;
    }

    // With FABRIC_PDF_DIR set, keeps the PDF and a picture of its first page.
    static void keepPicture(const QString& pdf) {
        const QString dir = qEnvironmentVariable("FABRIC_PDF_DIR");
        if (dir.isEmpty()) return;
        const QString base = QDir(dir).filePath(QFileInfo(pdf).completeBaseName());
        QFile::remove(base + ".pdf");
        QFile::copy(pdf, base + ".pdf");
        QProcess::execute("pdftoppm", {"-png", "-r", "110", "-singlefile", pdf, base});
    }

    static const WordBox* word(const std::vector<WordBox>& words, const QString& text) {
        for (const WordBox& w : words)
            if (w.text == text) return &w;
        return nullptr;
    }
};

TEST_F(DeliveryNoteFitTest, EveryWordOfBothNotesStandsInsideItsCell) {
    const qint64 id = wideDelivery();
    for (int note : {0, 1}) {
        SCOPED_TRACE(note == 0 ? "summary note" : "fine-code note");
        const Printed p = print(id, note, note == 0 ? "delivery-note-summary.pdf" : "delivery-note-fine.pdf");
        ASSERT_EQ(p.words.size(), p.tables.size());
        ASSERT_FALSE(p.tables.empty());
        for (size_t page = 0; page < p.words.size(); ++page) {
            const QStringList faults = printing_tests::wordsOutsideCells(p.words[page], p.tables[page]);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
        QStringList cells;
        for (const auto& t : p.tables[0])
            for (const QStringList& row : t.cells) cells += row;
        for (const char* whole : {"全棉精梳府绸（漂白）", "133x72", "棉65%涤35%", "169830", "3250", "10472",
                                  "1698350", "真丝丝绒（深酒红色）高支高密"})
            EXPECT_TRUE(cells.contains(QString::fromUtf8(whole))) << whole;
        // One size: data texts at the 10-point table font, wrapped ones too;
        // figures and captions only smaller, never below 6 pt.
        bool wrapped = false;
        for (size_t page = 0; page < p.cells.size(); ++page) {
            for (const auto& cell : p.cells[page]) {
                const QString text = p.tables[page][0].cells[cell.row - 1][cell.col - 1];
                SCOPED_TRACE(text.toStdString());
                EXPECT_GE(cell.points, 6);
                EXPECT_LE(cell.points, 10);
                if (cell.row > 1 && !platform::PrintEngine::isFigure(text)) EXPECT_EQ(cell.points, 10);
                if (cell.row > 1 && cell.wrapped) EXPECT_EQ(cell.points, 10);
                wrapped = wrapped || cell.wrapped;
            }
        }
        EXPECT_TRUE(wrapped);  // the long names wrap rather than shrink
    }
}

// The fine-code note in a face whose digits are wide: each figure of its
// table (widths, roll lengths, pieces, quantities, prices, amounts) reads back
// from the PDF as one number, the texts still whole in their cells.
TEST_F(DeliveryNoteFitTest, EachFigureOfTheFineCodeNoteReadsAsOneNumber) {
    printing_tests::WideDigits face;
    ASSERT_TRUE(face.pinned());
    NoteLine poplin = lineOf(QStringLiteral("全棉精梳府绸（漂白）"), 0, 1219.41);
    poplin.codes = {{1000.73, 1}};  // 1220300.17
    poplin.composition = QStringLiteral("棉65%涤35%");
    poplin.lot = QStringLiteral("G20260618");
    NoteLine velvet = lineOf(QStringLiteral("真丝丝绒（深酒红色）高支高密"), 0, 1000.73);
    velvet.codes = {{1708.0, 1}};  // 1709246.84
    const qint64 id = addDelivery({}, {poplin, velvet});
    const Printed p = print(id, 1, "delivery-note-wide-digits.pdf");
    ASSERT_EQ(p.words.size(), p.tables.size());
    ASSERT_FALSE(p.tables.empty());
    QStringList cells;
    for (size_t page = 0; page < p.words.size(); ++page) {
        QStringList faults = printing_tests::brokenFigures(p.words[page], p.tables[page]);
        faults += printing_tests::wordsOutsideCells(p.words[page], p.tables[page]);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        for (const auto& t : p.tables[page])
            for (const QStringList& row : t.cells) cells += row;
    }
    for (const char* figure : {"1000.73", "1220300.17", "1219.41", "1709246.84", "150"})
        EXPECT_TRUE(cells.contains(QString::fromLatin1(figure))) << figure;
}

// The total's caption, the capitals and the figures stand inside the total box.
TEST_F(DeliveryNoteFitTest, TheTotalsCaptionStandsInsideTheTotalBox) {
    const Printed p = print(wideDelivery(), 0, "delivery-note-foot.pdf");
    ASSERT_FALSE(p.words.empty());
    const WordBox* upper = word(p.words[0], QStringLiteral("合计人民币"));
    const WordBox* lower = word(p.words[0], QStringLiteral("(大"));
    const WordBox* figures = word(p.words[0], QStringLiteral("￥：1881902.00"));
    ASSERT_TRUE(upper && lower && figures);
    // The box's top is the table's bottom: T in points.
    const auto& table = p.tables[0][0];
    double bottom = table.y;
    for (double h : table.heights) bottom += h;
    const double top = bottom / 20, mm = 72 / 25.4;
    for (const WordBox* w : {upper, lower, figures}) {
        SCOPED_TRACE(w->text.toStdString());
        EXPECT_GE(w->box.top(), top);
        EXPECT_LE(w->box.bottom(), top + 10 * mm);
    }
    EXPECT_LT(upper->box.top(), lower->box.top());
    EXPECT_GE(upper->box.left(), 10 * mm);
    EXPECT_LE(std::max(upper->box.right(), lower->box.right()), 40 * mm);
}

// A face whose characters fill their em, as WenQuanYi Zen Hei's do (here the
// caption's characters drawn as full blocks): the caption's two lines, 3 mm
// apart at 9 pt, keep white between them, the first standing higher, and
// both stay in the box's first part.
TEST_F(DeliveryNoteFitTest, TheTotalCaptionsLinesStandApartInAFaceWhoseCharactersFillTheirEm) {
    std::map<char32_t, char32_t> blocks;
    for (const QChar c : QStringLiteral("合计人民币大写")) blocks[c.unicode()] = 0x2588;  // █
    const QByteArray face = test_faces::faceFromDejaVu(blocks, false, QStringLiteral("Full Em Test"));
    if (face.isEmpty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const int added = QFontDatabase::addApplicationFontFromData(face);
    ASSERT_GE(added, 0);
    platform::PrintEngine::pinSongFace(QStringLiteral("Full Em Test"));
    const qint64 id = wideDelivery();
    for (int note : {0, 1}) {
        SCOPED_TRACE(note == 0 ? "summary note" : "fine-code note");
        const Printed p = print(id, note, QStringLiteral("delivery-note-full-em-%1.pdf").arg(note));
        ASSERT_EQ(p.texts.size(), 1u);
        const auto& texts = p.texts[0];
        const auto at = [&](const QString& text) {
            const auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
            return it == texts.end() ? QRectF() : p.inks[0][static_cast<size_t>(it - texts.begin())];
        };
        const QRectF upper = at(QStringLiteral("合计人民币")), lower = at(QStringLiteral("(大    写)"));
        ASSERT_FALSE(upper.isEmpty() || lower.isEmpty());
        // White between them.
        EXPECT_GT(lower.top() - upper.bottom(), 0)
            << upper.bottom() / printing::TwipsY << " mm over " << lower.top() / printing::TwipsY << " mm";
        const auto& table = p.tables[0][0];
        double T = table.y;
        for (double h : table.heights) T += h;
        EXPECT_GT(upper.top(), T);
        EXPECT_LT(lower.bottom(), T + 10 * printing::TwipsY);
        EXPECT_LE(std::max(upper.right(), lower.right()), 40 * printing::TwipsX);
    }
    platform::PrintEngine::pinSongFace({});
    QFontDatabase::removeApplicationFont(added);
}

// Long customers, order numbers and names on both notes: every text of the
// head and of the foot stands whole in its own room, clear of the others and
// of the table, drawn smaller where it must but never below 6 pt.
TEST_F(DeliveryNoteFitTest, HeadAndFootTextsKeepToTheirRooms) {
    NoteHeader twenty;  // a 20-character customer: smaller on one line
    twenty.customer = QStringLiteral("上海浦东新区惠南镇锦绣服装加工厂有限公司");
    twenty.outDate = QDate(2012, 6, 18);
    NoteHeader wrapping = twenty;  // too long for one line even at 6 pt: wrapped
    wrapping.customer = twenty.customer + QStringLiteral("驻绍兴柯桥中国轻纺城面料采购部第三办事处");
    wrapping.orderNo = QStringLiteral("TK-2012-0618-0001-SH-PUDONG-HUINAN");
    wrapping.outMan = QStringLiteral("惠南镇锦绣服装加工厂物流部王师傅");
    wrapping.makeMan = QStringLiteral("上海浦东新区惠南镇锦绣服装加工厂有限公司财务部张经理");
    const struct {
        const char* name;
        NoteHeader head;
        bool wraps;  // the customer's text on more than one line
    } cases[] = {{"20-character customer", twenty, false}, {"long texts", wrapping, true}};
    for (const auto& c : cases) {
        const qint64 id = addDelivery(c.head, {lineOf(QStringLiteral("全棉布"), 2)});
        const DeliveryNoteHead head = ReadDeliveryNote(id)->head;
        for (int note : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (note == 0 ? ", summary note" : ", fine-code note"));
            const Printed p = print(id, note, QStringLiteral("delivery-note-head-%1-%2.pdf").arg(c.wraps).arg(note));
            ASSERT_EQ(p.words.size(), 1u);
            const double pw = p.pageWidthMm, mm = PointsPerMm;
            const auto& table = p.tables[0][0];
            double bottom = table.y;
            for (double h : table.heights) bottom += h;
            const int T = static_cast<int>(std::lround(bottom / printing::TwipsY));

            const std::vector<TextRoom> head1 = headRooms(head, pw);
            const std::vector<TextRoom> foot = footRooms(head, T, pw);
            QStringList faults = printing_tests::wordsOutsideRooms(
                p.words[0], head1, QRectF(QPointF(10 * mm, 18 * mm), QPointF((pw - 10) * mm, NoteTableTop * mm)));
            faults += printing_tests::wordsOutsideRooms(p.words[0], foot,
                                                        QRectF(QPointF(10 * mm, T * mm), QPointF((pw - 12) * mm, (T + 32) * mm)));
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            // The head stands above the table.
            for (const WordBox& w : p.words[0])
                if (w.box.center().y() < NoteTableTop * mm && w.box.center().y() > 18 * mm)
                    EXPECT_LE(w.box.bottom(), NoteTableTop * mm + 0.3) << w.text.toStdString();

            // Smaller where it must, never below 6 pt.
            std::vector<NoteText> texts = NoteHead(head, pw);
            for (const NoteText& t : NoteFootAt(head, T, pw).texts) texts.push_back(t);
            for (const NoteText& t : texts) {
                SCOPED_TRACE(t.text.toStdString());
                const auto drawn = std::find_if(p.texts[0].begin(), p.texts[0].end(),
                                                [&](const auto& d) { return d.text == t.text; });
                ASSERT_NE(drawn, p.texts[0].end());
                EXPECT_GE(drawn->points, platform::PrintEngine::MinCellPoints);
                EXPECT_LE(drawn->points, t.points);
            }
            const auto customer = std::find_if(p.texts[0].begin(), p.texts[0].end(),
                                               [&](const auto& d) { return d.text == texts[2].text; });
            EXPECT_LT(customer->points, 9);
            std::set<int> lines;
            for (const WordBox& w : p.words[0])
                if (head1[2].rect.contains(w.box.center())) lines.insert(static_cast<int>(std::lround(w.box.top())));
            EXPECT_EQ(lines.size() > 1, c.wraps);
        }
    }
}

}  // namespace
