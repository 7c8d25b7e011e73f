// The toolbar controller: buttons by state and kind of form, the rights gate, the
// confirmations, the order of its signals, changes while editing and the question
// when a changed form is closed.
#include "ToolbarFixture.h"

#include "framework/NumCheck.h"
#include "framework/clsVsGrid.h"
#include "platform/Recordset.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

using Toolbar = ToolbarFixture;

// Takes the list by value, so the caller's list keeps its order. Comparing two sorted lists
// ignores where the buttons stand on the toolbar, yet a missing, extra or doubled key still fails.
QStringList sorted(QStringList keys) {
    keys.sort();
    return keys;
}

// In state 2 the three flags pick which audit buttons join the common set. With apply alone,
// "unapply" replaces "apply" and "check" comes on. With check as well, "unapply" goes off again
// and "agree" comes on. With agree set, none of the four is left.
TEST_F(Toolbar, ButtonsFollowTheStateOfADocumentForm) {
    struct Case {
        int state;
        bool apply, check, agree;
        QStringList on;
    };
    const QStringList browsing = {"new", "find", "close"};
    const QStringList editing = {"save",   "saveok",  "cancel",  "selitem", "selorder",
                                 "selpict", "delpict", "import", "import2", "import3"};
    const QStringList shownAlways = {"new",   "find",  "close", "edit",    "del", "export", "refresh",
                                     "first", "prev",  "next",  "last",    "si",  "savepict"};
    // The columns are state, apply, check, agree and the keys that must be on. A key missing from
    // a row must be off, so a button added to the toolbar has to be entered here for the states
    // that enable it.
    const Case cases[] = {
        {0, false, false, false, browsing},
        {1, false, false, false, editing},
        {2, false, false, false, shownAlways + QStringList{"apply"}},  // entered: audit offered
        {2, true, false, false, shownAlways + QStringList{"unapply", "check"}},  // audited
        {2, true, true, false, shownAlways + QStringList{"check", "agree"}},     // settled
        {2, false, false, true, shownAlways},
    };
    make("FrmINStock", ToolbarStates::DocumentForm);
    for (const Case& c : cases) {
        // Cleared after the form is made and before the call, so the list compared below holds
        // just the one ButtonState signal of this switch.
        events.clear();
        controller->EnabledToolBar(c.state, c.apply, c.check, c.agree);
        EXPECT_EQ(sorted(enabledKeys()), sorted(c.on)) << c.state << c.apply << c.check << c.agree;
        EXPECT_EQ(controller->TBarState(), c.state);
        EXPECT_EQ(controller->Edited(), c.state == 1);
        EXPECT_EQ(events, QStringList{QStringLiteral("ButtonState(%1)").arg(c.state)});
    }
}

// With the flags 2, true, false, false the full toolbar swaps "apply" for "unapply". This toolbar
// has no "unapply" to swap in, so "apply" has to stay on beside "check", and all four buttons end
// up enabled.
TEST_F(Toolbar, AuditStaysOfferedWhenTheToolbarHasNoUnauditButton) {
    make("FrmSHCheck", ToolbarStates::DocumentForm, {"new", "apply", "check", "close"});
    controller->EnabledToolBar(2, true, false, false);
    EXPECT_EQ(sorted(enabledKeys()), sorted({"new", "apply", "check", "close"}));
}

// On the document form "New" is treated as "new" and comes on in state 0, while "Save" is
// recognised as an editing key and stays off. On the list form "New" and "Export" match nothing,
// although state 2 would enable "new" and "export", so just the lower-case "new" and "close" are
// on.
TEST_F(Toolbar, DocumentKeysIgnoreCaseListKeysDoNot) {
    make("FrmINStock", ToolbarStates::DocumentForm, {"New", "Save", "close"});
    controller->EnabledToolBar(0);
    EXPECT_EQ(enabledKeys(), (QStringList{"New", "close"}));
    make("FrmBGuest", ToolbarStates::ListForm, {"New", "new", "Export", "close"});
    controller->EnabledToolBar(2);
    EXPECT_EQ(enabledKeys(), (QStringList{"new", "close"}));
}

