/*
 * Shows the users as a list and runs the toolbar's actions on the selected one. The constructor
 * tests the rights, opens RsUser and fills the list; each row carries the user's ID in its key,
 * which ties it back to the recordset. Before a button other than new or close acts, FindUser
 * places RsUser on the selected user, and the dialogs opened from here work from that position. A
 * stored user comes back through FrmUserAdd::Saved into SaveItem, which updates the list without
 * refilling it.
 */
#include "shell/FrmUser.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListFormParts.h"
#include "framework/clsTBar.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmUserAdd.h"
#include "shell/FrmUserPass.h"
#include "shell/FrmUserQx.h"
#include "shell/Users.h"

#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One pixel is 15 twips at 96 dpi; the integer division drops the rest, so 4000 gives 266.
constexpr int twips(int t) { return t / 15; }

// User 12 gets the key K12. Readers of the key strip the K with mid(1) before converting, so both
// sides must change together.
QString rowKey(qint64 id) { return QStringLiteral("K%1").arg(id); }

void showInfo(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

}  // namespace

FrmUser::FrmUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmUser"));
    setWindowTitle(QStringLiteral("设置用户"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Toolbar1 = framework::ListToolbar(this, {{"new", "  添加  "}, {"edit", "编缉"}, {"del", "删除"},
                                             {"pass", "密码"},     {"qx", "权限"},   {"close", "退出"}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* button) { Toolbar1_ButtonClick(clsTBar::ButtonKey(button)); });

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ModSub::SetListViewHeaderList(ListView1, {{QStringLiteral("用户部门"), QStringLiteral("userBm"), {}, 100},
                                              {QStringLiteral("用户编号"), QStringLiteral("userNo"), {}, 90},
                                              {QStringLiteral("用户名称"), QStringLiteral("userName"), {}, 110},
                                              {QStringLiteral("备注"), QStringLiteral("readme"), {}, twips(4000)}});
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1->sortItems(column, Qt::AscendingOrder); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        shell::FindUser(RsUser, ModSub::ListItemKey(item).mid(1).toLongLong());
        EnableButtons(1);
    });
    // A double click on a user edits that user, as 编缉 does.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || !Button(QStringLiteral("edit")) || refused_) return;
        shell::FindUser(RsUser, ModSub::ListItemKey(item).mid(1).toLongLong());
        EnableButtons(1);
        if (Button(QStringLiteral("edit"))->isEnabled()) Toolbar1_ButtonClick(QStringLiteral("edit"));
    });
    // Ticking a row's box lands here, and so does the filling of column 0, because a row is
    // already in the tree when its key is set.
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) EnableButtons(1);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Toolbar1);
    layout->addWidget(ListView1);
    resize(580, 360);

    // Done before the rights test, so that a refused dialog, which also loses new below, is left
    // with close as its only live button.
    EnableButtons(0);
    refused_ = !shell::DemandUserAdmin();
    if (refused_) {
        Button(QStringLiteral("new"))->setEnabled(false);
        return;
    }
    // If opening or filling fails, the dialog still exists and Refused() stays false, so Create
    // hands it to the caller all the same.
    try {
        shell::OpenUsers(RsUser, Conn);
        FillUserList();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    if (ListView1->currentItem()) EnableButtons(1);
}

// A constructor cannot return a refusal, so the form is built, asked, and deleted again if it was
// refused. The returned form has no parent; the caller owns it.
FrmUser* FrmUser::Create() {
    auto* form = new FrmUser;
    if (!form->Refused()) return form;
    delete form;
    return nullptr;
}

QAction* FrmUser::Button(const QString& key) const {
    for (QAction* a : Toolbar1->actions())
        if (clsTBar::ButtonKey(a) == key) return a;
    return nullptr;
}

// The result of Button is used unchecked, so these four keys must exist in the toolbar built by
// the constructor. A state other than 1 disables.
void FrmUser::EnableButtons(int state) {
    for (const char* key : {"edit", "del", "pass", "qx"}) Button(QString::fromLatin1(key))->setEnabled(state == 1);
}

