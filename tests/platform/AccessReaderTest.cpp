// The Access reader against values libmdb formats badly: singles with float
// noise, dates outside the range it formats.
#include "JetDatabase.h"
#include "platform/SheetReader.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AccessReaderTest : public ::testing::Test {
protected:
    // Writes the table into a new database and reads it back through the same entry point as any
    // sheet source. The counter gives each call its own file name within one test.
    platform::SheetTable read(const jet::Table& table) {
        const QString file = QDir(dir_.path()).filePath(QStringLiteral("db%1.mdb").arg(++count_));
        EXPECT_TRUE(jet::writeDatabase(file, {table}));
        return platform::openSheetSource(file)->readTable(table.name);
    }
    QTemporaryDir dir_;
    int count_ = 0;
};

TEST_F(AccessReaderTest, SinglesComeInByTheirShortestDecimalForm) {
    // As a float 0.15 widens to about 0.150000006, so a plain conversion would not equal the
    // double 0.15. 16777216 is 2 to the 24th, where singles stop holding every whole number.
    const QList<double> values{0.15, 0.1, 1.7, 123.45, 3.0, -2.2, 1e-5, 16777216.0};
    jet::Table t{QStringLiteral("单价"), {{QStringLiteral("价格"), jet::Single}}, {}};
    for (double v : values) t.rows.push_back({QVariant(static_cast<float>(v))});
    // An empty cell must come back as null and not as 0.
    t.rows.push_back({QVariant()});
    const platform::SheetTable read = this->read(t);
    ASSERT_EQ(read.rows.size(), static_cast<size_t>(values.size() + 1));
    // Compared without tolerance: the reader must hit the very double that the short decimal form
    // stands for.
    for (int i = 0; i < values.size(); ++i) EXPECT_EQ(read.rows[i][0].toDouble(), values[i]) << values[i];
    EXPECT_TRUE(read.rows.back()[0].isNull());
}

// Access holds the years 100 to 9999; beyond them a value is damage, left empty
// and counted for the user.
TEST_F(AccessReaderTest, DatesOutsideWhatLibmdbFormatsAreConvertedOrTold) {
    // The dates cover both edges: 1898 and 632 lie before Access's day zero, 1899-12-30, and so
    // have negative day numbers; row d is the last second of 9999. The numbers 1e12 and -1e7 are
    // days far outside the calendar on either side.
    const platform::SheetTable t =
        read({QStringLiteral("日期表"),
              {{QStringLiteral("名称"), jet::Text}, {QStringLiteral("日期"), jet::DateTime}},
              {{QStringLiteral("a"), QDate(9999, 12, 31)},
               {QStringLiteral("b"), QDate(1898, 3, 1)},
               {QStringLiteral("c"), QDate(632, 6, 8)},
               {QStringLiteral("d"), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
               {QStringLiteral("e"), QDate(2024, 5, 1)},
               {QStringLiteral("f"), 1e12},
               {QStringLiteral("g"), -1e7}}});
    ASSERT_EQ(t.rows.size(), 7u);
    // A date without a time comes back as a QDate, one with a time as a QDateTime.
    EXPECT_EQ(t.rows[0][1], QVariant(QDate(9999, 12, 31)));
    EXPECT_EQ(t.rows[1][1], QVariant(QDate(1898, 3, 1)));
    EXPECT_EQ(t.rows[2][1], QVariant(QDate(632, 6, 8)));
    EXPECT_EQ(t.rows[3][1], QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))));
    EXPECT_EQ(t.rows[4][1], QVariant(QDate(2024, 5, 1)));
    EXPECT_TRUE(t.rows[5][1].isNull());
    EXPECT_TRUE(t.rows[6][1].isNull());
    // Both damaged values stand in one column, so the total and the column's count are each 2.
    EXPECT_EQ(t.warnings, QStringList(QString::fromUtf8("表“日期表”中有2个日期无法识别，将留空：“日期”列2个。")));
}

// Access 97 (Jet 3) keeps text in a code page: the one its header names, else
// that of Chinese Windows.
TEST_F(AccessReaderTest, Jet3TextIsDecodedWithTheFilesCodePage) {
    // The first case writes 0 as the code page, so the reader has to fall back; the other two name
    // theirs. With 1252 the accented letters would come out wrong if the fallback were used for
    // every file.
    const struct {
        jet::Options options;
        const char* table;
        const char* name;
        const char* value;
    } cases[] = {
        {{true, 0, "CP936"}, "客户", "客户名称", "泓岚布行（绸缎）"},
        {{true, 936, "CP936"}, "供应商", "名称", "张三布庄"},
        {{true, 1252, "CP1252"}, "Kunden", "Kunde", "Café Müller"},
    };
    for (const auto& c : cases) {
        const QString file = QDir(dir_.path()).filePath(QStringLiteral("jet3-%1.mdb").arg(++count_));
        const QString field = QString::fromUtf8(c.name);
        ASSERT_TRUE(jet::writeDatabase(
            file,
            {{QString::fromUtf8(c.table), {{field, jet::Text}, {QStringLiteral("n"), jet::Long}},
              {{QString::fromUtf8(c.value), 7}}}},
            c.options));
        const auto source = platform::openSheetSource(file);
        const QString table = QString::fromUtf8(c.table);
        // The table name is checked before the table is read, as it is stored in the code page
        // too.
        ASSERT_TRUE(source->tableNames().contains(table)) << source->tableNames().join(",").toStdString();
        const platform::SheetTable t = source->readTable(table);
        EXPECT_EQ(t.fields, QStringList({field, QStringLiteral("n")}));
        ASSERT_EQ(t.rows.size(), 1u) << c.value;
        EXPECT_EQ(t.rows[0][0].toString(), QString::fromUtf8(c.value));
        // The number beside the text shows that decoding the text leaves the other column intact.
        EXPECT_EQ(t.rows[0][1].toDouble(), 7.0);
    }
}

}  // namespace
