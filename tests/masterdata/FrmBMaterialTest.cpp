// The fabric list and its add, edit and find dialogs, driven as a user drives them.
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "framework/ListBar.h"
#include "framework/FrmSysInExcel.h"
#include "masterdata/FabricRecords.h"
#include "masterdata/FrmBMaterial.h"
#include "masterdata/FrmBMaterialAdd.h"
#include "masterdata/FrmBMaterialFind.h"
#include "masterdata/ImgCtl.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/masterdata/PictureFixtures.h"
#include "tests/stock/LockProbe.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace {

using picture_fixtures::pictureBytes;
using picture_fixtures::readFile;
using picture_fixtures::writeFile;

// The texts a user would type into the dialog. The rate is text too, so that a test can leave it
// empty or type something that is no number.
struct Fabric {
    const char* name;
    const char* spec;
    const char* sort;
    const char* unit;
    const char* inUnit;
    const char* rate;
};

// Replaces the contents of these six boxes and leaves the others alone. It sends no Click signal,
// so the pricing unit is what the test gave and is not filled in from the unit.
void fill(FrmBMaterialAdd& dialog, const Fabric& f) {
    dialog.Box("mName")->setText(QString::fromUtf8(f.name));
    dialog.Box("mSpec")->setText(QString::fromUtf8(f.spec));
    dialog.Box("mSort")->setText(QString::fromUtf8(f.sort));
    dialog.Box("unit")->setText(QString::fromUtf8(f.unit));
    dialog.Box("Inunit")->setText(QString::fromUtf8(f.inUnit));
    dialog.Box("mRate")->setText(QString::fromUtf8(f.rate));
}

// Prepares the base codes the dialogs offer and scripts their messages, dialogs and file choosers,
// so that a test can run the whole way from a toolbar button to the tables and back to the grid.
class FabricForms : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        for (const char* unit : {"米", "码"})
            Conn.execute("insert into BS_Base (cType, Item1) values ('计量单位', ?)", {QString::fromUtf8(unit)});
        Conn.execute("insert into BS_Base (cType, Item1) values ('类型', '棉布')");
        // Runs after the codes are stored, so that anything it reads from the tables includes
        // them.
        Module1::LoadSysSet();
    }

    static int count(const QString& sql, const QVariantList& params = {}) {
        return Conn.scalar(sql, params).toInt();
    }
    // Gives 0 when there is no such fabric, since a missing result converts to 0; tests use that
    // as proof that nothing was stored.
    static qint64 idOf(const char* name, const char* spec) {
        return Conn.scalar("select ID from BS_Material where mName=? and mSpec=?",
                           {QString::fromUtf8(name), QString::fromUtf8(spec)})
            .toLongLong();
    }
    // Comes back empty for a missing row as well as for a row without a picture, so tests that
    // care count the rows too.
    static QByteArray storedPicture(qint64 id) {
        return Conn.scalar("select Img from BS_MaterialImage where RsID=?", {id}).toByteArray();
    }
    static QStringList gridNames(const FrmBMaterial& form) {
        QStringList names;
        // Column 0 holds the ID and column 4 the name; the first row without an ID ends the list.
        for (int r = 1; r < form.clsGrid.Rows() && !form.clsGrid.TextMatrix(r, 0).isEmpty(); ++r)
            names << form.clsGrid.TextMatrix(r, 4);
        return names;
    }
    // Looks in the shared RsMaterial recordset and not in the table, so it tells whether that list
    // was read again after a change. The search moves the recordset's current row.
    static bool rsMaterialHas(const QString& name) {
        if (RsMaterial.recordCount() == 0) return false;
        RsMaterial.moveFirst();
        return RsMaterial.find(QStringLiteral("mName=") + Module1::SqlStr(name)) && !RsMaterial.eof();
    }
    // Opens the add (or edit) dialog from the list's toolbar; the driver acts in it.
    void openDialog(FrmBMaterial& form, const char* key, std::function<void(FrmBMaterialAdd&)> driver) {
        // The driver is copied into the handler, because it runs later, when the triggered button
        // opens the dialog.
        dialogs.on("FrmBMaterialAdd", [driver](QDialog& d) { driver(static_cast<FrmBMaterialAdd&>(d)); });
        form.clsBar.Button(key)->trigger();
    }
    // Adds fabrics through the list's dialog, each with the picture file given.
    void addFabrics(FrmBMaterial& form, const std::vector<std::pair<Fabric, QString>>& fabrics) {
        // The fabrics go in one after another in a single opening, as the dialog empties itself
        // after a successful save.
        openDialog(form, "new", [&](FrmBMaterialAdd& dialog) {
            for (const auto& [fabric, picture] : fabrics) {
                fill(dialog, fabric);
                if (!picture.isEmpty()) dialog.ImgCtl1->setImageSourcePath(picture);
                // Inside a lambda a failed ASSERT leaves just the lambda, so the test itself goes
                // on; the collected messages are added to say why the save was refused.
                ASSERT_TRUE(dialog.cmdSave_Click()) << messages.texts().join("\n").toStdString();
            }
        });
    }

    QTemporaryDir files;
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedFileDialogs fileDialogs;
};

