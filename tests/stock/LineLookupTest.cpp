// The drop-downs and the fabric lookup of a document line, on a bare lines grid.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "core/Module1.h"
#include "framework/clsVsGrid.h"
#include "masterdata/FrmBMaterialAdd.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "stock/LineLookup.h"
#include "tests/support/TestSupport.h"

#include <QWidget>

namespace {

// The purchase lines grid's columns.
const char* kKeys = "id,MxCode,,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,mNum,Unit,InNum,InUnit,Price,mSum";

class LineLookup : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        view = new platform::Grid(&form);
        grid.InitGrid(view);
        grid.Rows(5);
        grid.Cols(17);
        grid.FixedCols(3);
        grid.ColsKey(QString::fromLatin1(kKeys));
        grid.Row(1);
    }
    void addFabric(const QString& name, const QString& spec, double wide, const QString& unit = "米",
                   const QString& inUnit = "码", const QString& sort = "棉类") {
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) "
                     "values (?,?,?,?,?,?,1.0936)",
                     {sort, name, spec, wide, unit, inUnit});
    }
    void openMaterials() { RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn); }
    int col(const char* key) const { return grid.KeyToCol(QString::fromLatin1(key)); }
    QString cell(const char* key) const { return grid.TextMatrix(1, col(key)); }
    void type(const char* key, const QString& text) {
        grid.Col(col(key));
        grid.TextMatrix(1, col(key), text);
    }
    // The entries of the list the cell was given: the shown fields of each.
    QStringList entries() const { return grid.ComboList().mid(1).split(u'|'); }

    QWidget form;
    platform::Grid* view = nullptr;
    clsVsGrid grid;
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
};

TEST_F(LineLookup, AnEmptyCatalogueGivesNoListAndFillsNothing) {
    openMaterials();
    grid.Col(col("mName"));
    ModSub::SetGridComboList(grid, &RsMaterial, "mName", false);
    EXPECT_TRUE(grid.ComboList().isEmpty());
    type("mName", "府绸");
    const ModSub::LineFill fill = ModSub::FillGridMaterial(grid, &RsMaterial, QString());
    EXPECT_TRUE(fill.looked);
    EXPECT_FALSE(fill.found);
    EXPECT_TRUE(cell("Unit").isEmpty());
}

TEST_F(LineLookup, NamesListEveryFabricAndSpecsOnlyThoseOfTheLinesName) {
    addFabric("府绸", "40S", 150);
    addFabric("府绸", "60S", 160);
    addFabric("O'Neil", "20S", 140);
    openMaterials();
    grid.Col(col("mName"));
    ModSub::SetGridComboList(grid, &RsMaterial, "mName", false);
    ASSERT_TRUE(grid.ComboList().startsWith('|'));  // editable: a new name may be typed
    EXPECT_EQ(entries().size(), 3);
    EXPECT_TRUE(grid.ComboList().contains("*")) << grid.ComboList().toStdString();

    type("mName", "府绸");
    grid.Col(col("mSpec"));
    ModSub::SetGridComboList(grid, &RsMaterial, "mSpec", false);
    const QString specs = grid.ComboList();
    EXPECT_EQ(entries().size(), 2) << specs.toStdString();
    EXPECT_TRUE(specs.contains("40S") && specs.contains("60S"));
    EXPECT_FALSE(specs.contains("20S"));
    EXPECT_TRUE(RsMaterial.filter().isEmpty());

    // A quote in the name is a character like any other.
    type("mName", "O'Neil");
    grid.Col(col("mSpec"));
    ModSub::SetGridComboList(grid, &RsMaterial, "mSpec", false);
    EXPECT_EQ(entries().size(), 1);
    EXPECT_TRUE(grid.ComboList().contains("20S"));

    // Other columns get no list.
    grid.ComboList(QString());
    grid.Col(col("mWide"));
    ModSub::SetGridComboList(grid, &RsMaterial, "mWide", false);
    EXPECT_TRUE(grid.ComboList().isEmpty());
}

