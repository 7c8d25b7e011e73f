// The initial stock typed cell by cell (each edit stored at once), posted and
// closed, driven through the form as a user drives it.
#include "masterdata/FrmBMaterialAdd.h"
#include "platform/Grid.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/EditStamp.h"
#include "stock/FrmSHInit.h"
#include "stock/InitStock.h"
#include "stock/StockPostings.h"
#include "tests/stock/StockFormsFixture.h"
#include "tests/support/GridDriving.h"

#include <QAction>
#include <QDate>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace stock_forms_test;

class FrmSHInitTest : public StockFormTest {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','码',1.0936)");
        RsMaterial.requery();
    }
    // A user's edit of one cell: the cell takes the text, then the grid reports it.
    static void edit(FrmSHInit& f, int row, const char* key, const QString& text) {
        const int col = f.clsGrid.KeyToCol(QString::fromLatin1(key));
        ASSERT_GE(col, 0) << key;
        f.clsGrid.Row(row);
        f.clsGrid.Col(col);
        f.clsGrid.TextMatrix(row, col, text);
        f.clsGrid_EditGrid(text, row, col);
    }
    static QString cell(const FrmSHInit& f, int row, const char* key) {
        return f.clsGrid.TextMatrix(row, f.clsGrid.KeyToCol(QString::fromLatin1(key)));
    }
    static QVariant stored(qint64 id, const char* field) {
        return Conn.scalar(QStringLiteral("Select %1 From SH_Init Where ID=?").arg(QString::fromLatin1(field)), {id});
    }
    static qint64 idOf(const FrmSHInit& f, int row) { return f.clsGrid.TextMatrix(row, 0).toLongLong(); }
    static int unposted() { return Conn.scalar("Select Count(*) From SH_Init Where isIn=0").toInt(); }
};

TEST_F(FrmSHInitTest, EveryCellIsStoredAtOnceAndTheNameFillsTheFabricAttributes) {
    FrmSHInit f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("初始化库存"));
    EXPECT_EQ(f.clsGrid.Cols(), 16);
    EXPECT_EQ(f.Toolbar1->actions()[0]->text(), QStringLiteral("  入库  "));
    for (QAction* a : f.Toolbar1->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // The first edit of a blank row creates its row, even for a number cell.
    edit(f, 1, "Price", "1.23456");
    const qint64 id = idOf(f, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cell(f, 1, "Price"), QStringLiteral("1.235"));
    EXPECT_EQ(stored(id, "Price").toDouble(), 1.235);

    // The name and spec find the fabric record: category, width, units follow and are stored.
    edit(f, 1, "mName", "全棉布");
    edit(f, 1, "mSpec", "40S");
    EXPECT_EQ(cell(f, 1, "mSort"), QStringLiteral("棉类"));
    EXPECT_EQ(cell(f, 1, "Unit"), QStringLiteral("米"));
    EXPECT_EQ(cell(f, 1, "InUnit"), QStringLiteral("码"));
    EXPECT_EQ(stored(id, "mSort").toString(), QStringLiteral("棉类"));
    EXPECT_EQ(stored(id, "Unit").toString(), QStringLiteral("米"));
    EXPECT_EQ(stored(id, "InUnit").toString(), QStringLiteral("码"));
    EXPECT_EQ(stored(id, "mWide").toDouble(), 150);
    edit(f, 1, "mColor", "红");
    edit(f, 1, "GHNo", "G'1");
    EXPECT_EQ(stored(id, "mColor").toString(), QStringLiteral("红"));
    EXPECT_EQ(stored(id, "GHNo").toString(), QStringLiteral("G'1"));
    edit(f, 1, "mWide", "148");
    EXPECT_EQ(stored(id, "mWide").toDouble(), 148);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("\n").toStdString();

    // Leaving without posting keeps the row for the next time.
    FrmSHInit again;
    EXPECT_EQ(idOf(again, 1), id);
    EXPECT_EQ(cell(again, 1, "mName"), QStringLiteral("全棉布"));
    EXPECT_EQ(idOf(again, 2), 0);
}

struct QuantityCase {
    const char* fineCode;
    const char* pieces;
    const char* shown;
    double stored;
};

