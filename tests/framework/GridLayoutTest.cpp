// Column widths and hidden columns kept per form and grid in the settings file,
// and the column chooser.
#include "GridFixture.h"

#include "core/ModStart.h"
#include "framework/FrmGridColset.h"
#include "platform/ModalDialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace {

// The settings entry shared by the tests below. It starts with the form name given to makeForm, so
// a form made under another name would leave ini() and writeIni() working on an entry its grid
// does not use.
const QString Key = QStringLiteral("FrmBGuestvsGrid");

class GridLayout : public GridFixture {
protected:
    // The form as it loads: a fresh form and grid, configured, then shown.
    void reopen(double formWidthOfColumn1 = 0) {
        makeForm(QStringLiteral("FrmBGuest"));
        configureDocumentGrid();
        if (formWidthOfColumn1 > 0) wrapper->ColWidth(1, formWidthOfColumn1);
        // Connected after the form's own ColWidth, so that call adds nothing to resized; what the
        // list holds was signalled during show() or later. Neither resized nor activations is
        // reset here, so a second reopen() in one test goes on adding to them.
        QObject::connect(wrapper.get(), &clsVsGrid::ColResize, wrapper.get(), [this](int col) { resized << col; });
        QObject::connect(wrapper.get(), &clsVsGrid::FrmActive, wrapper.get(), [this] { ++activations; });
        show();
    }
    QString ini(const char* section) const { return ModStart::ReadIni(section, Key, IniFile); }
    void writeIni(const char* section, const QString& value) const { ModStart::WriteIni(section, Key, value, IniFile); }
    // Rounded to the nearest pixel, so a trip there and back may shift a width. At 15 twips a
    // pixel, 1000 twips give 67 pixels, and twips(67) gives 1005.
    int px(double twips) const { return static_cast<int>(std::lround(twips / grid->twipsPerPixel())); }
    long twips(int pixels) const { return std::lround(pixels * grid->twipsPerPixel()); }
    // The cast is unchecked: pass nothing but the dialog handed to a handler registered for
    // FrmGridColset.
    QListWidget* list(QDialog& d) { return static_cast<FrmGridColset&>(d).ListView1; }

    QList<int> resized;
    int activations = 0;
    // SetGridCols runs the chooser as a modal dialog and returns once it is closed, so a handler
    // has to be registered with on() before the call; it works the open dialog from inside.
    platform::ScriptedDialogs dialogs;
};

TEST_F(GridLayout, ADraggedWidthIsStoredAndComesBackAtTheNextOpening) {
    reopen();
    EXPECT_EQ(activations, 1);
    QHeaderView* header = grid->view()->horizontalHeader();
    // The last pixel that still belongs to column 3. A section starting at 200 and 80 wide gives
    // 279. Qt takes a press this close to the border as a resize; one in the middle of the section
    // would be an ordinary header click.
    const int edge = header->sectionViewportPosition(3) + header->sectionSize(3) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    QCoreApplication::processEvents();
    // Kept in a local because reopen() below makes a new grid, and the old width could not be
    // asked for any more.
    const double dragged = grid->colWidth(3);
    ASSERT_GT(dragged, 0);
    EXPECT_TRUE(resized.contains(3));
    const QStringList stored = ini("SysGrid").split(u',');
    // One piece for each of the ten columns, so the index of a piece is its column number and the
    // dragged width is piece 3.
    ASSERT_EQ(stored.size(), 10);
    EXPECT_EQ(stored[3].toDouble(), std::round(dragged));

    reopen();
    // Both sides are rounded since the settings hold whole twips while the width in the grid may
    // carry a fraction.
    EXPECT_EQ(std::lround(grid->colWidth(3)), std::lround(dragged));
    EXPECT_EQ(grid->view()->columnWidth(3), px(dragged));
}

// Only widths the user set are stored (in whole twips): the others fit their
// texts again at the next load.
TEST_F(GridLayout, TheWidthsTheUserSetAreStoredAsWholeTwips) {
    makeForm(QStringLiteral("FrmBGuest"));
    wrapper->Cols(5);
    show();
    const double widths[] = {0, 300, 1200, 1500};
    // Widths set through the grid's own setter do not count as the user's. Columns 0 to 3 must
    // leave their pieces empty below, even column 0 with its width of zero.
    for (int c = 0; c < 4; ++c) grid->setColWidth(c, widths[c]);
    grid->view()->horizontalHeader()->resizeSection(4, 60);  // as the user's drag does
    QCoreApplication::processEvents();
    // Four commas make five pieces, and just the last is filled. At 15 twips a pixel the 60 pixels
    // would be stored as ",,,,900".
    EXPECT_EQ(ini("SysGrid"), QStringLiteral(",,,,%1").arg(twips(60)));
    grid->view()->horizontalHeader()->resizeSection(2, 90);
    QCoreApplication::processEvents();
    // The second resize fills piece 2 and keeps piece 4 from the first one. The 1200 twips that
    // code gave column 2 never reach the settings; the user's 90 pixels do.
    EXPECT_EQ(ini("SysGrid"), QStringLiteral(",,%1,,%2").arg(twips(90)).arg(twips(60)));
}

