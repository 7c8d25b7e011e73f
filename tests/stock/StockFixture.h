/*
 * Builds stock documents and ledger rows straight by SQL, so that a posting test states only what
 * differs from a default fabric. A LineSpec holds one document line with its Pieces; purchase()
 * and delivery() store such lines through addDocument() as a document in state IN, and the posting
 * calls under test then move SH_Stock. rows() and ledger() read the outcome back in ID order for
 * comparison. SetUp() has to run first, because the postings look up the fabric record it adds.
 * Work goes through the global Conn unless a helper is handed another connection.
 */
#pragma once
// A database with fabrics, documents and stock rows made in a line each, for
// the stock engine's tests.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "stock/StockPostings.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <vector>

namespace stock_test {

// A fixed day, so that dates written by a posting compare exactly on whatever day the tests run.
inline const QDate Today(2026, 12, 17);

struct Piece {
    double fineCode;
    double pieces;
    double quantity = -1;  // the roll's stored quantity; -1: fine code times pieces
    // A quantity of 0 counts as given: {30, 3, 0} stores 0, while {50, 3} stores 150.
    double stored() const { return quantity >= 0 ? quantity : fineCode * pieces; }
};

struct LineSpec {
    QString name = QStringLiteral("全棉布");
    QString spec = QStringLiteral("40S");
    QString color = QStringLiteral("红");
    double wide = 150;
    QString density = QStringLiteral("133x72");
    QString composition = QStringLiteral("棉100%");
    QString lot = QStringLiteral("G1");
    double price = 12.5;
    // The cost of the goods, written on delivery lines only; addDocument() drops it for a
    // purchase.
    double inPrice = 0;
    std::vector<Piece> pieces;
    double quantity = -1;  // the line's quantity; -1: the sum of its fine codes
};

struct Row {
    qint64 id;
    QString name, spec, color, lot, sort, unit;
    double fineCode, pieces, quantity, price;
    QDate lastIn, lastOut, checked;
};

class StockTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Rows made by stockRow() carry the sort 旧类, so a row with 棉类 shows that a posting took
        // the sort from this record.
        Conn.execute("Insert into BS_Material (mSort, mName, mSpec, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S','米','码',1.0936)");
    }

    // Stores the head, then each line, then its rolls, because each level needs the ID of the one
    // above: RsID is the document and RsMxID the line. Returns the document's ID.
    static qint64 addDocument(platform::Connection& conn, const char* head, const char* lines, const char* fine,
                              const std::vector<LineSpec>& specs, const QString& number) {
        conn.execute(QStringLiteral("Insert into %1 (mPNo, MakeDate, mState) values (?, ?, 'IN')").arg(head),
                     {number, Today});
        const qint64 doc = conn.lastInsertId();
        const bool delivery = QString(head) == QLatin1String("OUT_Stock");
        for (const LineSpec& l : specs) {
            double sum = 0;
            for (const Piece& p : l.pieces) sum += p.stored();
            // Pieces {50, 3} and {45, 2} give 150 + 90 = 240. A given quantity is stored as it is,
            // even where it disagrees with the rolls.
            const double quantity = l.quantity >= 0 ? l.quantity : sum;
            // %2 and %3 add inPrice and its placeholder for a delivery; it comes last in the
            // column list, so its value must stay last in the list below.
            conn.execute(QStringLiteral("Insert into %1 (RsID, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit, "
                                        "InUnit, Price, mNum%2) values (?,?,?,?,?,?,?,?,'米','码',?,?%3)")
                             .arg(lines, delivery ? QStringLiteral(", inPrice") : QString(),
                                  delivery ? QStringLiteral(",?") : QString()),
                         delivery ? QVariantList{doc, l.name, l.spec, l.color, l.wide, l.density, l.composition,
                                                 l.lot, l.price, quantity, l.inPrice}
                                  : QVariantList{doc, l.name, l.spec, l.color, l.wide, l.density, l.composition,
                                                 l.lot, l.price, quantity});
            // Read before the rolls are inserted, as each insert replaces the last ID.
            const qint64 line = conn.lastInsertId();
            for (const Piece& p : l.pieces)
                conn.execute(QStringLiteral("Insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum) values (?,?,?,?,?)")
                                 .arg(fine),
                             {doc, line, p.fineCode, p.pieces, p.stored()});
        }
        return doc;
    }
    qint64 purchase(const std::vector<LineSpec>& lines, platform::Connection& conn = Conn) {
        return addDocument(conn, "IN_Stock", "IN_StockMx", "IN_StockMxSM", lines,
                           QStringLiteral("RK%1").arg(++numbers_));
    }
    qint64 delivery(const std::vector<LineSpec>& lines, platform::Connection& conn = Conn) {
        return addDocument(conn, "OUT_Stock", "OUT_StockMx", "Out_StockMxSM", lines,
                           QStringLiteral("TK%1").arg(++numbers_));
    }
    // A stock row as if posted long ago.
    qint64 stockRow(const LineSpec& l, double fineCode, double pieces, double quantity, double price = 10) {
        // The figures come from the arguments and the pieces in l are ignored. LastInDate and
        // LastOutDate are not written, so a date found there later came from a posting.
        Conn.execute("Insert into SH_Stock (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, Unit, "
                     "Price, InUnit, mNum) values ('旧类',?,?,?,?,?,?,?,?,?,'米',?,'码',?)",
                     {l.name, l.spec, l.color, l.wide, l.density, l.composition, l.lot, fineCode, pieces, price,
                      quantity});
        return Conn.lastInsertId();
    }

    static std::vector<Row> rows(platform::Connection& conn = Conn) {
        std::vector<Row> out;
        platform::Recordset rs;
        rs.open("Select * from SH_Stock Order by ID", conn);
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs.value("ID").toLongLong(), rs.text("mName"), rs.text("mSpec"), rs.text("mColor"),
                           rs.text("GHNo"), rs.text("mSort"), rs.text("Unit"), rs.number("SMNum"),
                           rs.number("nNum"), rs.number("mNum"), rs.number("Price"), rs.value("LastInDate").toDate(),
                           rs.value("LastOutDate").toDate(), rs.value("CheckDate").toDate()});
        return out;
    }
    // The ledger in short: "lot/fine code: pieces, quantity" per row, in ID order.
    static QStringList ledger(platform::Connection& conn = Conn) {
        QStringList out;
        for (const Row& r : rows(conn))
            out << QStringLiteral("%1%2/%3:%4,%5")
                       .arg(r.color, r.lot, stock::plainNumber(r.fineCode), stock::plainNumber(r.pieces),
                            stock::plainNumber(r.quantity));
        return out;
    }
    static QString state(const char* table, qint64 id) {
        return Conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(table), {id}).toString();
    }

    // The first flag merges stock into one quantity per key, the second turns on half-processing.
    stock::Switches fineCodeStock{false, false};
    stock::Switches mergedStock{true, false};

private:
    // Shared by purchases and deliveries, so no document number repeats within a test.
    int numbers_ = 0;
};

inline LineSpec line(std::vector<Piece> pieces, const QString& lot = QStringLiteral("G1"),
                     const QString& color = QStringLiteral("红")) {
    LineSpec l;
    l.pieces = std::move(pieces);
    l.lot = lot;
    l.color = color;
    return l;
}

}  // namespace stock_test
