// The report forms themselves: what they show on load, 统计 from their filters,
// the monthly report's year check, and the export read back from its workbook.
#include "ReportFixture.h"

#include "platform/FileDialogs.h"
#include "platform/SheetReader.h"
#include "reports/FrmINDReport.h"
#include "reports/FrmINMReport.h"
#include "reports/FrmOUTDReport.h"
#include "reports/FrmOutReportProfit.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// Opens the report forms on the hand-worked June and drives them through their own controls, then
// reads back the grid, the messages and the exported workbook. A form fills its party and year
// lists while it is constructed, so documents and IsSPJg must be in place before that. The usual
// path is to construct the form, set the dates, choose a mode and party, count, and read clsGrid.
// Message boxes and file dialogs are scripted, so no test waits for a user, and the scripts must
// exist before the form needs them.
class ReportForms : public ShopFixture {
protected:
    // Texts come in list order, so comparing them without sorting also pins the order the user
    // sees.
    static QStringList items(const QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }
    static QStringList buttons(const QToolBar* bar) {
        QStringList texts;
        for (const QAction* a : bar->actions()) texts << a->text();
        return texts;
    }
    // The date fields open on today, where no 2012 document would be found, so a test that counts
    // by range sets both ends first. June leaves out RK5, which was made on 06-30 but audited on
    // 07-01.
    static void setJune(ReportForm& f) {
        f.DFind->setDate(QDate(2012, 6, 1));
        f.DFind2->setDate(QDate(2012, 6, 30));
    }
};

// No count is run here: everything checked is the state the constructor leaves behind.
TEST_F(ReportForms, OpenWithTheirFiltersAndAnEmptyGrid) {
    const struct {
        std::function<ReportForm*()> make;
        const char* caption;
        const char* label;
        QStringList modes;
        QStringList parties;
        int cols;
    } cases[] = {
        {[] { return new FrmINDReport; }, "进货单报表", "进货单报表",
         {"总表报表", "细码报表", "产品", "供应商", "供应商产品"}, {"<全部>", "O'Neil布行", "甲"},
         21},
        {[] { return new FrmOUTDReport; }, "送货单报表", "送货单报表", {"总表报表", "细码报表", "产品", "客户", "客户产品"},
         {"<全部>", "张三", "李四"}, 20},
        {[] { return new FrmOutReportProfit; }, "销售利润表", "销售利润报表", {"明细", "不分细码", "品名汇总", "客户品名"},
         {"<全部>", "张三", "李四"}, 23},
    };
    // Every audited document gives names, a paid one too (O'Neil's purchase is
    // settled: KO); an entered one (RK4, TK3) gives none of its own.
    for (const auto& c : cases) {
        // The form has no parent, so it is owned here and destroyed before the next case opens its
        // own.
        std::unique_ptr<ReportForm> f(c.make());
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Label1->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(buttons(f->Toolbar1), (QStringList{"  统计  ", "导出", "退出"}));
        EXPECT_EQ(buttons(f->gsTBar), QStringList{"显示项目"});
        EXPECT_EQ(items(f->Combo2), c.modes);
        EXPECT_EQ(items(f->Combo1), c.parties);
        EXPECT_EQ(f->Combo1->currentText(), "<全部>");
        EXPECT_TRUE(f->Combo1->isEditable());
        EXPECT_EQ(f->DFind->date(), QDate::currentDate());
        EXPECT_EQ(f->DFind2->date(), QDate::currentDate());
        // The headings are laid out over blank rows before any count, so row 1 is empty and there
        // is nothing to export yet.
        EXPECT_EQ(f->clsGrid.Rows(), 50);
        EXPECT_EQ(f->clsGrid.Cols(), c.cols);
        EXPECT_EQ(f->clsGrid.TextMatrix(1, 0), QString());
        EXPECT_TRUE(f->clsBar.Button("find")->isEnabled());
        EXPECT_FALSE(f->clsBar.Button("export")->isEnabled());
    }
}

