#pragma once
#include "shell/MenuTree.h"
#include "shell/NameSet.h"

#include <QDialog>

#include <vector>

class ListBar;
class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class Recordset;
}

// "<number>-<name> 设置权限": grants and withdraws one user's rights, menu by
// menu. Works on the users dialog's recordset, standing on the edited user.
// Only the all-rights user gets in.
class FrmUserQx : public QDialog {
    Q_OBJECT
public:
    FrmUserQx(platform::Recordset* RsUser, QWidget* parent = nullptr);
    bool Refused() const { return refused_; }

    platform::Recordset* const RsUser;
    QString UserNo, UserName, UserQx;  // of the edited user, as stored when the dialog opened

    QToolBar* Toolbar1 = nullptr;
    ListBar* ListBar1 = nullptr;
    QTreeWidget* ListView1 = nullptr;  // 是否权限 | 功能说明

    QAction* Button(const QString& key) const;
    void Toolbar1_ButtonClick(const QString& key);

    // The rights as they are checked now, in the order granted.
    const shell::NameSet& Granted() const { return granted_; }
    bool IsQxGranted(const QString& token) const { return granted_.contains(token); }
    // Lists the rights offered at a node of the tree ("erp" for the root).
    void ShowQxList(const QString& nodeKey);
    // Checks (true) or clears every listed right.
    void CheckAllItems(bool checked);
    // The list row of a token; nullptr when it is not listed.
    QTreeWidgetItem* ListRow(const QString& token) const;
    // 授权: stores the checked rights.
    void SaveQx();

private:
    void LoadMenuTree();
    void ItemChecked(QTreeWidgetItem* item);

    bool refused_ = false;
    bool filling_ = false;
    qint64 userId_ = 0;
    shell::NameSet granted_;
    std::vector<shell::MenuRow> menu_;
};
