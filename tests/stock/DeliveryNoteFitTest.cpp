// The delivery note on portrait A4 with the long texts and large amounts a shop
// really prints: every word of its table stands whole inside its cell, the
// table stays in its 10-point font (only figures smaller, never below 6 pt),
// and the total's caption stands in its box.
#include "platform/ModalDialogs.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/printing/PrintFixture.h"
#include "tests/printing/WordBoxes.h"
#include "tests/stock/DeliveryNoteFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace stock;
using namespace delivery_note_test;
using printing_tests::WordBox;

namespace {

struct Printed {
    std::vector<std::vector<platform::PrintEngine::DrawnTable>> tables;
    std::vector<std::vector<platform::PrintEngine::DrawnCell>> cells;
    std::vector<std::vector<WordBox>> words;
};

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
        dialogs.on("FrmOutStockPrintSel", [note](QDialog& d) {
            auto& sel = static_cast<FrmOutStockPrintSel&>(d);
            sel.Option1_Click(note);
            sel.Command1_Click();
        });
        dialogs.on("FrmOutStockPrint", [](QDialog& d) { static_cast<FrmOutStockPrint&>(d).Command1_Click(); });
        dialogs.on("FrmPrintCol", [](QDialog& d) {
            auto& chooser = static_cast<printing::FrmPrintCol&>(d);
            if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
            chooser.Command1_Click();
        });
        const QString pdf = folder() + "/" + pdfName;
        Printed out;
        dialogs.on("FrmPreview", [&](QDialog& d) {
            const platform::PrintEngine& e = static_cast<printing::FrmPreview&>(d).VsView();
            for (int i = 0; i < e.pageCount(); ++i) {
                out.tables.push_back(e.tablesOn(i));
                out.cells.push_back(e.cellsOn(i));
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

}  // namespace
