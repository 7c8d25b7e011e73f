/*
 * Runs the main window's menus: it builds the menu bar from a table, lets the current user's
 * rights enable or grey the items, and opens the form behind a chosen id. A choice in the menu bar
 * or the navigation pane goes through Dispatch, which asks Offers and then calls the handler; most
 * handlers pass their id to OpenMenuForm, which finds the creator in MenuForms. The maps items_
 * and parentOf_, keyed by lower-case id, are the state these steps share. The constructor builds
 * menus and panels, and Load must follow it to bring in presets and rights.
 */
#include "shell/MDIMain.h"

#include "accounts/FrmMMPay.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "core/frmSysSet.h"
#include "masterdata/FrmBMaterial.h"
#include "masterdata/FrmBase.h"
#include "masterdata/PartnerListForm.h"
#include "platform/DbError.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "reports/FrmINDReport.h"
#include "reports/FrmINMReport.h"
#include "reports/FrmMMPayReport.h"
#include "reports/FrmMMRecReport.h"
#include "reports/FrmOUTDReport.h"
#include "reports/FrmOutReportProfit.h"
#include "shell/FrmAbout.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSysBakDB.h"
#include "shell/FrmSysCoSet.h"
#include "shell/FrmSysInfoSet.h"
#include "shell/FrmSysSetDBPath.h"
#include "shell/FrmUser.h"
#include "shell/FrmUserPass.h"
#include "shell/MenuRights.h"
#include "shell/MenuTable.h"
#include "shell/workBar.h"
#include "stock/FineCodeTemp.h"
#include "stock/FrmSHCheck.h"
#include "stock/FrmSHInit.h"
#include "stock/FrmSHStock.h"
#include "stock/InitStock.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace {
// Widths of the Parts' twips at the screen's 15 twips to a pixel.
constexpr int twips(int t) { return t / 15; }
}  // namespace

// The table is built once, on the first call, but a creator runs only when its form is opened.
// Whoever calls a creator takes over the widget: OpenMenuForm destroys a modal one after use,
// ShowChild gives a child to the MDI area. An entry here is not enough to open a form; Handlers
// needs one with the same id.
const std::vector<MDIMain::MenuForm>& MDIMain::MenuForms() {
    static const std::vector<MenuForm> forms = {
        {"m1s1", FormKind::Modal, [] { return new frmSysSet; }},
        {"m1s2", FormKind::Modal, [] { return new FrmSysInfoSet; }},
        {"m1s3", FormKind::Modal, [] { return new FrmSysCoSet; }},
        {"m1s4", FormKind::Modal, [] { return FrmUser::Create(); }},
        {"m1s5", FormKind::Modal, [] { return new FrmUserPass(CurUserNo); }},
        {"m1s1101", FormKind::Modal, [] { return new FrmSysBakDB; }},
        {"m1s1103", FormKind::Modal,
         [] {
             auto* form = new FrmSysSetDBPath;
             form->IsInitSet = false;
             return form;
         }},
        {"m2s1", FormKind::Child, [] { return new FrmBGuest; }},
        {"m2s2", FormKind::Child, [] { return new FrmBSupplier; }},
        {"m2s4", FormKind::Child, [] { return new FrmBase; }},
        {"m2s5", FormKind::Child, [] { return new FrmBMaterial; }},
        {"m3s1", FormKind::Child, [] { return new FrmINStock; }},
        {"m3s2", FormKind::Child, [] { return new FrmINDReport; }},
        {"m3s3", FormKind::Child, [] { return new FrmINMReport; }},
        {"m4s1", FormKind::Child, [] { return new FrmOUTStock; }},
        {"m4s2", FormKind::Child, [] { return new FrmOUTDReport; }},
        {"m4s5", FormKind::Child, [] { return new FrmOutReportProfit; }},
        {"m5s1", FormKind::Child, [] { return new FrmSHInit; }},
        {"m5s2", FormKind::Child, [] { return new FrmSHStock; }},
        {"m5s3", FormKind::Child, [] { return new FrmSHCheck; }},
        {"m6s1", FormKind::Child, [] { return new FrmMMPay; }},
        {"m6s2", FormKind::Child, [] { return new FrmMMPayReport; }},
        {"m6s3", FormKind::Child, [] { return new FrmMMRec; }},
        {"m6s4", FormKind::Child, [] { return new FrmMMRecReport; }},
        {"mHelps1", FormKind::Modal, [] { return new FrmAbout; }},
    };
    return forms;
}

