// Rows that repeat the text of the row above share it; each row still reads and
// changes as its own.
#include "core/Globals.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <limits>
#include <vector>

namespace {

class RepeatedText : public testing_support::ProgramFolderTest {};

TEST_F(RepeatedText, SharedTextsReadAndChangeRowByRow) {
    for (const char* name : {"全棉布", "全棉布", "全棉布", "涤纶", "全棉布"})
        Conn.execute("insert into BS_Material (mName, mSpec) values (?, '40x40')", {QString::fromUtf8(name)});
    platform::Recordset rs;
    rs.open("Select ID, mName, mSpec from BS_Material order by ID", Conn);
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) names << rs.text("mName") + rs.text("mSpec");
    EXPECT_EQ(names, (QStringList{"全棉布40x40", "全棉布40x40", "全棉布40x40", "涤纶40x40", "全棉布40x40"}));
    // Changing the middle one of three equal texts leaves its neighbours as they were.
    rs.setAbsolutePosition(2);
    rs.setValue("mName", QStringLiteral("亚麻"));
    rs.update();
    names.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << rs.text("mName");
    EXPECT_EQ(names, (QStringList{"全棉布", "亚麻", "全棉布", "涤纶", "全棉布"}));
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_Material where mName='全棉布'").toInt(), 3);
    rs.requery();
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.text("mName"), "全棉布");
}

// The quick look a report load takes: a shared text key always means the same
// text, numbers come as numbers, and a yes/no field or a pending edit is left to
// the full reading.
TEST_F(RepeatedText, QuickCellsShareKeysOnlyForTheSameText) {
    Conn.execute("CREATE TABLE T_Quick (ID INTEGER PRIMARY KEY AUTOINCREMENT, mName TEXT COLLATE NOCASE,"
                 " mOk YESNO INTEGER NOT NULL DEFAULT 0, mNum REAL NOT NULL DEFAULT 0, mCount INTEGER)");
    for (const char* name : {"棉", "棉", "麻", "棉", "A", "a"})
        Conn.execute("insert into T_Quick (mName, mOk, mNum, mCount) values (?, -1, 2.5, 3)",
                     {QString::fromUtf8(name)});
    platform::Recordset rs;
    rs.open("Select ID, mName, mOk, mNum, mCount from T_Quick order by ID", Conn);
    using Quick = platform::Recordset::QuickCell;
    std::vector<Quick> keys;
    QStringList texts;
    for (; !rs.eof(); rs.moveNext()) {
        keys.push_back(rs.quickCell(1));
        texts << rs.text("mName");
        EXPECT_EQ(rs.quickCell(2).kind, Quick::Other);
        EXPECT_EQ(rs.quickCell(3).kind, Quick::Number);
        EXPECT_EQ(rs.quickCell(3).number, 2.5);
        EXPECT_EQ(rs.quickCell(4).number, 3.0);
    }
    EXPECT_EQ(rs.quickCell(1).kind, Quick::Other);  // past the last record
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].textKey, keys[1].textKey);  // neighbours with the same text
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = 0; j < keys.size(); ++j)
            if (keys[i].kind == Quick::Text && keys[i].textKey == keys[j].textKey) EXPECT_EQ(texts[i], texts[j]);
    EXPECT_NE(keys[4].textKey, keys[5].textKey);  // equal without regard to case, yet other bytes

    rs.moveFirst();
    rs.setValue("mName", QStringLiteral("绸"));
    EXPECT_EQ(rs.quickCell(1).kind, Quick::Other);
    rs.update();
    EXPECT_NE(rs.quickCell(1).textKey, keys[1].textKey);
}

// Every value is kept in 8 bytes: integers past 48 bits, negative ones, infinity
// and values of mixed kinds in one column all read back as they were stored.
TEST_F(RepeatedText, StoredValuesReadBackInTheirKinds) {
    const QVariantList values = {qlonglong(0),          qlonglong(-1),          qlonglong(140737488355327),
                                 qlonglong(-140737488355328), qlonglong(140737488355328),
                                 qlonglong(-9223372036854775807LL - 1), qlonglong(9223372036854775807LL),
                                 2.5,                   -0.125,                 1e300,
                                 QString("棉"),         QString(""),            QVariant(),
                                 QByteArray("\0\1x", 3)};
    Conn.execute("CREATE TABLE T_Kinds (ID INTEGER PRIMARY KEY AUTOINCREMENT, v)");
    for (const QVariant& v : values) Conn.execute("insert into T_Kinds (v) values (?)", {v});
    platform::Recordset rs;
    rs.open("Select v, -1e999 as inf from T_Kinds order by ID", Conn);
    for (const QVariant& v : values) {
        ASSERT_FALSE(rs.eof());
        const QVariant got = rs.value(0);
        EXPECT_EQ(got.isNull(), v.isNull()) << v.toString().toStdString();
        if (!v.isNull()) EXPECT_EQ(got, v) << v.toString().toStdString();
        EXPECT_EQ(rs.value(1).toDouble(), -std::numeric_limits<double>::infinity());
        rs.moveNext();
    }
}

