// The checks one fabric row must pass, for the dialog and the import alike.
#include "core/Globals.h"
#include "framework/clsVsGrid.h"
#include "masterdata/FabricRecords.h"
#include "platform/Grid.h"
#include "tests/support/TestSupport.h"

namespace {

using masterdata::CheckFabricGridRow;
using masterdata::CheckFabricRow;
using masterdata::FabricRow;

// Holds one stored fabric, against which the name and spec of the rows under test are compared.
class FabricRecordsTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The ID is fixed at 5, so that a test can pass 5 as the fabric being edited or put it
        // into a grid's ID column.
        Conn.execute("insert into BS_Material (ID, mSort, mName, mSpec, Unit, InUnit, mRate) "
                     "values (5, '棉布', '府绸', '40S', '米', '码', 1.0936)");
    }
    // The class defaults to 棉布, so a case names it just when the class is what it tests.
    static FabricRow row(const char* name, const char* spec, const char* unit, const char* inUnit, double rate,
                         const char* sort = "棉布") {
        FabricRow r;
        r.mName = QString::fromUtf8(name);
        r.mSpec = QString::fromUtf8(spec);
        r.Unit = QString::fromUtf8(unit);
        r.InUnit = QString::fromUtf8(inUnit);
        r.mRate = rate;
        r.mSort = QString::fromUtf8(sort);
        return r;
    }
};

// The checks stop at the first refusal, and the field returned with it tells the caller which box
// or column it concerns.
TEST_F(FabricRecordsTest, ARowIsRefusedForTheFirstThingMissingOrWrong) {
    const QString repeated = QStringLiteral("品    名:府绸\r\n规    格:40S，在数据库存在相同值，请重输入！");
    const QString noRate = QStringLiteral("单位与计价单位不同，换算比率必须大于零，请输入数据!");
    const struct {
        const char* what;
        FabricRow row;
        // The ID of the fabric being edited, 0 for a new one. 府绸 40S is refused with 0 but
        // accepted with 5, since a fabric does not repeat itself.
        qint64 ownId;
        QString message;  // "" for accepted
        QString field;
    } cases[] = {
        {"no name", row("  ", "", "米", "米", 0), 0, QStringLiteral("品    名不能为空，请输入数据!"), "mName"},
        {"no class", row("平纹", "", "米", "米", 0, ""), 0, QStringLiteral("分    类不能为空，请输入数据!"), "mSort"},
        {"no unit", row("平纹", "", "", "米", 1), 0, QStringLiteral("单    位不能为空，请输入数据!"), "Unit"},
        {"no pricing unit", row("平纹", "", "米", "", 0), 0, QStringLiteral("计价单位不能为空，请输入数据!"), "InUnit"},
        {"name and spec of another", row("府绸", "40S", "米", "米", 0), 0, repeated, "mName"},
        {"the same, blanks around", row(" 府绸 ", "40S ", "米", "米", 0), 0, repeated, "mName"},
        {"the same fabric being edited", row("府绸", "40S", "米", "码", 1.0936), 5, "", ""},
        {"same name, another spec", row("府绸", "60S", "米", "米", 0), 0, "", ""},
        {"units differ, no rate", row("平纹", "", "米", "码", 0), 0, noRate, "mRate"},
        {"units differ, rate below 0", row("平纹", "", "米", "码", -2), 0, noRate, "mRate"},
        {"units differ, a rate", row("平纹", "", "米", "码", 1.0936), 0, "", ""},
        {"one unit, no rate needed", row("平纹", "", "米", "米", 0), 0, "", ""},
        {"one unit in other case", row("平纹", "", "kg", " KG", 0), 0, "", ""},
    };
    // The checks leave the table as it is, so these cases do not depend on their order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const masterdata::FabricRefusal refusal = CheckFabricRow(c.row, c.ownId);
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.field, c.field);
    }
}

