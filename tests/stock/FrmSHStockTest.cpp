// The stock statistics: its grid under both switches with subtotals and totals
// that equal the ledger's sums, narrowed by the tree and the find dialog, the
// fabric picture of the chosen row, printing, and the older stock list.
#include "framework/ListBar.h"
#include "masterdata/ImgCtl.h"
#include "platform/Grid.h"
#include "platform/PrintDialogs.h"
#include "platform/iTDB.h"
#include "printing/FrmPrintCol.h"
#include "stock/FrmSHStock.h"
#include "stock/FrmSHStockFind.h"
#include "stock/FrmSHTotal.h"
#include "stock/StockLedger.h"
#include "tests/stock/StockFormsFixture.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTreeWidgetItem>

namespace {

using namespace stock_forms_test;

class FrmSHStockTest : public StockFormTest {
protected:
    // Two categories; 全棉布 40S in red (two lots, two fine codes) and blue; 涤纶 in one row.
    void seed() {
        stockRow("棉类", "全棉布", "40S", "红", "G1", 50, 3, 150, 10);
        stockRow("棉类", "全棉布", "40S", "红", "G2", 45.5, 2, 91, 11);
        stockRow("棉类", "全棉布", "40S", "蓝", "G1", 50, 1, 50, 10);
        stockRow("化纤", "涤纶", "75D", "白", "G9", 30, 4, 120.125, 8);
    }
    // The grid's rows as "label or name/colour: total cells", up to the first empty row.
    static QStringList gridRows(const FrmSHStock& f, const QList<int>& cols) {
        QStringList out;
        for (int r = 1; r < f.clsGrid.Rows(); ++r) {
            const QString label = f.clsGrid.TextMatrix(r, 2);
            if (label.isEmpty() && f.clsGrid.TextMatrix(r, 0).isEmpty()) break;
            QStringList cells{f.clsGrid.TextMatrix(r, 0).isEmpty() ? label : label + "/" + f.clsGrid.TextMatrix(r, 4)};
            for (int c : cols) cells << f.clsGrid.TextMatrix(r, c);
            out << cells.join(",");
        }
        return out;
    }
    static QTreeWidgetItem* node(FrmSHStock& f, const QString& key) { return f.ListBar1->Node(key); }
    static void clickNode(FrmSHStock& f, QTreeWidgetItem* n) {
        f.ListBar1->SelectItem(n);
        f.ListBar1_NodeClick(n);
    }
};

TEST_F(FrmSHStockTest, OpensEmptyWithTheTreeOfCategoriesAndNames) {
    seed();
    FrmSHStock f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("库存统计"));
    EXPECT_EQ(f.clsGrid.Rows(), 50);
    EXPECT_TRUE(f.clsGrid.TextMatrix(1, 0).isEmpty()) << "no stock query before a node or a find";
    ASSERT_NE(node(f, "FrmSHStock"), nullptr);
    EXPECT_EQ(node(f, "FrmSHStock")->text(0), QStringLiteral("仓库"));
    EXPECT_NE(node(f, "A棉类_B全棉布"), nullptr);
    EXPECT_NE(node(f, "A化纤_B涤纶"), nullptr);
    EXPECT_EQ(f.clsBar.TBarState(), 0);
}

struct Layout {
    bool merged, halfProcessing;
    int cols;
    QList<int> totals;  // grid columns summed
    QStringList rows;   // what the grid shows, group by group
};

