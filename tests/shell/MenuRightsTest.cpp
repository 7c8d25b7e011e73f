// Which menus a rights string enables, over the menu rows the database ships with.
#include "core/Globals.h"
#include "core/Module1.h"
#include "shell/MenuRights.h"
#include "tests/support/TestSupport.h"

#include <QSet>

namespace {

class MenuRightsTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        rows_ = shell::ReadSysMenu(Conn);
        for (const auto& r : rows_) listed_ << r.menuName.toLower();
    }
    // The ids among those sysMenu lists (and m1s4) that the rights enable.
    QSet<QString> enabled(const QString& rights) const {
        const QHash<QString, bool> state = shell::MenuRightsFor(rights, rows_);
        QSet<QString> on;
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            if (it.value()) on << it.key();
        return on;
    }
    std::vector<shell::SysMenuRow> rows_;
    QSet<QString> listed_;
};

const QSet<QString> Everybody = {"m1", "m1s5", "m1s6", "m1s8", "m1s9", "m1s10"};

TEST_F(MenuRightsTest, AllRightsUserGetsEveryListedItem) {
    const QSet<QString> on = enabled(Module1::AllQxString());
    EXPECT_EQ(on, listed_ + QSet<QString>{"m1s4"});
}

TEST_F(MenuRightsTest, EmptyRightsGetOnlyWhatEverybodyHas) {
    EXPECT_EQ(enabled(QString()), Everybody);
    // Every listed item is decided, so nothing of a previous user survives.
    const QHash<QString, bool> state = shell::MenuRightsFor(QString(), rows_);
    for (const QString& id : listed_) EXPECT_TRUE(state.contains(id)) << qPrintable(id);
}

TEST_F(MenuRightsTest, TokenTable) {
    const struct {
        const char* rights;
        QSet<QString> extra;  // enabled beyond what everybody has
    } cases[] = {
        // An edit right without the view right still shows the item and its menu.
        {"m3s1-X", {"m3", "m3s1"}},
        // A top menu's token opens its whole menu, items without a token included.
        {"m3-S", {"m3", "m3s1", "m3s2", "m3s3"}},
        {"M4-s", {"m4", "m4s1", "m4s2", "m4s5"}},
        // User administration only with its own token or the system menu's.
        {"m1s4-S", {"m1s4"}},
        // (数据管理 and its items follow the rule; the menu bar shows them to the all-rights user only)
        {"m1-S", {"m1s3", "m1s4", "m1s11", "m1s1101", "m1s1103"}},
        {"m2s1-S\tm6s3-A", {"m2", "m2s1", "m6", "m6s3"}},
        // A token without a menu id grants nothing: "-X" once opened every top menu.
        {"-X\t-S\t\t", {}},
        {"m9s9-S", {"m9s9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enabled(QString::fromUtf8(c.rights)), Everybody + c.extra) << c.rights;
}

TEST_F(MenuRightsTest, GrandchildrenOfAToken) {
    const std::vector<shell::SysMenuRow> rows = {
        {"m1", ""}, {"m1s11", "m1"}, {"m1s1101", "m1s11"}, {"m1s1102", "m1s11"}, {"m2", ""}};
    const QHash<QString, bool> state = shell::MenuRightsFor("m1-S", rows);
    EXPECT_TRUE(state.value("m1s11"));
    EXPECT_TRUE(state.value("m1s1101"));
    EXPECT_TRUE(state.value("m1s1102"));
    EXPECT_FALSE(state.value("m2"));
}

TEST_F(MenuRightsTest, InitialStockClosedOnlyByTheKeyWithOne) {
    EXPECT_FALSE(shell::InitialStockClosed(Conn));
    Conn.execute("Update SysDBSet Set sValue='1' Where sysKey='SHInit'");
    EXPECT_TRUE(shell::InitialStockClosed(Conn));
}

}  // namespace
