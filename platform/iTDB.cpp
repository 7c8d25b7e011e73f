/*
 * Shows one captioned value through an entry that can be swapped at run time. buildEditor() makes
 * the widget for the current kind and connects its signals to Change and Click; the pointers to
 * the line, combo, tick and date widgets then tell the other methods which kind is present, so the
 * date has to be tested before the tick box beside it. The list items and the lock live in the box
 * itself and are put back into a new entry. Leaving the entry passes through eventFilter(), which
 * raises LostFocus, and ExitFocus() raises it when no focus event did.
 */
#include "platform/iTDB.h"

#include "platform/Connection.h"
#include "platform/JetSql.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// A drop-down that can be made read-only: it keeps showing its value but opens
// no list and takes no keys or wheel turns that would change it.
class LockableCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void setReadOnly(bool on) {
        readOnly_ = on;
        if (lineEdit()) lineEdit()->setReadOnly(on);
    }
    void showPopup() override {
        if (!readOnly_) QComboBox::showPopup();
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (!readOnly_) QComboBox::wheelEvent(event);
    }
    // While read-only, no key reaches QComboBox, where arrows or letters would change the
    // selection; Tab and Backtab go to QWidget instead.
    void keyPressEvent(QKeyEvent* event) override {
        if (!readOnly_) QComboBox::keyPressEvent(event);
        else if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) QWidget::keyPressEvent(event);
    }

private:
    bool readOnly_ = false;
};

// Only the date part counts: a stored "2024-03-05 14:30:00" gives 5 March 2024. Empty or
// unreadable text gives an invalid date, which setText() shows as an unticked box.
QDate dateOf(const QString& text) {
    const QString stored = platform::storedDateText(text);
    return stored.isEmpty() ? QDate() : QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The negative words come first because "不是" contains "是" and would otherwise count as true.
// Numbers are true unless zero: "-1" and "0.5" are true, "0" and "abc" are false.
bool truthOf(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QStringLiteral("false") || t == QStringLiteral("否") ||
        t.contains(QStringLiteral("不是")))
        return false;
    if (t == QStringLiteral("true") || t.contains(QStringLiteral("是"))) return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0.0;
}

}  // namespace

iTDB::iTDB(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption_->hide();
    layout->addWidget(caption_);
    buildEditor();
}

iTDB::~iTDB() = default;

iTDB* iTDB::owning(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* box = qobject_cast<iTDB*>(w)) return box;
    return nullptr;
}

