/*
 * Checks the helpers that forms share: reading numbers and display patterns, clearing and locking
 * controls, setting up and filling lists and drop-downs, and storing and showing pictures. The
 * text functions run through tables of cases, FormControlsTest builds one form with boxes of
 * several kinds, and the tests on ProgramFolderTest work with the test folder and its database.
 * Scripted messages and file dialogs take the place of the user and have to exist before the call
 * they serve. The picture picker, DlgResult and ImageRoot are shared by the whole program, so the
 * test that sets the picker and the folder also resets them.
 */
#include "core/FormHelpers.h"
#include "core/TypedNumber.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ModSub.h"
#include "core/PictureBoxBinding.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/UserSettings.h"
#include "platform/iTDB.h"
#include "tests/core/ClsDbFixture.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using platform::ScriptedMessages;

// Blanks are passed over even between digits, so " 1 2.5 米" reads as 12.5. Reading stops at the
// first character that cannot belong to the number, and a text without a leading number gives 0.
TEST(ValTest, ReadsTheLeadingNumberOfAText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {" 1 2.5 米", 12.5}, {"-3.5x", -3.5}, {".5", 0.5}, {"1e3", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Module1::Val(QString::fromUtf8(c.text)), c.value);
    }
}

// What the typed-number rule takes is read as that rule reads it, commas and all;
// anything else keeps its leading number.
TEST(ValTest, ReadsANumberTheTypedRuleTakesAsThatRuleDoes) {
    const char* texts[] = {"1,000.5", "-1,234,567.25", " 12,345 ", "+1,000", "0,000.5", "12,34", "1,000abc",
                           "1,0000", ",5", "12.5", "1e3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        // Texts that the typed rule refuses are passed over here without a check. The second table
        // fixes the values for some of them.
        if (const std::optional<double> typed = TypedNumber::Parse(t)) EXPECT_DOUBLE_EQ(Module1::Val(t), *typed);
    }
    // A comma counts only before a group of exactly three digits. In 12,34 the group is too short,
    // so the reading ends at the comma and gives 12; ,5 has no digit before the comma and gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1,000.5", 1000.5}, {"-1,234,567.25", -1234567.25}, {" 12,345 ", 12345}, {"12,34", 12},
        {"1,000abc", 1},     {"1,0000", 1},                  {",5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Module1::Val(QString::fromUtf8(c.text)), c.value);
    }
}

// Halves are rounded away from zero as written in decimal: 2.675 gives 2.68, although the nearest
// double lies a little below it, and -4.25 gives -4.3. A 0 forces a digit and a # drops a needless
// zero, so 0.5 through #.## shows .5. A value that does not fit the kind of pattern, and any value
// with an empty pattern, comes back unchanged.
TEST(FormatPatternTest, ShowsValuesThroughDisplayPatterns) {
    const struct {
        const char* value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"12", "00000000", "00000012"},    {"1.5", "0.00", "1.50"},      {"2.675", "0.00", "2.68"},
        {"1234567.891", "#,##0.00", "1,234,567.89"}, {"0.5", "#.##", ".5"},   {"3", "0.##", "3"},
        {"-4.25", "0.0", "-4.3"},          {"abc", "0.00", "abc"},       {"7", "", "7"},
        {"2012-6-26", "yyyy/mm/dd", "2012/06/26"}, {"没有日期", "yyyy/mm/dd", "没有日期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Module1::FormatPattern(QString::fromUtf8(c.value), c.pattern), QString::fromUtf8(c.shown));
    }
}

