// The company presets: texts and switches stored as typed and loaded back into the
// globals, the logo kept in the database and in the printed logo file, and a failed
// logo save that stores nothing.
#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/FrmSelImage.h"
#include "masterdata/ImgCtl.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/CompanyPresets.h"
#include "shell/FrmSysCoSet.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the presets dialog through its own widgets and then compares the sysSet row, the globals,
// the SysLogoImage table and the logo file on disk. The fixture loads the presets into the globals
// before a test opens a dialog. Opening the dialog already has an effect: it writes a stored logo
// that can be shown to LogoFile, so a test that needs one stores it first. Modal pickers are
// answered by handlers queued beforehand, and messages are collected, so a test can require that
// none appeared.
class PresetsTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        LogoFile = QDir(AppPath).filePath("SysLogo.jpg");
        Module1::LoadSysSet();
    }
    void TearDown() override {
        // SetUp points LogoFile into this test's program folder, so the path is dropped before the
        // base class ends the test.
        LogoFile.clear();
        ProgramFolderTest::TearDown();
    }

    // A small picture file; each colour gives other bytes.
    QString picture(const QString& name, Qt::GlobalColor color) {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(pictures_.path()).filePath(name);
        // A Qt without a JPEG writer is reported here, not later as a puzzling difference in
        // bytes.
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        // An unreadable file gives an empty array, so comparing two results means something only
        // while one of the files is known to hold data.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariant storedLogo() { return Conn.scalar("Select LogoImage from SysLogoImage"); }
    // Tells a row that holds NULL from a table without a row, which a null storedLogo() does not
    // settle.
    int logoRows() { return Conn.scalar("Select Count(*) from SysLogoImage").toInt(); }
    void storeLogo(const QString& file) {
        // Adds a row and replaces none; storedLogo() reads without a Where, so the table should be
        // empty before this.
        Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {bytesOf(file)});
    }
    // A column name cannot be bound as a parameter, so it is pasted into the statement; pass fixed
    // names only.
    QVariant stored(const char* field) { return Conn.scalar(QStringLiteral("Select %1 from sysSet").arg(field)); }

    QTemporaryDir pictures_;
    platform::ScriptedMessages messages_;
};

TEST_F(PresetsTest, TextsAndSwitchesAreStoredAsTypedAndRefreshTheGlobals) {
    // The first case has quotes, line breaks and Chinese text, which would upset SQL glued
    // together from strings. The second empties every text and swaps both switches, so it also
    // shows that old values are overwritten.
    const struct {
        QString address, tel, fax, side;
        bool merged, half;
    } cases[] = {
        {QStringLiteral("杭州市'四季青'路 8 号\n二楼"), QStringLiteral("0571-1234'5"), QStringLiteral("传真 \"1\""),
         QStringLiteral("第一联:存根\n第二联:客户"), true, false},
        {QString(), QString(), QString(), QString(), false, true},
    };
    for (const auto& c : cases) {
        FrmSysCoSet dialog;
        dialog.txtCoAddress->setPlainText(c.address);
        dialog.txtCoTel->setText(c.tel);
        dialog.txtCoFax->setText(c.fax);
        dialog.txtDpSkInfo->setPlainText(c.side);
        dialog.chkSMIsTotal->setChecked(c.merged);
        dialog.chkIsSPJg->setChecked(c.half);
        dialog.cmdOK->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);

        EXPECT_EQ(stored("CoAddress").toString(), c.address);
        EXPECT_EQ(stored("CoTel").toString(), c.tel);
        EXPECT_EQ(stored("CoFax").toString(), c.fax);
        EXPECT_EQ(stored("DpSkInfo").toString(), c.side);
        // A checked box is stored as -1, the True of Access and Visual Basic, so a comparison with
        // 1 would fail.
        EXPECT_EQ(stored("SMIsTotal").toInt(), c.merged ? -1 : 0);
        EXPECT_EQ(stored("IsSPJg").toInt(), c.half ? -1 : 0);
        EXPECT_EQ(CoAddress, c.address);
        EXPECT_EQ(CoTel, c.tel);
        EXPECT_EQ(CoFax, c.fax);
        EXPECT_EQ(DpSkInfo, c.side);
        EXPECT_EQ(SMIsTotal, c.merged);
        EXPECT_EQ(IsSPJg, c.half);

        // What the program loads at the next start is what was typed.
        CoAddress.clear();
        // Both globals are given wrong values first; the checks after LoadSysSet can then pass
        // only if it read the database again.
        SMIsTotal = !c.merged;
        Module1::LoadSysSet();
        EXPECT_EQ(CoAddress, c.address);
        EXPECT_EQ(SMIsTotal, c.merged);
        // And the dialog shows it again.
        FrmSysCoSet again;
        EXPECT_EQ(again.txtCoAddress->toPlainText(), c.address);
        EXPECT_EQ(again.chkIsSPJg->isChecked(), c.half);
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(PresetsTest, DialogHasItsTabsAndCaptions) {
    FrmSysCoSet dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("软件预设"));
    // The captions below are read by index, so a different number of tabs ends the test here.
    ASSERT_EQ(dialog.SSTab1->count(), 4);
    EXPECT_EQ(dialog.SSTab1->tabText(0), QStringLiteral("公司信息"));
    EXPECT_EQ(dialog.SSTab1->tabText(1), QStringLiteral("公司标志"));
    EXPECT_EQ(dialog.SSTab1->tabText(2), QStringLiteral("单据打印说明"));
    EXPECT_EQ(dialog.SSTab1->tabText(3), QStringLiteral("细码/颜色设置"));
    EXPECT_EQ(dialog.chkSMIsTotal->text(), QStringLiteral("仓库细码汇总合并(仓库不区分细码)"));
    EXPECT_EQ(dialog.chkIsSPJg->text(), QStringLiteral("半加工(进货单入毛胚,仓库:不区分颜色,缸号)"));
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("确定(&OK)"));
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("取消(&C)"));
}

