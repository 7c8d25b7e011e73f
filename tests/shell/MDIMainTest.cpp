// The main window: its menus, the rights on them, the one dispatch, child
// windows, print and preview, change of user and exit.
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmAbout.h"
#include "shell/FrmLogin.h"
#include "reports/FrmINMReport.h"
#include "shell/MDIMain.h"
#include "tests/support/TestSupport.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <tuple>

namespace {

// A child form that prints: records what it was asked.
class PrintableChild : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the main window call this by name through the meta-object, without knowing
    // the class. That needs Q_OBJECT above and the moc include at the end of the file. The
    // argument is false for preview and true for print.
    Q_INVOKABLE void SubPrint(bool toPrinter) { asked.push_back(toPrinter); }
    // One entry per call, in call order, so a missing, doubled or swapped call shows up.
    std::vector<bool> asked;
};

// A child form holding unsaved changes: asks before it closes, as the toolbar
// controller of every data form does.
class UnsavedChild : public QWidget {
protected:
    // A close event arrives accepted, so Yes and No both let the window close, and just Cancel
    // stops it. The answer comes from the ScriptedMessages object of the test.
    void closeEvent(QCloseEvent* event) override {
        const auto answer = platform::msgBox(QStringLiteral("您修改的内容还未保存,是否保存退出！"),
                                             platform::MsgIcon::Information, platform::MsgButtons::YesNoCancel,
                                             QStringLiteral("提示"));
        if (answer == platform::MsgResult::Cancel) event->ignore();
    }
};

class MDIMainTest : public testing_support::ProgramFolderTest {
protected:
    // The login has to come before Load, which sets the menus by CurUserQx and shows the user in
    // the status bar. A test that changes the rights later must call LoadMenuQx itself.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        loginAs("001");
        window_ = std::make_unique<MDIMain>();
        window_->Load();
    }
    void TearDown() override {
        // The window goes first, while the globals and the database it was built on are still
        // there.
        window_.reset();
        CurUserName.clear();
        CurUserNo.clear();
        CurUserQx.clear();
        ProgramFolderTest::TearDown();
    }
    // Fills number, name and rights straight from the table, without the dialog or a password. The
    // department is not set, so TearDown has none to clear.
    static void loginAs(const char* no) {
        CurUserNo = QString::fromLatin1(no);
        CurUserName = ModSubValue("Select UserName from RsUser where UserNo=?", no);
        CurUserQx = ModSubValue("Select UserQx from RsUser where UserNo=?", no);
    }
    static QString ModSubValue(const char* sql, const char* no) {
        return Conn.scalar(QString::fromLatin1(sql), {QString::fromLatin1(no)}).toString();
    }
    // The user gets an empty password, so a test can log in by name alone. The texts go through
    // fromLatin1, so pass plain ASCII.
    void addUser(const char* no, const char* name, const char* rights) {
        Conn.execute("Insert into RsUser (UserNo, UserName, UserPass, UserQx) values (?,?,'',?)",
                     {QString::fromLatin1(no), QString::fromLatin1(name), QString::fromLatin1(rights)});
    }
    // The action is used at once, so the id must be one the window has; the same holds for
    // visible().
    bool enabled(const char* id) const { return window_->MenuItem(id)->isEnabled(); }
    bool visible(const char* id) const { return window_->MenuItem(id)->isVisible(); }

    std::unique_ptr<MDIMain> window_;
};