// Equal texts of a column are kept once even when other texts come between, and
// the rows a grid keeps stay readable, unchanged, after the recordset opens another query.
TEST_F(RepeatedText, StoredRowsAreSharedAndOutliveTheRecordset) {
    for (const char* name : {"全棉布", "涤纶", "全棉布", "亚麻", "涤纶"})
        Conn.execute("insert into BS_Material (mName, mWide) values (?, 150)", {QString::fromUtf8(name)});
    platform::Recordset rs;
    rs.open("Select mName, mWide from BS_Material order by ID", Conn);
    std::vector<quint64> keys;
    for (; !rs.eof(); rs.moveNext()) keys.push_back(rs.quickCell(0).textKey);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0], keys[2]);
    EXPECT_EQ(keys[1], keys[4]);
    EXPECT_NE(keys[0], keys[1]);

    const std::shared_ptr<const platform::StoredRows> kept = rs.storedRows();
    rs.open("Select 'other' as mName", Conn);
    EXPECT_EQ(rs.text("mName"), "other");
    ASSERT_EQ(kept->rows(), 5);
    EXPECT_EQ(kept->value(3, 0).toString(), QStringLiteral("亚麻"));
    EXPECT_EQ(kept->value(4, 1).toDouble(), 150.0);
    rs.close();
    EXPECT_EQ(kept->value(0, 0).toString(), QStringLiteral("全棉布"));
}

// Text and date columns keep each row's value in 4 bytes, as the number of an
// entry the rows of one text share: every kind of value such a column can hold
// still reads back as stored, and a changed row changes alone.
TEST_F(RepeatedText, TextColumnsKeepEveryValueTheyCanHold) {
    const QString longText(70000, QChar(u'棉'));
    const QVariantList values = {QString("棉"), QString(""),      QVariant(),      QString("棉"),
                                 longText,      QString("涤纶"),  QString("棉"),   QByteArray("\0\1x", 3),
                                 2.5,           QString(""),      QVariant(),      longText};
    Conn.execute("CREATE TABLE T_Narrow (ID INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT, d DATE TEXT, n REAL)");
    for (int i = 0; i < values.size(); ++i)
        Conn.execute("insert into T_Narrow (t, d, n) values (?, ?, ?)",
                     {values[i], i % 3 ? QVariant(QDate(2026, 12, i + 1)) : QVariant(), i + 0.5});
    platform::Recordset rs;
    rs.open("Select ID, t, d, n from T_Narrow order by ID", Conn);
    auto expectRow = [&](int i, const QVariant& t) {
        rs.setAbsolutePosition(i + 1);
        const QVariant got = rs.value("t");
        EXPECT_EQ(got.isNull(), t.isNull()) << i;
        if (t.typeId() == QMetaType::Double) EXPECT_EQ(got.toString(), QStringLiteral("2.5")) << i;
        else if (!t.isNull()) EXPECT_EQ(got, t) << i;
        EXPECT_EQ(rs.value("d"), i % 3 ? QVariant(QDate(2026, 12, i + 1)) : QVariant()) << i;
        EXPECT_EQ(rs.number("n"), i + 0.5) << i;
    };
    for (int i = 0; i < values.size(); ++i) expectRow(i, values[i]);

    // Rows 1 and 4 shared "棉": changing one leaves the other; Null and "" stay apart.
    const QVariantList changes = {QString("亚麻"), QVariant(), QString(""), QString("棉")};
    const int rows[] = {0, 3, 4, 2};
    for (int k = 0; k < 4; ++k) {
        rs.setAbsolutePosition(rows[k] + 1);
        rs.setValue("t", changes[k]);
        rs.update();
    }
    QVariantList expected = values;
    for (int k = 0; k < 4; ++k) expected[rows[k]] = changes[k];
    for (int i = 0; i < values.size(); ++i) expectRow(i, expected[i]);
    rs.requery();
    for (int i = 0; i < values.size(); ++i) expectRow(i, expected[i]);
}

}  // namespace
