/*
 * Ties a toolbar to its form. InitToolBar binds both, reads the form's rights and watches its
 * boxes and grids for changes. A button, a standard key and an Alt key all end in click, which
 * checks the right, sets the editing flags and emits the signal the form answers. The form reports
 * back through EnabledToolBar, which sets the buttons by ToolbarStates' rules. edited_ says the
 * record is being edited, isChange_ that there is something to save, and quiet_ keeps a loading
 * form from counting as a change; closing with isChange_ set asks first.
 */
#include "framework/clsTBar.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/HostForm.h"
#include "framework/NumCheck.h"
#include "framework/clsVsGrid.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyle>
#include <QToolBar>

namespace {

const QString SaveKey = QStringLiteral("save");

// The commands that answer the platform's standard keys.
struct CommandKey {
    const char* key;
    QKeySequence::StandardKey standard;
};
constexpr CommandKey kCommandKeys[] = {{"new", QKeySequence::New},
                                       {"save", QKeySequence::Save},
                                       {"find", QKeySequence::Find},
                                       {"cancel", QKeySequence::Cancel}};

// The first binding is the one shown; a platform without one gives "", and the tool tip then stays
// as it is.
QString keyText(QKeySequence::StandardKey standard) {
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    return bindings.isEmpty() ? QString() : bindings.first().toString(QKeySequence::NativeText);
}

// The grid whose cell is being typed in, when the focus is in its editor.
platform::Grid* editingGrid(QWidget* focus) {
    // The cell's editor is a child of the grid, so the search climbs from the focus. The nearest
    // grid decides, and the climb ends at the window.
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<platform::Grid*>(w)) return grid->isEditing() ? grid : nullptr;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Keys whose handlers load, clear or store the form's record: what the boxes
// report meanwhile is the form at work, not the user.
bool reloadsForm(const QString& key) {
    static const QStringList keys = {"new",  "edit", "del",   "save",  "saveok", "cancel",  "find",  "refresh", "first",
                                     "prev", "next", "last",  "close", "apply",  "unapply", "check", "agree"};
    // The comparison counts case; click passes the key in lower case.
    return keys.contains(key);
}

class QuietScope {
public:
    // A counter and not a flag, so scopes may nest: an inner one ending takes 2 back to 1 and the
    // outer one still holds.
    QuietScope(int& counter, bool on) : counter_(counter), on_(on) {
        if (on_) ++counter_;
    }
    ~QuietScope() {
        if (on_) --counter_;
    }

private:
    int& counter_;
    bool on_;
};

}  // namespace

clsTBar::clsTBar(QObject* parent) : QObject(parent) {}

