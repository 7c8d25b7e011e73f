// The pick list: what it lists, the keys it hands back, its filter rows, sorting
// and its messages. Each test drives the dialog the way a user would, through the
// modal-dialog service.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "framework/FrmResult.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

namespace {

// The first field is the row's key and gets no column of its own; the other five fill the columns
// in the order of Titles. An ID of 12 becomes the item key "A12".
const QString Query = QStringLiteral("Select ID, mName, mState, mNum, mDate, isOk from T_Pick Order by ID");
const QString Titles = QStringLiteral("品名|状态|数量|日期|合格");

class PickList : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // SQLite accepts type names of several words: DATE TEXT still has text affinity and YESNO
        // INTEGER integer affinity, so dates are kept as text and yes is stored as -1.
        Conn.execute(
            "CREATE TABLE T_Pick (ID INTEGER PRIMARY KEY AUTOINCREMENT, mName TEXT COLLATE NOCASE,"
            " mState TEXT COLLATE NOCASE, mNum REAL NOT NULL DEFAULT 0, mDate DATE TEXT,"
            " isOk YESNO INTEGER NOT NULL DEFAULT 0)");
        // The values are spread so that each filter leaves a different set: 布 is in rows 3 and 5,
        // 棉 in 3 and 15, AO marks 5, 12 and 20.
        const char* rows[] = {"(3,'棉布','IN',10,'2024-05-01',-1)", "(5,'麻布','AO',20,'2024-05-03',0)",
                              "(12,'丝绸','AO',30,'2024-06-01',0)", "(15,'棉麻','IN',40,'2024-06-02',-1)",
                              "(20,'化纤','AO',50,'2024-06-09',0)"};
        for (const char* r : rows)
            Conn.execute(QStringLiteral("insert into T_Pick (ID, mName, mState, mNum, mDate, isOk) values ") + r);
        // Leftovers from an imagined earlier pick. A test that later finds 0 and an empty text
        // knows the list has overwritten them.
        DlgResult = "old";
        DlgResultNo = 99;
        DlgCancel = false;
    }

    // Opens the pick list over the query and lets `drive` act in it.
    void pick(FrmResult& list, const QString& sql, std::function<void(FrmResult&)> drive) {
        // The handler runs while LoadDB is showing the dialog, so a drive may hold locals of the
        // test by reference. The cast relies on the name "FrmResult" being used by that class
        // alone.
        dialogs.on("FrmResult", [drive](QDialog& d) { drive(static_cast<FrmResult&>(d)); });
        // With no rows, or a query that fails, no dialog opens and drive is never called. Checks
        // inside it would then be skipped without a failure, so results that matter are better
        // checked after pick() as well.
        list.LoadDB(sql);
    }
    static QTreeWidgetItem* row(FrmResult& d, const QString& key) { return ModSub::FindListItem(d.ListView1, key); }
    static QStringList listed(FrmResult& d) {
        QStringList keys;
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
            keys << ModSub::ListItemKey(d.ListView1->topLevelItem(i));
        return keys;
    }
    // The key must be in the list at that moment: the row found is used without a null check, so a
    // mistyped or filtered-out key crashes the test.
    static void tick(FrmResult& d, const QString& key) { row(d, key)->setCheckState(0, Qt::Checked); }

    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessages messages;
};

TEST_F(PickList, TickedKeysComeBackAsNumbersOrAsTheyAre) {
    struct Case {
        bool asText;
        const char* result;
    };
    // The same three ticks give "12/15/20" as numbers and "12,15,20" as text; the separator
    // changes along with the treatment of the keys.
    const Case cases[] = {{false, "12/15/20"}, {true, "12,15,20"}};
    for (const Case& c : cases) {
        FrmResult list;
        list.ColHeaders(Titles);
        list.CheckBoxes(true);
        list.SelectedIsChar(c.asText);
        pick(list, Query, [](FrmResult& d) {
            EXPECT_TRUE(d.Check1->isVisible());
            for (const char* key : {"A12", "A15", "A20"}) tick(d, key);
            d.Command1->click();
        });
        EXPECT_FALSE(DlgCancel);
        EXPECT_EQ(DlgResult, c.result);
    }
    // IDs from the table have no leading zeros, so the static helper is called directly: as a
    // number "007" shrinks to "7", as text it stays whole.
    EXPECT_EQ(FrmResult::ChosenKeys({"007"}, false), "7");
    EXPECT_EQ(FrmResult::ChosenKeys({"007"}, true), "007");
}

