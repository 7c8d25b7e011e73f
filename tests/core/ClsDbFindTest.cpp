/*
 * Checks how clsDb turns filled find boxes into a Where condition and how it fills a list view
 * from a recordset. The find tests put text in iTDB boxes, compare the exact condition from
 * GetFormSQL, GetSQL or GetArraySQL, and in several tests run it on IN_Stock to see which rows
 * come back. The list tests work on T_Bind and need the headers set first, because the columns
 * take their keys and formats from them. Both fixtures run BoundFormTest::SetUp before their own,
 * since it makes the form and the table they build on.
 */
#include "tests/core/ClsDbFixture.h"

#include "core/FormHelpers.h"
#include "platform/MessageService.h"

#include <QTreeWidget>

namespace {

// The purchase find dialog: number, a date range and the state.
class FindDialogTest : public BoundFormTest {
protected:
    // The order of the addBox calls matters: the conditions are joined in this order, and the
    // tests compare the whole string.
    void SetUp() override {
        BoundFormTest::SetUp();
        // This box keeps its default findstyle, which the first test shows to be a like search.
        number = addBox("mPNo");
        from = addBox("MakeDate", iTDB::DateValue, iTDB::DateBox);
        // Two boxes share MakeDate to make a range: findstyle 6 gives >= and 7 gives <=.
        from->setfindstyle(6);
        to = addBox("MakeDate", iTDB::DateValue, iTDB::DateBox);
        to->setfindstyle(7);
        state = addBox("mState", iTDB::TextValue, iTDB::DropDown);
        state->setComboStyle(iTDB::ListOnly);
        // Pairs of stored code and shown text. Picking 已审核 therefore searches for 'AO'.
        state->setShowRule("IN|未审核;AO|已审核");
        state->setfindstyle(2);
        // <全部> has no pair in the rule; while it is selected, this drop-down adds no condition.
        for (const char* item : {"<全部>", "未审核", "已审核"}) state->AddItem(QString::fromUtf8(item));
        state->setListIndex(0);
    }
    // Runs a condition as the list would and returns the numbers found. An empty condition leaves
    // out the Where, so all rows come back; the fixed order lets callers compare whole lists.
    QStringList numbersFound(const QString& where) {
        platform::Recordset found;
        found.open("Select * from IN_Stock" + (where.isEmpty() ? QString() : " Where " + where) + " Order by mPNo",
                   Conn);
        QStringList numbers;
        for (; !found.eof(); found.moveNext()) numbers << found.text("mPNo");
        return numbers;
    }
    iTDB *number = nullptr, *from = nullptr, *to = nullptr, *state = nullptr;
};

TEST_F(FindDialogTest, FilledBoxesGiveOneConditionJoinedInControlOrder) {
    // Two rows must drop out: RK120601002 because its state is IN, and RK120531001 because it
    // neither contains RK1206 nor falls on or after 1 June.
    Conn.execute(
        "insert into IN_Stock (mPNo, MakeDate, mState) values"
        " ('RK120601001', '2012-06-01', 'AO'), ('RK120601002', '2012-06-02', 'IN'),"
        " ('RK120531001', '2012-05-31', 'AO'), ('RK120602003', '2012-06-02', 'AO')");
    number->setText("RK1206");
    // Typed without leading zeros on purpose: the condition must still hold 2012/06/01.
    from->setText("2012-6-1");
    state->setText("已审核");
    const QString where = db.GetFormSQL();
    EXPECT_EQ(where, "mPNo like '%RK1206%' ESCAPE '\\' and MakeDate >= #2012/06/01# and mState = 'AO'");
    EXPECT_EQ(numbersFound(where), (QStringList{"RK120601001", "RK120602003"}));
}

// A typed value finds what holds it as typed, the same rows through SQL and through
// the recordset's filter: its %, _, * and ? are no wildcards.
TEST_F(FindDialogTest, TypedWildcardsMatchThemselvesInSqlAndInTheFilter) {
    // The rows include near misses that a live wildcard would let in: an unescaped 50% would also
    // find 5000, and an unescaped _ would find every row. A8 holds a backslash, the escape
    // character itself.
    Conn.execute(
        "insert into IN_Stock (mPNo, Supplier) values ('A1', '50%'), ('A2', '5000'), ('A3', 'a_b'), ('A4', 'axb'),"
        " ('A5', 'a*b'), ('A6', 'a?b'), ('A7', 'aab'), ('A8', 'c\\d')");
    iTDB* supplier = addBox("Supplier");
    // With findstyle 0 a box gives no condition, which leaves Supplier as the only one.
    number->setfindstyle(0);
    from->setfindstyle(0);
    state->setListIndex(0);
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"50%", {"A1"}}, {"_", {"A3"}}, {"a*b", {"A5"}}, {"?", {"A6"}}, {"c\\d", {"A8"}}, {"ab", {"A7"}},
    };
    platform::Recordset all;
    all.open("Select * from IN_Stock Order by mPNo", Conn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        supplier->setText(QString::fromUtf8(c.typed));
        const QString where = db.GetFormSQL();
        EXPECT_EQ(numbersFound(where), c.found);
        // The recordset stays open for all cases, so each filter has to replace the last one
        // rather than narrow it: A3 must appear right after a filter that showed only A1.
        all.setFilter(where);
        QStringList filtered;
        for (all.moveFirst(); !all.eof(); all.moveNext()) filtered << all.text("mPNo");
        EXPECT_EQ(filtered, c.found);
    }
}