void iTDB::buildEditor() {
    // The value is read before the old editor goes. iType_ or comboStyle_ may already hold the new
    // setting, but Text() goes by the widgets and still reads the old entry.
    const QString carried = editor_ ? Text() : QString();
    const bool hadEditor = editor_ != nullptr;
    if (editor_) {
        editor_->removeEventFilter(this);
        // Deleting the editor also deletes its children and resets the QPointers to them, so no
        // pointer of the former kind stays set.
        delete editor_;
        editor_ = nullptr;
    }
    QWidget* focusTarget = nullptr;
    switch (iType_) {
    case DropDown: {
        auto* combo = new LockableCombo(this);
        combo->setEditable(comboStyle_ != ListOnly);
        // Typed text must not enter the combo's own list, or its positions would no longer match
        // items_.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(items_);
        combo->setCurrentIndex(-1);
        // Each style connects one signal only: in an editable box a pick changes the edit text
        // too, so connecting both would raise Change twice.
        if (combo->lineEdit()) {
            connect(combo, &QComboBox::editTextChanged, this, &iTDB::Change);
        } else {
            connect(combo, &QComboBox::currentIndexChanged, this, &iTDB::Change);
        }
        connect(combo, &QComboBox::activated, this, &iTDB::Click);
        combo_ = combo;
        editor_ = focusTarget = combo;
        break;
    }
    case CheckBox: {
        auto* check = new QCheckBox(this);
        connect(check, &QCheckBox::toggled, this, &iTDB::Change);
        connect(check, &QCheckBox::clicked, this, &iTDB::Click);
        check_ = check;
        editor_ = focusTarget = check;
        break;
    }
    case DateBox: {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* tick = new QCheckBox(holder);
        auto* date = new QDateEdit(QDate::currentDate(), holder);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        date->setCalendarPopup(true);
        date->setEnabled(false);
        row->addWidget(tick);
        row->addWidget(date, 1);
        connect(tick, &QCheckBox::toggled, date, &QWidget::setEnabled);
        connect(tick, &QCheckBox::toggled, this, &iTDB::Change);
        // An unticked date box reads as empty, so a new date beside an empty tick is no change of
        // value.
        connect(date, &QDateEdit::dateChanged, this, [this] {
            if (check_ && check_->isChecked()) emit Change();
        });
        // Focus events go to the tick and the date, not to the holder, so each needs the filter
        // for itself.
        tick->installEventFilter(this);
        date->installEventFilter(this);
        check_ = tick;
        date_ = date;
        editor_ = holder;
        focusTarget = tick;
        break;
    }
    default: {
        auto* line = new QLineEdit(this);
        connect(line, &QLineEdit::textChanged, this, &iTDB::Change);
        line_ = line;
        editor_ = focusTarget = line;
        break;
    }
    }
    editor_->installEventFilter(this);
    static_cast<QHBoxLayout*>(layout())->addWidget(editor_, 1);
    setFocusProxy(focusTarget);
    editor_->show();
    // A fresh editor starts unlocked, so the lock is applied again; setText() still works on a
    // locked entry.
    applyLocked();
    if (hadEditor && !carried.isEmpty()) setText(carried);
}

void iTDB::setiType(int kind) {
    if (kind == iType_) return;
    iType_ = kind;
    buildEditor();
}

void iTDB::setComboStyle(int style) {
    if (style == comboStyle_) return;
    comboStyle_ = style;
    if (iType_ == DropDown) buildEditor();
}

QString iTDB::Caption() const { return caption_->text(); }

void iTDB::setCaption(const QString& caption) {
    caption_->setText(caption);
    // An empty caption with a set width stays visible and holds its space, so the entry does not
    // move left.
    caption_->setVisible(!caption.isEmpty() || captionWidth_ > 0);
}

