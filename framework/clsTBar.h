#pragma once
// The controller of the button toolbar along the top of every list, document and
// report form. The form designs its toolbar (AddButton: key, caption, picture),
// creates one controller when it loads and binds it with InitToolBar. From then on
// the controller switches the buttons by the form's state and kind, gates the
// buttons that create, change, delete, audit, un-audit, check or agree by the
// user's rights on the form's menu, asks the confirmations, raises one signal per
// known key and then ButtonClick, counts changes while the form edits, and asks
// whether to save when a form with unsaved changes is closed. The enabled new,
// save, find and cancel buttons answer the standard keys (Ctrl+N, Ctrl+S, Ctrl+F,
// Esc) pressed anywhere in the form, and their tool tips name them.
//
// Calling order expected from a form:
//  1. load: InitToolBar(bar); Mode(0) for a document form; EnabledToolBar(0);
//  2. a record shown: EnabledToolBar(2, bApply, bCheck, bAgree), ActiveRs(rs),
//     isHaveQx(record may change), EditID(id);
//  3. ButtonClick "new"/"edit": EnabledToolBar(1); after a save that stored the
//     record, or a cancel: EnabledToolBar(2) or (0). A save that failed leaves the
//     form in state 1 — the close question relies on that;
//  4. CloseButton: close the form's window; the close question then runs.
//
// Properties read as Name() and are written as Name(value), as on the grid wrapper.

#include "framework/FormRights.h"
#include "framework/ToolbarStates.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <utility>
#include <vector>

class QAction;
class QEvent;
class QIcon;
class QKeyEvent;
class QWidget;
class clsVsGrid;

namespace platform {
class Recordset;
}

class clsTBar : public QObject {
    Q_OBJECT
public:
    explicit clsTBar(QObject* parent = nullptr);
    ~clsTBar() override;

    // ---- designing a toolbar ----

    // Appends a button with its key, caption and the picture of its key.
    static QAction* AddButton(QToolBar* bar, const QString& key, const QString& caption);
    // A button's key ("" for an action that is no keyed button).
    static QString ButtonKey(const QAction* button);
    // The picture of a known key (a plain one for keys of a form's own).
    static QIcon ButtonIcon(const QString& key);
    // The bound toolbar's button with that key, case ignored; nullptr when it has none.
    QAction* Button(const QString& key) const;

    // ---- binding and states ----

    // Binds a toolbar and the form it sits on, and finds the form's menu row
    // (its rights). nullptr is ignored.
    void InitToolBar(QToolBar* bar);
    QToolBar* toolbar() const { return bar_; }
    // Rebinds only the button notifications (no form, no menu look-up). The
    // buttons' drop-down menus are bound as they are at this moment.
    void toolbar(QToolBar* bar);

    // Switches the buttons for a state (0 no record, 1 editing, 2 a record shown)
    // and the record's flags; sets Edited to (nSel = 1) and raises ButtonState.
    void EnabledToolBar(int nSel, bool bApply = false, bool bCheck = false, bool bAgree = false);
    int TBarState() const { return state_; }
    // From HoldButtons to the matching ReleaseButtons the buttons' states are
    // kept aside and put on the buttons once at the release, so a form that sets
    // a button more than once while it shows a record repaints it, and lays the
    // toolbar out, once at most. Holds nest.
    void HoldButtons() { ++held_; }
    void ReleaseButtons();

    // The view token of the form's top menu ("m4-S"); "" without a menu row.
    QString TheHighQx() const;
    QString MenuName() const { return menu_.menuName; }
    // The code the form's menu row gives the un-audit right ("" when it offers none).
    QString UnapplyCode() const { return unapplyCode_; }

    int Mode() const { return mode_; }
    void Mode(int mode) { mode_ = mode; }

    // The edit has unsaved changes; setting it also switches "save".
    bool isChange() const { return isChange_; }
    void isChange(bool changed);
    // The record may be changed: "edit" and "del" follow it (a list form's picking
    // buttons too).
    bool isHaveQx() const { return isHaveQx_; }
    void isHaveQx(bool allowed);
    // The record has a picture: "delpict" and "savepict" follow it.
    void isHavePict(bool has);
    // The record-moving buttons follow the recordset's position; nullptr switches
    // them off.
    void ActiveRs(const platform::Recordset* rs);