class InitQuantities : public FrmSHInitTest, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(InitQuantities, FineCodeTimesPiecesShowsTwoDecimalsAndIsStoredInFull) {
    const QuantityCase& c = GetParam();
    FrmSHInit f;
    edit(f, 1, "SMNum", c.fineCode);
    edit(f, 1, "nNum", c.pieces);
    EXPECT_EQ(cell(f, 1, "mNum"), QString::fromLatin1(c.shown));
    EXPECT_DOUBLE_EQ(stored(idOf(f, 1), "mNum").toDouble(), c.stored);
    // Typed the other way round: the same.
    edit(f, 2, "nNum", c.pieces);
    edit(f, 2, "SMNum", c.fineCode);
    EXPECT_EQ(cell(f, 2, "mNum"), QString::fromLatin1(c.shown));
    EXPECT_DOUBLE_EQ(stored(idOf(f, 2), "mNum").toDouble(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitQuantities,
                         ::testing::Values(QuantityCase{"12.5", "3", "37.5", 37.5},
                                           QuantityCase{"0.333", "7", "2.33", 2.331},
                                           QuantityCase{"50", "0", "", 0}));

TEST_F(FrmSHInitTest, MergedStockTypesTheQuantityAndTheComputedCellsStayClosed) {
    SMIsTotal = true;
    FrmSHInit f;
    EXPECT_EQ(f.clsGrid.Cols(), 14);
    edit(f, 1, "mNum", "10.12345");
    EXPECT_EQ(cell(f, 1, "mNum"), QStringLiteral("10.123"));
    EXPECT_DOUBLE_EQ(stored(idOf(f, 1), "mNum").toDouble(), 10.123);
    for (const char* key : {"mSort", "Unit", "InUnit"}) {
        f.clsGrid.Row(1);
        f.clsGrid.Col(f.clsGrid.KeyToCol(key));
        bool editable = true;
        f.clsGrid_editQx(editable);
        EXPECT_FALSE(editable) << key;
    }
    f.clsGrid.Col(f.clsGrid.KeyToCol("mNum"));
    bool editable = true;
    f.clsGrid_editQx(editable);
    EXPECT_TRUE(editable) << "typed in merged stock";
    SMIsTotal = false;
    FrmSHInit fine;
    fine.clsGrid.Col(fine.clsGrid.KeyToCol("mNum"));
    editable = true;
    fine.clsGrid_editQx(editable);
    EXPECT_FALSE(editable) << "computed from fine code and pieces";
}

TEST_F(FrmSHInitTest, TheLastRowGrowsTheGridAndADeletedRowLeavesTheTable) {
    FrmSHInit f;
    const int rows = f.clsGrid.Rows();
    edit(f, rows - 1, "MDNo", "133x72");
    EXPECT_EQ(f.clsGrid.Rows(), rows + 1);
    edit(f, 1, "MDNo", "A");
    const qint64 id = idOf(f, 1);
    bool deleted = false;
    f.clsGrid_Dels(0, deleted);
    EXPECT_FALSE(deleted) << "a blank row is not deleted";
    f.clsGrid_Dels(static_cast<int>(id), deleted);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Init Where ID=?", {id}).toInt(), 0);
    // An edit of a row deleted elsewhere shows the error and changes nothing.
    edit(f, 3, "MDNo", "B");
    const qint64 gone = idOf(f, 3);
    Conn.execute("Delete From SH_Init Where ID=?", {gone});
    edit(f, 3, "CFNo", "棉");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.last().text.contains(stock::MsgInitRowGone));
    EXPECT_EQ(cell(f, 3, "CFNo"), QStringLiteral("棉")) << "the grid keeps the typed text";
}

TEST_F(FrmSHInitTest, PostingTakesEveryWorkstationsRowsAndEmptiesTheGrid) {
    FrmSHInit f;
    edit(f, 1, "mName", "全棉布");
    edit(f, 1, "mSpec", "40S");
    edit(f, 1, "SMNum", "50");
    edit(f, 1, "nNum", "3");
    edit(f, 1, "Price", "10");
    // Typed on another workstation after this grid was filled.
    Conn.execute("Insert into SH_Init (mSort, mName, mSpec, mWide, SMNum, nNum, mNum, Price, Unit, InUnit) "
                 "values ('棉类','全棉布','40S',150,50,2,100,11,'米','码')");

    messages.answer(platform::MsgResult::Cancel);
    f.clsBar.Button("apply")->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("确定材料入库吗!"));
    EXPECT_EQ(unposted(), 2) << "Cancel posts nothing";

    messages.answer(platform::MsgResult::Ok);
    f.clsBar.Button("apply")->trigger();
    EXPECT_EQ(unposted(), 0);
    EXPECT_EQ(Conn.scalar("Select nNum From SH_Stock").toDouble(), 5);
    EXPECT_EQ(Conn.scalar("Select mNum From SH_Stock").toDouble(), 250);
    EXPECT_EQ(Conn.scalar("Select Price From SH_Stock").toDouble(), 11) << "the price of the row posted last";
    EXPECT_EQ(Conn.scalar("Select OPMan From SH_Init Order by ID").toString(), QStringLiteral("ANN"));
    EXPECT_TRUE(f.clsGrid.TextMatrix(1, 0).isEmpty()) << "posted rows leave the grid";
}

