// Rows that repeat the text of the row above share it; each row still reads and
// changes as its own.
#include "core/Globals.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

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

}  // namespace
