// Number, date, size and text routines shared by every form.
#include "core/Module1.h"

#include <gtest/gtest.h>

namespace {

// `pad` keeps trailing zeros up to `decimals`: 12.5 with two decimals gives "12.50" padded and
// "12.5" otherwise.
struct FormatCase {
    double value;
    int decimals;
    bool pad;
    const char* text;
};

// Zero gives an empty text, padded or not, but a value that merely rounds to zero gives "0", as
// -0.001 does. With no decimals the value goes down to the next whole number, so 3.7 gives "3" and
// -3.7 gives "-4". With decimals a half goes away from zero: -12.345 becomes "-12.35". At 1e15 the
// text changes to exponent form.
TEST(FormatNumTest, Table) {
    const FormatCase cases[] = {
        {0, 2, false, ""},          {0, 6, true, ""},
        {5, 2, false, "5"},         {0.5, 2, false, "0.5"},
        {12.5, 2, false, "12.5"},   {12.5, 2, true, "12.50"},
        {3.14159, 4, false, "3.1416"}, {2.0004, 3, false, "2"},
        {2.0004, 3, true, "2.000"}, {3.7, 0, false, "3"},
        {-3.7, 0, false, "-4"},     {-12.345, 2, false, "-12.35"},
        {0.1, 6, false, "0.1"},     {0.1 + 0.2, 6, false, "0.3"},
        // Rounded as written, half away from zero, not as its binary form lies.
        {2.675, 2, false, "2.68"},  {99.995, 2, false, "100"},
        {-0.001, 2, false, "0"},
        // The double itself, never single precision: the cents survive.
        {1456789.89, 2, false, "1456789.89"}, {1456789.89, 6, false, "1456789.89"},
        // Whole numbers keep every digit.
        {98765432, 2, false, "98765432"}, {10000000, 2, false, "10000000"},
        {-250, 2, false, "-250"},   {1e15, 2, false, "1E+15"},
        {123456789012.34, 2, false, "123456789012.34"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Module1::FormatNum(c.value, c.decimals, c.pad), QString::fromUtf8(c.text))
            << c.value << " with " << c.decimals << (c.pad ? " padded" : "");
}

// The sign of the count is ignored, so 1 and -1 both go back one month. Years are crossed as
// needed: fourteen months before May 2024 is March 2023. Starting on the 31st does no harm,
// because the result is the first of the month.
TEST(FirstDayOfMonthTest, MonthsBackwardWhateverTheSign) {
    const QDate mid(2024, 3, 15);
    EXPECT_EQ(Module1::FirstDayOfMonth(mid, 0), QDate(2024, 3, 1));
    EXPECT_EQ(Module1::FirstDayOfMonth(mid, 1), QDate(2024, 2, 1));
    EXPECT_EQ(Module1::FirstDayOfMonth(mid, -1), QDate(2024, 2, 1));
    EXPECT_EQ(Module1::FirstDayOfMonth(QDate(2024, 1, 31), 1), QDate(2023, 12, 1));
    EXPECT_EQ(Module1::FirstDayOfMonth(QDate(2024, 5, 31), 14), QDate(2023, 3, 1));
}

// Each bound is parsed by itself and dropped when it is not a real date, such as 30 February. The
// SQL is built from the parsed date, written as yyyy/MM/dd, so typed text does not get into the
// query. With no valid bound the result is empty and can be appended to a query as it is. A lone
// lower bound ends in a blank.
TEST(DateRangeSQLTest, ValidDatesOnly) {
    const struct {
        const char* from;
        const char* to;
        const char* sql;
    } cases[] = {
        {"2024/05/01", "2024/05/31", " and MakeDate>=#2024/05/01# and MakeDate<=#2024/05/31#"},
        {"2024-5-1", "not a date", " and MakeDate>=#2024/05/01# "},
        {"", "2024.06.30", " and MakeDate<=#2024/06/30#"},
        {"2024/02/30", "", ""},
        {"'; drop table RsUser --", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module1::DateRangeSQL("MakeDate", QString::fromUtf8(c.from), QString::fromUtf8(c.to)),
                  QString::fromUtf8(c.sql))
            << c.from << " / " << c.to;
}

// The text is cut at the first separator only, so the second part of "a|b|c" is "b|c". When the
// separator is empty or not found, both halves are the whole text; a caller cannot tell this from
// a real part.
TEST(StrPartTest, BeforeAndAfterTheFirstSeparator) {
    const QString rule = QStringLiteral("AO|已入库");
    EXPECT_EQ(Module1::StrPart(rule, "|", true), QStringLiteral("AO"));
    EXPECT_EQ(Module1::StrPart(rule, "|", false), QStringLiteral("已入库"));
    EXPECT_EQ(Module1::StrPart("a|b|c", "|", false), QStringLiteral("b|c"));
    EXPECT_EQ(Module1::StrPart("no bar", "|", true), QStringLiteral("no bar"));
    EXPECT_EQ(Module1::StrPart("no bar", "|", false), QStringLiteral("no bar"));
    EXPECT_EQ(Module1::StrPart("a|b", "", true), QStringLiteral("a|b"));
    EXPECT_EQ(Module1::StrPart("aXb", "x", true), QStringLiteral("aXb"));  // case counts
}

// The unit is chosen from the byte count before rounding. 1048575 is one byte short of a megabyte,
// so it stays in KB and rounds to "1024.0 KB". KB has one decimal and MB has two.
TEST(FileSizeTextTest, Boundaries) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{512, "512 Byte"}, {1023, "1023 Byte"}, {1024, "1.0 KB"}, {1536, "1.5 KB"},
                 {1048575, "1024.0 KB"}, {3145728, "3.00 MB"}};
    for (const auto& c : cases) EXPECT_EQ(Module1::FileSizeText(c.bytes), QString::fromUtf8(c.text));
}

}  // namespace