TEST_F(FrmSHInitTest, ARowWrittenElsewhereThatTheGridWouldRefuseStopsThePostingAndIsNamedByItsRow) {
    FrmSHInit f;
    edit(f, 1, "mName", "全棉布");
    edit(f, 1, "mSpec", "40S");
    edit(f, 1, "SMNum", "50");
    edit(f, 1, "nNum", "3");
    // Written by other means after this grid was filled: pieces the grid refuses.
    Conn.execute("Insert into SH_Init (mSort, mName, mSpec, mColor, mWide, SMNum, nNum, mNum, Price, Unit, InUnit) "
                 "values ('棉类','全棉布','40S','蓝',150,50,-5,-250,11,'米','码')");

    messages.answer(platform::MsgResult::Ok);
    f.clsBar.Button("apply")->trigger();
    const platform::ShownMessage refusal = messages.last();
    EXPECT_EQ(refusal.text, QStringLiteral("第2行的件数不能为负数!\r\n\r\n品名:全棉布\r\n规格:40S\r\n颜色:蓝"));
    EXPECT_EQ(refusal.icon, platform::MsgIcon::Information);
    EXPECT_EQ(refusal.title, QStringLiteral("提示"));
    EXPECT_EQ(unposted(), 2) << "nothing is posted";
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Stock").toInt(), 0);
    // The grid lists both rows again: the refused row is the one its message names.
    EXPECT_EQ(cell(f, 2, "nNum"), QStringLiteral("-5"));
    EXPECT_EQ(cell(f, 2, "mColor"), QStringLiteral("蓝"));
}

TEST_F(FrmSHInitTest, ClosingAsksToPostFirstThenClosesForGood) {
    int hooked = 0;
    stock::SetInitClosedHook([&hooked] { ++hooked; });
    {
        FrmSHInit f;
        edit(f, 1, "mName", "全棉布");
        // Cancel to posting, Cancel to closing: nothing changes.
        messages.answer(platform::MsgResult::Cancel);
        messages.answer(platform::MsgResult::Cancel);
        f.clsBar.Button("check")->trigger();
        EXPECT_EQ(messages.texts(), QStringList({"有录入的材料未入库,是否要入库!", "确定要结束初始化库存,将关闭该初始化功能!"}));
        EXPECT_EQ(messages.shown()[0].title, AppTitle);
        // Closing for good cannot be undone: Enter answers Cancel.
        EXPECT_EQ(messages.shown()[0].defaultButton, platform::MsgResult::Ok);
        EXPECT_EQ(messages.shown()[1].defaultButton, platform::MsgResult::Cancel);
        EXPECT_FALSE(stock::IsInitStockClosed(Conn));
        EXPECT_EQ(hooked, 0);
        // Cancel to posting, OK to closing: closed with the row left unposted.
        messages.answer(platform::MsgResult::Cancel);
        messages.answer(platform::MsgResult::Ok);
        f.show();
        f.clsBar.Button("check")->trigger();
        EXPECT_TRUE(stock::IsInitStockClosed(Conn));
        EXPECT_EQ(Conn.scalar("Select NavHidden From sysMenu Where MenuName='m5s1'").toInt(), -1);
        EXPECT_EQ(hooked, 1);
        EXPECT_FALSE(f.isVisible()) << "the form closes";
        EXPECT_EQ(unposted(), 1);
    }
    stock::SetInitClosedHook(nullptr);
    // A second posting is refused.
    FrmSHInit late;
    messages.answer(platform::MsgResult::Ok);
    late.clsBar.Button("apply")->trigger();
    EXPECT_EQ(messages.last().text, stock::MsgInitClosed);
    EXPECT_EQ(unposted(), 1);
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Stock").toInt(), 0);
}

TEST_F(FrmSHInitTest, AFabricTheRecordsLackIsOfferedOnceTheEditIsOver) {
    FrmSHInit f;
    edit(f, 1, "mName", "新布");
    edit(f, 1, "mSpec", "60S");
    EXPECT_TRUE(messages.shown().empty()) << "never from inside the grid's edit";
    messages.answer(platform::MsgResult::Cancel);
    messages.answer(platform::MsgResult::Cancel);
    QCoreApplication::processEvents();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("布料档案表里找不到该材料")));
    EXPECT_EQ(stored(idOf(f, 1), "mSpec").toString(), QStringLiteral("60S"));
}