void iTDB::setCaptionWidth(int pixels) {
    captionWidth_ = pixels;
    if (pixels >= 0) caption_->setFixedWidth(pixels);
    else {
        caption_->setMinimumWidth(0);
        caption_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    caption_->setVisible(!caption_->text().isEmpty() || pixels > 0);
}

QString iTDB::dateText() const {
    if (!check_ || !check_->isChecked() || !date_) return QString();
    return date_->date().toString(QStringLiteral("yyyy/MM/dd"));
}

QString iTDB::Text() const {
    if (line_) return line_->text();
    if (combo_) {
        if (combo_->isEditable()) return combo_->currentText();
        return combo_->currentIndex() >= 0 ? combo_->itemText(combo_->currentIndex()) : QString();
    }
    if (date_) return dateText();
    if (check_) return check_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

void iTDB::setText(const QString& text) {
    if (line_) {
        line_->setText(text);
    } else if (combo_) {
        const int at = static_cast<int>(items_.indexOf(text));
        if (combo_->isEditable()) {
            // Picking the item first keeps ListIndex() in step with the text; setEditText() alone
            // would leave the selection as it was.
            if (at >= 0) combo_->setCurrentIndex(at);
            combo_->setEditText(text);
        } else if (at >= 0) {
            combo_->setCurrentIndex(at);
        } else if (text.isEmpty()) {
            combo_->setCurrentIndex(-1);
        } else {
            // A list-only box still shows a stored value its list lacks, so a
            // record loaded and saved again keeps it.
            AddItem(text);
            combo_->setCurrentIndex(static_cast<int>(items_.size()) - 1);
        }
    } else if (date_) {
        const QDate d = dateOf(text);
        if (d.isValid()) {
            // The date goes in before the tick: on an unticked box the date change is silent, and
            // the tick then raises one Change with the right value in place.
            date_->setDate(d);
            check_->setChecked(true);
        } else {
            check_->setChecked(false);
        }
    } else if (check_) {
        check_->setChecked(truthOf(text));
    }
}

void iTDB::setLocked(bool on) {
    locked_ = on;
    applyLocked();
}

void iTDB::applyLocked() {
    if (line_) line_->setReadOnly(locked_);
    if (combo_) static_cast<LockableCombo*>(combo_.data())->setReadOnly(locked_);
    if (date_) date_->setReadOnly(locked_);
    // QCheckBox has no read-only state, so a locked one refuses the focus here and eventFilter()
    // swallows its mouse and key events.
    if (check_) check_->setFocusPolicy(locked_ ? Qt::NoFocus : Qt::StrongFocus);
}

void iTDB::AddItem(const QString& text) {
    items_ << text;
    if (!combo_) return;
    // Qt makes the first item given to an empty box current: a filled box shows
    // nothing chosen (or what was typed) until a value is set or picked.
    if (combo_->currentIndex() >= 0) {
        combo_->addItem(text);
        return;
    }
    const QString typed = combo_->isEditable() ? combo_->currentText() : QString();
    // The text is the same before and after, so the steps in between must not raise Change.
    const QSignalBlocker quiet(combo_);
    combo_->addItem(text);
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) combo_->setEditText(typed);
}

void iTDB::Clear() {
    items_.clear();
    if (!combo_) return;
    const QString typed = combo_->isEditable() ? combo_->currentText() : QString();
    combo_->clear();
    if (combo_->isEditable()) combo_->setEditText(typed);
}

QString iTDB::List(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : QString();
}

int iTDB::ListIndex() const { return combo_ ? combo_->currentIndex() : -1; }

void iTDB::setListIndex(int index) {
    if (!combo_) return;
    combo_->setCurrentIndex(index >= 0 && index < items_.size() ? index : -1);
    if (index < 0 && combo_->isEditable()) combo_->setEditText(QString());
}

void iTDB::BindComboList(const QString& listSql, const QString& saveFields, const QString& keyField,
                         const QString& whereSql, bool isAutoSave, platform::Connection* conn) {
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([^\\s,;()]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    comboConn_ = conn;
    // The word after the first "from" is taken as the table: "select cName from tColor where x=1"
    // gives "tColor". Without a match the name is empty.
    comboTable_ = from.match(listSql).captured(1);
    comboWhere_ = whereSql;
    comboKeyField_ = keyField;
    comboSaveFields_ = saveFields;
    comboAutoSave_ = isAutoSave;
    if (!conn) return;
    platform::Recordset rs;
    // Opened before Clear(), so a query that throws leaves the old list in place.
    rs.open(listSql, *conn);
    const QString keep = Text();
    Clear();
    for (; !rs.eof(); rs.moveNext()) AddItem(rs.value(0).toString());
    if (combo_ && combo_->isEditable()) combo_->setEditText(keep);
}

void iTDB::SetFocus() {
    if (QWidget* w = focusProxy()) w->setFocus(Qt::OtherFocusReason);
    else setFocus(Qt::OtherFocusReason);
}

void iTDB::ExitFocus() {
    lostFocusRaised_ = false;
    if (date_) date_->interpretText();
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused))) focused->clearFocus();
    // clearFocus() sends FocusOut through eventFilter(), which raises the signal and sets the
    // flag; if the focus was elsewhere, neither has happened and the signal is raised here.
    if (!lostFocusRaised_) emit LostFocus();
}

bool iTDB::eventFilter(QObject* watched, QEvent* event) {
    if (locked_ && watched == check_.data()) {
        // A locked tick box keeps its state: clicks and keys do not reach it.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return true;
        default: break;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // The application already reports the new focus widget at this point: going from the tick
        // to the date stays inside the box and raises nothing.
        QWidget* now = QApplication::focusWidget();
        if (!now || (now != this && !isAncestorOf(now))) {
            lostFocusRaised_ = true;
            emit LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}
