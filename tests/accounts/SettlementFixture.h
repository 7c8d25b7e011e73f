/*
 * Puts rows straight into the stock and account tables and reads them back, so a test can start
 * from a state that the saving code need not agree to. The ID that purchase or delivery returns
 * goes into a Line, settleDoc stores the lines under a new header, and doc and headerState then
 * show what an audit or its undoing did to the rows. Table and column names come from
 * accounts::Names, which lets the same helpers serve payments and receipts.
 */
#pragma once
// A database with a few audited purchase and delivery documents and helpers that
// store payments and receipts with their lines, as the forms would.
#include "accounts/Settlement.h"
#include "core/Globals.h"
#include "tests/support/TestSupport.h"

#include <QVariant>

class SettlementFixture : public testing_support::ProgramFolderTest {
public:
    static constexpr accounts::SettleKind Pay = accounts::SettleKind::Payment;
    static constexpr accounts::SettleKind Rec = accounts::SettleKind::Receipt;
    // Fixed rather than read from the clock, so a stored audit date can be compared with a
    // literal.
    const QDate Today{2026, 12, 17};

    qint64 purchase(const QString& no, double total, const QString& supplier = QStringLiteral("华纺"),
                    const QString& state = QStringLiteral("AO"), double paid = 0, double discount = 0) {
        Conn.execute("Insert into IN_Stock (mPNo, Supplier, mState, mTotal, mPaySum, mConvertSum, AuditingDate) "
                     "values (?,?,?,?,?,?,'2026-12-01')",
                     {no, supplier, state, total, paid, discount});
        return Conn.lastInsertId();
    }
    qint64 delivery(const QString& no, double total, const QString& customer = QStringLiteral("李记"),
                    const QString& state = QStringLiteral("AO"), double received = 0, double discount = 0) {
        Conn.execute("Insert into OUT_Stock (mPNo, Customer, mState, mTotal, mRecSum, mConvertSum, ApplyDate) "
                     "values (?,?,?,?,?,?,'2026-12-02')",
                     {no, customer, state, total, received, discount});
        return Conn.lastInsertId();
    }
    // The ID and the number are given separately, so a test can make them disagree.
    struct Line {
        qint64 doc;
        QString no;
        double discount, paid;
    };
    qint64 settleDoc(accounts::SettleKind kind, const QString& party, const std::vector<Line>& lines,
                     const QString& state = QStringLiteral("IN")) {
        const accounts::SettleNames& n = accounts::Names(kind);
        Conn.execute(QStringLiteral("Insert into %1 (%2, mState, MakeDate) values (?,?,'2026-12-17')")
                         .arg(n.header, n.partyField),
                     {party, state});
        // Read before the lines go in, because each further insert changes the last insert ID.
        const qint64 id = Conn.lastInsertId();
        for (const Line& l : lines)
            Conn.execute(QStringLiteral("Insert into %1 (RsID, %2, mPNo, ConvertSum, RealSum, TotalSum) values (?,?,?,?,?,?)")
                             .arg(n.lines, n.linkField),
                         {id, l.doc, l.no, l.discount, l.paid, l.discount + l.paid});
        return id;
    }
    struct Doc {
        double paid, discount;
        QString state;
        // Compares the doubles exactly, with no tolerance: a sum has to read back as the very
        // double that the literal gives.
        bool operator==(const Doc&) const = default;
    };
    Doc doc(accounts::SettleKind kind, qint64 id) {
        const accounts::SettleNames& n = accounts::Names(kind);
        // Replacing %1 by "%1" leaves that placeholder standing while %2 becomes the table, so
        // each sql.arg below can fill in its own column.
        const QString sql = QStringLiteral("Select %1 From %2 Where ID=?").arg("%1", n.docTable);
        return {Conn.scalar(sql.arg(n.sumField), {id}).toDouble(),
                Conn.scalar(sql.arg("mConvertSum"), {id}).toDouble(),
                Conn.scalar(sql.arg("mState"), {id}).toString()};
    }
    QString headerState(accounts::SettleKind kind, qint64 id) {
        return Conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(accounts::Names(kind).header), {id})
            .toString();
    }
};

// Lets a failed comparison print the sums and the state instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const SettlementFixture::Doc& d) {
    return os << "{" << d.paid << ", " << d.discount << ", " << d.state.toStdString() << "}";
}