// A list form shows the same buttons in states 1 and 2. Its flags also work differently from a
// document form's: apply set keeps "apply" on and adds "check", where a document form would change
// over to "unapply"; check set without apply gives "check" and "agree".
TEST_F(Toolbar, ButtonsFollowTheStateOfAListForm) {
    struct Case {
        int state;
        bool apply, check;
        QStringList on;
    };
    const QStringList always = {"new", "find", "close", "import", "import2", "import3"};
    const QStringList record = always + QStringList{"edit", "del", "selitem", "export"};
    const Case cases[] = {
        {0, false, false, always},
        {2, false, false, record + QStringList{"apply"}},
        {1, false, false, record + QStringList{"apply"}},
        {2, true, false, record + QStringList{"apply", "check"}},
        {2, false, true, record + QStringList{"check", "agree"}},
    };
    make("FrmBGuest", ToolbarStates::ListForm);
    for (const Case& c : cases) {
        // State 2 leaves a list form's moving buttons as they were, so whatever was on before
        // would show up in enabledKeys. Starting with everything off means the list holds what
        // this call switched on.
        for (QAction* a : toolbar->actions()) a->setEnabled(false);
        controller->EnabledToolBar(c.state, c.apply, c.check, false);
        EXPECT_EQ(sorted(enabledKeys()), sorted(c.on)) << c.state << c.apply << c.check;
    }
}

// One button is set on and the other off by hand, because two equal values could not tell "left
// alone" from "switched". State 2 must keep both as they are, and state 0 must turn "next" off.
TEST_F(Toolbar, AListFormKeepsItsMovingButtonsOnceARecordCanBeShown) {
    make("FrmBGuest", ToolbarStates::ListForm);
    controller->Button("next")->setEnabled(true);
    controller->Button("prev")->setEnabled(false);
    controller->EnabledToolBar(2);
    EXPECT_TRUE(controller->Button("next")->isEnabled());
    EXPECT_FALSE(controller->Button("prev")->isEnabled());
    controller->EnabledToolBar(0);
    EXPECT_FALSE(controller->Button("next")->isEnabled());
}

// State 3 is still stored and signalled, but the buttons stay as state 1 left them. Edited turns
// false all the same, since it does not hold for a state other than 1, so the enabled "save"
// button is no sign of editing here.
TEST_F(Toolbar, AStateBeyondTheThreeSwitchesNothing) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->EnabledToolBar(1);
    const QStringList before = enabledKeys();
    events.clear();
    controller->EnabledToolBar(3);
    EXPECT_EQ(enabledKeys(), before);
    EXPECT_EQ(controller->TBarState(), 3);
    EXPECT_FALSE(controller->Edited());
    EXPECT_EQ(events, QStringList{"ButtonState(3)"});
}

TEST_F(Toolbar, TheRecordDecidesEditDeleteAndMoving) {
    make("FrmBGuest", ToolbarStates::ListForm);
    // Without the right over the record a list form loses its picking and picture buttons along
    // with "edit" and "del". A document form, checked next, loses "edit" and "del" but keeps
    // "selpict".
    controller->isHaveQx(false);
    for (const char* key : {"edit", "del", "selpict", "delpict", "selitem"})
        EXPECT_FALSE(controller->Button(key)->isEnabled()) << key;
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->EnabledToolBar(2);
    // State 2 leaves "selpict" off on a document form, so it is switched on by hand. Otherwise the
    // check below could not show that isHaveQx(false) left it alone.
    controller->Button("selpict")->setEnabled(true);
    controller->isHaveQx(false);
    EXPECT_FALSE(controller->Button("edit")->isEnabled());
    EXPECT_FALSE(controller->Button("del")->isEnabled());
    EXPECT_TRUE(controller->Button("selpict")->isEnabled());  // a document form's picking stays
    // A picture being there is enough to enable "delpict", even though state 2 by itself keeps
    // that button off on a document form.
    controller->isHavePict(true);
    EXPECT_TRUE(controller->Button("delpict")->isEnabled());
    EXPECT_TRUE(controller->Button("savepict")->isEnabled());

    Conn.execute("insert into BS_Customer (CusName) values ('甲')");
    Conn.execute("insert into BS_Customer (CusName) values ('乙')");
    Conn.execute("insert into BS_Customer (CusName) values ('丙')");
    platform::Recordset rs;
    rs.open("Select * from BS_Customer Order by ID", Conn);
    struct Case {
        int position;  // 0: past the last row
        bool back, forward;
    };
    // The row positions count from 1, and the three inserted customers must be the whole table for
    // position 3 to be the last row. Row 1 allows moving forward, row 2 both ways, row 3 back.
    // Past the last row, moving back is still possible, just as on row 3.
    const Case cases[] = {{1, false, true}, {2, true, true}, {3, true, false}, {0, true, false}};
    for (const Case& c : cases) {
        if (c.position > 0) rs.setAbsolutePosition(c.position);
        else {
            // The end is reached by stepping once beyond the last row, which leaves the recordset
            // with no current record although it has rows.
            rs.moveLast();
            rs.moveNext();
        }
        controller->ActiveRs(&rs);
        EXPECT_EQ(controller->Button("first")->isEnabled(), c.back) << c.position;
        EXPECT_EQ(controller->Button("prev")->isEnabled(), c.back) << c.position;
        EXPECT_EQ(controller->Button("next")->isEnabled(), c.forward) << c.position;
        EXPECT_EQ(controller->Button("last")->isEnabled(), c.forward) << c.position;
    }
    // The last case of the loop leaves "first" and "prev" on, so these calls have something to
    // switch off. A recordset without rows and a null pointer are both accepted, and afterwards no
    // moving button may be on.
    platform::Recordset empty;
    empty.open("Select * from BS_Customer where ID=0", Conn);
    controller->ActiveRs(&empty);
    controller->ActiveRs(nullptr);
    for (const char* key : {"first", "prev", "next", "last"}) EXPECT_FALSE(controller->Button(key)->isEnabled()) << key;
}

