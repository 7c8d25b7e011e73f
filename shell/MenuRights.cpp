/*
 * Turns a rights string and the sysMenu rows into an enabled state per menu id, and tells whether
 * the initial stock is closed. ReadSysMenu supplies the trimmed rows that MenuRightsFor walks.
 * MenuRightsFor writes in layers: one default for the listed ids, then what the tokens grant, then
 * the fixed ids. A later write replaces an earlier one, so the order of the layers matters.
 */
#include "shell/MenuRights.h"

#include "core/Module1.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QStringList>

namespace shell {

std::vector<SysMenuRow> ReadSysMenu(platform::Connection& conn) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from sysMenu order by Row"), conn);
    std::vector<SysMenuRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(QStringLiteral("MenuName")).trimmed(), rs.text(QStringLiteral("PrevMenu")).trimmed()});
    return rows;
}

QHash<QString, bool> MenuRightsFor(const QString& rights, const std::vector<SysMenuRow>& rows) {
    QHash<QString, bool> state;
    // Ids that differ just in case share one entry because the key is lowered here.
    auto set = [&state](const QString& id, bool on) {
        if (!id.isEmpty()) state.insert(id.toLower(), on);
    };
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };

    const bool all = Module1::IsAllQx(rights);
    set(QStringLiteral("m1s4"), all);
    for (const SysMenuRow& row : rows) set(row.menuName, all);
    if (!all) {
        for (const QString& raw : rights.split(u'\t', Qt::SkipEmptyParts)) {
            const QString token = raw.trimmed();
            const int dash = token.indexOf(u'-');
            // "m2s1-A" yields "m2s1"; a token without a dash is taken whole as the id.
            const QString id = dash < 0 ? token : token.left(dash);
            // An empty id would match the empty prevMenu of the top-level rows and enable them.
            if (id.isEmpty()) continue;
            for (const SysMenuRow& child : rows) {
                if (!same(child.prevMenu, id)) continue;
                set(child.menuName, true);
                for (const SysMenuRow& grandchild : rows)
                    if (!child.menuName.isEmpty() && same(grandchild.prevMenu, child.menuName))
                        set(grandchild.menuName, true);
            }
            // Goes one level up and stops at the first row with this id, so a grandparent is not
            // enabled from here.
            for (const SysMenuRow& row : rows)
                if (same(row.menuName, id) && !row.prevMenu.isEmpty()) {
                    set(row.prevMenu, true);
                    break;
                }
            set(id, true);
        }
    }
    // Written last so that the default of false cannot stay on these ids.
    for (const char* always : {"m1", "m1s5", "m1s6", "m1s8", "m1s9", "m1s10"})
        set(QString::fromLatin1(always), true);
    return state;
}

bool InitialStockClosed(platform::Connection& conn) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from SysDBSet"), conn);
    for (; !rs.eof(); rs.moveNext())
        if (rs.text(QStringLiteral("sysKey")).compare(QStringLiteral("SHInit"), Qt::CaseInsensitive) == 0 &&
            rs.text(QStringLiteral("sValue")) == QStringLiteral("1"))
            return true;
    return false;
}

}  // namespace shell