// The flag decides about the navigation pane only. The entries with false (m1s8, m1s9 and m3s3)
// run from the menu bar and are refused when the pane asks for them.
const std::vector<MDIMain::Handler>& MDIMain::Handlers() {
    static const std::vector<Handler> handlers = {
        {"m1s1", true, &MDIMain::m1s1_Click},       {"m1s2", true, &MDIMain::m1s2_Click},
        {"m1s3", true, &MDIMain::m1s3_Click},       {"m1s4", true, &MDIMain::m1s4_Click},
        {"m1s5", true, &MDIMain::m1s5_Click},       {"m1s6", true, &MDIMain::m1s6_Click},
        {"m1s8", false, &MDIMain::m1s8_Click},      {"m1s9", false, &MDIMain::m1s9_Click},
        {"m1s10", true, &MDIMain::m1s10_Click},     {"m1s1101", true, &MDIMain::m1s1101_Click},
        {"m1s1103", true, &MDIMain::m1s1103_Click}, {"m2s1", true, &MDIMain::m2s1_Click},
        {"m2s2", true, &MDIMain::m2s2_Click},       {"m2s4", true, &MDIMain::m2s4_Click},
        {"m2s5", true, &MDIMain::m2s5_Click},       {"m2s6", true, &MDIMain::m2s6_Click},
        {"m3s1", true, &MDIMain::m3s1_Click},       {"m3s2", true, &MDIMain::m3s2_Click},
        {"m3s3", false, &MDIMain::m3s3_Click},      {"m4s1", true, &MDIMain::m4s1_Click},
        {"m4s2", true, &MDIMain::m4s2_Click},       {"m4s3", true, &MDIMain::m4s3_Click},
        {"m4s5", true, &MDIMain::m4s5_Click},       {"m5s1", true, &MDIMain::m5s1_Click},
        {"m5s2", true, &MDIMain::m5s2_Click},       {"m5s3", true, &MDIMain::m5s3_Click},
        {"m6s1", true, &MDIMain::m6s1_Click},       {"m6s2", true, &MDIMain::m6s2_Click},
        {"m6s3", true, &MDIMain::m6s3_Click},       {"m6s4", true, &MDIMain::m6s4_Click},
        {"mHelps1", true, &MDIMain::mHelps1_Click},
    };
    return handlers;
}

MDIMain::MDIMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(QStringLiteral("泓岚布行进销存软件"));
    // At 15 twips to a pixel this is 749 by 443 pixels.
    resize(twips(11235), twips(6645));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    // The navigation pane on the left edge: it opens forms through the one dispatch
    // and rebuilds itself whenever the rights are applied again.
    workBar1 = new workBar(this);
    connect(workBar1, &workBar::ShowForms, this, &MDIMain::workBar1_ShowForms);
    connect(this, &MDIMain::menuRightsChanged, workBar1, &workBar::ReLoadMenu);
    // The pane asks for the state through this callback each time it needs it, so MenuState stays
    // the one place that decides, and the pane keeps no rules of its own.
    workBar1->SetNodeState([this](const QString& id) {
        switch (MenuState(id)) {
        case ItemState::Hidden: return workBar::NodeState::Hidden;
        case ItemState::Disabled: return workBar::NodeState::Disabled;
        default: return workBar::NodeState::Enabled;
        }
    });
    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(workBar1);
    bodyLayout->addWidget(mdi_, 1);
    setCentralWidget(body);
    BuildMenus();
    BuildStatusBar();
    // Closing the initial stock (a stock form) hides its item here and in the pane.
    stock::SetInitClosedHook([window = QPointer<MDIMain>(this)] {
        if (!window) return;
        window->CheckInitForm();
        window->workBar1->ReLoadMenu();
    });
}