TEST_F(LineLookup, ColoursComeFromTheStockRowsOfTheLinesNameAndSpec) {
    Conn.execute("insert into SH_Stock (mName, mSpec, mColor, mNum) values "
                 "('府绸','40S','红',10),('府绸','40S','蓝',5),('府绸','60S','黑',3)");
    platform::Recordset stock;
    stock.open("Select * from SH_Stock Order by mName,mSpec,mColor", Conn);
    type("mName", "府绸");
    type("mSpec", "40S");
    grid.Col(col("mColor"));
    ModSub::SetGridComboList(grid, &stock, "mColor", true);
    EXPECT_EQ(entries().size(), 2);
    EXPECT_TRUE(grid.ComboList().contains("红") && grid.ComboList().contains("蓝"));
    EXPECT_FALSE(grid.ComboList().contains("黑"));
    // Without colour the colour column has no list.
    grid.ComboList(QString());
    ModSub::SetGridComboList(grid, &stock, "mColor", false);
    EXPECT_TRUE(grid.ComboList().isEmpty());
}

TEST_F(LineLookup, AChosenEntryFillsTheLineFromItsRecordEvenWhenNamesRepeat) {
    addFabric("府绸", "40S", 150, "米", "码");
    addFabric("府绸", "60S", 160, "米", "米", "化纤");
    openMaterials();
    const qint64 second = Conn.scalar("select ID from BS_Material where mSpec='60S'").toLongLong();
    type("mColor", "红");
    type("mName", "府绸");
    const ModSub::LineFill fill = ModSub::FillGridMaterial(grid, &RsMaterial, QString::number(second));
    EXPECT_TRUE(fill.found);
    EXPECT_EQ(cell("mSpec"), "60S");
    EXPECT_EQ(cell("mWide"), "160");
    EXPECT_EQ(cell("Unit"), "米");
    EXPECT_EQ(cell("InUnit"), "米");
    // Fabric records carry no colour of their own.
    EXPECT_TRUE(cell("mColor").isEmpty());
}

TEST_F(LineLookup, TypedNameAndSpecAreFoundWithBlanksAtTheirEnds) {
    addFabric("府绸", "40S", 150);
    addFabric("卡其", "20S", 140);
    openMaterials();
    type("mName", " 卡其 ");
    type("mSpec", "20S ");
    const ModSub::LineFill fill = ModSub::FillGridMaterial(grid, &RsMaterial, QString());
    EXPECT_TRUE(fill.found);
    EXPECT_EQ(cell("mName"), "卡其");
    EXPECT_EQ(cell("mSpec"), "20S");
    EXPECT_EQ(cell("mWide"), "140");
    EXPECT_TRUE(RsMaterial.filter().isEmpty());
    // A record further down the list than the first: that record, not the first.
    type("mName", "府绸");
    type("mSpec", "40S");
    EXPECT_TRUE(ModSub::FillGridMaterial(grid, &RsMaterial, QString()).found);
    EXPECT_EQ(cell("mName"), "府绸");
    EXPECT_EQ(cell("mWide"), "150");
    type("mName", "卡其");

    // Not there: nothing filled, the typed texts handed back for the check.
    type("mSpec", "99S");
    const ModSub::LineFill missing = ModSub::FillGridMaterial(grid, &RsMaterial, QString());
    EXPECT_TRUE(missing.looked);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.name, "卡其");
    EXPECT_EQ(missing.spec, "99S");
}

TEST_F(LineLookup, AWidthEditLooksNothingUp) {
    // A fabric whose spec reads like a width must not take the line over.
    addFabric("府绸", "40S", 150);
    addFabric("府绸", "170", 120, "码", "码");
    openMaterials();
    type("mName", "府绸");
    type("mSpec", "40S");
    type("Unit", "米");
    type("mWide", "170");
    const ModSub::LineFill fill = ModSub::FillGridMaterial(grid, &RsMaterial, QString());
    EXPECT_FALSE(fill.looked);
    EXPECT_EQ(cell("mSpec"), "40S");
    EXPECT_EQ(cell("mWide"), "170");
    EXPECT_EQ(cell("Unit"), "米");
}