// Goes through the button's action rather than calling Count, so the wiring from toolbar to count
// is covered too.
TEST_F(ReportForms, CountRunsTheChosenModeAndEnablesExport) {
    FrmOutReportProfit f;
    setJune(f);
    f.Combo2->setCurrentText("客户品名");
    f.Combo1->setEditText("张三");
    f.clsBar.Button("find")->trigger();
    EXPECT_EQ(f.clsGrid.Cols(), 11);
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0), "张三");
    // The last row is the grand total: 张三 bought 71 at 20 and 10 at 22, which is 1640, against a
    // cost of 81 × 10.5 = 850.5, leaving 789.5. His TK3 is not audited and adds nothing.
    EXPECT_EQ(f.clsGrid.TextMatrix(f.clsGrid.Rows() - 1, f.clsGrid.KeyToCol("PFSum")), "789.5");
    EXPECT_TRUE(f.clsBar.Button("export")->isEnabled());
    EXPECT_EQ(f.PrintFilterLine(), "客户:张三     送货日期: 2012/06/01 至 2012/06/30");
    // A customer with no deliveries in the range: an empty grid.
    f.Combo1->setEditText("王二");
    // The second count must clear the rows of the first, or 张三 would still stand in row 1.
    f.Count();
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0), QString());
}

TEST_F(ReportForms, ExportWritesEveryRowWithTotalsUnderTheTitle) {
    FrmINDReport f;
    setJune(f);
    f.Combo2->setCurrentText("供应商");
    f.Count();
    QTemporaryDir out;
    platform::ScriptedFileDialogs dialogs;
    // The answer is queued before Export runs, because Export asks for the file name while it is
    // running.
    dialogs.answer(out.filePath("进货单报表120601-120630.xlsx"));
    f.Export();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The suggested name is the report's title with both dates as yyMMdd, without an extension.
    EXPECT_EQ(dialogs.last().fileName, "进货单报表120601-120630");
    auto source = platform::openSheetSource(out.filePath("进货单报表120601-120630.xlsx"));
    const platform::SheetTable table = source->readTable(source->tableNames().first());
    EXPECT_EQ(table.fields, (QStringList{"供应商", "进货数量", "计价数量", "金额"}));
    // Two suppliers and the total row; the headings come back as field names, not as a row.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1][0].toString(), "甲");
    // 甲 has 71 × 10.5 + 30 × 8.25 from RK1 and 20.5 × 10.5 from RK2: 745.5 + 247.5 + 215.25 =
    // 1208.25. O'Neil's 275 brings the total to 1483.25.
    EXPECT_DOUBLE_EQ(table.rows[1][3].toDouble(), 1208.25);
    EXPECT_EQ(table.rows[2][0].toString(), "合计");
    EXPECT_DOUBLE_EQ(table.rows[2][3].toDouble(), 1483.25);
    EXPECT_DOUBLE_EQ(table.rows[2][1].toDouble(), 146.5);
    EXPECT_TRUE(messages.shown().empty());
}

// A year or a party whose documents are all paid (DO, KO) can still be chosen;
// documents not yet audited (IN) give none.
TEST_F(ReportForms, PaidDocumentsGiveTheirYearsAndParties) {
    // These documents get no lines: the heads alone are enough to feed the lists. The ids go on
    // from those ShopFixture has used.
    purchase(6, "RK6", "乙", "2011-03-01", "2011-03-02", "KO");
    purchase(7, "RK7", "丙", "2010-03-01", "2010-03-02", "DO");
    purchase(8, "RK8", "丁", "2009-03-01", "2009-03-02", "IN");
    delivery(4, "TK4", "王五", "2012-06-20", "KO");
    delivery(5, "TK5", "赵六", "2012-06-21", "IN");
    FrmINMReport monthly;
    QStringList years = items(monthly.YDate);
    // Sorted on both sides so that only the contents matter. QStringList sorts by character code,
    // which is why 丙 comes before 乙 and 甲 in the expected list.
    years.sort();
    EXPECT_EQ(years, (QStringList{"2010", "2011", "2012"}));
    QStringList suppliers = items(monthly.Combo1);
    suppliers.sort();
    EXPECT_EQ(suppliers, (QStringList{"<全部>", "O'Neil布行", "丙", "乙", "甲"}));
    FrmOUTDReport deliveries;
    QStringList customers = items(deliveries.Combo1);
    customers.sort();
    EXPECT_EQ(customers, (QStringList{"<全部>", "张三", "李四", "王五"}));
}

