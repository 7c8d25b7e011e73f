// Tab, Shift+Tab and Enter in a grid being typed into: they go from one cell that
// takes an edit to the next, row after row, and only past the last one does the
// focus leave the grid for the next box of the form. Keys go where the focus is.
#include "GridFixture.h"

#include "platform/iTDB.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A document's line grid under a header box: rows 1 and 2 hold lines, row 3 is the
// empty row a new line starts in. The form lets only columns 3, 5 and 7 be typed
// in, and column 6 is hidden.
class GridTabKeys : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        auto* layout = new QVBoxLayout(form.get());
        layout->addWidget(grid);
        supplier = new iTDB(form.get());
        supplier->setObjectName("supplier");
        supplier->setCaption("供 应 商:");
        layout->addWidget(supplier);
        configureDocumentGrid(4);
        wrapper->Mode(1);
        wrapper->ColHidden(6, true);
        wrapper->TextMatrix(1, 0, "12");
        wrapper->TextMatrix(2, 0, "*");
        QObject::connect(wrapper.get(), &clsVsGrid::editQx, wrapper.get(), [this](bool& edit) {
            const int col = wrapper->Col();
            if (col != 3 && col != 5 && col != 7) edit = false;
        });
        show();
        click(1, 3);
    }

    // A key as the user presses it: to the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void typeText(const QString& text) {
        for (QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    QPair<int, int> cell() const { return {wrapper->Row(), wrapper->Col()}; }
    bool focusInGrid() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }

    iTDB* supplier = nullptr;
};

using Cell = QPair<int, int>;

TEST_F(GridTabKeys, TabAndEnterStepThroughTheEditableCellsRowAfterRow) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Cell to;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, {1, 5}},       // column 4 is read-only
        {Qt::Key_Tab, Qt::NoModifier, {1, 7}},       // column 6 is hidden
        {Qt::Key_Tab, Qt::NoModifier, {2, 3}},       // wraps to the next row
        {Qt::Key_Tab, Qt::ShiftModifier, {1, 7}},    // and back
        {Qt::Key_Backtab, Qt::ShiftModifier, {1, 5}},
        {Qt::Key_Return, Qt::NoModifier, {1, 7}},
        {Qt::Key_Enter, Qt::KeypadModifier, {2, 3}},
        {Qt::Key_Tab, Qt::NoModifier, {2, 5}},
        {Qt::Key_Tab, Qt::NoModifier, {2, 7}},
        {Qt::Key_Tab, Qt::NoModifier, {3, 3}},       // the empty row below a line
    };
    for (const Step& s : steps) {
        press(s.key, s.modifiers);
        EXPECT_EQ(cell(), s.to) << QKeySequence(s.key | s.modifiers).toString().toStdString();
        EXPECT_TRUE(focusInGrid());
    }
}

TEST_F(GridTabKeys, TypedTextAfterTabLandsInTheNextCellNotInAHeaderBox) {
    typeText("B1");
    ASSERT_TRUE(grid->isEditing());
    press(Qt::Key_Tab);  // from inside the editor
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(), Cell(1, 5));
    typeText("G01");
    press(Qt::Key_Return);  // commits, then steps on
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "B1");
    EXPECT_EQ(wrapper->TextMatrix(1, 5), "G01");
    EXPECT_EQ(supplier->Text(), "");
    EXPECT_EQ(cell(), Cell(1, 7));
    EXPECT_TRUE(focusInGrid());
}

TEST_F(GridTabKeys, TabInADropDownCellStepsOnToo) {
    wrapper->ColList(7, "|红|蓝");
    click(1, 7);
    typeText("LV");
    ASSERT_NE(qobject_cast<QComboBox*>(grid->editor()), nullptr);
    press(Qt::Key_Tab);
    EXPECT_EQ(wrapper->TextMatrix(1, 7), "LV");
    EXPECT_EQ(cell(), Cell(2, 3));
    EXPECT_TRUE(focusInGrid());
}

TEST_F(GridTabKeys, PastTheLastEditableCellTheFocusLeavesTheGrid) {
    // Row 3 is the last row of the grid.
    click(3, 7);
    press(Qt::Key_Tab);
    EXPECT_FALSE(focusInGrid());
    EXPECT_EQ(iTDB::owning(QApplication::focusWidget()), supplier);
    EXPECT_EQ(cell(), Cell(3, 7));

    // Typing in the last cell and pressing Enter leaves as well.
    click(3, 7);
    typeText("x");
    press(Qt::Key_Return);
    EXPECT_EQ(wrapper->TextMatrix(3, 7), "x");
    EXPECT_EQ(iTDB::owning(QApplication::focusWidget()), supplier);

    // Shift+Tab before the first editable cell leaves backwards.
    click(1, 3);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(focusInGrid());
}

TEST_F(GridTabKeys, AGridThatTakesNoEditLetsTabGoAtOnce) {
    wrapper->Mode(0);
    click(1, 3);
    press(Qt::Key_Tab);
    EXPECT_FALSE(focusInGrid());
    EXPECT_EQ(cell(), Cell(1, 3));

    // Enter keeps the current cell there.
    click(1, 3);
    press(Qt::Key_Return);
    EXPECT_TRUE(focusInGrid());
    EXPECT_EQ(cell(), Cell(1, 3));
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(GridTabKeys, AskingWhichCellsTakeAnEditMovesNothingAndClicksNoRow) {
    QList<int> clicked;
    QObject::connect(wrapper.get(), &clsVsGrid::ItemClick, wrapper.get(), [&](int row, int, int) { clicked << row; });
    click(1, 7);
    clicked.clear();
    press(Qt::Key_Tab);
    // One row entered, none of the rows merely asked about.
    EXPECT_EQ(clicked, QList<int>{2});
    EXPECT_EQ(grid->rowSel(), 2);
    EXPECT_EQ(grid->colSel(), 3);
}

}  // namespace