// The units differ here, so a rate is required. The khaki below has one unit for both and goes
// without.
const Fabric kPoplin{"府绸", "40S", "棉布", "米", "码", "1.0936"};
const Fabric kKhaki{"卡其", "20S", "棉布", "米", "米", ""};

TEST_F(FabricForms, AFabricIsKeptWithItsPictureByteForByte) {
    FrmBMaterial form;
    const QByteArray jpeg = pictureBytes("JPEG", QSize(60, 40));
    const QString file = writeFile(files, "poplin.jpg", jpeg);
    openDialog(form, "new", [&](FrmBMaterialAdd& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建面料档案"));
        EXPECT_EQ(dialog.cmdSave->text(), QStringLiteral("添加(&A)"));
        // A copy is changed, so the shared constant stays as it is for the other tests.
        Fabric fabric = kPoplin;
        fabric.sort = "化纤";  // a class the lists do not have yet
        fill(dialog, fabric);
        dialog.ImgCtl1->setImageSourcePath(file);
        // The handler is called directly because its return value tells whether the fabric was
        // stored.
        ASSERT_TRUE(dialog.cmdSave_Click());
        // Ready for the next fabric: boxes and picture empty, still open.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Box("mName")->Text(), QString());
        EXPECT_EQ(dialog.Box("Inunit")->Text(), QString());
        EXPECT_EQ(dialog.ImgCtl1->ImageSourcePath(), QString());
    });

    const qint64 id = idOf("府绸", "40S");
    ASSERT_GT(id, 0);
    EXPECT_EQ(storedPicture(id), jpeg);
    EXPECT_EQ(Conn.scalar("select mRate from BS_Material where ID=?", {id}).toDouble(), 1.0936);
    EXPECT_EQ(gridNames(form), QStringList{"府绸"});
    // The grid row must carry the database ID, since choosing, editing and deleting go by it.
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 0), QString::number(id));
    // A class node's key is the letter A followed by the class name. The node has to appear
    // without the form being opened again.
    EXPECT_NE(form.ListBar1->Node("A化纤"), nullptr);
    // Saving a fabric with an unknown class also adds that class to the base codes, once.
    EXPECT_EQ(count("select count(*) from BS_Base where cType='类型' and Item1='化纤'"), 1);
    EXPECT_TRUE(rsMaterialHas("府绸"));

    // Choosing the row shows the stored picture from a file of exactly its bytes.
    form.clsGrid_ItemClick(1, 4, static_cast<int>(id));
    EXPECT_FALSE(form.ImgCtl1->Picture().isNull());
    // The pane shows the picture from a file; comparing its bytes with the original proves that
    // nothing was encoded anew between database and disk.
    EXPECT_EQ(readFile(form.ImgCtl1->ImagePath()), jpeg);
    EXPECT_TRUE(form.clsBar.Button("savepict")->isEnabled());
    EXPECT_TRUE(form.clsBar.Button("edit")->isEnabled());
}

TEST_F(FabricForms, ThreeFabricsInOneOpeningGiveThreeRecordsRowsAndPictureRows) {
    FrmBMaterial form;
    const QString picture = writeFile(files, "p.png", pictureBytes("PNG"));
    addFabrics(form, {{kPoplin, picture}, {kKhaki, QString()}, {{"府绸", "60S", "棉布", "米", "米", ""}, picture}});
    EXPECT_EQ(count("select count(*) from BS_Material"), 3);
    // The khaki has no picture but gets a row all the same, so three fabrics give three picture
    // rows.
    EXPECT_EQ(count("select count(*) from BS_MaterialImage"), 3);
    EXPECT_EQ(gridNames(form), (QStringList{"府绸", "卡其", "府绸"}));
    EXPECT_TRUE(storedPicture(idOf("卡其", "20S")).isEmpty());
    // The file the first fabric got is stored again for the third.
    EXPECT_EQ(storedPicture(idOf("府绸", "60S")), readFile(picture));
}

