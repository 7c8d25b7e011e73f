// The shared parts of the list forms: the toolbars they build, the layout, the
// record-moving keys and closing a form from its MDI window.
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "tests/framework/GridFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

TEST(ListFormParts, TheToolbarsCarryTheirNamesKeysAndCaptions) {
    QWidget form;
    QToolBar* bar = framework::ListToolbar(&form, {{"new", " 新建 "}, {"close", "退出"}});
    EXPECT_EQ(bar->objectName(), QStringLiteral("Toolbar1"));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(clsTBar::ButtonKey(bar->actions()[0]), QStringLiteral("new"));
    // The key identifies the button; the caption is kept exactly as given, with the spaces around
    // it.
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral(" 新建 "));
    EXPECT_EQ(clsTBar::ButtonKey(bar->actions()[1]), QStringLiteral("close"));

    QToolBar* side = framework::ShowItemsToolbar(&form, Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(side->objectName(), QStringLiteral("gsTBar"));
    EXPECT_EQ(side->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    ASSERT_EQ(side->actions().size(), 1);
    EXPECT_EQ(clsTBar::ButtonKey(side->actions()[0]), QStringLiteral("si"));
    EXPECT_EQ(side->actions()[0]->text(), QStringLiteral("显示项目"));
}

TEST(ListFormParts, ThePictureKeepsItsHeightUnderTheTree) {
    QWidget form;
    auto* tree = new ListBar(&form);
    auto* picture = new QWidget(&form);
    // The size is set before the layout, which freezes the height it finds: 120 becomes both the
    // minimum and the maximum.
    picture->resize(100, 120);
    auto* grid = new platform::Grid(&form);
    framework::LayOutListForm(&form, {.toolbar = framework::ListToolbar(&form, {{"close", "退出"}}),
                                      .side = framework::ShowItemsToolbar(&form, Qt::ToolButtonTextUnderIcon),
                                      .tree = tree,
                                      .picture = picture,
                                      .grid = grid});
    EXPECT_EQ(picture->minimumHeight(), 120);
    EXPECT_EQ(picture->maximumHeight(), 120);
    framework::KeepPictureUnderTree(tree, picture);
    // The picture may be 5 pixels narrower than the tree but its limit never drops under 40: a
    // tree of 200 gives 195, one of 30 gives 40 and not 25.
    EXPECT_EQ(picture->maximumWidth(), qMax(40, tree->width() - 5));
}

class ListFormPartsGrid : public GridFixture {};

TEST_F(ListFormPartsGrid, OnlyTheMovingKeysMoveTheGrid) {
    clsVsGrid& g = *wrapper;
    configureDocumentGrid(4);
    for (int row = 1; row < 4; ++row) g.TextMatrix(row, 0, QString::number(row));
    // Each move starts from the row the one before left, so the order matters. Going to the last
    // row first makes sure that "first" really has to move.
    EXPECT_TRUE(framework::MoveGridByKey(g, QStringLiteral("last")));
    const int last = g.Row();
    EXPECT_TRUE(framework::MoveGridByKey(g, QStringLiteral("first")));
    const int first = g.Row();
    EXPECT_LT(first, last);
    EXPECT_TRUE(framework::MoveGridByKey(g, QStringLiteral("next")));
    EXPECT_EQ(g.Row(), first + 1);
    EXPECT_TRUE(framework::MoveGridByKey(g, QStringLiteral("prev")));
    EXPECT_EQ(g.Row(), first);
    // A key that moves nothing returns false and leaves the row alone, so a caller can tell that
    // it still has to handle it.
    EXPECT_FALSE(framework::MoveGridByKey(g, QStringLiteral("close")));
    EXPECT_EQ(g.Row(), first);
}

TEST(ListFormParts, ClosingAFormClosesItsMdiWindow) {
    QMdiArea area;
    auto* form = new QWidget;
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The area takes over the window and the form in it. QPointer turns null once the window is
    // deleted, which is how the test sees it go.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->show();
    framework::CloseForm(form);
    // No event loop runs here, so the deletion that closing has put off must be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());

    // Without an MDI window around it the form itself is closed. It lives on the stack and has no
    // delete-on-close attribute, so it can still be asked whether it is visible.
    QWidget alone;
    alone.show();
    framework::CloseForm(&alone);
    EXPECT_FALSE(alone.isVisible());
}
