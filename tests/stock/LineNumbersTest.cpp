// Every number column of the stock documents' grids reads typed numbers through
// the one rule of typed numbers: no text, no exponent, nothing negative.
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHCheck.h"
#include "stock/FrmSHInit.h"
#include "tests/stock/StockFormsFixture.h"

namespace {

using namespace stock_forms_test;

// Runs tables of typed texts past the number check of the purchase, delivery, initial stock and
// stock check grids. Each form is only constructed, and check() passes every text straight to
// CellNumberRefusal, so no cell is edited and nothing is saved.
class LineNumbersTest : public StockFormTest {
protected:
    struct Case {
        const char* key;
        const char* typed;
        // The exact message expected, column caption included; empty means the text is accepted.
        const char* refusal;
    };
    static void check(const char* form, const clsVsGrid& grid, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const int col = grid.KeyToCol(QString::fromLatin1(c.key));
            // A missing key ends this grid's cases only; the test goes on to the next grid.
            ASSERT_GE(col, 0) << form << " " << c.key;
            // The row passed is 2, hence 第2行 in the expected messages.
            EXPECT_EQ(grid.CellNumberRefusal(2, col, QString::fromUtf8(c.typed)), QString::fromUtf8(c.refusal))
                << form << " " << c.key << " " << c.typed;
        }
    }
};

TEST_F(LineNumbersTest, TheDocumentGridsRefuseTextsHugeAndNegativeNumbers) {
    FrmINStock purchase;
    // 1e308 fits a double yet is refused for its exponent, while "abc" passes in mName, which is
    // no number column.
    check("purchase", purchase.clsGridMx,
          {{"Price", "12abc", "第2行的单价必须是数字!"},
           {"Price", "-12", "第2行的单价不能为负数!"},
           {"mNum", "1e308", "第2行的总数量必须是数字!"},
           {"mWide", "150", ""},
           {"mName", "abc", ""}});
    // The limit is exclusive: 1000000000 itself is already refused.
    check("purchase fine codes", purchase.clsGridMxSM,
          {{"SMNum", "abc", "第2行的细码必须是数字!"},
           {"nNum", "-1", "第2行的件数不能为负数!"},
           {"nNum", "1e309", "第2行的件数必须是数字!"},
           {"nNum", "NaN", "第2行的件数必须是数字!"},
           {"nNum", "1000000000", "第2行的件数必须小于1000000000!"},
           {"SMNum", "45.5", ""}});
    FrmOUTStock delivery;
    check("delivery", delivery.clsGridMx,
          {{"Price", "-1", "第2行的单价不能为负数!"}, {"outNum", "abc", "第2行的计价数量必须是数字!"}});
    check("delivery fine codes", delivery.clsGridMxSM, {{"nNum", "-1", "第2行的件数不能为负数!"}});
    FrmSHInit init;
    check("initial stock", init.clsGrid,
          {{"SMNum", "abc", "第2行的细码必须是数字!"}, {"nNum", "-1", "第2行的件数不能为负数!"}});
    FrmSHCheck count;
    check("stock check", count.clsGridMx,
          {{"CSMNum", "abc", "第2行的盘点细码必须是数字!"},
           {"CnNum", "-1", "第2行的盘点件数不能为负数!"},
           {"CPrice", "1e308", "第2行的盘点单价必须是数字!"}});
}

}  // namespace
