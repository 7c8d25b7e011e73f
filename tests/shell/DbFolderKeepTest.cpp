// The database folder dialog on a folder that already holds a database: the file
// is used as it is, to the byte, and only the settings change.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/MessageService.h"
#include "shell/FrmSysSetDBPath.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DbFolderKeepTest, ExistingDatabaseStaysByteForByteAndEmptyFolderGetsTheTemplate) {
    QTemporaryDir program, kept, empty;
    AppPath = program.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    DBPath.clear();
    QDir(AppPath).mkpath("Data");
    const QString templateFile = QDir(AppPath).filePath("Data/ZQData.mdb");
    ASSERT_TRUE(QFile::copy(TEMPLATE_DB, templateFile));
    // Any content at all: the dialog must not even look inside an existing file.
    const QString existing = QDir(kept.path()).filePath("ZQUserData.mdb");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content = QByteArray("the shop's own data ") + QByteArray(5000, '\x07');
    file.write(content);
    file.close();
    platform::ScriptedMessages messages;

    for (const QString& folder : {kept.path(), empty.path()}) {
        FrmSysSetDBPath dialog;
        dialog.txtDBPath->setText(folder);
        dialog.Command1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(DBPath, folder);
        EXPECT_EQ(ModStart::ReadIni("Setting", "DBPath", IniFile), folder);
    }
    EXPECT_EQ(bytesOf(existing), content);
    EXPECT_EQ(bytesOf(QDir(empty.path()).filePath("ZQUserData.mdb")), bytesOf(templateFile));
    EXPECT_TRUE(messages.shown().empty());
    AppPath.clear();
    DBPath.clear();
}

}  // namespace
