/*
 * Edits the rights of the user RsUser stands on. The rights text is parsed into granted_, the menu
 * is read into menu_ and shown as a tree, and the chosen node decides which rights the list
 * offers. Ticks change only granted_, which holds the rights of all nodes at once, so moving
 * through the tree loses nothing. The sq button joins the set and stores it; leaving with close
 * drops what was not stored.
 */
#include "shell/FrmUserQx.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "framework/clsTBar.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "shell/Rights.h"
#include "shell/Users.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Keeps a right's token on its row apart from the visible text, so that ItemChecked and ListRow
// can read it back.
constexpr int TokenRole = Qt::UserRole + 1;
}

FrmUserQx::FrmUserQx(platform::Recordset* rsUser, QWidget* parent) : QDialog(parent), RsUser(rsUser) {
    setObjectName(QStringLiteral("FrmUserQx"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(640, 460);

    Toolbar1 = framework::ListToolbar(this, {{"sq", "  授权  "}, {"alls", "全选"}, {"allc", "全销"}, {"close", "退出"}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* button) { Toolbar1_ButtonClick(clsTBar::ButtonKey(button)); });

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    ListBar1->LineStyle(1);
    ListBar1->IsShowFind(false);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("是否权限"), QStringLiteral("功能说明")});
    ListView1->header()->resizeSection(0, 70);
    ListView1->header()->setStretchLastSection(true);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(ListBar1);
    body->addWidget(ListView1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addLayout(body, 1);

    connect(ListBar1, &ListBar::NodeClick, this, [this](QTreeWidgetItem* node) {
        if (node) ShowQxList(ListBar::NodeKey(node));
    });
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) ItemChecked(item);
    });

    // Stays disabled until a tick changes, so it also tells whether there is something to store.
    Button(QStringLiteral("sq"))->setEnabled(false);
    refused_ = !shell::DemandUserAdmin();
    // Without a current user the buttons end up as after a refusal, but refused_ stays false. An
    // opener that tests Refused() therefore still shows the dialog, with close as its only working
    // button.
    if (refused_ || !RsUser || !RsUser->isOpen() || RsUser->bof() || RsUser->eof()) {
        for (const char* key : {"sq", "alls", "allc"}) Button(QString::fromLatin1(key))->setEnabled(false);
        return;
    }
    // Copied because SaveQx names the user to StoreRights by this ID, not by the row the recordset
    // stands on at that time.
    userId_ = RsUser->value(QStringLiteral("ID")).toLongLong();
    UserNo = RsUser->text(QStringLiteral("UserNo"));
    UserName = RsUser->text(QStringLiteral("UserName"));
    UserQx = RsUser->text(QStringLiteral("UserQx"));
    setWindowTitle(UserNo + u'-' + UserName + QStringLiteral(" 设置权限"));
    granted_ = shell::ParseRights(UserQx);
    try {
        LoadMenuTree();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // Needs menu_, so it comes after LoadMenuTree; a failed read has returned above and leaves the
    // list empty.
    ShowQxList(shell::RightsRootKey);
}

QAction* FrmUserQx::Button(const QString& key) const {
    for (QAction* a : Toolbar1->actions())
        if (clsTBar::ButtonKey(a) == key) return a;
    return nullptr;
}

void FrmUserQx::LoadMenuTree() {
    menu_ = shell::ReadShownMenu(Conn);
    ListBar1->ClearNodes();
    QTreeWidgetItem* root = ListBar1->AddNodeItem(QString(), shell::RightsRootKey, QStringLiteral("ERP系统"),
                                                  QStringLiteral("erp"));
    for (const shell::MenuRow& row : menu_) {
        // Top-level rows get the folder picture even without children; deeper rows get it only if
        // HasChildRows finds some among the shown rows.
        const bool folder = row.isTopLevel() || shell::HasChildRows(menu_, row.menuName);
        // A node's own key and its parent's key are both upper-cased, so a row whose prevMenu is
        // "stockin" finds the node of "StockIn" under STOCKIN.
        ListBar1->AddNodeItem(row.isTopLevel() ? shell::RightsRootKey : row.prevMenu.toUpper(),
                              row.menuName.toUpper(), row.menuTitle,
                              folder ? QStringLiteral("fclose") : QStringLiteral("item"));
    }
    if (root) {
        root->setExpanded(true);
        ListBar1->SelectItem(root);
    }
}

void FrmUserQx::ShowQxList(const QString& nodeKey) {
    // Setting the token and the tick emits itemChanged. Without this flag ItemChecked would take
    // each drawn row for a click of the user, touch granted_ and enable sq.
    filling_ = true;
    ListView1->clear();
    for (const shell::RightItem& right : shell::RightsOffered(menu_, nodeKey)) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setData(0, TokenRole, right.token);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, granted_.contains(right.token) ? Qt::Checked : Qt::Unchecked);
        item->setText(1, right.text);
    }
    filling_ = false;
}

// Tokens are compared without regard to case; the result is nullptr when the shown node does not
// offer the right.
QTreeWidgetItem* FrmUserQx::ListRow(const QString& token) const {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->data(0, TokenRole).toString().compare(token, Qt::CaseInsensitive) == 0) return item;
    }
    return nullptr;
}

void FrmUserQx::ItemChecked(QTreeWidgetItem* item) {
    if (filling_ || refused_) return;
    const QString token = item->data(0, TokenRole).toString();
    if (item->checkState(0) == Qt::Checked) granted_.add(token);
    else granted_.remove(token);
    Button(QStringLiteral("sq"))->setEnabled(true);
}

// Covers just the rows of the shown node; the rights of other nodes stay as they are. A row whose
// tick really changes goes through ItemChecked, so granted_ and sq follow.
void FrmUserQx::CheckAllItems(bool checked) {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Stores the whole of granted_, not only the shown node's part. sq is disabled at the very end,
// after success; a failure returns earlier and keeps it enabled, so storing can be tried again.
void FrmUserQx::SaveQx() {
    if (!RsUser) return;
    shell::RightsStatus status;
    try {
        status = shell::StoreRights(*RsUser, userId_, shell::JoinRights(granted_));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    if (status == shell::RightsStatus::Refused) {
        shell::DemandUserAdmin();
        return;
    }
    if (status == shell::RightsStatus::Missing) {
        platform::msgBox(shell::MissingUserText, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        return;
    }
    Button(QStringLiteral("sq"))->setEnabled(false);
}

// close comes before the refusal test, so a refused dialog can still be left.
void FrmUserQx::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("close")) {
        reject();
        return;
    }
    if (refused_) return;
    if (key == QLatin1String("sq")) SaveQx();
    else if (key == QLatin1String("alls")) CheckAllItems(true);
    else if (key == QLatin1String("allc")) CheckAllItems(false);
}