TEST_F(GridLayout, StoredWidthsSkipBadPiecesAndTheFormsOwnWidthsWin) {
    // Pieces go by position: 100 for column 0, 900 for column 1, an unreadable one for column 2
    // and 2000 for column 3. Columns 4 to 9 have no piece at all.
    writeIni("SysGrid", "100,900,abc,2000");
    reopen(450);
    EXPECT_EQ(grid->colWidth(0), 100);
    EXPECT_EQ(grid->colWidth(1), 450);  // set by the form's code
    EXPECT_EQ(grid->colWidth(3), 2000);
    // A piece that is no number must not be taken as a width of zero, which would make the column
    // vanish.
    EXPECT_NE(grid->colWidth(2), 0);
    // Column 1, set by the form, is the one column signalled; applying the stored widths to
    // columns 0 and 3 raises no ColResize.
    EXPECT_EQ(resized, QList<int>{1});
    // Asked for outright, the stored widths do replace the form's: column 1 goes from 450 to the
    // stored 900.
    wrapper->GetWidth();
    EXPECT_EQ(grid->colWidth(1), 900);
}

TEST_F(GridLayout, HiddenColumnsChosenInTheChooserSurviveAReopen) {
    reopen();
    dialogs.on("FrmGridColset", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "显示列设置");
        QListWidget* items = list(d);
        // Columns 0 and 1 are not offered, so item i stands for column i + 2: item 1 is column 3
        // and item 4 is column 6.
        ASSERT_EQ(items->count(), 8);  // columns 2 to 9
        EXPECT_EQ(items->item(0)->text(), "单据号");
        // The item's data holds the letter A and the column number, which tells the columns apart
        // whatever their captions are.
        EXPECT_EQ(items->item(0)->data(Qt::UserRole).toString(), "A2");
        items->item(1)->setCheckState(Qt::Unchecked);  // column 3
        items->item(4)->setCheckState(Qt::Unchecked);  // column 6
        static_cast<FrmGridColset&>(d).Command1->click();
    });
    wrapper->SetGridCols("");
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmGridColset"});
    EXPECT_FALSE(DlgCancel);
    // The result names the columns left visible, while the settings entry checked below names the
    // hidden ones. Together they make up the offered columns 2 to 9.
    EXPECT_EQ(DlgResult, "2,4,5,7,8,9");
    EXPECT_TRUE(wrapper->ColHidden(3));
    EXPECT_TRUE(wrapper->ColHidden(6));
    EXPECT_FALSE(wrapper->ColHidden(4));
    EXPECT_EQ(ini("HiddenGridCols"), "3,6");

    // The new form knows nothing of the choice made above, so columns 3 and 6 can be hidden only
    // through the settings entry.
    reopen();
    EXPECT_TRUE(wrapper->ColHidden(3));
    EXPECT_TRUE(wrapper->ColHidden(6));
    EXPECT_FALSE(wrapper->ColHidden(5));
    // Asks the Qt view as well, so that a flag kept in the wrapper but not applied to the screen
    // would be noticed.
    EXPECT_TRUE(grid->view()->isColumnHidden(6));
}

TEST_F(GridLayout, KeysPassedToTheChooserAreNeitherOfferedNorShown) {
    makeForm(QStringLiteral("FrmBGuest"));
    configureDocumentGrid();
    // Gives column 3 the key mColor and column 4 the key GHNo, the two passed to the chooser
    // below.
    wrapper->ColsKey("ID,,mName,mColor,GHNo,No,,mSpec,Unit,mState");
    show();
    QStringList offered;
    dialogs.on("FrmGridColset", [&](QDialog& d) {
        for (int i = 0; i < list(d)->count(); ++i) offered << list(d)->item(i)->data(Qt::UserRole).toString();
        static_cast<FrmGridColset&>(d).Command1->click();
    });
    // Written in lower case on purpose: the keys are matched whatever their case.
    wrapper->SetGridCols("mcolor,ghno");
    EXPECT_EQ(offered, (QStringList{"A2", "A5", "A6", "A7", "A8", "A9"}));
    // Every offered item stayed ticked, so columns 3 and 4 are hidden because their keys were
    // passed, and they are stored like columns the user unticked.
    EXPECT_TRUE(wrapper->ColHidden(3));
    EXPECT_TRUE(wrapper->ColHidden(4));
    EXPECT_FALSE(wrapper->ColHidden(5));
    EXPECT_EQ(ini("HiddenGridCols"), "3,4");
}

