// The standard keys of the toolbar commands, pressed where the user types: Ctrl+N
// 新建, Ctrl+S 保存, Ctrl+F 查找 and Esc 取消 click their button when it is on and
// pass on when it is off; the tool tips name the keys.
#include "ToolbarFixture.h"

#include "framework/ToolbarStates.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"

#include <QLayout>
#include <QTableView>

namespace {

using ToolbarKeys = ToolbarFixture;

void pressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    QCoreApplication::processEvents();
}

TEST_F(ToolbarKeys, StandardKeysClickTheirButtonOnlyWhereItIsOn) {
    struct Case {
        int mode;
        int state;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList events;
    };
    constexpr int doc = ToolbarStates::DocumentForm;
    constexpr int list = ToolbarStates::ListForm;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {doc, 0, Qt::Key_N, ctrl, {"AddNew", "ButtonClick(new,0)"}},
        {doc, 0, Qt::Key_F, ctrl, {"Find", "ButtonClick(find,0)"}},
        {doc, 0, Qt::Key_S, ctrl, {}},  // nothing to save
        {doc, 0, Qt::Key_Escape, Qt::NoModifier, {}},
        {doc, 1, Qt::Key_N, ctrl, {}},  // no new document while one is edited
        {doc, 1, Qt::Key_F, ctrl, {}},
        {doc, 1, Qt::Key_S, ctrl, {"Save", "ButtonClick(save,1)"}},
        {doc, 1, Qt::Key_Escape, Qt::NoModifier, {"Cancel", "ButtonClick(cancel,1)"}},
        {doc, 2, Qt::Key_F, ctrl, {"Find", "ButtonClick(find,2)"}},
        {list, 2, Qt::Key_N, ctrl, {"AddNew", "ButtonClick(new,2)"}},
        {list, 2, Qt::Key_S, ctrl, {}},
    };
    for (const Case& c : cases) {
        make(c.mode == doc ? "FrmINStock" : "FrmBGuest", c.mode);
        show();
        controller->EnabledToolBar(c.state);
        box->SetFocus();
        events.clear();
        pressInFocus(c.key, c.modifiers);
        // A key passed on while editing counts as typing; that is not the button's.
        events.removeIf([](const QString& e) { return e.startsWith("KeyPress("); });
        EXPECT_EQ(events, c.events) << c.mode << c.state << QKeySequence(c.key | c.modifiers).toString().toStdString();
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST_F(ToolbarKeys, ToolTipsNameTheKeys) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    const std::pair<const char*, const char*> tips[] = {
        {"new", "new (Ctrl+N)"}, {"save", "save (Ctrl+S)"}, {"find", "find (Ctrl+F)"},
        {"cancel", "cancel (Esc)"}, {"del", "del"}, {"close", "close"}};
    for (const auto& [key, tip] : tips) EXPECT_EQ(controller->Button(key)->toolTip(), tip) << key;
    // Binding the toolbar again names each key once.
    controller->InitToolBar(toolbar);
    EXPECT_EQ(controller->Button("save")->toolTip(), "save (Ctrl+S)");
}

// A line grid on the document form, its first cell being typed in.
class ToolbarKeysInAGrid : public ToolbarFixture {
protected:
    void SetUp() override {
        ToolbarFixture::SetUp();
        make("FrmINStock", ToolbarStates::DocumentForm);
        grid = new platform::Grid(form.get());
        form->layout()->addWidget(grid);
        lines = std::make_unique<clsVsGrid>();
        lines->InitGrid(grid);
        lines->Rows(5);
        lines->Cols(4);
        lines->FixedCols(2);
        lines->Mode(1);
        controller->WatchGrid(lines.get());
        QObject::connect(controller.get(), &clsTBar::Save, [this] { atSave = lines->TextMatrix(1, 2); });
        show();
        controller->EnabledToolBar(1);
        const QPoint at = grid->view()->visualRect(grid->model()->indexOf(1, 2)).center();
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        for (const char* ch : {"a", "b"}) QTest::keyClicks(QApplication::focusWidget(), ch);
        events.clear();
    }
    void TearDown() override {
        lines.reset();
        ToolbarFixture::TearDown();
    }
    platform::Grid* grid = nullptr;
    std::unique_ptr<clsVsGrid> lines;
    QString atSave = "(no save)";
};

TEST_F(ToolbarKeysInAGrid, CtrlSSavesWhatTheCellHolds) {
    ASSERT_TRUE(grid->isEditing());
    pressInFocus(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(atSave, "ab");
    EXPECT_TRUE(events.contains("ButtonClick(save,1)"));
}

TEST_F(ToolbarKeysInAGrid, EscGivesUpTheCellsEditFirstThenTheDocuments) {
    ASSERT_TRUE(grid->isEditing());
    pressInFocus(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(lines->TextMatrix(1, 2), "");
    EXPECT_FALSE(events.contains("Cancel"));

    // What was typed counts as a change, so the document's cancel asks first.
    messages.answer(platform::MsgResult::Cancel);
    pressInFocus(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "确定要取消,不保存修改的内容吗!");
    EXPECT_FALSE(events.contains("Cancel"));
    messages.answer(platform::MsgResult::Ok);
    pressInFocus(Qt::Key_Escape);
    EXPECT_TRUE(events.contains("Cancel"));
}

}  // namespace