TEST_F(FabricForms, ARepeatedNameAndSpecOrAMissingRateIsRefusedAndNothingStored) {
    FrmBMaterial form;
    // One fabric is stored beforehand, so the counts below must stay at 1 through the refusals.
    addFabrics(form, {{kPoplin, QString()}});
    const struct {
        const char* what;
        Fabric fabric;
        QString message;
        const char* focus;
    } cases[] = {
        {"name and spec of a stored fabric", {"府绸", "40S", "棉布", "米", "米", ""},
         QStringLiteral("品    名:府绸\r\n规    格:40S，在数据库存在相同值，请重输入！"), "mName"},
        {"units differ without a rate", {"平纹", "", "棉布", "米", "码", ""},
         QStringLiteral("单位与计价单位不同，换算比率必须大于零，请输入数据!"), "mRate"},
        {"no name", {"", "", "棉布", "米", "米", ""}, QStringLiteral("品    名不能为空，请输入数据!"), "mName"},
    };
    openDialog(form, "new", [&](FrmBMaterialAdd& dialog) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Cleared for each case, so the count of one shows that a refusal gives a single
            // message and not a chain of them.
            messages.clear();
            fill(dialog, c.fabric);
            EXPECT_FALSE(dialog.cmdSave_Click());
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
            EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
            // The same dialog serves all the cases, which works because a refusal leaves it open
            // and fill overwrites the boxes.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(count("select count(*) from BS_Material"), 1);
            EXPECT_EQ(count("select count(*) from BS_MaterialImage"), 1);
        }
        // The same name with another spec is another fabric.
        fill(dialog, {"府绸", "60S", "棉布", "米", "米", ""});
        EXPECT_TRUE(dialog.cmdSave_Click());
    });
    EXPECT_EQ(count("select count(*) from BS_Material"), 2);
    // The form's own recordset has to follow the table, since the list is filled from it.
    EXPECT_EQ(form.ListRs().recordCount(), 2);
}

// The dialog's refusals come after its transaction has ended, so no other
// workstation waits on the box.
TEST_F(FabricForms, RefusalsAreShownWithTheDatabaseFree) {
    FrmBMaterial form;
    addFabrics(form, {{kPoplin, QString()}});
    // Made after the first fabric was added and given the database file, so that it can test,
    // while a box is up, whether the database is held.
    lock_probe::LockedMessages locked(databaseFile());
    openDialog(form, "new", [&](FrmBMaterialAdd& dialog) {
        fill(dialog, {"府绸", "40S", "棉布", "米", "米", ""});
        EXPECT_FALSE(dialog.cmdSave_Click());
        fill(dialog, {"", "", "棉布", "米", "米", ""});
        EXPECT_FALSE(dialog.cmdSave_Click());
        // A rate that is no number passes the dialog's checks and is refused by the save.
        fill(dialog, {"平纹", "", "棉布", "米", "米", "abc"});
        EXPECT_FALSE(dialog.cmdSave_Click());
        EXPECT_TRUE(locked.last().text.contains(QStringLiteral("必须是数字"))) << locked.last().text.toStdString();
    });
    // Three saves were refused, each with at least one box; without this check an empty
    // whileLocked would also be the result when no box came up.
    EXPECT_GE(locked.shown().size(), 3u);
    EXPECT_TRUE(locked.whileLocked.isEmpty()) << locked.whileLocked.join(u'|').toStdString();
    EXPECT_EQ(count("select count(*) from BS_Material"), 1);
}

TEST_F(FabricForms, AChosenUnitFillsAnEmptyPricingUnitOnly) {
    // An empty pricing unit takes over 米, while one already set to 码 is kept, so a user's own
    // choice is not overwritten.
    const struct {
        const char* inUnit;
        const char* expected;
    } cases[] = {{"", "米"}, {"码", "码"}};
    for (const auto& c : cases) {
        FrmBMaterialAdd dialog;
        dialog.Form_Load();
        dialog.Box("Inunit")->setText(QString::fromUtf8(c.inUnit));
        dialog.Box("unit")->setText("米");
        // The signal stands for choosing from the list; setting the text alone would not start the
        // copying.
        emit dialog.Box("unit")->Click();
        EXPECT_EQ(dialog.Box("Inunit")->Text(), QString::fromUtf8(c.expected));
    }
}

