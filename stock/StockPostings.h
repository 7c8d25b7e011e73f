#pragma once
#include "stock/StockLedger.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Connection;
}

namespace stock {

// A stock row a stock-check audit joined to another row of the same key: the
// counted row of line `line` went into row `intoId` (the row counted on line
// `intoLine` of the same check, 0 for a row outside it).
struct CountMerge {
    int line = 0;
    qint64 stockId = 0;
    qint64 intoId = 0;
    int intoLine = 0;
    Fabric fabric;  // the counted row's fields
    double fineCode = 0;
    Fabric intoFabric;  // the joined row's fields, as the stock list shows them
    double intoFineCode = 0;
};

// What a posting did. Done: committed, the document's state changed with it.
// Refused: nothing changed; `message` is the text to show the user. Failed: the
// database refused (rolled back, nothing changed); `message` is its reason, for
// the standard error box.
struct PostResult {
    enum class Status { Done, Refused, Failed };
    Status status = Status::Done;
    QString message;
    int rows = 0;  // initial-stock rows posted
    std::vector<CountMerge> merges = {};  // stock-check audit: rows joined, in line order
    bool done() const { return status == Status::Done; }
    bool refused() const { return status == Status::Refused; }
    bool failed() const { return status == Status::Failed; }
};

// Texts of refusals that are the engine's own.
inline const QString MsgGoodsLeft = QStringLiteral("材料已出库不能反审!");
inline const QString MsgDocChanged = QStringLiteral("该单据已被其他用户修改,请重新打开后再操作!");
inline const QString MsgDocMissing = QStringLiteral("该单据已不存在,可能已被其他用户删除!");
inline const QString MsgPurchaseSettled = QStringLiteral("该单据已有付款或折让,不能反审!");
inline const QString MsgDeliverySettled = QStringLiteral("该单据已有收款或折让,不能反审!");
inline const QString MsgInitClosed = QStringLiteral("初始化库存已结束,不能再入库!");

// Every routine below runs as one transaction (BEGIN IMMEDIATE) on `conn`: it
// reads the document, its lines and fine codes from the tables, posts them,
// cleans up emptied stock rows where the posting does, and changes the
// document's state only from the state it expects. Any refusal or failure
// rolls all of it back. None shows a window.
//
// `shownStamp` is the edit stamp of the document as the caller shows it (read
// with what it shows, or taken from its last save): a document stored again
// since is refused with MsgDocChanged before anything is written, so a user
// never posts figures the screen did not show. A caller that gives none (one
// that shows nothing) is not compared. The un-audits take none: they take back
// what the document's audit posted, whatever the screen shows.

// Purchase audit: IN -> AO, AuditingMan = user, AuditingDate = today; every
// fine code is posted into the row of its stock key (added when missing).
PostResult PostStockIn(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches,
                       const QString& userName, std::optional<qint64> shownStamp = std::nullopt);
// Purchase un-audit: AO -> IN, auditor and audit date cleared; refused while
// any payment or discount settles the document or any audited payment has a
// line on it (SettlementRefusal, whatever its sign), and with MsgGoodsLeft when a
// stock row is missing or holds less than the fine code brought in.
PostResult UnpostStockIn(platform::Connection& conn, qint64 docId, const Switches& switches);

// Delivery audit: IN -> AO, ApplyMan = user, ApplyDate = today; refused with
// the not-found or short-stock message naming the fabric.
PostResult PostStockOut(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches,
                        const QString& userName, std::optional<qint64> shownStamp = std::nullopt);
// Delivery un-audit: AO -> IN, ApplyMan and ApplyDate cleared; the goods go
// back at the cost they were picked at (the line's inPrice). Refused while any
// receipt or discount settles the document or any audited receipt has a line
// on it.
PostResult UnpostStockOut(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches);

// Initial stock: posts every SH_Init row not yet posted and marks each posted
// (isIn, InDate = today, OPMan = user). `rows` tells how many. Refused with
// MsgInitClosed once the initial stock is closed, and, posting nothing, when a
// row holds a number its grid would not take (no plain number, negative, or at
// the quantity bound as posted; in fine-code stock also its fine code times its
// pieces): "第3行的件数不能为负数!" followed by the row's name, spec and colour.
PostResult PostToStock(platform::Connection& conn, const QDate& today, const Switches& switches,
                       const QString& userName);
// Closes the initial stock for good: SysDBSet SHInit = "1", menu m5s1 hidden
// from the navigation pane.
PostResult CloseInitStock(platform::Connection& conn);
// True once the initial stock is closed.
bool IsInitStockClosed(platform::Connection& conn);

// Stock-check audit: IN -> AO, CheckMan = user, CheckDate = today; the counted
// fine code, pieces, quantity and price replace those of each line's stock row.
// A row whose counted fine code gives it the key of another row joins that row
// (the lowest ID of the key; for two lines of the check, the upper line's row):
// pieces and quantity add up, the price is the quantity-weighted one, the
// joined row takes the check date (it now holds counted goods), the counted row
// goes. `merges` lists what was joined.
PostResult ApplyCountToStock(platform::Connection& conn, qint64 checkId, const QDate& today,
                             const Switches& switches, const QString& userName,
                             std::optional<qint64> shownStamp = std::nullopt);

// The message that tells which lines of a check were joined to which rows,
// each row named as the stock list shows it (name, spec, colour, dye lot and
// fine code; no colour or dye lot in half-processing).
QString CountMergesText(const std::vector<CountMerge>& merges, const Switches& switches);

// The texts of a delivery audit's refusals, lines joined by CR LF.
QString StockNotFoundText(const Fabric& line, const Switches& switches, double fineCode);
QString StockShortText(const Fabric& line, const Switches& switches, double fineCode, const StockRow& row,
                       double pieces, double quantity);

}  // namespace stock