TEST_F(LineLookup, MaterialCheckAsksToAddAMissingFabricUntilAddedOrDeclined) {
    addFabric("府绸", "40S", 150);
    // Both empty, or on record: no question.
    EXPECT_FALSE(ModSub::CkMaterial("", ""));
    EXPECT_TRUE(ModSub::CkMaterial("府绸", "40S"));
    EXPECT_TRUE(messages.shown().empty());

    // Declined.
    messages.answer(platform::MsgResult::Cancel);
    EXPECT_FALSE(ModSub::CkMaterial("新布", "B'2"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "布料档案表里找不到该材料:\r\n品名:新布\r\n规格:B'2\r\n是否添加该材料!");
    EXPECT_EQ(messages.last().title, "提示");
    EXPECT_EQ(messages.last().buttons, platform::MsgButtons::OkCancel);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // OK: the dialog opens prefilled; cancelled there, the question comes again;
    // the second time the fabric is saved and the check passes.
    messages.clear();
    messages.answer(platform::MsgResult::Ok);
    messages.answer(platform::MsgResult::Ok);
    Conn.execute("insert into BS_Base (cType, Item1) values ('计量单位', '米')");
    Conn.execute("insert into BS_Base (cType, Item1) values ('类型', '棉布')");
    dialogs.on("FrmBMaterialAdd", [](QDialog& d) {
        auto& dialog = static_cast<FrmBMaterialAdd&>(d);
        EXPECT_EQ(dialog.Box("mName")->Text(), "新布");
        EXPECT_EQ(dialog.Box("mSpec")->Text(), "B'2");
    });
    dialogs.on("FrmBMaterialAdd", [](QDialog& d) {
        auto& dialog = static_cast<FrmBMaterialAdd&>(d);
        dialog.Box("mSort")->setText("棉布");
        dialog.Box("unit")->setText("米");
        emit dialog.Box("unit")->Click();
        EXPECT_TRUE(dialog.cmdSave_Click());
    });
    EXPECT_TRUE(ModSub::CkMaterial("新布", "B'2"));
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(Conn.scalar("select count(*) from BS_Material where mName='新布' and mSpec='B''2'").toInt(), 1);

    // A name with an empty spec: asked about that name and an empty spec.
    messages.clear();
    messages.answer(platform::MsgResult::Cancel);
    EXPECT_FALSE(ModSub::CkMaterial("卡其", ""));
    EXPECT_EQ(messages.last().text, "布料档案表里找不到该材料:\r\n品名:卡其\r\n规格:\r\n是否添加该材料!");
}

}  // namespace

namespace {

// Workstation B read its fabric list before workstation A added a fabric (or
// before there was any): the typed name is looked up in the records themselves.
TEST_F(LineLookup, AFabricAddedOnAnotherWorkstationIsFoundWhenTyped) {
    openMaterials();  // empty when B logged in
    platform::Connection workstationA;
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    workstationA.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) "
                         "values ('棉类','府绸','40S',150,'米','码',1.0936)");
    type("mName", "府绸");
    type("mSpec", "40S");
    const ModSub::LineFill fill = ModSub::FillGridMaterial(grid, &RsMaterial, QString());
    EXPECT_TRUE(fill.found);
    EXPECT_EQ(cell("Unit"), "米");
    EXPECT_EQ(cell("InUnit"), "码");
    EXPECT_TRUE(ModSub::FabricStored("府绸", "40S"));
    EXPECT_FALSE(ModSub::FabricStored("府绸", "99S"));
    // The list itself now offers it.
    EXPECT_EQ(RsMaterial.recordCount(), 1);
}

}  // namespace