TEST_F(MDIMainTest, MenuBarCaptionsAndShortcuts) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("泓岚布行进销存软件"));
    QStringList top;
    // Hidden menus would be listed here too, so this compares the whole bar and its order.
    for (QAction* a : window_->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"系统(&S)", "基础(&B)", "进货管理(&D)", "送货管理(&K)", "库存管理", "财务管理",
                                "窗口(&W)", "帮助(&H)"}));
    const struct {
        const char* id;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"m1s6", "更换用户", "Ctrl+G"}, {"m1s8", "打印预览", "Ctrl+B"}, {"m1s9", "打印", "Ctrl+P"},
        {"m1s10", "退出", "Ctrl+Q"},    {"m3s1", "进货单", "Ctrl+A"},   {"m4s1", "送货单", "Ctrl+Z"},
        {"m2s5", "布料档案", ""},       {"m6s4", "应收统计报表", ""},   {"mHelps1", "关于软件", ""},
    };
    for (const auto& i : items) {
        QAction* a = window_->MenuItem(i.id);
        ASSERT_NE(a, nullptr) << i.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.id;
        // An empty text gives an empty key sequence, so the rows with "" assert that the item has
        // no shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.shortcut))) << i.id;
    }
    for (const char* hidden : {"m1s1", "m1s7", "m3s3", "m3s4", "m4s3", "m4s4", "m6s5", "mHelpL1"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    for (const char* shown : {"m1s3", "m5s1", "mHelpS2", "frmWin", "M1L3"}) EXPECT_TRUE(visible(shown)) << shown;
}

TEST_F(MDIMainTest, AltKeysOpenTheMenusWhoseCaptionMarksAnAccessKey) {
    window_->show();
    // Access keys work in the active window, so it must be shown, activated and have handled its
    // events before the first key is sent.
    QApplication::setActiveWindow(window_.get());
    QCoreApplication::processEvents();
    // 库存管理 and 财务管理 carry no access key, so Alt+I and Alt+F open nothing.
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_S, "m1"}, {Qt::Key_B, "m2"}, {Qt::Key_D, "m3"}, {Qt::Key_K, "m4"},
        {Qt::Key_W, "frmWin"}, {Qt::Key_H, "mHelp"}, {Qt::Key_I, nullptr}, {Qt::Key_F, nullptr}};
    for (const auto& [key, id] : keys) {
        QTest::keyClick(window_.get(), key, Qt::AltModifier);
        QCoreApplication::processEvents();
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!id) {
            EXPECT_EQ(open, nullptr) << QKeySequence(key).toString().toStdString();
            // A menu opened by mistake is closed so that it does not swallow the next key and
            // spoil the following cases.
            if (open) open->close();
        } else {
            ASSERT_NE(open, nullptr) << id;
            // Compares the action itself and not the caption, so the right menu is proven whatever
            // its text.
            EXPECT_EQ(open->menuAction(), window_->MenuItem(id)) << id;
            open->close();
        }
        QCoreApplication::processEvents();
    }
}