// The address and the delivery-note text take Tab as a move to the next box, as
// every other box does: no tab character is typed into them (it would print).
TEST_F(PresetsTest, TabInTheLongTextsMovesOn) {
    FrmSysCoSet dialog;
    dialog.show();
    // Only a widget in the active window becomes the focusWidget. Without this the last check
    // would pass even if Tab did nothing.
    QApplication::setActiveWindow(&dialog);
    for (QPlainTextEdit* box : {dialog.txtCoAddress, dialog.txtDpSkInfo}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // A box on a hidden tab page cannot take the focus, so the page that contains it is
        // brought to the front first.
        for (int i = 0; i < dialog.SSTab1->count(); ++i)
            if (dialog.SSTab1->widget(i)->isAncestorOf(box)) dialog.SSTab1->setCurrentIndex(i);
        box->setFocus();
        box->setPlainText(QStringLiteral("中山路1号"));
        // The event carries the tab character as a real key press does; a box that took Tab as
        // text would insert it.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(box, &tab);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("中山路1号"));
        EXPECT_NE(QApplication::focusWidget(), box);
    }
}

TEST_F(PresetsTest, PickedLogoIsStoredAndWrittenForPrinting) {
    ASSERT_EQ(logoRows(), 0);  // the template has no logo row: OK adds it
    const QString red = picture("red.jpg", Qt::red);
    platform::ScriptedDialogs dialogs;
    // Handlers queued under one name are used in order: the first click on cmdSelPic picks the red
    // picture, the second meets the cancel below.
    dialogs.on("FrmSelImage", [&](QDialog& d) {
        auto& picker = static_cast<FrmSelImage&>(d);
        picker.PreviewFile(red);
        picker.okClicked();
    });
    dialogs.on("FrmSelImage", [](QDialog& d) { static_cast<FrmSelImage&>(d).cancelClicked(); });

    FrmSysCoSet dialog;
    EXPECT_EQ(dialog.PendingLogo(), QString());
    dialog.cmdSelPic->click();
    EXPECT_EQ(dialog.PendingLogo(), red);
    EXPECT_EQ(dialog.LogoPict->ImageSourcePath(), red);
    dialog.cmdSelPic->click();  // a cancelled picker keeps the picked logo
    EXPECT_EQ(dialog.PendingLogo(), red);
    dialog.cmdOK->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(logoRows(), 1);
    EXPECT_EQ(storedLogo().toByteArray(), bytesOf(red));
    // The printed file has the same bytes as the picked one: the picture is copied, not encoded
    // again.
    EXPECT_EQ(bytesOf(LogoFile), bytesOf(red));

    // The next opening shows the stored logo, and OK without a change keeps it.
    FrmSysCoSet again;
    // The pending logo is now the printed file itself, no longer the picked path. OK must leave
    // the stored bytes alone even when its source is that file.
    EXPECT_EQ(again.PendingLogo(), LogoFile);
    again.cmdOK->click();
    EXPECT_EQ(storedLogo().toByteArray(), bytesOf(red));
    EXPECT_EQ(logoRows(), 1);
}

