// Rights tests on the current user's rights string.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace {

// Built during static initialisation, so AllQxString() runs before main and before the first test.
// It is a list of tokens joined by tabs, which the IsAllQx cases below cut up with section().
const QString All = Module1::AllQxString();

// One question to HasQx: whether a user whose rights string is `rights` holds `token`. `name`
// becomes part of the test's name, so it must be unique and made of letters and digits, without
// blanks or dashes.
struct RightsCase {
    const char* name;
    QString rights;
    QString token;
    bool granted;
};

class HasQxTest : public ::testing::TestWithParam<RightsCase> {
protected:
    // CurUserQx is a program-wide global, so a value left here would grant rights to whatever test
    // runs next in the same process.
    void TearDown() override { CurUserQx.clear(); }
};

TEST_P(HasQxTest, GrantsWholeTokensOnly) {
    CurUserQx = GetParam().rights;
    EXPECT_EQ(Module1::HasQx(GetParam().token), GetParam().granted);
}

// Tokens are compared whole, after cutting at tabs, trimming blanks and ignoring case. " m2-S
// \tm4-S" therefore holds "m2-S", while "m3s1-XA" does not hold "m3s1-X" although it begins with
// it. An empty token is refused even for the full rights string.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasQxTest,
    ::testing::Values(
        RightsCase{"EmptyTokenForAllRightsUser", All, "", false},
        RightsCase{"CaseIgnored", "M1-S\tm3s1-X", "m1-s", true},
        RightsCase{"TokenInTheMiddle", "m2-S\tm3s1-X\tm4s1-A", "m3s1-x", true},
        RightsCase{"EmptyRightsString", "", "m1-S", false},
        // A token is no longer found inside a longer token that ends with it.
        RightsCase{"NoSubstringMatch", "m13s1-X", "m3s1-X", false},
        RightsCase{"NoPrefixMatch", "m3s1-XA", "m3s1-X", false},
        // A form without a menu row asks for "-X": that grants nothing, even to a
        // rights string that happens to hold such a token.
        RightsCase{"EmptyMenuIdGrantsNothing", "m3s1-X\t-X", "-X", false},
        RightsCase{"BlanksAroundHeldToken", " m2-S \tm4-S", "m2-S", true}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

// The first call is granted by its second token. The second call fails because "m4s1-X" differs
// from the held "m4s1-A" in its suffix, and the empty third token neither grants nor blocks
// anything.
TEST(HasAnyQxTest, AnyOfThreeAndEmptyThird) {
    CurUserQx = QStringLiteral("m4s1-A");
    EXPECT_TRUE(Module1::HasAnyQx("m4-S", "m4s1-A", ""));
    EXPECT_FALSE(Module1::HasAnyQx("m4-S", "m4s1-X", ""));
    CurUserQx.clear();
}

// A granted token passes silently, and each refusal shows one box. The two refusals, one of them
// for an empty token, therefore leave exactly two messages.
TEST(DemandQxTest, RefusalIsToldOnceWithTheRightsBox) {
    platform::ScriptedMessages messages;
    CurUserQx = QStringLiteral("m2s1-X");
    EXPECT_TRUE(Module1::DemandQx("m2s1-X"));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(Module1::DemandQx(""));
    EXPECT_FALSE(Module1::DemandQx("m2s2-X"));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().text, QStringLiteral("对不起，您没有该操作权限！"));
    EXPECT_EQ(messages.last().title, QStringLiteral("权限"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
    CurUserQx.clear();
}

// IsAllQx compares the list as a whole: case and outer blanks are ignored, but a token dropped,
// added or moved makes it false. section(u'\t', 0, 7) keeps the first eight of the nine tokens.
TEST(IsAllQxTest, ExactlyTheNineViewTokensInOrder) {
    struct Case {
        QString rights;
        bool all;
    } cases[] = {
        {All, true},
        {QStringLiteral("  ") + All.toLower() + QStringLiteral(" "), true},
        {All.section(u'\t', 0, 7), false},                                    // m9-S missing
        {All + QStringLiteral("\tm3s1-X"), false},                            // one added
        {All.section(u'\t', 1) + QStringLiteral("\tm1-S"), false},            // m1-S moved to the end
        {QString(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Module1::IsAllQx(c.rights), c.all) << qPrintable(c.rights);
}

// ShowErr takes the bare reason and puts the standard heading, blank line and label in front of
// it, so callers must not add their own.
TEST(ShowErrTest, StandardErrorBox) {
    platform::ScriptedMessages messages;
    Module1::ShowErr(QStringLiteral("磁盘已满"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("无法完成操作：\n\n原因：磁盘已满"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
}

}  // namespace
