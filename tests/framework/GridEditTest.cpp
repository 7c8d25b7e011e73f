// The user at work in a grid: the edit right, cell edits, the Delete key, copy and
// paste of a cell, drop-down lists and the record navigation.
#include "GridFixture.h"

#include "platform/Recordset.h"
#include "tests/support/GridDriving.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

using GridEdit = GridFixture;

// A document line grid in edit mode, with stored rows 12 and 15, a new row "*" and
// empty rows below.
class EditableGrid : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        configureDocumentGrid(8);
        wrapper->Mode(1);
        const char* ids[] = {"12", "15", "*"};
        for (int r = 1; r <= 3; ++r) {
            wrapper->TextMatrix(r, 0, ids[r - 1]);
            wrapper->TextMatrix(r, 2, QStringLiteral("RK%1").arg(r));
        }
        QObject::connect(wrapper.get(), &clsVsGrid::EditGrid, wrapper.get(),
                         [this](const QString& text, int row, int col) {
                             edits << QStringLiteral("%1,%2:%3").arg(row).arg(col).arg(text);
                         });
        QObject::connect(wrapper.get(), &clsVsGrid::Dels, wrapper.get(), [this](int id, bool& deled) {
            dels << id;
            deled = consent;
        });
        show();
    }
    QStringList edits;
    QList<int> dels;
    bool consent = true;
};

TEST_F(GridEdit, EditRightFollowsModeRightsAndTheNewLineRule) {
    struct Case {
        int mode;
        const char* rights;
        const char* idAbove;  // ID of row 2, the row above the clicked one
        bool editable;
    };
    const Case cases[] = {
        {0, "m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S\tm7-S\tm8-S\tm9-S", "12", false},
        {1, "m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S\tm7-S\tm8-S\tm9-S", "12", true},
        {1, "m2s1-X", "*", true},
        {1, "m2s1-S", "12", false},
        {1, "m3-S\tm2s2-X", "12", false},
        {1, "", "12", false},
        {1, "m2-S", "", false},  // no line may start below an empty row
    };
    configureDocumentGrid(8);
    show();
    for (const Case& c : cases) {
        wrapper->Mode(c.mode);
        CurUserQx = c.rights;
        wrapper->TextMatrix(2, 0, c.idAbove);
        click(1, 2);
        click(3, 4);
        EXPECT_EQ(wrapper->Edit(), c.editable) << c.mode << " / " << c.rights << " / " << c.idAbove;
        EXPECT_EQ(grid->isEditable(), c.editable);
        type("x");
        EXPECT_EQ(grid->isEditing(), c.editable);
        cancelEdit();
    }
}

TEST_F(GridEdit, AFormWithoutAMenuRowCannotEditEvenWithAllRights) {
    makeForm(QStringLiteral("FrmNotInTheMenu"));
    configureDocumentGrid(5);
    wrapper->Mode(1);
    show();
    EXPECT_EQ(wrapper->TheHighQx(), "");
    EXPECT_FALSE(wrapper->CheckQx());
    click(1, 3);
    EXPECT_FALSE(wrapper->Edit());
    type("x");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "");
}

TEST_F(EditableGrid, TypingEditsTheCellAndRaisesEditGrid) {
    QList<int> listAdds;
    QObject::connect(wrapper.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), wrapper.get(),
                     [&](int row, int col, const QString&) { listAdds << row << col; });
    QColor whileEditing;
    QObject::connect(grid, &platform::Grid::startEdit, wrapper.get(),
                     [&] { whileEditing = grid->cellBackColor(1, 3); });
    click(1, 3);
    type("abc");
    ASSERT_TRUE(grid->isEditing());
    commitEdit();
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "abc");
    EXPECT_EQ(edits, QStringList{"1,3:abc"});
    EXPECT_EQ(listAdds, (QList<int>{1, 3}));
    EXPECT_EQ(whileEditing, QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(grid->cellBackColor(1, 3).isValid());
    EXPECT_EQ(wrapper->ComboList(), "");
}

