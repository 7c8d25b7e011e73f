#pragma once
#include <QString>

#include <array>
#include <vector>

namespace platform {
class Connection;
}

namespace shell {

class NameSet;

// The right columns of a sysMenu row in the order the rights editor offers them,
// with the editor's caption of each.
struct RightColumn {
    const char* column;
    const char* caption;
};
const std::array<RightColumn, 6>& RightColumns();

// A sysMenu row as the navigation pane, the shortcut organiser and the rights
// editor read it.
struct MenuRow {
    QString menuName, menuTitle, prevMenu;
    bool qxHidden = false;
    std::array<QString, 6> codes;  // the code of each right column, "" when not offered
    QString seeQx() const { return codes[0]; }
    bool isTopLevel() const { return prevMenu.isEmpty(); }
};

// The rows those three show: not hidden from navigation, with a menu id, in
// display order (each top-level row followed by the rows below it).
std::vector<MenuRow> ReadShownMenu(platform::Connection& conn);

// The first row with that menu id / that title (ids case ignored, titles exact);
// nullptr when there is none.
const MenuRow* FindMenuRow(const std::vector<MenuRow>& rows, const QString& menuName);
const MenuRow* FindMenuTitle(const std::vector<MenuRow>& rows, const QString& title);
// True when some row lies directly below the menu id.
bool HasChildRows(const std::vector<MenuRow>& rows, const QString& menuName);

// A node of a menu tree: key the menu id in capitals, text the menu title, the
// parent's key ("" for a top-level node), and whether it shows as a folder.
struct MenuNode {
    QString key, text, parentKey;
    bool folder = false;
};

// The navigation pane's tree for the current user (CurUserQx): every top-level
// menu as a folder, whatever the rights; below it every row when the user holds
// the top-level menu's view token, otherwise only the rows whose own view token
// the user holds. A row whose parent node is not in the tree is left out; a node
// that receives a child becomes a folder.
std::vector<MenuNode> NavigationNodes(const std::vector<MenuRow>& rows);

// The shortcut organiser's tree: every row that is not among the shortcuts,
// whatever the rights, under the same parent rule.
std::vector<MenuNode> OrganiserNodes(const std::vector<MenuRow>& rows, const NameSet& shortcuts);

}  // namespace shell
