// The stock forms at the keyboard: a document entered without the mouse leaving
// the keys (Ctrl+N, Tab through the lines, Esc), and the NO. box of the search
// dialogs showing a typed number as the documents show theirs.
#include "StockFormsFixture.h"

#include "framework/clsTBar.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/iTDB.h"
#include "stock/DocFindDialog.h"
#include "stock/FrmINStock.h"
#include "stock/FrmSHCheckFind.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using stock_forms_test::StockFormTest;

// Keys go to whichever widget holds the focus, as a user's would, so a test also fails when the
// focus strays. Show the form with showActive before calling press or type, since without an
// active window there may be no focus widget to receive them.
class KeyboardTest : public StockFormTest {
protected:
    // A failed ASSERT here returns from press alone; the calling test runs on. The second event
    // pass picks up what handlers queued during the first.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The focus widget is looked up again for each character, because the first key in a grid cell
    // can open an editor that takes the focus. An empty text sends nothing.
    static void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClicks(QApplication::focusWidget(), QString(QChar(*c)));
    }
    static void showActive(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QCoreApplication::processEvents();
    }
};

TEST_F(KeyboardTest, APurchaseIsStartedTypedAndDroppedFromTheKeys) {
    FrmINStock form;
    form.resize(1200, 720);
    showActive(form);
    form.VsGrid->setFocus();

    press(Qt::Key_N, Qt::ControlModifier);  // 新建
    ASSERT_EQ(form.clsBar.TBarState(), 1);
    iTDB* supplier = form.Box("Supplier");
    clsVsGrid& lines = form.clsGridMx;
    const int color = lines.KeyToCol("mColor");
    platform::Grid* grid = form.VsGridMx;
    // visualRect is in viewport coordinates, so the click goes to the viewport rather than to the
    // view itself.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {},
                      grid->view()->visualRect(grid->model()->indexOf(1, color)).center());
    type("RED");
    // Each Tab has to store the cell and step right: RED stays in mColor, 150 in mWide, and the
    // current cell ends on MDNo, still in row 1.
    press(Qt::Key_Tab);
    type("150");
    press(Qt::Key_Tab);
    EXPECT_EQ(lines.TextMatrix(1, color), "RED");
    EXPECT_EQ(lines.TextMatrix(1, lines.KeyToCol("mWide")), "150");
    // An empty supplier shows that no key leaked out of the grid into the header.
    EXPECT_EQ(supplier->Text(), "");
    EXPECT_EQ(lines.Row(), 1);
    EXPECT_EQ(lines.Col(), lines.KeyToCol("MDNo"));
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));

    // Esc drops the document after the question, since something was typed.
    messages.answer(platform::MsgResult::Ok);
    press(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "确定要取消,不保存修改的内容吗!");
    EXPECT_EQ(form.clsBar.TBarState(), 0);
    EXPECT_EQ(lines.TextMatrix(1, color), "");
}

// The NO. box of each search dialog, typed into and left with Tab.
struct SearchCase {
    const char* name;
    std::function<QDialog*()> make;
    // The static_cast inside is unchecked, so numberBox must be paired with the make of the same
    // dialog class.
    std::function<iTDB*(QDialog&)> numberBox;
};

TEST_F(KeyboardTest, TheNumberBoxOfEverySearchDialogShowsTheDocumentNumberForm) {
    const SearchCase cases[] = {
        {"FrmINStockFind", [] { return new FrmINStockFind; },
         [](QDialog& d) { return static_cast<DocFindDialog&>(d).iTDB1(1); }},
        {"FrmOUTStockFind", [] { return new FrmOUTStockFind; },
         [](QDialog& d) { return static_cast<DocFindDialog&>(d).iTDB1(1); }},
        {"FrmSHCheckFind", [] { return new FrmSHCheckFind; },
         [](QDialog& d) { return static_cast<FrmSHCheckFind&>(d).txtID; }},
    };
    struct Typed {
        const char* keys;
        const char* shown;
    };
    // 12 is padded to eight digits, a nine-digit number is not cut, and text that is no number or
    // is empty stays as typed.
    const Typed typed[] = {{"12", "00000012"}, {"123456789", "123456789"}, {"1a", "1a"}, {"", ""}};
    for (const SearchCase& c : cases) {
        for (const Typed& t : typed) {
            std::unique_ptr<QDialog> dialog(c.make());
            showActive(*dialog);
            iTDB* number = c.numberBox(*dialog);
            number->SetFocus();
            type(t.keys);
            press(Qt::Key_Tab);
            EXPECT_FALSE(number->isAncestorOf(QApplication::focusWidget())) << c.name;
            EXPECT_EQ(number->Text(), t.shown) << c.name << " " << t.keys;
        }
        // The shown form still finds the document by its number.
        std::unique_ptr<QDialog> dialog(c.make());
        showActive(*dialog);
        c.numberBox(*dialog)->SetFocus();
        type("12");
        press(Qt::Key_Tab);
        dialog->findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(IsFind) << c.name;
        // The box now shows 00000012, yet the condition must hold the plain number: the pattern
        // rejects both ID=00000012 and ID=123.
        EXPECT_TRUE(FindSQL.contains(QRegularExpression("ID *= *12\\b"))) << c.name << " " << FindSQL.toStdString();
    }
}

}  // namespace
