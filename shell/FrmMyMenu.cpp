/*
 * Lets the user move menu items between a tree of available items and a list of shortcuts.
 * LoadLists fills both sides from the menu rows and the navigation pane's shortcuts; the two move
 * buttons then change only the widgets, nodes_ and removed_. Nothing is stored until OK hands the
 * list order and the removed ids to SaveShortcuts. Each tree node and list item carries its menu
 * id as data, and that id links the two sides and menu_.
 */
#include "shell/FrmMyMenu.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "shell/Shortcuts.h"
#include "shell/workBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Turns twips into pixels at 96 dpi, where 1440 / 96 gives 15 twips a pixel: 3315 becomes 221 and
// 5475 becomes 365.
constexpr int twips(int t) { return t / 15; }
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int FolderRole = Qt::UserRole + 2;

QIcon folderIcon(bool open) {
    return QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
}

QIcon itemIcon() { return QApplication::style()->standardIcon(QStyle::SP_FileIcon); }

// Marks a node as a folder when it gets a child. The expand and collapse handlers swap icons only
// on nodes with this mark, so a leaf keeps its file icon.
void makeFolder(QTreeWidgetItem* node) {
    if (node->data(0, FolderRole).toBool()) return;
    node->setData(0, FolderRole, true);
    node->setIcon(0, folderIcon(node->isExpanded()));
}

QString key(const QTreeWidgetItem* node) { return node->data(0, KeyRole).toString(); }
QString key(const QListWidgetItem* item) { return item->data(KeyRole).toString(); }

}  // namespace

