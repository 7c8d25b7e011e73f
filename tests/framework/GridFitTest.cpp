// Grid columns after a load show their captions and texts whole, unless the
// user set a column's width; a drop-down list is as wide as its longest entry.
#include "GridFixture.h"

#include "core/ModStart.h"
#include "core/clsDb.h"

#include "tests/support/GridDriving.h"
#include "tests/support/GridTexts.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QProxyStyle>

namespace {

class GridFitTest : public GridFixture {
protected:
    // A document list: three deliveries with long customer names and amounts.
    void load() {
        Conn.execute("Delete from OUT_Stock");
        const char* rows[][3] = {{"TK26121700012", "美丽服饰有限公司", "-822345.50"},
                                 {"TK26121700013", "绍兴柯桥恒丰纺织品贸易有限公司", "169830.00"},
                                 {"TK3", "东方", "1"}};
        for (const auto& r : rows)
            Conn.execute("Insert into OUT_Stock (mPNo, Customer, OutDate, mTotal) values (?,?,?,?)",
                         {r[0], r[1], QStringLiteral("2012-06-18"), r[2]});
        clsVsGrid& g = *wrapper;
        g.Rows(20);
        g.Cols(6);
        g.FixedCols(1);
        g.Caption("ID,订单号,客户,送货日期,金额,备注");
        g.ColsKey("ID,mPNo,Customer,OutDate,mTotal,Remark");
        g.ColTypeList("n,c,c,d,n,c");
        g.ColHidden(0, true);
        clsDb db;
        db.LoadGridSQL("Select * from OUT_Stock order by ID", g, 1);
    }
    // The shown texts (captions and cells) wider than their column.
    QStringList cut() const {
        QStringList out;
        QTableView* view = grid->view();
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        for (int c = 0; c < grid->cols(); ++c) {
            if (grid->colHidden(c)) continue;
            const int width = view->horizontalHeader()->sectionSize(c);
            if (view->horizontalHeader()->sectionSizeHint(c) > width) out << grid->textMatrix(0, c);
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex index = view->model()->index(r, c);
                if (view->itemDelegate()->sizeHint(option, index).width() > width) out << index.data().toString();
            }
        }
        return out;
    }
};

TEST_F(GridFitTest, ALoadShowsEveryTextWhole) {
    show();
    load();
    EXPECT_EQ(cut().join(", ").toStdString(), "");
    // A column stays no wider than the limit, however long its text.
    wrapper->TextMatrix(1, 5, QString(200, QChar(0x5E03)));
    wrapper->FitColumns();
    EXPECT_LE(grid->colWidth(5), clsVsGrid::FitWidest + grid->twipsPerPixel());
}

TEST_F(GridFitTest, WidthsTheUserOrTheFormSetStay) {
    // Stored by an earlier session: the user narrowed 客户 (column 2) only.
    ModStart::WriteIni("SysGrid", "FrmBGuestvsGrid", ",,600", IniFile);
    load();
    wrapper->ColWidth(5, 3000);  // the form's own width for 备注
    show();
    EXPECT_NEAR(grid->colWidth(2), 600, grid->twipsPerPixel());
    EXPECT_NEAR(grid->colWidth(5), 3000, grid->twipsPerPixel());
    EXPECT_EQ(cut(), QStringList({"美丽服饰有限公司", "绍兴柯桥恒丰纺织品贸易有限公司"}));
    // Saving keeps only that width: the others fit their texts at the next load.
    wrapper->GetWidth();
    grid->setColWidth(1, 2000);
    emit grid->afterUserResize(-1, 1);
    EXPECT_EQ(ModStart::ReadIni("SysGrid", "FrmBGuestvsGrid", IniFile), ",2000,600,,,");
}

TEST_F(GridFitTest, ADropDownListIsAsWideAsItsLongestEntry) {
    configureDocumentGrid();
    wrapper->Mode(1);
    wrapper->TextMatrix(1, 0, "12");
    QString list;
    QObject::connect(wrapper.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), wrapper.get(),
                     [&](int, int, const QString&) { wrapper->ComboList(list); });
    show();
    const QString longest = QStringLiteral("全棉精梳府绸（漂白）特宽幅");
    // One field, and the name-and-spec list of a document line.
    for (const QString& l : {QStringLiteral("|短|") + longest,
                             QStringLiteral("|#1;短\t40S|#2;") + longest + QStringLiteral("\t40Sx40S")}) {
        SCOPED_TRACE(l.toStdString());
        list = l;
        click(1, 4);
        click(1, 4);  // a click on the current cell opens it
        auto* combo = qobject_cast<QComboBox*>(grid->editor());
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QCoreApplication::processEvents();
        const QFontMetrics fm(combo->view()->font());
        const int spec = l.contains('\t') ? fm.horizontalAdvance("40Sx40S") : 0;
        EXPECT_GE(combo->view()->width(), fm.horizontalAdvance(longest) + spec);
        combo->hidePopup();
        cancelEdit();
        click(2, 5);
    }
}