// The menu row of the form supplies the name that its rights are built from: "m3s1" for the form
// itself and "m3-S" for the top menu above it. A form with no row yields empty strings, which the
// rights gate must not take for a granted right.
TEST_F(Toolbar, TheFormsMenuRowGivesItsTokens) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    EXPECT_EQ(controller->MenuName(), "m3s1");
    EXPECT_EQ(controller->TheHighQx(), "m3-S");
    EXPECT_EQ(controller->UnapplyCode(), "U");
    make("FrmNoSuchForm", ToolbarStates::ListForm);
    EXPECT_EQ(controller->MenuName(), "");
    EXPECT_EQ(controller->TheHighQx(), "");
}

TEST_F(Toolbar, GatedButtonsNeedTheirRight) {
    struct Case {
        const char* form;
        const char* key;
        const char* rights;
        bool passes;
    };
    // A right reads as menu name, dash, code, so "m3s1-X" opens "new" on FrmINStock and "m3s1-A"
    // opens "apply". Two rows guard against empty parts: "m5s3-" is what a missing un-audit code
    // would produce, and "-X" what a missing menu name would produce. Neither may open the gate,
    // even though the user's rights contain exactly that text.
    const Case cases[] = {
        {"FrmINStock", "new", "m3s1-S", false},  // viewing the form is not enough
        {"FrmINStock", "new", "m3s1-X", true},
        {"FrmINStock", "del", "m3-S", true},  // the top menu grants every gated button
        {"FrmINStock", "edit", "", false},
        {"FrmINStock", "apply", "m3s1-X", false},
        {"FrmINStock", "apply", "m3s1-A", true},
        {"FrmINStock", "unapply", "m3s1-A", false},  // un-auditing needs its own right
        {"FrmINStock", "unapply", "m3s1-U", true},
        {"FrmINStock", "unapply", "m3-S", true},
        {"FrmINStock", "unapply", "", false},
        {"FrmSHCheck", "unapply", "m5s3-", false},  // its menu offers no un-audit right
        {"FrmSHCheck", "unapply", "m5-S", true},
        {"FrmSHInit", "check", "m5s1-C", true},
        {"FrmSHInit", "agree", "m5s1-C", false},
        {"FrmSHInit", "agree", "m5s1-G", true},
        {"FrmINStock", "import", "m3s1-S", false},  // an import stores records
        {"FrmINStock", "import", "m3s1-X", true},
        {"FrmINStock", "find", "", true},  // not gated
        {"FrmINStock", "save", "", true},
        {"FrmNoSuchForm", "new", "-X", false},  // a form without a menu row grants nothing
    };
    for (const Case& c : cases) {
        make(c.form, ToolbarStates::DocumentForm);
        // A number other than 0 is needed here, because a "new" that goes through resets EditID to
        // 0. Finding 7 after a refusal proves that the gate stopped the click before anything was
        // changed.
        controller->EditID(7);
        CurUserQx = c.rights;
        messages.clear();
        click(c.key);
        // A refused click raises no signal, not even ButtonClick, so a form that acts on
        // ButtonClick alone is covered by the gate too.
        const bool raised = !events.isEmpty();
        EXPECT_EQ(raised, c.passes) << c.form << " " << c.key << " / " << c.rights;
        if (!c.passes) {
            // The messages are checked for refusals alone, since a permitted "del" puts up a
            // question of its own. The assertion ends the test before last() is used on an empty
            // list.
            ASSERT_EQ(messages.shown().size(), 1u) << c.key;
            EXPECT_EQ(messages.last().text, "对不起，您没有该操作权限！");
            EXPECT_EQ(messages.last().title, "权限");
            EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
            EXPECT_EQ(controller->EditID(), 7);
            EXPECT_FALSE(controller->Edited());
        }
    }
}

