// Stored passwords: the salted hash, and the older reversible form it replaces.
#include "core/Module1.h"

#include <gtest/gtest.h>

namespace {

// Covers both stored password forms and the comparison that accepts either. The older form shifts
// each UTF-16 code unit down by one, so A (65) is stored as 64, and decoding shifts it back. The
// hash is salted and cannot be compared as text, so stored values go through PasswordMatches,
// which the table of cases below exercises.
TEST(EncodePassTest, LowersEveryCodeUnitByOneAndBack) {
    EXPECT_EQ(Module1::EncodePass(QString()), QString());
    EXPECT_EQ(Module1::DecodePass(QString()), QString());
    const QString abc = Module1::EncodePass(QStringLiteral("ABC"));
    ASSERT_EQ(abc.size(), 3);
    EXPECT_EQ(abc.at(0).unicode(), 64);
    EXPECT_EQ(abc.at(2).unicode(), 66);
    // Code unit 0 wraps to 65535 and back.
    const QString zero(1, QChar(u'\0'));
    EXPECT_EQ(Module1::EncodePass(zero).at(0).unicode(), 65535);
    for (const QString& p : {QStringLiteral("SECRET1"), QStringLiteral("布料店2024"), zero})
        EXPECT_EQ(Module1::DecodePass(Module1::EncodePass(p)), p);
}

// IsPasswordHash must reject the older form, since both kinds can turn up as a stored value.
TEST(PasswordHashTest, HashIsSaltedAndNeverThePassword) {
    const QString a = Module1::PasswordHash(QStringLiteral("abc"));
    const QString b = Module1::PasswordHash(QStringLiteral("abc"));
    EXPECT_TRUE(Module1::IsPasswordHash(a));
    EXPECT_NE(a, b);  // salted
    EXPECT_FALSE(a.contains(QStringLiteral("ABC")));
    EXPECT_FALSE(Module1::IsPasswordHash(Module1::EncodePass(QStringLiteral("ABC"))));
}

// One row of the table; name becomes part of the test's name, so it must be unique and free of
// blanks.
struct MatchCase {
    const char* name;
    QString stored;
    QString typed;
    bool matches;
};

// The cases show that setting a password drops outer blanks and ignores case, while blanks typed
// at login count: " secret " is set, SECRET matches and " secret " does not. An empty stored value
// matches only empty input.
class PasswordMatchesTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PasswordMatchesTest, ComparesAsTheLoginDoes) {
    EXPECT_EQ(Module1::PasswordMatches(GetParam().stored, GetParam().typed), GetParam().matches);
}

// One hash for all cases: hashing is slow on purpose.
const QString SetInLowerCase = Module1::PasswordHash(QStringLiteral(" secret "));
// Encoded from capitals, yet typed "secret" matches, so case is ignored for this form too.
const QString OldForm = Module1::EncodePass(QStringLiteral("SECRET"));

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMatchesTest,
    ::testing::Values(MatchCase{"HashUpperCase", SetInLowerCase, "SECRET", true},
                      MatchCase{"HashMixedCase", SetInLowerCase, "SeCrEt", true},
                      MatchCase{"HashBlanksCount", SetInLowerCase, " secret ", false},
                      MatchCase{"HashWrong", SetInLowerCase, "secrets", false},
                      MatchCase{"HashEmptyTyped", SetInLowerCase, "", false},
                      MatchCase{"OldFormAnyCase", OldForm, "secret", true},
                      MatchCase{"OldFormWrong", OldForm, "secreT1", false},
                      MatchCase{"NoPasswordEmptyTyped", "", "", true},
                      MatchCase{"NoPasswordAnythingTyped", "", "x", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

}  // namespace
