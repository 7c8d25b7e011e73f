#pragma once
// What the record binding needs of a form's tree navigator. The navigator itself
// lives with the form framework; a form hands it to clsDb::InitListBar, and the
// binding keeps the tree in step with a saved record through these members only.
//
// Node keys: a level letter ("A" for the first level, "B" for the second, ...)
// followed by the record's value of that level's field as text, with the parent's
// key and "_" in front on every level below the first ("A2012_B06_CLi").

#include <QString>
#include <QStringList>

namespace platform {
class Recordset;
}

class TreeBinding {
public:
    virtual ~TreeBinding() = default;

    // The tree's level fields, comma-separated, level 0 first.
    virtual QString TreeFields() const = 0;
    virtual void setTreeFields(const QString& fields) = 0;

    // The key of the deepest node of the current row's path; "" when the
    // recordset stands on no row or the tree has no level fields.
    virtual QString GetRsNodeKey(const platform::Recordset& rs) const = 0;
    // The key of every level of the current row's path, level 0 first; empty
    // under the same conditions as GetRsNodeKey.
    virtual QStringList GetNodeKeyToArray(const platform::Recordset& rs) const = 0;
    // True when a node with that key exists; never fails.
    virtual bool ckNode(const QString& key) const = 0;

    // Adds the current row's path, creating only the nodes that are missing;
    // returns the key of the deepest node it created, "" when none was.
    virtual QString AddNode(const platform::Recordset& rs, const QString& fields,
                            const QString& iconList) = 0;
    // Removes the listed nodes that have no children, last entry first.
    virtual void DelNodeArray(const QStringList& keys) = 0;
    // Removes the current row's now childless nodes, deepest level first.
    virtual void DelNode(const platform::Recordset& rs) = 0;
    // Selects the node with that key without raising a node click.
    virtual void SelectNodeKey(const QString& key) = 0;
};
