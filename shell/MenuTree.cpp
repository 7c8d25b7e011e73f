/*
 * Reads the menu rows and builds the flat node lists behind the menu trees. ReadShownMenu loads
 * the rows, the Find functions and HasChildRows search them, and NavigationNodes and
 * OrganiserNodes each hand buildNodes a filter of their own. buildNodes makes one pass, so it
 * depends on the row order: a parent has to come before its children. Keys are upper-cased menu
 * ids, which makes the parent lookup ignore case.
 */
#include "shell/MenuTree.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/Recordset.h"
#include "shell/NameSet.h"

#include <QHash>

#include <functional>

namespace shell {

const std::array<RightColumn, 6>& RightColumns() {
    // The order is relied on elsewhere: MenuRow::seeQx reads codes[0], and codes is filled by the
    // same index, so seeQx must stay first.
    static const std::array<RightColumn, 6> columns = {{
        {"seeQx", "查看"},
        {"editQx", "编缉"},
        {"applyQx", "审核"},
        {"UnapplyQx", "反审"},
        {"CheckQx", "审批"},
        {"agreeQx", "确认"},
    }};
    return columns;
}

std::vector<MenuRow> ReadShownMenu(platform::Connection& conn) {
    platform::Recordset rs;
    // Appending '' turns a null menu id into empty text, so one comparison drops null and empty
    // ids alike.
    rs.open(QStringLiteral("Select * from sysMenu where NavHidden=0 and menuname & ''<>'' Order By Row"), conn);
    std::vector<MenuRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        MenuRow row;
        row.menuName = rs.text(QStringLiteral("MenuName")).trimmed();
        row.menuTitle = rs.text(QStringLiteral("MenuTitle"));
        row.prevMenu = rs.text(QStringLiteral("PrevMenu")).trimmed();
        row.qxHidden = rs.value(QStringLiteral("QxHidden")).toBool();
        for (size_t i = 0; i < RightColumns().size(); ++i)
            row.codes[i] = rs.text(QString::fromLatin1(RightColumns()[i].column)).trimmed();
        // An id made of blanks passes the query but is empty after trimming, so it is tested again
        // here.
        if (!row.menuName.isEmpty()) rows.push_back(row);
    }
    return rows;
}

// The result points into rows and is valid only while that vector is neither changed nor
// destroyed.
const MenuRow* FindMenuRow(const std::vector<MenuRow>& rows, const QString& menuName) {
    for (const MenuRow& row : rows)
        if (row.menuName.compare(menuName, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

const MenuRow* FindMenuTitle(const std::vector<MenuRow>& rows, const QString& title) {
    for (const MenuRow& row : rows)
        if (row.menuTitle == title) return &row;
    return nullptr;
}

bool HasChildRows(const std::vector<MenuRow>& rows, const QString& menuName) {
    for (const MenuRow& row : rows)
        if (row.prevMenu.compare(menuName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// Adds the rows that `shows` lets through, each top-level row as a folder and
// every other row under its parent's node when that node is there.
std::vector<MenuNode> buildNodes(const std::vector<MenuRow>& rows,
                                 const std::function<bool(const MenuRow&, bool topRight)>& shows) {
    std::vector<MenuNode> nodes;
    QHash<QString, size_t> at;  // key → index in nodes
    // Holds the view right of the latest top-level row and applies to the rows after it, up to the
    // next top-level row.
    bool topRight = false;
    for (const MenuRow& row : rows) {
        const QString key = row.menuName.toUpper();
        if (row.isTopLevel()) {
            // Set before the filter runs, so a top-level row that is left out still replaces the
            // previous menu's right.
            topRight = Module1::HasQx(row.menuName + u'-' + row.seeQx());
            if (!shows(row, topRight) || at.contains(key)) continue;
            at.insert(key, nodes.size());
            nodes.push_back({key, row.menuTitle, QString(), true});
            continue;
        }
        // For a repeated id the first node stays and later rows are skipped.
        if (!shows(row, topRight) || at.contains(key)) continue;
        const QString parentKey = row.prevMenu.toUpper();
        const auto parent = at.constFind(parentKey);
        if (parent == at.cend()) continue;
        // Nodes are reached by index because push_back may move them in memory.
        nodes[parent.value()].folder = true;
        at.insert(key, nodes.size());
        nodes.push_back({key, row.menuTitle, parentKey, false});
    }
    return nodes;
}

}  // namespace

std::vector<MenuNode> NavigationNodes(const std::vector<MenuRow>& rows) {
    const bool allRights = Module1::IsAllQx(CurUserQx);
    return buildNodes(rows, [allRights](const MenuRow& row, bool topRight) {
        // A row that offers no rights of its own is for the all-rights user alone.
        if (row.qxHidden && !allRights) return false;
        return row.isTopLevel() || topRight || Module1::HasQx(row.menuName + u'-' + row.seeQx());
    });
}

std::vector<MenuNode> OrganiserNodes(const std::vector<MenuRow>& rows, const NameSet& shortcuts) {
    // The filter ignores rights. Leaving out a parent also leaves out the rows below it, as they
    // find no parent node.
    return buildNodes(rows, [&shortcuts](const MenuRow& row, bool) { return !shortcuts.contains(row.menuName); });
}

}  // namespace shell
