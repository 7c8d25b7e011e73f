#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class workBar;

// The main window: the menu bar through which every function is reached, the
// child windows of the open forms, and the status bar. Menu items follow the
// current user's rights; the menu bar and the navigation pane run the same
// handlers through one dispatch by menu id.
class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    enum class FormKind { Child, Modal };
    // The form a menu id opens: a child window (one instance) or a modal dialog.
    // An entry without `create` names a form that is not part of the program yet;
    // its menu item stays disabled until the entry gets one.
    struct MenuForm {
        const char* id;
        FormKind kind;
        std::function<QWidget*()> create;
    };
    static const std::vector<MenuForm>& MenuForms();

    explicit MDIMain(QWidget* parent = nullptr);

    // The load: skin, company presets, the user's name, the menu rights. Throws
    // platform::DbError when the presets cannot be read.
    void Load();
    // Applies the current user's rights to the menus (at load and after a change of user).
    void LoadMenuQx();
    // Hides 初始化库存 once the initial stock is closed.
    void CheckInitForm();
    void ShowBarMsg(const QString& key, const QString& text);
    QString BarMsg(const QString& key) const;

    // The navigation pane's dispatch: runs the public handler of the menu id.
    void workBar1_ShowForms(const QString& menuName);
    // What choosing the menu item does.
    void RunMenuItem(const QString& id);
    // Whether the menus offer the id to the current user (shown and enabled); the
    // dispatch runs nothing they do not offer.
    bool Offers(const QString& id) const;
    // How the menu bar shows the id to the current user; the navigation pane shows
    // its node the same way (a folder's state holds for what lies under it).
    enum class ItemState { Hidden, Disabled, Enabled };
    ItemState MenuState(const QString& id) const;

    QAction* MenuItem(const QString& id) const;
    // The navigation pane.
    workBar* workBar1 = nullptr;
    QMdiArea* MdiArea() const { return mdi_; }
    // Shows the one instance of a child form, creating it on first use; brings it
    // to the front when it is open already.
    QWidget* ShowChild(const QString& id, const std::function<QWidget*()>& create);

    // Menu handlers, one per menu id.
    void m1s1_Click();
    void m1s2_Click();
    void m1s3_Click();
    void m1s4_Click();
    void m1s5_Click();
    void m1s6_Click();
    void m1s10_Click();
    void m1s1101_Click();
    void m1s1103_Click();
    void m2s1_Click();
    void m2s2_Click();
    void m2s4_Click();
    void m2s5_Click();
    void m2s6_Click();
    void m3s1_Click();
    void m3s2_Click();
    void m4s1_Click();
    void m4s2_Click();
    void m4s3_Click();
    void m4s5_Click();
    void m5s1_Click();
    void m5s2_Click();
    void m5s3_Click();
    void m6s1_Click();
    void m6s2_Click();
    void m6s3_Click();
    void m6s4_Click();
    void mHelps1_Click();

signals:
    // The rights were applied again: whatever lists the user's functions reloads.
    void menuRightsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Handler {
        const char* id;
        bool isPublic;  // the navigation pane may run it
        void (MDIMain::*run)();
    };
    static const std::vector<Handler>& Handlers();

    void m1s8_Click();
    void m1s9_Click();
    void m3s3_Click();

    void Dispatch(const QString& id, bool fromMenuBar);
    void OpenMenuForm(const QString& id);
    void PrintActive(bool toPrinter);
    bool Available(const QString& id) const;
    void BuildMenus();
    void BuildStatusBar();
    void FillWindowMenu();
    void LoadSkin();
    void ScheduleDateRefresh();

    QMdiArea* mdi_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QHash<QString, QAction*> items_;    // menu id (lower case) → its item
    QHash<QString, QString> parentOf_;  // menu id (lower case) → the menu holding it
    QHash<QString, QLabel*> panels_;
    QHash<QString, bool> rights_;       // the enabled state the rights give each id they decide
    QSet<QString> sysMenuNames_;
    QHash<QString, QPointer<QMdiSubWindow>> children_;
};
