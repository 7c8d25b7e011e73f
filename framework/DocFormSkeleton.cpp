/*
 * Builds the common parts of a document form and keeps them in step with the document shown. The
 * Make, Start and LayOut functions run while the form is set up; StandOnDocument, ShowDocState and
 * MatchEditing serve it afterwards, first placing the recordset, then showing the state and
 * opening or locking the boxes. Nothing is stored here between calls: the form passes its own
 * widgets, recordset and state lists each time.
 */
#include "framework/DocFormSkeleton.h"

#include "core/FormHelpers.h"
#include "core/clsDb.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "framework/ToolbarStates.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/TextRoom.h"
#include "platform/iTDB.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidgetItem>

namespace framework {

namespace {
bool isState(const QString& state, const QString& wanted) {
    return state.compare(wanted, Qt::CaseInsensitive) == 0;
}
bool inStates(const QString& state, const QStringList& states) {
    return std::any_of(states.begin(), states.end(), [&](const QString& s) { return isState(state, s); });
}
// True only when a current row can be read and has this ID; a recordset in the middle of an edit
// counts as not standing there, which sends StandOnDocument to its search.
bool standsOn(const platform::Recordset& rs, qint64 id) {
    if (!rs.isOpen() || rs.isEditing() || rs.bof() || rs.eof()) return false;
    try {
        return rs.value(QStringLiteral("ID")).toLongLong() == id;
    } catch (const platform::DbError&) {
        return false;  // standing on a row deleted through it
    }
}
}  // namespace

ToolbarForState ToolbarFor(const DocStateButtons& buttons, const QString& state) {
    // Only the document's state is trimmed, not the configured ones: " in " matches the default
    // changeable "IN", so mayChange is true.
    const QString s = state.trimmed();
    return {inStates(s, buttons.apply), inStates(s, buttons.check), isState(s, buttons.changeable)};
}

void ShowDocState(clsTBar& bar, InfoState* badge, const DocStateButtons& buttons, const QString& state,
                  const platform::Recordset* rs) {
    badge->Text(state);
    badge->setVisible(true);
    const ToolbarForState t = ToolbarFor(buttons, state);
    bar.EnabledToolBar(2, t.apply, t.check, false);
    bar.ActiveRs(rs);
    bar.isHaveQx(t.mayChange);
}

void MatchEditing(bool editing, const QList<QWidget*>& boxes, ListBar* tree, TreeWhileEditing how, QWidget* list) {
    Module1::LockControls(boxes, !editing);
    if (how == TreeWhileEditing::ReadOnly) tree->ReadOnly(!editing);
    else tree->setEnabled(!editing);
    // The list is optional, unlike the tree, which is used without a null test.
    if (list) list->setEnabled(!editing);
}

InfoState* MakeBadge(QWidget* parent, const QString& name, int width, int height, const QString& rule) {
    auto* badge = new InfoState(parent);
    badge->setObjectName(name);
    badge->setFixedSize(width, height);
    badge->ShowRule(rule);
    // Stays hidden until ShowDocState gives it a text and shows it.
    badge->setVisible(false);
    return badge;
}

void StartDocToolbar(clsTBar& bar, QToolBar* toolbar, QWidget* form, std::initializer_list<clsVsGrid*> watched) {
    bar.InitToolBar(toolbar);
    bar.Mode(ToolbarStates::DocumentForm);
    bar.EnabledToolBar(0);
    for (clsVsGrid* grid : watched) bar.WatchGrid(grid);
    // With the form as context object, Qt drops the connection when the form is destroyed, so the
    // lambda cannot run on a dead form.
    QObject::connect(&bar, &clsTBar::CloseButton, form, [form] { CloseForm(form); });
}

void StartDocTree(clsDb& db, ListBar* tree, const QString& fields, const QString& icons, const QString& rootKey,
                  const QString& rootText, const QString& query, TreeOpen open) {
    db.InitListBar(tree, true, fields, icons);
    tree->LineStyle(1);
    // The root goes in before the query's nodes, which are placed below it. TreeOpen::None matches
    // neither branch further down and leaves the expansion alone.
    tree->AddNodeItem(QString(), rootKey, rootText, QStringLiteral("erp"));
    tree->AddToTree(query, icons);
    if (open == TreeOpen::All) tree->TreeExpandAll(true);
    else if (open == TreeOpen::Root)
        if (QTreeWidgetItem* root = tree->Node(rootKey)) root->setExpanded(true);
}

// Tries the cheapest way first: re-read the current or found row, then requery the list, then open
// it with other SQL. For id 7 the search is "ID=7". Each success leaves rs on the document;
// callers must not rely on the position after false.
bool StandOnDocument(platform::Recordset& rs, platform::Connection& conn, qint64 id,
                     const std::function<QString(qint64)>& reopenSql) {
    const QString criteria = QStringLiteral("ID=") + QString::number(id);
    // Stepping through a long list reads the one row shown, not the list.
    const bool listed = standsOn(rs, id) || (rs.isOpen() && rs.recordCount() > 0 &&
                                             (rs.moveFirst(), rs.find(criteria)));
    if (listed && rs.resync()) return true;
    // Reached when the row was not listed or could not be re-read.
    rs.requery();
    if (rs.recordCount() > 0) rs.moveFirst();
    if (rs.recordCount() > 0 && rs.find(criteria)) return true;
    // A row that was listed and is gone after the requery has been deleted, so reopening is
    // skipped and the user's list is kept.
    if (listed) return false;
    rs.open(reopenSql(id), conn);
    if (rs.recordCount() > 0) rs.moveFirst();
    return rs.recordCount() > 0 && rs.find(criteria);
}

// The parentheses keep an "or" or "and" inside the condition from mixing with the added term: "A=1
// and B=2" with id 7 gives "(A=1 and B=2) or ID=7".
QString ConditionWith(const QString& condition, qint64 id) {
    return condition.trimmed().isEmpty() ? QString() : QStringLiteral("(%1) or ID=%2").arg(condition).arg(id);
}

iTDB* MakeHeaderBox(QWidget* owner, const HeaderBox& spec) {
    auto* box = new iTDB(owner);
    const QString field = QString::fromLatin1(spec.field);
    // A null name is treated like an empty one: field "Memo" then gives the object name
    // "box_Memo".
    box->setObjectName(spec.name && *spec.name ? QString::fromLatin1(spec.name) : QStringLiteral("box_") + field);
    box->setFName(field);
    box->setFType(spec.type);
    box->setiType(spec.kind);
    box->setCaption(QString::fromUtf8(spec.caption));
    box->setIsSave(spec.saved);
    if (spec.format) box->setShowFormat(QString::fromLatin1(spec.format));
    if (!spec.editable) box->setLocked(true);
    if (!spec.visible) box->setVisible(false);
    return box;
}

// Sets a minimum, so the layout may still widen the box; a box whose editor is not a QLineEdit is
// left as it is.
void MakeRoomForName(iTDB* box) {
    // Names are mostly Chinese: every character as wide as the widest.
    if (auto* line = qobject_cast<QLineEdit*>(box->editor()))
        line->setMinimumWidth(platform::LineEditWidthFor(*line, QString(NameRoom, QChar(0x56FD))));
}

void LayOutDocForm(QWidget* form, const DocFormWidgets& w, const DocFormSpacing& sp) {
    // A negative spacing skips the call, which keeps the style's own value.
    const auto spaced = [](QBoxLayout* layout, int spacing) {
        if (spacing >= 0) layout->setSpacing(spacing);
        return layout;
    };
    auto* right = spaced(new QVBoxLayout, sp.right);
    right->setContentsMargins(sp.rightMargins);
    if (w.list) {
        auto* top = spaced(new QHBoxLayout, sp.row);
        top->setContentsMargins(0, 0, 0, 0);
        top->addWidget(w.header, 0, sp.headerAlign);
        // Stretch 1 against the header's 0 gives the list the spare width.
        top->addWidget(w.list, 1);
        right->addLayout(top, 0);
    } else {
        right->addWidget(w.header, 0, sp.headerAlign);
    }
    if (w.fineCodes) {
        auto* middle = spaced(new QHBoxLayout, sp.row);
        middle->addWidget(w.lines, 1);
        middle->addWidget(w.fineCodes, 0);
        right->addLayout(middle, 1);
    } else {
        right->addWidget(w.lines, 1);
    }
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(sp.stripMargins);
    for (const auto& [widget, stretch] : w.strip) {
        // A null widget becomes a stretch, so {nullptr, 1} pushes the widgets after it to the
        // right.
        if (widget) strip->addWidget(widget, stretch);
        else strip->addStretch(stretch);
    }
    right->addLayout(strip, 0);
    auto* body = spaced(new QHBoxLayout, sp.body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(w.tree, 0);
    body->addLayout(right, 1);
    // Constructing this layout on the form installs it there, so the form must not have a layout
    // yet. Adding body to it then makes the form the parent of the widgets in the nested layouts.
    auto* main = spaced(new QVBoxLayout(form), sp.main);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(w.toolbar);
    main->addLayout(body, 1);
}

}  // namespace framework
