// The server settings dialog.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/frmSysSet.h"
#include "platform/FileDialogs.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>

namespace {

// Runs the settings dialog without showing it: a test fills the text boxes, calls a button's click
// handler, then reads back the globals and the ini file. The dialog loads its boxes from the
// globals when it is built, so a test sets those first. TearDown clears the four globals so that
// no value reaches the next test.
class FrmSysSetTest : public testing_support::ProgramFolderTest {
protected:
    void TearDown() override {
        SQLServer.clear();
        SQLUser.clear();
        SQLPass.clear();
        PathForUpdate.clear();
        ProgramFolderTest::TearDown();
    }
};

// Boxes 0, 1 and 2 hold server, user and password. After OK the password is in SQLPass, but the
// ini key of that name reads back empty, while the user and the untouched update path are found
// there as plain text.
TEST_F(FrmSysSetTest, ShowsTheGlobalsAndOkStoresThem) {
    SQLServer = "old-server";
    PathForUpdate = "/srv/update";
    frmSysSet dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统设置"));
    EXPECT_EQ(dialog.txtLink(0)->text(), QStringLiteral("old-server"));
    EXPECT_EQ(dialog.txtLink(2)->echoMode(), QLineEdit::Password);
    dialog.txtLink(0)->setText("db-host");
    dialog.txtLink(1)->setText("shop");
    dialog.txtLink(2)->setText("secret");
    dialog.Command1_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(SQLServer, QStringLiteral("db-host"));
    EXPECT_EQ(SQLPass, QStringLiteral("secret"));
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLUser", IniFile), QStringLiteral("shop"));
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLPass", IniFile), QString());
    EXPECT_EQ(ModStart::ReadIni("Setting", "PathForUpdate", IniFile), QStringLiteral("/srv/update"));
}

TEST_F(FrmSysSetTest, CancelStoresNothing) {
    frmSysSet dialog;
    dialog.txtLink(0)->setText("db-host");
    dialog.Command2_Click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(SQLServer, QString());
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLServer", IniFile), QString());
}

// Answers are used in order: the first click picks a folder, the second is cancelled and must
// leave box 4 as it was.
TEST_F(FrmSysSetTest, BrowsePutsThePickedFolderIntoTheUpdateBox) {
    platform::ScriptedFileDialogs pickers;
    pickers.answer(folder());
    pickers.cancel();
    frmSysSet dialog;
    dialog.Command3_Click(1);
    EXPECT_EQ(dialog.txtLink(4)->text(), folder());
    dialog.Command3_Click(1);
    EXPECT_EQ(dialog.txtLink(4)->text(), folder());
    EXPECT_EQ(pickers.last().kind, platform::FileDialogKind::Folder);
}

}  // namespace
