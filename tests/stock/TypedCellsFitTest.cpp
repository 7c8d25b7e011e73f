// While a document is typed, before any save, the lines show whole what the user
// chose or typed and what the form computed from it: a long fabric name and its
// spec, the fine codes' quantities, the line's quantity, price and amount. The
// purchase, the delivery, the initial stock and the stock check.
#include "core/FormHelpers.h"
#include "framework/FrmResult.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/iTDB.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHCheck.h"
#include "stock/FrmSHInit.h"
#include "tests/stock/StockFormsFixture.h"
#include "tests/support/GridDriving.h"
#include "tests/support/GridTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

namespace {

using namespace testing_support;

const QString LongName = QStringLiteral("全棉精梳府绸（漂白）特宽幅");
const QString LongSpec = QStringLiteral("JC 60Sx60S 200x120");

class TypedCellsFitTest : public stock_forms_test::StockFormTest {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        CurUserID = QStringLiteral("PC1001");
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('全棉类',?,?,150,'米','码',1.0936)",
                     {LongName, LongSpec});
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
        RsMaterial.requery();
    }
    void TearDown() override {
        CurUserID.clear();
        StockFormTest::TearDown();
    }

    // The widths of a grid's columns by key, to see which ones grew.
    static std::map<QString, double> widths(const clsVsGrid& g, const QStringList& keys) {
        std::map<QString, double> out;
        for (const QString& key : keys) out[key] = g.ColWidth(g.KeyToCol(key));
        return out;
    }
    // The columns of `keys` that are no wider than they were.
    static QStringList notWider(const clsVsGrid& g, const std::map<QString, double>& before) {
        QStringList out;
        for (const auto& [key, width] : before)
            if (g.ColWidth(g.KeyToCol(key)) <= width) out << key;
        return out;
    }
    static QString whole(const platform::Grid* g) { return ShortenedTexts(*g).join(", "); }
};

// A fabric chosen from the 品名 drop-down, fine codes typed, a price typed: every
// text of the lines and fine codes shows whole at once, and a shorter price
// afterwards leaves the columns as wide as they grew.
TEST_F(TypedCellsFitTest, PurchaseLinesShowWhatIsChosenTypedAndComputed) {
    FrmINStock form;
    ShowForm(form);
    PressButton(form, "new");
    const clsVsGrid& lines = form.clsGridMx;
    const clsVsGrid& fine = form.clsGridMxSM;
    const auto lineBefore = widths(lines, {"mName", "mSpec", "mNum", "InNum", "Price", "mSum"});
    const auto fineBefore = widths(fine, {"SMNum", "SMSum", "SMWSum"});

    ASSERT_TRUE(ChooseCell(form.VsGridMx, 1, lines.KeyToCol("mName"), LongName));
    ASSERT_EQ(lines.TextMatrix(1, lines.KeyToCol("mSpec")), LongSpec);
    ClickCell(form.VsGridMx, 1, lines.KeyToCol("mName"));
    ASSERT_TRUE(TypeCell(form.VsGridMxSM, 1, fine.KeyToCol("SMNum"), "1002.55"));
    ASSERT_TRUE(TypeCell(form.VsGridMxSM, 1, fine.KeyToCol("nNum"), "333"));
    ASSERT_EQ(lines.TextMatrix(1, lines.KeyToCol("mNum")), "333849.15");
    EXPECT_EQ(whole(form.VsGridMxSM).toStdString(), "");
    EXPECT_EQ(notWider(fine, fineBefore).join(", ").toStdString(), "");
    ASSERT_TRUE(TypeCell(form.VsGridMx, 1, lines.KeyToCol("Price"), "12.3456"));
    ASSERT_FALSE(lines.TextMatrix(1, lines.KeyToCol("mSum")).isEmpty());

    EXPECT_EQ(whole(form.VsGridMx).toStdString(), "");
    EXPECT_EQ(notWider(lines, lineBefore).join(", ").toStdString(), "");

    const auto grown = widths(lines, {"Price", "mSum"});
    ASSERT_TRUE(TypeCell(form.VsGridMx, 1, lines.KeyToCol("Price"), "1"));
    EXPECT_EQ(widths(lines, {"Price", "mSum"}), grown);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("\n").toStdString();
}

