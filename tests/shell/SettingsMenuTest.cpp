// The system menu's settings items: 软件预设 opens the presets, the data
// management handlers open the backup and the database folder dialogs, and the
// hidden data management submenu offers neither.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmSysCoSet.h"
#include "shell/MDIMain.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class SettingsMenuTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserName = QStringLiteral("ADMIN");
        CurUserQx = Module1::AllQxString();
        window_ = std::make_unique<MDIMain>();
        window_->Load();
    }
    void TearDown() override {
        window_.reset();
        CurUserName.clear();
        CurUserQx.clear();
        ProgramFolderTest::TearDown();
    }
    std::unique_ptr<MDIMain> window_;
};

TEST_F(SettingsMenuTest, ItemsOpenTheirDialogs) {
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSysCoSet", [](QDialog& d) { static_cast<FrmSysCoSet&>(d).cmdCancel->click(); });
    ASSERT_TRUE(window_->MenuItem("m1s3")->isEnabled());
    window_->MenuItem("m1s3")->trigger();
    window_->m1s1101_Click();
    window_->m1s1103_Click();
    EXPECT_EQ(dialogs.shown(), QStringList({"FrmSysCoSet", "FrmSysBakDB", "FrmSysSetDBPath"}));

    // 数据管理 is a hidden submenu: neither the menu bar nor the pane reaches into it.
    window_->RunMenuItem("m1s1101");
    window_->workBar1_ShowForms("m1s1103");
    EXPECT_EQ(dialogs.shown().size(), 3);
}

}  // namespace
