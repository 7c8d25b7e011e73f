#pragma once
// The skeleton the document forms (purchase, delivery, stock check, payment,
// receipt) are built on: the toolbar with its close and the grids whose edits
// it watches, the tree with its root, the state badge, the toolbar that follows
// the document's state, the header boxes from a table and the layout of tree,
// header, list, lines and fine codes. What differs between the kinds comes in
// as data; the form keeps the widgets as members.

#include <QMargins>
#include <QString>
#include <QList>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>
#include <initializer_list>
#include <utility>

class InfoState;
class ListBar;
class QToolBar;
class QWidget;
class clsDb;
class clsTBar;
class clsVsGrid;
class iTDB;

namespace platform {
class Connection;
class Recordset;
}

namespace framework {

// The states of a kind that open the audit-side buttons of the toolbar, and
// the state in which the document may still change (edit, delete).
struct DocStateButtons {
    QStringList apply;  // the un-audit button
    QStringList check;  // the second audit-side button
    QString changeable = QStringLiteral("IN");
};
// What the toolbar shows for a document in `state` (trimmed, case ignored).
struct ToolbarForState {
    bool apply = false;
    bool check = false;
    bool mayChange = false;
    bool operator==(const ToolbarForState&) const = default;
};
ToolbarForState ToolbarFor(const DocStateButtons& buttons, const QString& state);

// A document shown in `state`: the badge tells it, the toolbar browses with the
// buttons of the state, and the moving buttons follow the header recordset.
void ShowDocState(clsTBar& bar, InfoState* badge, const DocStateButtons& buttons, const QString& state,
                  const platform::Recordset* rs);

// The parts that follow editing: the edit boxes open while a document is
// edited, the tree (read-only or disabled, as the form has it) and the list of
// documents (when there is one) closed.
enum class TreeWhileEditing { ReadOnly, Disabled };
void MatchEditing(bool editing, const QList<QWidget*>& boxes, ListBar* tree, TreeWhileEditing how, QWidget* list);

// The state badge: named, of its size, with its rule, hidden until a document
// is shown.
InfoState* MakeBadge(QWidget* parent, const QString& name, int width, int height, const QString& rule);

// The document toolbar bound to its controller: browsing nothing, edits of the
// given grids counting as changes (closing then asks), "退出" closing the form.
void StartDocToolbar(clsTBar& bar, QToolBar* toolbar, QWidget* form, std::initializer_list<clsVsGrid*> watched);

// The tree of the stored documents: bound to the form's binder, a root node of
// the form above the query's nodes, expanded as asked.
enum class TreeOpen { None, Root, All };
void StartDocTree(clsDb& db, ListBar* tree, const QString& fields, const QString& icons, const QString& rootKey,
                  const QString& rootText, const QString& query, TreeOpen open);

// A document as stored now, to be shown (from the list, for an edit, after a
// save, audit or refusal): the header recordset standing on document `id`,
// whose row is read again from the table, the list's other rows as they were.
// A list that does not hold it (none listed, a search that does not find it, a
// document just added) is read again, and opened again by `reopenSql` (given
// the id) when it still lacks it. False when the document is not stored
// (deleted elsewhere); a list that held it is then the list as stored now.
bool StandOnDocument(platform::Recordset& rs, platform::Connection& conn, qint64 id,
                     const std::function<QString(qint64)>& reopenSql);
// A list's condition widened to take the document in ("" lists all already).
QString ConditionWith(const QString& condition, qint64 id);

// A header box as a kind's table gives it.
struct HeaderBox {
    const char* name;     // object name ("" for "box_" and the field)
    const char* field;
    const char* caption;  // UTF-8
    int type;             // iTDB::ValueType
    int kind;             // iTDB::Kind
    bool editable;        // opened while editing
    bool saved;
    bool visible;
    const char* format;   // display format, or nullptr
};
iTDB* MakeHeaderBox(QWidget* owner, const HeaderBox& spec);
// A box that shows who made, audited or counted a document: its entry holds a
// user's name of NameRoom full-width characters whole.
constexpr int NameRoom = 12;
void MakeRoomForName(iTDB* box);

// The widgets of a document form in their places: the toolbar along the top,
// the tree on the left; on the right the header frame with the list beside it,
// the lines with the fine codes beside them, and the strip at the bottom.
struct DocFormWidgets {
    QToolBar* toolbar = nullptr;
    QWidget* tree = nullptr;
    QWidget* header = nullptr;
    QWidget* list = nullptr;       // optional, takes the width beside the header
    QWidget* lines = nullptr;
    QWidget* fineCodes = nullptr;  // optional, at its own width
    // Under the lines, left to right, each with its stretch; a null widget is
    // spare width.
    QList<std::pair<QWidget*, int>> strip;
};
// Spacings in pixels; -1 leaves the style's.
struct DocFormSpacing {
    int main = 0;   // between toolbar and body
    int body = 0;   // between tree and right side
    int right = 3;  // between the rows of the right side
    int row = 3;    // within the header row and the lines row
    QMargins rightMargins;
    QMargins stripMargins;
    Qt::Alignment headerAlign = Qt::AlignTop;
};
void LayOutDocForm(QWidget* form, const DocFormWidgets& widgets, const DocFormSpacing& spacing);

}  // namespace framework
