#pragma once
#include "stock/Statement.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Connection;
}

namespace stock {

// The two company switches that shape the ledger. Merged stock (SMIsTotal): the
// warehouse keeps a quantity only, the fine code is no part of a row's key.
// Half-processing (IsSPJg): colour and dye lot are no part of it.
struct Switches {
    bool smIsTotal = false;
    bool isSPJg = false;
    // The switches as the company presets loaded them at login.
    static Switches current();
};

// Stored decimals: quantities 3, pricing quantities and prices 4, amounts 2.
double roundQty(double value);
double roundPricingQty(double value);
double roundPrice(double value);
double roundAmount(double value);

// A roll's quantity: its length times its pieces, each at the stored decimals,
// the product at the stored decimals too. The figure a save stores as the
// roll's quantity; the postings move what is stored.
double rollQuantity(double length, double pieces);

// What a posting knows of the fabric it moves: the key fields and the
// descriptive ones a posting in writes into the row.
struct Fabric {
    QString mName, mSpec, mColor, MDNo, CFNo, GHNo, Unit, InUnit;
    double mWide = 0;
};

struct StockRow {
    qint64 id = 0;
    double SMNum = 0;
    double nNum = 0;
    double mNum = 0;
};

// The stock ledger SH_Stock as the postings see it, on one connection, inside
// the caller's transaction. Its statements stay prepared on the connection
// from one posting to the next.
class StockLedger {
public:
    StockLedger(platform::Connection& conn, Switches switches);
    ~StockLedger();

    const Switches& switches() const { return switches_; }

    // The row of the stock key: the lowest ID whose key fields equal the
    // fabric's (and the fine code unless merged stock).
    std::optional<StockRow> find(const Fabric& fabric, double fineCode);

    // Posting in: adds to the row of the key, or adds the row. The descriptive
    // fields take the fabric's values; `sort` (when given) replaces the category;
    // `setFineCode` (when given) replaces the row's fine code.
    struct In {
        std::optional<QString> sort;
        std::optional<double> setFineCode;
        double pieces = 0;
        double quantity = 0;
        double price = 0;
    };
    void postIn(const Fabric& fabric, double keyFineCode, const In& in, const QDate& today);

    // Writes a row's pieces and quantity after a taking out or back; a taking
    // out also sets the unit and the day of the last delivery.
    void setOut(qint64 id, const QString& unit, double pieces, double quantity, const QDate& today);
    void setBack(qint64 id, double pieces, double quantity);

    // The category of the fabric record with that name and spec, if there is one.
    std::optional<QString> materialSort(const QString& name, const QString& spec);

    // Deletes every row whose quantity rounds to 0.
    int cleanUpZeroRows();

private:
    Statement& statement(std::unique_ptr<Statement>& slot, const QString& sql);

    platform::Connection& conn_;
    Switches switches_;
    std::unique_ptr<Statement> find_, insert_, updateIn_, updateOut_, updateBack_, material_, cleanUp_;
    QHash<QString, std::optional<QString>> sorts_;
};

// The SQL condition of the stock key under the switches, every value a "?":
// name, spec, width, density, composition, then colour and dye lot unless
// half-processing, then the fine code unless merged stock.
QString stockKeyCondition(const Switches& switches);

// A stored number as the messages show it: its plain decimal digits ("500", "100.5").
QString plainNumber(double value);

}  // namespace stock
