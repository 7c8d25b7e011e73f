#pragma once
#include <QHash>
#include <QString>

#include <vector>

namespace platform {
class Connection;
}

namespace shell {

// What the menu rule needs of a sysMenu row.
struct SysMenuRow {
    QString menuName;
    QString prevMenu;
};

// Every sysMenu row in display order.
std::vector<SysMenuRow> ReadSysMenu(platform::Connection& conn);

// The rule by which a rights string enables the menus: the enabled state it gives
// each menu id it decides (ids in lower case). An id it does not decide keeps its
// state. The all-rights user gets every listed item; anyone else the items of
// each token's menu id, that id's children and grandchildren and its parent, plus
// the items everybody has (password, change of user, print, preview, exit). A
// token whose menu id is empty ("-X") grants nothing.
QHash<QString, bool> MenuRightsFor(const QString& rights, const std::vector<SysMenuRow>& rows);

// True once the initial stock has been closed (SysDBSet SHInit = "1").
bool InitialStockClosed(platform::Connection& conn);

}  // namespace shell
