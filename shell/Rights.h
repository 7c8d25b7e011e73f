#pragma once
#include "shell/MenuTree.h"
#include "shell/NameSet.h"

#include <QString>

#include <vector>

namespace platform {
class Recordset;
}

namespace shell {

// A rights string is tokens (a menu id, "-" and a right code) joined by tabs, in
// the order they were granted. As a set: each token once, case ignored, in the
// stored order; tokens of menus no editor shows stay as they are.
NameSet ParseRights(const QString& rights);
QString JoinRights(const NameSet& granted);

// The key of the rights editor's root node.
inline const QString RightsRootKey = QStringLiteral("erp");

// One right offered in the editor's list: its token and what it says.
struct RightItem {
    QString token;
    QString text;
};

// The rights offered while a node of the editor's tree is selected: at the root
// those of the top-level menus, at a node with rows below it those of its rows,
// at any other node its own; rows that offer no rights are skipped; per row the
// right columns in their order, each whose code is not empty.
std::vector<RightItem> RightsOffered(const std::vector<MenuRow>& rows, const QString& nodeKey);

enum class RightsStatus { Stored, Refused, Missing };

// Stores the rights string on the user with that ID through the users dialog's
// recordset; only the all-rights user may. When the user is the logged-in one,
// CurUserQx takes the string at once.
RightsStatus StoreRights(platform::Recordset& users, qint64 userId, const QString& rights);

}  // namespace shell