TEST_F(GridLayout, SelectAllTicksAndUnticksEveryItem) {
    reopen();
    // Leaves item 3 (column 5) unticked when the chooser opens, so the first click on Check1
    // starts from a mixed list.
    wrapper->ColHidden(5, true);
    dialogs.on("FrmGridColset", [&](QDialog& d) {
        auto& chooser = static_cast<FrmGridColset&>(d);
        EXPECT_EQ(list(d)->item(3)->checkState(), Qt::Unchecked);
        chooser.Check1->click();
        for (int i = 0; i < list(d)->count(); ++i) EXPECT_EQ(list(d)->item(i)->checkState(), Qt::Checked);
        chooser.Check1->click();
        for (int i = 0; i < list(d)->count(); ++i) EXPECT_EQ(list(d)->item(i)->checkState(), Qt::Unchecked);
        chooser.Command1->click();
    });
    wrapper->SetGridCols("");
    for (int c = 2; c < 10; ++c) EXPECT_TRUE(wrapper->ColHidden(c)) << c;
    // Column 1 is never offered, so it stays visible even when the user unticks the whole list.
    EXPECT_FALSE(wrapper->ColHidden(1));
    EXPECT_EQ(ini("HiddenGridCols"), "2,3,4,5,6,7,8,9");
}

TEST_F(GridLayout, CancelOrTheCloseBoxChangesNothing) {
    reopen();
    wrapper->ColHidden(5, true);
    dialogs.on("FrmGridColset", [&](QDialog& d) {
        // Without a changed item there would be nothing to throw away, and leaving the chooser
        // could not be told from accepting it.
        list(d)->item(0)->setCheckState(Qt::Unchecked);
        static_cast<FrmGridColset&>(d).Command2->click();
    });
    dialogs.on("FrmGridColset", [&](QDialog& d) {
        list(d)->item(0)->setCheckState(Qt::Unchecked);
        d.close();
    });
    for (int i = 0; i < 2; ++i) {
        wrapper->SetGridCols("");
        EXPECT_TRUE(DlgCancel);
        EXPECT_FALSE(wrapper->ColHidden(2));
        EXPECT_TRUE(wrapper->ColHidden(5));
        // Column 5 is hidden by code, yet the entry stays empty: hiding a column stores nothing
        // until the chooser is accepted.
        EXPECT_EQ(ini("HiddenGridCols"), "");
    }
}

TEST_F(GridLayout, StoredHiddenColumnsAreReadPieceByPiece) {
    struct Case {
        const char* stored;
        QList<int> hidden;
    };
    const Case cases[] = {
        {"", {}},
        {"3,6", {3, 6}},
        {"3,,5", {0, 3, 5}},  // an empty piece reads as column 0
        {"4,x7,99", {0, 4}},  // no leading number reads as 0; no column 99
    };
    for (const Case& c : cases) {
        writeIni("HiddenGridCols", c.stored);
        makeForm(QStringLiteral("FrmBGuest"));
        configureDocumentGrid();
        // Column 0 is made visible first, so finding it hidden afterwards comes from the stored
        // text. This has to happen before show(), which applies that text.
        wrapper->ColHidden(0, false);
        show();
        QList<int> hidden;
        for (int col = 0; col < 10; ++col)
            if (wrapper->ColHidden(col)) hidden << col;
        EXPECT_EQ(hidden, c.hidden) << c.stored;
    }
}

TEST_F(GridLayout, DoubleClickOnTheWholeGridFitsTheColumns) {
    reopen();
    QList<int> doubleClicks;
    QObject::connect(wrapper.get(), &clsVsGrid::DblClick, wrapper.get(),
                     [&](int row, int, int) { doubleClicks << row; });
    // Forty wide characters make the fitted width of column 4 easy to tell from the width it had
    // before.
    wrapper->TextMatrix(1, 4, QString(40, u'宽'));
    // With a single cell selected a double click is reported as DblClick and fits nothing:
    // activations stays at 1 and no width is stored.
    grid->select(1, 2, 1, 2);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, cellCenter(1, 2));
    EXPECT_EQ(doubleClicks, QList<int>{1});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(ini("SysGrid"), "");

    // A click on the top-left fixed cell selects the whole grid; a double click there fits it.
    QHeaderView* header = grid->view()->horizontalHeader();
    // The middle of column 1's heading, well away from its borders, where the press would begin a
    // resize instead of a selection.
    const QPoint corner(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(grid->rowSel(), 9);
    EXPECT_EQ(grid->colSel(), 9);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(activations, 2);
    // Measured against 39 of the 40 characters, which leaves one character of slack for rounding
    // and font differences.
    EXPECT_GT(grid->view()->columnWidth(4), QFontMetrics(grid->view()->font()).horizontalAdvance(QString(39, u'宽')));
    // An empty entry would split into a single piece, so ten pieces show that the fit wrote the
    // widths down.
    EXPECT_EQ(ini("SysGrid").split(u',').size(), 10);
}

}  // namespace