TEST_F(MDIMainTest, StatusBarShowsUserAndDate) {
    EXPECT_EQ(window_->BarMsg("user"), QStringLiteral("ADMIN"));
    EXPECT_EQ(window_->BarMsg("date"), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(window_->BarMsg("msg"), QString());
}

TEST_F(MDIMainTest, ItemsWhoseFormIsNotThereYetStayDisabled) {
    // The all-rights user: the rights allow everything.
    for (const char* off : {"m1s1102"})  // 数据恢复 has no handler
        EXPECT_FALSE(enabled(off)) << off;
    for (const char* on : {"m1", "m2", "m3", "m2s1", "m2s2", "m2s4", "m1s3", "m1s4", "m1s5", "m1s6", "m1s8", "m1s9", "m1s10",
                           "mHelps1", "mHelp", "frmWin"})
        EXPECT_TRUE(enabled(on)) << on;
}

TEST_F(MDIMainTest, RestrictedUserSeesOnlyTheMenusOfTheRights) {
    // A right on a single item also enables the menu above it: m4s1 keeps m4 open. The system menu
    // stays enabled without any right of its own, for change of user and exit.
    CurUserQx = QStringLiteral("m4s1-X");
    window_->LoadMenuQx();
    for (const char* off : {"m2", "m3", "m5", "m6"}) EXPECT_FALSE(enabled(off)) << off;
    for (const char* on : {"m1", "m1s6", "m1s10", "m4", "mHelps1"}) EXPECT_TRUE(enabled(on)) << on;
}

// The dispatch runs a handler only where the menus offer it, so a menu id never
// opens a form past the rights.
TEST_F(MDIMainTest, DispatchOpensOnlyWhatTheMenusOffer) {
    // The pane may list the handler without a menu item under the system menu.
    Conn.execute("Insert into sysMenu (MenuName, MenuTitle, PrevMenu, Row) values ('m1s2', '软件预置', 'm1', 115)");
    // Each row sets the rights, runs one id and names the dialog expected. With "m1-S" the id m1s2
    // opens its form, with "m2-S" it opens nothing. "M1S2" shows that the case of an id does not
    // count.
    const struct {
        QString rights;
        const char* id;
        const char* opens;  // "" for nothing
    } cases[] = {
        {Module1::AllQxString(), "m1s2", "FrmSysInfoSet"},
        {Module1::AllQxString(), "M1S2", "FrmSysInfoSet"},
        {"m1-S", "m1s2", "FrmSysInfoSet"},
        {"m2-S", "m1s2", ""},
        {"-S", "m1s2", ""},
        {"", "m1s2", ""},
        {"", "mHelps1", "FrmAbout"},
        {Module1::AllQxString(), "m1s1103", "FrmSysSetDBPath"},  // for the all-rights user only
        {"m1-S", "m1s1103", ""},
        {Module1::AllQxString(), "m1s1", ""},     // server mode is never on
        {Module1::AllQxString(), "m1s1102", ""},  // no form and no handler
        {Module1::AllQxString(), "nosuchid", ""},
    };
    for (const auto& c : cases) {
        CurUserQx = c.rights;
        // The menus do not follow CurUserQx by themselves; without this call the row would run
        // under the rights of the row before.
        window_->LoadMenuQx();
        // New for each row, so shown() holds the dialogs of this row alone.
        platform::ScriptedDialogs dialogs;
        window_->workBar1_ShowForms(QString::fromLatin1(c.id));
        // Looks at the first character: an empty text stands for an empty list, that is, no
        // dialog.
        const QStringList expected = *c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList{};
        EXPECT_EQ(dialogs.shown(), expected) << qPrintable(c.rights) << " " << c.id;
    }
}

// The report menus open their forms as child windows; the monthly purchase
// report stays out of reach behind its hidden item.
TEST_F(MDIMainTest, ReportMenusOpenTheirForms) {
    const struct {
        const char* id;
        const char* form;  // "" for nothing
    } cases[] = {{"m3s2", "FrmINDReport"},       {"m4s2", "FrmOUTDReport"},  {"m4s5", "FrmOutReportProfit"},
                 {"m6s2", "FrmMMPayReport"},     {"m6s4", "FrmMMRecReport"}, {"m3s3", ""}};
    for (const auto& c : cases) {
        // Goes in by the entry the navigation pane uses, not by RunMenuItem.
        window_->workBar1_ShowForms(QString::fromLatin1(c.id));
        QMdiSubWindow* active = window_->MdiArea()->activeSubWindow();
        // The object name identifies the form, so its header need not be included here.
        const QString shown = active && active->widget() ? active->widget()->objectName() : QString();
        // For m3s3 the form of the row before stays active, so the name cannot be expected to be
        // empty. It just must not be the monthly report; the count below shows that nothing else
        // opened either.
        if (*c.form) EXPECT_EQ(shown, QString::fromLatin1(c.form)) << c.id;
        else EXPECT_NE(shown, QStringLiteral("FrmINMReport")) << c.id;
    }
    EXPECT_FALSE(visible("m3s3"));
    // Six rows, of which m3s3 opens nothing. The others stay open side by side, as no row closes
    // its form.
    EXPECT_EQ(window_->MdiArea()->subWindowList().size(), 5);
}

TEST_F(MDIMainTest, AboutBoxShowsTitleAndVersion) {
    platform::ScriptedDialogs dialogs;
    QString text;
    // The handler runs while the dialog is being shown, so the text is copied out there and the
    // click ends the dialog. The cast relies on the name given to on().
    dialogs.on("FrmAbout", [&text](QDialog& d) {
        text = static_cast<FrmAbout&>(d).lblTitle->text();
        static_cast<FrmAbout&>(d).cmdOK->click();
    });
    window_->RunMenuItem("mHelps1");
    EXPECT_EQ(text, QStringLiteral("泓岚布料店进销存 系统版本信息\n\nV2.6.17 For XP/2003/Vista/Win7"));
    // section cuts at line breaks and counts from 0: the title is part 0, the empty line part 1,
    // the version part 2. Other numbers than the program's own prove that they are put in and not
    // fixed.
    EXPECT_EQ(shell::AboutTitle(3, 0, 5).section(u'\n', 2), QStringLiteral("V3.0.5 For XP/2003/Vista/Win7"));
}

TEST_F(MDIMainTest, TheFabricMenuOpensTheFabricList) {
    window_->RunMenuItem("m2s5");
    QMdiSubWindow* sub = window_->MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget()->objectName(), QStringLiteral("FrmBMaterial"));
    // The title belongs to the form and differs from the menu caption, which is 布料档案.
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("面料档案"));
}

TEST_F(MDIMainTest, MasterDataItemsOpenTheirLists) {
    for (const auto& [id, form] : {std::pair{"m2s1", "FrmBGuest"}, {"m2s2", "FrmBSupplier"}, {"m2s4", "FrmBase"}}) {
        window_->RunMenuItem(id);
        QMdiSubWindow* active = window_->MdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr) << id;
        EXPECT_EQ(active->widget()->objectName(), form) << id;
    }
    // Each item added its own child and none replaced the one before.
    EXPECT_EQ(window_->MdiArea()->subWindowList().size(), 3);
}