// Control characters typed or pasted into a find box are dropped: a NUL once cut
// the statement short and showed its text in an engine error.
TEST_F(FindDialogTest, ControlCharactersTypedInAFindBoxAreDropped) {
    // The second row shows a lost condition: without a Where, A2 would be found too.
    Conn.execute("insert into IN_Stock (mPNo, Supplier) values ('A1', 'abc'), ('A2', 'xyz')");
    iTDB* supplier = addBox("Supplier");
    number->setfindstyle(0);
    from->setfindstyle(0);
    // Each text comes down to abc. The escape character stands in a literal of its own because a
    // hex escape takes in every hex digit after it, and a, b and c are hex digits.
    for (const QString& typed : {QStringLiteral("a") + QChar(0) + QStringLiteral("bc"), QStringLiteral("ab\tc\r\n"),
                                 QStringLiteral("\x1b") + QStringLiteral("abc")}) {
        supplier->setText(typed);
        const QString where = db.GetFormSQL();
        EXPECT_EQ(where, "Supplier like '%abc%' ESCAPE '\\'");
        EXPECT_EQ(numbersFound(where), QStringList{"A1"});
    }
}

TEST_F(FindDialogTest, NothingFilledGivesNoConditionAndTheListShowsEverything) {
    EXPECT_EQ(state->Text(), QStringLiteral("<全部>"));
    EXPECT_EQ(db.GetFormSQL(), QString());
    // Blanks alone count as empty, so no like '%   %' is built.
    number->setText("   ");
    EXPECT_EQ(db.GetFormSQL(), QString());
}

TEST_F(FindDialogTest, OnlyTheTickedSideOfADateRangeCounts) {
    to->setText("2012/06/30");
    EXPECT_EQ(db.GetFormSQL(), "MakeDate <= #2012/06/30#");
}

TEST_F(FindDialogTest, AQuotedNameRoundTripsThroughSaveAndFind) {
    iTDB* supplier = addBox("Supplier");
    // Saving needs an open recordset, unlike the searches above, which use the boxes alone.
    open("Select * from IN_Stock");
    supplier->setText("O'Brien's 布行");
    number->setText("RK0001");
    from->setText("2012/06/01");
    state->setText("");
    ASSERT_TRUE(db.SaveDB(true, 0));
    // EditID names the row just saved, so the check reads the stored text without going through a
    // find condition.
    EXPECT_EQ(Conn.scalar("Select Supplier from IN_Stock where ID=?", {db.EditID}).toString(),
              QStringLiteral("O'Brien's 布行"));

    // The boxes still hold the saved values; they are emptied so that only Supplier is searched.
    number->setText("");
    from->setText("");
    state->setListIndex(0);
    supplier->setText("O'Brien's");
    const QString where = db.GetFormSQL();
    EXPECT_EQ(where, "Supplier like '%O''Brien''s%' ESCAPE '\\'");
    EXPECT_EQ(numbersFound(where), QStringList{"RK0001"});
}

