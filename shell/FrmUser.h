#pragma once
#include "platform/Recordset.h"

#include <QDialog>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// "设置用户": the users of the program, where users are added, changed and
// deleted and their passwords and rights set. Only the all-rights user gets in.
class FrmUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmUser(QWidget* parent = nullptr);
    // The dialog, or nullptr after the refusal was shown to anyone else.
    static FrmUser* Create();
    bool Refused() const { return refused_; }

    QToolBar* Toolbar1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    // Every user, by department and number; the add and rights dialogs work on it.
    platform::Recordset RsUser;

    QAction* Button(const QString& key) const;
    void Toolbar1_ButtonClick(const QString& key);
    // Writes number, name and note of the recordset's current row into the list row.
    void RstoItem(QTreeWidgetItem* item);
    // After the user dialog stored a user: a new row for a new user, or the
    // selected row brought up to date.
    void SaveItem(bool IsAdd, qint64 ID);
    // 0 disables, 1 enables edit, del, pass and qx.
    void EnableButtons(int state);
    // The list row of a user ID; nullptr when the list has none.
    QTreeWidgetItem* ItemOf(qint64 id) const;

private:
    void FillUserList();
    qint64 SelectedID() const;

    bool refused_ = false;
};