// A data form: boxes on the form, in a frame and on a tab page; a tree-like
// control of its own holding a search box.
class FormControlsTest : public ::testing::Test {
protected:
    // Every control gets a value first, so that clearing it shows. The boxes lie directly on the
    // form, in a frame and on a tab page, because the helpers have to look into such containers.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        text = box(&form, iTDB::TextBox);
        auto* frame = new QGroupBox(&form);
        layout->addWidget(frame);
        listOnly = box(frame, iTDB::DropDown, iTDB::ListOnly);
        free = box(frame, iTDB::DropDown);
        auto* tabs = new QTabWidget(&form);
        auto* page = new QWidget;
        tabs->addTab(page, "页");
        tick = box(page, iTDB::CheckBox);
        day = box(page, iTDB::DateBox);
        kept = box(page, iTDB::TextBox);
        // Exempts this box from ClearForm, which must leave its text alone.
        kept->setIsClear(false);
        line = new QLineEdit("x", &form);
        combo = new QComboBox(&form);
        combo->addItems({"a", "b"});
        combo->setCurrentIndex(1);
        check = new QCheckBox(&form);
        check->setChecked(true);
        picture = new FakePictureBox(&form);
        picture->setImagePath("/tmp/x.jpg");
        // A widget class of its own, not one of the plain containers, so the box inside it does
        // not belong to the form.
        struct Tree : QWidget {
            using QWidget::QWidget;
        };
        auto* tree = new Tree(&form);
        search = new iTDB(tree);
        search->setText("搜");
    }
    // Makes a box of the given kind with one list entry and a value that suits it: 1 for a check
    // box, a date for a date box, otherwise 甲. The entry is added before the text is set, so that
    // a list-only box has it to choose.
    iTDB* box(QWidget* parent, int kind, int comboStyle = 0) {
        auto* b = new iTDB(parent);
        b->setiType(kind);
        b->setComboStyle(comboStyle);
        b->AddItem("甲");
        b->setText(kind == iTDB::CheckBox ? "1" : kind == iTDB::DateBox ? "2012/06/26" : "甲");
        return b;
    }
    // As their parent, directly or through a container, the form deletes the controls below, and
    // the tests never do.
    QWidget form;
    iTDB *text, *listOnly, *free, *tick, *day, *kept, *search;
    QLineEdit* line;
    QComboBox* combo;
    QCheckBox* check;
    FakePictureBox* picture;
};

TEST_F(FormControlsTest, TheFormsControlsAreFoundInFramesAndTabsButNotInsideControls) {
    const QList<QWidget*> controls = Module1::FormControls(&form);
    // The controls come in the order in which they stand on the form: the text box first, and
    // those in the frame before those on the tab page.
    EXPECT_EQ(controls.indexOf(text), 0);
    EXPECT_LT(controls.indexOf(listOnly), controls.indexOf(tick));
    for (QWidget* w : QList<QWidget*>{listOnly, free, tick, day, picture})
        EXPECT_TRUE(controls.contains(w));
    EXPECT_FALSE(controls.contains(search));
    // The editor inside an iTDB is a widget too, but it must not be listed beside its box, or the
    // helpers would treat the box twice.
    EXPECT_FALSE(controls.contains(text->editor()));
}

TEST_F(FormControlsTest, ClearFormEmptiesEachControlByItsKind) {
    Module1::ClearForm(&form);
    EXPECT_EQ(text->Text(), QString());
    EXPECT_EQ(listOnly->ListIndex(), -1);
    EXPECT_EQ(listOnly->ListCount(), 1);  // the selection goes, the list stays
    EXPECT_EQ(free->Text(), QString());
    EXPECT_EQ(free->ListCount(), 1);
    // An unticked box reads as 0, not as an empty text.
    EXPECT_EQ(tick->Text(), "0");
    EXPECT_EQ(day->Text(), QString());
    EXPECT_EQ(kept->Text(), QStringLiteral("甲"));
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(picture->ImagePath(), QString());
    EXPECT_EQ(picture->ImageSourcePath(), QString());
    // The search box inside the other control keeps its text, as it is none of the form's
    // controls.
    EXPECT_EQ(search->Text(), QStringLiteral("搜"));
}

TEST_F(FormControlsTest, ClearControlsEmptiesTheGivenControlsOnly) {
    // Only what is in the list is emptied. The text box on the same form keeps 甲.
    Module1::ClearControls({listOnly, free, line});
    EXPECT_EQ(listOnly->ListIndex(), -1);
    EXPECT_EQ(free->Text(), QString());
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(text->Text(), QStringLiteral("甲"));
}

