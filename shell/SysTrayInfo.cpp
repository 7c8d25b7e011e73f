/*
 * Runs the notification-area icon and its menu, which hide, show and close the main window. Clicks
 * on the icon arrive through its activated signal, and menu choices through the actions' triggered
 * signals. MainHidden records what ShowMain and HideMain last did and decides both the toggle and
 * the caption of the first menu item. The main window and the notice are held by QPointer, since
 * either may be deleted while this object lives on.
 */
#include "shell/SysTrayInfo.h"

#include "core/Globals.h"
#include "platform/MessageService.h"
#include "shell/SysRemind.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>

namespace {

constexpr int twips(int t) { return t / 15; }

const QString ShowCaption = QStringLiteral("显示窗体");
const QString HideCaption = QStringLiteral("隐藏窗体");

}  // namespace

// The base gets no parent, so the main window does not own this object and the creator must see to
// its deletion.
SysTrayInfo::SysTrayInfo(QWidget* mainWindow) : QWidget(nullptr), main_(mainWindow) {
    setObjectName(QStringLiteral("SysTrayInfo"));
    setWindowTitle(QStringLiteral("SysTrayInfo"));

    SysMenu = new QMenu(QStringLiteral("主菜单"), this);
    SysMenu->setObjectName(QStringLiteral("SysMenu"));
    // The starting caption hardly matters, because IconRightUp sets it before each popup.
    PM1 = SysMenu->addAction(ShowCaption);
    SysMenu->addSeparator();
    PM2 = SysMenu->addAction(QStringLiteral("发信息"));
    PM3 = SysMenu->addAction(QStringLiteral("通知"));
    PM3->setVisible(false);
    SysMenu->addSeparator();
    PM4 = SysMenu->addAction(QStringLiteral("任务提醒"));
    SysMenu->addSeparator();
    PExit = SysMenu->addAction(QStringLiteral("退出"));
    connect(PM1, &QAction::triggered, this, &SysTrayInfo::PM1_Click);
    connect(PM4, &QAction::triggered, this, &SysTrayInfo::PM4_Click);
    connect(PExit, &QAction::triggered, this, &SysTrayInfo::PExit_Click);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        SysIco = new QSystemTrayIcon(this);
        SysIco->setIcon(mainWindow && !mainWindow->windowIcon().isNull()
                            ? mainWindow->windowIcon()
                            : QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
        // Cuts the title to at most 63 characters.
        SysIco->setToolTip(ShopTitle.left(63));
        connect(SysIco, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) IconLeftUp();
            else if (reason == QSystemTrayIcon::Context) IconRightUp();
        });
        SysIco->show();
    }
}

SysTrayInfo::~SysTrayInfo() { RemoveIcon(); }

void SysTrayInfo::RemoveIcon() {
    // Called by both Unload and the destructor: hiding twice changes nothing, and the pointer is
    // null on a desktop without a notification area.
    if (SysIco) SysIco->hide();
}

void SysTrayInfo::ShowMain() {
    if (main_) main_->show();
    MainHidden = false;
}

void SysTrayInfo::HideMain() {
    if (main_) main_->hide();
    MainHidden = true;
}

void SysTrayInfo::IconLeftUp() {
    if (!main_) return;
    main_->activateWindow();
    // A dialog of the program in front keeps the main window as it is.
    QWidget* active = QApplication::activeWindow();
    // With no active window of this program the toggle goes ahead; only another of its windows in
    // front stops it.
    if (active && active != main_) return;
    if (MainHidden) ShowMain();
    else HideMain();
}

void SysTrayInfo::IconRightUp() {
    PM1->setText(MainHidden ? ShowCaption : HideCaption);
    SysMenu->popup(QCursor::pos());
}

void SysTrayInfo::PM1_Click() {
    // The caption the user saw decides the action, not MainHidden. Hiding also needs the main
    // window to be active, so with a dialog in front the click does nothing.
    if (PM1->text() != HideCaption) {
        ShowMain();
    } else if (main_ && QApplication::activeWindow() == main_) {
        HideMain();
    }
}

void SysTrayInfo::PM4_Click() {
    // An open notice is reused and moved back into place. Closing deletes it and clears remind_,
    // so the next click makes a new one.
    if (!remind_) {
        remind_ = new SysRemind;
        remind_->setAttribute(Qt::WA_DeleteOnClose);
    }
    QScreen* screen = main_ && main_->screen() ? main_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    // On a 1920 by 1080 screen at the origin, the 241 by 118 notice lands at x = 1679 and y = 1080
    // - 118 - 26 = 936. The 26 pixels keep it off the bottom edge.
    remind_->move(area.x() + area.width() - remind_->width(),
                  area.y() + area.height() - remind_->height() - twips(400));
    remind_->show();
}

void SysTrayInfo::PExit_Click() {
    if (platform::msgBox(QStringLiteral("确定要退出软件吗！"), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::OkCancel, QStringLiteral("提示")) != platform::MsgResult::Ok)
        return;
    Unload();
}

void SysTrayInfo::Unload() {
    RemoveIcon();
    if (main_) main_->close();
}

void SysTrayInfo::closeEvent(QCloseEvent* event) {
    // Closing this window by any route ends in the same steps as the exit item.
    Unload();
    event->accept();
}
