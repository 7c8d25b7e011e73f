#pragma once
#include "shell/MenuTree.h"
#include "shell/NameSet.h"

#include <QDialog>
#include <QList>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class workBar;

// "整理我的快捷菜单": the menu items that are not shortcuts on the left, the
// user's shortcuts on the right; ">>" and "<<" move leaf items between them and
// "确定" stores the change through the navigation pane's own shortcut list.
class FrmMyMenu : public QDialog {
    Q_OBJECT
public:
    FrmMyMenu(workBar* bar, QWidget* parent = nullptr);

    QTreeWidget* ItemWork = nullptr;
    QListWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;  // >>
    QPushButton* Command2 = nullptr;  // <<
    QPushButton* Command3 = nullptr;  // 确定
    QPushButton* Command4 = nullptr;  // 取消

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // The node of a menu id in the tree, the list item of one in the list.
    QTreeWidgetItem* TreeNode(const QString& menuName) const;
    QListWidgetItem* ListItem(const QString& menuName) const;
    // The menu ids of the list, in list order.
    QStringList ListedIds() const;

private:
    void LoadLists();
    QTreeWidgetItem* AddTreeNode(const shell::MenuRow& row);
    void UpdateMoveIn();
    void UpdateMoveOut();

    workBar* bar_ = nullptr;
    std::vector<shell::MenuRow> menu_;
    shell::NameSet removed_;
    QList<QTreeWidgetItem*> nodes_;  // in the order they were added
};
