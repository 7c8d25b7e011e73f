// The folder and file pickers: titles, filters, the remembered folder.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/FileDialogs.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Scripts the picker dialogs and checks what they were asked to show, what the selection functions
// return and which folder is remembered. That folder is kept in the user settings under InitPath,
// which this helper reads back. SetUp points it at start_ before each test, so a change to dir_
// shows that a choice was stored.
QString initPath() { return platform::getSetting(AppTitle, "Setting", "InitPath"); }

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::saveSetting(AppTitle, "Setting", "InitPath", start_.path()); }
    platform::ScriptedFileDialogs pickers_;
    QTemporaryDir start_, dir_;
};

// The picker answers with a trailing slash, and both the result and the remembered folder come
// back without it.
TEST_F(PickerTest, SelectFolderStartsInTheRememberedFolderAndRemembersTheChoice) {
    pickers_.answer(dir_.path() + QStringLiteral("/"));
    EXPECT_EQ(Module1::SelectFolder(), dir_.path());
    ASSERT_EQ(pickers_.shown().size(), 1u);
    EXPECT_EQ(pickers_.last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(pickers_.last().title, QStringLiteral("选取文件夹..."));
    EXPECT_EQ(pickers_.last().folder, start_.path());
    EXPECT_EQ(initPath(), dir_.path());
}

// Here the slash is the whole path, so dropping it would leave an empty string, which is also what
// a cancel returns.
TEST_F(PickerTest, SelectFolderAtTheRootKeepsTheRoot) {
    pickers_.answer(QStringLiteral("/"));
    EXPECT_EQ(Module1::SelectFolder(), QStringLiteral("/"));
}

TEST_F(PickerTest, CancelReturnsNothingAndRemembersNothing) {
    pickers_.cancel();
    EXPECT_EQ(Module1::SelectFolder(), QString());
    pickers_.cancel();
    EXPECT_EQ(Module1::SelectFile("*.xls;*.mdb"), QString());
    EXPECT_EQ(initPath(), start_.path());
}

// Patterns are separated by semicolons in the program's filter and by blanks in Qt's. The folder
// of the chosen file is remembered, not the file itself.
TEST_F(PickerTest, SelectFileOffersOneFilterEntryAndRemembersTheFolder) {
    const QString file = QDir(dir_.path()).filePath("rows.xls");
    pickers_.answer(file);
    EXPECT_EQ(Module1::SelectFile("*.xls;*.mdb"), file);
    EXPECT_EQ(pickers_.last().kind, platform::FileDialogKind::Open);
    EXPECT_EQ(pickers_.last().title, QStringLiteral("选取文件..."));
    EXPECT_EQ(pickers_.last().filter, QStringLiteral("文件类型*.xls;*.mdb|*.xls;*.mdb"));
    EXPECT_EQ(platform::qtFileFilters(pickers_.last().filter),
              QStringList{QStringLiteral("文件类型*.xls;*.mdb (*.xls *.mdb)")});
    EXPECT_EQ(initPath(), dir_.path());
}

// Text and pattern alternate between bars. A pattern without a text stands alone, and a bar at the
// end adds no empty entry.
TEST(QtFileFiltersTest, PairsAndBarePatterns) {
    EXPECT_EQ(platform::qtFileFilters("导出Excel文件|*.xls"), QStringList{"导出Excel文件 (*.xls)"});
    EXPECT_EQ(platform::qtFileFilters("*.jpg"), QStringList{"*.jpg"});
    EXPECT_EQ(platform::qtFileFilters("图片(*.bmp;*.jpg)|*.bmp;*.jpg|"), QStringList{"图片(*.bmp;*.jpg) (*.bmp *.jpg)"});
}

}  // namespace