TEST_F(FormControlsTest, LockingMakesTextBoxesReadOnlyAndDateAndCheckBoxesDisabled) {
    Module1::LockControls({text, listOnly, tick, day, line, check}, true);
    EXPECT_TRUE(text->Locked());
    // Locking a text box keeps it enabled, so its text can still be selected and copied.
    EXPECT_TRUE(text->isEnabled());
    EXPECT_TRUE(listOnly->Locked());
    EXPECT_FALSE(tick->isEnabled());
    EXPECT_FALSE(day->isEnabled());
    // A date box is locked by disabling it alone, and its own lock setting stays off.
    EXPECT_FALSE(day->Locked());
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(check->isEnabled());  // no read-only setting: left alone
    // Unlocking has to undo both ways of locking, the read-only setting and the disabling.
    Module1::LockControls({text, listOnly, tick, day, line}, false);
    EXPECT_FALSE(text->Locked());
    EXPECT_TRUE(day->isEnabled());
    EXPECT_FALSE(line->isReadOnly());
}

class ListViewHelpersTest : public testing_support::ProgramFolderTest {
protected:
    // Makes a list inside a window named FrmResult. The widths are stored under the two object
    // names joined together, so ListView1 gives the key FrmResultListView1 that stored() reads.
    QTreeWidget* newList(QWidget& window, const char* name, int columns) {
        window.setObjectName("FrmResult");
        auto* list = new QTreeWidget(&window);
        list->setObjectName(name);
        list->setColumnCount(columns);
        return list;
    }
    QString stored() { return ModStart::ReadIni("SysListViewWidth", "FrmResultListView1", IniFile); }
};

TEST_F(ListViewHelpersTest, WidthsAreKeptUnderTheFormAndListName) {
    QWidget window;
    QTreeWidget* list = newList(window, "ListView1", 3);
    list->setColumnWidth(0, 50);
    list->setColumnWidth(1, 60);
    list->setColumnWidth(2, 70);
    Module1::SaveListViewWidths(list);
    EXPECT_EQ(stored(), "50,60,70");

    QWidget other;
    // Same names but one column fewer: the list takes 50 and 60 from the stored value, and the
    // third width has no column to go to.
    QTreeWidget* two = newList(other, "ListView1", 2);
    Module1::LoadListViewWidths(two);
    EXPECT_EQ(two->columnWidth(0), 50);
    EXPECT_EQ(two->columnWidth(1), 60);
}

TEST_F(ListViewHelpersTest, AStoredValueOfOneWidthOrNonNumbersChangesNothingItCannotRead) {
    QWidget window;
    QTreeWidget* list = newList(window, "ListView1", 2);
    const int before = list->columnWidth(0);
    // A value without a comma is ignored as a whole, even though 90 is a number.
    ModStart::WriteIni("SysListViewWidth", "FrmResultListView1", "90", IniFile);
    Module1::LoadListViewWidths(list);
    EXPECT_EQ(list->columnWidth(0), before);
    // Here each part stands for itself: 宽 is no number and leaves the first column as it was,
    // while 120 still reaches the second.
    ModStart::WriteIni("SysListViewWidth", "FrmResultListView1", "宽,120", IniFile);
    Module1::LoadListViewWidths(list);
    EXPECT_EQ(list->columnWidth(0), before);
    EXPECT_EQ(list->columnWidth(1), 120);
}

TEST_F(ListViewHelpersTest, ColumnsFromASpecAndRowsFromAQuery) {
    Conn.execute(
        "insert into BS_Material (mName, mSpec, mWide, mRate) values ('棉布', 'A', 150, 1.5),"
        " ('', 'B', 1, 1), ('麻', 'C', 2.456, 0)");
    QTreeWidget list;
    // Bars part the columns, and commas part the name, width, alignment and format of each: 门幅
    // gets width 80, stands to the right and shows through 0.00. The rest after the last bar has
    // no name and makes no column, so there are two.
    ModSub::SetListViewCols(&list, "品名,100,0,|门幅,80,1,0.00|,1,2,3,4");
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(list.columnWidth(0), 100);

    // The first field of the query makes the key of the row and is not shown; the columns start
    // with the second. The format of the column applies to the value, so 2.456 shows as 2.46.
    ModSub::FillListViewSQL(&list, "Select ID, mName, mWide, mRate<>0 from BS_Material Order by ID");
    ASSERT_EQ(list.topLevelItemCount(), 3);  // ID is never empty
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("棉布"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), "150.00");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "2.46");
    EXPECT_EQ(ModSub::ListItemKey(list.topLevelItem(0)).left(1), "A");

    QTreeWidget names;
    ModSub::SetListViewCols(&names, "品名|是否");
    // Now the name is the first field and so the key, with an A put before it: 麻 gives A麻. The
    // spec moves into the first column.
    ModSub::FillListViewSQL(&names, "Select mName, mSpec, True from BS_Material Order by ID");
    ASSERT_EQ(names.topLevelItemCount(), 2);  // the row with an empty name is skipped
    EXPECT_EQ(ModSub::ListItemKey(names.topLevelItem(1)), QStringLiteral("A麻"));
    EXPECT_EQ(names.topLevelItem(1)->text(0), "C");

    ScriptedMessages messages;
    // Without a record a message appears and the list keeps the rows it had.
    ModSub::FillListViewSQL(&names, "Select mName from BS_Material where ID=0");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("没有找到所需的记录!"));
    EXPECT_EQ(names.topLevelItemCount(), 2);
}