// Works in two passes, because an item can only be made as a submenu or a plain action once it is
// known whether others name it as their parent. In the table a parent has to stand before its
// children: the holder is looked up among the menus made so far, and a separator or plain action
// cannot be added without one. The check for available items comes last, since Available looks the
// item up in items_.
void MDIMain::BuildMenus() {
    const auto& items = shell::MenuBarItems();
    QSet<QString> holders;
    for (const auto& item : items)
        if (*item.parent) holders.insert(QString::fromLatin1(item.parent).toLower());
    QHash<QString, QMenu*> menus;
    for (const auto& item : items) {
        const QString id = QString::fromLatin1(item.id);
        const QString key = id.toLower();
        const QString caption = QString::fromUtf8(item.caption);
        const QString parentKey = QString::fromLatin1(item.parent).toLower();
        QMenu* holder = parentKey.isEmpty() ? nullptr : menus.value(parentKey);
        QAction* action = nullptr;
        // The window menu has no items of its own in the table when it is filled on opening, so it
        // is made a menu by its id, whether or not another item names it as parent.
        if (holders.contains(key) || key == QStringLiteral("frmwin")) {
            QMenu* menu = holder ? holder->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(id);
            menus.insert(key, menu);
            // A submenu is registered by its menu action, so that it can be hidden, disabled and
            // walked through like a plain item.
            action = menu->menuAction();
            if (key == QStringLiteral("frmwin")) {
                windowMenu_ = menu;
                connect(menu, &QMenu::aboutToShow, this, &MDIMain::FillWindowMenu);
            }
        } else if (caption == QStringLiteral("-")) {
            action = holder->addSeparator();
        } else {
            action = holder->addAction(caption);
            if (*item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // The id is captured by value, as the loop's string is gone when the item is chosen.
            connect(action, &QAction::triggered, this, [this, id] { RunMenuItem(id); });
        }
        action->setObjectName(id);
        if (item.hidden) action->setVisible(false);
        items_.insert(key, action);
        // A top-level item gets no entry, so looking up its parent gives an empty string; that is
        // what ends the upward walks in MenuState and Offers.
        if (!parentKey.isEmpty()) parentOf_.insert(key, parentKey);
    }
    // Items whose form is not part of the program yet stay disabled from the start.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (!Available(it.key())) it.value()->setEnabled(false);
}

void MDIMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sBar"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(twips(300) + 4);
    // Widths and minimums are in twips. A panel with stretch 0 is fixed at its width, 3528 giving
    // 235 pixels and 2540 giving 169; the msg panel takes the room left over and keeps only its
    // minimum of 169.
    const struct { const char* key; int width; int minimum; int stretch; } panels[] = {
        {"user", 3528, 3528, 0}, {"msg", 10610, 2540, 1}, {"sys", 2540, 2540, 0}, {"date", 2540, 2540, 0}};
    for (const auto& p : panels) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(p.key));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(twips(p.minimum));
        if (p.stretch == 0) label->setFixedWidth(twips(p.width));
        bar->addPermanentWidget(label, p.stretch);
        panels_.insert(QString::fromLatin1(p.key), label);
    }
    ScheduleDateRefresh();
}

// The date panel keeps the date itself: it is written now and again at midnight.
void MDIMain::ScheduleDateRefresh() {
    // Each run arms the timer for the next one. The extra second puts the run past midnight: at
    // 23:59:50 the wait is 10000 + 1000 ms. Should the timer fire early, the same date is written
    // again and a new wait is set. A day is 86400000 ms, which fits an int.
    const QDateTime now = QDateTime::currentDateTime();
    panels_.value(QStringLiteral("date"))->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    const qint64 untilMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0))) + 1000;
    QTimer::singleShot(static_cast<int>(untilMidnight), this, &MDIMain::ScheduleDateRefresh);
}

