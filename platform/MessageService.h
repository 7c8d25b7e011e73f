#pragma once
#include <QString>
#include <QStringList>

#include <deque>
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
};

// Every message box of the program goes through the installed service, so a test
// can answer it and read what was shown instead of waiting on a window.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult show(const ShownMessage& message) = 0;
};

// Shows a message through the installed service (a real QMessageBox by default).
MsgResult msgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, const QString& title = QString());

// Installs a service; nullptr puts the real boxes back. The caller keeps ownership.
void setMessageService(MessageService* service);
MessageService* messageService();

// Answers from a queue (the default answer of the buttons when it runs dry) and
// records every message shown.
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
