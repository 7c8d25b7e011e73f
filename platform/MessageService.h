#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// The answers carry the classic numeric values, so stored answers keep their meaning.
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // The button that Enter presses: the one asked for, else the first.
    MsgResult defaultButton = MsgResult::Ok;
};

// Every message box of the program goes through the installed service, so a test
// can answer it and read what was shown instead of waiting on a window.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult show(const ShownMessage& message) = 0;
};

// Shows a message through the installed service (a real QMessageBox by default).
// defaultButton names the button Enter presses; without it, or when the buttons
// lack it, the first button is the default.
MsgResult msgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& title = QString(),
                 std::optional<MsgResult> defaultButton = std::nullopt);

// Installs a service; nullptr puts the real boxes back. The caller keeps ownership.
void setMessageService(MessageService* service);
MessageService* messageService();

// Holds back the notices raised while it is installed, answering each with OK,
// and shows them when released (or when it goes): a routine that
// tells its refusals from inside a write transaction keeps them until the
// transaction has ended, so no other workstation waits on the box.
class HeldMessages : public MessageService {
public:
    HeldMessages() : previous_(messageService()) { setMessageService(this); }
    ~HeldMessages() override { release(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    MsgResult show(const ShownMessage& message) override;
    // Puts the former service back and shows what was held, in order.
    void release();

private:
    MessageService* previous_;
    bool released_ = false;
    std::vector<ShownMessage> held_;
};

// Answers from a queue (the first button when it runs dry, whichever button is the
// default) and records every message shown, its default button included.
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages() { previous_ = messageService(); setMessageService(this); }
    ~ScriptedMessages() override { setMessageService(previous_); }
    MsgResult show(const ShownMessage& message) override;

    void answer(MsgResult result) { answers_.push_back(result); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    QStringList texts() const;
    const ShownMessage& last() const { return shown_.back(); }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    MessageService* previous_ = nullptr;
    std::deque<MsgResult> answers_;
    std::vector<ShownMessage> shown_;
};

}  // namespace platform
