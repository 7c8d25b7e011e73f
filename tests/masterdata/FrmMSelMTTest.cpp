// "选择材料": search by name and spec, tick, confirm.
#include "core/Globals.h"
#include "masterdata/FrmMSelMT.h"
#include "platform/MessageService.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QTreeWidget>

namespace {

// Runs against the program folder that the base fixture sets up. SetUp fills the material table,
// then builds and shows a new dialog, so each test starts with an open dialog and no search done
// yet.
class FrmMSelMTTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Three of the four names contain 府绸 and one spec holds an apostrophe. The ids have gaps,
        // so a result such as 7,12 can't be mistaken for row numbers.
        const struct {
            int id;
            const char* name;
            const char* spec;
            const char* unit;
        } fabrics[] = {{7, "府绸", "40S", "米"}, {12, "府绸", "60S", "码"}, {15, "卡其", "20S", "米"},
                       {21, "涤纶府绸", "O'Neil", "公斤"}};
        for (const auto& f : fabrics)
            Conn.execute("insert into BS_Material (ID, mSort, mName, mSpec, Unit, InUnit) values (?, '棉布', ?, ?, ?, ?)",
                         {f.id, QString::fromUtf8(f.name), QString::fromUtf8(f.spec), QString::fromUtf8(f.unit),
                          QString::fromUtf8(f.unit)});
        // Both globals get the opposite of what a newly opened dialog must leave in them. The
        // first test can then tell that opening resets them.
        DlgResult = "old";
        DlgCancel = false;
        dialog = std::make_unique<FrmMSelMT>();
        dialog->show();
    }
    void TearDown() override {
        // The dialog goes first, so it doesn't outlive what the base fixture takes down.
        dialog.reset();
        ProgramFolderTest::TearDown();
    }
    // Turns each row into name|spec|unit in display order, so one comparison checks content, order
    // and row count together.
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog->ListView1->topLevelItem(i);
            out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
        }
        return out;
    }
    // Finds rows by the spec column because names repeat: 府绸 stands on both the 40S and the 60S
    // row. A spec that isn't listed ticks nothing.
    void tick(const QString& spec) {
        for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i)
            if (dialog->ListView1->topLevelItem(i)->text(1) == spec)
                dialog->ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    platform::ScriptedMessages messages;
    std::unique_ptr<FrmMSelMT> dialog;
};

TEST_F(FrmMSelMTTest, OpensWithoutTheCodeAndWithNameSpecAndUnitColumns) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择材料"));
    // This says something only because SetUp has shown the dialog: in Qt a child of a hidden
    // window reports itself as not visible whatever its own setting.
    EXPECT_FALSE(dialog->txtCode->isVisible());
    EXPECT_EQ(dialog->ListView1->headerItem()->text(0), QStringLiteral("材料名称"));
    EXPECT_EQ(dialog->ListView1->headerItem()->text(1), QStringLiteral("规格"));
    EXPECT_EQ(dialog->ListView1->headerItem()->text(2), QStringLiteral("单位"));
    EXPECT_EQ(DlgResult, QString());
    EXPECT_TRUE(DlgCancel);
}

TEST_F(FrmMSelMTTest, SearchesByNameAndSpecOfTheCatalogue) {
    // Both fields are still empty, so the search is refused with a message and the list stays
    // empty.
    dialog->cmdFind_Click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("请输入查询条件!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_TRUE(rows().isEmpty());

    // Both fields match on a part of the text, and an empty one doesn't restrict the search: 6
    // with 府绸 leaves just 60S. O'N has to reach the database as plain data, since its quote would
    // otherwise end an SQL string.
    const struct {
        const char* name;
        const char* spec;
        QStringList found;
    } cases[] = {
        {"府绸", "", {"府绸|40S|米", "府绸|60S|码", "涤纶府绸|O'Neil|公斤"}},
        {"府绸", "6", {"府绸|60S|码"}},
        {"", "O'N", {"涤纶府绸|O'Neil|公斤"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        dialog->txtName->setText(QString::fromUtf8(c.name));
        dialog->txtSpec->setText(QString::fromUtf8(c.spec));
        dialog->cmdFind_Click();
        EXPECT_EQ(rows(), c.found);
    }

    // Nothing found: the routine's message, and an empty list.
    messages.clear();
    // The last case left one row in the list, so the empty list below shows that a search without
    // hits clears the earlier result.
    dialog->txtName->setText("丝绸");
    dialog->txtSpec->setText("");
    dialog->cmdFind_Click();
    EXPECT_EQ(messages.texts(), QStringList{"没有找到所需的记录!"});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FrmMSelMTTest, TheTickedFabricsComeBackInListOrder) {
    dialog->txtName->setText("府绸");
    dialog->cmdFind_Click();

    messages.clear();
    dialog->cmdOK_Click();
    EXPECT_EQ(messages.texts(), QStringList{"请先选择材料项目!"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(DlgCancel);

    // Ticked in reverse: 60S has id 12 and 40S has id 7, yet the result must read 7,12. The order
    // comes from the list, not from the ticking.
    tick("60S");
    tick("40S");
    // A look at the dialog for a person, when FABRIC_SCREENSHOT_DIR names a folder.
    if (const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog->grab().save(QDir(dir).filePath("material-select.png"));
    dialog->cmdOK_Click();
    EXPECT_EQ(DlgResult, QStringLiteral("7,12"));
    EXPECT_FALSE(DlgCancel);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FrmMSelMTTest, SelectAllTicksAndClearsEveryRowAndCancelReturnsNothing) {
    dialog->txtName->setText("府绸");
    dialog->cmdFind_Click();
    // A click switches the box on and ticks the three rows found. Id 15 is missing from the result
    // because 卡其 wasn't among the hits.
    dialog->chkAll->click();
    dialog->cmdOK_Click();
    EXPECT_EQ(DlgResult, QStringLiteral("7,12,21"));

    // The confirmed OK filled DlgResult. The same dialog object is shown again rather than a new
    // one built, so the globals are put back by hand to their opening values.
    DlgResult.clear();
    DlgCancel = true;
    dialog->show();
    dialog->chkAll->click();  // cleared: no tick left
    messages.clear();
    dialog->cmdOK_Click();
    EXPECT_EQ(messages.texts(), QStringList{"请先选择材料项目!"});
    dialog->cmdCancel_Click();
    EXPECT_EQ(DlgResult, QString());
    EXPECT_TRUE(DlgCancel);
}

}  // namespace