TEST_F(PickList, WithoutCheckBoxesTheHighlightedRowGivesOneId) {
    FrmResult list;
    list.ColHeaders(Titles);
    pick(list, Query, [](FrmResult& d) {
        EXPECT_FALSE(d.Check1->isVisible());
        d.ListView1->setCurrentItem(row(d, "A12"));
        d.Command1->click();
    });
    // A single choice is reported twice, as a number and as text, and both must name the same row.
    EXPECT_EQ(DlgResultNo, 12);
    EXPECT_EQ(DlgResult, "12");
    EXPECT_FALSE(DlgCancel);
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmResult"});

    FrmResult again;
    again.ColHeaders(Titles);
    pick(again, Query, [](FrmResult& d) {
        QCoreApplication::processEvents();  // the list is laid out once shown
        const QRect at = d.ListView1->visualItemRect(row(d, "A15"));
        // The platform's order: a click, then the second press as a double click.
        QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(d.ListView1->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseRelease(d.ListView1->viewport(), Qt::LeftButton, {}, at.center());
    });
    EXPECT_EQ(DlgResultNo, 15);
}

TEST_F(PickList, OkWithNothingChosenKeepsTheListOpenAndCancelGivesUp) {
    FrmResult list;
    list.ColHeaders(Titles);
    list.CheckBoxes(true);
    // Visibility is noted inside the dialog, between OK and Cancel, because after pick() returns
    // the list is closed in either case.
    bool stillOpen = false;
    pick(list, Query, [&](FrmResult& d) {
        d.Command1->click();
        stillOpen = d.isVisible();
        d.Command2->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.texts(), QStringList{"没有选择项目！"});
    EXPECT_EQ(messages.last().title, "提示");
    // SetUp left false, 99 and "old" here, so these three values can only come from giving up the
    // list.
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(DlgResultNo, 0);
    EXPECT_EQ(DlgResult, "");
}

TEST_F(PickList, TheCloseBoxLeavesItCancelled) {
    FrmResult list;
    list.ColHeaders(Titles);
    list.CheckBoxes(true);
    pick(list, Query, [](FrmResult& d) {
        // A row is ticked first to show that closing the window drops a choice already made and
        // does not count as OK.
        tick(d, "A3");
        d.close();
    });
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(DlgResultNo, 0);
}

TEST_F(PickList, AnEmptyResultOrAFailingQueryShowsNoList) {
    struct Case {
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"Select ID, mName from T_Pick where ID=0", "没有找到所需的记录!"},
        {"Select ID, mName from NoSuchTable", "无法完成操作："},
    };
    for (const Case& c : cases) {
        messages.clear();
        // The case before leaves the flag true, so without this reset the second case would pass
        // even if LoadDB never set it.
        DlgCancel = false;
        FrmResult list;
        list.ColHeaders("品名");
        list.LoadDB(c.sql);
        // ASSERT rather than EXPECT, because last() below needs a message to be there.
        ASSERT_EQ(messages.shown().size(), 1u);
        // Only the start is compared, which leaves room for the details of the failure after
        // 无法完成操作：.
        EXPECT_TRUE(messages.last().text.startsWith(c.message)) << c.sql;
        EXPECT_TRUE(DlgCancel);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PickList, RowsWithoutAKeyAreLeftOutAndCellsShowFormatsRulesAndYesNo) {
    Conn.execute("insert into T_Pick (ID, mName) values (30, '空键')");
    FrmResult list;
    // The fourth part of a title is its format: 10 with 0.00 shows as "10.00". There are six
    // titles but only five fields after the key, so 宽 gets no column and appears only in the
    // filter's column list.
    list.ColHeaders("品名|状态|数量,80,1,0.00|日期,90,0,yyyy-mm-dd|合格|宽,1,2,3,4");
    // Rules count columns from 1 while item texts count from 0, so rule 2 turns up in text(1),
    // where IN reads 未审核.
    list.ColRule(2, "IN|未审核;AO|已审核");
    QStringList keys, cells, yesNoAsName;
    pick(list, "Select iif(ID=30, Null, ID), mName, mState, mNum, mDate, isOk from T_Pick Order by ID",
         [&](FrmResult& d) {
             keys = listed(d);
             const QTreeWidgetItem* first = row(d, "A3");
             for (int c = 0; c < 5; ++c) cells << first->text(c);
             EXPECT_EQ(d.ListView1->columnCount(), 5);
             EXPECT_EQ(d.Row(0)->mFind->Items().last(), "宽");  // offered, though no column
         });
    EXPECT_EQ(keys, (QStringList{"A3", "A5", "A12", "A15", "A20"}));
    EXPECT_EQ(cells, (QStringList{"棉布", "未审核", "10.00", "2024-05-01", "是"}));

    FrmResult own;
    own.ColHeaders("合格|合格");
    // The same field is selected twice, so any difference between the two cells comes from the
    // position alone.
    pick(own, "Select ID, isOk, isOk from T_Pick where ID=3", [&](FrmResult& d) {
        yesNoAsName << row(d, "A3")->text(0) << row(d, "A3")->text(1);
    });
    EXPECT_EQ(yesNoAsName, (QStringList{"True", "是"}));  // the first column shows its own text
}

TEST_F(PickList, KeysGivenBeforehandAreTickedAtEveryFilling) {
    FrmResult list;
    list.ColHeaders(Titles);
    list.CheckBoxes(true);
    // These are plain IDs without the "A" of the item keys; 3 and 5 tick the rows A3 and A5.
    list.CKItem("3,5");
    QStringList before, afterFilter;
    const auto ticked = [](FrmResult& d) {
        QStringList keys;
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i)
            if (d.ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
                keys << ModSub::ListItemKey(d.ListView1->topLevelItem(i));
        return keys;
    };
    pick(list, Query, [&](FrmResult& d) {
        before = ticked(d);
        d.Row(0)->mFind->setListIndex(0);  // 品名
        // 布 keeps just the rows 3 and 5. Changing the filter fills the list anew, so their ticks
        // must be set again from the given keys.
        d.Row(0)->txtFind->setText("布");
        afterFilter = ticked(d);
        d.Command1->click();
    });
    EXPECT_EQ(before, (QStringList{"A3", "A5"}));
    EXPECT_EQ(afterFilter, (QStringList{"A3", "A5"}));
    EXPECT_EQ(DlgResult, "3/5");
}

TEST_F(PickList, FilterRowsNarrowTheListByColumnOperatorAndValue) {
    struct Case {
        int column;  // position in the column list
        const char* op;
        const char* value;
        QStringList keys;
    };
    // The date case is written with slashes while the table has dashes. Compared as plain text,
    // "-" sorts before "/", so every stored date would pass and all five rows would stay; only a
    // converted value leaves A3 and A5.
    const Case cases[] = {
        {0, "=", "棉", {"A3", "A15"}},  // "=" on text keeps what contains it
        {2, ">=", "30", {"A12", "A15", "A20"}},
        {2, "<>", "20", {"A3", "A12", "A15", "A20"}},
        {3, "<=", "2024/05/03", {"A3", "A5"}},
        {0, "=", "", {"A3", "A5", "A12", "A15", "A20"}},  // an empty value adds no condition
    };
    FrmResult list;
    list.ColHeaders(Titles);
    pick(list, Query, [&](FrmResult& d) {
        const FrmResult::FilterRow* f = d.Row(0);
        // All cases share one filter row, so each also replaces the one before. The column is set
        // first because it decides what kind of box the value goes into.
        for (const Case& c : cases) {
            f->mFind->setListIndex(c.column);
            f->FindStyle->setCurrentText(c.op);
            f->txtFind->setText(c.value);
            EXPECT_EQ(listed(d), c.keys) << c.column << c.op << c.value;
            if (c.column == 3) EXPECT_EQ(f->txtFind->iType(), iTDB::DateBox);
        }
    });
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PickList, AColumnWithARuleIsFilteredByPickingItsTexts) {
    FrmResult list;
    list.ColHeaders(Titles);
    list.ColRule(2, "IN|未审核;AO|已审核");
    pick(list, Query, [&](FrmResult& d) {
        const FrmResult::FilterRow* f = d.Row(0);
        f->mFind->setListIndex(1);  // 状态
        EXPECT_EQ(f->txtFind->iType(), iTDB::DropDown);
        EXPECT_EQ(f->txtFind->Items(), (QStringList{"<全部>", "未审核", "已审核"}));
        EXPECT_EQ(f->txtFind->Text(), "<全部>");
        // Position 2 is 已审核, which has to be turned back into AO before it is compared with the
        // table; position 0 lifts the condition.
        f->txtFind->setListIndex(2);
        EXPECT_EQ(listed(d), (QStringList{"A5", "A12", "A20"}));
        f->txtFind->setListIndex(0);
        EXPECT_EQ(listed(d).size(), 5);
    });
}

TEST_F(PickList, FilterRowsAddUpToTheColumnsAndARemovedOneClosesTheGap) {
    FrmResult list;
    // Three columns allow three filter rows. The list opens with row 0, so two additions fill it
    // up and the third is refused with a message.
    list.ColHeaders("品名|状态|数量");
    pick(list, "Select ID, mName, mState, mNum from T_Pick Order by ID", [&](FrmResult& d) {
        d.butAdd->click();
        d.butAdd->click();
        EXPECT_EQ(d.RowIndexes(), (QList<int>{0, 1, 2}));
        EXPECT_TRUE(messages.shown().empty());
        d.butAdd->click();
        EXPECT_EQ(d.RowIndexes().size(), 3);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, "不能添加查询,超多列数");
        EXPECT_EQ(messages.last().title, AppTitle);
        EXPECT_FALSE(d.Row(0)->ButDel->isVisible());
        EXPECT_EQ(d.Row(2)->mFind->ListIndex(), -1);  // a new row names no column yet

        d.Row(1)->mFind->setListIndex(1);
        d.Row(1)->txtFind->setText("AO");
        d.Row(2)->mFind->setListIndex(0);
        d.Row(2)->txtFind->setText("丝");
        // AO alone would leave 5, 12 and 20, and 丝 alone only 12, so the conditions are joined by
        // "and".
        EXPECT_EQ(listed(d), QStringList{"A12"});  // both rows hold
        const int lineOfLast = [&] {
            int r, c, rs, cs;
            auto* grid = static_cast<QGridLayout*>(d.Frame1->layout());
            grid->getItemPosition(grid->indexOf(d.Row(2)->mFind), &r, &c, &rs, &cs);
            return r;
        }();
        EXPECT_EQ(lineOfLast, 2);

        d.Row(1)->ButDel->click();
        EXPECT_EQ(d.RowIndexes(), (QList<int>{0, 2}));
        EXPECT_EQ(listed(d), QStringList{"A12"});
        auto* grid = static_cast<QGridLayout*>(d.Frame1->layout());
        int r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(d.Row(2)->mFind), &r, &c, &rs, &cs);
        EXPECT_EQ(r, 1);
        d.Row(2)->txtFind->setText("");
        EXPECT_EQ(listed(d).size(), 5);
        d.butAdd->click();
        // The new row gets 3 and not the freed 1, so an index is not handed out again here.
        EXPECT_EQ(d.RowIndexes(), (QList<int>{0, 2, 3}));
    });
}

