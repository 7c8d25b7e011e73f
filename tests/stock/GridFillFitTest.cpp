// Grids of the stock forms fit their columns after every fill, not only after a
// plain load: the stock statistics' grouped rows (also at the next start), the
// document list's row added by a save and re-read by an audit, and the row
// numbers of the fine codes from row 10 on.
#include "core/Globals.h"
#include "framework/ListBar.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/iTDB.h"
#include "stock/FrmINStock.h"
#include "stock/FrmSHStock.h"
#include "tests/stock/StockFormsFixture.h"
#include "tests/support/GridDriving.h"
#include "tests/support/GridTexts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace testing_support;

class GridFillFitTest : public stock_forms_test::StockFormTest {
protected:
    // With FABRIC_SCREENSHOT_DIR set (under xvfb-run), keeps a picture of the form.
    static void keepScreenshot(QWidget& form, const char* name) {
        const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR");
        if (!dir.isEmpty()) EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
    }
};

// 库存统计 fills its grid with groups, subtotals and the total: the names,
// 规格 and lots show whole after a tree click, and again after the
// next start, where the width the user dragged stays as it was.
TEST_F(GridFillFitTest, StockStatisticsShowWholeTextsAfterATreeClickAndAfterARestart) {
    stockRow("全棉精梳类", "全棉精梳府绸特宽幅", "T/C 65/35 45Sx45S", "漂白加白特级", "G2026121700012", 101.25, 3,
             303.75, 16.85);
    stockRow("棉麻混纺类", "棉麻混纺竹节布", "T/R 21S", "浅灰", "G7", 50, 2, 100, 12.5);
    int widened = -1;
    double userWidth = 0;
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "first start");
        FrmSHStock f;
        ShowForm(f);
        QTreeWidgetItem* root = f.ListBar1->Node(QStringLiteral("FrmSHStock"));
        ASSERT_NE(root, nullptr);
        f.ListBar1->SelectItem(root);
        f.ListBar1_NodeClick(root);
        QCoreApplication::processEvents();
        ASSERT_EQ(f.clsGrid.TextMatrix(1, f.clsGrid.KeyToCol(QStringLiteral("mName"))),
                  QStringLiteral("全棉精梳府绸特宽幅"));
        EXPECT_EQ(ShortenedTexts(*f.VsGrid).join(", ").toStdString(), "");
        keepScreenshot(f, restart ? "stock-statistics-restart.png" : "stock-statistics.png");
        const int colour = f.clsGrid.KeyToCol(QStringLiteral("mColor"));
        if (!restart) {
            // The user widens 颜色 by hand.
            widened = colour;
            userWidth = f.VsGrid->colWidth(colour) + 900;
            f.VsGrid->setColWidth(colour, userWidth);
            emit f.VsGrid->afterUserResize(-1, colour);
        } else {
            EXPECT_NEAR(f.VsGrid->colWidth(widened), userWidth, f.VsGrid->twipsPerPixel());
        }
    }
}

// The document list starts empty; a save adds the new document's row and an
// audit reads it again: the number, order number, supplier and audit columns
// show whole each time. The fine codes' row numbers hold two digits.
class DocumentGridsFitTest : public GridFillFitTest {
protected:
    void SetUp() override {
        GridFillFitTest::SetUp();
        CurUserID = QStringLiteral("PC1001");
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','码',1.0936)");
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('绍兴华纺纺织品贸易有限公司','S01')");
    }
    void TearDown() override {
        CurUserID.clear();
        GridFillFitTest::TearDown();
    }
};

TEST_F(DocumentGridsFitTest, TheListShowsWholeTextsAfterSaveAndAudit) {
    FrmINStock form;
    ShowForm(form);
    PressButton(form, "new");
    form.Box(QStringLiteral("mPNo"))->setText(QStringLiteral("HF-2026121700012"));
    form.Box(QStringLiteral("Supplier"))->setText(QStringLiteral("绍兴华纺纺织品贸易有限公司"));
    ASSERT_TRUE(ChooseCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol(QStringLiteral("mName")), QStringLiteral("全棉布")));
    ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol(QStringLiteral("mName")));
    ASSERT_TRUE(TypeCell(form.VsGridMxSM, 1, form.clsGridMxSM.KeyToCol(QStringLiteral("SMNum")), "50"));
    ASSERT_TRUE(TypeCell(form.VsGridMxSM, 1, form.clsGridMxSM.KeyToCol(QStringLiteral("nNum")), "3"));

    PressButton(form, "save");
    ASSERT_GT(form.EditID(), 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(form.clsGrid.TextMatrix(1, form.clsGrid.KeyToCol(QStringLiteral("mPNO"))),
              QStringLiteral("HF-2026121700012"));
    EXPECT_EQ(ShortenedTexts(*form.VsGrid).join(", ").toStdString(), "");

    PressButton(form, "apply");
    ASSERT_EQ(Conn.scalar("select mState from IN_Stock").toString(), "AO");
    EXPECT_EQ(form.clsGrid.TextMatrix(1, form.clsGrid.KeyToCol(QStringLiteral("AuditingMan"))), CurUserName);
    EXPECT_EQ(ShortenedTexts(*form.VsGrid).join(", ").toStdString(), "");
    keepScreenshot(form, "purchase-list-after-audit.png");
}

TEST_F(DocumentGridsFitTest, TheFineCodesRowNumbersShowWholeFromRow10On) {
    FrmINStock form;
    ShowForm(form);
    // A low window: the fine codes show a few rows only.
    form.resize(1000, 400);
    QCoreApplication::processEvents();
    PressButton(form, "new");
    ASSERT_TRUE(ChooseCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol(QStringLiteral("mName")), QStringLiteral("全棉布")));
    ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol(QStringLiteral("mName")));
    const int numbers = 1;
    ASSERT_EQ(form.clsGridMxSM.TextMatrix(form.clsGridMxSM.Rows() - 1, numbers),
              QString::number(form.clsGridMxSM.Rows() - 1));
    ASSERT_GE(form.clsGridMxSM.Rows() - 1, 10);
    EXPECT_EQ(ShortenedTexts(*form.VsGridMxSM, -1, {numbers}).join(", ").toStdString(), "");
    form.VsGridMxSM->view()->scrollToBottom();
    keepScreenshot(form, "fine-code-numbers.png");
    // Rows added below (as typing into the last row adds one) take their numbers
    // whole too, up to three digits.
    while (form.clsGridMxSM.Rows() <= 101) form.clsGridMxSM.AddRow();
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(100, numbers), "100");
    EXPECT_EQ(ShortenedTexts(*form.VsGridMxSM, -1, {numbers}).join(", ").toStdString(), "");
}

}  // namespace
