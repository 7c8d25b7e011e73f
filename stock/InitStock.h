#pragma once
// The rows of the initial stock (SH_Init) as its form stores them, one cell edit
// at a time, and the hook through which closing the initial stock reaches the
// main window. Window-free: a test drives it with a database alone.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace platform {
class Connection;
}

namespace stock {

// Adds an unposted row holding only an empty name; returns its ID.
qint64 AddInitRow(platform::Connection& conn);

// What storing a row's cells did: `refusal` "" when stored, `editStamp` the
// row's edit stamp now (what the next store of this row compares).
struct InitStored {
    QString refusal;
    qint64 editStamp = 0;
};

// Writes fields of one unposted row, in one transaction. Only the fields a user
// types or the material fill gives are accepted (a fixed list); any other name
// throws platform::DbError, so no field name can change what the statement
// does. A number the bound of typed quantities does not take as it will be
// stored is refused with InitValuesRefusal's text, and nothing is written. A
// row that is gone or posted in the meantime throws MsgInitRowGone. Values
// that are all as stored already (a text Null as "", numbers as numbers) are no
// change: they are written as they are, the stamp does not move and nothing is
// compared.
// Otherwise a row stored again since `readStamp` was read with it is refused
// with MsgDocChanged and nothing is written; without `readStamp` nothing is
// compared. Nothing to write or to change: the stamp given comes back (0 when
// none was given).
using FieldValues = QVector<QPair<QString, QVariant>>;
InitStored StoreInitValues(platform::Connection& conn, qint64 id, const FieldValues& values,
                           std::optional<qint64> readStamp = std::nullopt);

// The refusal for the first number among `values` (width, fine code, pieces,
// quantity, price) that the bound of typed quantities does not take as it will
// be stored, named by its column's caption and, when `line` > 0, the line
// ("第3行的入库数量必须小于1000000000!"); "" when every one is taken. Texts pass.
QString InitValuesRefusal(const FieldValues& values, int line = 0);

// Deletes an unposted row; false when there is none with that ID.
bool DeleteInitRow(platform::Connection& conn, qint64 id);

// The unposted rows, as the form lists them (oldest first).
QString UnpostedInitSql();

inline const QString MsgInitRowGone = QStringLiteral("该记录已不存在或已入库,可能已被其他用户修改!");

// What the main window does once the initial stock is closed (hide 初始化库存 in
// the menus and the navigation pane). The main window installs it; the stock
// forms sit below it and reach it only through here.
void SetInitClosedHook(std::function<void()> hook);
// Runs the hook, when one is installed.
void InitStockClosed();

}  // namespace stock