class StatisticsLayouts : public FrmSHStockTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(StatisticsLayouts, SubtotalsAndTotalsAreTheLedgersSums) {
    const Layout& l = GetParam();
    SMIsTotal = l.merged;
    IsSPJg = l.halfProcessing;
    seed();
    FrmSHStock f;
    clickNode(f, node(f, "FrmSHStock"));
    EXPECT_EQ(f.clsGrid.Cols(), l.cols);
    EXPECT_EQ(f.clsGrid.ColHidden(4), l.halfProcessing);
    EXPECT_EQ(f.clsGrid.ColHidden(8), l.halfProcessing);
    EXPECT_EQ(gridRows(f, l.totals), l.rows);
    // The grand total is the ledger's own sum.
    int totalRow = 1;
    while (f.clsGrid.TextMatrix(totalRow, 2) != QStringLiteral("总计")) ++totalRow;
    EXPECT_EQ(Module1::Val(f.clsGrid.TextMatrix(totalRow, l.totals[0])),
              Conn.scalar("Select Sum(mNum) From SH_Stock").toDouble());
    if (!l.merged)
        EXPECT_EQ(Module1::Val(f.clsGrid.TextMatrix(totalRow, 10)), Conn.scalar("Select Sum(nNum) From SH_Stock").toDouble());
    EXPECT_EQ(f.clsGrid.TextMatrix(totalRow + 1, 2), QString()) << "nothing after the grand total";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, StatisticsLayouts,
    ::testing::Values(
        // Fine-code stock: 库存数量 at 14 and 件数 at 10 summed; rows differing in
        // lot or fine code share a group, colours do not.
        Layout{false, false, 18, {14, 10},
               {"涤纶/白,120.125,4", "合计,120.125,4", "全棉布/红,150,3", "全棉布/红,91,2", "合计,241,5",
                "全棉布/蓝,50,1", "合计,50,1", "总计,411.125,10"}},
        // Half-processing hides colour and lot, yet colours still close a group.
        Layout{false, true, 18, {14, 10},
               {"涤纶/白,120.125,4", "合计,120.125,4", "全棉布/红,150,3", "全棉布/红,91,2", "合计,241,5",
                "全棉布/蓝,50,1", "合计,50,1", "总计,411.125,10"}},
        // Merged stock: no fine code and pieces; only 库存数量 (12) is summed.
        Layout{true, false, 16, {12},
               {"涤纶/白,120.125", "合计,120.125", "全棉布/红,150", "全棉布/红,91", "合计,241", "全棉布/蓝,50",
                "合计,50", "总计,411.125"}},
        Layout{true, true, 16, {12},
               {"涤纶/白,120.125", "合计,120.125", "全棉布/红,150", "全棉布/红,91", "合计,241", "全棉布/蓝,50",
                "合计,50", "总计,411.125"}}));

TEST_F(FrmSHStockTest, TreeAndFindNarrowTheList) {
    seed();
    FrmSHStock f;
    clickNode(f, node(f, "A化纤"));
    EXPECT_EQ(gridRows(f, {14}), QStringList({"涤纶/白,120.125", "合计,120.125", "总计,120.125"}));
    clickNode(f, node(f, "A棉类_B全棉布"));
    EXPECT_EQ(gridRows(f, {14}).size(), 6);

    // Find by name and colour: the spec list follows the name, the colour list the spec.
    dialogs.on("FrmSHStockFind", [](QDialog& d) {
        auto& find = static_cast<FrmSHStockFind&>(d);
        EXPECT_EQ(find.Box("mName")->Items(), QStringList({"全棉布", "涤纶"}));
        EXPECT_TRUE(find.Box("mSpec")->Items().isEmpty());
        find.Box("mName")->setText("全棉布");
        EXPECT_EQ(find.Box("mSpec")->Items(), QStringList({"40S"}));
        find.Box("mSpec")->setText("40S");
        EXPECT_EQ(find.Box("mColor")->Items(), QStringList({"红", "蓝"}));
        find.Box("mColor")->setText("蓝");
        find.Command1_Click();
    });
    f.clsBar.Button("find")->trigger();
    EXPECT_EQ(gridRows(f, {14}), QStringList({"全棉布/蓝,50", "合计,50", "总计,50"}));

    // A fine code compares for equality; with every box empty all rows come back.
    dialogs.on("FrmSHStockFind", [](QDialog& d) {
        auto& find = static_cast<FrmSHStockFind&>(d);
        find.Box("SMNum")->setText("45.5");
        find.Command1_Click();
    });
    f.clsBar.Button("find")->trigger();
    EXPECT_EQ(gridRows(f, {14}), QStringList({"全棉布/红,91", "合计,91", "总计,91"}));
    dialogs.on("FrmSHStockFind", [](QDialog& d) { static_cast<FrmSHStockFind&>(d).Command1_Click(); });
    f.clsBar.Button("find")->trigger();
    EXPECT_EQ(gridRows(f, {14}).size(), 8);

    // Nothing found: an empty grid without subtotal or total rows.
    dialogs.on("FrmSHStockFind", [](QDialog& d) {
        auto& find = static_cast<FrmSHStockFind&>(d);
        find.Box("GHNo")->setText("无此缸号");
        find.Command1_Click();
    });
    f.clsBar.Button("find")->trigger();
    EXPECT_TRUE(gridRows(f, {14}).isEmpty());
}

TEST_F(FrmSHStockTest, MergedStockHidesTheFineCodeBoxOfTheFind) {
    SMIsTotal = true;
    FrmSHStockFind find;
    EXPECT_TRUE(find.Box("SMNum")->isHidden());
    SMIsTotal = false;
    FrmSHStockFind fine;
    EXPECT_FALSE(fine.Box("SMNum")->isHidden());
}