TEST_F(FabricForms, APictureThatCannotBeStoredLeavesNoHalfSavedFabric) {
    FrmBMaterial form;
    // The khaki is there before anything fails, both as the record for the edit below and to show
    // that other fabrics are left alone.
    addFabrics(form, {{kKhaki, QString()}});
    const QString gone = writeFile(files, "gone.jpg", pictureBytes("JPEG"));
    const qint64 khaki = idOf("卡其", "20S");

    // Adding: the picture file disappeared between the pick and the save.
    openDialog(form, "new", [&](FrmBMaterialAdd& dialog) {
        fill(dialog, kPoplin);
        dialog.ImgCtl1->setImageSourcePath(gone);
        // Removed after the path was set, so the pick succeeds and it is the save that meets the
        // missing file.
        QFile::remove(gone);
        messages.clear();
        EXPECT_FALSE(dialog.cmdSave_Click());
        // One message: the failed picture is reported once, not a second time by the fabric's own
        // save.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(dialog.Box("mName")->Text(), QStringLiteral("府绸"));  // the boxes stay for another try
    });
    // The fabric's row was part of the same save as its picture, so both counts have to be back at
    // the khaki alone.
    EXPECT_EQ(count("select count(*) from BS_Material"), 1);
    EXPECT_EQ(count("select count(*) from BS_MaterialImage"), 1);
    EXPECT_EQ(form.ListRs().recordCount(), 1);
    EXPECT_EQ(gridNames(form), QStringList{"卡其"});

    // Editing: the changed values go back as well.
    form.clsGrid.Row(1);
    form.clsGrid_ItemClick(1, 4, static_cast<int>(khaki));
    openDialog(form, "edit", [&](FrmBMaterialAdd& dialog) {
        dialog.Box("mName")->setText("卡其布");
        // The file is still missing, so the new name would reach the table without its picture if
        // the two were not undone together.
        dialog.ImgCtl1->setImageSourcePath(gone);
        EXPECT_FALSE(dialog.cmdSave_Click());
    });
    EXPECT_EQ(Conn.scalar("select mName from BS_Material where ID=?", {khaki}).toString(), QStringLiteral("卡其"));
    // The recordset must drop the new name as well; otherwise the list would show 卡其布 while the
    // table says 卡其.
    EXPECT_EQ(form.ListRs().text("mName"), QStringLiteral("卡其"));
    EXPECT_EQ(gridNames(form), QStringList{"卡其"});
}

TEST_F(FabricForms, EditingWithoutTouchingThePictureKeepsIt) {
    FrmBMaterial form;
    const QByteArray gif = pictureBytes("GIF");
    addFabrics(form, {{kPoplin, writeFile(files, "p.gif", gif)}});
    const qint64 id = idOf("府绸", "40S");
    // Moving the cursor and reporting the click are separate steps here: the first sets the grid's
    // row, the second tells the form which ID was chosen.
    form.clsGrid.Row(1);
    form.clsGrid_ItemClick(1, 4, static_cast<int>(id));
    openDialog(form, "edit", [&](FrmBMaterialAdd& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编缉材料资料"));
        EXPECT_EQ(dialog.cmdSave->text(), QStringLiteral("确定(&OK)"));
        EXPECT_EQ(dialog.Box("mRate")->Text(), QStringLiteral("1.0936"));
        EXPECT_FALSE(dialog.ImgCtl1->Picture().isNull());
        // No picture path is set in this opening, and saving must not take that for a wish to
        // remove the picture.
        dialog.Box("remark")->setText("常备");
        EXPECT_TRUE(dialog.cmdSave_Click());
        EXPECT_FALSE(dialog.isVisible());  // an edit closes
    });
    EXPECT_EQ(storedPicture(id), gif);
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {id}), 1);

    // 清除 and save: the fabric keeps its picture row, without a picture.
    openDialog(form, "edit", [&](FrmBMaterialAdd& dialog) {
        // Clearing is the opposite case: again there is no source path, but this time the stored
        // picture has to go.
        dialog.cmdClear->click();
        EXPECT_TRUE(dialog.cmdSave_Click());
    });
    EXPECT_TRUE(storedPicture(id).isEmpty());
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {id}), 1);
    EXPECT_TRUE(form.ImgCtl1->Picture().isNull());  // the list's pane follows
    // Column 10 is the remark. It was typed in the first edit and must survive the second, which
    // touched the picture alone.
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 10), QStringLiteral("常备"));
    EXPECT_EQ(Conn.scalar("select Remark from BS_Material where ID=?", {id}).toString(), QStringLiteral("常备"));
}

