// Grid columns after a load show their captions and texts whole, unless the
// user set a column's width; a drop-down list is as wide as its longest entry.
#include "GridFixture.h"

#include "core/ModStart.h"
#include "core/clsDb.h"

#include <QAbstractItemDelegate>
#include <QComboBox>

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

}  // namespace
