// The default button of a message: the one asked for when the box has it, else
// the first. The scripted service records it; on a real box Enter presses it.
#include "platform/MessageService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::MsgButtons;
using platform::MsgResult;

struct DefaultCase {
    MsgButtons buttons;
    std::optional<MsgResult> asked;
    MsgResult recorded;
};

TEST(MessageDefault, TheScriptedServiceRecordsTheDefaultButton) {
    const DefaultCase cases[] = {
        {MsgButtons::Ok, std::nullopt, MsgResult::Ok},
        {MsgButtons::OkCancel, std::nullopt, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Cancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgResult::No, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel, MsgResult::Cancel},
        {MsgButtons::YesNoCancel, std::nullopt, MsgResult::Yes},
        // A button the box lacks cannot be the default.
        {MsgButtons::OkCancel, MsgResult::No, MsgResult::Ok},
        {MsgButtons::Ok, MsgResult::Cancel, MsgResult::Ok},
    };
    for (const DefaultCase& c : cases) {
        platform::ScriptedMessages messages;
        platform::msgBox("?", platform::MsgIcon::Information, c.buttons, "提示", c.asked);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().defaultButton, c.recorded) << static_cast<int>(c.buttons);
    }
}

// Presses Enter on the message box once it is up, after noting its default button.
MsgResult answerWithEnter(MsgButtons buttons, std::optional<MsgResult> asked, QString* defaultCaption) {
    QTimer::singleShot(50, [defaultCaption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box->defaultButton()) *defaultCaption = box->defaultButton()->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    return platform::msgBox("您修改的内容还未保存,是否保存退出！", platform::MsgIcon::Information, buttons, "提示",
                            asked);
}

TEST(MessageDefault, EnterOnARealBoxAnswersItsDefaultButton) {
    QString caption;
    EXPECT_EQ(answerWithEnter(MsgButtons::YesNoCancel, MsgResult::Cancel, &caption), MsgResult::Cancel);
    EXPECT_EQ(caption, "取消");
    caption.clear();
    EXPECT_EQ(answerWithEnter(MsgButtons::OkCancel, std::nullopt, &caption), MsgResult::Ok);
    EXPECT_EQ(caption, "确定");
}

}  // namespace