TEST_F(ListViewHelpersTest, BooleanFieldsOfPlainColumnsShowAsYesAndNo) {
    // One field of each value, so that neither answer can come from a fixed text.
    Conn.execute("update sysSet set SMIsTotal=True, IsSPJg=False");
    QTreeWidget list;
    ModSub::SetListViewCols(&list, "文字|真|假");
    // The 1 is taken as the key, so x stands in the first column and the two yes/no fields follow
    // it.
    ModSub::FillListViewSQL(&list, "Select 1, 'x', SMIsTotal, IsSPJg from sysSet");
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("是"));
    EXPECT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("否"));
}

TEST(DelListItemTest, TheNextItemOrElseThePreviousOneIsSelected) {
    QTreeWidget list;
    for (const char* t : {"a", "b", "c"}) list.addTopLevelItem(new QTreeWidgetItem(QStringList{t}));
    // DelListItem works on the current item, so one is chosen first. Deleting b selects c,
    // deleting c at the end selects a, and deleting a leaves an empty list and gives nullptr.
    list.setCurrentItem(list.topLevelItem(1));
    QTreeWidgetItem* now = ModSub::DelListItem(&list);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->text(0), "c");
    EXPECT_EQ(list.currentItem(), now);
    now = ModSub::DelListItem(&list);  // the last one: the one before it follows
    ASSERT_TRUE(now);
    EXPECT_EQ(now->text(0), "a");
    EXPECT_EQ(ModSub::DelListItem(&list), nullptr);
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

class FillComboTest : public testing_support::ProgramFolderTest {};

TEST_F(FillComboTest, AFieldBoxListIsReplacedByTheQuerysFirstField) {
    Conn.execute("insert into BS_Base (cType, Item1) values ('类型', '棉'), ('类型', Null), ('规格', '宽')");
    iTDB box;
    box.setiType(iTDB::DropDown);
    box.AddItem("旧");
    // The old entry goes, and the row whose Item1 is Null stays in the list as an empty entry.
    ModSub::FillCombo(&box, "Select Item1 from BS_Base where cType='类型' Order by ID");
    EXPECT_EQ(box.Items(), (QStringList{QStringLiteral("棉"), QString()}));
}