void MDIMain::LoadSkin() {
    // The skin is a style sheet named by the skin settings file; without them the
    // window shows in the plain style and nothing is said.
    const QDir skinDir(QDir(ModStart::ProgramFilesFolder()).filePath(QStringLiteral("Styles/Le5")));
    const QString settings = skinDir.filePath(QStringLiteral("Normalblue.ini"));
    const QString sheetName = platform::readIniValue(QStringLiteral("Skin"), QStringLiteral("StyleSheet"), settings);
    // Checked before the path is made, because an empty name would give the skin folder itself.
    if (sheetName.isEmpty()) return;
    QFile sheet(skinDir.filePath(sheetName));
    if (sheet.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// The order matters at the end: the pane is set up before LoadMenuQx, whose signal makes it
// reload. If the presets cannot be read, the exception leaves here before the name and the rights
// are applied.
void MDIMain::Load() {
    LoadSkin();
    Module1::LoadSysSet();
    ShowBarMsg(QStringLiteral("user"), CurUserName);
    workBar1->InitControl();
    LoadMenuQx();
}

// Safe to repeat after a change of user, as the enabled state of every item is worked out afresh
// and does not build on what the previous user had.
void MDIMain::LoadMenuQx() {
    const std::vector<shell::SysMenuRow> rows = shell::ReadSysMenu(Conn);
    rights_ = shell::MenuRightsFor(CurUserQx, rows);
    sysMenuNames_.clear();
    for (const auto& row : rows)
        if (!row.menuName.isEmpty()) sysMenuNames_.insert(row.menuName.toLower());
    if (QAction* server = MenuItem(QStringLiteral("m1s1"))) server->setVisible(SqlServerMode);
    // An id that the rights do not decide counts as allowed here, but the item must also be
    // available. With a right of false the item is grey; with no entry and a handler it is
    // enabled.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        it.value()->setEnabled(rights_.value(it.key(), true) && Available(it.key()));
    // Backup and the database folder: without them a shop cannot save its one
    // data file, so the user with every right finds them in the menu and the pane.
    const bool allRights = Module1::IsAllQx(CurUserQx);
    for (const char* id : {"m1s11", "m1s1101", "m1s1103"})
        if (QAction* item = MenuItem(QString::fromLatin1(id))) item->setVisible(allRights);
    // Comes before the signal, so that a pane reloading on it finds all items in their final
    // state.
    CheckInitForm();
    emit menuRightsChanged();
}

// Only ever hides the item; nothing here shows it again when the stock is not closed.
void MDIMain::CheckInitForm() {
    if (shell::InitialStockClosed(Conn))
        if (QAction* initial = MenuItem(QStringLiteral("m5s1"))) initial->setVisible(false);
}

void MDIMain::ShowBarMsg(const QString& key, const QString& text) {
    // A key without a panel is ignored, and BarMsg answers an empty string for it.
    if (QLabel* panel = panels_.value(key)) panel->setText(text);
}

QString MDIMain::BarMsg(const QString& key) const {
    const QLabel* panel = panels_.value(key);
    return panel ? panel->text() : QString();
}

QAction* MDIMain::MenuItem(const QString& id) const { return items_.value(id.toLower()); }

// Says whether choosing the id could do something, apart from any rights. An id in MenuForms
// depends on its creator alone. A plain item without a form needs a handler, as m1s6 has.
// Submenus, separators and ids without a menu item count as available.
bool MDIMain::Available(const QString& id) const {
    const QString key = id.toLower();
    for (const MenuForm& form : MenuForms())
        if (key.compare(QLatin1String(form.id), Qt::CaseInsensitive) == 0) return static_cast<bool>(form.create);
    // An item that neither opens a form nor has a handler (数据恢复) would do
    // nothing and say nothing: it is offered grey, like a form not there yet.
    if (const QAction* item = items_.value(key); item && !item->menu() && !item->isSeparator()) {
        for (const Handler& h : Handlers())
            if (key.compare(QLatin1String(h.id), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    return true;
}

MDIMain::ItemState MDIMain::MenuState(const QString& id) const {
    const QString key = id.toLower();
    // An id without a menu item is never reported as Hidden: it is either offered or shown as
    // disabled.
    if (!items_.contains(key)) return Offers(key) ? ItemState::Enabled : ItemState::Disabled;
    ItemState state = ItemState::Enabled;
    // A QAction knows only its own visibility, not that of the menu around it, so the walk goes up
    // to the top. It does not stop at a disabled step, because a hidden menu higher up outranks
    // it: a grey item in a hidden menu is Hidden.
    for (QString k = key; !k.isEmpty(); k = parentOf_.value(k)) {
        const QAction* a = items_.value(k);
        if (!a || !a->isVisible()) return ItemState::Hidden;
        if (!a->isEnabled()) state = ItemState::Disabled;
    }
    return state;
}

// For an item in the menu bar, one hidden or disabled step on the way to the top is enough to
// refuse it. For an id without an item, a right that is not decided counts as refused, the
// opposite of the default in LoadMenuQx.
bool MDIMain::Offers(const QString& id) const {
    const QString key = id.toLower();
    if (items_.contains(key)) {
        for (QString k = key; !k.isEmpty(); k = parentOf_.value(k)) {
            const QAction* a = items_.value(k);
            if (!a || !a->isVisible() || !a->isEnabled()) return false;
        }
        return true;
    }
    // A handler without a menu item is reached only through the navigation pane,
    // which lists what sysMenu names and the rights allow.
    return sysMenuNames_.contains(key) && rights_.value(key, false) && Available(key);
}

void MDIMain::RunMenuItem(const QString& id) { Dispatch(id, true); }

void MDIMain::workBar1_ShowForms(const QString& menuName) { Dispatch(menuName, false); }

// The one gate in front of the handlers. Rights are asked at the moment of the choice, so a pane
// node that is out of date runs nothing. A database error in the handler ends here as a message,
// since an exception must not travel on into Qt's event loop; other exceptions are not caught.
void MDIMain::Dispatch(const QString& id, bool fromMenuBar) {
    const Handler* handler = nullptr;
    for (const Handler& h : Handlers())
        if (id.compare(QLatin1String(h.id), Qt::CaseInsensitive) == 0) handler = &h;
    if (!handler || (!fromMenuBar && !handler->isPublic) || !Offers(id)) return;
    try {
        (this->*handler->run)();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void MDIMain::OpenMenuForm(const QString& id) {
    for (const MenuForm& form : MenuForms()) {
        if (id.compare(QLatin1String(form.id), Qt::CaseInsensitive) != 0) continue;
        if (!form.create) return;
        if (form.kind == FormKind::Child) {
            ShowChild(id, form.create);
            return;
        }
        // The dialog belongs to this function and is destroyed on return, after showModal has
        // ended. A widget that is no dialog, or a null from the creator, is dropped without being
        // shown.
        std::unique_ptr<QWidget> widget(form.create());
        if (auto* dialog = qobject_cast<QDialog*>(widget.get())) {
            // The flags are passed along because setParent without them resets them, and the
            // dialog would become an embedded part of the main window.
            dialog->setParent(this, dialog->windowFlags());
            platform::showModal(*dialog);
        }
        return;
    }
}

QWidget* MDIMain::ShowChild(const QString& id, const std::function<QWidget*()>& create) {
    const QString key = id.toLower();
    // The QPointer turns null once the subwindow is deleted, so a form opened for the first time
    // and one closed earlier look the same here, and both are created anew.
    QPointer<QMdiSubWindow> sub = children_.value(key);
    if (!sub) {
        // A creator that throws leaves no entry in children_, so the next choice simply tries
        // again.
        QWidget* form = create();
        sub = mdi_->addSubWindow(form);
        // Closing deletes the subwindow together with its form; this is what empties the QPointer
        // in children_. Without it a closed form would live on and be shown again with its old
        // contents.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        children_.insert(key, sub);
    }
    mdi_->setActiveSubWindow(sub);
    sub->showMaximized();
    sub->raise();
    if (sub->widget()) sub->widget()->setFocus();
    return sub->widget();
}

void MDIMain::FillWindowMenu() {
    // The list is made anew each time the menu opens, so titles and the check mark are those of
    // the moment; clear also deletes the actions of the last time.
    windowMenu_->clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* w : windows) {
        QAction* a = windowMenu_->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        // Guarded, because the window may be gone by the time its entry is chosen.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(w)] {
            if (sub) mdi_->setActiveSubWindow(sub);
        });
    }
}

// The active child prints itself when it can (its public SubPrint(bool)); a window
// without one, or no window at all, is left alone.
void MDIMain::PrintActive(bool toPrinter) {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* form = sub ? sub->widget() : nullptr;
    if (!form) return;
    const QMetaObject* meta = form->metaObject();
    // The form is asked through its meta-object, so this window needs no common base class for
    // printable forms. SubPrint has to be a slot or Q_INVOKABLE with exactly one bool to be found.
    if (meta->indexOfMethod(QMetaObject::normalizedSignature("SubPrint(bool)")) < 0) return;
    // The direct connection runs the call at once, so it has finished when this returns.
    QMetaObject::invokeMethod(form, "SubPrint", Qt::DirectConnection, Q_ARG(bool, toPrinter));
}

void MDIMain::closeEvent(QCloseEvent* event) {
    // Each child may keep the program open (its unsaved-changes question).
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* sub : windows) {
        // The first refusal cancels the closing of the program. Windows closed before it stay
        // closed, and the database is still open for the one that remains.
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    // Reached only when every child has closed, as a child may still save while closing. The
    // scratch rows need the open connection, so it is closed last.
    ModSub::ClearCopyScratchRows(Conn);
    RsMaterial.close();
    Conn.close();
    event->accept();
    QCoreApplication::quit();
}

// The handlers do not look at the rights themselves; Dispatch has done so before it calls them.
// The id given here has to match the one in MenuForms, or nothing opens.
void MDIMain::m1s1_Click() { OpenMenuForm(QStringLiteral("m1s1")); }
void MDIMain::m1s2_Click() { OpenMenuForm(QStringLiteral("m1s2")); }
void MDIMain::m1s3_Click() { OpenMenuForm(QStringLiteral("m1s3")); }
void MDIMain::m1s4_Click() { OpenMenuForm(QStringLiteral("m1s4")); }
void MDIMain::m1s5_Click() { OpenMenuForm(QStringLiteral("m1s5")); }

void MDIMain::m1s6_Click() {
    // Forms already open were opened under the present user's rights, and LoadMenuQx changes only
    // the menus, so the change of user waits until none is left.
    if (!mdi_->subWindowList().isEmpty()) {
        platform::msgBox(QStringLiteral("请先关闭和保存现在打开的窗体,再更换用户!"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, QStringLiteral("提示"));
        return;
    }
    FrmLogin login(this);
    login.IsLogin = false;
    // The rights are applied again only after an accepted login. A cancelled one leaves the menus
    // alone, and the panel is just written with the current name.
    if (platform::showModal(login) == QDialog::Accepted) LoadMenuQx();
    ShowBarMsg(QStringLiteral("user"), CurUserName);
}

void MDIMain::m1s8_Click() { PrintActive(false); }
void MDIMain::m1s9_Click() { PrintActive(true); }
// Goes through closeEvent, so a child with unsaved changes can still keep the program open.
void MDIMain::m1s10_Click() { close(); }
// LoadMenuQx shows this item and m1s1103 only to the user with all rights; for others they are
// hidden, and Offers refuses them.
void MDIMain::m1s1101_Click() { OpenMenuForm(QStringLiteral("m1s1101")); }
void MDIMain::m1s1103_Click() { OpenMenuForm(QStringLiteral("m1s1103")); }
void MDIMain::m2s1_Click() { OpenMenuForm(QStringLiteral("m2s1")); }
void MDIMain::m2s2_Click() { OpenMenuForm(QStringLiteral("m2s2")); }
void MDIMain::m2s4_Click() { OpenMenuForm(QStringLiteral("m2s4")); }
void MDIMain::m2s5_Click() { OpenMenuForm(QStringLiteral("m2s5")); }
void MDIMain::m2s6_Click() {}  // opens nothing
void MDIMain::m3s1_Click() { OpenMenuForm(QStringLiteral("m3s1")); }
void MDIMain::m3s2_Click() { OpenMenuForm(QStringLiteral("m3s2")); }
void MDIMain::m3s3_Click() { OpenMenuForm(QStringLiteral("m3s3")); }
void MDIMain::m4s1_Click() { OpenMenuForm(QStringLiteral("m4s1")); }
void MDIMain::m4s2_Click() { OpenMenuForm(QStringLiteral("m4s2")); }
void MDIMain::m4s3_Click() {}  // opens nothing
void MDIMain::m4s5_Click() { OpenMenuForm(QStringLiteral("m4s5")); }
// Once CheckInitForm has hidden this item, Offers turns the id down, from the menu bar as well as
// from the pane.
void MDIMain::m5s1_Click() { OpenMenuForm(QStringLiteral("m5s1")); }
void MDIMain::m5s2_Click() { OpenMenuForm(QStringLiteral("m5s2")); }
void MDIMain::m5s3_Click() { OpenMenuForm(QStringLiteral("m5s3")); }
void MDIMain::m6s1_Click() { OpenMenuForm(QStringLiteral("m6s1")); }
void MDIMain::m6s2_Click() { OpenMenuForm(QStringLiteral("m6s2")); }
void MDIMain::m6s3_Click() { OpenMenuForm(QStringLiteral("m6s3")); }
void MDIMain::m6s4_Click() { OpenMenuForm(QStringLiteral("m6s4")); }
// Ids are compared without regard to case, so the capital in this one makes no difference to the
// lower-case keys.
void MDIMain::mHelps1_Click() { OpenMenuForm(QStringLiteral("mHelps1")); }