TEST_F(EditableGrid, TheFormsVetoMakesAColumnReadOnly) {
    QObject::connect(wrapper.get(), &clsVsGrid::editQx, wrapper.get(), [this](bool& edit) {
        if (wrapper->Col() == 4) edit = false;
    });
    click(1, 4);
    EXPECT_FALSE(grid->isEditable());
    type("x");
    EXPECT_FALSE(grid->isEditing());
    click(1, 3);
    type("y");
    commitEdit();
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "y");

    // A whole row still goes when another of its columns may be edited.
    messages.answer(platform::MsgResult::Ok);
    selectWholeRows(2, 2);
    key(Qt::Key_Delete);
    EXPECT_EQ(dels, QList<int>{15});
    EXPECT_EQ(wrapper->TextMatrix(2, 0), "*");
}

TEST_F(EditableGrid, DeleteKeyClearsOneCell) {
    click(2, 3);
    wrapper->TextMatrix(2, 3, "old");
    key(Qt::Key_Delete);
    EXPECT_EQ(wrapper->TextMatrix(2, 3), "");
    EXPECT_EQ(edits, QStringList{"2,3:"});
    wrapper->DelCell(false);
    wrapper->TextMatrix(2, 3, "old");
    key(Qt::Key_Delete);
    EXPECT_EQ(wrapper->TextMatrix(2, 3), "old");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EditableGrid, DeleteKeyRemovesAStoredRowAfterConsent) {
    QList<int> afterDelete;
    QObject::connect(wrapper.get(), &clsVsGrid::DelRowLast, wrapper.get(), [&](int row) { afterDelete << row; });
    messages.answer(platform::MsgResult::Ok);
    selectWholeRows(1, 1);
    key(Qt::Key_Delete);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "确定要删除记录吗!");
    EXPECT_EQ(messages.last().title, "提示");
    EXPECT_EQ(messages.last().buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(dels, QList<int>{12});
    EXPECT_EQ(wrapper->TextMatrix(1, 0), "15");
    EXPECT_EQ(wrapper->Rows(), 7);
    EXPECT_EQ(afterDelete, QList<int>{1});
    ASSERT_EQ(wrapper->DelCount(), 1);
    EXPECT_EQ(wrapper->DelItem(1), "12");
}

