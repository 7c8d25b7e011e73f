// The customer list after a load shows its names, telephone numbers and
// amounts whole; a width the user gave a column stays.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "masterdata/PartnerDialogs.h"
#include "masterdata/PartnerListForm.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/clsPreview.h"
#include "tests/printing/ReportPrint.h"
#include "tests/support/GridTexts.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace {

class PartnerListFitTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        // Long and short texts are mixed, and each row gets the same negative amount, so a column
        // fitted to its caption or to a short row shows up as a cut text.
        const char* rows[][7] = {
            {"TK26121700012", "美丽服饰有限公司", "广东省广州市", "服装加工", "王丽华", "020-82265538", "13826553312"},
            {"TK26121700013", "绍兴柯桥恒丰纺织品贸易有限公司", "浙江省绍兴市", "纺织", "李明", "0575-84123456",
             "13905751234"},
            {"C3", "东方", "上海", "服装", "赵强", "021-5566", ""}};
        for (const auto& r : rows)
            Conn.execute("insert into BS_Customer (CusCode, CusName, AreaCode, TradeCode, ContactPerson, Tel1, "
                         "Mobile, CreditMoney) values (?, ?, ?, ?, ?, ?, ?, ?)",
                         {r[0], r[1], r[2], r[3], r[4], r[5], r[6], -822345.5});
    }

    // Columns whose caption or a text of the first rows shows shortened.
    static QStringList shortened(const platform::Grid& grid) { return testing_support::ShortenedTexts(grid, 20); }

    // With FABRIC_SCREENSHOT_DIR set (under xvfb-run, QT_QPA_PLATFORM=xcb), keeps a picture of the list.
    static void keepScreenshot(QWidget& window, const char* name) {
        const QByteArray dir = qgetenv("FABRIC_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        window.show();
        QEventLoop settle;
        QTimer::singleShot(600, &settle, &QEventLoop::quit);
        // Runs a nested event loop for 600 ms, giving the window system time to put the window on
        // the screen before it is grabbed.
        settle.exec();
        QPixmap shot = window.screen()->grabWindow(window.winId());
        // Some platforms give no picture of the screen; the window then paints itself into the
        // pixmap.
        if (shot.isNull()) shot = window.grab();
        EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name))));
    }
};

TEST_F(PartnerListFitTest, ColumnsShowWholeTextsAfterALoad) {
    FrmBGuest list;
    list.resize(1100, 560);
    list.show();
    // The cut texts are joined and compared with an empty string, so a failure prints which ones
    // they are.
    EXPECT_EQ(shortened(*list.vsGrid).join(", ").toStdString(), "");
    // A find or tree click loads again: still whole.
    list.LoadDB(QStringLiteral("CusCode='C3'"));
    // The filter before this left the short row C3 alone in the list. Now the long names return,
    // and widths still fitted to C3 would cut them.
    list.LoadDB(QString());
    EXPECT_EQ(shortened(*list.vsGrid).join(", ").toStdString(), "");
    keepScreenshot(list, qEnvironmentVariable("FABRIC_SCREENSHOT_NAME", "customer-list-after.png").toLatin1().constData());
}

TEST_F(PartnerListFitTest, AWidthTheUserGaveAColumnWins) {
    // The user narrowed 客户名称 (column 3) and left the others as they came.
    ModStart::WriteIni("SysGrid", "FrmBGuestvsGrid", "0,450,,1200", IniFile);
    // Made after the entry is written, so that it can read it. The widths count from column 0: 0,
    // 450, none for column 2, then 1200 for column 3. Columns without a value are still fitted.
    FrmBGuest list;
    list.show();
    // The margin of 20 allows for a width that is rounded on its way to the screen and back.
    EXPECT_NEAR(list.vsGrid->colWidth(3), 1200, 20);
    const QStringList cut = shortened(*list.vsGrid);
    // The narrowed column must go on cutting this name: a fit that overrode the user's width would
    // show it whole. The telephone column has no saved width and so stays whole.
    EXPECT_TRUE(cut.size() >= 1 && cut.filter("美丽服饰有限公司").size() == 1) << cut.join(", ").toStdString();
    EXPECT_TRUE(cut.filter("020-82265538").isEmpty());
}