// A filled drop-down shows nothing chosen: a list box, an editable box and a
// plain combo box alike, whether filled by a query or item by item. A typed
// text stays in an editable box.
TEST_F(FillComboTest, AFilledBoxShowsNothingChosen) {
    Conn.execute("insert into BS_Base (cType, Item1) values ('行业信息', '纺织'), ('行业信息', '服装')");
    const QString sql = QStringLiteral("Select Item1 from BS_Base where cType='行业信息' Order by Item1");
    for (const int style : {iTDB::ListOnly, 0}) {  // list only, editable
        SCOPED_TRACE(style);
        iTDB box;
        box.setiType(iTDB::DropDown);
        box.setComboStyle(style);
        int changes = 0;
        // Counts the signals that a change of the box sends. Filling the list must not send one,
        // or code tied to it would run as if the user had chosen something.
        QObject::connect(&box, &iTDB::Change, [&changes] { ++changes; });
        ModSub::FillCombo(&box, sql);
        EXPECT_EQ(box.Items().size(), 2);
        EXPECT_EQ(box.Text(), QString());
        EXPECT_EQ(box.ListIndex(), -1);
        box.AddItem(QStringLiteral("其他"));
        EXPECT_EQ(box.Text(), QString());
        EXPECT_EQ(changes, 0);
        // A choice made on purpose must still work, so the empty text above does not come from a
        // box that cannot show its entries.
        box.setListIndex(1);
        EXPECT_FALSE(box.Text().isEmpty());
    }
    iTDB typed;
    typed.setiType(iTDB::DropDown);
    typed.setComboStyle(0);
    // Typed before the list is filled, so FillCombo has to keep it.
    typed.setText(QStringLiteral("纺"));
    ModSub::FillCombo(&typed, sql);
    EXPECT_EQ(typed.Text(), QStringLiteral("纺"));

    QComboBox combo;
    ModSub::FillCombo(&combo, sql);
    EXPECT_EQ(combo.count(), 2);
    // Qt itself selects the first entry added to an empty combo box that is not editable, so
    // FillCombo has to take the selection back.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());
}

class PictureHelpersTest : public testing_support::ProgramFolderTest {
protected:
    // Writes a PNG of the given size whatever ending the name has, so wide.jpg below holds PNG
    // data.
    QString picture(const QString& name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = folder() + u'/' + name;
        image.save(path, "PNG");
        return path;
    }
    // The name of the running program without its ending, under which the user settings are kept.
    QString exe() const { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }
};

TEST_F(PictureHelpersTest, SavePictureAsCopiesToTheChosenNameAndRemembersIt) {
    const QString source = folder() + QStringLiteral("/布.jpg");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(source, "JPEG"));
    // The ending .jpg is added only if the answer lacks it, in whatever case: copy1 becomes
    // copy1.jpg, but copy3.JPG stays as it is.
    const struct {
        const char* name;
        const char* answer;
        const char* result;
    } cases[] = {
        {"name without .jpg", "copy1", "copy1.jpg"},
        {"name with .jpg", "copy2.jpg", "copy2.jpg"},
        {"name with .JPG", "copy3.JPG", "copy3.JPG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedFileDialogs dialogs;
        dialogs.answer(folder() + u'/' + c.answer);
        const QString saved = Module1::SavePictureAs(source, QStringLiteral("棉布A"));
        EXPECT_EQ(saved, folder() + u'/' + c.result);
        EXPECT_TRUE(QFileInfo(saved).isFile());
        EXPECT_EQ(dialogs.last().fileName, QStringLiteral("棉布A"));
        EXPECT_EQ(platform::getSetting(exe(), "FrmOpen", "SavePath"), saved);
    }
    platform::ScriptedFileDialogs dialogs;
    // An empty answer stands for a cancelled dialog. Nothing is copied and the returned path is
    // empty.
    dialogs.answer(QString());
    EXPECT_EQ(Module1::SavePictureAs(source, "x"), QString());
    EXPECT_EQ(dialogs.last().folder, folder());  // starts where the last one went
}

TEST_F(PictureHelpersTest, WithoutAPictureThereIsNothingToSave) {
    ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    EXPECT_EQ(Module1::SavePictureAs(folder() + "/none.jpg", "x"), QString());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("没有图片可以另存!"));
    // The picture is looked for before the user is asked, so no file dialog opens.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PictureHelpersTest, APictureIsFittedIntoTheBoxKeepingItsProportions) {
    QLabel frame;
    frame.resize(100, 100);
    QLabel image(&frame);
    const QString wide = picture("wide.jpg", 200, 100);
    // The picture of 200 by 100 is halved to 100 by 50 to fit the width, and the 50 left over in
    // height are shared, which puts it 25 down.
    EXPECT_EQ(Module1::LoadPictureFit(&image, wide, 0, 0, 100, 100, false, &frame), QRect(0, 25, 100, 50));
    EXPECT_EQ(image.geometry(), QRect(0, 25, 100, 50));
    EXPECT_FALSE(image.isHidden());

    const QString tall = picture("tall.jpg", 50, 200);
    // The picture of 50 by 200 becomes 25 by 100. The 75 left over in width give 37.5 on each
    // side, and with the box starting at 10 that makes 47.5, rounded to 48.
    EXPECT_EQ(Module1::LoadPictureFit(&image, tall, 10, 0, 100, 100, true, &frame), QRect(48, 0, 25, 100));
    EXPECT_TRUE(image.isHidden());  // painted onto the frame instead
    EXPECT_FALSE(frame.pixmap().isNull());

    // A missing file gives an empty rectangle and leaves the label without a picture.
    EXPECT_EQ(Module1::LoadPictureFit(&image, folder() + "/none.jpg", 0, 0, 100, 100, false, &frame), QRect());
    EXPECT_TRUE(image.pixmap().isNull());
}