// The picture row of a deleted fabric stays in the table; a fabric added later,
// even under the same name and spec, has an ID of its own and no picture.
TEST_F(FabricForms, DeletingAFabricLeavesItsPictureRowBehind) {
    FrmBMaterial form;
    const QString picture = writeFile(files, "p.png", pictureBytes("PNG"));
    // Both fabrics get the same file, so deleting one also shows that the other's copy is its own.
    addFabrics(form, {{kPoplin, picture}, {kKhaki, picture}});
    const qint64 poplin = idOf("府绸", "40S");
    const qint64 khaki = idOf("卡其", "20S");
    form.clsGrid.Row(1);
    form.clsGrid_ItemClick(1, 4, static_cast<int>(poplin));

    messages.clear();
    // Queues the answer to the question the delete asks, so it has to come before the button is
    // pressed.
    messages.answer(platform::MsgResult::Ok);
    form.clsBar.Button("del")->trigger();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, QStringLiteral("确定要删除该记录吗!"));

    EXPECT_EQ(count("select count(*) from BS_Material where ID=?", {poplin}), 0);
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {poplin}), 1);
    EXPECT_EQ(storedPicture(poplin), readFile(picture));
    EXPECT_EQ(storedPicture(khaki), readFile(picture));  // the same file as the first fabric's
    EXPECT_EQ(gridNames(form), QStringList{"卡其"});
    // The shared list has to lose the fabric too, or the documents would go on offering it.
    EXPECT_FALSE(rsMaterialHas("府绸"));
    EXPECT_TRUE(rsMaterialHas("卡其"));
    // The neighbour is chosen, with its own picture.
    EXPECT_FALSE(form.ImgCtl1->Picture().isNull());

    // The same fabric added again, without a picture: a new ID, nothing shown.
    addFabrics(form, {{kPoplin, QString()}});
    const qint64 again = idOf("府绸", "40S");
    // The khaki has the higher of the two old IDs, so a greater one cannot be the deleted
    // poplin's. Were that ID given out again, the picture row left behind would turn up with the
    // new fabric.
    EXPECT_GT(again, khaki);
    EXPECT_TRUE(storedPicture(again).isEmpty());
    // The row is looked up by ID, as the place of the new fabric in the list is not what this test
    // is about.
    int row = -1;
    for (int r = 1; r < form.clsGrid.Rows(); ++r)
        if (form.clsGrid.TextMatrix(r, 0) == QString::number(again)) row = r;
    ASSERT_GT(row, 0) << gridNames(form).join(",").toStdString();
    form.clsGrid.Row(row);
    form.clsGrid_ItemClick(row, 4, static_cast<int>(again));
    EXPECT_TRUE(form.ImgCtl1->Picture().isNull());
}

// The fabric goes by its own ID even when the list's recordset lacks its row;
// a fabric already gone is told, nothing is deleted and the list is read again
// (the tree keeps its class nodes, as after any delete).
TEST_F(FabricForms, AFabricIsDeletedByItsIdOrNotAtAll) {
    FrmBMaterial form;
    const QString picture = writeFile(files, "p.png", pictureBytes("PNG"));
    addFabrics(form, {{kPoplin, picture}, {kKhaki, picture}});
    const qint64 poplin = idOf("府绸", "40S");
    const qint64 khaki = idOf("卡其", "20S");
    // Gives the grid row of an ID, or -1 when the list does not show it.
    const auto rowOf = [&form](qint64 id) {
        for (int r = 1; r < form.clsGrid.Rows(); ++r)
            if (form.clsGrid.TextMatrix(r, 0) == QString::number(id)) return r;
        return -1;
    };
    ASSERT_NE(form.ListBar1->Node("A棉布"), nullptr);

    platform::Recordset stale;
    // No fabric has the ID 0, so this recordset has the table's columns but not one row, and the
    // delete cannot find its fabric there.
    stale.open("Select * from BS_Material where ID=0", Conn);
    clsDb binder;
    form.clsGrid.Row(rowOf(poplin));
    messages.clear();
    // False tells the caller that the recordset could not follow the change, although the fabric
    // itself is gone from the table, as the count below confirms.
    EXPECT_FALSE(masterdata::DeleteFabric(binder, stale, form.clsGrid));  // the list reloads
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(count("select count(*) from BS_Material where ID=?", {poplin}), 0);
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {poplin}), 1);
    EXPECT_EQ(storedPicture(khaki), readFile(picture));

    // Another workstation deleted the khaki (its picture row left behind here).
    form.LoadDB(QString());
    // Deleted through the connection after the list was loaded, so the grid still shows a fabric
    // that the table no longer has.
    Conn.execute("delete from BS_Material where ID=?", {khaki});
    form.clsGrid.Row(rowOf(khaki));
    form.clsGrid_ItemClick(rowOf(khaki), 4, static_cast<int>(khaki));
    messages.clear();
    messages.answer(platform::MsgResult::Ok);
    form.clsBar.Button("del")->trigger();
    // The question comes first and then the notice that the fabric was already gone.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.shown().back().text.startsWith(QStringLiteral("该资料已经不存在")));
    // The delete that found no fabric must not touch the picture row either.
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {khaki}), 1);
    EXPECT_EQ(gridNames(form), QStringList());
    EXPECT_NE(form.ListBar1->Node("A棉布"), nullptr);
}