// ModeSeeEditFrm lifts the gate from "edit" on a list form, so a user holding just "m2s1-S" can
// open the record to look at it. The same mode on a document form changes nothing, and the click
// there raises no signal.
TEST_F(Toolbar, AListFormMaySeeEditWithoutTheEditRight) {
    make("FrmBGuest", ToolbarStates::ListForm);
    CurUserQx = "m2s1-S";
    controller->ModeSeeEditFrm(true);
    click("edit");
    EXPECT_EQ(events, (QStringList{"Edit", "ButtonClick(edit,0)"}));
    EXPECT_TRUE(messages.shown().empty());
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->ModeSeeEditFrm(true);
    CurUserQx = "m3s1-S";
    click("edit");
    EXPECT_TRUE(events.isEmpty());  // a document form gates edit regardless
}

TEST_F(Toolbar, EachKeyRaisesItsOwnSignalThenButtonClick) {
    struct Case {
        const char* key;
        const char* signal;
    };
    // A null signal stands for a key that has no signal of its own and reports through ButtonClick
    // alone. "del", "cancel" and "delpict" are not in this table because they can ask a question
    // first; the confirmation test covers them.
    const Case cases[] = {
        {"new", "AddNew"},         {"edit", "Edit"},        {"save", "Save"},         {"saveok", "Complete"},
        {"find", "Find"},          {"selitem", "SelectItem"}, {"selpict", "SelectPicture"},
        {"savepict", "SavePicture"}, {"apply", "Apply"},    {"check", "Check"},       {"agree", "Agree"},
        {"refresh", "Refresh"},    {"first", "GoFirst"},    {"prev", "GoPrevious"},   {"next", "GoNext"},
        {"last", "GoLast"},        {"close", "CloseButton"}, {"unapply", nullptr},     {"export", nullptr},
        {"si", nullptr},
    };
    make("FrmINStock", ToolbarStates::DocumentForm);
    for (const Case& c : cases) {
        events.clear();
        click(c.key);
        QStringList expected;
        if (c.signal) expected << c.signal;
        // The state is read after the click, matching the way ButtonClick carries the state that
        // holds once the key's own signal has been handled.
        expected << QStringLiteral("ButtonClick(%1,%2)").arg(c.key).arg(controller->TBarState());
        EXPECT_EQ(events, expected) << c.key;
    }
}

// The handler runs inside the AddNew signal and moves the form from state 2 to 1. ButtonClick is
// raised afterwards with the state read at that moment, so it reports 1 and not the 2 that held
// when the button was pressed. Reading the state before the first signal would break this.
TEST_F(Toolbar, ButtonClickCarriesTheStateTheFormSetInItsHandler) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->EnabledToolBar(2);
    // Gives the form a current record, so that the 0 found after the click shows "new" letting go
    // of it.
    controller->EditID(12);
    QObject::connect(controller.get(), &clsTBar::AddNew, [this] { controller->EnabledToolBar(1); });
    events.clear();
    click("new", false);
    EXPECT_EQ(events, (QStringList{"AddNew", "ButtonState(1)", "ButtonClick(new,1)"}));
    EXPECT_EQ(controller->EditID(), 0);
    EXPECT_TRUE(controller->Edited());
}

