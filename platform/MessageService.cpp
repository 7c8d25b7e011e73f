/*
 * Routes message boxes through one replaceable service. msgBox works out which button is the
 * default, packs the request into a ShownMessage and hands it to the installed service, or to a Qt
 * message box when none is installed. The scripted service records requests and answers from a
 * queue, while the held one stores them and replays them through msgBox on release. They share one
 * unowned pointer, current, so nested services must be removed in the reverse order of their
 * installation.
 */
#include "platform/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace platform {
namespace {

// Must agree with the first entry of answersOf for the same buttons. It ignores the requested
// default: YesNo with No as default still gives Yes.
MsgResult defaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Ok;
    }
}

// The answers the buttons give, in the order the box shows them.
std::vector<MsgResult> answersOf(MsgButtons buttons) {
    // The order matters: msgBox takes the first entry as the fallback default, so no list may be
    // empty.
    switch (buttons) {
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    default: return {MsgResult::Ok};
    }
}

class WidgetMessages : public MessageService {
public:
    MsgResult show(const ShownMessage& m) override {
        // A QMessageBox needs a QApplication. With no application object, or only a core one, the
        // cast gives null and the text goes to stderr instead of a window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
            return defaultAnswer(m.buttons);
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(m.title.isEmpty() ? QApplication::applicationDisplayName() : m.title);
        box.setText(m.text);
        switch (m.icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        default: break;
        }
        // Ties each Qt button to the result returned for it and the caption it shows.
        struct Choice { QMessageBox::StandardButton button; MsgResult result; const char* caption; };
        std::vector<Choice> choices;
        switch (m.buttons) {
        case MsgButtons::Ok: choices = {{QMessageBox::Ok, MsgResult::Ok, "确定"}}; break;
        case MsgButtons::OkCancel:
            choices = {{QMessageBox::Ok, MsgResult::Ok, "确定"}, {QMessageBox::Cancel, MsgResult::Cancel, "取消"}};
            break;
        case MsgButtons::YesNo:
            choices = {{QMessageBox::Yes, MsgResult::Yes, "是(&Y)"}, {QMessageBox::No, MsgResult::No, "否(&N)"}};
            break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, MsgResult::Yes, "是(&Y)"}, {QMessageBox::No, MsgResult::No, "否(&N)"},
                       {QMessageBox::Cancel, MsgResult::Cancel, "取消"}};
            break;
        case MsgButtons::RetryCancel:
            choices = {{QMessageBox::Retry, MsgResult::Retry, "重试(&R)"}, {QMessageBox::Cancel, MsgResult::Cancel, "取消"}};
            break;
        case MsgButtons::AbortRetryIgnore:
            choices = {{QMessageBox::Abort, MsgResult::Abort, "中止(&A)"}, {QMessageBox::Retry, MsgResult::Retry, "重试(&R)"},
                       {QMessageBox::Ignore, MsgResult::Ignore, "忽略(&I)"}};
            break;
        }
        QMessageBox::StandardButtons set;
        for (const Choice& c : choices) set |= c.button;
        box.setStandardButtons(set);
        // The buttons exist only once setStandardButtons has run, so captions and the default are
        // set after it.
        for (const Choice& c : choices) {
            box.button(c.button)->setText(QString::fromUtf8(c.caption));
            if (c.result == m.defaultButton) box.setDefaultButton(c.button);
        }
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const Choice& c : choices)
            if (c.button == clicked) return c.result;
        // Closing the box answers Cancel where there is one, else the only button.
        for (const Choice& c : choices)
            if (c.result == MsgResult::Cancel || c.result == MsgResult::No) return c.result;
        return choices.front().result;
    }
};

WidgetMessages& widgetMessages() {
    static WidgetMessages w;
    return w;
}

// Null means the Qt boxes are in use. A service that saves null as its predecessor and later
// restores it brings them back.
MessageService* current = nullptr;

}  // namespace

void setMessageService(MessageService* service) { current = service; }
MessageService* messageService() { return current; }

MsgResult msgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                 std::optional<MsgResult> defaultButton) {
    MessageService* s = current ? current : &widgetMessages();
    const std::vector<MsgResult> answers = answersOf(buttons);
    MsgResult shownDefault = answers.front();
    // With YesNo, a request for No makes No the default; a request for Cancel matches nothing and
    // leaves Yes.
    for (MsgResult a : answers)
        if (defaultButton && a == *defaultButton) shownDefault = a;
    return s->show({text, title, icon, buttons, shownDefault});
}

MsgResult ScriptedMessages::show(const ShownMessage& message) {
    // Recorded before the answer is chosen, so messages that find the queue empty are kept too.
    shown_.push_back(message);
    if (answers_.empty()) return defaultAnswer(message.buttons);
    const MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const ShownMessage& m : shown_) out << m.text;
    return out;
}

MsgResult HeldMessages::show(const ShownMessage& message) {
    // Returns at once with Ok, whatever buttons were asked for.
    held_.push_back(message);
    return MsgResult::Ok;
}

void HeldMessages::release() {
    if (released_) return;
    // Set first so that the destructor does nothing after an explicit release.
    released_ = true;
    // Must come before the loop: otherwise msgBox would call back into show and append to held_
    // while it is being iterated. If the former service is itself a HeldMessages, the messages
    // move into its list. Answers given during the replay are dropped, since the callers already
    // received Ok.
    setMessageService(previous_);
    for (const ShownMessage& m : held_) msgBox(m.text, m.icon, m.buttons, m.title, m.defaultButton);
    held_.clear();
}

}  // namespace platform