TEST_F(ReportForms, MonthlyReportAsksForAYearFirst) {
    FrmINMReport f;
    EXPECT_EQ(buttons(f.Toolbar1), (QStringList{"  统计  ", "退出"}));
    EXPECT_EQ(f.Combo2, nullptr);
    // The one year is offered but not selected, so a count without a choice has to be refused.
    EXPECT_EQ(items(f.YDate), QStringList{"2012"});
    EXPECT_EQ(f.YDate->currentText(), QString());
    // Months follow the audit date: 7 comes only from RK5, although it was made in June.
    EXPECT_EQ(items(f.MDate), (QStringList{"<全部>", "6", "7"}));
    EXPECT_EQ(items(f.Combo1), (QStringList{"<全部>", "O'Neil布行", "甲"}));
    EXPECT_EQ(f.clsGrid.Cols(), 13);
    f.clsBar.Button("find")->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "请选择 <年> 份!");
    EXPECT_EQ(messages.last().title, "提示");
    // The refused count must not have written a total row at the bottom of the blank grid either.
    EXPECT_EQ(f.clsGrid.TextMatrix(49, 1), QString());
    f.YDate->setCurrentIndex(0);
    f.MDate->setCurrentText("7");
    f.Count();
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0), "RK5");
    EXPECT_EQ(f.clsGrid.TextMatrix(2, f.clsGrid.KeyToCol("Supplier")), "合计");
    // July holds RK5 alone, 100 × 10.5 = 1050, so the total follows directly in row 2.
    EXPECT_EQ(f.clsGrid.TextMatrix(2, f.clsGrid.KeyToCol("mSum")), "1050");
}

// The run gives the refusal back; the form shows it in the standard box and keeps its grid.
TEST_F(ReportForms, ARefusedRunShowsTheErrorBox) {
    // A good result is shown first, so that there is something a failed run could spoil.
    FrmINDReport f;
    setJune(f);
    f.Combo2->setCurrentText("供应商");
    f.Count();
    ASSERT_EQ(f.clsGrid.TextMatrix(1, 0), "O'Neil布行");
    Conn.execute("drop view INDReport");
    f.Combo2->setCurrentText("细码报表");
    f.Count();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作："))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains("INDReport")) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    // Four columns are the 供应商 layout; the fine-code mode has many more, so the count shows that
    // the new layout was not applied before the statement failed.
    EXPECT_EQ(f.clsGrid.Cols(), 4);
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0), "O'Neil布行");
}

TEST_F(ReportForms, CloseButtonClosesTheChildWindowWithoutAsking) {
    QMdiArea area;
    QMdiSubWindow* sub = area.addSubWindow(new FrmOUTDReport);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->show();
    // The cast holds because the widget is the form handed to addSubWindow above.
    auto* f = static_cast<ReportForm*>(sub->widget());
    f->clsBar.Button("close")->trigger();
    // Pending events are run before the area is asked which windows it still has.
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportForms, GreigeShopsHideColourAndBatchOnLoad) {
    // Set before the form is constructed, because the layout is applied on load; TearDown puts it
    // back to false.
    IsSPJg = true;
    FrmINDReport f;
    EXPECT_TRUE(f.clsGrid.ColHidden(f.clsGrid.KeyToCol("mColor")));
    EXPECT_TRUE(f.clsGrid.ColHidden(f.clsGrid.KeyToCol("GHNo")));
    EXPECT_FALSE(f.clsGrid.ColHidden(f.clsGrid.KeyToCol("mWide")));
}

}  // namespace