// A delete leaves the tree as it is: the class of the deleted fabric keeps its
// node, a click on it lists nothing, and it goes when the form is opened again.
TEST_F(FabricForms, DeleteLeavesTheClassNodesUntilTheFormIsOpenedAgain) {
    // The single fabric of its class, so deleting it leaves that class empty.
    const Fabric polyester{"涤纶", "75D", "化纤", "米", "米", ""};
    {
        FrmBMaterial form;
        addFabrics(form, {{kPoplin, QString()}, {polyester, QString()}});
        // The pointer is kept for comparison after the delete. Getting the very same item back
        // shows that the tree was not built again, as a new tree would hold new items.
        QTreeWidgetItem* node = form.ListBar1->Node("A化纤");
        ASSERT_NE(node, nullptr);
        form.ListBar1->SelectItem(node);
        emit form.ListBar1->NodeClick(node);
        ASSERT_EQ(gridNames(form), QStringList{"涤纶"});
        const qint64 id = idOf("涤纶", "75D");
        form.clsGrid.Row(1);
        form.clsGrid_ItemClick(1, 4, static_cast<int>(id));
        messages.answer(platform::MsgResult::Ok);
        form.clsBar.Button("del")->trigger();
        EXPECT_EQ(count("select count(*) from BS_Material where ID=?", {id}), 0);
        EXPECT_EQ(form.ListBar1->Node("A化纤"), node);
        // The selection stays on the class as well, so the empty grid belongs to the node that is
        // marked.
        EXPECT_EQ(form.ListBar1->SelectItem(), node);
        EXPECT_EQ(gridNames(form), QStringList());
        emit form.ListBar1->NodeClick(node);
        EXPECT_EQ(gridNames(form), QStringList());
    }
    // The first form is already destroyed at this point, so the tree is built afresh from the
    // fabrics still stored.
    FrmBMaterial reopened;
    EXPECT_EQ(reopened.ListBar1->Node("A化纤"), nullptr);
    EXPECT_NE(reopened.ListBar1->Node("A棉布"), nullptr);
    EXPECT_EQ(gridNames(reopened), QStringList{"府绸"});
}