TEST_F(FabricRecordsTest, TheImportChecksEachGridRowAndCatchesARepeatWithinTheSheet) {
    QWidget form;
    platform::Grid view(&form);
    clsVsGrid grid;
    grid.InitGrid(&view);
    // One header row and four data rows.
    grid.Rows(5);
    grid.Cols(11);
    grid.FixedCols(2);
    // The keys tie column numbers to fields, and the checks find their values through them. The
    // second column has no key, being the running number.
    grid.ColsKey("id,,mSort,mSort2,mname,mSpec,mWide,Unit,InUnit,mRate,Remark");
    grid.ColTypeList("n,,c,c,c,c,n,c,c,n,c");
    // A * in the ID column marks a new fabric; a number, as in row 4, is the stored fabric the row
    // belongs to.
    grid.RowTexts(1, "*,1,棉布,,府绸,40S,150,米,码,1.0936,");
    grid.RowTexts(2, "*,2,棉布,,卡其,,150,米,码,,");
    grid.RowTexts(3, "*,3,棉布,,卡其,,150,米,码,0.9,");
    grid.RowTexts(4, "5,4,棉布,,府绸,40S,150,米,码,1.0936,");

    EXPECT_EQ(CheckFabricGridRow(grid, 1).field, "mName");  // the stored fabric 5
    EXPECT_EQ(CheckFabricGridRow(grid, 2).field, "mRate");  // an empty rate where the units differ
    EXPECT_FALSE(CheckFabricGridRow(grid, 3).refused());
    EXPECT_FALSE(CheckFabricGridRow(grid, 4).refused());  // fabric 5's own row

    // The whole import at once: the first refused row, with its reason.
    int bad = 0;
    // The second argument is the row to start from. Starting at 1 stops at the repeat of fabric 5,
    // starting at 2 passes over it and stops at the missing rate.
    EXPECT_EQ(masterdata::CheckFabricGridRows(grid, 1, &bad).field, "mName");
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(masterdata::CheckFabricGridRows(grid, 2, &bad).field, "mRate");
    EXPECT_EQ(bad, 2);
    EXPECT_FALSE(masterdata::CheckFabricGridRows(grid, 3, &bad).refused());
    // With nothing refused the row number becomes -1, so the 2 from the call before does not
    // linger.
    EXPECT_EQ(bad, -1);
    // A sheet naming one fabric twice is refused at its second row, before
    // anything is stored ...
    grid.RowTexts(4, "*,4,棉布,,卡其, ,150,米,码,0.9,");
    // Row 4 has a blank as its spec and row 3 has none. Trimmed, both are empty, so the two rows
    // name the same fabric.
    EXPECT_EQ(masterdata::CheckFabricGridRows(grid, 3, &bad).message,
              QStringLiteral("品    名:卡其\r\n规    格:，在数据库存在相同值，请重输入！"));
    EXPECT_EQ(bad, 4);
    // ... and row by row once the row above it was stored.
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, Unit, InUnit, mRate) "
                 "values ('棉布', '卡其', '', '米', '码', 0.9)");
    // This check compares with the stored fabrics, so row 3, accepted before, is refused now that
    // 卡其 is in the table.
    EXPECT_EQ(CheckFabricGridRow(grid, 3).field, "mName");

    // Two rows of one sheet naming one fabric in different case repeat it: the
    // columns compare without case.
    grid.RowTexts(1, "*,1,棉布,,Poplin,40s,150,米,米,,");
    // Both rows use 米 twice and need no rate, so the repeated name is what gets the second one
    // refused.
    grid.RowTexts(2, "*,2,棉布,,POPLIN,40S,150,米,米,,");
    EXPECT_EQ(masterdata::CheckFabricGridRows(grid, 1, &bad).field, "mName");
    EXPECT_EQ(bad, 2);
    EXPECT_FALSE(masterdata::FabricImportRowCheck(grid, 2).isEmpty());
}

TEST_F(FabricRecordsTest, TheProposedPictureNameHoldsNoCharacterAFileNameCannot) {
    // The slash leaves 府绸A, and from the spec the colon, quotes, bar, angle brackets, question
    // mark and backslash go, which leaves 40S123.
    EXPECT_EQ(masterdata::PictureFileName("府绸/A", "40S:\"1\"|2<3>?\\"), QStringLiteral("府绸A40S123"));
}

}  // namespace