TEST_F(PresetsTest, ClearedLogoStoresNullAndRemovesThePrintedLogo) {
    // Stored before the dialog is built, because the dialog reads the logo and writes LogoFile
    // while opening.
    storeLogo(picture("blue.jpg", Qt::blue));
    FrmSysCoSet dialog;
    ASSERT_TRUE(QFile::exists(LogoFile));
    EXPECT_EQ(dialog.PendingLogo(), LogoFile);
    dialog.cmdDelPic->click();
    EXPECT_EQ(dialog.PendingLogo(), QString());
    EXPECT_TRUE(QFile::exists(LogoFile));  // nothing happens before OK
    dialog.cmdOK->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_TRUE(storedLogo().isNull());
    // Clearing keeps the row and sets its picture to NULL; it does not delete the row.
    EXPECT_EQ(logoRows(), 1);
    EXPECT_FALSE(QFile::exists(LogoFile));
    FrmSysCoSet again;
    EXPECT_EQ(again.PendingLogo(), QString());
}

// A stored logo that cannot be shown (damaged, or refused by the reader) shows as
// no logo; OK without touching the logo keeps it stored as it was.
TEST_F(PresetsTest, AStoredLogoThatCannotBeShownIsKeptByOk) {
    const QByteArray logos[] = {QByteArray("no picture at all"),
                                picture_bytes::hostile(picture_bytes::Hostile::CommentsAfterStart)};
    for (const QByteArray& logo : logos) {
        // Each round starts with an empty table, so storedLogo() cannot return the previous
        // round's bytes.
        Conn.execute("Delete from SysLogoImage");
        Conn.execute("Insert into SysLogoImage (LogoImage) values (?)", {logo});
        FrmSysCoSet dialog;
        EXPECT_TRUE(dialog.LogoPict->Picture().isNull());
        EXPECT_FALSE(QFile::exists(LogoFile));
        // Changing another field proves that OK really saved; otherwise an untouched logo would
        // say nothing.
        dialog.txtCoTel->setText(QStringLiteral("0571-7"));
        dialog.cmdOK->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored("CoTel").toString(), QStringLiteral("0571-7"));
        EXPECT_EQ(storedLogo().toByteArray(), logo);
        EXPECT_FALSE(QFile::exists(LogoFile));
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(PresetsTest, CancelStoresNothingTheLogoIncluded) {
    const QString blue = picture("blue.jpg", Qt::blue);
    storeLogo(blue);
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSelImage", [&](QDialog& d) {
        auto& picker = static_cast<FrmSelImage&>(d);
        // The picture is made only when the picker opens, and it differs from the stored blue one,
        // so a logo kept by mistake would show in the bytes.
        picker.PreviewFile(picture("green.jpg", Qt::green));
        picker.okClicked();
    });
    FrmSysCoSet dialog;
    dialog.PickLogo();
    dialog.txtCoTel->setText(QStringLiteral("999"));
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(storedLogo().toByteArray(), bytesOf(blue));
    // The file was written from the blue logo when the dialog opened; picking green must not touch
    // it before OK.
    EXPECT_EQ(bytesOf(LogoFile), bytesOf(blue));
    EXPECT_NE(stored("CoTel").toString(), QStringLiteral("999"));
}

// The picked picture is gone by the time OK is pressed: the logo cannot be
// stored, so neither are the presets; the dialog stays open.
TEST_F(PresetsTest, FailedLogoSaveStoresNothingAndIsReported) {
    const QString blue = picture("blue.jpg", Qt::blue);
    storeLogo(blue);
    const QString vanishing = picture("gone.jpg", Qt::yellow);
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSelImage", [&](QDialog& d) {
        auto& picker = static_cast<FrmSelImage&>(d);
        picker.PreviewFile(vanishing);
        picker.okClicked();
    });
    const QString addressBefore = stored("CoAddress").toString();
    FrmSysCoSet dialog;
    dialog.PickLogo();
    // Removed after the picker has accepted it and before OK, so the failure falls in the save and
    // not in the choice.
    ASSERT_TRUE(QFile::remove(vanishing));
    dialog.txtCoAddress->setPlainText(QStringLiteral("新地址"));
    // The opposite of the current value, so that a half-finished save would show up in the IsSPJg
    // global.
    dialog.chkIsSPJg->setChecked(!IsSPJg);
    // Still the old value: the check box does not write to the global until OK stores the presets.
    const bool halfBefore = IsSPJg;
    dialog.cmdOK->click();

    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages_.shown().size(), 1u);
    // Only the fixed opening of the message is compared.
    EXPECT_TRUE(messages_.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_EQ(messages_.last().title, QStringLiteral("提示"));
    EXPECT_EQ(stored("CoAddress").toString(), addressBefore);
    // The globals must stay in step with the database, so a failed save may not refresh them
    // either.
    EXPECT_EQ(CoAddress, addressBefore);
    EXPECT_EQ(IsSPJg, halfBefore);
    EXPECT_EQ(storedLogo().toByteArray(), bytesOf(blue));
    EXPECT_EQ(bytesOf(LogoFile), bytesOf(blue));
}

}  // namespace