clsTBar::~clsTBar() {
    // The application object may be gone before this one, hence the test.
    if (qApp) qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- designing

QAction* clsTBar::AddButton(QToolBar* bar, const QString& key, const QString& caption) {
    QAction* action = bar->addAction(ButtonIcon(key), caption);
    action->setObjectName(key);
    action->setData(key);
    return action;
}

// Separators and actions without data answer "", which the other methods use to skip them.
QString clsTBar::ButtonKey(const QAction* button) { return button ? button->data().toString() : QString(); }

namespace {

// Pictures the standard set lacks: a key for passwords, a shield for rights, a
// ticked box to tick all, an empty box to clear all. Drawn at the standard icon
// size, so captions under them line up with their neighbours'.
QIcon drawnIcon(const QString& key) {
    const int size = QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    const QColor ink(0x2f, 0x55, 0x8f);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (key == QStringLiteral("pass")) {
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        p.drawEllipse(QRectF(3, 7, 10, 10));
        p.drawLine(QPointF(13, 12), QPointF(22, 12));
        p.drawLine(QPointF(19, 12), QPointF(19, 16));
        p.drawLine(QPointF(22, 12), QPointF(22, 15));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 10.5, 3, 3));
    } else if (key == QStringLiteral("qx") || key == QStringLiteral("sq")) {
        QPainterPath shield;
        shield.moveTo(12, 2);
        shield.lineTo(21, 5);
        shield.cubicTo(21, 14, 17, 19, 12, 22);
        shield.cubicTo(7, 19, 3, 14, 3, 5);
        shield.closeSubpath();
        p.setBrush(QColor(0x7f, 0xb0, 0xe8));
        p.drawPath(shield);
        if (key == QStringLiteral("sq")) {  // granting: the shield is given a tick
            p.setPen(QPen(QColor(0x1e, 0x7b, 0x34), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(7.5, 12), QPointF(11, 15.5), QPointF(16.5, 8.5)}));
        } else {  // the rights of a user: a lock on the shield
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8.5, 11, 7, 6));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, so this is the upper half circle,
            // the bow of the lock.
            p.drawArc(QRectF(9.5, 7, 5, 7), 0, 180 * 16);
        }
    } else {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        if (key == QStringLiteral("alls")) {
            p.setPen(QPen(QColor(0x1e, 0x7b, 0x34), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 15.5), QPointF(17, 8)}));
        }
    }
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon clsTBar::ButtonIcon(const QString& key) {
    const QString lower = key.toLower();
    if (lower == QStringLiteral("pass") || lower == QStringLiteral("qx") || lower == QStringLiteral("sq") ||
        lower == QStringLiteral("alls") || lower == QStringLiteral("allc"))
        return drawnIcon(lower);
    static const QHash<QString, QStyle::StandardPixmap> pictures = {
        {"new", QStyle::SP_FileIcon},
        {"edit", QStyle::SP_FileDialogDetailedView},
        {"del", QStyle::SP_TrashIcon},
        {"save", QStyle::SP_DialogSaveButton},
        {"saveok", QStyle::SP_DialogYesButton},
        {"cancel", QStyle::SP_DialogCancelButton},
        {"find", QStyle::SP_FileDialogContentsView},
        {"selitem", QStyle::SP_FileDialogListView},
        {"selorder", QStyle::SP_FileDialogListView},
        {"selpict", QStyle::SP_DirOpenIcon},
        {"delpict", QStyle::SP_DialogDiscardButton},
        {"savepict", QStyle::SP_DriveFDIcon},
        {"import", QStyle::SP_ArrowDown},
        {"import2", QStyle::SP_ArrowDown},
        {"import3", QStyle::SP_ArrowDown},
        {"export", QStyle::SP_ArrowUp},
        {"apply", QStyle::SP_DialogApplyButton},
        {"unapply", QStyle::SP_DialogResetButton},
        {"check", QStyle::SP_DialogOkButton},
        {"agree", QStyle::SP_DialogYesButton},
        {"refresh", QStyle::SP_BrowserReload},
        {"first", QStyle::SP_MediaSkipBackward},
        {"prev", QStyle::SP_MediaSeekBackward},
        {"next", QStyle::SP_MediaSeekForward},
        {"last", QStyle::SP_MediaSkipForward},
        {"close", QStyle::SP_DialogCloseButton},
    };
    const auto it = pictures.constFind(key.toLower());
    // Keys outside the table get the command link picture, so no button is left without one.
    return QApplication::style()->standardIcon(it != pictures.cend() ? it.value() : QStyle::SP_CommandLink);
}

