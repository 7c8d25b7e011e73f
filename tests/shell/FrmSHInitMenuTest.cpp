// Closing the initial stock from its form, opened through the main window: the
// item 初始化库存 leaves the menu and the navigation pane at once and for good.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "shell/MDIMain.h"
#include "shell/workBar.h"
#include "stock/FrmSHInit.h"
#include "stock/StockPostings.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class FrmSHInitMenuTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The user is set by hand instead of through a login. With all rights, a missing item can
        // be put down to the closed stock and not to the rights.
        CurUserName = QStringLiteral("ADMIN");
        CurUserQx = Module1::AllQxString();
    }
    void TearDown() override {
        CurUserName.clear();
        CurUserQx.clear();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(FrmSHInitMenuTest, ClosingHidesTheItemInMenuAndPaneAndAfterARestart) {
    platform::ScriptedMessages messages;
    // Held by pointer so that it can be destroyed before the second window is built, as in a
    // restart.
    auto window = std::make_unique<MDIMain>();
    window->Load();
    ASSERT_TRUE(window->MenuItem("m5s1")->isVisible());
    ASSERT_NE(window->workBar1->Node("m5s1"), nullptr);
    window->RunMenuItem("m5s1");
    QMdiSubWindow* sub = window->MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* form = qobject_cast<FrmSHInit*>(sub->widget());
    ASSERT_NE(form, nullptr);

    // Queued before the trigger, because the question is asked while trigger() is still running.
    messages.answer(platform::MsgResult::Ok);  // 确定要结束初始化库存
    form->clsBar.Button("check")->trigger();
    // Lets work queued for the event loop run before the menu, the pane and the child list are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(stock::IsInitStockClosed(Conn));
    EXPECT_FALSE(window->MenuItem("m5s1")->isVisible());
    EXPECT_EQ(window->workBar1->Node("m5s1"), nullptr);
    EXPECT_TRUE(window->MdiArea()->subWindowList().isEmpty()) << "the form closed";
    window->workBar1_ShowForms("m5s1");
    EXPECT_TRUE(window->MdiArea()->subWindowList().isEmpty()) << "the pane's id opens nothing";

    window.reset();
    // This window shares nothing with the first but the globals and the database, so the closed
    // state has to be found again by Load.
    MDIMain restarted;
    restarted.Load();
    EXPECT_FALSE(restarted.MenuItem("m5s1")->isVisible());
    EXPECT_EQ(restarted.workBar1->Node("m5s1"), nullptr);
}

}  // namespace