TEST_F(MDIMainTest, PaymentAndReceiptMenusOpenTheirForms) {
    for (const auto& [id, form] : {std::pair{"m6s1", "FrmMMPay"}, std::pair{"m6s3", "FrmMMRec"}}) {
        EXPECT_TRUE(enabled(id)) << id;
        window_->RunMenuItem(id);
        QMdiSubWindow* sub = window_->MdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << id;
        EXPECT_EQ(sub->widget()->objectName(), form);
    }
}

TEST_F(MDIMainTest, TheDocumentItemsOpenTheirForms) {
    for (const auto& [id, form, title] : {std::tuple{"m3s1", "FrmINStock", "进货单"}, {"m4s1", "FrmOUTStock", "送货单"}}) {
        EXPECT_TRUE(enabled(id)) << id;
        window_->RunMenuItem(id);
        QMdiSubWindow* active = window_->MdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr) << id;
        EXPECT_EQ(active->widget()->objectName(), form) << id;
        EXPECT_EQ(active->windowTitle(), QString::fromUtf8(title)) << id;
    }
}

TEST_F(MDIMainTest, OneInstancePerChildForm) {
    int created = 0;
    // Counts how often a form is really built; ShowChild must call it just when the id has no open
    // child.
    auto make = [&created] {
        ++created;
        return new QWidget;
    };
    QWidget* first = window_->ShowChild("m2s1", make);
    window_->ShowChild("m2s2", make);
    // Differs from the first id in case alone, and still finds the first child: three calls, two
    // forms built.
    QWidget* again = window_->ShowChild("M2S1", make);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(first, again);
    EXPECT_EQ(window_->MdiArea()->activeSubWindow()->widget(), first);
    EXPECT_TRUE(window_->MdiArea()->activeSubWindow()->isMaximized());
}

TEST_F(MDIMainTest, PrintAndPreviewGoToTheActiveChild) {
    platform::ScriptedMessages messages;
    window_->RunMenuItem("m1s9");  // no child: nothing, not even a message
    // Created outside the factory so that the test keeps a typed pointer. It stays valid to the
    // end, as this child is never closed.
    auto* printable = new PrintableChild;
    window_->ShowChild("m2s1", [printable] { return printable; });
    window_->RunMenuItem("m1s8");
    window_->RunMenuItem("m1s9");
    window_->workBar1_ShowForms("m1s9");  // print is not the pane's to run
    // Preview asked with false and print with true, in that order; the call through the pane added
    // no third entry.
    EXPECT_EQ(printable->asked, (std::vector<bool>{false, true}));
    // This plain widget becomes the active child, so the next print must not fall back to the
    // printable one behind it.
    window_->ShowChild("m2s2", [] { return new QWidget; });
    window_->RunMenuItem("m1s9");  // a child without SubPrint is left alone
    EXPECT_EQ(printable->asked.size(), 2u);
    EXPECT_TRUE(messages.shown().empty());
}

// 打印预览 and 打印 reach the SubPrint of every report form by name: its column
// chooser opens (and, cancelled, prints nothing).
TEST_F(MDIMainTest, PrintMenusReachEveryReportForm) {
    platform::ScriptedMessages messages;
    const struct {
        const char* menu;
        const char* form;
    } reports[] = {{"m3s2", "FrmINDReport"},       {"m4s2", "FrmOUTDReport"}, {"m4s5", "FrmOutReportProfit"},
                   {"m6s2", "FrmMMPayReport"},     {"m6s4", "FrmMMRecReport"}, {"m3s3", "FrmINMReport"}};
    for (const auto& r : reports) {
        // Names the menu in each failure, since the checks below are shared by all rows.
        SCOPED_TRACE(r.menu);
        // The monthly report's menu item is kept hidden: its form opens directly.
        if (QString::fromLatin1(r.menu) == "m3s3") window_->ShowChild("m3s3", [] { return new FrmINMReport; });
        else window_->RunMenuItem(r.menu);
        QMdiSubWindow* active = window_->MdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->widget()->objectName(), QString::fromLatin1(r.form));
        for (const char* item : {"m1s8", "m1s9"}) {
            // New for each item, so the list must hold exactly one column chooser for preview and
            // one for print.
            platform::ScriptedDialogs dialogs;
            // The chooser is modal, so something must end it; the reject also keeps any report
            // from being printed.
            dialogs.on("FrmPrintCol", [](QDialog& d) { d.reject(); });
            window_->RunMenuItem(item);
            EXPECT_EQ(dialogs.shown(), QStringList{"FrmPrintCol"}) << item;
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MDIMainTest, ChangeOfUserWaitsUntilNoChildIsOpen) {
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    // A plain widget with nothing to save is enough: an open child of any kind blocks the change
    // of user.
    window_->ShowChild("m2s1", [] { return new QWidget; });
    window_->RunMenuItem("m1s6");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("请先关闭和保存现在打开的窗体,再更换用户!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    // The refusal comes before the login dialog, which must not have been opened at all.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MDIMainTest, ChangeOfUserAppliesTheNewRights) {
    // No password and the rights of one menu, so the script below just has to type the name.
    addUser("002", "BETTY", "m2-S");
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmLogin", [](QDialog& d) {
        auto& login = static_cast<FrmLogin&>(d);
        // Tells the dialog that this is a change of user and not the start of the program.
        EXPECT_FALSE(login.IsLogin);
        login.txtUserName->setEditText("betty");
        login.Command1->click();
    });
    window_->RunMenuItem("m1s6");
    EXPECT_EQ(CurUserName, QStringLiteral("BETTY"));
    EXPECT_EQ(window_->BarMsg("user"), QStringLiteral("BETTY"));
    // The new rights replace the administrator's: m2 is granted, m3 and m1s4 are not. m1s6 stays
    // on for everyone, or a user with few rights could not hand over to another.
    EXPECT_TRUE(enabled("m2"));
    EXPECT_FALSE(enabled("m3"));
    EXPECT_FALSE(enabled("m1s4"));
    EXPECT_TRUE(enabled("m1s6"));
}

