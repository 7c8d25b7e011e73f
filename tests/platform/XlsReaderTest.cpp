// The .xls reader against what other programs write: formula cells with their
// cached results, yes/no cells, times, and the 1904 date system.
#include "BiffWorkbook.h"
#include "platform/SheetReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QVariant text(const char* s) { return QString::fromUtf8(s); }

class XlsReaderTest : public ::testing::Test {
protected:
    platform::SheetTable read(const std::vector<QVariantList>& rows, const biff::Options& options = {}) {
        const QString file = QDir(dir_.path()).filePath(QStringLiteral("book%1.xls").arg(++count_));
        EXPECT_TRUE(biff::writeWorkbook(file, {{QStringLiteral("S"), rows}}, options));
        return platform::openSheetSource(file)->readTable(QStringLiteral("S"));
    }
    QTemporaryDir dir_;
    int count_ = 0;
};

// An amount column =B2*C2, a totals row, LibreOffice's TRUE/FALSE (stored as
// formulas), a text result and an error result.
TEST_F(XlsReaderTest, FormulaCellsBringTheirCachedResults) {
    const platform::SheetTable t =
        read({{text("品名"), text("数量"), text("单价"), text("金额"), text("已付"), text("备注")},
              {text("棉布"), 3.0, 8.0, biff::formula(24.0), biff::formula(true), biff::formula(text("红色"))},
              {text("麻布"), 2.0, 1.25, biff::formula(2.5), biff::formula(false), biff::formulaError()},
              {text("合计"), QVariant(), QVariant(), biff::formula(26.5), QVariant(), QVariant()}});
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0][3], QVariant(24.0));
    EXPECT_EQ(t.rows[0][4].typeId(), QMetaType::Bool);
    EXPECT_EQ(t.rows[0][4], QVariant(true));
    EXPECT_EQ(t.rows[0][5], text("红色"));
    EXPECT_EQ(t.rows[1][3], QVariant(2.5));
    EXPECT_EQ(t.rows[1][4], QVariant(false));
    EXPECT_TRUE(t.rows[1][5].isNull());  // #DIV/0! comes in empty
    EXPECT_EQ(t.rows[2][3], QVariant(26.5));
    EXPECT_TRUE(t.warnings.isEmpty()) << t.warnings.join("\n").toStdString();
}

TEST_F(XlsReaderTest, CellsThatCannotBeReadAreToldPerField) {
    const biff::Formula lost{text("丢失"), false, true};
    const platform::SheetTable t = read({{text("品名"), text("金额"), text("备注")},
                                         {text("棉布"), QVariant::fromValue(lost), QVariant::fromValue(lost)},
                                         {text("麻布"), QVariant::fromValue(lost), text("好")}});
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.rows[0][1].isNull());
    EXPECT_EQ(t.warnings,
              QStringList(QString::fromUtf8("工作表“S”中有3个单元格无法读取，将留空：“金额”列2个，“备注”列1个。")));
}

// Yes/no is a bool from .xls as from .xlsx; a time of day is the text hh:mm:ss.
TEST_F(XlsReaderTest, YesNoAndTimesHaveOneForm) {
    const platform::SheetTable t =
        read({{text("品名"), text("含税"), text("时间"), text("送货")},
              {text("棉布"), true, QTime(12, 30), QDateTime(QDate(2012, 6, 26), QTime(12, 30))},
              {text("麻布"), false, QTime(0, 0, 5), QDateTime(QDate(2012, 6, 26), QTime(0, 0))}});
    ASSERT_EQ(t.rows.size(), 2u);
    // (QVariant compares 1.0 equal to true: the type is what differs.)
    EXPECT_EQ(t.rows[0][1].typeId(), QMetaType::Bool);
    EXPECT_EQ(t.rows[0][1], QVariant(true));
    EXPECT_EQ(t.rows[1][1].typeId(), QMetaType::Bool);
    EXPECT_EQ(t.rows[1][1], QVariant(false));
    EXPECT_EQ(t.rows[0][2], text("12:30:00"));
    EXPECT_EQ(t.rows[1][2], text("00:00:05"));
    EXPECT_EQ(t.rows[0][3], QVariant(QDateTime(QDate(2012, 6, 26), QTime(12, 30))));
    EXPECT_EQ(t.rows[1][3].toDate(), QDate(2012, 6, 26));
}

TEST_F(XlsReaderTest, The1904DateSystemIsHonoured) {
    const platform::SheetTable t = read({{text("品名"), text("日期"), text("时间")},
                                         {text("棉布"), QDate(2012, 6, 26), QDateTime(QDate(2012, 6, 26), QTime(12, 30))}},
                                        biff::Options{true});
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][1].toDate(), QDate(2012, 6, 26));
    EXPECT_EQ(t.rows[0][2], QVariant(QDateTime(QDate(2012, 6, 26), QTime(12, 30))));
}

}  // namespace
