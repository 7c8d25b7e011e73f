/*
 * Keeps a user's shortcut rows in one open recordset and edits them in place. Open must come
 * first; on a closed recordset the readers return nothing and the editing calls change nothing.
 * Reading, searching and adding all move the same cursor, so a caller cannot count on its position
 * afterwards. SaveShortcuts combines Remove, Has and Add within one transaction.
 */
#include "shell/Shortcuts.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "shell/NameSet.h"

#include <algorithm>

namespace shell {

void Shortcuts::Open(platform::Connection& conn, const QString& userName) {
    rs_.open(QStringLiteral("Select * from myMenu where UserName=? Order by Row"), conn, {userName});
}

void Shortcuts::Close() { rs_.close(); }

QStringList Shortcuts::MenuNames() {
    QStringList names;
    if (!rs_.isOpen()) return names;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext()) names << rs_.text(QStringLiteral("MenuName"));
    return names;
}

QStringList Shortcuts::Titles() {
    QStringList titles;
    if (!rs_.isOpen()) return titles;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext()) titles << rs_.text(QStringLiteral("MenuTitle"));
    return titles;
}

bool Shortcuts::Has(const QString& menuName) {
    if (!rs_.isOpen()) return false;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext())
        if (rs_.text(QStringLiteral("MenuName")).compare(menuName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

Shortcuts::AddResult Shortcuts::Add(const std::vector<MenuRow>& menu, const QString& menuName,
                                    const QString& userName) {
    const MenuRow* row = FindMenuRow(menu, menuName);
    if (!row || row->isTopLevel() || !rs_.isOpen()) return AddResult::NotOffered;
    // Has moves the cursor, which does no harm as the scan below starts again from the first row.
    if (Has(menuName)) return AddResult::AlreadyThere;
    // The highest Row is searched for rather than the rows counted, since deletions leave gaps:
    // rows 1, 2 and 5 give 6, and an empty list gives 1.
    int last = 0;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext())
        last = std::max(last, static_cast<int>(rs_.number(QStringLiteral("Row"))));
    rs_.addNew();
    try {
        rs_.setValue(QStringLiteral("UserName"), userName);
        rs_.setValue(QStringLiteral("Row"), last + 1);
        rs_.setValue(QStringLiteral("MenuName"), menuName);
        rs_.setValue(QStringLiteral("MenuTitle"), row->menuTitle);
        rs_.setValue(QStringLiteral("seeQx"), row->seeQx());
        rs_.update();
    } catch (const platform::DbError&) {
        // Discards the half-filled new row, which would otherwise stay pending in the shared
        // recordset.
        rs_.cancelUpdate();
        throw;
    }
    return AddResult::Added;
}

bool Shortcuts::Remove(const QString& menuName) {
    if (!rs_.isOpen()) return false;
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext()) {
        if (rs_.text(QStringLiteral("MenuName")).compare(menuName, Qt::CaseInsensitive) != 0) continue;
        rs_.deleteCurrent();
        // Returns at the first match, so a second row with the same id would stay.
        return true;
    }
    return false;
}

void SaveShortcuts(Shortcuts& shortcuts, const std::vector<MenuRow>& menu, const NameSet& removed,
                   const QStringList& listed, const QString& userName) {
    platform::Recordset& rs = shortcuts.Records();
    if (!rs.isOpen()) return;
    platform::Connection& conn = *rs.connection();
    try {
        // Declared inside the try, so it is destroyed before the handler reads the rows again.
        platform::Transaction transaction(conn);
        // Removals run first, so an id in both lists is deleted and then added again at the end.
        // With A=1 and B=2 stored, B removed and A, B, C listed, A keeps 1, B gets 2 and C gets 3.
        for (const QString& id : removed.items()) shortcuts.Remove(id);
        for (const QString& id : listed)
            if (!shortcuts.Has(id)) shortcuts.Add(menu, id, userName);
        transaction.commit();
    } catch (const platform::DbError&) {
        // The rows in hand may no longer be what the table holds: read them again.
        rs.requery();
        throw;
    }
}

}  // namespace shell