    bool Edited() const { return edited_; }
    void Edited(bool on) { edited_ = on; }
    int EditID() const { return editId_; }
    void EditID(int id) { editId_ = id; }
    // In a list form, "edit" needs no right.
    bool ModeSeeEditFrm() const { return modeSeeEditFrm_; }
    void ModeSeeEditFrm(bool on) { modeSeeEditFrm_ = on; }
    // A click on "save" switches "save" off at once.
    bool IsDlSave() const { return isDlSave_; }
    void IsDlSave(bool on) { isDlSave_ = on; }
    // Kept for the form.
    bool IsCheckQx() const { return isCheckQx_; }
    void IsCheckQx(bool on) { isCheckQx_ = on; }
    bool IsAllCheck() const { return isAllCheck_; }
    void IsAllCheck(bool on) { isAllCheck_ = on; }
    bool EnabledPict() const { return enabledPict_; }
    void EnabledPict(bool on) { enabledPict_ = on; }

    // ---- changes ----

    // Edits of a grid count as changes of the form while it edits. InitToolBar
    // already watches the grid wrappers that are children of the form.
    void WatchGrid(clsVsGrid* grid);
    // Watches the field boxes and number boxes of the form (InitToolBar does it;
    // call again for boxes created later).
    void WatchControls();

signals:
    // Raised last for every click that was neither refused nor cancelled; the
    // state is TBarState after the key's own signal was handled.
    void ButtonClick(const QString& Key, int nSelIndex);
    // An item of a button's drop-down menu; Key is that button's key.
    void ButtonMenuClick(QAction* ButtonMenu, const QString& Key);
    void ButtonState(int nSel);
    // A key typed in the form while it edits.
    void KeyPress(int KeyAscii);
    void AddNew();
    void Edit();
    void Del();
    void Save();
    void Complete();
    void Cancel();
    void Find();
    void SelectPicture();
    void DeletePicture();
    void SavePicture();
    void Apply();
    void Check();
    void Agree();
    void Refresh();
    void GoFirst();
    void GoPrevious();
    void GoNext();
    void GoLast();
    void CloseButton();
    void SelectItem();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ToolbarStates::Button> buttonStates() const;
    void applyButtonStates(const std::vector<ToolbarStates::Button>& states);
    void setButton(const QString& key, bool enabled);
    bool buttonEnabled(QAction* action) const;
    void putButton(QAction* action, bool enabled);
    void onActionTriggered(QAction* action);
    void click(const QString& key);
    bool passesGate(const QString& key);
    bool confirm(const QString& text);
    void endActiveEdit();
    void markChanged();
    bool onKeyPress(QWidget* receiver, QEvent* event);
    // The enabled button whose standard key (Ctrl+N, Ctrl+S, Ctrl+F, Esc) was pressed.
    QAction* commandButton(const QKeyEvent& event, QWidget* receiver) const;
    bool onClose(QEvent* event);
    void bindForm(QWidget* form);

    QPointer<QToolBar> bar_;
    QPointer<QWidget> form_;
    FormRights::MenuEntry menu_;
    QString unapplyCode_;
    int mode_ = ToolbarStates::ListForm;
    int state_ = 0;
    bool edited_ = false;
    bool isChange_ = false;
    bool isHaveQx_ = false;
    int editId_ = 0;
    bool modeSeeEditFrm_ = false;
    bool isDlSave_ = false;
    bool isAllCheck_ = true;
    bool isCheckQx_ = false;
    bool enabledPict_ = false;
    // While above 0 the form is reloading or resetting itself in answer to a
    // button, so the changes its boxes report are not the user's.
    int quiet_ = 0;
    // Held button states (HoldButtons), in the order they were first set.
    int held_ = 0;
    std::vector<std::pair<QPointer<QAction>, bool>> heldStates_;
    // A key event travels up from the focused control through its parents; it
    // counts once.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
};

// Holds a toolbar's button states for a scope (clsTBar::HoldButtons).
class HeldButtons {
public:
    explicit HeldButtons(clsTBar& bar) : bar_(bar) { bar_.HoldButtons(); }
    ~HeldButtons() { bar_.ReleaseButtons(); }
    HeldButtons(const HeldButtons&) = delete;
    HeldButtons& operator=(const HeldButtons&) = delete;

private:
    clsTBar& bar_;
};