TEST_F(PickList, AHeaderClickSortsAscendingAndTheOrderStays) {
    FrmResult list;
    list.ColHeaders(Titles);
    pick(list, Query, [&](FrmResult& d) {
        QHeaderView* header = d.ListView1->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
        // The amounts rise with the IDs, so sorting by 数量 leaves the rows in the order of the
        // query.
        EXPECT_EQ(listed(d), (QStringList{"A3", "A5", "A12", "A15", "A20"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
        const QStringList byName = listed(d);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
        EXPECT_EQ(listed(d), byName);  // a second click does not turn it round
        // Choosing a filter fills the list again, and the order by name must survive that. The
        // query would give 麻布, 丝绸, 化纤; sorted they are 丝绸, 化纤, 麻布, so a lost order shows.
        d.Row(0)->mFind->setListIndex(1);
        d.Row(0)->txtFind->setText("AO");
        QStringList names;
        for (int i = 0; i < d.ListView1->topLevelItemCount(); ++i) names << d.ListView1->topLevelItem(i)->text(0);
        QStringList sortedNames = names;
        sortedNames.sort();
        EXPECT_EQ(names, sortedNames);
    });
}

TEST_F(PickList, SelectAllTicksEveryRow) {
    FrmResult list;
    list.ColHeaders(Titles);
    list.CheckBoxes(true);
    pick(list, Query, [](FrmResult& d) {
        d.Check1->click();
        d.Command1->click();
    });
    // The keys come back in the order of the list, joined by "/" because SelectedIsChar was not
    // set.
    EXPECT_EQ(DlgResult, "3/5/12/15/20");
}

TEST_F(PickList, RulesExistOnlyForTheColumns) {
    FrmResult list;
    // Before the titles are given there are no columns, so even column 1 is out of range. Five
    // titles then allow 1 to 5, and 6 throws again.
    EXPECT_THROW(list.ColRule(1, "x"), std::out_of_range);
    list.ColHeaders(Titles);
    EXPECT_EQ(list.ColRuleCount(), 5);
    EXPECT_NO_THROW(list.ColRule(5, "1|一"));
    EXPECT_THROW(list.ColRule(6, "x"), std::out_of_range);
    EXPECT_EQ(list.RuleToText(5, "1"), "一");
    EXPECT_EQ(list.TextToRule(5, "一"), "1");
}

}  // namespace
