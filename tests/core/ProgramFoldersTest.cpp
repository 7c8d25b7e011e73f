// Where the program reads its files and keeps its settings: the build folder
// keeps everything beside the program; an install reads share/fabricshop and
// keeps its settings in the user's configuration folder.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        savedHome_ = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig_);
        qputenv("HOME", savedHome_);
        IniFile.clear();
        AppPath.clear();
    }
    QString path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }
    // An empty file at `relative`, its folders made.
    QString touch(const QString& relative, const QByteArray& content = {}) {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    }
    QString userFolder() const { return path("config/fabricshop"); }

    QTemporaryDir root_;
    QByteArray savedConfig_, savedHome_;
};

TEST_F(ProgramFoldersTest, EachLayoutReadsItsFilesAndKeepsItsSettingsInItsPlace) {
    touch("build/bin/Data/ZQData.mdb");
    touch("usr/share/fabricshop/Data/ZQData.mdb");
    QDir().mkpath(path("usr/bin"));
    QDir().mkpath(path("bare"));
    const struct {
        const char* program;
        bool installed;
        QString files, settings;
    } cases[] = {
        {"build/bin", false, path("build/bin"), path("build/bin")},
        {"usr/bin", true, path("usr/share/fabricshop"), userFolder()},
        // No template anywhere: the program folder, whose missing template is then named.
        {"bare", false, path("bare"), path("bare")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = path(c.program);
        EXPECT_EQ(ModStart::IsInstalled(program), c.installed);
        EXPECT_EQ(ModStart::ProgramFilesFolder(program), c.files);
        EXPECT_EQ(ModStart::SettingsFolder(program), c.settings);
        EXPECT_EQ(ModStart::PrepareSettingsFile(program), QDir(c.settings).filePath("QuorvinMateral.ini"));
    }
    // The install made its folder; with no settings file beside it, none is made up.
    EXPECT_TRUE(QDir(userFolder()).exists());
    EXPECT_FALSE(QFile::exists(QDir(userFolder()).filePath("QuorvinMateral.ini")));
}

TEST_F(ProgramFoldersTest, InstallCopiesTheSettingsFileBesideTheProgramOnceAndWritesTheCopy) {
    touch("usr/share/fabricshop/Data/ZQData.mdb");
    const QString beside = touch("usr/bin/QuorvinMateral.ini", "[Setting]\r\nShopTitle=锦华布行\r\n");
    QFile(beside).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    IniFile = ModStart::PrepareSettingsFile(path("usr/bin"));
    ASSERT_EQ(IniFile, QDir(userFolder()).filePath("QuorvinMateral.ini"));
    EXPECT_EQ(ModStart::ReadIni("Setting", "ShopTitle", IniFile), QStringLiteral("锦华布行"));
    ModStart::WriteIni("Setting", "DBPath", "/srv/shop", IniFile);
    EXPECT_EQ(ModStart::ReadIni("Setting", "DBPath", IniFile), "/srv/shop");
    // What the program writes at run time goes beside its settings file.
    EXPECT_EQ(ModStart::WritableFolder(), userFolder());
    AppPath = path("usr/bin");
    ModStart::ReadSettings();
    EXPECT_EQ(LogoFile, QDir(userFolder()).filePath("SysLogo.jpg"));

    // The next start keeps the user's file as it is.
    EXPECT_EQ(ModStart::PrepareSettingsFile(path("usr/bin")), IniFile);
    EXPECT_EQ(ModStart::ReadIni("Setting", "DBPath", IniFile), "/srv/shop");
}

// A dialog that remembers no folder starts where the user's files belong: the
// build folder keeps its program folder; an install (or no program folder) gives
// the documents folder, or home where there is none.
TEST_F(ProgramFoldersTest, ADialogWithoutARememberedFolderStartsWhereTheUsersFilesBelong) {
    touch("build/bin/Data/ZQData.mdb");
    touch("usr/share/fabricshop/Data/ZQData.mdb");
    QDir().mkpath(path("usr/bin"));
    qputenv("HOME", path("home").toUtf8());
    QDir().mkpath(path("home"));
    const QString documents = path("home/Documents");
    const struct {
        const char* program;
        bool documentsFolder;
        QString start;
    } cases[] = {
        {"build/bin", true, path("build/bin")},
        {"usr/bin", true, documents},
        {"usr/bin", false, path("home")},
        {"", true, documents},
        {"", false, path("home")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.documentsFolder ? " with Documents" : " without Documents"));
        if (c.documentsFolder) QDir().mkpath(documents);
        else QDir(documents).removeRecursively();
        AppPath = *c.program ? path(c.program) : QString();
        EXPECT_EQ(ModStart::DefaultDialogFolder(), c.start);
        EXPECT_EQ(ModStart::DialogStartFolder(QString()), c.start);
    }

    // What the user chose stays the start while it is there.
    AppPath = path("usr/bin");
    QDir().mkpath(documents);
    touch("home/shop/report.xlsx");
    const struct {
        const char* remembered;
        QString start;
    } remembered[] = {
        {"home/shop", path("home/shop")},
        {"home/shop/report.xlsx", path("home/shop")},   // the last file: its folder
        {"home/shop/gone.xlsx", path("home/shop")},     // a file since removed
        {"home/shop/old/more", documents},              // a folder whose folder is gone too
    };
    for (const auto& r : remembered) {
        SCOPED_TRACE(r.remembered);
        EXPECT_EQ(ModStart::DialogStartFolder(path(r.remembered)), r.start);
    }
    EXPECT_EQ(ModStart::DialogStartFolder(QStringLiteral("shop")), documents);  // not a place
}

TEST_F(ProgramFoldersTest, WithoutXdgConfigHomeTheUserFolderIsUnderDotConfig) {
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", path("home").toUtf8());
    QDir().mkpath(path("home"));
    EXPECT_EQ(ModStart::UserConfigFolder(), path("home/.config/fabricshop"));
}

}  // namespace
