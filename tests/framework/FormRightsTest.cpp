#include "core/Globals.h"
#include "framework/FormRights.h"
#include "tests/support/TestSupport.h"

namespace {

class FormRightsTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // A third level below m2s1, and two menus that point at each other.
        Conn.execute(
            "insert into sysMenu (MenuName, PrevMenu, Row, FormName) values ('m2s1a', 'm2s1', 211, 'FrmDeep')");
        Conn.execute("insert into sysMenu (MenuName, PrevMenu, Row, FormName) values ('x1', 'x2', 901, 'FrmLoop')");
        Conn.execute("insert into sysMenu (MenuName, PrevMenu, Row, FormName) values ('x2', 'x1', 902, '')");
    }
};

TEST_F(FormRightsTest, FindsTheFormsMenuAndClimbsToItsTopMenu) {
    const FormRights::MenuEntry guest = FormRights::FindMenu("FrmBGuest");
    EXPECT_TRUE(guest.found);
    EXPECT_EQ(guest.menuName, "m2s1");
    EXPECT_EQ(FormRights::TopMenuToken(guest), "m2-S");
    EXPECT_EQ(FormRights::FormToken(guest, "X"), "m2s1-X");

    EXPECT_EQ(FormRights::TopMenuToken(FormRights::FindMenu("FrmDeep")), "m2-S");
    const FormRights::MenuEntry loop = FormRights::FindMenu("FrmLoop");
    EXPECT_TRUE(loop.found);
    EXPECT_FALSE(loop.topMenu.isEmpty());
}

TEST_F(FormRightsTest, AFormWithoutAMenuRowHasNoTokens) {
    const FormRights::MenuEntry none = FormRights::FindMenu("FrmNoSuchForm");
    EXPECT_FALSE(none.found);
    EXPECT_EQ(FormRights::TopMenuToken(none), "");
    EXPECT_EQ(FormRights::FormToken(none, "X"), "");
}

TEST_F(FormRightsTest, GrantsByTopMenuViewRightOrTheFormsOwnToken) {
    struct Case {
        const char* form;
        const char* rights;
        const char* right;
        bool granted;
    };
    const Case cases[] = {
        {"FrmBGuest", "m2-S", "X", true},           // view right of the top menu
        {"FrmBGuest", "M2-s", "X", true},           // case ignored
        {"FrmBGuest", "m2s1-X", "X", true},         // the form's own token
        {"FrmBGuest", "m2s1-S", "X", false},        // another letter of the form
        {"FrmBGuest", "m2s1-X", "A", false},        // the right asked for differs
        {"FrmBGuest", "m3-S\tm2s2-X", "X", false},  // other menus only
        {"FrmBGuest", "", "X", false},
        {"FrmDeep", "m2-S", "X", true},     // top menu two levels up
        {"FrmDeep", "m2s1-X", "X", false},  // the parent's token is not the form's
        {"FrmDeep", "m2s1a-X", "X", true},
        {"FrmNoSuchForm", "-X", "X", false},  // no menu row: "-X" grants nothing
        {"FrmNoSuchForm", "m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S\tm7-S\tm8-S\tm9-S", "X", false},
    };
    for (const Case& c : cases) {
        CurUserQx = c.rights;
        EXPECT_EQ(FormRights::HasFormQx(c.form, c.right), c.granted) << c.form << " / " << c.rights << " / " << c.right;
    }
}

}  // namespace