// Widths measured once are remembered for the next load, yet a larger font, a new
// text or a text of several lines still gets the room it needs.
TEST_F(GridFitTest, RememberedWidthsFollowTheFontAndTheTexts) {
    show();
    load();
    const double before = grid->colWidth(2);
    QFont larger = grid->view()->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    grid->view()->setFont(larger);
    wrapper->FitColumns();
    EXPECT_GT(grid->colWidth(2), before * 1.15);
    EXPECT_EQ(cut().join(", ").toStdString(), "");
    wrapper->TextMatrix(3, 5, QStringLiteral("短\n绍兴柯桥恒丰纺织品贸易有限公司"));
    wrapper->FitColumns();
    EXPECT_GE(grid->colWidth(5), grid->colWidth(2) - grid->twipsPerPixel());
}

// A user's edit and what the form computes from it, in the same grid or in
// another, show whole; so does a text the form's code writes later. Columns only
// grow for it, never past the limit, and a width the user set stays as it is.
TEST_F(GridFitTest, EditedAndComputedCellsWidenTheirColumns) {
    using testing_support::ShortenedTexts;
    configureDocumentGrid();
    wrapper->Mode(1);
    wrapper->TextMatrix(1, 0, "12");
    // A second grid on the form takes the computed amount.
    auto* totalsGrid = new platform::Grid(form.get());
    totalsGrid->setObjectName("vsTotals");
    totalsGrid->setGeometry(0, 300, 900, 200);
    clsVsGrid totals;
    totals.InitGrid(totalsGrid);
    totals.Rows(3);
    totals.Cols(3);
    totals.Caption("ID,金额,备注");
    totals.ColsKey("ID,mSum,Remark");
    totals.ColTypeList("n,n,c");
    const int supplier = 4, orderNo = 3, state = 9;
    QObject::connect(wrapper.get(), &clsVsGrid::EditGrid, wrapper.get(), [&](const QString& text, int row, int col) {
        if (col != supplier) return;
        wrapper->TextMatrix(row, orderNo, text.isEmpty() ? QString() : "HF-2026121700012-" + text.left(2));
        totals.TextMatrix(1, 1, text.size() > 4 ? "123456789.12" : "1");
    });
    show();
    // The user narrowed 状态 by hand.
    grid->setColWidth(state, 300);
    emit grid->afterUserResize(-1, state);
    const double supplierBefore = grid->colWidth(supplier);

    ASSERT_TRUE(testing_support::TypeCell(grid, 1, supplier, "绍兴柯桥恒丰纺织品贸易有限公司"));
    ASSERT_TRUE(testing_support::TypeCell(grid, 1, state, "未审核未审核未审核"));
    EXPECT_GT(grid->colWidth(supplier), supplierBefore);
    EXPECT_EQ(ShortenedTexts(*grid, 40, {2, 3, 4, 5, 6, 7, 8}).join(", ").toStdString(), "");
    EXPECT_NEAR(grid->colWidth(state), 300, grid->twipsPerPixel());
    EXPECT_EQ(ShortenedTexts(*totalsGrid).join(", ").toStdString(), "");

    // A shorter text leaves the columns as wide as they grew.
    const double supplierWide = grid->colWidth(supplier), amountWide = totalsGrid->colWidth(1);
    ASSERT_TRUE(testing_support::TypeCell(grid, 1, supplier, "东方"));
    EXPECT_EQ(grid->colWidth(supplier), supplierWide);
    EXPECT_EQ(totalsGrid->colWidth(1), amountWide);

    // Written by the form's code outside an edit: whole once the event loop has run.
    wrapper->TextMatrix(2, 8, "2026年12月17日 星期四 下午");
    QCoreApplication::processEvents();
    EXPECT_EQ(ShortenedTexts(*grid, 40, {8}).join(", ").toStdString(), "");
    // However long the text, the column stays within the limit.
    ASSERT_TRUE(testing_support::TypeCell(grid, 1, supplier, QString(200, QChar(0x5E03))));
    EXPECT_LE(grid->colWidth(supplier), clsVsGrid::FitWidest + grid->twipsPerPixel());
}

