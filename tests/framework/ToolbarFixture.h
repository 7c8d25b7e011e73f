/*
 * Builds a window holding a toolbar and one input box, binds a toolbar controller to it and writes
 * each signal it listens to into a list of texts. A test calls make() first, which may be repeated
 * for another form or mode, then show() when focus or real clicks are needed. It then sets a
 * state, acts, and compares the events. The window owns the toolbar and the box, so the controller
 * bound to them is always dropped before the window.
 */
#pragma once
// A form with a real toolbar bound to its controller, on a fresh program folder.
// The form is named after a form of the menu table, so the controller finds its
// rights; every signal the controller raises is written down in order.

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/clsTBar.h"
#include "platform/MessageService.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class ToolbarFixture : public testing_support::ProgramFolderTest {
protected:
    // Every key the controller knows, and one of a form's own.
    static QStringList allKeys() {
        return {"new",    "edit",    "del",    "save",    "saveok", "cancel", "find",  "selitem", "selorder",
                "selpict", "delpict", "savepict", "import", "import2", "import3", "export", "apply",  "unapply",
                "check",  "agree",   "refresh", "first",  "prev",   "next",   "last",  "close",   "si"};
    }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Grants all rights before a controller exists, so that a button found off is off because
        // of its state and not for a missing right.
        CurUserQx = Module1::AllQxString();
    }
    void TearDown() override {
        controller.reset();
        form.reset();
        ProgramFolderTest::TearDown();
    }

    void make(const QString& formName, int mode, const QStringList& keys = allKeys()) {
        // The old controller must go before the form is replaced below, as that deletes the
        // toolbar it is bound to. This order is what lets a test call make() in a loop.
        controller.reset();
        events.clear();
        form = std::make_unique<QWidget>();
        form->setObjectName(formName);
        form->resize(900, 300);
        auto* layout = new QVBoxLayout(form.get());
        toolbar = new QToolBar(form.get());
        layout->addWidget(toolbar);
        // The key serves as the caption too, which is why tool tips read like "new (Ctrl+N)".
        for (const QString& key : keys) clsTBar::AddButton(toolbar, key, key);
        box = new iTDB(form.get());
        box->setFName(QStringLiteral("mNote"));
        box->setCaption(QStringLiteral("备注:"));
        layout->addWidget(box);
        controller = std::make_unique<clsTBar>();
        controller->InitToolBar(toolbar);
        controller->Mode(mode);
        // Recording starts after binding and setting the mode, so signals raised by these steps do
        // not appear in events.
        record();
    }

    void show() {
        form->show();
        form->activateWindow();
        // Keyboard focus needs an active window; without one focusWidget() may be null and a key
        // press has nowhere to go.
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
    }

    // Clicks a button as the user does; every button is switched on first.
    void click(const QString& key, bool enableFirst = true) {
        QAction* action = controller->Button(key);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(action, nullptr) << key.toStdString();
        // A disabled button ignores the mouse. Pass false to test just that, with the state left
        // as the controller set it.
        if (enableFirst) action->setEnabled(true);
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
    }

    QStringList enabledKeys() const {
        QStringList on;
        for (QAction* a : toolbar->actions())
            if (a->isEnabled()) on << clsTBar::ButtonKey(a);
        return on;
    }

    void record() {
        clsTBar* c = controller.get();
        // Keeps only the pointer to the name, which is fine for string literals because they live
        // as long as the program; a temporary text would not do.
        auto note = [this](const char* name) { return [this, name] { events << QString::fromLatin1(name); }; };
        QObject::connect(c, &clsTBar::AddNew, note("AddNew"));
        QObject::connect(c, &clsTBar::Edit, note("Edit"));
        QObject::connect(c, &clsTBar::Del, note("Del"));
        QObject::connect(c, &clsTBar::Save, note("Save"));
        QObject::connect(c, &clsTBar::Complete, note("Complete"));
        QObject::connect(c, &clsTBar::Cancel, note("Cancel"));
        QObject::connect(c, &clsTBar::Find, note("Find"));
        QObject::connect(c, &clsTBar::SelectItem, note("SelectItem"));
        QObject::connect(c, &clsTBar::SelectPicture, note("SelectPicture"));
        QObject::connect(c, &clsTBar::DeletePicture, note("DeletePicture"));
        QObject::connect(c, &clsTBar::SavePicture, note("SavePicture"));
        QObject::connect(c, &clsTBar::Apply, note("Apply"));
        QObject::connect(c, &clsTBar::Check, note("Check"));
        QObject::connect(c, &clsTBar::Agree, note("Agree"));
        QObject::connect(c, &clsTBar::Refresh, note("Refresh"));
        QObject::connect(c, &clsTBar::GoFirst, note("GoFirst"));
        QObject::connect(c, &clsTBar::GoPrevious, note("GoPrevious"));
        QObject::connect(c, &clsTBar::GoNext, note("GoNext"));
        QObject::connect(c, &clsTBar::GoLast, note("GoLast"));
        QObject::connect(c, &clsTBar::CloseButton, note("CloseButton"));
        // The command's own signal is noted as well as this general one, so clicking "new" in
        // state 0 gives "AddNew" and then "ButtonClick(new,0)".
        QObject::connect(c, &clsTBar::ButtonClick, [this](const QString& key, int state) {
            events << QStringLiteral("ButtonClick(%1,%2)").arg(key).arg(state);
        });
        QObject::connect(c, &clsTBar::ButtonState,
                         [this](int state) { events << QStringLiteral("ButtonState(%1)").arg(state); });
        QObject::connect(c, &clsTBar::KeyPress,
                         [this](int code) { events << QStringLiteral("KeyPress(%1)").arg(code); });
    }

    std::unique_ptr<QWidget> form;
    QToolBar* toolbar = nullptr;
    iTDB* box = nullptr;
    // Declared after form, so it is also destroyed before it when the members go.
    std::unique_ptr<clsTBar> controller;
    QStringList events;
    platform::ScriptedMessages messages;
};
