/*
 * Drives the print-column chooser and the page set-up dialog through their own widgets, then
 * checks what they return, what they write to the settings file and what they hand to the preview
 * engine. A test builds a grid or a form, registers a scripted callback under the dialog's name,
 * and only then makes the call on clsPreview that opens it; the callback plays the user while the
 * dialog is open. Chooser settings are stored under form name plus grid name, page set-up under
 * the form name alone. Results also travel through globals such as PrintSelRows and PrintFontSize,
 * so some tests check or reset these as well.
 */
#include "core/ModStart.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "printing/FrmPrintCol.h"
#include "printing/FrmSysPrintSet.h"
#include "printing/PagePanel.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

using namespace printing;
using namespace printing_tests;

namespace {

// A grid on form "FrmINDReport" named "VsGrid" with the given captions (column 0 the ID).
class ChooserGrid {
public:
    // Builds one heading row and one blank data row. The object names matter: joined, they form
    // the key FrmINDReportVsGrid under which the tests look up stored choices. The form is the
    // grid's parent and deletes it, so the grid pointer must not outlive this object.
    explicit ChooserGrid(const QStringList& captions) {
        form.setObjectName("FrmINDReport");
        grid = new platform::Grid(&form);
        grid->setObjectName("VsGrid");
        grid->setCols(static_cast<int>(captions.size()));
        grid->setRows(2);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        for (int c = 0; c < captions.size(); ++c) {
            grid->setTextMatrix(0, c, captions[c]);
            grid->setColWidth(c, 1000);
        }
    }
    QWidget form;
    platform::Grid* grid = nullptr;
};

// Keeps one clsPreview for the whole test, so a test can still ask its engine for paper size and
// orientation after the chooser has closed.
class ChooserTest : public PrintTest {
protected:
    // Opens the chooser over the grid, lets `drive` act on it, returns PrintSelCols.
    QString choose(const platform::Grid& grid, const std::function<void(FrmPrintCol&)>& drive,
                   bool showHidden = true, bool paper = false) {
        // The script has to be in place before SelPrintCol runs, because that call opens the
        // dialog and returns only after it is done. The cast in the callback relies on the name
        // FrmPrintCol belonging to that class.
        platform::ScriptedDialogs dialogs;
        dialogs.on("FrmPrintCol", [&](QDialog& d) { drive(static_cast<FrmPrintCol&>(d)); });
        return pv.SelPrintCol(grid, paper, true, true, showHidden, QString());
    }
    // Reads from row 0 because the chooser's grid has no heading row: its first row already stands
    // for a printable column.
    static QStringList column(const FrmPrintCol& d, int col) {
        QStringList out;
        for (int r = 0; r < d.ColGrid()->rows(); ++r) out << d.ColGrid()->textMatrix(r, col);
        return out;
    }
    static QList<bool> ticks(const FrmPrintCol& d) {
        QList<bool> out;
        for (int r = 0; r < d.ColGrid()->rows(); ++r) out << d.ColGrid()->cellChecked(r, d.PrintCol());
        return out;
    }
    // Seeds a setting as an earlier run would have left it; call it before choose, since the
    // dialog reads the file when it opens.
    void store(const char* section, const QString& value) {
        ModStart::WriteIni(section, "FrmINDReportVsGrid", value, IniFile);
    }
    clsPreview pv;
};

// Holds only while the settings file has no entry for this grid. Column 0 of the chooser counts
// from 1, although stored ticks count rows from 0.
TEST_F(ChooserTest, FirstUseTicksNothingCentresAllAndTakesTheDefaults) {
    ChooserGrid g({"ID", "客户名称", "数量", "金额"});
    choose(*g.grid, [](FrmPrintCol& d) {
        EXPECT_EQ(column(d, 1), QStringList({"客户名称", "数量", "金额"}));
        EXPECT_EQ(column(d, 0), QStringList({"1", "2", "3"}));
        EXPECT_EQ(column(d, d.AlignCol()), QStringList({"中", "中", "中"}));
        EXPECT_EQ(ticks(d), QList<bool>({false, false, false}));
        EXPECT_TRUE(d.Page()->option(0)->isChecked());
        EXPECT_EQ(d.TableHeightBox()->currentText(), "6");
        EXPECT_EQ(d.FontSizeBox()->currentText(), "9");
        EXPECT_EQ(d.Page()->selectedCode(), 9);
        EXPECT_EQ(d.Page()->paperList()->currentText(), "A4,210x297mm");
    });
}

// The match is on part of the caption and ignores case: RsID goes because it contains ID, and
// Width goes because of the "id" inside it.
TEST_F(ChooserTest, HeadersHoldingIdOrRowGetNoChooserRow) {
    ChooserGrid g({"ID", "RsID", "名称", "Row", "Width", "数量"});
    choose(*g.grid, [](FrmPrintCol& d) { EXPECT_EQ(column(d, 1), QStringList({"名称", "数量"})); });
}

TEST_F(ChooserTest, StoredTicksAndAlignmentsComeBack) {
    ChooserGrid g({"ID", "a", "b", "c", "d", "e"});
    // Ticks are stored as chooser rows counted from 0. With five rows, 0 and 2 tick a and c, while
    // 9 lies past the last row and is ignored.
    store("PrintSelCol", "0,2,9");
    // Alignments are stored by position as 0 left, 1 centre, 2 right. Two entries cover only a and
    // b; the remaining rows fall back to centre.
    store("PrintLocCol", "0,2");
    store("PrintFontSize", "10.5");
    store("PrintTableHeight", "5.5");
    choose(*g.grid, [](FrmPrintCol& d) {
        EXPECT_EQ(ticks(d), QList<bool>({true, false, true, false, false}));
        EXPECT_EQ(column(d, d.AlignCol()), QStringList({"左", "右", "中", "中", "中"}));
        EXPECT_EQ(d.FontSizeBox()->currentText(), "10");
        EXPECT_EQ(d.TableHeightBox()->currentText(), "5.5");
    });
    // The callback never presses OK, yet the globals already hold the stored sizes. The font size
    // is rounded to a whole number, while the row height keeps its fraction.
    EXPECT_EQ(PrintFontSize, 10);
    EXPECT_EQ(PrintTableHeight, 5.5);
    // 11.5 becomes 12 whereas 10.5 became 10 above: halves round to the even neighbour, so plain
    // rounding up would break the earlier check.
    store("PrintFontSize", "11.5");
    choose(*g.grid, [](FrmPrintCol& d) { EXPECT_EQ(d.FontSizeBox()->currentText(), "12"); });
}

TEST_F(ChooserTest, OkHandsTheChosenColumnsRowsAndAlignmentsOn) {
    ChooserGrid g({"ID", "a", "b", "c", "d"});
    // The two added columns have no caption but still get chooser rows, which is why six
    // alignments are expected below.
    g.grid->setCols(7);
    // Chooser rows hold grid columns 1..6; ticking rows 1 and 3 prints columns 2 and 4.
    const QString cols = choose(*g.grid, [](FrmPrintCol& d) {
        d.ColGrid()->setCellChecked(1, d.PrintCol(), true);
        d.ColGrid()->setCellChecked(3, d.PrintCol(), true);
        d.ColGrid()->setTextMatrix(1, d.AlignCol(), "右");
        d.ColGrid()->setTextMatrix(3, d.AlignCol(), "左");
        d.Command1_Click();
    });
    EXPECT_EQ(cols, "2,4");
    EXPECT_EQ(PrintSelRows, "1,3");
    // One code for each chooser row, ticked or not: row 1 was set to right (2), row 3 to left (0),
    // and the other four stay at centre (1).
    EXPECT_EQ(PrintColAligns, "1,2,1,0,1,1");
    // The file keeps chooser rows, 1 and 3, not the grid columns 2 and 4 that the call returned.
    EXPECT_EQ(ModStart::ReadIni("PrintSelCol", "FrmINDReportVsGrid", IniFile), "1,3");
    EXPECT_EQ(ModStart::ReadIni("PrintLocCol", "FrmINDReportVsGrid", IniFile), "1,2,1,0,1,1");
}

TEST_F(ChooserTest, OkWithoutATickedColumnStaysOpen) {
    ChooserGrid g({"ID", "a", "b"});
    platform::ScriptedMessages messages;
    bool stillOpen = false;
    const QString cols = choose(*g.grid, [&](FrmPrintCol& d) {
        d.Command1_Click();
        // Visibility is sampled inside the callback, straight after OK; once choose returns, the
        // dialog is gone and could not be asked.
        stillOpen = d.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(cols, "");
    EXPECT_EQ(messages.texts(), QStringList({"请选择要打印的列名称!"}));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
}

// One set of box contents with the message it must produce. Each case spoils a single box, so the
// message can be traced to that box.
struct BadBoxes {
    const char* name;
    const char* height;
    const char* font;
    const char* paperHeight;
    const char* message;
};

// Adds parameters to the chooser fixture, so each case runs as a separate test with its own
// preview and temporary state.
class ChooserBoxesTest : public ChooserTest, public ::testing::WithParamInterface<BadBoxes> {};

TEST_P(ChooserBoxesTest, BadSizesAreRefusedAndNothingIsWritten) {
    const BadBoxes& c = GetParam();
    ChooserGrid g({"ID", "a"});
    platform::ScriptedMessages messages;
    bool stillOpen = false;
    const QString cols = choose(
        *g.grid,
        [&](FrmPrintCol& d) {
            // All columns are ticked first, otherwise OK would stop at the missing-column message
            // before the sizes mattered.
            d.SelectAllBox()->click();
            d.TableHeightBox()->setCurrentText(c.height);
            d.FontSizeBox()->setCurrentText(c.font);
            // 256 is the custom paper, the entry for which the typed length and width count. It is
            // picked before typing because choosing a paper can refill the size boxes.
            d.Page()->paperList()->setCurrentIndex(d.Page()->paperList()->findData(256));
            d.findChild<QLineEdit*>("iPaperHeight")->setText(c.paperHeight);
            d.findChild<QLineEdit*>("iPaperWidth")->setText("100");
            d.Command1_Click();
            stillOpen = d.isVisible();
        },
        true, true);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(cols, "");
    EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(c.message)}));
    // The ticks were valid, yet they are not stored either: every check has to pass before the
    // first setting is written.
    EXPECT_EQ(ModStart::ReadIni("PrintSelCol", "FrmINDReportVsGrid", IniFile), "");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ChooserBoxesTest,
                         ::testing::Values(BadBoxes{"NoRowHeight", "", "9", "100", "请输入正确的表格高度和字体大小!"},
                                           BadBoxes{"FontNoNumber", "6", "大", "100", "请输入正确的表格高度和字体大小!"},
                                           BadBoxes{"NoPaperLength", "6", "9", "", "请输入纸张的长度和宽度!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, HiddenColumnsStayOutWhenNotShownEvenAfterSelectAll) {
    ChooserGrid g({"ID", "a", "b", "c"});
    g.grid->setColHidden(2, true);
    const QString cols = choose(
        *g.grid,
        [](FrmPrintCol& d) {
            // Grid column 2 is chooser row 1. Its row exists but is hidden, so the rows after it
            // keep their numbers: select-all yields rows 0 and 2, which are columns 1 and 3.
            EXPECT_TRUE(d.ColGrid()->rowHidden(1));
            d.SelectAllBox()->click();
            d.Command1_Click();
        },
        false);
    EXPECT_EQ(cols, "1,3");
    EXPECT_EQ(ModStart::ReadIni("PrintSelCol", "FrmINDReportVsGrid", IniFile), "0,2");
}

TEST_F(ChooserTest, CancelLeavesNothingToPrintAndWritesNothing) {
    ChooserGrid g({"ID", "a"});
    const QString cols = choose(*g.grid, [](FrmPrintCol& d) {
        d.SelectAllBox()->click();
        d.Command2_Click();
    });
    EXPECT_EQ(cols, "");
    // An empty result alone does not tell a cancel from a refused OK; this flag records the
    // cancel.
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(ModStart::ReadIni("PrintSelCol", "FrmINDReportVsGrid", IniFile), "");
}

TEST_F(ChooserTest, ChoicesSurviveARestart) {
    ChooserGrid g({"ID", "a", "b", "c"});
    choose(
        *g.grid,
        [](FrmPrintCol& d) {
            d.ColGrid()->setCellChecked(2, d.PrintCol(), true);
            d.ColGrid()->setTextMatrix(2, d.AlignCol(), "右");
            d.Page()->option(1)->setChecked(true);
            d.Page()->paperList()->setCurrentIndex(d.Page()->paperList()->findData(256));
            d.findChild<QLineEdit*>("iPaperHeight")->setText("140");
            d.findChild<QLineEdit*>("iPaperWidth")->setText("241");
            d.FontSizeBox()->setCurrentText("12");
            d.TableHeightBox()->setCurrentText("8");
            d.Command1_Click();
        },
        true, true);
    EXPECT_EQ(pv.VsView->paperSize(), 256);
    EXPECT_EQ(pv.VsView->orientation(), 1);
    // Landscape: the typed height is the page's width.
    EXPECT_NEAR(pv.VsView->pageWidth(), std::round(140 * TwipsY), 1e-9);
    // The typed width turns into the page's height but is still scaled with TwipsX: the factor
    // follows the box, not the side it ends up on.
    EXPECT_NEAR(pv.VsView->pageHeight(), std::round(241 * TwipsX), 1e-9);

    // A new run: the globals are gone, the settings file is not.
    PrintSelCols.clear();
    // Zeroed so that the 12 checked at the end can only have come from the settings file. A second
    // clsPreview likewise starts without the first one's paper.
    PrintFontSize = 0;
    clsPreview next;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmPrintCol", [](QDialog& dialog) {
        auto& d = static_cast<FrmPrintCol&>(dialog);
        EXPECT_EQ(ticks(d), QList<bool>({false, false, true}));
        EXPECT_EQ(column(d, d.AlignCol()), QStringList({"中", "中", "右"}));
        EXPECT_TRUE(d.Page()->option(1)->isChecked());
        EXPECT_EQ(d.Page()->selectedCode(), 256);
        EXPECT_EQ(d.Page()->heightText(), "140");
        EXPECT_EQ(d.Page()->widthText(), "241");
        EXPECT_EQ(d.FontSizeBox()->currentText(), "12");
        EXPECT_EQ(d.TableHeightBox()->currentText(), "8");
        d.Command1_Click();
    });
    EXPECT_EQ(next.SelPrintCol(*g.grid, true, true, true, true), "3");
    EXPECT_EQ(PrintFontSize, 12);
    EXPECT_EQ(PrintTableHeight, 8);
}

