#pragma once
#include <QString>

// The rights of a form, found through its row in the menu table: a user may use a
// right of a form when he holds the view right of the form's top menu ("m4-S") or
// the form's own token for that right ("m4s1-X"). The grid's edit right and the
// toolbar's button gates both ask here.
namespace FormRights {

struct MenuEntry {
    bool found = false;  // the form has a row in sysMenu
    QString menuName;    // that row's MenuName
    QString topMenu;     // the menu at the top of its PrevMenu chain
};

// The form's first sysMenu row (in Row order) and its top menu, read on Conn.
// Throws platform::DbError when the table cannot be read.
MenuEntry FindMenu(const QString& formName);

// The top menu's view token ("m4-S"); "" for a form without a menu row.
QString TopMenuToken(const MenuEntry& entry);
// The form's own token for a right letter ("m4s1-X"); "" for a form without a menu row.
QString FormToken(const MenuEntry& entry, const QString& right);

// Whether the current user (CurUserQx) holds either token. A form without a menu
// row grants nothing.
bool HasFormQx(const MenuEntry& entry, const QString& right);
bool HasFormQx(const QString& formName, const QString& right);

}  // namespace FormRights