// A fabric added through the fabric dialog from a new row fills that row from
// the record just added, shown and stored, whatever an earlier row chose.
TEST_F(FrmSHInitTest, AFabricAddedFromARowFillsThatRowFromTheNewRecord) {
    Conn.execute("Insert into BS_Base (cType, Item1) values ('类型', '绒类')");
    Conn.execute("Insert into BS_Base (cType, Item1) values ('计量单位', '米')");
    FrmSHInit f;
    testing_support::ShowForm(f);
    ASSERT_TRUE(testing_support::ChooseCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
    ASSERT_EQ(cell(f, 1, "mSpec"), QStringLiteral("40S"));

    messages.answer(platform::MsgResult::Cancel);  // 绒布 alone: not added
    ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 2, FrmSHInit::ColName, "绒布"));
    messages.answer(platform::MsgResult::Ok);  // 绒布/R1: added
    dialogs.on("FrmBMaterialAdd", [](QDialog& d) {
        auto& dialog = static_cast<FrmBMaterialAdd&>(d);
        EXPECT_EQ(dialog.Box("mName")->Text(), QStringLiteral("绒布"));
        EXPECT_EQ(dialog.Box("mSpec")->Text(), QStringLiteral("R1"));
        dialog.Box("mSort")->setText("绒类");
        dialog.Box("unit")->setText("米");
        dialog.Box("Inunit")->setText("米");
        dialog.Box("mWide")->setText("145");
        EXPECT_TRUE(dialog.cmdSave_Click());
    });
    ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 2, FrmSHInit::ColSpec, "R1"));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown(), QStringList{"FrmBMaterialAdd"});
    ASSERT_EQ(messages.shown().size(), 2u) << messages.texts().join('|').toStdString();

    const QString added = QStringLiteral("绒布/R1/绒类/米/米/145");
    QStringList shown;
    for (const char* key : {"mName", "mSpec", "mSort", "Unit", "InUnit", "mWide"}) shown << cell(f, 2, key);
    EXPECT_EQ(shown.join('/').toStdString(), added.toStdString());
    const QString stored = Conn.scalar("Select mName || '/' || mSpec || '/' || mSort || '/' || Unit || '/' || InUnit || "
                                       "'/' || printf('%g', mWide) From SH_Init Where ID=?",
                                       {idOf(f, 2)})
                               .toString();
    EXPECT_EQ(stored.toStdString(), added.toStdString());
    EXPECT_EQ(cell(f, 1, "mSpec"), QStringLiteral("40S")) << "the earlier row keeps its fabric";

    // Posted, the row's stock has the fabric's width, unit and category: the
    // stock row a purchase of 绒布/R1 (filled with width 145) posts into. A row
    // left as typed would post width 0 and no unit: a stock row of its own.
    edit(f, 2, "SMNum", "30");
    edit(f, 2, "nNum", "2");
    messages.answer(platform::MsgResult::Ok);
    f.clsBar.Button("apply")->trigger();
    EXPECT_EQ(Conn.scalar("Select mSort || '/' || Unit || '/' || InUnit || '/' || printf('%g', mWide) || '/' || "
                          "printf('%g', mNum) From SH_Stock Where mName='绒布'")
                  .toString()
                  .toStdString(),
              "绒类/米/米/145/60");
}