// Picked from stock with a long name: the pieces typed into the fine codes and
// the price make the line's quantity and amount, all shown whole.
TEST_F(TypedCellsFitTest, DeliveryLinesShowWhatIsPickedTypedAndComputed) {
    const qint64 stockId = stockRow("全棉类", LongName, LongSpec, "漂白", "G2026121700012", 1002.55, 400, 401020);
    FrmOUTStock form;
    ShowForm(form);
    PressButton(form, "new");
    const clsVsGrid& lines = form.clsGridMx;
    const clsVsGrid& fine = form.clsGridMxSM;
    const auto lineBefore = widths(lines, {"mName", "mSpec", "mNum", "outNum", "Price", "mSum"});
    dialogs.on("FrmResult", [&](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        ModSub::FindListItem(list.ListView1, "A" + QString::number(stockId))->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    PressButton(form, "selitem");
    ASSERT_EQ(lines.TextMatrix(1, lines.KeyToCol("mName")), LongName);
    ClickCell(form.VsGridMx, 1, lines.KeyToCol("mName"));
    ASSERT_TRUE(TypeCell(form.VsGridMxSM, 1, fine.KeyToCol("nNum"), "333"));
    ASSERT_EQ(lines.TextMatrix(1, lines.KeyToCol("mNum")), "333849.15");
    EXPECT_EQ(whole(form.VsGridMxSM).toStdString(), "");
    ASSERT_TRUE(TypeCell(form.VsGridMx, 1, lines.KeyToCol("Price"), "12.3456"));

    EXPECT_EQ(whole(form.VsGridMx).toStdString(), "");
    EXPECT_EQ(notWider(lines, lineBefore).join(", ").toStdString(), "");
}

// Each cell of the initial stock is stored as it is typed; the row shows whole.
TEST_F(TypedCellsFitTest, InitialStockShowsWhatIsChosenTypedAndComputed) {
    FrmSHInit f;
    ShowForm(f);
    const clsVsGrid& g = f.clsGrid;
    const auto before = widths(g, {"mName", "mSpec", "mNum", "Price"});
    ASSERT_TRUE(ChooseCell(f.VsGrid, 1, g.KeyToCol("mName"), LongName));
    ASSERT_EQ(g.TextMatrix(1, g.KeyToCol("mSpec")), LongSpec);
    ASSERT_TRUE(TypeCell(f.VsGrid, 1, g.KeyToCol("SMNum"), "1002.55"));
    ASSERT_TRUE(TypeCell(f.VsGrid, 1, g.KeyToCol("nNum"), "333"));
    ASSERT_EQ(g.TextMatrix(1, g.KeyToCol("mNum")), "333849.15");
    ASSERT_TRUE(TypeCell(f.VsGrid, 1, g.KeyToCol("Price"), "12345.6789"));

    EXPECT_EQ(whole(f.VsGrid).toStdString(), "");
    EXPECT_EQ(notWider(g, before).join(", ").toStdString(), "");
}

// The counted fine code, pieces and price of a picked stock row, and the
// counted quantity made of them.
TEST_F(TypedCellsFitTest, StockCheckShowsWhatIsCountedAndComputed) {
    const qint64 stockId = stockRow("全棉类", LongName, LongSpec, "漂白", "G2026121700012", 50, 2, 100);
    FrmSHCheck f;
    ShowForm(f);
    PressButton(f, "new");
    dialogs.on("FrmResult", [&](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        ModSub::FindListItem(list.ListView1, QStringLiteral("A%1").arg(stockId))->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    PressButton(f, "selitem");
    const clsVsGrid& g = f.clsGridMx;
    ASSERT_EQ(g.TextMatrix(1, g.KeyToCol("mName")), LongName);
    const auto before = widths(g, {"CSMNum", "CmNum", "CPrice"});
    ASSERT_TRUE(TypeCell(f.VsGridMx, 1, g.KeyToCol("CSMNum"), "10002.55"));
    ASSERT_TRUE(TypeCell(f.VsGridMx, 1, g.KeyToCol("CnNum"), "9999"));
    ASSERT_EQ(g.TextMatrix(1, g.KeyToCol("CmNum")), "100015497.45");
    ASSERT_TRUE(TypeCell(f.VsGridMx, 1, g.KeyToCol("CPrice"), "12345.6789"));

    EXPECT_EQ(whole(f.VsGridMx).toStdString(), "");
    EXPECT_EQ(notWider(g, before).join(", ").toStdString(), "");
}

// A line's 品名 and 规格 open in editors that show the whole text beside their
// drop arrow; the maker's box of every document form shows a long user name.
TEST_F(TypedCellsFitTest, EditorsAndTheMakersBoxShowTheirWholeText) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit) values ('化纤类','涤纶雪纺','75D',150,'米')");
    RsMaterial.requery();
    CurUserName = QStringLiteral("欧阳明月诗雨清风霁月长歌");
    ASSERT_EQ(CurUserName.size(), 12);
    {
        FrmINStock form;
        ShowForm(form);
        PressButton(form, "new");
        const clsVsGrid& lines = form.clsGridMx;
        ASSERT_TRUE(ChooseCell(form.VsGridMx, 1, lines.KeyToCol("mName"), "涤纶雪纺"));
        ASSERT_EQ(lines.TextMatrix(1, lines.KeyToCol("mSpec")), "75D");
        for (const char* key : {"mName", "mSpec"}) {
            SCOPED_TRACE(key);
            ClickCell(form.VsGridMx, 1, lines.KeyToCol(key));
            QTest::keyClick(form.VsGridMx->view(), Qt::Key_F2);
            EXPECT_EQ(EditorHiddenText(*form.VsGridMx).toStdString(), "");
            QTest::keyClick(EditTarget(form.VsGridMx->editor()), Qt::Key_Escape);
        }
        auto* maker = qobject_cast<QLineEdit*>(form.Box("MakeMan")->editor());
        ASSERT_EQ(maker->text(), CurUserName);
        EXPECT_EQ(HiddenText(*maker).toStdString(), "");
    }
    {
        FrmOUTStock form;
        ShowForm(form);
        PressButton(form, "new");
        auto* maker = qobject_cast<QLineEdit*>(form.Box("MakeMan")->editor());
        ASSERT_EQ(maker->text(), CurUserName);
        EXPECT_EQ(HiddenText(*maker).toStdString(), "");
    }
    {
        FrmSHCheck form;
        ShowForm(form);
        PressButton(form, "new");
        auto* maker = qobject_cast<QLineEdit*>(form.txtMakeMan->editor());
        ASSERT_EQ(maker->text(), CurUserName);
        EXPECT_EQ(HiddenText(*maker).toStdString(), "");
    }
}

}  // namespace
