#pragma once
#include "platform/Recordset.h"
#include "shell/MenuTree.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Connection;
}

namespace shell {

class NameSet;

// One user's shortcuts (table myMenu), ordered by Row: the navigation pane's
// shortcut list, which the shortcut organiser changes too.
class Shortcuts {
public:
    enum class AddResult { Added, AlreadyThere, NotOffered };

    // Reads the user's rows; the name goes in as a value.
    void Open(platform::Connection& conn, const QString& userName);
    void Close();
    bool isOpen() const { return rs_.isOpen(); }
    // The rows themselves (RsWorkBar).
    platform::Recordset& Records() { return rs_; }

    QStringList MenuNames();
    QStringList Titles();
    bool Has(const QString& menuName);

    // Adds the menu item as the user's last shortcut and stores it at once, its
    // title and view code copied from the menu row. A menu id that no shown row
    // has, or a top-level menu, is not added; nor is one the user has already.
    AddResult Add(const std::vector<MenuRow>& menu, const QString& menuName, const QString& userName);
    // Deletes the user's shortcut with that menu id; false when there is none.
    bool Remove(const QString& menuName);

private:
    platform::Recordset rs_;
};

// What the organiser's 确定 stores, in one transaction: the shortcuts of the
// removed ids are deleted, then every listed id that is not a shortcut is added
// in list order. Shortcuts that stay keep their order.
void SaveShortcuts(Shortcuts& shortcuts, const std::vector<MenuRow>& menu, const NameSet& removed,
                   const QStringList& listed, const QString& userName);

}  // namespace shell