TEST_F(MDIMainTest, FailedChangeOfUserKeepsUserAndMenus) {
    addUser("002", "BETTY", "m2-S");
    // addUser leaves the password empty, so one is stored here to make "nope" fail.
    Conn.execute("Update RsUser Set UserPass=? Where UserNo='002'", {Module1::PasswordHash("pw")});
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmLogin", [](QDialog& d) {
        auto& login = static_cast<FrmLogin&>(d);
        login.txtUserName->setEditText("BETTY");
        login.txtPassword->setText("nope");
        login.Command1->click();
        // The refused login leaves the dialog open, so the script has to cancel it, or the modal
        // call would not return.
        login.Command2->click();
    });
    window_->RunMenuItem("m1s6");
    EXPECT_EQ(messages.last().text, QStringLiteral("您输入的密码不对,请重新输入!"));
    EXPECT_EQ(CurUserName, QStringLiteral("ADMIN"));
    EXPECT_EQ(window_->BarMsg("user"), QStringLiteral("ADMIN"));
    // BETTY has no right on m3, so an enabled m3 shows that the administrator's rights are still
    // in force.
    EXPECT_TRUE(enabled("m3"));
}

TEST_F(MDIMainTest, InitialStockClosedHidesItsItemForGood) {
    EXPECT_TRUE(visible("m5s1"));
    // Written straight into the table, behind the window's back; the item goes when CheckInitForm
    // reads it.
    Conn.execute("Update SysDBSet Set sValue='1' Where sysKey='SHInit'");
    window_->CheckInitForm();
    EXPECT_FALSE(visible("m5s1"));
    // The administrator's rights allow m5s1, so setting the menus again could bring it back. The
    // closed state has to win over the rights.
    window_->LoadMenuQx();  // as after a change of user
    EXPECT_FALSE(visible("m5s1"));
    // Hidden also means not offered, so an id coming from elsewhere does not open the form.
    EXPECT_FALSE(window_->Offers("m5s1"));
    MDIMain restarted;
    restarted.Load();
    EXPECT_FALSE(restarted.MenuItem("m5s1")->isVisible());
}

TEST_F(MDIMainTest, ExitCancelledByAChildKeepsEverythingOpen) {
    platform::ScriptedMessages messages;
    window_->show();
    // This child asks before closing, so each exit attempt uses up one scripted answer.
    window_->ShowChild("m2s1", [] { return new UnsavedChild; });
    messages.answer(platform::MsgResult::Cancel);
    window_->RunMenuItem("m1s10");
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->MdiArea()->subWindowList().size(), 1);
    // The connection must outlive a cancelled exit, because the child still open goes on working
    // with it.
    EXPECT_TRUE(Conn.isOpen());
    // No lets the child close, so this second attempt goes through: the window closes and the
    // connection with it.
    messages.answer(platform::MsgResult::No);
    window_->RunMenuItem("m1s10");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(Conn.isOpen());
    // One question per attempt; a child asked twice during one exit would make it more.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(MDIMainTest, LoadWithoutCompanyPresetsFails) {
    Conn.execute("Delete from sysSet");
    // The fixture's window was loaded while the presets were there, so a new one is needed to make
    // Load meet the empty table.
    MDIMain broken;
    EXPECT_THROW(broken.Load(), platform::DbError);
}

}  // namespace

#include "MDIMainTest.moc"
