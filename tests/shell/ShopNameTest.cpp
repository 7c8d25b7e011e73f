// The shop's name: set in the presets, stored in the database, printed at the
// head of the delivery note and read again at the next start; while the presets
// hold none, the settings file's name (or the built-in one) prints as before.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPrintCol.h"
#include "shell/FrmSysCoSet.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrintSel.h"
#include "tests/printing/PrintFixture.h"
#include "tests/stock/DeliveryNoteFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ShopNameTest : public delivery_note_test::DeliveryNoteTest {
protected:
    void SetUp() override {
        DeliveryNoteTest::SetUp();
        CoName.clear();
    }
    void TearDown() override {
        CoName.clear();
        DeliveryNoteTest::TearDown();
    }
    // What a new start reads: the settings file, then the presets.
    static void restart() {
        ShopTitle.clear();
        ShopName.clear();
        CoName.clear();
        ModStart::ReadSettings();
        Module1::LoadSysSet();
    }
    // The summary note of a small delivery (written at the first call), as text.
    QString printedNote() {
        if (delivery_ == 0) {
            delivery_note_test::NoteLine line;
            line.codes = {{40, 2}};
            delivery_ = addDelivery({}, {line});
        }
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        dialogs.on("FrmOutStockPrintSel",
                   [](QDialog& d) { static_cast<stock::FrmOutStockPrintSel&>(d).Command1_Click(); });
        dialogs.on("FrmPrintCol", [](QDialog& d) {
            auto& chooser = static_cast<printing::FrmPrintCol&>(d);
            if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
            chooser.Command1_Click();
        });
        const QString pdf = folder() + "/note.pdf";
        printers.printTo(pdf);
        EXPECT_TRUE(stock::PrintDeliveryNote(nullptr, delivery_, true));
        return printing_tests::pdfText(pdf);
    }
    static void setName(const QString& name) {
        FrmSysCoSet dialog;
        dialog.txtShopTitle->setText(name);
        dialog.cmdOK->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    platform::ScriptedMessages messages_;
    qint64 delivery_ = 0;
};

TEST_F(ShopNameTest, NameSetInThePresetsHeadsTheDeliveryNoteAndSurvivesARestart) {
    ModStart::WriteIni("Setting", "ShopTitle", QStringLiteral("旧名布店"), IniFile);
    restart();
    EXPECT_TRUE(printedNote().contains(QStringLiteral("旧名布店(送货单)")));

    setName(QStringLiteral("锦华布行"));
    EXPECT_EQ(Conn.scalar("Select ShopTitle from sysSet").toString(), QStringLiteral("锦华布行"));
    EXPECT_EQ(ShopTitle, QStringLiteral("锦华布行"));
    EXPECT_EQ(ShopName, QStringLiteral("锦华布行"));
    restart();
    EXPECT_EQ(ShopTitle, QStringLiteral("锦华布行"));
    EXPECT_EQ(ShopName, QStringLiteral("锦华布行"));
    const QString note = printedNote();
    EXPECT_TRUE(note.contains(QStringLiteral("锦华布行(送货单)"))) << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("旧名布店")));
    // The dialog shows the stored name again.
    FrmSysCoSet again;
    EXPECT_EQ(again.txtShopTitle->text(), QStringLiteral("锦华布行"));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(ShopNameTest, WithoutAStoredNameTheSettingsFileNamesTheShop) {
    const struct {
        QString stored, iniTitle, iniName, title, name;
    } cases[] = {
        {QString(), QString(), QString(), QStringLiteral("泓岚布料店"), QStringLiteral("泓岚布料店")},
        {QString(), QStringLiteral("旧名布店"), QStringLiteral("旧名布行"), QStringLiteral("旧名布店"),
         QStringLiteral("旧名布行")},
        {QStringLiteral("   "), QStringLiteral("旧名布店"), QString(), QStringLiteral("旧名布店"),
         QStringLiteral("泓岚布料店")},
        {QStringLiteral("锦华布行"), QStringLiteral("旧名布店"), QStringLiteral("旧名布行"),
         QStringLiteral("锦华布行"), QStringLiteral("锦华布行")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + "/" + c.iniTitle.toStdString());
        Conn.execute("Update sysSet set ShopTitle=?", {c.stored});
        ModStart::WriteIni("Setting", "ShopTitle", c.iniTitle, IniFile);
        ModStart::WriteIni("Setting", "ShopName", c.iniName, IniFile);
        restart();
        EXPECT_EQ(ShopTitle, c.title);
        EXPECT_EQ(ShopName, c.name);
        // An empty box says which name prints instead.
        FrmSysCoSet dialog;
        EXPECT_EQ(dialog.txtShopTitle->text(), c.stored);
        EXPECT_EQ(dialog.txtShopTitle->placeholderText(), c.iniTitle.isEmpty() ? QStringLiteral("泓岚布料店")
                                                                                 : c.iniTitle);
    }
}

// A database made before the name joined the presets: it starts with the
// settings file's name, and the first save of the presets stores the name.
TEST_F(ShopNameTest, OlderDatabaseWithoutTheNameFieldTakesItAtTheFirstSave) {
    Conn.executeScript(
        "CREATE TABLE old_set AS SELECT DpSkInfo, CoAddress, CoTel, CoFax, SMIsTotal, IsSPJg FROM sysSet;"
        "DROP TABLE sysSet; ALTER TABLE old_set RENAME TO sysSet;");
    Conn.execute("Update sysSet set CoTel='0575-1'");
    restart();
    EXPECT_EQ(ShopTitle, QStringLiteral("泓岚布料店"));
    EXPECT_EQ(CoTel, "0575-1");

    setName(QStringLiteral("锦华布行"));
    EXPECT_EQ(Conn.scalar("Select ShopTitle from sysSet").toString(), QStringLiteral("锦华布行"));
    EXPECT_EQ(Conn.scalar("Select CoTel from sysSet").toString(), "0575-1");
    restart();
    EXPECT_EQ(ShopTitle, QStringLiteral("锦华布行"));
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
