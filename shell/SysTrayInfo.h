#pragma once
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QSystemTrayIcon;
class SysRemind;

// The program's icon in the notification area (where the desktop has one): a
// left click hides or shows the main window, a right click opens the tray menu
// (show or hide the window, the reminder notice, exit). The window itself is
// never shown. Where the desktop has no notification area the icon is left out
// and everything else works the same.
class SysTrayInfo : public QWidget {
    Q_OBJECT
public:
    explicit SysTrayInfo(QWidget* mainWindow);
    ~SysTrayInfo() override;

    // True while the main window is hidden from here.
    bool MainHidden = false;
    bool HasIcon() const { return SysIco != nullptr; }

    QSystemTrayIcon* SysIco = nullptr;
    QMenu* SysMenu = nullptr;
    QAction* PM1 = nullptr;    // 显示窗体 / 隐藏窗体
    QAction* PM2 = nullptr;    // 发信息
    QAction* PM3 = nullptr;    // 通知 (hidden)
    QAction* PM4 = nullptr;    // 任务提醒
    QAction* PExit = nullptr;  // 退出

    // The icon's mouse messages: left and right button up.
    void IconLeftUp();
    void IconRightUp();
    void PM1_Click();
    void PM4_Click();
    void PExit_Click();
    // The reminder notice while it is open.
    SysRemind* Remind() const { return remind_; }
    // Removes the icon and closes the main window (also when this window closes).
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RemoveIcon();
    void ShowMain();
    void HideMain();

    QPointer<QWidget> main_;
    QPointer<SysRemind> remind_;
};
