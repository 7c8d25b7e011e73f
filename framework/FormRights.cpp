#include "framework/FormRights.h"

#include "core/Globals.h"
#include "core/Module1.h"

#include <QSet>

namespace FormRights {

MenuEntry FindMenu(const QString& formName) {
    MenuEntry entry;
    platform::Recordset rs;
    rs.open(QStringLiteral("Select MenuName from sysMenu where FormName=? Order by Row"), Conn, {formName});
    if (rs.eof()) return entry;
    entry.found = true;
    entry.menuName = rs.text(QStringLiteral("MenuName"));
    rs.close();
    // Climb to the top menu. A link to a missing row ends the climb there, and a
    // loop in the links (which the table should never hold) ends it too.
    QString menu = entry.menuName;
    QSet<QString> seen{menu.toLower()};
    for (;;) {
        const QVariant parent =
            Conn.scalar(QStringLiteral("Select PrevMenu from sysMenu where MenuName=? Order by Row"), {menu});
        const QString prev = parent.isNull() ? QString() : parent.toString();
        if (prev.isEmpty() || seen.contains(prev.toLower())) break;
        seen.insert(prev.toLower());
        menu = prev;
    }
    entry.topMenu = menu;
    return entry;
}

QString TopMenuToken(const MenuEntry& entry) { return entry.found ? entry.topMenu + QStringLiteral("-S") : QString(); }

QString FormToken(const MenuEntry& entry, const QString& right) {
    return entry.found ? entry.menuName + u'-' + right : QString();
}

bool HasFormQx(const MenuEntry& entry, const QString& right) {
    if (!entry.found) return false;
    return Module1::HasAnyQx(TopMenuToken(entry), FormToken(entry, right));
}

bool HasFormQx(const QString& formName, const QString& right) { return HasFormQx(FindMenu(formName), right); }

}  // namespace FormRights