QAction* clsTBar::Button(const QString& key) const {
    if (!bar_) return nullptr;
    for (QAction* a : bar_->actions())
        if (!ButtonKey(a).isEmpty() && ButtonKey(a).compare(key, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

// ---------------------------------------------------------------- binding

void clsTBar::toolbar(QToolBar* bar) {
    // The old bar is let go first, and its menus too: connecting the same bar twice would
    // otherwise report each click twice.
    if (bar_) {
        disconnect(bar_, nullptr, this, nullptr);
        for (QAction* button : bar_->actions())
            if (button->menu()) disconnect(button->menu(), nullptr, this, nullptr);
    }
    bar_ = bar;
    if (!bar_) return;
    connect(bar_, &QToolBar::actionTriggered, this, &clsTBar::onActionTriggered);
    // The tool tip of a command with a standard key names the key.
    for (const CommandKey& command : kCommandKeys) {
        QAction* button = Button(QLatin1String(command.key));
        const QString key = keyText(command.standard);
        // Binding a bar again must not add the key a second time: a tip that already ends in
        // "(Ctrl+S)" is left alone.
        if (!button || key.isEmpty() || button->toolTip().endsWith(QStringLiteral("(%1)").arg(key))) continue;
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip().trimmed(), key));
    }
    // The drop-down menus of the buttons, as the form designed them.
    for (QAction* button : bar_->actions()) {
        QMenu* menu = button->menu();
        if (!menu) continue;
        const QString key = ButtonKey(button);
        connect(menu, &QMenu::triggered, this, [this, key](QAction* item) { emit ButtonMenuClick(item, key); });
    }
}

void clsTBar::InitToolBar(QToolBar* bar) {
    if (!bar) return;
    toolbar(bar);
    bindForm(framework::HostForm(bar));
    // Cleared before the early return, so a bar without a form does not keep the rights of the
    // form bound before.
    menu_ = {};
    unapplyCode_.clear();
    if (!form_) return;
    try {
        menu_ = FormRights::FindMenu(form_->objectName());
        if (menu_.found) {
            const QVariant code = Conn.scalar(
                QStringLiteral("Select UnapplyQx from sysMenu where FormName=? Order by Row"), {form_->objectName()});
            // A missing or blank code becomes "", which passesGate reads as no un-audit right of
            // its own.
            unapplyCode_ = code.isNull() ? QString() : code.toString().trimmed();
        }
    } catch (const platform::DbError& e) {
        // Without its menu row the form's gated buttons refuse; the form still opens.
        menu_ = {};
        Module1::ShowErr(e.message());
    }
    WatchControls();
    for (clsVsGrid* grid : form_->findChildren<clsVsGrid*>()) WatchGrid(grid);
}

void clsTBar::bindForm(QWidget* form) {
    form_ = form;
    // The form sees every key before its focused control does.
    qApp->removeEventFilter(this);
    if (form_) qApp->installEventFilter(this);
}

QString clsTBar::TheHighQx() const { return FormRights::TopMenuToken(menu_); }

// ---------------------------------------------------------------- states

std::vector<ToolbarStates::Button> clsTBar::buttonStates() const {
    // Held states are read as if already applied, so the rules work on what the buttons are going
    // to be.
    std::vector<ToolbarStates::Button> states;
    if (!bar_) return states;
    for (QAction* a : bar_->actions())
        if (!ButtonKey(a).isEmpty()) states.push_back({ButtonKey(a), a->text(), buttonEnabled(a)});
    return states;
}

// The list must come from buttonStates of the same bar: entries are matched by order, and both
// skip actions without a key.
void clsTBar::applyButtonStates(const std::vector<ToolbarStates::Button>& states) {
    if (!bar_) return;
    size_t i = 0;
    for (QAction* a : bar_->actions()) {
        if (ButtonKey(a).isEmpty()) continue;
        if (i < states.size()) putButton(a, states[i++].enabled);
    }
}

void clsTBar::setButton(const QString& key, bool enabled) {
    // A toolbar may lack any key.
    if (QAction* a = Button(key)) putButton(a, enabled);
}

bool clsTBar::buttonEnabled(QAction* action) const {
    for (const auto& [held, enabled] : heldStates_)
        if (held == action) return enabled;
    return action->isEnabled();
}

// While held_ is above 0 the wish is written down and the button left as shown. There is one entry
// per action and the last wish wins: off and then on again reaches the button as on.
void clsTBar::putButton(QAction* action, bool enabled) {
    if (held_ <= 0) {
        action->setEnabled(enabled);
        return;
    }
    for (auto& [held, state] : heldStates_)
        if (held == action) {
            state = enabled;
            return;
        }
    heldStates_.emplace_back(action, enabled);
}

void clsTBar::ReleaseButtons() {
    // Holds nest: at 2 this lowers the count and leaves; at 1 the noted states are applied; at 0
    // there is nothing to release.
    if (held_ <= 0 || --held_ > 0) return;
    // Moved out before the loop, so code that runs when a button changes finds no held states.
    const auto states = std::move(heldStates_);
    heldStates_.clear();
    for (const auto& [action, enabled] : states)
        if (action) action->setEnabled(enabled);
}

// State 1 makes later input count as a change and any other state ends that; isChange_ itself is
// left as it was.
void clsTBar::EnabledToolBar(int nSel, bool bApply, bool bCheck, bool bAgree) {
    std::vector<ToolbarStates::Button> states = buttonStates();
    ToolbarStates::Switch(states, mode_, nSel, bApply, bCheck, bAgree);
    applyButtonStates(states);
    state_ = nSel;
    edited_ = nSel == 1;
    emit ButtonState(state_);
}

void clsTBar::isChange(bool changed) {
    isChange_ = changed;
    setButton(SaveKey, changed);
}

// Overrides the buttons whatever the state, so it has to follow EnabledToolBar, which sets edit
// and del anew.
void clsTBar::isHaveQx(bool allowed) {
    isHaveQx_ = allowed;
    setButton(QStringLiteral("edit"), allowed);
    setButton(QStringLiteral("del"), allowed);
    if (mode_ == ToolbarStates::ListForm) {
        setButton(QStringLiteral("selpict"), allowed);
        setButton(QStringLiteral("delpict"), allowed);
        setButton(QStringLiteral("selitem"), allowed);
    }
}

void clsTBar::isHavePict(bool has) {
    setButton(QStringLiteral("delpict"), has);
    setButton(QStringLiteral("savepict"), has);
}

void clsTBar::ActiveRs(const platform::Recordset* rs) {
    // A missing or closed recordset is asked nothing more and turns all four buttons off.
    const bool open = rs && rs->isOpen();
    const ToolbarStates::Moves m = ToolbarStates::MovesFor(open, open && rs->bof(), open && rs->eof(),
                                                           open ? rs->absolutePosition() : 0,
                                                           open ? rs->recordCount() : 0);
    setButton(QStringLiteral("first"), m.first);
    setButton(QStringLiteral("prev"), m.prev);
    setButton(QStringLiteral("next"), m.next);
    setButton(QStringLiteral("last"), m.last);
}

// ---------------------------------------------------------------- clicks

void clsTBar::onActionTriggered(QAction* action) {
    // Items of a button's drop-down menu pass here too; their menus report them.
    if (bar_ && bar_->actions().contains(action) && !ButtonKey(action).isEmpty()) click(ButtonKey(action));
}

bool clsTBar::passesGate(const QString& key) {
    const bool unapply = ToolbarStates::IsUnapply(key);
    const QString letter = ToolbarStates::RightLetter(key);
    if (letter.isEmpty() && !unapply) return true;
    // With modeSeeEditFrm_ set, edit on a form other than a document form needs no right.
    if (key == QLatin1String("edit") && mode_ != ToolbarStates::DocumentForm && modeSeeEditFrm_) return true;
    // Un-auditing reverses postings, so it is gated like auditing: by the code
    // the menu row gives the un-audit right; a menu that offers no such right
    // leaves it to the holders of the top menu.
    bool granted;
    QString token;
    if (unapply && unapplyCode_.isEmpty()) {
        token = FormRights::TopMenuToken(menu_);
        granted = Module1::HasQx(token);
    } else {
        const QString right = unapply ? unapplyCode_ : letter;
        token = FormRights::FormToken(menu_, right);
        granted = FormRights::HasFormQx(menu_, right);
    }
    // DemandQx is asked only when the right is lacking, and its answer then decides; the token
    // names the same right that was tested.
    return granted || Module1::DemandQx(token);
}

bool clsTBar::confirm(const QString& text) {
    return platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::OkCancel,
                            QStringLiteral("提示")) == platform::MsgResult::Ok;
}