TEST_F(ChooserTest, PickingAStandardPaperShowsItsSize) {
    ChooserGrid g({"ID", "a"});
    choose(
        *g.grid,
        [&](FrmPrintCol& d) {
            // Every standard size and the custom one, whether a printer is installed or not.
            EXPECT_EQ(d.Page()->paperList()->count(), 42);
            EXPECT_EQ(d.Page()->paperList()->itemText(41), "自定义纸张尺寸");
            d.Page()->paperList()->setCurrentIndex(d.Page()->paperList()->findData(11));
            // The engine takes the new paper as soon as it is picked, while the dialog is still
            // open and before any OK.
            EXPECT_EQ(pv.VsView->paperSize(), 11);
            EXPECT_EQ(d.Page()->heightText(), "210.01");
            EXPECT_FALSE(d.findChild<QLineEdit*>("iPaperHeight")->isEnabled());
        },
        true, true);
}

// ---- page set-up ----

class PageSetupTest : public PrintTest {
protected:
    // Opens page set-up for a form of the given name. The form and preview are destroyed on
    // return, so the margins are copied into the fixture first, and a second run overwrites those
    // of the first.
    void run(const QString& formName, const std::function<void(FrmSysPrintSet&)>& drive, bool paper = false) {
        QWidget form;
        form.setObjectName(formName);
        clsPreview pv(&form);
        platform::ScriptedDialogs dialogs;
        dialogs.on("FrmSysPrintSet", [&](QDialog& d) { drive(static_cast<FrmSysPrintSet&>(d)); });
        pv.PrintSet(paper, true);
        engineLeft = pv.VsView->marginLeft;
        engineTop = pv.VsView->marginTop;
        left = pv.PaperLeft();
    }
    double engineLeft = 0, engineTop = 0, left = 0;
};

