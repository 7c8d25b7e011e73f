// Capitals for amounts, SQL lookups, file names and alignment words.
#include "core/Globals.h"
#include "core/ModSub.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>

namespace {

// Checks the text helpers on fixed inputs and the SQL helpers against the database of the program
// folder. This wrapper fixes the layout used for most amounts: one blank after each place, units
// on, and a format that pads to six whole digits and two decimals. Refusals arrive as message
// boxes, so those tests script the messages and check them along with the empty result.
QString capital(const char* amount) {
    return ModSub::NumToCapital(QString::fromUtf8(amount), 1, true, QStringLiteral("000000.00"));
}

// The amount is formatted first and its digits are then spelled out, which is where the leading 零
// places come from. 1,234.505 becomes 001234.51: the comma is accepted and the half cent goes up.
// 0.995 carries into the whole part as 000001.00. Amounts longer than the format, such as
// 7654321.8, keep all their digits.
TEST(NumToCapitalTest, DeliveryNoteAmounts) {
    platform::ScriptedMessages messages;
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {
        {"4567.5", "零拾 零万 肆仟 伍佰 陆拾 柒圆 伍角 零分 "},
        {"100000", "壹拾 零万 零仟 零佰 零拾 零圆 零角 零分 "},
        {"7654321.8", "柒佰 陆拾 伍万 肆仟 叁佰 贰拾 壹圆 捌角 零分 "},
        {"0", "零拾 零万 零仟 零佰 零拾 零圆 零角 零分 "},
        {"1,234.505", "零拾 零万 壹仟 贰佰 叁拾 肆圆 伍角 壹分 "},
        {"0.995", "零拾 零万 零仟 零佰 零拾 壹圆 零角 零分 "},
        // 14 whole digits: the top digit has no unit left.
        {"12345678901234.56",
         "壹 贰万 叁仟 肆佰 伍拾 陆亿 柒仟 捌佰 玖拾 零万 壹仟 贰佰 叁拾 肆圆 伍角 陆分 "},
    };
    for (const auto& c : cases) EXPECT_EQ(capital(c.amount), QString::fromUtf8(c.text)) << c.amount;
    EXPECT_TRUE(messages.shown().empty());
}

// The second argument is the number of blanks after each place, the third switches the units on.
// 12.3 in format 0.00 is 12.30, so it gives four digits and the point itself is not written.
TEST(NumToCapitalTest, SpacingAndUnitsAreTheCallersChoice) {
    EXPECT_EQ(ModSub::NumToCapital("12.3", 0, false, "0.00"), QStringLiteral("壹贰叁零"));
    EXPECT_EQ(ModSub::NumToCapital("12.3", 2, true, "0.00"), QStringLiteral("壹拾  贰圆  叁角  零分  "));
    // Without a decimal point there are no place units.
    EXPECT_EQ(ModSub::NumToCapital("305", 0, true, "0"), QStringLiteral("叁零伍"));
}

// Fifteen whole digits are one too many, as fourteen still convert. The messages are scripted anew
// for each case, so the count of one shows that each refusal speaks exactly once.
TEST(NumToCapitalTest, AmountsWithoutACapitalFormAreRefusedAloud) {
    const struct {
        const char* amount;
        const char* message;
    } cases[] = {
        {"123456789012345", "数字不能超过亿！"},
        {"-5", "金额不能为负数，不能转换为大写！"},
        {"-0.01", "金额不能为负数，不能转换为大写！"},
        {"12元", "“12元”不是有效的金额，不能转换为大写！"},
    };
    for (const auto& c : cases) {
        platform::ScriptedMessages messages;
        EXPECT_EQ(capital(c.amount), QString()) << c.amount;
        ASSERT_EQ(messages.shown().size(), 1u) << c.amount;
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().title, AppTitle);
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
    }
}

TEST(CleanFileNameTest, RemovesWhatAFileNameCannotHold) {
    EXPECT_EQ(ModSub::CleanFileName(QStringLiteral("全棉\\布/料|A:B?C>D<E\"F*G")), QStringLiteral("全棉布料ABCDEF*G"));
}

// An unknown code gives an empty word, and an unknown word gives 0, the same code as 左.
TEST(AlignTest, WordsAndCodes) {
    EXPECT_EQ(ModSub::AlignText(0), QStringLiteral("左"));
    EXPECT_EQ(ModSub::AlignText(1), QStringLiteral("中"));
    EXPECT_EQ(ModSub::AlignText(2), QStringLiteral("右"));
    EXPECT_EQ(ModSub::AlignText(3), QString());
    EXPECT_EQ(ModSub::AlignValue(QStringLiteral("右")), 2);
    EXPECT_EQ(ModSub::AlignValue(QStringLiteral("中")), 1);
    EXPECT_EQ(ModSub::AlignValue(QStringLiteral("上")), 0);
}

class ModSubDatabaseTest : public testing_support::ProgramFolderTest {};

// No matching row and a Null field both come back as an empty string, so a caller cannot tell them
// apart. The update has no condition, so whichever row is read first holds Null.
TEST_F(ModSubDatabaseTest, GetSQLValueFirstFieldOrEmpty) {
    EXPECT_EQ(ModSub::GetSQLValue("Select UserName from RsUser where UserNo=?", {"001"}), QStringLiteral("ADMIN"));
    EXPECT_EQ(ModSub::GetSQLValue("Select UserName from RsUser where UserNo='999'"), QString());
    Conn.execute("Update RsUser Set ReadMe=Null");
    EXPECT_EQ(ModSub::GetSQLValue("Select ReadMe from RsUser"), QString());
}

// The pairs serve both as the search and as the values of the new row. A doubled quote inside a
// text value stands for one, so 'O''Brien' is stored as O'Brien.
TEST_F(ModSubDatabaseTest, EnsureRowAddsOnlyWhenMissing) {
    ModSub::EnsureRow("BS_MaterialImage", "RsID=7");
    ModSub::EnsureRow("BS_MaterialImage", "RsID=7");
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_MaterialImage where RsID=7").toInt(), 1);
    ModSub::EnsureRow("BS_Base", "cType='送货人',Item1='O''Brien'");
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_Base where Item1=?", {"O'Brien"}).toInt(), 1);
}

// Each pair must be a column name, an equals sign and a single value: 1=1 has no column name and
// RsID has no value. The table name is checked as well. The unchanged counts show that nothing ran
// before the throw.
TEST_F(ModSubDatabaseTest, EnsureRowTakesNoSqlFromItsPairs) {
    const int before = Conn.scalar("Select Count(*) from BS_MaterialImage").toInt();
    for (const char* pairs : {"RsID=1 or 1=1", "RsID=1; delete from RsUser", "1=1", "RsID"})
        EXPECT_THROW(ModSub::EnsureRow("BS_MaterialImage", pairs), platform::DbError) << pairs;
    EXPECT_THROW(ModSub::EnsureRow("RsUser where 1=1 --", "ID=1"), platform::DbError);
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_MaterialImage").toInt(), before);
    EXPECT_EQ(Conn.scalar("Select Count(*) from RsUser").toInt(), 1);
}

TEST_F(ModSubDatabaseTest, FillComboReplacesTheList) {
    Conn.execute("Insert into RsUser (UserNo, UserName) values ('002', 'BETTY')");
    QComboBox combo;
    combo.addItem("old");
    ModSub::FillCombo(&combo, "Select UserName from RsUser Order by UserName");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("ADMIN"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("BETTY"));
}

}  // namespace