void clsTBar::endActiveEdit() {
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window or form is left alone.
    if (!focus || !form_ || !form_->isAncestorOf(focus)) return;
    if (iTDB* box = iTDB::owning(focus)) box->ExitFocus();
}

// The flags are set before the signal goes out, so what the form sets in its handler, say through
// EnabledToolBar, has the last word. A refused right or an unconfirmed question returns early and
// emits nothing, ButtonClick included.
void clsTBar::click(const QString& buttonKey) {
    const QString key = buttonKey.toLower();
    if (!passesGate(key)) return;
    // Lasts to the end of the method, so changes the boxes report while handlers run,
    // ButtonClick's too, are not taken for input.
    QuietScope quiet(quiet_, reloadsForm(key));
    if (key == QLatin1String("new")) {
        editId_ = 0;
        edited_ = true;
        emit AddNew();
    } else if (key == QLatin1String("edit")) {
        edited_ = true;
        emit Edit();
    } else if (key == QLatin1String("del")) {
        if (!confirm(QStringLiteral("确定要删除该记录吗!"))) return;
        edited_ = false;
        emit Del();
    } else if (key == SaveKey) {
        if (isDlSave_) setButton(SaveKey, false);
        // Comes before isChange(false) and Save, so whatever ending the box's edit alters is there
        // when the form stores the record.
        endActiveEdit();
        isChange(false);
        emit Save();
    } else if (key == QLatin1String("saveok")) {
        isChange(false);
        emit Complete();
    } else if (key == QLatin1String("cancel")) {
        // Without changes the edit is dropped unasked.
        if (isChange_ && !confirm(QStringLiteral("确定要取消,不保存修改的内容吗!"))) return;
        endActiveEdit();
        isChange(false);
        edited_ = false;
        emit Cancel();
    } else if (key == QLatin1String("selitem")) {
        emit SelectItem();
    } else if (key == QLatin1String("selpict")) {
        emit SelectPicture();
    } else if (key == QLatin1String("delpict")) {
        if (!confirm(QStringLiteral("确定要删除该图片吗!"))) return;
        emit DeletePicture();
    } else if (key == QLatin1String("savepict")) {
        emit SavePicture();
    } else if (key == QLatin1String("find")) {
        emit Find();
    } else if (key == QLatin1String("apply")) {
        emit Apply();
    } else if (key == QLatin1String("check")) {
        emit Check();
    } else if (key == QLatin1String("agree")) {
        emit Agree();
    } else if (key == QLatin1String("refresh")) {
        emit Refresh();
    } else if (key == QLatin1String("first")) {
        emit GoFirst();
    } else if (key == QLatin1String("prev")) {
        emit GoPrevious();
    } else if (key == QLatin1String("next")) {
        emit GoNext();
    } else if (key == QLatin1String("last")) {
        emit GoLast();
    } else if (key == QLatin1String("close")) {
        emit CloseButton();
    }
    // Keys without a branch above, such as "import" or "unapply", are reported here alone. state_
    // is read after the handlers: if the one for new called EnabledToolBar(1), the form gets 1.
    emit ButtonClick(buttonKey, state_);
}

