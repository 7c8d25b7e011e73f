// The tray window and the reminder notice, driven without a notification area.
#include "platform/MessageService.h"
#include "shell/SysRemind.h"
#include "shell/SysTrayInfo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// Drives the tray window by calling its click handlers directly and checks what becomes of the
// main window, the menu and the reminder notice. The fixture shows a plain window and makes it the
// active one, because a left click hides the main window only while it is active. Each test builds
// its own SysTrayInfo over that window as a local, so the tray is gone before the window it points
// at.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.resize(400, 300);
        main_.show();
        QApplication::setActiveWindow(&main_);
    }
    QWidget main_;
};

TEST_F(TrayTest, IconOnlyWhereTheDesktopHasANotificationArea) {
    SysTrayInfo tray(&main_);
    EXPECT_EQ(tray.HasIcon(), QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(tray.isVisible());
    QStringList captions;
    for (QAction* a : tray.SysMenu->actions())
        if (a->isVisible()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The first caption says 显示窗体 although the main window is showing: the tests expect that
    // caption to fit the window's state only after IconRightUp.
    EXPECT_EQ(captions, (QStringList{"显示窗体", "-", "发信息", "-", "任务提醒", "-", "退出"}));
}

TEST_F(TrayTest, LeftClickHidesAndShowsTheMainWindow) {
    SysTrayInfo tray(&main_);
    tray.IconLeftUp();
    EXPECT_FALSE(main_.isVisible());
    EXPECT_TRUE(tray.MainHidden);
    tray.IconRightUp();
    EXPECT_EQ(tray.PM1->text(), QStringLiteral("显示窗体"));
    tray.SysMenu->hide();
    tray.IconLeftUp();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_FALSE(tray.MainHidden);
    // Showing the window again is not relied on to activate it; the caption 隐藏窗体 and the hiding
    // below are tested with it active.
    QApplication::setActiveWindow(&main_);
    tray.IconRightUp();
    EXPECT_EQ(tray.PM1->text(), QStringLiteral("隐藏窗体"));
    tray.SysMenu->hide();
    tray.PM1_Click();
    EXPECT_FALSE(main_.isVisible());
    tray.IconRightUp();
    tray.SysMenu->hide();
    tray.PM1_Click();
    EXPECT_TRUE(main_.isVisible());
}

TEST_F(TrayTest, AnotherActiveWindowKeepsTheMainWindow) {
    SysTrayInfo tray(&main_);
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    tray.IconLeftUp();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_FALSE(tray.MainHidden);
}

TEST_F(TrayTest, ReminderInTheLowerRightCorner) {
    SysTrayInfo tray(&main_);
    tray.PM4_Click();
    SysRemind* remind = tray.Remind();
    ASSERT_NE(remind, nullptr);
    EXPECT_TRUE(remind->isVisible());
    EXPECT_EQ(remind->windowTitle(), QStringLiteral("工作提醒"));
    EXPECT_TRUE(remind->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(remind->labInfo->text(),
              QStringLiteral("一个指令单要审核!\n订单号:KF-01A001\n货  号:AA-CF-001\n生产单号:A099"));
    const QRect screen = main_.screen()->geometry();
    EXPECT_EQ(remind->x() + remind->width(), screen.x() + screen.width());
    // The division is between integers, so 400 / 15 gives 26: on a screen 1080 high starting at 0
    // the notice ends at 1054. Adding width and height avoids QRect's right() and bottom(), which
    // lie one pixel short of the edge.
    EXPECT_EQ(remind->y() + remind->height(), screen.y() + screen.height() - 400 / 15);
    remind->close();
}

TEST_F(TrayTest, ExitAsksFirstAndClosesTheMainWindow) {
    SysTrayInfo tray(&main_);
    platform::ScriptedMessages messages;
    messages.answer(platform::MsgResult::Cancel);
    tray.PExit_Click();
    EXPECT_TRUE(main_.isVisible());
    // Asserted, not merely expected, because last() below needs a message to read.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("确定要退出软件吗！"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(messages.last().buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    messages.answer(platform::MsgResult::Ok);
    tray.PExit_Click();
    EXPECT_FALSE(main_.isVisible());
}

TEST_F(TrayTest, ClosingTheTrayWindowClosesTheMainWindow) {
    SysTrayInfo tray(&main_);
    tray.close();
    EXPECT_FALSE(main_.isVisible());
}

}  // namespace