TEST_F(PictureHelpersTest, AFileThatIsNoPictureShowsTheErrorBox) {
    QFile bad(folder() + "/bad.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    // Closing the file writes its bytes out, so that the load below reads them and not an empty
    // file.
    bad.close();
    QLabel image;
    ScriptedMessages messages;
    EXPECT_EQ(Module1::LoadPictureFit(&image, bad.fileName(), 0, 0, 10, 10, false, nullptr), QRect());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
}

TEST_F(PictureHelpersTest, AJpegWhoseHeaderNoCameraWritesIsNoPicture) {
    QLabel image;
    for (const picture_bytes::Hostile kind : picture_bytes::kHostile) {
        SCOPED_TRACE(picture_bytes::nameOf(kind));
        QFile file(folder() + "/hostile.jpg");
        // The same name serves for each kind, so the bytes of the round before have to be cut off
        // first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(picture_bytes::hostile(kind));
        file.close();
        // Made anew in each round, so that the count of one message holds for this file alone.
        ScriptedMessages messages;
        EXPECT_EQ(Module1::LoadPictureFit(&image, file.fileName(), 0, 0, 10, 10, false, nullptr), QRect());
        EXPECT_TRUE(image.pixmap().isNull());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("不是可以显示的图片")));
    }
}

TEST_F(PictureHelpersTest, MakeDirsCreatesEveryFolderOfThePath) {
    // Both kinds of slash part the folders, and the missing ones above the last are made as well.
    Module1::MakeDirs(folder(), "a/b\\c");
    EXPECT_TRUE(QFileInfo(folder() + "/a/b/c").isDir());
}

TEST_F(PictureHelpersTest, ImportedPicturesAreFiledTwoHundredIdsToAFolder) {
    const QString picked = picture("picked.jpg", 20, 10);
    ImageRoot = folder() + "/store";
    QDir().mkpath(ImageRoot);
    // The picker returns nothing itself; it leaves the chosen path in DlgResult, where ImportImage
    // finds it.
    Module1::SetPicturePicker([&] { DlgResult = picked; });
    QLabel frame;
    frame.resize(40, 40);
    QLabel image(&frame);
    const struct {
        int id;
        // The folder number is the id divided by 200 without the remainder: 399 gives 1 and 400
        // gives 2. The returned path starts below ImageRoot.
        const char* path;
    } cases[] = {{399, "/SysLogoImage/Image_1/-399.jpg"}, {400, "/SysLogoImage/Image_2/-400.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Module1::ImportImage(&frame, &image, "SysLogoImage", c.id, "", false), c.path);
        EXPECT_TRUE(QFileInfo(ImageRoot + c.path).isFile());
    }
    // A small picture is enlarged to fit: 20 by 10 doubles to 40 by 20 and is set 10 down in the
    // frame of 40 by 40.
    EXPECT_EQ(image.geometry(), QRect(0, 10, 40, 20));

    // This picker leaves no choice, as when the user cancels. The path picked in the rounds before
    // must not be used again, and no folder may be made.
    Module1::SetPicturePicker([] {});
    EXPECT_EQ(Module1::ImportImage(&frame, &image, "M", 1, "p", false), "Cancel");
    EXPECT_FALSE(QFileInfo::exists(ImageRoot + "/M"));
    Module1::SetPicturePicker(nullptr);
    ImageRoot.clear();
}

TEST(ClsMouseTest, TheHourglassShowsWhileAnInstanceLives) {
    {
        // The cursor is set by the constructor and taken back by the destructor. The inner braces
        // end the life of the object before the last check.
        clsMouse busy;
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