// ---------------------------------------------------------------- changes

void clsTBar::markChanged() {
    // Outside editing, or while the form is loading its own record, a change report is dropped.
    if (!edited_ || quiet_ > 0) return;
    isChange_ = true;
    setButton(SaveKey, true);
}

void clsTBar::WatchGrid(clsVsGrid* grid) {
    if (!grid) return;
    // UniqueConnection makes a second call for the same grid harmless: it adds no second
    // connection.
    connect(grid, &clsVsGrid::EditGrid, this, &clsTBar::markChanged, Qt::UniqueConnection);
    connect(grid, &clsVsGrid::DelRowLast, this, &clsTBar::markChanged, Qt::UniqueConnection);
}

void clsTBar::WatchControls() {
    if (!form_) return;
    for (QWidget* control : Module1::FormControls(form_)) {
        if (auto* box = qobject_cast<iTDB*>(control)) {
            connect(box, &iTDB::Change, this, &clsTBar::markChanged, Qt::UniqueConnection);
        } else if (auto* number = qobject_cast<NumCheck*>(control)) {
            connect(number, &NumCheck::Change, this, &clsTBar::markChanged, Qt::UniqueConnection);
        }
    }
}

// ---------------------------------------------------------------- the form's keys and close

bool clsTBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyRelease) {
        // The key press before it has travelled as far as it goes.
        lastKey_ = nullptr;
        return false;
    }
    // The filter sees the events of the whole application, so others are let go before anything is
    // looked up.
    if (type != QEvent::KeyPress && type != QEvent::Close) return false;
    if (!form_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::Close) return widget == form_ ? onClose(event) : false;
    // isAncestorOf stops at window borders, so keys typed in a dialog the form opened are left to
    // that dialog.
    if (widget != form_ && !form_->isAncestorOf(widget)) return false;
    return onKeyPress(widget, event);
}