TEST_F(FabricForms, AnotherFormAddsAMissingFabricAndGetsItBack) {
    FrmBMaterial list;
    addFabrics(list, {{kKhaki, QString()}});

    // The driver is set before the call, because AddMissingFabric returns only when its dialog is
    // done. Name and spec are expected to be filled in already.
    dialogs.on("FrmBMaterialAdd", [&](QDialog& d) {
        auto& dialog = static_cast<FrmBMaterialAdd&>(d);
        EXPECT_EQ(dialog.Box("mName")->Text(), QStringLiteral("新布"));
        EXPECT_EQ(dialog.Box("mSpec")->Text(), QStringLiteral("B'2"));
        dialog.Box("mSort")->setText("棉布");
        dialog.Box("unit")->setText("米");
        // Choosing the unit fills the empty pricing unit, which the save insists on; the InUnit
        // read back below comes from here.
        emit dialog.Box("unit")->Click();
        ASSERT_TRUE(dialog.cmdSave_Click());
    });
    const qint64 id = FrmBMaterialAdd::AddMissingFabric(nullptr, "新布", "B'2");
    // The ID returned has to be that of the stored row, for the calling form goes on with it. The
    // quote in the spec has to survive both the save and this lookup.
    EXPECT_EQ(id, idOf("新布", "B'2"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Conn.scalar("select InUnit from BS_Material where ID=?", {id}).toString(), QStringLiteral("米"));
    // Although no picture was picked, the fabric gets its picture row in this way of adding too.
    EXPECT_EQ(count("select count(*) from BS_MaterialImage where RsID=?", {id}), 1);

    // The shared list and a drop-down built from it offer the fabric at once.
    EXPECT_TRUE(rsMaterialHas("新布"));
    QWidget documentForm;
    platform::Grid view(&documentForm);
    clsVsGrid lines;
    lines.InitGrid(&view);
    // The list is built from the shared recordset, so the new name can be in it only if that
    // recordset was read again.
    EXPECT_TRUE(lines.BuildComboList(RsMaterial, "mName").contains(QStringLiteral("新布")));
    // The open fabric list is left alone.
    EXPECT_EQ(gridNames(list), QStringList{"卡其"});
    EXPECT_EQ(list.ListBar1->Node("A棉布_B新布"), nullptr);

    // Cancelled: nothing added, 0 back.
    EXPECT_EQ(FrmBMaterialAdd::AddMissingFabric(nullptr, "另一种", ""), 0);
    // No driver is set for this second opening, which the test takes as cancelled.
    EXPECT_EQ(idOf("另一种", ""), 0);
}

TEST_F(FabricForms, SavingThePictureElsewhereNamesItByItsRealFormat) {
    FrmBMaterial form;
    const QByteArray bmp = pictureBytes("BMP");
    // The file is called .jpg but holds BMP bytes, so name and content disagree. The fabric's name
    // and spec contain a slash and a colon, which a file name cannot have.
    addFabrics(form, {{{"府绸/细", "40S:A", "棉布", "米", "米", ""}, writeFile(files, "p.jpg", bmp)}, {kKhaki, QString()}});
    form.clsGrid.Row(1);
    form.clsGrid_ItemClick(1, 4, static_cast<int>(idOf("府绸/细", "40S:A")));

    QTemporaryDir out;
    // Both names must end up as copy.bmp: the first gains the extension, the second has its .jpg
    // replaced. Appending would give copy.jpg.bmp, which is checked for below.
    for (const char* typed : {"copy", "copy.jpg"}) {
        SCOPED_TRACE(typed);
        fileDialogs.answer(out.filePath(QString::fromLatin1(typed)));
        form.clsBar.Button("savepict")->trigger();
        // The proposal joins name and spec and drops the slash and the colon: 府绸/细 and 40S:A
        // become 府绸细40SA.
        EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("府绸细40SA"));
        EXPECT_EQ(fileDialogs.last().filter, QStringLiteral("*.bmp"));
        EXPECT_EQ(readFile(out.filePath("copy.bmp")), bmp);
        EXPECT_FALSE(QFileInfo::exists(out.filePath("copy.jpg")));
        EXPECT_FALSE(QFileInfo::exists(out.filePath("copy.jpg.bmp")));
        // Removed so that the second round cannot pass on the file left by the first.
        QFile::remove(out.filePath("copy.bmp"));
    }

    // A fabric without a picture has none to save.
    form.clsGrid.Row(2);
    form.clsGrid_ItemClick(2, 4, static_cast<int>(idOf("卡其", "20S")));
    messages.clear();
    form.clsBar.Button("savepict")->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("没有图片可以另存!"));
}

TEST_F(FabricForms, OpeningTheListChoosesTheFirstFabricWithItsPicture) {
    const QByteArray jpeg = pictureBytes("JPEG");
    // The rows go in before the form exists, and the fixed ID 3 links the fabric to its picture.
    Conn.execute("insert into BS_Material (ID, mSort, mName, mSpec, Unit, InUnit) values (3, '棉布', '府绸', '', '米', '米')");
    Conn.execute("insert into BS_MaterialImage (RsID, Img) values (3, ?)", {jpeg});
    FrmBMaterial form;
    EXPECT_EQ(gridNames(form), QStringList{"府绸"});
    // Nothing was clicked: opening the form has to choose the first row by itself, load its
    // picture and switch on the buttons that need a chosen fabric.
    EXPECT_FALSE(form.ImgCtl1->Picture().isNull());
    EXPECT_TRUE(form.clsBar.Button("edit")->isEnabled());
    EXPECT_TRUE(form.clsBar.Button("savepict")->isEnabled());
}

TEST_F(FabricForms, AnEmptyCatalogueShowsTheHeaderOnly) {
    FrmBMaterial form;
    // The one row is the header. Edit and delete need a fabric and are off, while export and new
    // work without one.
    EXPECT_EQ(form.clsGrid.Rows(), 1);
    EXPECT_FALSE(form.clsBar.Button("edit")->isEnabled());
    EXPECT_FALSE(form.clsBar.Button("del")->isEnabled());
    EXPECT_TRUE(form.clsBar.Button("export")->isEnabled());
    EXPECT_TRUE(form.clsBar.Button("new")->isEnabled());
    EXPECT_TRUE(form.ImgCtl1->Picture().isNull());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("面料档案"));
}