// The loop leaves RsUser past its last row, and setCurrentItem does not emit itemClicked. After
// filling, the first row is therefore selected while the recordset stands on no user.
void FrmUser::FillUserList() {
    ListView1->clear();
    for (RsUser.moveFirst(); !RsUser.eof(); RsUser.moveNext()) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setData(0, ModSub::ListKeyRole, rowKey(RsUser.value(QStringLiteral("ID")).toLongLong()));
        item->setCheckState(0, Qt::Unchecked);
        item->setText(0, RsUser.text(QStringLiteral("UserBM")));
        RstoItem(item);
    }
    if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void FrmUser::RstoItem(QTreeWidgetItem* item) {
    if (!item) return;
    item->setText(1, RsUser.text(QStringLiteral("UserNo")));
    item->setText(2, RsUser.text(QStringLiteral("UserName")));
    item->setText(3, RsUser.text(QStringLiteral("ReadMe")));
}

// Takes the texts from RsUser's current row, so the recordset must stand on the stored user when
// this runs. ID is used just for a new row; an edit goes to the row selected at that time.
void FrmUser::SaveItem(bool IsAdd, qint64 ID) {
    QTreeWidgetItem* item = nullptr;
    if (IsAdd) {
        item = new QTreeWidgetItem(ListView1);
        item->setData(0, ModSub::ListKeyRole, rowKey(ID));
        item->setCheckState(0, Qt::Unchecked);
    } else {
        item = ListView1->currentItem();
    }
    if (!item) return;
    item->setText(0, RsUser.text(QStringLiteral("UserBM")));
    RstoItem(item);
}

QTreeWidgetItem* FrmUser::ItemOf(qint64 id) const { return ModSub::FindListItem(ListView1, rowKey(id)); }

qint64 FrmUser::SelectedID() const {
    const QTreeWidgetItem* item = ListView1->currentItem();
    return item ? ModSub::ListItemKey(item).mid(1).toLongLong() : 0;
}

// close is handled before the rights test, so a user who has lost the rights can still leave. new
// skips the search because it needs no existing row; for the others a failed search ends here with
// a message.
void FrmUser::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("close")) {
        reject();
        return;
    }
    // The rights are tested again at every button: the dialog may have been open
    // across a change of the logged-in user's rights.
    if (!shell::DemandUserAdmin()) return;
    const qint64 id = SelectedID();
    if (key != QLatin1String("new") && !shell::FindUser(RsUser, id)) {
        showInfo(shell::MissingUserText);
        return;
    }
    try {
        if (key == QLatin1String("new") || key == QLatin1String("edit")) {
            FrmUserAdd add(&RsUser, key == QLatin1String("new"), this);
            // In add mode the dialog stays open after a user is stored, so SaveItem may run
            // several times during one showModal.
            connect(&add, &FrmUserAdd::Saved, this, &FrmUser::SaveItem);
            platform::showModal(add);
        } else if (key == QLatin1String("del")) {
            const shell::UserOutcome out = shell::DeleteUser(RsUser, id, [] {
                return platform::msgBox(QStringLiteral("确定删除吗!"), platform::MsgIcon::Information,
                                        platform::MsgButtons::OkCancel,
                                        QStringLiteral("提示")) == platform::MsgResult::Ok;
            });
            if (out.status == shell::UserStatus::Done) {
                // The row leaves the list only once it has left the table.
                ModSub::DelListItem(ListView1);
                if (ListView1->topLevelItemCount() == 0) EnableButtons(0);
            } else if (!out.message.isEmpty()) {
                showInfo(out.message);
            }
        } else if (key == QLatin1String("pass")) {
            FrmUserPass pass(RsUser.text(QStringLiteral("UserNo")), this);
            // The constructor has already told the user why, so a refused dialog is simply
            // dropped.
            if (!pass.Refused()) platform::showModal(pass);
        } else if (key == QLatin1String("qx")) {
            FrmUserQx rights(&RsUser, this);
            if (!rights.Refused()) platform::showModal(rights);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}
