// The payables and receivables report forms as they open.
#include "reports/FrmMMPayReport.h"
#include "reports/FrmMMRecReport.h"
#include "tests/reports/ReportFixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

class PayRecForms : public ReportFixture {};

TEST_F(PayRecForms, OpenWithTheirModesAndTheEmptyFixedColumn) {
    FrmMMPayReport pay;
    EXPECT_EQ(pay.windowTitle(), "应付报表");
    EXPECT_EQ(pay.Combo2->itemText(0), "付款报表");
    EXPECT_EQ(pay.Combo2->itemText(1), "未付汇总");
    EXPECT_EQ(pay.clsGrid.Cols(), 13);
    EXPECT_EQ(pay.clsGrid.FixedCols(), 1);
    // Row 0 holds the captions, and the first one stands at index 1, behind the single fixed
    // column.
    EXPECT_EQ(pay.clsGrid.TextMatrix(0, 1), "付款单");
    FrmMMRecReport rec;
    EXPECT_EQ(rec.windowTitle(), "收款报表");
    EXPECT_EQ(rec.Label1->text(), "收款报表");
    // This is the caption on opening; a counted receipts report heads its mNotRec column 余款金额
    // instead.
    EXPECT_EQ(rec.clsGrid.TextMatrix(0, 9), "余额金额");
    EXPECT_EQ(rec.Combo2->itemText(1), "未收汇总");
}

}  // namespace