TEST_F(PageSetupTest, FirstUseThenMarginsAppliedAndRemembered) {
    run("FrmOUTStock", [](FrmSysPrintSet& d) {
        EXPECT_EQ(d.Page()->selectedCode(), 9);
        EXPECT_TRUE(d.Page()->option(0)->isChecked());
        EXPECT_EQ(d.MarginBox("iPaperLeft")->text(), "0");
        EXPECT_EQ(d.MarginBox("iPaperTop")->text(), "0");
        d.MarginBox("iPaperLeft")->setText("20");
        d.MarginBox("iPaperTop")->setText("15");
        d.Command1_Click();
    });
    // The engine holds margins in twips, while PaperLeft gives back the number as typed, here 20.
    EXPECT_NEAR(engineLeft, 20 * TwipsX, 1e-9);
    EXPECT_NEAR(engineTop, 15 * TwipsY, 1e-9);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(ModStart::ReadIni("PrintPaperTop", "FrmOUTStock", IniFile), "15");
    // Without the paper list, OK stores no paper.
    EXPECT_EQ(ModStart::ReadIni("PrintPaperSize", "FrmOUTStock", IniFile), "");
}

TEST_F(PageSetupTest, HiddenMarginsKeepTheirValuesAndFormsKeepTheirOwn) {
    ModStart::WriteIni("PrintPaperRight", "FrmOUTStock", "7", IniFile);
    run("FrmOUTStock", [](FrmSysPrintSet& d) {
        // isVisibleTo asks whether the box itself is hidden within the dialog, whatever the state
        // of the dialog's window.
        EXPECT_FALSE(d.MarginBox("iPaperRight")->isVisibleTo(&d));
        d.MarginBox("iPaperLeft")->setText("12");
        d.Command1_Click();
    });
    // OK must not replace the value of a margin the user could not see, so the 7 survives.
    EXPECT_EQ(ModStart::ReadIni("PrintPaperRight", "FrmOUTStock", IniFile), "7");
    run("FrmINStock", [](FrmSysPrintSet& d) {
        EXPECT_EQ(d.MarginBox("iPaperLeft")->text(), "0");
        d.Command2_Click();
    });
    // The first run stored a left margin of 12 for the other form. Getting 0 here shows that
    // nothing leaks between forms, and the cancel leaves no entry behind.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(ModStart::ReadIni("PrintPaperLeft", "FrmINStock", IniFile), "");
}

}  // namespace