// Runs GetSQL on one box at a time. The rows show the findstyles 1 like, 2 =, 3 <>, 4 > and 6 >=,
// while 0 and 9 give nothing. Number and yes/no values are rebuilt from the text instead of
// copied: 12abc becomes 12, and "1 or 1=1" in a yes/no field becomes -1.
TEST(FindConditionTest, EachBoxGivesItsOwnCondition) {
    const struct {
        const char* name;
        int fType;
        int iType;
        int findstyle;
        const char* rule;
        const char* text;
        // Empty means that the box must add no condition at all.
        const char* condition;
    } cases[] = {
        {"plain box holding <全部> is a value", iTDB::TextValue, iTDB::TextBox, 2, "", "<全部>", "f = '<全部>'"},
        {"quote doubled", iTDB::TextValue, iTDB::TextBox, 2, "", "it's", "f = 'it''s'"},
        {"like wraps in %", iTDB::TextValue, iTDB::TextBox, 1, "", "棉", "f like '%棉%' ESCAPE '\\'"},
        {"typed wildcards escaped", iTDB::TextValue, iTDB::TextBox, 1, "", "5%_*?\\", "f like '%5\\%\\_\\*\\?\\\\%' ESCAPE '\\'"},
        {"leading number", iTDB::NumberValue, iTDB::TextBox, 2, "", "12abc", "f = 12"},
        {"no number is 0", iTDB::NumberValue, iTDB::TextBox, 2, "", "abc", "f = 0"},
        {"decimal", iTDB::NumberValue, iTDB::TextBox, 4, "", "0.5", "f > 0.5"},
        {"rule text as code", iTDB::TextValue, iTDB::DropDown, 2, "IN|未审核;AO|已审核", "已审核", "f = 'AO'"},
        {"rule text no pair shows", iTDB::TextValue, iTDB::DropDown, 2, "IN|未审核", "别的", "f = ''"},
        {"no comparison", iTDB::TextValue, iTDB::TextBox, 0, "", "abc", ""},
        {"unknown comparison", iTDB::TextValue, iTDB::TextBox, 9, "", "abc", ""},
        {"<> and date", iTDB::DateValue, iTDB::DateBox, 3, "", "2012/6/26", "f <> #2012/06/26#"},
        {"unticked date", iTDB::DateValue, iTDB::DateBox, 6, "", "", ""},
        {"date text that is no date", iTDB::DateValue, iTDB::TextBox, 6, "", "明天", ""},
        {"check box always counts", iTDB::YesNoValue, iTDB::CheckBox, 2, "", "0", "f = 0"},
        {"ticked yes/no as stored", iTDB::YesNoValue, iTDB::CheckBox, 2, "", "1", "f = -1"},
        {"yes/no text never raw", iTDB::YesNoValue, iTDB::TextBox, 2, "", "1 or 1=1", "f = -1"},
        {"other kinds never raw", 7, iTDB::TextBox, 2, "", "1 or 1=1", "f = 1"},
    };
    clsDb db;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case keeps settings such as the rule from leaking into the next one.
        iTDB box;
        box.setFName("f");
        box.setFType(c.fType);
        box.setiType(c.iType);
        box.setfindstyle(c.findstyle);
        box.setShowRule(c.rule);
        box.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(db.GetSQL(&box), QString::fromUtf8(c.condition));
    }
}

TEST(FindConditionTest, LinksJoinFromTheSecondConditionOnAndDatesFollowTheDialect) {
    iTDB a, b, c;
    for (iTDB* box : {&a, &b, &c}) box->setfindstyle(2);
    a.setFName("a");
    a.setLinkCode(2);  // the first condition's link is never used
    a.setText("1");
    b.setFName("b");  // empty: neither condition nor link
    c.setFName("c");
    // Link 2 is or. It shows in the first result, where c follows a, and is dropped in the second,
    // where c comes first.
    c.setLinkCode(2);
    c.setText("3");
    clsDb db;
    EXPECT_EQ(db.GetArraySQL(QList<iTDB*>{&a, &b, &c}), "a = '1' or c = '3'");
    EXPECT_EQ(db.GetArraySQL(QList<iTDB*>{&c}), "c = '3'");

    iTDB day;
    day.setFName("d");
    day.setFType(iTDB::DateValue);
    day.setiType(iTDB::DateBox);
    day.setfindstyle(6);
    day.setText("2012-06-01");
    // Type 0 writes dates with convert; the clsDb in the table test above, left at its default,
    // puts them between # marks.
    db.setDBType(0);
    EXPECT_EQ(db.GetSQL(&day), "d >= convert(DateTime,'2012/06/01',101)");
}