bool clsTBar::onKeyPress(QWidget* receiver, QEvent* event) {
    // The same event passing on to a parent of the control that had it.
    if (event == lastKey_ && lastKeyReceiver_ && receiver != lastKeyReceiver_ &&
        receiver->isAncestorOf(lastKeyReceiver_))
        return false;
    // Both are kept because a later event may lie at the same address; a repeat is assumed only
    // when the receiver is also a parent of the last one.
    lastKey_ = event;
    lastKeyReceiver_ = receiver;
    auto* key = static_cast<QKeyEvent*>(event);
    if (QAction* button = commandButton(*key, receiver)) {
        // Ctrl+S in a cell being typed in saves what is typed.
        if (platform::Grid* grid = editingGrid(receiver)) grid->setFocus();
        click(ButtonKey(button));
        // Swallows the key so that the control does not act on it as well.
        return true;
    }
    // In this range Qt's key codes equal the ASCII characters, letters as capitals: Alt+S gives
    // 0x53, "S", and matches a caption with "&S" but not "&s".
    if (key->modifiers() == Qt::AltModifier && key->key() > 0 && key->key() < 0x80) {
        const int index = ToolbarStates::ShortcutButton(buttonStates(), QChar(key->key()));
        if (index >= 0) {
            click(buttonStates().at(index).key);
            return true;
        }
        return false;
    }
    // Keys without text, such as arrows, do not count as input. The key still reaches its control,
    // since the answer is false.
    if (!edited_ || key->text().isEmpty()) return false;
    setButton(SaveKey, true);
    isChange_ = true;
    emit KeyPress(key->text().at(0).unicode());
    return false;
}

QAction* clsTBar::commandButton(const QKeyEvent& event, QWidget* receiver) const {
    for (const CommandKey& command : kCommandKeys) {
        if (!event.matches(command.standard)) continue;
        // Esc in a cell being typed in gives up that cell's edit, not the document's.
        if (command.standard == QKeySequence::Cancel && editingGrid(receiver)) return nullptr;
        QAction* button = Button(QLatin1String(command.key));
        // A switched-off or hidden button leaves the key to the control, which may have its own
        // use for it.
        if (!button || !button->isVisible() || !buttonEnabled(button)) return nullptr;
        return button;
    }
    return nullptr;
}

bool clsTBar::onClose(QEvent* event) {
    if (!isChange_) return false;
    const platform::MsgResult answer =
        platform::msgBox(QStringLiteral("您修改的内容还未保存,是否保存退出！"), platform::MsgIcon::Information,
                         platform::MsgButtons::YesNoCancel, QStringLiteral("提示"), platform::MsgResult::Cancel);
    if (answer == platform::MsgResult::Cancel) {
        // Both are needed: ignore keeps the window open, and true keeps the event from the form's
        // own close handler.
        event->ignore();
        return true;
    }
    if (answer == platform::MsgResult::Yes) {
        // Saving on the way out may refill boxes like a click on save, hence the same quiet.
        QuietScope quiet(quiet_, true);
        emit Save();
        emit ButtonClick(SaveKey, state_);
        // A save that stored the record leaves the editing state; one that failed
        // keeps the form open with what the user typed.
        if (edited_) {
            event->ignore();
            return true;
        }
    }
    // Reached after "No" or a finished save: the close goes on, and after "No" the changes are
    // lost.
    return false;
}
