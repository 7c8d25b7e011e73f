/*
 * Writes test deliveries into the database and scripts the dialogs that lead to a printed note. A
 * test fills a NoteHeader and some NoteLines, whose defaults already make a plausible delivery,
 * and addDelivery turns them into one OUT_Stock row, an OUT_StockMx row for each line and an
 * Out_StockMxSM row for each fine code, tied together by the inserted IDs. SetUp resets the global
 * shop texts and print choices before each test. scriptNoteChoice touches no data: it registers
 * answers that run when the dialogs open, so it has to be called before printing starts.
 */
#pragma once
// Deliveries written straight into the tables, with the values a saved delivery
// holds: line totals summed from the fine codes, amounts to the cent.
#include "core/Globals.h"
#include "platform/DecimalText.h"
#include "platform/ModalDialogs.h"
#include "printing/FrmPrintCol.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace delivery_note_test {

struct FineCode {
    double length;
    double count;
};

struct NoteLine {
    QString name = QStringLiteral("全棉布");
    QString spec = QStringLiteral("40S");
    QString color = QStringLiteral("红");
    double wide = 150;
    QString density = QStringLiteral("133x72");
    QString composition = QStringLiteral("棉100%");
    QString lot = QStringLiteral("G1");
    QString unit = QStringLiteral("米");
    QString pricingUnit = QStringLiteral("米");
    double price = 12.5;
    std::vector<FineCode> codes;
};

struct NoteHeader {
    QString orderNo = QStringLiteral("TK261217001");
    QString customer = QStringLiteral("锦绣商行");
    QDate outDate = QDate(2026, 12, 17);
    QString outMan = QStringLiteral("王师傅");
    QString makeMan = QStringLiteral("张经理");
    std::optional<double> total;  // none: the sum of the line amounts
};

// Answers the dialogs before the preview of a printed note: the note chosen (0
// summary, 1 fine codes), the fine-code list confirmed, every column printed.
inline void scriptNoteChoice(platform::ScriptedDialogs& dialogs, int note) {
    // The note number is captured by value, because the answer runs when the dialog opens, after
    // this function has returned.
    dialogs.on("FrmOutStockPrintSel", [note](QDialog& d) {
        auto& sel = static_cast<stock::FrmOutStockPrintSel&>(d);
        sel.Option1_Click(note);
        sel.Command1_Click();
    });
    dialogs.on("FrmOutStockPrint", [](QDialog& d) { static_cast<stock::FrmOutStockPrint&>(d).Command1_Click(); });
    dialogs.on("FrmPrintCol", [](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        // A click toggles the box, so it is clicked only while unticked; otherwise it would clear
        // the columns.
        if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
        chooser.Command1_Click();
    });
}

class DeliveryNoteTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ShopTitle = QStringLiteral("泓岚布料店");
        CoAddress = QStringLiteral("绍兴柯桥轻纺城");
        CoTel = QStringLiteral("0575-8888");
        CoFax = QStringLiteral("0575-9999");
        DpSkInfo = QStringLiteral("白联存根红联客户黄联回单");
        // These choices are globals that outlive a test, so one test's columns would otherwise
        // carry over into the next.
        PrintSelCols.clear();
        PrintSelRows.clear();
        PrintColAligns.clear();
    }

    // Writes the delivery, its lines and fine codes; returns its ID.
    static qint64 addDelivery(const NoteHeader& h, const std::vector<NoteLine>& lines) {
        // An invalid date is stored as NULL. mTotal is set at the end, once the lines are added
        // up.
        Conn.execute("Insert into OUT_Stock (mPNo, Customer, OutDate, OutMan, MakeMan, MakeDate, mState) "
                     "values (?,?,?,?,?,?,'IN')",
                     {h.orderNo, h.customer, h.outDate.isValid() ? QVariant(h.outDate) : QVariant(), h.outMan,
                      h.makeMan, QStringLiteral("2026/12/17")});
        // Read before the first line is inserted, since that insert replaces the last ID.
        const qint64 id = Conn.lastInsertId();
        double total = 0;
        for (const NoteLine& l : lines) {
            double quantity = 0, pieces = 0;
            for (const FineCode& c : l.codes) {
                quantity += c.length * c.count;
                pieces += c.count;
            }
            // Rounded line by line before summing, so the total agrees with the amounts as stored:
            // 195.5 x 12.5 = 2443.75.
            const double amount = platform::roundHalfAway(quantity * l.price, 2);
            total += amount;
            Conn.execute("Insert into OUT_StockMx (RsID, MxCode, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, "
                         "TotalSM, mNum, Unit, OutNum, InUnit, Price, mSum) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                         {id, QStringLiteral("A1"), l.name, l.spec, l.color, l.wide, l.density, l.composition, l.lot,
                          pieces, quantity, l.unit, quantity, l.pricingUnit, l.price, amount});
            const qint64 line = Conn.lastInsertId();
            for (const FineCode& c : l.codes)
                Conn.execute("Insert into Out_StockMxSM (RsID, RsMxID, SMNum, nNum, SMSum) values (?,?,?,?,?)",
                             {id, line, c.length, c.count, c.length * c.count});
        }
        // A total given in the header wins over the sum, even when the two disagree.
        Conn.execute("Update OUT_Stock set mTotal=? where ID=?",
                     {h.total ? *h.total : platform::roundHalfAway(total, 2), id});
        return id;
    }

    // A line of `n` fine codes 30.5, 31.5, ... one piece each.
    static NoteLine lineOf(const QString& name, int n, double price = 10) {
        NoteLine l;
        l.name = name;
        l.price = price;
        // With n = 5 the lengths run from 30.5 to 34.5, 162.5 in all; n = 0 gives a line without
        // fine codes.
        for (int i = 0; i < n; ++i) l.codes.push_back({30.5 + i, 1});
        return l;
    }
};

}  // namespace delivery_note_test