// A fill by the form's code, cell by cell, writes more cells than the grid
// notes one by one: on the next pass of the event loop every column shows its
// screen whole. After a fill's own fit, a cell written later widens its column.
TEST_F(GridFitTest, AFillOfManyCellsShowsItsScreenWholeOnTheNextPass) {
    using testing_support::ShortenedTexts;
    clsVsGrid& g = *wrapper;
    g.Rows(2);
    g.Cols(4);
    g.FixedCols(1);
    g.Caption("ID,客户,金额,备注");
    g.ColsKey("ID,Customer,mTotal,Remark");
    g.ColTypeList("n,c,n,c");
    g.ColHidden(0, true);
    show();
    const int rows = 300;
    g.Rows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        g.TextMatrix(r, 0, QString::number(r));
        g.TextMatrix(r, 1, r == 7 ? QStringLiteral("绍兴柯桥恒丰纺织品贸易有限公司") : QStringLiteral("东方"));
        g.TextMatrix(r, 2, r == 3 ? QStringLiteral("-822345.50") : QStringLiteral("1"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ShortenedTexts(*grid).join(", ").toStdString(), "");

    g.Loaded();
    g.TextMatrix(5, 3, QStringLiteral("下午三点前送到仓库"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ShortenedTexts(*grid).join(", ").toStdString(), "");
}

// An editor shows the whole text it opens with and what is typed into it,
// beside its drop arrow or button, however narrow its column.
TEST_F(GridFitTest, AnEditorShowsItsWholeText) {
    using testing_support::EditorHiddenText;
    clsVsGrid& g = *wrapper;
    g.Rows(5);
    g.Cols(5);
    g.FixedCols(1);
    g.Caption("ID,品名,规格,颜色,备注");
    g.ColsKey("ID,mName,mSpec,mColor,Remark");
    g.ColTypeList("n,c,c,c,c");
    g.ColHidden(0, true);
    g.Mode(1);
    g.TextMatrix(1, 0, "12");
    QString list;
    QObject::connect(wrapper.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), wrapper.get(),
                     [&](int, int, const QString&) { wrapper->ComboList(list); });
    show();
    const struct {
        const char* editor;
        QString list;
    } editors[] = {{"a list that takes typing", "|涤纶雪纺|75D"},
                   {"a list of names and specs", "|#1;涤纶雪纺\t75D|#2;全棉布\t40S"},
                   {"a box with a button", "..."},
                   {"a plain box", ""}};
    for (const auto& e : editors)
        for (const QString text : {QStringLiteral("75D"), QStringLiteral("涤纶雪纺")}) {
            SCOPED_TRACE(std::string(e.editor) + ", " + text.toStdString());
            list = e.list;
            // The column as wide as its text shows it.
            g.TextMatrix(1, 2, text);
            g.FitColumns();
            ASSERT_EQ(testing_support::ShortenedTexts(*grid, 1, {2}).join(", ").toStdString(), "");
            click(1, 2);
            key(Qt::Key_F2);
            EXPECT_EQ(EditorHiddenText(*grid).toStdString(), "");
            type(QStringLiteral("JC 60Sx60S 200x120 bleached"));
            EXPECT_EQ(EditorHiddenText(*grid).toStdString(), "");
            cancelEdit();
        }
}

// Every fill fits the columns again: each caption is measured once for its
// text and font, not at every fill, and again when its text or the font changes.
TEST_F(GridFitTest, ACaptionIsMeasuredOncePerTextAndFont) {
    struct CountingStyle : QProxyStyle {
        mutable int captions = 0;
        QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                               const QWidget* widget) const override {
            if (type == CT_HeaderSection) ++captions;
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
    };
    auto* style = new CountingStyle;
    style->setParent(grid);
    grid->view()->horizontalHeader()->setStyle(style);
    show();
    load();
    style->captions = 0;
    for (int i = 0; i < 3; ++i) load();
    EXPECT_EQ(style->captions, 0);
    EXPECT_EQ(cut().join(", ").toStdString(), "");

    // A longer caption, and a larger font, get the room they need.
    wrapper->Caption("ID,订单号,客户名称（全称）,送货日期,金额,备注");
    wrapper->FitColumns();
    EXPECT_EQ(cut().join(", ").toStdString(), "");
    QFont larger = grid->view()->horizontalHeader()->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    grid->view()->horizontalHeader()->setFont(larger);
    wrapper->FitColumns();
    EXPECT_EQ(cut().join(", ").toStdString(), "");
}

}  // namespace