// A partner added through the list's dialog lands in a row of its own, shown
// whole at once: no reload (a tree click) is needed to fit the columns.
TEST_F(PartnerListFitTest, AnAddedPartnerShowsWholeInTheList) {
    const struct {
        bool customers;
        const char* dialog;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {true, "FrmBGuestAdd",
         {{"cusCode", "C0575008412"}, {"cusName", "绍兴华纺纺织品贸易有限公司柯桥分公司"},
          {"areaCode", "浙江省绍兴市柯桥区"}, {"TradeCode", "纺织"}, {"Tel1", "0575-84123456-8001"}}},
        {false, "FrmBSupplierAdd",
         {{"spCode", "S0575008412"}, {"spForShort", "绍兴华纺纺织品"}, {"spName", "绍兴华纺纺织品贸易有限公司柯桥分公司"},
          {"AreaCode", "浙江省绍兴市柯桥区"}, {"TradeCode", "纺织"}, {"Tel1", "0575-84123456-8001"}}},
    };
    // The area and trade that the cases type in are put into BS_Base before a dialog opens, so
    // both are known entries by then.
    Conn.execute("Insert into BS_Base (cType, Item1) values ('国家地区', '浙江省绍兴市柯桥区')");
    Conn.execute("Insert into BS_Base (cType, Item1) values ('行业信息', '纺织')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<PartnerListForm> list;
        if (c.customers) list = std::make_unique<FrmBGuest>();
        else list = std::make_unique<FrmBSupplier>();
        list->resize(1100, 560);
        list->show();
        QCoreApplication::processEvents();
        // Made anew for each case, so the checks below see just this case's messages and its one
        // dialog.
        platform::ScriptedMessages messages;
        platform::ScriptedDialogs dialogs;
        // Set before the button is triggered, because the dialog opens and is answered inside that
        // call.
        dialogs.on(c.dialog, [&](QDialog& d) {
            auto& add = static_cast<PartnerAddDialog&>(d);
            for (const auto& [field, value] : c.fields) {
                iTDB* box = add.Box(QString::fromUtf8(field));
                // A failed ASSERT leaves this handler and not the whole test; the partner is then
                // not added, and the check for its row fails as well.
                ASSERT_NE(box, nullptr) << field;
                box->setText(QString::fromUtf8(value));
            }
            add.cmdOK->click();
            // Ends the dialog even if it stays open after OK, so that trigger can return.
            d.reject();
        });
        list->clsBar.Button("new")->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.shown(), QStringList{c.dialog});
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        // Picks the full name by its place in the case's list: 1 is cusName for customers, 2 is
        // spName for suppliers, where spForShort stands at 1. Reordering the fields breaks this.
        const QString added = QString::fromUtf8(c.fields[c.customers ? 1 : 2].second);
        bool listed = false;
        for (int r = 1; r < list->clsGrid.Rows(); ++r)
            for (int col = 2; col < list->clsGrid.Cols(); ++col) listed |= list->clsGrid.TextMatrix(r, col) == added;
        ASSERT_TRUE(listed);
        EXPECT_EQ(testing_support::ShortenedTexts(*list->vsGrid).join(", ").toStdString(), "");
    }
}

// Both lists print on A4 from 20 mm down to 270 mm in rows of 5 mm at 8
// points, whatever row height and size the chooser last kept.
TEST_F(PartnerListFitTest, ListsPrintOnA4From20To270InRowsOf5mmAt8Points) {
    // Page one has room for (270 - 20) / 5 = 50 rows, so 60 more partners carry either list onto a
    // second page.
    for (int i = 0; i < 60; ++i) {
        Conn.execute("insert into BS_Customer (CusCode, CusName) values (?, ?)",
                     {QStringLiteral("K%1").arg(i), QStringLiteral("客户%1").arg(i)});
        Conn.execute("insert into BS_Supplier (spCode, spName, spForShort) values (?, ?, ?)",
                     {QStringLiteral("S%1").arg(i), QStringLiteral("供应商%1").arg(i), QStringLiteral("供%1").arg(i)});
    }
    // Both values differ from the 5 mm and 8 points expected below, so a print that took over the
    // kept ones would fail.
    PrintTableHeight = 6;
    PrintFontSize = 9;
    for (const bool customers : {true, false}) {
        SCOPED_TRACE(customers ? "customers" : "suppliers");
        std::unique_ptr<PartnerListForm> list;
        if (customers) list = std::make_unique<FrmBGuest>();
        else list = std::make_unique<FrmBSupplier>();
        platform::ScriptedDialogs dialogs;
        dialogs.on("FrmPrintCol", printing_tests::tickColumns(
                                      {customers ? "客户编码" : "供应商编码", customers ? "客户名称" : "供应商简称",
                                       "联系人", "电话-1", "手机"}));
        int paper = 0;
        std::vector<std::vector<platform::PrintEngine::DrawnTable>> tables;
        std::vector<double> points;
        // The engine belongs to the preview, so what the checks need is copied out while the
        // dialog is open.
        dialogs.on("FrmPreview", [&](QDialog& d) {
            const platform::PrintEngine& e = static_cast<printing::FrmPreview&>(d).VsView();
            paper = e.paperSize();
            for (int p = 0; p < e.pageCount(); ++p) tables.push_back(e.tablesOn(p));
            for (const auto& cell : e.cellsOn(0)) points.push_back(cell.points);
        });
        list->SubPrint(false);
        // 9 is the Windows number for A4 paper.
        EXPECT_EQ(paper, 9);
        ASSERT_GE(tables.size(), 2u);
        const auto& first = tables[0].at(0);
        // TwipsY turns millimetres into the engine's units, so this stands for 20 mm.
        EXPECT_NEAR(first.y, 20 * printing::TwipsY, 0.5);
        for (double h : first.heights) EXPECT_NEAR(h, 5 * printing::TwipsY, 0.5);
        // Adds up the row heights to find where the table ends. Fifty rows of 5 mm end at 20 + 250
        // = 270 mm, and the last one starts at 265. With 49 rows the table would end at 265 and
        // fail the second check; with 51 the last row would start at 270 and fail the first.
        double bottom = first.y;
        for (double h : first.heights) bottom += h;
        // The last row starts above 270 mm; the next one would not.
        EXPECT_LT((bottom - first.heights.back()) / printing::TwipsY, 270);
        EXPECT_GE(bottom / printing::TwipsY, 270);
        // The second page has its table start higher, at 10 mm instead of 20.
        EXPECT_NEAR(tables[1].at(0).y, 10 * printing::TwipsY, 0.5);
        // max_element returns the end of an empty list, which must not be read, so the test stops
        // here if no cell was drawn.
        ASSERT_FALSE(points.empty());
        // The largest size on the first page is 8, so no cell there, captions included, is printed
        // bigger.
        EXPECT_EQ(*std::max_element(points.begin(), points.end()), 8);
    }
}

}  // namespace
