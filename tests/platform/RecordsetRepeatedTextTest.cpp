// Rows that repeat the text of the row above share it; each row still reads and
// changes as its own.
#include "core/Globals.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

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

}  // namespace
