#pragma once
#include "shell/MenuTree.h"
#include "shell/Shortcuts.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The navigation pane along the main window's left edge: the menu tree as the
// current user's rights show it, the user's shortcuts, and an auto-hide that
// shrinks it to a thin strip while the mouse is elsewhere unless it is pinned.
// It opens nothing itself: it raises ShowForms with a menu id, and the main
// window runs that id through its one dispatch.
class workBar : public QWidget {
    Q_OBJECT
public:
    explicit workBar(QWidget* parent = nullptr);
    ~workBar() override;

    // Opens the shortcuts and builds the tree for the current user (when Conn is
    // open), then starts the auto-hide timer.
    void InitControl();
    // How the menus show a menu id; the tree shows its node the same way. Without
    // it every node the rights show is enabled.
    enum class NodeState { Hidden, Disabled, Enabled };
    void SetNodeState(std::function<NodeState(const QString& menuName)> state) { nodeState_ = std::move(state); }
    // Builds the tree and reopens the shortcuts for the current user again.
    void ReLoadMenu();
    // Adds the menu item to the user's shortcuts; "已添加过!" when it is one already.
    void AddMyWork(const QString& strMenu);
    // Builds the pop-up menu from comma lists of captions and states and shows it.
    void LoadMenu(const QString& strMenuTitle, const QString& strState);
    // What choosing a pop-up item does, by its caption.
    void POP_Click(const QString& caption);

    void setHide();
    void setShow();
    bool IsFixed() const { return isFixed_; }
    void IsFixed(bool fixed);
    // Every 500 ms: unless pinned, shows the pane while the mouse (screen
    // position) is over it and shrinks it otherwise.
    void CheckAutoHide();
    void CheckAutoHide(const QPoint& mouse);
    int ShownWidth() const { return shownWidth_; }

    // Dragging the grip: the button goes down at x within the grip, and the
    // mouse moves to x within the grip.
    void GripPress(int x);
    void GripMove(int x);

    // The tree's events.
    void ItemWork_Click(QTreeWidgetItem* node);
    void ItemWork_DblClick();
    void ExpandAllNodes(bool expand);
    // The shortcut button: the pop-up of the organiser and the user's shortcuts.
    void Image2_MouseDown();

    // The user's shortcuts (RsWorkBar), which the organiser changes as well.
    shell::Shortcuts& RsWorkBar() { return shortcuts_; }
    const std::vector<shell::MenuRow>& MenuRows() const { return menu_; }
    QTreeWidgetItem* Node(const QString& menuName) const;
    // A node's key: its menu id in capitals.
    static QString NodeKey(const QTreeWidgetItem* node);

    QTreeWidget* ItemWork = nullptr;
    QToolButton* Image2 = nullptr;
    QToolButton* imgBut[2] = {nullptr, nullptr};
    QLabel* Label1 = nullptr;
    QWidget* rsz = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopMenu = nullptr;

signals:
    void ShowForms(const QString& MenuName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenuTree();
    void RaiseShowForms(const QString& menuName);
    void setPaneWidth(int width);
    void LayoutControls();

    bool isFixed_ = true;
    int shownWidth_ = 0;
    int dragStart_ = 0;
    std::vector<shell::MenuRow> menu_;
    std::function<NodeState(const QString&)> nodeState_;
    shell::Shortcuts shortcuts_;
    QHash<QString, QTreeWidgetItem*> nodes_;  // menu id in capitals → node
    QLabel* Image1 = nullptr;
    QLabel* Image3 = nullptr;
};