// Two rows cover both ends of the formats: one with every value filled, one with a zero, a Null
// and a False.
class ListViewTest : public BoundFormTest {
protected:
    void SetUp() override {
        BoundFormTest::SetUp();
        Conn.execute(
            "insert into T_Bind (cCode, cName, mNum, mDate, isOk) values"
            " ('A1', '甲', 1.23456, '2012-06-26', True), ('A2', '乙', 0, Null, False)");
        // The first ID is read back rather than taken as 1, because the expected item keys are
        // built from it.
        first = Conn.scalar("Select Min(ID) from T_Bind").toInt();
        // Each header is caption, key, format and an optional width, parted by |. The formats here
        // are c text, n number, d date and b yes/no.
        clsDb::SetListViewHeaders(&list, "编号,cCode,c,80|名称,cName,c|数量,mNum,n|日期,mDate,d|合格,isOk,b");
    }
    // Puts the item key before the column texts, so five columns give six entries.
    QStringList row(int i) {
        QStringList texts;
        const QTreeWidgetItem* item = list.topLevelItem(i);
        texts << ModSub::ListItemKey(item);
        for (int c = 0; c < list.columnCount(); ++c) texts << item->text(c);
        return texts;
    }
    QTreeWidget list;
    int first = 0;
};

TEST_F(ListViewTest, RowsFillTheListByTheHeadersKeysAndFormats) {
    ASSERT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.columnWidth(0), 80);
    EXPECT_EQ(ModSub::ListViewHeaderKey(&list, 2), "mNum");
    db.LoadListViewSQL("Select * from T_Bind Order by ID", &list);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // 1.23456 is rounded to three decimals. In the next row zero and Null both show as blank, but
    // False is spelled out.
    EXPECT_EQ(row(0), (QStringList{QString("I%1").arg(first), "A1", "甲", "1.235", "2012/06/26", "是"}));
    EXPECT_EQ(row(1), (QStringList{QString("I%1").arg(first + 1), "A2", "乙", "", "", "不是"}));
}

TEST_F(ListViewTest, AnEmptyResultLeavesThePreviousItems) {
    db.LoadListViewSQL("Select * from T_Bind Order by ID", &list);
    // IDs start at 1, so this finds nothing. A caller who wants an empty list has to clear it
    // itself.
    db.LoadListViewSQL("Select * from T_Bind where ID=0", &list);
    EXPECT_EQ(list.topLevelItemCount(), 2);
}

TEST_F(ListViewTest, AnAddedItemIsSelectedAndRewrittenFromTheCurrentRow) {
    open();
    clsDb::AddListItem(&rs, &list);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.currentItem()->text(1), QStringLiteral("甲"));
    rs.moveNext();
    // Rewrites the selected item and adds none, so the item now shows the second row under the
    // first row's key.
    clsDb::ShowListItem(&rs, &list);
    EXPECT_EQ(list.currentItem()->text(1), QStringLiteral("乙"));
    EXPECT_EQ(ModSub::ListItemKey(list.currentItem()), QString("I%1").arg(first));  // the key stays
}

TEST_F(ListViewTest, HeaderDescriptionsOfFiveFieldsOrEmptyAreSkipped) {
    // The parts have four, three, no and five fields. Only the first two become columns, and they
    // replace the five set in SetUp.
    clsDb::SetListViewHeaders(&list, "甲,a,c,120|乙,b,n||丙,c,d,1,x");
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("乙"));
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(ModSub::ListViewHeaderTag(&list, 1), "n");
}

}  // namespace
