// The system menu's settings items: 软件预设 opens the presets, the data
// management handlers open the backup and the database folder dialogs, and the
// hidden data management submenu offers neither.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmSysCoSet.h"
#include "shell/MDIMain.h"
#include "shell/workBar.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidgetItem>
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

    // Backup and the database folder: the all-rights user reaches them in the
    // menu bar's 数据管理 and in the pane; anyone else finds neither.
    for (const char* id : {"m1s11", "m1s1101", "m1s1103"}) {
        EXPECT_TRUE(window_->MenuItem(id)->isVisible()) << id;
        EXPECT_TRUE(window_->MenuItem(id)->isEnabled()) << id;
        EXPECT_NE(window_->workBar1->Node(id), nullptr) << id;
    }
    EXPECT_EQ(window_->workBar1->Node("m1s1101")->parent(), window_->workBar1->Node("m1s11"));
    window_->MenuItem("m1s1101")->trigger();
    window_->workBar1_ShowForms("m1s1103");
    EXPECT_EQ(dialogs.shown(), QStringList({"FrmSysCoSet", "FrmSysBakDB", "FrmSysSetDBPath", "FrmSysBakDB",
                                            "FrmSysSetDBPath"}));

    for (const char* rights : {"m1-S", "m1s4-S\tm1s11-S\tm1s1101-S"}) {
        SCOPED_TRACE(rights);
        CurUserQx = QString::fromLatin1(rights);
        window_->LoadMenuQx();
        for (const char* id : {"m1s11", "m1s1101", "m1s1103"}) {
            EXPECT_FALSE(window_->MenuItem(id)->isVisible()) << id;
            EXPECT_EQ(window_->workBar1->Node(id), nullptr) << id;
        }
        window_->RunMenuItem("m1s1101");
        window_->workBar1_ShowForms("m1s1103");
        EXPECT_EQ(dialogs.shown().size(), 5);
    }
}

}  // namespace
