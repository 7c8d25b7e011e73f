#pragma once
// The tree navigator along the left edge of list and document forms. It shows the
// values of a query's fields as a tree, one level per field, so that each path is
// one combination of values in the data (year, month, partner). A click on a node
// raises NodeClick; the form reloads its list with SelNodeSQL, the condition that
// selects the records on that node's path. Around the tree: a search box that
// rebuilds the tree from the records whose tree fields contain a text, a context
// menu (expand all, collapse all, refresh, and items of the form's own), a
// splitter on the right edge and two arrows that collapse the navigator to a thin
// strip and widen it again. The record binding (clsDb) keeps the tree in step with
// saved records through TreeBinding.
//
// Node keys: a level letter ("A" for the first level, "B" for the second, ...)
// followed by the value as text, with the parent's key and "_" in front on every
// level below the first ("A2012_B06_CLi"). With LineStyle 1 one root node, keyed
// by the form's name and added by the form, stands above the first level.
//
// Properties read as Name() and are written as Name(value).

#include "core/TreeBinding.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class iTDB;

namespace platform {
class Recordset;
}

class ListBar : public QWidget, public TreeBinding {
    Q_OBJECT
public:
    explicit ListBar(QWidget* parent = nullptr);
    ~ListBar() override;

    // ---- filling ----

    // Fills the tree from a query whose fields are the levels, path by path;
    // the nodes already there stay, paths already present add nothing. Returns the
    // number of records read (less 1 with LineStyle 1); 0 after an error, which
    // shows the error box. The first fill that reads records fixes the query, its
    // table and tail for the search box and the refresh.
    int AddToTree(const QString& TreeSQL, const QString& sIconList);
    // The form's own nodes: a node under the node keyed parentKey ("" for the top).
    QTreeWidgetItem* AddNodeItem(const QString& parentKey, const QString& key, const QString& text,
                                 const QString& image, const QString& tag = QString());
    QTreeWidgetItem* Node(const QString& key) const;
    void ClearNodes();
    void TreeExpandAll(bool isExp);

    // ---- TreeBinding ----

    QString TreeFields() const override { return treeFields_; }
    void setTreeFields(const QString& fields) override { treeFields_ = fields; }
    QString GetRsNodeKey(const platform::Recordset& rs) const override;
    QStringList GetNodeKeyToArray(const platform::Recordset& rs) const override;
    bool ckNode(const QString& key) const override;
    QString AddNode(const platform::Recordset& rs, const QString& fields, const QString& iconList) override;
    void DelNodeArray(const QStringList& keys) override;
    void DelNode(const platform::Recordset& rs) override;
    void SelectNodeKey(const QString& key) override;

    // ---- the selected node and its condition ----

    // "" with no node selected or the root selected; otherwise every level of the
    // selected node's path, from it upwards, as "field & ''='value'" joined by
    // " and " (null-safe, values quoted and in stored codes).
    QString SelNodeSQL() const;
    // The selected node; reading with none selected selects the first node.
    QTreeWidgetItem* SelectItem();
    void SelectItem(QTreeWidgetItem* node);

    // ---- settings ----

    int LineStyle() const { return lineStyle_; }
    void LineStyle(int style);
    QString ShowRule() const { return showRule_; }
    void ShowRule(const QString& rule) { showRule_ = rule; }
    QString MenuItems() const { return menuItems_; }
    void MenuItems(const QString& captions) { menuItems_ = captions; }
    // The keys of the image list in position order, joined by ",".
    QString IconList() const;
    // While false the tree takes no clicks and the search box no typing.
    bool ReadOnly() const;
    void ReadOnly(bool readOnly);
    bool Enabled() const;
    void Enabled(bool enabled);
    bool IsShowFind() const { return isShowFind_; }
    void IsShowFind(bool show);
    bool IsMoveSize() const { return isMoveSize_; }
    void IsMoveSize(bool show);

    // Shown text of a stored value, and the stored code of a shown text.
    QString RuleText(const QString& value) const;
    QString RuleCode(const QString& text) const;
    // The table and tail of the first fill's query.
    QString SourceTable() const { return table_; }
    QString SourceTail() const { return tail_; }
    QString BaseQuery() const { return baseQuery_; }

    // Builds the context menu from comma lists of captions ("-" a separator line)
    // and states (1 enabled, another number disabled, missing enabled) and shows it.
    void LoadMenu(const QString& strMenuTitle, const QString& strState);
    // The context menu of the tree as a right click builds it.
    void ShowContextMenu();
    QMenu* PopupMenu() const { return pop_; }
    void ResizeControl();

    // Collapses to the splitter strip, and widens again to the width before.
    void Collapse();
    void Expand();
    bool IsCollapsed() const;
    // Moves the right edge as a splitter drag does (pixels from the left edge).
    void DragSplitterTo(int edge);

    // Node data.
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString NodeTag(const QTreeWidgetItem* node);
    static QString NodeImage(const QTreeWidgetItem* node);

    // The parts, for layouts and tests.
    QTreeWidget* TreeView1() const { return tree_; }
    iTDB* txtFind() const { return txtFind_; }
    QWidget* ImgSplitter() const { return splitter_; }
    QLabel* ImgLeft() const { return imgLeft_; }
    QLabel* ImgRight() const { return imgRight_; }

signals:
    void MenuClick(QAction* vMenu);
    // The clicked node, or the selected one (possibly none) for a click beside them.
    void NodeClick(QTreeWidgetItem* Node);
    // The navigator's width changed through the arrows or the splitter.
    void Resize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList pathKeys(const platform::Recordset& rs, const QStringList& fields) const;
    void setNodeImage(QTreeWidgetItem* node, const QString& image);
    void swapImage(QTreeWidgetItem* node, bool expanded);
    void removeNode(QTreeWidgetItem* node);
    void search(const QString& text);
    void refresh();
    void onMenuAction(QAction* action);
    void hookForm();
    void setWidth(int width);
    int px(double twips) const;
    QString nodeValue(const QTreeWidgetItem* node) const;

    iTDB* txtFind_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QWidget* splitter_ = nullptr;
    QLabel* imgLeft_ = nullptr;
    QLabel* imgRight_ = nullptr;
    QMenu* pop_ = nullptr;

    QString treeFields_;
    QString showRule_;
    QString menuItems_;
    bool isShowFind_ = true;
    bool isMoveSize_ = true;
    int lineStyle_ = 0;
    QString baseQuery_, iconList_, table_, tail_, rootCaption_;
    bool filled_ = false;
    std::unique_ptr<platform::Recordset> treeRs_;
    int savedWidth_ = 0;
    bool dragging_ = false;
    QPointer<QWidget> form_;
    QHash<QString, QTreeWidgetItem*> nodes_;
};