// The bar must not be null and must outlive the dialog: LoadLists uses it during construction and
// OK uses it again.
FrmMyMenu::FrmMyMenu(workBar* bar, QWidget* parent) : QDialog(parent), bar_(bar) {
    setObjectName(QStringLiteral("FrmMyMenu"));
    setWindowTitle(QStringLiteral("整理我的快捷菜单"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ItemWork = new QTreeWidget(this);
    ItemWork->setObjectName(QStringLiteral("ItemWork"));
    ItemWork->setHeaderHidden(true);
    ItemWork->setFixedSize(twips(3315), twips(5475));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFixedSize(twips(3435), twips(5475));
    Command1 = new QPushButton(QStringLiteral(">>"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("<<"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("确定"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command4 = new QPushButton(QStringLiteral("取消"), this);
    Command4->setObjectName(QStringLiteral("Command4"));

    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(twips(1320));
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) {
        b->setFixedSize(twips(1095), twips(375));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(ItemWork, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(ListView1, 0, 2);

    connect(ItemWork, &QTreeWidget::currentItemChanged, this, [this] { UpdateMoveIn(); });
    connect(ItemWork, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) {
        if (node->data(0, FolderRole).toBool()) node->setIcon(0, folderIcon(true));
    });
    connect(ItemWork, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) {
        if (node->data(0, FolderRole).toBool()) node->setIcon(0, folderIcon(false));
    });
    connect(ListView1, &QListWidget::currentItemChanged, this, [this] { UpdateMoveOut(); });
    connect(Command1, &QPushButton::clicked, this, &FrmMyMenu::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmMyMenu::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmMyMenu::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmMyMenu::Command4_Click);

    LoadLists();
    setFixedSize(sizeHint());
}

// When the menu cannot be read, menu_ stays empty and the shortcuts are still listed.
void FrmMyMenu::LoadLists() {
    try {
        menu_ = shell::ReadShownMenu(Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    shell::Shortcuts& shortcuts = bar_->RsWorkBar();
    const QStringList ids = shortcuts.MenuNames();
    const QStringList titles = shortcuts.Titles();
    shell::NameSet held;
    // The ids already held as shortcuts go to OrganiserNodes, so that an item is offered on one
    // side only.
    for (const QString& id : ids) held.add(id);

    for (const shell::MenuNode& n : shell::OrganiserNodes(menu_, held)) {
        auto* node = new QTreeWidgetItem;
        node->setText(0, n.text);
        node->setData(0, KeyRole, n.key);
        node->setData(0, FolderRole, n.folder);
        node->setIcon(0, n.folder ? folderIcon(false) : itemIcon());
        // The lookup sees only nodes added so far, so a parent has to come before its children; a
        // node whose parent is not found goes to the top level.
        if (QTreeWidgetItem* parent = TreeNode(n.parentKey)) parent->addChild(node);
        else ItemWork->addTopLevelItem(node);
        nodes_ << node;
    }
    for (int i = 0; i < ids.size(); ++i) {
        // value gives an empty title when there are fewer titles than ids, where at would be out
        // of range.
        auto* item = new QListWidgetItem(itemIcon(), titles.value(i), ListView1);
        item->setData(KeyRole, ids.at(i));
    }
    ItemWork->setCurrentItem(nullptr);
    ListView1->setCurrentItem(nullptr);
    // Set by hand, because clearing a selection that is already empty sends no change signal.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
}

// Searches nodes_ in the order of adding and ignores case, since AddTreeNode stores ids in upper
// case while other sources may not. An empty id gives null, which LoadLists takes as top level.
QTreeWidgetItem* FrmMyMenu::TreeNode(const QString& menuName) const {
    if (menuName.isEmpty()) return nullptr;
    for (QTreeWidgetItem* node : nodes_)
        if (key(node).compare(menuName, Qt::CaseInsensitive) == 0) return node;
    return nullptr;
}

QListWidgetItem* FrmMyMenu::ListItem(const QString& menuName) const {
    for (int i = 0; i < ListView1->count(); ++i)
        if (key(ListView1->item(i)).compare(menuName, Qt::CaseInsensitive) == 0) return ListView1->item(i);
    return nullptr;
}

QStringList FrmMyMenu::ListedIds() const {
    QStringList ids;
    for (int i = 0; i < ListView1->count(); ++i) ids << key(ListView1->item(i));
    return ids;
}

// Only leaf items that the menu still has move into the list.
void FrmMyMenu::UpdateMoveIn() {
    QTreeWidgetItem* node = ItemWork->currentItem();
    Command1->setEnabled(node && node->childCount() == 0 && shell::FindMenuRow(menu_, key(node)));
}

void FrmMyMenu::UpdateMoveOut() { Command2->setEnabled(ListView1->currentItem() != nullptr); }

void FrmMyMenu::Command1_Click() {
    QTreeWidgetItem* node = ItemWork->currentItem();
    // Deleting a node deletes its children too, and nodes_ would still point at them, so only a
    // childless node may go.
    if (!node || node->childCount() > 0) return;
    // The id and the text are taken before the node is deleted, and the pointer leaves nodes_
    // first because TreeNode walks that list.
    const QString id = key(node);
    auto* item = new QListWidgetItem(itemIcon(), node->text(0), ListView1);
    item->setData(KeyRole, id);
    const int index = static_cast<int>(nodes_.indexOf(node));
    nodes_.removeAt(index);
    delete node;
    // An item moved out and back again is no longer a removal, though it now stands at the end of
    // the list.
    removed_.remove(id);
    if (nodes_.isEmpty()) {
        Command1->setEnabled(false);
        return;
    }
    // Selects the node that took the old place in nodes_, or the last one: with five nodes and
    // index 4 removed, min(4, 3) picks index 3. This is the order of adding, not the order on
    // screen.
    ItemWork->setCurrentItem(nodes_.at(std::min(index, static_cast<int>(nodes_.size()) - 1)));
    // Worked out again because deleting the node may already have made this one current, and then
    // no signal follows.
    UpdateMoveIn();
}

void FrmMyMenu::Command2_Click() {
    QListWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    const QString id = key(item);
    // A shortcut whose id the menu no longer has gets no tree node, but it still leaves the list
    // and counts as removed.
    if (const shell::MenuRow* row = shell::FindMenuRow(menu_, id)) AddTreeNode(*row);
    removed_.add(id);
    const int index = ListView1->row(item);
    delete item;
    if (ListView1->count() == 0) {
        Command2->setEnabled(false);
        return;
    }
    // Keeps the same row selected, or the new last one: after row 2 of three goes, min(2, 1)
    // selects row 1.
    ListView1->setCurrentRow(std::min(index, ListView1->count() - 1));
    UpdateMoveOut();
}

// Puts a menu row back at the end of its parent, or at the top level as a folder. Returns null and
// adds nothing when the parent is not in the tree.
QTreeWidgetItem* FrmMyMenu::AddTreeNode(const shell::MenuRow& row) {
    QTreeWidgetItem* parent = nullptr;
    if (!row.isTopLevel()) {
        parent = TreeNode(row.prevMenu);
        if (!parent) return nullptr;
    }
    auto* node = new QTreeWidgetItem;
    node->setText(0, row.menuTitle);
    node->setData(0, KeyRole, row.menuName.toUpper());
    if (parent) {
        node->setIcon(0, itemIcon());
        parent->addChild(node);
        makeFolder(parent);
    } else {
        node->setData(0, FolderRole, true);
        node->setIcon(0, folderIcon(false));
        ItemWork->addTopLevelItem(node);
    }
    nodes_ << node;
    return node;
}

void FrmMyMenu::Command3_Click() {
    try {
        shell::SaveShortcuts(bar_->RsWorkBar(), menu_, removed_, ListedIds(), CurUserName);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        // The dialog stays open with both lists and removed_ as they were, so OK can be pressed
        // again.
        return;
    }
    accept();
}

void FrmMyMenu::Command4_Click() { reject(); }