TEST_F(Toolbar, ConfirmationsAnsweredEitherWay) {
    struct Case {
        const char* key;
        const char* question;
        platform::MsgResult answer;
        QStringList events;
        bool editedAfter;
    };
    // An agreed "del" or "cancel" ends editing, while "delpict" leaves the form in it, because
    // removing a picture is part of the edit. A declined question raises no signal and leaves
    // Edited as it was. ButtonClick still carries state 1 after an agreed "del" or "cancel", since
    // no handler here switches the toolbar.
    const Case cases[] = {
        {"del", "确定要删除该记录吗!", platform::MsgResult::Ok, {"Del", "ButtonClick(del,1)"}, false},
        {"del", "确定要删除该记录吗!", platform::MsgResult::Cancel, {}, true},
        {"cancel", "确定要取消,不保存修改的内容吗!", platform::MsgResult::Ok, {"Cancel", "ButtonClick(cancel,1)"}, false},
        {"cancel", "确定要取消,不保存修改的内容吗!", platform::MsgResult::Cancel, {}, true},
        {"delpict", "确定要删除该图片吗!", platform::MsgResult::Ok, {"DeletePicture", "ButtonClick(delpict,1)"}, true},
        {"delpict", "确定要删除该图片吗!", platform::MsgResult::Cancel, {}, true},
    };
    for (const Case& c : cases) {
        make("FrmINStock", ToolbarStates::DocumentForm);
        controller->EnabledToolBar(1);
        // "cancel" asks only when there is a change to lose, so the mark has to be set for its
        // question to appear.
        controller->isChange(true);
        events.clear();
        messages.clear();
        messages.answer(c.answer);
        click(c.key);
        ASSERT_EQ(messages.shown().size(), 1u) << c.key;
        EXPECT_EQ(messages.last().text, c.question);
        EXPECT_EQ(messages.last().title, "提示");
        EXPECT_EQ(messages.last().buttons, platform::MsgButtons::OkCancel);
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
        EXPECT_EQ(events, c.events) << c.key;
        EXPECT_EQ(controller->Edited(), c.editedAfter) << c.key;
        // Of the six cases, just the agreed "cancel" drops the change mark. After an agreed "del"
        // it is still set, although Edited is already false.
        const bool cancelledEdit = QString(c.key) == "cancel" && c.answer == platform::MsgResult::Ok;
        EXPECT_EQ(controller->isChange(), !cancelledEdit) << c.key;
    }
}

// With nothing changed, "cancel" goes straight to its signal. Edited turns false although the last
// ButtonState was 1 and ButtonClick still reports 1, so Edited is not simply another way of asking
// for state 1.
TEST_F(Toolbar, CancelWithoutChangesAsksNothing) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->EnabledToolBar(1);
    click("cancel", false);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(events, (QStringList{"ButtonState(1)", "Cancel", "ButtonClick(cancel,1)"}));
    EXPECT_FALSE(controller->Edited());
}

TEST_F(Toolbar, SaveEndsTheFieldBoxEditAndClearsTheChanges) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    show();
    controller->EnabledToolBar(1);
    controller->IsDlSave(true);
    // The click must find the box with the focus and an edit under way, because the test is about
    // the button ending that edit itself.
    box->SetFocus();
    QTest::keyClicks(box->editor(), "abc");
    ASSERT_TRUE(controller->isChange());
    // Connected after the typing, so it counts what the click causes. Exactly one LostFocus is
    // expected; two would run a form's field handling twice for one save.
    int boxEdits = 0;
    QObject::connect(box, &iTDB::LostFocus, [&] { ++boxEdits; });
    // Starts as true, the value the test rejects, so the check also fails if Save is never raised.
    bool saveWasOnDuringSave = true;
    QObject::connect(controller.get(), &clsTBar::Save,
                     [&] { saveWasOnDuringSave = controller->Button("save")->isEnabled(); });
    click("save", false);
    EXPECT_EQ(boxEdits, 1);
    EXPECT_FALSE(saveWasOnDuringSave);
    EXPECT_FALSE(controller->isChange());
}

// ---- changes while editing ----