// A name and spec pasted into a row name no drop-down entry: the row takes
// their record, not the entry an earlier row chose from its list.
TEST_F(FrmSHInitTest, APastedNameAndSpecFillTheRowFromTheirRecord) {
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','卡其','20S',140,'码','码',1)");
    RsMaterial.requery();
    FrmSHInit f;
    testing_support::ShowForm(f);
    ASSERT_TRUE(testing_support::ChooseCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
    ASSERT_EQ(cell(f, 1, "mSpec"), QStringLiteral("40S"));
    testing_support::ClickCell(f.VsGrid, 2, FrmSHInit::ColName);
    f.clsGrid.PasteTable(QStringLiteral("卡其\t20S"));
    EXPECT_EQ(cell(f, 2, "mName"), QStringLiteral("卡其"));
    EXPECT_EQ(cell(f, 2, "mSpec"), QStringLiteral("20S"));
    EXPECT_EQ(cell(f, 2, "Unit"), QStringLiteral("码"));
    EXPECT_EQ(stored(idOf(f, 2), "mWide").toDouble(), 140);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
}

// A spec edit that leaves the spec as it was stores the row's colour unchanged;
// a changed spec fills the row from the fabric record, which has no colour.
TEST_F(FrmSHInitTest, ASpecEditThatChangesNothingKeepsTheColour) {
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    RsMaterial.requery();
    enum class Act { OpenAndLeave, Type, Choose };
    const struct {
        const char* what;
        Act act;
        const char* text;
        const char* spec;  // the row afterwards, as stored
        const char* colour;
    } cases[] = {
        {"editor opened and left", Act::OpenAndLeave, "", "40S", "红"},
        {"the same spec typed", Act::Type, "40S", "40S", "红"},
        {"the same spec chosen", Act::Choose, "40S", "40S", "红"},
        {"another spec chosen", Act::Choose, "60S", "60S", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Conn.execute("Delete From SH_Init");
        FrmSHInit f;
        testing_support::ShowForm(f);
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColSpec, "40S"));
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColColor, "红"));
        const qint64 id = idOf(f, 1);
        ASSERT_EQ(stored(id, "mColor").toString(), QStringLiteral("红"));

        switch (c.act) {
        case Act::OpenAndLeave:
            testing_support::ClickCell(f.VsGrid, 1, FrmSHInit::ColSpec);
            testing_support::ClickCell(f.VsGrid, 1, FrmSHInit::ColSpec);
            ASSERT_NE(f.VsGrid->editor(), nullptr);
            testing_support::CommitEditor(f.VsGrid->editor());
            break;
        case Act::Type:
            ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColSpec, QString::fromUtf8(c.text)));
            break;
        case Act::Choose:
            ASSERT_TRUE(testing_support::ChooseCell(f.VsGrid, 1, FrmSHInit::ColSpec, QString::fromUtf8(c.text)));
            break;
        }
        EXPECT_EQ(stored(id, "mSpec").toString().toStdString(), c.spec);
        EXPECT_EQ(stored(id, "mColor").toString().toStdString(), c.colour);
        EXPECT_EQ(cell(f, 1, "mColor").toStdString(), c.colour);
    }
}

// The 品名 or 规格 list of a filled row opened and left with Enter, or closed
// with Alt+Up first, stores nothing new: the row keeps its fabric, colour and
// width; an entry reached with the arrow keys and Enter stores its record's
// fabric at once.
TEST_F(FrmSHInitTest, AnOpenListLeftWithEnterKeepsTheRow) {
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('化纤','涤纶','75D',150,'米','米',1), ('棉类','全棉布','60S',160,'码','码',1)");
    RsMaterial.requery();
    const struct {
        int col;
        testing_support::ListAct act;
        const char* after;  // name/spec/colour/unit/width, shown and stored
    } cases[] = {
        {FrmSHInit::ColName, {{Qt::Key_Return}}, "全棉布/60S/橙/码/170"},
        {FrmSHInit::ColSpec, {{Qt::Key_Return}}, "全棉布/60S/橙/码/170"},
        {FrmSHInit::ColName, {{Qt::Key_Down, Qt::Key_Return}}, "涤纶/75D//米/150"},
        // Closed with Alt+Up before Enter: no pick, the row as it was.
        {FrmSHInit::ColName, {{Qt::AltModifier | Qt::Key_Up}}, "全棉布/60S/橙/码/170"},
        {FrmSHInit::ColSpec, {{Qt::AltModifier | Qt::Key_Up}}, "全棉布/60S/橙/码/170"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1, %2 keys").arg(c.col).arg(c.act.keys.size()).toStdString());
        Conn.execute("Delete From SH_Init");
        FrmSHInit f;
        testing_support::ShowForm(f);
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColSpec, "60S"));
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColColor, "橙"));
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, f.clsGrid.KeyToCol("mWide"), "170"));
        ASSERT_TRUE(testing_support::ActInList(f.VsGrid, 1, c.col, c.act));
        QStringList shown;
        for (const char* key : {"mName", "mSpec", "mColor", "Unit", "mWide"}) shown << cell(f, 1, key);
        EXPECT_EQ(shown.join('/').toStdString(), c.after);
        EXPECT_EQ(Conn.scalar("Select mName || '/' || mSpec || '/' || IFNULL(mColor,'') || '/' || Unit || '/' || "
                              "printf('%g', mWide) From SH_Init Where ID=?",
                              {idOf(f, 1)})
                      .toString()
                      .toStdString(),
                  c.after);
    }
}