TEST_F(FabricForms, TheTreeAndTheFindDialogNarrowTheList) {
    // Two classes, one of them with two sub-classes; the third fabric has no sub-class. The names
    // 府绸 and 涤纶府绸 share a part, which the search below uses.
    for (const auto& [sort, sort2, name] : {std::tuple{"棉布", "平纹", "府绸"}, std::tuple{"棉布", "斜纹", "卡其"},
                                            std::tuple{"化纤", "", "涤纶府绸"}})
        Conn.execute("insert into BS_Material (mSort, mSort2, mName, Unit, InUnit) values (?, ?, ?, '米', '米')",
                     {QString::fromUtf8(sort), QString::fromUtf8(sort2), QString::fromUtf8(name)});
    FrmBMaterial form;
    EXPECT_EQ(gridNames(form).size(), 3);

    // The key of a sub-class node joins both levels, A with the class and B with the sub-class,
    // with an underscore between them.
    form.ListBar1->SelectNodeKey("A棉布_B斜纹");
    form.ListBar1_NodeClick(form.ListBar1->SelectItem());
    EXPECT_EQ(gridNames(form), QStringList{"卡其"});

    dialogs.on("FrmBMaterialFind", [](QDialog& d) {
        auto& find = static_cast<FrmBMaterialFind&>(d);
        // 棉布 is stored for two fabrics but offered once.
        EXPECT_EQ(find.txtSort->Items(), (QStringList{"化纤", "棉布"}));
        find.txtName->setText("府绸");
        find.cmdOK->click();
    });
    form.clsBar.Button("find")->trigger();
    // The global flag tells the caller whether the dialog was confirmed; it must go back to false
    // when the next one is cancelled.
    EXPECT_TRUE(IsFind);
    QStringList found = gridNames(form);
    // Sorted first, since the order of the found rows is not what is tested. 府绸 matches inside
    // 涤纶府绸, and both lie outside the sub-class chosen before, so the search covers the whole
    // catalogue.
    found.sort();
    EXPECT_EQ(found, (QStringList{"府绸", "涤纶府绸"}));

    dialogs.on("FrmBMaterialFind", [](QDialog& d) { static_cast<FrmBMaterialFind&>(d).cmdCancel->click(); });
    form.clsBar.Button("find")->trigger();
    EXPECT_FALSE(IsFind);
    // Three fabrics are stored, so two rows show that the cancelled search neither narrowed the
    // list nor loaded it again in full.
    EXPECT_EQ(gridNames(form).size(), 2);  // the list stays as it was
}

}  // namespace

namespace {

// The fabric list exported to .xlsx comes back through its own import key; a
// second import of the same sheet repeats every fabric and stores nothing.
TEST_F(FabricForms, AnExportedListImportsBackAndARepeatedImportStoresNothing) {
    FrmBMaterial form;
    // One fabric with a rate and one without, so the sheet carries a filled and an empty rate cell
    // through export and import.
    addFabrics(form, {{kPoplin, QString()}, {kKhaki, QString()}});
    const QString file = QDir(files.path()).filePath("面料.xlsx");
    fileDialogs.answer(file);
    form.clsBar.Button("export")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // Used twice, for the refused and for the accepted import. The file is answered inside the
    // driver because the import dialog asks for it when its open button is clicked.
    const auto importSheet = [&] {
        dialogs.on("FrmSysInExcel", [&](QDialog& d) {
            auto& importer = static_cast<FrmSysInExcel&>(d);
            fileDialogs.answer(file);
            importer.cmdOpen->click();
            QTreeWidget* tree = importer.ListBar1->TreeView1();
            // The exported workbook has a single sheet, whose name is then used to load its
            // fields.
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            ASSERT_TRUE(importer.LoadSourceFields(tree->topLevelItem(0)->text(0)));
            importer.cmdOK->click();
        });
        form.clsBar.Button("import")->trigger();
    };

    messages.clear();
    importSheet();
    ASSERT_FALSE(messages.shown().empty());
    // The fabrics are still stored at this point, so the rows are repeats, and the import is
    // refused as a whole instead of row by row.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("以下记录没有通过检查,本次导入的记录都没有保存!")))
        << messages.last().text.toStdString();
    EXPECT_EQ(count("select count(*) from BS_Material"), 2);

    Conn.execute("delete from BS_Material");
    // The table was emptied through the connection, so the shared list and the form's list are
    // both read again; otherwise they would still hold the old fabrics when the second import
    // starts.
    masterdata::RequeryRsMaterial();
    form.LoadDB(QString());
    EXPECT_FALSE(rsMaterialHas("府绸"));
    messages.clear();
    importSheet();
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    // Spec and rate are part of the condition, so the count is 1 only when 40S and 1.0936 came
    // through the workbook unchanged.
    EXPECT_EQ(count("select count(*) from BS_Material where mName='府绸' and mSpec='40S' and mRate=1.0936"), 1);
    EXPECT_EQ(count("select count(*) from BS_Material"), 2);
    EXPECT_TRUE(rsMaterialHas("府绸"));  // the documents' drop-downs see it at once
    EXPECT_EQ(gridNames(form).size(), 2);
}

}  // namespace