TEST_F(EditableGrid, DeleteKeyKeepsTheRowOnCancelRefusalOrAnEmptyId) {
    messages.answer(platform::MsgResult::Cancel);
    selectWholeRows(1, 1);
    key(Qt::Key_Delete);
    EXPECT_TRUE(dels.isEmpty());
    EXPECT_EQ(wrapper->TextMatrix(1, 0), "12");

    consent = false;
    messages.answer(platform::MsgResult::Ok);
    selectWholeRows(1, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(dels, QList<int>{12});
    EXPECT_EQ(wrapper->TextMatrix(1, 0), "12");
    EXPECT_EQ(wrapper->DelCount(), 0);

    messages.clear();
    selectWholeRows(4, 4);
    key(Qt::Key_Delete);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(wrapper->Rows(), 8);
}

TEST_F(EditableGrid, DeleteKeyRemovesEverySelectedRowWhenAllowed) {
    wrapper->TextMatrix(4, 0, "20");
    wrapper->IsManyRowDel(true);
    messages.answer(platform::MsgResult::Ok);
    selectWholeRows(2, 4);
    key(Qt::Key_Delete);
    EXPECT_EQ(messages.last().text, "确定要删除 2至4行记录吗!");
    EXPECT_EQ(dels, (QList<int>{15, 0, 20}));
    EXPECT_EQ(wrapper->TextMatrix(1, 0), "12");
    EXPECT_EQ(wrapper->TextMatrix(2, 0), "");
    EXPECT_EQ(wrapper->DelCount(), 2);
    EXPECT_EQ(wrapper->DelItem(1), "15");
    EXPECT_EQ(wrapper->DelItem(2), "20");
}

TEST_F(EditableGrid, BrowseModeDeletesRowsOnlyWhenAllowedWithoutEditing) {
    wrapper->Mode(0);
    selectWholeRows(1, 1);
    key(Qt::Key_Delete);
    EXPECT_TRUE(dels.isEmpty());
    wrapper->IsDelNotEdit(true);
    wrapper->DelShowMsgBox(false);
    selectWholeRows(1, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(dels, QList<int>{12});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EditableGrid, CtrlCCopiesTheCellAndCtrlVPastesOneLine) {
    QClipboard* clipboard = QApplication::clipboard();
    click(2, 2);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "RK2");

    clipboard->setText("first\r\nsecond\n");
    click(3, 4);
    key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(wrapper->TextMatrix(3, 4), "");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(wrapper->TextMatrix(3, 4), "firstsecond");
    EXPECT_EQ(edits, QStringList{"3,4:firstsecond"});

    wrapper->Mode(0);
    click(2, 4);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(wrapper->TextMatrix(2, 4), "");
}

TEST_F(EditableGrid, ANumberColumnKeepsItsFormerValueForAnUnusableNumber) {
    wrapper->ColType(5, "n");
    wrapper->ColType(6, "n");
    wrapper->ColNumberRule(6, TypedNumber::SignedAmount);
    const struct {
        int col;
        const char* typed;
        const char* kept;
        const char* message;  // "" when taken
    } cases[] = {
        {5, "12", "12", ""},
        {5, "0.5", "0.5", ""},
        {5, "abc", "7", "第1行的制单人必须是数字!"},
        {5, "12abc", "7", "第1行的制单人必须是数字!"},
        {5, "1e308", "7", "第1行的制单人必须是数字!"},
        {5, "NaN", "7", "第1行的制单人必须是数字!"},
        {5, "-1", "7", "第1行的制单人不能为负数!"},
        {5, "1000000000", "7", "第1行的制单人必须小于1000000000!"},
        {5, "999999999.9999", "7", "第1行的制单人必须小于1000000000!"},  // stored as 1000000000
        {6, "-1", "-1", ""},
        {6, "1e308", "7", "第1行的制单日期必须是数字!"},
        {6, "93000000000000000", "7", "第1行的制单日期的绝对值必须小于1000000000000!"},
        {4, "abc", "abc", ""},  // a text column takes any text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        wrapper->TextMatrix(1, c.col, "7");
        edits.clear();
        messages.clear();
        click(1, c.col);
        type(c.typed);
        commitEdit();
        EXPECT_EQ(wrapper->TextMatrix(1, c.col), QString::fromUtf8(c.kept));
        if (*c.message) {
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(edits.isEmpty()) << "the form hears of no refused edit";
            EXPECT_FALSE(grid->isEditing());
        } else {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(edits, QStringList{QStringLiteral("1,%1:%2").arg(c.col).arg(c.typed)});
        }
    }
    // A paste is read the same way.
    messages.clear();
    edits.clear();
    QApplication::clipboard()->setText("12abc");
    click(2, 5);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(wrapper->TextMatrix(2, 5), "");
    EXPECT_EQ(messages.texts(), QStringList{"第2行的制单人必须是数字!"});
    EXPECT_TRUE(edits.isEmpty());
}

// A number with group commas is taken and kept in its plain form, so the form
// hears, and later reads, the number that is shown.
TEST_F(EditableGrid, ANumberColumnKeepsATakenNumberWithoutItsGroupCommas) {
    wrapper->ColType(5, "n");
    wrapper->ColType(6, "n");
    wrapper->ColNumberRule(6, TypedNumber::SignedAmount);
    const struct {
        int col;
        const char* typed;
        const char* kept;
    } cases[] = {
        {5, "1,000.5", "1000.5"},
        {5, "12,345", "12345"},
        {6, "-1,234,567.25", "-1234567.25"},
        {4, "1,000.5", "1,000.5"},  // a text column keeps what was typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edits.clear();
        messages.clear();
        click(1, c.col);
        type(c.typed);
        commitEdit();
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(wrapper->TextMatrix(1, c.col), QString::fromUtf8(c.kept));
        EXPECT_EQ(edits, QStringList{QStringLiteral("1,%1:%2").arg(c.col).arg(c.kept)});
    }
    // Pasted, one cell or a table, the same.
    edits.clear();
    QApplication::clipboard()->setText("2,500");
    click(2, 5);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(wrapper->TextMatrix(2, 5), "2500");
    click(3, 4);
    wrapper->PasteTable("1,000\t3,000.75\t4,000");
    EXPECT_EQ(wrapper->TextMatrix(3, 4), "1,000");
    EXPECT_EQ(wrapper->TextMatrix(3, 5), "3000.75");
    EXPECT_EQ(wrapper->TextMatrix(3, 6), "4000");
    EXPECT_EQ(edits, (QStringList{"2,5:2500", "3,4:1,000", "3,5:3000.75", "3,6:4000"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EditableGrid, DropDownChoiceWritesTheCellAndReportsTheItemData) {
    Conn.execute("insert into BS_Material (mName, mSpec) values ('全棉布', '40x40')");
    Conn.execute("insert into BS_Material (mName, mSpec) values ('亚麻布', '21x21')");
    platform::Recordset rs;
    rs.open("Select * from BS_Material Order by ID", Conn);
    const QString secondId = QString::number(Conn.scalar("Select Max(ID) from BS_Material").toInt());
    QObject::connect(wrapper.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), wrapper.get(),
                     [&](int, int col, const QString&) {
                         wrapper->ListClear();
                         if (col == 4) wrapper->ComboList(u'|' + wrapper->BuildComboList(rs, "mName,*mSpec", "id"));
                     });
    click(3, 4);
    click(3, 4);  // a click on the current cell opens it
    auto* combo = qobject_cast<QComboBox*>(grid->editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "21x21");
    combo->setCurrentIndex(1);
    commitEdit();
    EXPECT_EQ(wrapper->TextMatrix(3, 4), "21x21");
    EXPECT_EQ(grid->comboIndex(), 1);
    EXPECT_EQ(grid->comboItemData(), secondId);
    EXPECT_EQ(edits, QStringList{"3,4:21x21"});

    // Typed text in an open list is no choice.
    click(2, 4);
    click(2, 4);
    combo = qobject_cast<QComboBox*>(grid->editor());
    ASSERT_NE(combo, nullptr);
    combo->setEditText("自定规格");
    commitEdit();
    EXPECT_EQ(wrapper->TextMatrix(2, 4), "自定规格");
    EXPECT_EQ(grid->comboIndex(), -1);
    EXPECT_EQ(grid->comboItemData(), "");

    // Two entries show the same text. On a cell that shows it, leaving the list or
    // typing the text again chooses neither; either one picked is that one; an
    // entry's text typed over another text reports the first entry showing it,
    // as found for the text, not picked.
    Conn.execute("insert into BS_Material (mName, mSpec) values ('涤纶', '21x21')");
    rs.requery();
    const QString thirdId = QString::number(Conn.scalar("Select Max(ID) from BS_Material").toInt());
    const struct {
        const char* what;
        int pick;           // the entry picked, -1 none
        const char* typed;  // typed instead, nullptr none
        int index;
        QString data;
        bool picked;
    } cases[] = {
        {"left as it was", -1, nullptr, -1, "", false},
        {"its text typed again", -1, "21x21", -1, "", false},
        {"the first entry showing it picked", 1, nullptr, 1, secondId, true},
        {"the second entry showing it picked", 2, nullptr, 2, thirdId, true},
        {"another entry's text typed", -1, "40x40", 0, Conn.scalar("Select Min(ID) from BS_Material").toString(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wrapper->TextMatrix(3, 4, "21x21");
        click(3, 4);
        click(3, 4);
        combo = qobject_cast<QComboBox*>(grid->editor());
        ASSERT_NE(combo, nullptr);
        if (c.pick >= 0) combo->setCurrentIndex(c.pick);
        if (c.typed) {
            combo->lineEdit()->clear();
            type(QString::fromUtf8(c.typed));
        }
        commitEdit();
        EXPECT_EQ(grid->comboIndex(), c.index);
        EXPECT_EQ(grid->comboItemData(), c.data);
        EXPECT_EQ(grid->comboPicked(), c.picked);
    }
}

// A filled cell's list opened: Enter before the user moves in it, or after
// closing it (Escape, Alt+Up, Alt+Down, F4), picks nothing and leaves the cell
// as it was; an entry reached with the arrow keys and Enter, or clicked, is
// picked.
TEST_F(EditableGrid, AnOpenListPicksOnlyWhatTheUserPicks) {
    Conn.execute("insert into BS_Material (mName, mSpec) values ('涤纶', '75D'), ('全棉布', '40S'), ('全棉布', '60S')");
    platform::Recordset rs;
    rs.open("Select * from BS_Material Order by ID", Conn);
    QStringList ids;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) ids << rs.value("ID").toString();
    QObject::connect(wrapper.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), wrapper.get(),
                     [&](int, int col, const QString&) {
                         wrapper->ListClear();
                         if (col == 4) wrapper->ComboList(u'|' + wrapper->BuildComboList(rs, "mName,*mSpec", "id"));
                     });
    const struct {
        const char* what;
        testing_support::ListAct act;
        const char* text;  // the cell afterwards
        int index;         // the entry reported
    } cases[] = {
        {"Enter at once", {{Qt::Key_Return}}, "60S", -1},
        {"opened by its arrow, Enter at once", {{Qt::Key_Return}, nullptr, true}, "60S", -1},
        {"closed with Escape", {{Qt::Key_Escape}}, "60S", -1},
        {"closed with Alt+Up", {{Qt::AltModifier | Qt::Key_Up}}, "60S", -1},
        {"closed with Alt+Down", {{Qt::AltModifier | Qt::Key_Down}}, "60S", -1},
        {"closed with F4", {{Qt::Key_F4}}, "60S", -1},
        {"Down and Enter", {{Qt::Key_Down, Qt::Key_Return}}, "75D", 0},
        {"Down twice and Enter", {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "40S", 1},
        {"an entry clicked", {{}, "全棉布 60S"}, "60S", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wrapper->TextMatrix(3, 4, "60S");
        click(1, 4);
        edits.clear();
        ASSERT_TRUE(testing_support::ActInList(grid, 3, 4, c.act));
        EXPECT_EQ(wrapper->TextMatrix(3, 4), c.text);
        EXPECT_EQ(grid->comboIndex(), c.index);
        EXPECT_EQ(grid->comboItemData(), c.index < 0 ? QString() : ids[c.index]);
    }
}

TEST_F(EditableGrid, ColumnListAndEditListTexts) {
    wrapper->ListClear();
    wrapper->ListAdd("左", 1, false, "");
    wrapper->ListAdd("中", 0, false, "");
    wrapper->ListAdd("右", 2, false, "");
    EXPECT_EQ(wrapper->ComboList(), "#1;左|中|#2;右");
    wrapper->ListClear();
    wrapper->ListAdd("左", 1, true, "");
    wrapper->ListAdd("中", 0, true, "");
    EXPECT_EQ(wrapper->ComboList(), "|#1;左|中");
    wrapper->ListClear();
    wrapper->ListAdd("A", 7, false, "X");
    wrapper->ListAdd("B", 8, false, "X");
    EXPECT_EQ(wrapper->ComboList(), "#7X;A|#8;B");

    wrapper->ColListAdd(5, "是", 0, false, "");
    wrapper->ColListAdd(5, "", 3, false, "");
    wrapper->ColListAdd(99, "x", 0, false, "");
    wrapper->ColListAdd(5, "不是", 0, false, "");
    EXPECT_EQ(wrapper->ColList(5), "是|不是");
    // The column's own list serves when the form offers none.
    wrapper->ListClear();
    click(1, 5);
    click(1, 5);
    auto* combo = qobject_cast<QComboBox*>(grid->editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(1);
    commitEdit();
    EXPECT_EQ(wrapper->TextMatrix(1, 5), "不是");
}

TEST_F(EditableGrid, NavigationMovesTheCurrentRowAndRaisesItemClick) {
    QList<int> clicked;
    QObject::connect(wrapper.get(), &clsVsGrid::ItemClick, wrapper.get(), [&](int, int, int id) { clicked << id; });
    wrapper->TextMatrix(3, 0, "18");
    EXPECT_EQ(wrapper->MoveFirst(), 12);
    EXPECT_EQ(wrapper->Row(), 1);
    EXPECT_EQ(wrapper->Col(), 2);
    EXPECT_EQ(grid->colSel(), 9);
    EXPECT_EQ(wrapper->MovePrevious(), 12);
    EXPECT_EQ(wrapper->MoveNext(), 15);
    EXPECT_EQ(wrapper->MoveLast(), 18);
    EXPECT_EQ(wrapper->Row(), 3);
    EXPECT_EQ(clicked.last(), 18);
    wrapper->Row(7);
    EXPECT_EQ(wrapper->MoveNext(), 0);
    EXPECT_EQ(wrapper->Row(), 7);

    wrapper->Clear(1, 0);
    EXPECT_EQ(wrapper->MoveLast(), 0);
    EXPECT_EQ(wrapper->Row(), 0);
}

TEST_F(EditableGrid, ClicksRaiseItemClickAndRightPressesReportWholeRows) {
    QList<int> clicked;
    QList<int> selRows;
    QObject::connect(wrapper.get(), &clsVsGrid::ItemClick, wrapper.get(),
                     [&](int row, int, int id) { clicked << row << id; });
    QObject::connect(wrapper.get(), &clsVsGrid::MouseDownSelRow, wrapper.get(), [&](int row) { selRows << row; });
    click(2, 3);  // enters row 2, then the click itself
    EXPECT_EQ(clicked, (QList<int>{2, 15, 2, 15}));
    clicked.clear();
    click(2, 4);  // same row: the click alone
    EXPECT_EQ(clicked, (QList<int>{2, 15}));
    QTest::mouseClick(viewport(), Qt::RightButton, {}, cellCenter(2, 4));
    EXPECT_TRUE(selRows.isEmpty());
    selectWholeRows(2, 3);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, cellCenter(2, 4));
    EXPECT_EQ(selRows, QList<int>{2});
}


TEST_F(EditableGrid, KeysMoveTheCurrentCellOverHiddenColumns) {
    QList<int> rowsClicked;
    QObject::connect(wrapper.get(), &clsVsGrid::ItemClick, wrapper.get(),
                     [&](int row, int, int) { rowsClicked << row; });
    wrapper->ColHidden(4, true);
    click(1, 3);
    rowsClicked.clear();
    key(Qt::Key_Right);
    EXPECT_EQ(wrapper->Col(), 5);
    key(Qt::Key_Down);
    EXPECT_EQ(wrapper->Row(), 2);
    EXPECT_EQ(rowsClicked, QList<int>{2});
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(wrapper->Row(), 2);
    EXPECT_EQ(grid->rowSel(), 3);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(wrapper->Row(), 1);
    EXPECT_EQ(wrapper->Col(), 2);
}

TEST_F(EditableGrid, ACellButtonReportsItsClick) {
    QList<int> pressed;
    QObject::connect(wrapper.get(), &clsVsGrid::CellButtonClick, wrapper.get(),
                     [&](int row, int col) { pressed << row << col; });
    wrapper->ColList(6, "...");
    click(2, 6);
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    auto* button = grid->editor()->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(pressed, (QList<int>{2, 6}));
}

TEST_F(GridEdit, HeaderClickSortsAndRenumbersWhenAsked) {
    struct Case {
        bool reShowRow;
        QStringList numbers;
    };
    const Case cases[] = {{true, {"1", "2", "3", "4"}}, {false, {"2", "1", "3", ""}}};
    for (const Case& c : cases) {
        makeForm(QStringLiteral("FrmBGuest"));
        configureDocumentGrid(5);
        wrapper->ExplorerBar(1);
        wrapper->SetColSymbol(1);
        wrapper->ReShowRow(c.reShowRow);
        const char* names[] = {"丙", "甲", "乙"};
        const char* amounts[] = {"30", "5", "100"};
        for (int r = 1; r <= 3; ++r) {
            wrapper->TextMatrix(r, 0, QString::number(r));
            wrapper->TextMatrix(r, 3, names[r - 1]);
            wrapper->TextMatrix(r, 5, amounts[r - 1]);
        }
        wrapper->TextMatrix(4, 1, "");
        show();
        QHeaderView* header = grid->view()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
        QStringList amountsAfter, numbers;
        for (int r = 1; r <= 4; ++r) {
            amountsAfter << wrapper->TextMatrix(r, 5);
            numbers << wrapper->TextMatrix(r, 1);
        }
        EXPECT_EQ(amountsAfter, (QStringList{"5", "30", "100", ""}));  // by value, empty last
        EXPECT_EQ(numbers, c.numbers) << c.reShowRow;
    }
}


TEST_F(EditableGrid, ClickingAnotherCellEndsTheEditWithItsText) {
    click(1, 3);
    type("silk");
    ASSERT_TRUE(grid->isEditing());
    click(2, 5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "silk");
    EXPECT_EQ(edits, QStringList{"1,3:silk"});

    wrapper->ComboList("|#1;甲|#2;乙");
    click(2, 4);
    key(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(grid->editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    type("linen");
    click(3, 5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(wrapper->TextMatrix(2, 4), "linen");
}

}  // namespace