// A typed name is looked up with the row's spec first, as on a purchase line.
TEST_F(FrmSHInitTest, ATypedNameIsLookedUpWithTheRowsSpecFirst) {
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    RsMaterial.requery();
    FrmSHInit f;
    testing_support::ShowForm(f);
    ASSERT_TRUE(testing_support::ChooseCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布 60S"));
    messages.answer(platform::MsgResult::Cancel);  // 全棉 is no fabric on record
    ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉"));
    ASSERT_EQ(messages.shown().size(), 1u);
    ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
    EXPECT_EQ(cell(f, 1, "mSpec"), QStringLiteral("60S"));
    EXPECT_EQ(stored(idOf(f, 1), "mSpec").toString(), QStringLiteral("60S"));
    EXPECT_EQ(stored(idOf(f, 1), "Unit").toString(), QStringLiteral("码"));
    EXPECT_EQ(messages.shown().size(), 1u) << messages.texts().join('|').toStdString();
}

// Closing an editor or a list that changed nothing stores nothing new: the
// row's edit stamp stays where it was, so another workstation showing the row
// stores its next edit. A real change is stored and moves the stamp by one.
TEST_F(FrmSHInitTest, AnEditThatChangesNothingStoresNothing) {
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    RsMaterial.requery();
    FrmSHInit first;
    testing_support::ShowForm(first);
    ASSERT_TRUE(testing_support::TypeCell(first.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
    ASSERT_TRUE(testing_support::TypeCell(first.VsGrid, 1, FrmSHInit::ColSpec, "60S"));
    ASSERT_TRUE(testing_support::TypeCell(first.VsGrid, 1, FrmSHInit::ColColor, "橙"));
    const qint64 id = idOf(first, 1);
    const auto stamp = [id] { return stored(id, "EditStamp").toLongLong(); };
    const qint64 before = stamp();
    ASSERT_GT(before, 0);
    // The other workstation shows the row as stored now.
    FrmSHInit second;

    platform::Grid* grid = first.VsGrid;
    const auto leaveEditor = [grid](int col, Qt::Key key) {
        testing_support::ClickCell(grid, 1, col);
        QTest::keyClick(grid->view(), Qt::Key_F2);
        if (!grid->editor()) return false;
        QTest::keyClick(testing_support::EditTarget(grid->editor()), key);
        QCoreApplication::processEvents();
        return !grid->editor();
    };
    const int composition = first.clsGrid.KeyToCol("CFNo");
    const struct {
        const char* what;
        std::function<bool()> act;
    } closes[] = {
        {"品名 list left with Enter",
         [grid] { return testing_support::ActInList(grid, 1, FrmSHInit::ColName, {{Qt::Key_Return}}); }},
        {"品名 list left with Esc",
         [grid] { return testing_support::ActInList(grid, 1, FrmSHInit::ColName, {{Qt::Key_Escape}}); }},
        {"规格 list left with Enter",
         [grid] { return testing_support::ActInList(grid, 1, FrmSHInit::ColSpec, {{Qt::Key_Return}}); }},
        {"规格 list left with Esc",
         [grid] { return testing_support::ActInList(grid, 1, FrmSHInit::ColSpec, {{Qt::Key_Escape}}); }},
        {"F2 then Esc on the name cell", [&] { return leaveEditor(FrmSHInit::ColName, Qt::Key_Escape); }},
        {"F2 then Enter on the empty 成份 cell", [&] { return leaveEditor(composition, Qt::Key_Return); }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.act());
        EXPECT_EQ(stamp(), before);
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }

    // Nobody changed the row: the other workstation's price is stored.
    testing_support::ShowForm(second);
    ASSERT_TRUE(testing_support::TypeCell(second.VsGrid, 1, second.clsGrid.KeyToCol("Price"), "13"));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(stored(id, "Price").toDouble(), 13);
    EXPECT_EQ(stamp(), before + 1);

    // Closed again on the first, where the row is as it read it but for the
    // price: still nothing is written and nothing refused.
    testing_support::ShowForm(first);
    for (const auto& c : closes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.act());
        EXPECT_EQ(stamp(), before + 1);
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
    // A real change on the workstation that shows the row as stored.
    testing_support::ShowForm(second);
    ASSERT_TRUE(testing_support::TypeCell(second.VsGrid, 1, composition, QStringLiteral("棉100%")));
    EXPECT_EQ(stored(id, "CFNo").toString(), QStringLiteral("棉100%"));
    EXPECT_EQ(stamp(), before + 2);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
}

// The edges of "nothing changed": two records of one name and spec, a list
// pick that shows nothing new, and rows an earlier version stored (texts left
// Null, a table without stamps). The stamp moves exactly when a stored value
// does.
TEST_F(FrmSHInitTest, ANoChangeIsJudgedByTheStoredValuesAtItsEdges) {
    // Two records of 全棉布/60S: the row's own (棉类, 码, 160) and another (混纺, 米, 150);
    // the 规格 list shows 40S, 60S and 60S, in that order.
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1), ('混纺','全棉布','60S',150,'米','米',1)");
    RsMaterial.requery();
    enum class Before { Typed, WidthTyped, NullTexts, NoStamps };
    const struct {
        const char* what;
        Before before;
        int col;
        testing_support::ListAct act;  // empty: F2 then Enter on the cell
        const char* after;             // sort/unit/width/colour, as stored
        bool moves;                    // the stamp moves
    } cases[] = {
        {"the other record of the name and spec picked", Before::Typed, FrmSHInit::ColSpec,
         {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "混纺/米/150/", true},
        {"the row's own record picked again", Before::Typed, FrmSHInit::ColSpec,
         {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "棉类/码/160/橙", false},
        {"the row's own record picked over a typed width", Before::WidthTyped, FrmSHInit::ColSpec,
         {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "棉类/码/160/橙", true},
        {"an earlier version's Null texts left as they were", Before::NullTexts, -1, {}, "棉类/码/160/橙", false},
        {"a table without stamps", Before::NoStamps, -1, {}, "棉类/码/160/橙", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Conn.execute("Delete From SH_Init");
        messages.clear();
        qint64 id = 0;
        {
            FrmSHInit typing;
            testing_support::ShowForm(typing);
            ASSERT_TRUE(testing_support::TypeCell(typing.VsGrid, 1, FrmSHInit::ColName, "全棉布"));
            ASSERT_TRUE(testing_support::TypeCell(typing.VsGrid, 1, FrmSHInit::ColSpec, "60S"));
            ASSERT_TRUE(testing_support::TypeCell(typing.VsGrid, 1, FrmSHInit::ColColor, "橙"));
            if (c.before == Before::WidthTyped)
                ASSERT_TRUE(testing_support::TypeCell(typing.VsGrid, 1, typing.clsGrid.KeyToCol("mWide"), "170"));
            id = idOf(typing, 1);
        }
        if (c.before == Before::NullTexts) Conn.execute("Update SH_Init Set MDNo=Null, CFNo=Null, GHNo=Null");
        if (c.before == Before::NoStamps) WithoutEditStamp(QStringLiteral("SH_Init"));
        const auto stamp = [id] {
            const bool kept = Conn.scalar("Select sql From sqlite_master Where name='SH_Init'").toString().contains(
                "EditStamp");
            return kept ? stored(id, "EditStamp").toLongLong() : -1;
        };
        const qint64 before = stamp();
        FrmSHInit f;
        FrmSHInit other;  // another workstation showing the row as stored
        testing_support::ShowForm(f);
        if (c.col >= 0) {
            ASSERT_TRUE(testing_support::ActInList(f.VsGrid, 1, c.col, c.act));
        } else {
            for (const char* key : {"MDNo", "CFNo", "GHNo"}) {
                testing_support::ClickCell(f.VsGrid, 1, f.clsGrid.KeyToCol(key));
                QTest::keyClick(f.VsGrid->view(), Qt::Key_F2);
                ASSERT_NE(f.VsGrid->editor(), nullptr) << key;
                QTest::keyClick(testing_support::EditTarget(f.VsGrid->editor()), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
        }
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(Conn.scalar("Select mSort || '/' || Unit || '/' || printf('%g', mWide) || '/' || IFNULL(mColor,'') "
                              "From SH_Init Where ID=?",
                              {id})
                      .toString()
                      .toStdString(),
                  c.after);
        if (c.moves) EXPECT_EQ(stamp(), before + 1);
        else EXPECT_EQ(stamp(), before);
        // Whatever this one did, the other workstation's next edit of the row
        // is refused only where a stored value moved.
        testing_support::ShowForm(other);
        ASSERT_TRUE(testing_support::TypeCell(other.VsGrid, 1, other.clsGrid.KeyToCol("Price"), "13"));
        if (c.moves) {
            EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocChanged});
        } else {
            EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(stored(id, "Price").toDouble(), 13);
        }
    }
}

// The numbers of a row are held to the bound a document's roll is held to,
// as they will be stored (after their rounding): each one, and the row's
// quantity as the product of its fine code and pieces. A refused entry
// stores nothing and leaves the cell, and what the row holds, as it was.
TEST_F(FrmSHInitTest, NumbersAndTheQuantityStayWithinTheBoundAsStored) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> typed;  // key and text, in turn
        const char* refusal;  // of the last one; "" when every one is taken
    } cases[] = {
        {"fine code 50, pieces 100000000", {{"SMNum", "50"}, {"nNum", "100000000"}},
         "第1行的入库数量必须小于1000000000!"},
        {"pieces 20000001, fine code 50", {{"nNum", "20000001"}, {"SMNum", "50"}},
         "第1行的入库数量必须小于1000000000!"},
        {"fine code 400000000, pieces 3", {{"nNum", "1"}, {"SMNum", "400000000"}, {"nNum", "3"}},
         "第1行的入库数量必须小于1000000000!"},
        {"pieces 999999999.9999", {{"nNum", "999999999.9999"}}, "第1行的件数必须小于1000000000!"},
        {"fine code 999999999.9999", {{"nNum", "1"}, {"SMNum", "999999999.9999"}}, "第1行的细码必须小于1000000000!"},
        {"price 999999999.9999", {{"Price", "999999999.9999"}}, "第1行的单价必须小于1000000000!"},
        {"width 999999999.9999", {{"mWide", "999999999.9999"}}, "第1行的幅宽必须小于1000000000!"},
        {"fine code 50, pieces 19999999.99: a quantity of 999999999.5", {{"SMNum", "50"}, {"nNum", "19999999.99"}},
         ""},
        {"price 999999999.999", {{"Price", "999999999.999"}}, ""},
    };
    const char* numbers[] = {"SMNum", "nNum", "mNum", "Price", "mWide"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Conn.execute("Delete From SH_Init");
        messages.clear();
        FrmSHInit f;
        testing_support::ShowForm(f);
        // A row holding fine code 2, pieces 3, price 10 and width 150.
        for (const auto& [key, text] : {std::pair{"SMNum", "2"}, {"nNum", "3"}, {"Price", "10"}, {"mWide", "150"}})
            ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, f.clsGrid.KeyToCol(key), text));
        const qint64 id = idOf(f, 1);
        ASSERT_EQ(stored(id, "mNum").toDouble(), 6);
        for (size_t i = 0; i + 1 < c.typed.size(); ++i)
            ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, f.clsGrid.KeyToCol(c.typed[i].first),
                                                  QString::fromUtf8(c.typed[i].second)));
        ASSERT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        QStringList shownBefore, storedBefore;
        for (const char* key : numbers) {
            shownBefore << cell(f, 1, key);
            storedBefore << stored(id, key).toString();
        }
        const auto& [key, text] = c.typed.back();
        ASSERT_TRUE(testing_support::TypeCell(f.VsGrid, 1, f.clsGrid.KeyToCol(key), QString::fromUtf8(text)));
        if (*c.refusal == 0) {
            EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(stored(id, key).toString(), QString::fromUtf8(text));
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.refusal)});
        QStringList shownAfter, storedAfter;
        for (const char* k : numbers) {
            shownAfter << cell(f, 1, k);
            storedAfter << stored(id, k).toString();
        }
        EXPECT_EQ(shownAfter, shownBefore);
        EXPECT_EQ(storedAfter, storedBefore);
    }
    // Merged stock: the quantity typed is held to it the same way.
    SMIsTotal = true;
    Conn.execute("Delete From SH_Init");
    messages.clear();
    FrmSHInit merged;
    testing_support::ShowForm(merged);
    ASSERT_TRUE(testing_support::TypeCell(merged.VsGrid, 1, merged.clsGrid.KeyToCol("mNum"), "12"));
    ASSERT_TRUE(testing_support::TypeCell(merged.VsGrid, 1, merged.clsGrid.KeyToCol("mNum"), "999999999.9999"));
    EXPECT_EQ(messages.texts(), QStringList{"第1行的入库数量必须小于1000000000!"});
    EXPECT_EQ(cell(merged, 1, "mNum"), QStringLiteral("12"));
    EXPECT_EQ(stored(idOf(merged, 1), "mNum").toDouble(), 12);
    // A blank row whose first edit the form refuses (the grid's own number
    // rule refuses typed text before the form sees it; this comes as a paste
    // would): the row is made, as any first edit makes it, and holds nothing
    // of what came.
    messages.clear();
    edit(merged, 2, "Price", "999999999.9999");
    EXPECT_EQ(messages.texts(), QStringList{"第2行的单价必须小于1000000000!"});
    ASSERT_GT(idOf(merged, 2), 0);
    EXPECT_EQ(stored(idOf(merged, 2), "Price").toDouble(), 0);
}

}  // namespace
