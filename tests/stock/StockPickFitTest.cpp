// The stock picking dialog of a delivery shows every column, the roll length
// (细码) and the stock figures included, on its first screen with whole texts.
#include "core/Globals.h"
#include "framework/FrmResult.h"
#include "platform/ModalDialogs.h"
#include "stock/StockDocuments.h"
#include "stock/StockLedger.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

using StockPickFitTest = testing_support::ProgramFolderTest;

// Opens the dialog on three stock rows and measures it while it is up. Problems are collected
// instead of asserted one by one, so a failure names every column that is too narrow.
TEST_F(StockPickFitTest, EveryColumnShowsWholeWithoutScrolling) {
    for (int i = 0; i < 3; ++i)
        Conn.execute("Insert into SH_Stock (mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, Unit, mNum, "
                     "Price) values (?,?,?,?,?,?,?,?,?,?,?,?)",
                     {QStringLiteral("全棉府绸"), QStringLiteral("40Sx40S"), QStringLiteral("漂白"), 150,
                      QStringLiteral("133x72"), QStringLiteral("棉65%涤35%"), QStringLiteral("G20260618"), 101.5 + i,
                      3, QStringLiteral("米"), 304.5 + i, 16.85});
    // With both switches off stock is kept by fine code, the setting in which the 细码 column is
    // required below.
    stock::Switches switches;
    switches.isSPJg = false;
    switches.smIsTotal = false;
    FrmResult pick;
    pick.ColHeaders(stock::StockPickHeaders(switches));
    pick.CheckBoxes(true);
    platform::ScriptedDialogs dialogs;
    QStringList problems;
    bool seen = false;
    // Registered before LoadDB(), which brings the dialog up. The seen flag matters: if the
    // handler never ran, problems would stay empty and the test would pass.
    dialogs.on("FrmResult", [&](QDialog& d) {
        seen = true;
        auto* list = d.findChild<QTreeWidget*>("ListView1");
        ASSERT_NE(list, nullptr);
        // Lets pending layout events finish, as widths read earlier could still change.
        QCoreApplication::processEvents();
        QHeaderView* header = list->header();
        const int last = list->columnCount() - 1;
        // The right edge of the last column must lie within the viewport, or the list would have
        // to scroll sideways.
        if (header->sectionPosition(last) + header->sectionSize(last) > list->viewport()->width())
            problems << QStringLiteral("columns end at %1, the list at %2")
                            .arg(header->sectionPosition(last) + header->sectionSize(last))
                            .arg(list->viewport()->width());
        bool rollLength = false;
        for (int c = 0; c <= last; ++c) {
            rollLength |= list->headerItem()->text(c) == QStringLiteral("细码");
            // The widest text with the item's margins; the first column also
            // carries the check box and the icon.
            int need = header->sectionSizeHint(c);
            // A text 60 pixels wide needs 60 + 6 = 66 in most columns and 60 + 6 + 40 = 106 in the
            // first. The header's own hint is the lower bound.
            const QFontMetrics fm(list->font());
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                need = std::max(need, fm.horizontalAdvance(list->topLevelItem(r)->text(c)) + 6 + (c == 0 ? 40 : 0));
            if (need > header->sectionSize(c)) problems << list->headerItem()->text(c);
        }
        if (!rollLength) problems << "no 细码 column";
    });
    pick.LoadDB(stock::StockPickQuery(switches));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(", ").toStdString();
}

}  // namespace
