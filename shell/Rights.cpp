/*
 * Converts rights strings to sets and back, lists the rights that the editor offers for a tree
 * node, and stores a user's rights. The tokens built here have the form that the navigation tree
 * tests, menu id, dash and code. StoreRights writes through the caller's recordset and leaves it
 * standing on the user it found.
 */
#include "shell/Rights.h"

#include "core/Globals.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "shell/Users.h"

namespace shell {

NameSet ParseRights(const QString& rights) { return NameSet::FromText(rights, u'\t'); }

QString JoinRights(const NameSet& granted) { return granted.join(u'\t'); }

std::vector<RightItem> RightsOffered(const std::vector<MenuRow>& rows, const QString& nodeKey) {
    const bool root = nodeKey.compare(RightsRootKey, Qt::CaseInsensitive) == 0;
    // The root is ruled out first, so its key is never looked up as a menu id.
    const bool parent = !root && HasChildRows(rows, nodeKey);
    std::vector<RightItem> items;
    for (const MenuRow& row : rows) {
        const bool listed = root     ? row.isTopLevel()
                            : parent ? row.prevMenu.compare(nodeKey, Qt::CaseInsensitive) == 0
                                     : row.menuName.compare(nodeKey, Qt::CaseInsensitive) == 0;
        if (!listed || row.qxHidden) continue;
        for (size_t i = 0; i < RightColumns().size(); ++i) {
            const QString& code = row.codes[i];
            if (code.isEmpty()) continue;
            QString text = row.menuTitle;
            // At the root the view right of a top-level menu reads as the menu itself.
            if (!(root && i == 0)) text += u'-' + QString::fromUtf8(RightColumns()[i].caption);
            // Menu id "m2s1" with code "S" gives the token "m2s1-S".
            items.push_back({row.menuName + u'-' + code, text});
        }
    }
    return items;
}

RightsStatus StoreRights(platform::Recordset& users, qint64 userId, const QString& rights) {
    if (!IsUserAdmin()) return RightsStatus::Refused;
    if (!FindUser(users, userId)) return RightsStatus::Missing;
    const bool own = users.text(QStringLiteral("UserNo")).compare(CurUserNo, Qt::CaseInsensitive) == 0;
    try {
        users.setValue(QStringLiteral("UserQx"), rights);
        users.update();
    } catch (const platform::DbError&) {
        // Drops the pending edit so the shared recordset is usable again before the caller sees
        // the error.
        users.cancelUpdate();
        throw;
    }
    // Comes after the update, so a failed write leaves the session's rights unchanged.
    if (own) CurUserQx = rights;
    return RightsStatus::Stored;
}

}  // namespace shell