TEST_F(Toolbar, TypingWhileEditingMarksTheChange) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    show();
    box->SetFocus();
    QTest::keyClicks(box->editor(), "x");
    EXPECT_FALSE(controller->isChange());  // browsing: nothing counts
    EXPECT_TRUE(events.isEmpty());

    controller->EnabledToolBar(1);
    // State 1 switches "save" on by itself. Turning it off first lets the check below prove that
    // the typed key switched it on again.
    controller->Button("save")->setEnabled(false);
    events.clear();
    QTest::keyClicks(box->editor(), "y");
    EXPECT_TRUE(controller->isChange());
    EXPECT_TRUE(controller->Button("save")->isEnabled());
    // The number is the character code of what was typed: "y" is 121 and "z", further down, is
    // 122.
    EXPECT_EQ(events, QStringList{"KeyPress(121)"});

    // A key the control passes on to its parents still counts once.
    auto* label = new QLabel("标签", form.get());
    events.clear();
    QTest::keyClicks(label, "z");
    EXPECT_EQ(events, QStringList{"KeyPress(122)"});
}

// An input method delivers finished text in an event of its own, without key presses. Watching the
// keyboard alone would miss it, and a form filled in Chinese would close without asking.
TEST_F(Toolbar, TextFromAnInputMethodCountsAsAChange) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    show();
    controller->EnabledToolBar(1);
    controller->Button("save")->setEnabled(false);
    box->SetFocus();
    auto* line = qobject_cast<QLineEdit*>(box->editor());
    // The composed text is sent straight to the line edit inside the box, so the test has to stop
    // here if the editor is of another kind.
    ASSERT_NE(line, nullptr);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("棉布"));
    QCoreApplication::sendEvent(line, &composed);
    EXPECT_EQ(box->Text(), "棉布");
    EXPECT_TRUE(controller->isChange());
    EXPECT_TRUE(controller->Button("save")->isEnabled());
}

TEST_F(Toolbar, GridEditsAndNumberBoxesCountAsChanges) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    auto* number = new NumCheck(form.get());
    clsVsGrid lines(form.get());
    // The number box was added after the form was made, so the controls are gone through again to
    // include it. A grid is handed over separately through WatchGrid.
    controller->WatchControls();
    controller->WatchGrid(&lines);
    // Needed before the cases run, since changes are not counted while the form is only being
    // browsed.
    controller->EnabledToolBar(1);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The two grid signals are emitted by hand, so no grid has to be filled or clicked. The number
    // box is set from code, and that counts as a change too while the form is being edited.
    const Case cases[] = {
        {"cell edit", [&] { emit lines.EditGrid("5", 1, 2); }},
        {"row deleted", [&] { emit lines.DelRowLast(1); }},
        {"number box", [&] { number->value(3); }},
    };
    for (const Case& c : cases) {
        controller->isChange(false);
        c.act();
        EXPECT_TRUE(controller->isChange()) << c.what;
    }
}

TEST_F(Toolbar, WhatTheFormWritesWhileAnsweringAButtonIsNoChange) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    controller->EnabledToolBar(0);
    // This handler enters the editing state first and then writes, so the text arrives when
    // changes would normally count. It must still leave no mark; otherwise every new document
    // would ask to be saved before the user had typed anything.
    QObject::connect(controller.get(), &clsTBar::AddNew, [this] {
        controller->EnabledToolBar(1);
        box->setText("RK240501001");  // the new document's number
    });
    QObject::connect(controller.get(), &clsTBar::SelectItem, [this] { box->setText("两行已选"); });
    click("new", false);
    EXPECT_EQ(box->Text(), "RK240501001");
    EXPECT_FALSE(controller->isChange());
    click("selitem", false);  // picked lines are the user's doing
    EXPECT_TRUE(controller->isChange());
}

TEST_F(Toolbar, AltKeyClicksTheButtonWhoseCaptionMarksIt) {
    // The two buttons are added by hand because their captions are the subject: the mark stands
    // before the text in one and in brackets after it in the other.
    make("FrmINStock", ToolbarStates::DocumentForm, {});
    clsTBar::AddButton(toolbar, "new", "&N新建");
    clsTBar::AddButton(toolbar, "find", "查找(&f)");
    controller->EnabledToolBar(0);
    show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool newEnabled;
        bool clicked;
    };
    // Alt+N works when the button is enabled and no further modifier is held, so Alt+Shift+N does
    // nothing. Alt+F arrives as the capital letter F and is compared with the marked character
    // exactly, which is why the lower-case mark does not answer.
    const Case cases[] = {
        {Qt::Key_N, Qt::AltModifier, true, true},
        {Qt::Key_N, Qt::AltModifier, false, false},  // a button that is off
        {Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier, true, false},
        {Qt::Key_F, Qt::AltModifier, true, false},  // "&f" marks a lower-case f
    };
    for (const Case& c : cases) {
        controller->Button("new")->setEnabled(c.newEnabled);
        events.clear();
        // The key is sent to the editor of the field box and not to the toolbar, as it happens
        // when the user is in the middle of typing.
        QTest::keyClick(box->editor(), c.key, c.modifiers);
        EXPECT_EQ(events.contains("AddNew") || events.contains("Find"), c.clicked) << c.key << c.newEnabled;
    }
}