TEST_F(FrmSHStockTest, TheChosenRowShowsItsFabricPicture) {
    seed();
    Conn.execute("Insert into BS_Material (mSort, mName, mSpec, Unit, InUnit) values ('棉类','全棉布','40S','米','码')");
    const qint64 material = Conn.lastInsertId();
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    Conn.execute("Insert into BS_MaterialImage (RsID, Img) values (?, ?)", {material, png});

    FrmSHStock f;
    clickNode(f, node(f, "FrmSHStock"));
    // Row 3 is 全棉布 40S 红 (涤纶 and its subtotal come first).
    f.VsGrid->select(3, 2, 3, f.clsGrid.Cols() - 1);
    f.clsGrid_ItemClick(3, 2, static_cast<int>(Module1::Val(f.clsGrid.TextMatrix(3, 0))));
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    EXPECT_FALSE(f.ImgCtl1->Picture().isNull());
    EXPECT_TRUE(f.clsBar.Button("savepict")->isEnabled());
    // A subtotal row: nothing chosen, no picture.
    f.clsGrid_ItemClick(5, 2, 0);
    EXPECT_EQ(f.clsBar.TBarState(), 0);
    EXPECT_TRUE(f.ImgCtl1->ImageSourcePath().isEmpty());
    // 涤纶 has no fabric record: no picture and no message.
    f.clsGrid_ItemClick(1, 2, static_cast<int>(Module1::Val(f.clsGrid.TextMatrix(1, 0))));
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    EXPECT_TRUE(f.ImgCtl1->Picture().isNull());
    EXPECT_TRUE(messages.shown().empty());
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(FrmSHStockTest, PrintsTheGridWithSubtotalsAndTotalToPdf) {
    seed();
    ShopTitle = QStringLiteral("泓岚布料店");
    FrmSHStock f;
    clickNode(f, node(f, "FrmSHStock"));
    const QString pdf = folder() + "/stock.pdf";
    platform::ScriptedPrintDialogs printers;
    printers.printTo(pdf);
    dialogs.on("FrmPrintCol", [](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        chooser.SelectAllBox()->click();
        chooser.Command1_Click();
    });
    f.SubPrint(true);
    ASSERT_TRUE(QFile::exists(pdf)) << messages.texts().join("\n").toStdString();
    const QString text = pdfText(pdf);
    for (const char* part : {"泓岚布料店", "库存统计", "品名", "库存数量", "涤纶", "全棉布", "合计", "总计", "411.125"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();

    // A cancelled chooser prints nothing.
    platform::ScriptedPrintDialogs none;
    dialogs.on("FrmPrintCol", [](QDialog& d) { static_cast<printing::FrmPrintCol&>(d).Command2_Click(); });
    f.SubPrint(true);
    EXPECT_TRUE(none.shown().empty());
}

TEST_F(FrmSHStockTest, TheOlderStockListListsTheLedger) {
    seed();
    FrmSHTotal f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("库存查询"));
    EXPECT_TRUE(f.clsGrid.TextMatrix(1, 0).isEmpty());
    ASSERT_NE(f.ListBar1->Node("A棉类"), nullptr);
    f.ListBar1->SelectItem(f.ListBar1->Node("FrmSHTotal"));
    f.LoadDB(f.ListBar1->SelNodeSQL());
    QStringList names;
    for (int r = 1; !f.clsGrid.TextMatrix(r, 0).isEmpty(); ++r)
        names << f.clsGrid.TextMatrix(r, f.clsGrid.KeyToCol("mName")) + "/" +
                     f.clsGrid.TextMatrix(r, f.clsGrid.KeyToCol("mNum"));
    EXPECT_EQ(names, QStringList({"涤纶/120.125", "全棉布/150", "全棉布/91", "全棉布/50"}));
    f.ListBar1->SelectItem(f.ListBar1->Node("A化纤"));
    f.LoadDB(f.ListBar1->SelNodeSQL());
    EXPECT_EQ(f.clsGrid.TextMatrix(2, 0), QString());
    f.clsGrid_ItemClick(1, 2, static_cast<int>(Module1::Val(f.clsGrid.TextMatrix(1, 0))));
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    f.clsGrid_ItemClick(2, 2, 0);
    EXPECT_EQ(f.clsBar.TBarState(), 0);
}

}  // namespace