TEST_F(Toolbar, AnItemOfAButtonsMenuReportsItsButton) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    QMenu menu;
    QAction* summary = menu.addAction("汇总");
    controller->Button("export")->setMenu(&menu);
    // The menu was attached after the form was made, so the toolbar is handed to the controller
    // again to make the new item known.
    controller->toolbar(toolbar);
    QString owner;
    QAction* item = nullptr;
    QObject::connect(controller.get(), &clsTBar::ButtonMenuClick, [&](QAction* a, const QString& key) {
        item = a;
        owner = key;
    });
    summary->trigger();
    EXPECT_EQ(item, summary);
    EXPECT_EQ(owner, "export");
    // Choosing an item raises ButtonMenuClick alone. No ButtonClick for "export" may follow, or a
    // form handling both would export twice.
    EXPECT_TRUE(events.isEmpty());
}

// ---- closing a changed form ----

class ClosingForm : public ToolbarFixture {
protected:
    // A document being edited, with a word typed into it.
    void startEditing() {
        make("FrmINStock", ToolbarStates::DocumentForm);
        show();
        controller->EnabledToolBar(1);
        box->SetFocus();
        QTest::keyClicks(box->editor(), "bu");
        // Drops the ButtonState and KeyPress entries of the preparation, so that the cases compare
        // only what closing the form raises.
        events.clear();
    }
};

TEST_F(ClosingForm, TheQuestionInEachOfItsOutcomes) {
    struct Case {
        platform::MsgResult answer;
        bool saveSucceeds;
        bool closed;
        QStringList events;
    };
    // Yes runs the same path as the save button, so Save comes first and ButtonClick after it.
    // When the handler moves the form to state 2 the form may close; when it leaves state 1, the
    // save counts as failed and the form stays. No closes without raising a signal.
    const Case cases[] = {
        {platform::MsgResult::Cancel, true, false, {}},
        {platform::MsgResult::No, true, true, {}},
        {platform::MsgResult::Yes, true, true, {"Save", "ButtonState(2)", "ButtonClick(save,2)"}},
        // A save that fails keeps the form open with what was typed.
        {platform::MsgResult::Yes, false, false, {"Save", "ButtonClick(save,1)"}},
    };
    for (const Case& c : cases) {
        startEditing();
        bool succeed = c.saveSucceeds;
        // Plays the part of the form: success is told by leaving the editing state, failure by
        // doing nothing. It is connected to the controller of this round, so an earlier round's
        // handler cannot answer for it.
        QObject::connect(controller.get(), &clsTBar::Save, [this, succeed] {
            if (succeed) controller->EnabledToolBar(2);
        });
        messages.clear();
        messages.answer(c.answer);
        const bool closed = form->close();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, "您修改的内容还未保存,是否保存退出！");
        EXPECT_EQ(messages.last().buttons, platform::MsgButtons::YesNoCancel);
        // Cancel is the default, so pressing Enter without reading neither saves nor discards the
        // work.
        EXPECT_EQ(messages.last().defaultButton, platform::MsgResult::Cancel);
        EXPECT_EQ(messages.last().title, "提示");
        EXPECT_EQ(closed, c.closed) << static_cast<int>(c.answer) << c.saveSucceeds;
        EXPECT_EQ(form->isVisible(), !c.closed);
        EXPECT_EQ(events, c.events) << static_cast<int>(c.answer) << c.saveSucceeds;
        // The change mark must survive a refused or failed close. Without it the next attempt
        // would pass as an unchanged form and lose the text with no question.
        if (!c.closed) {
            EXPECT_EQ(box->Text(), "bu");
            EXPECT_TRUE(controller->isChange());
        }
    }
}

// Being in the editing state is not enough for the question; something must have been changed as
// well.
TEST_F(Toolbar, AFormWithoutChangesClosesWithoutAQuestion) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    show();
    controller->EnabledToolBar(1);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
