// The import into a list form: sources listed, fields mapped by caption, rows
// copied into the grid and saved, the refusals of OK, and a failed save that
// stores nothing and leaves the grid as it was.
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/GridExport.h"
#include "framework/ListBar.h"
#include "framework/clsVsGrid.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "framework/FrmSysInExcel.h"
#include "framework/SheetImport.h"
#include "tests/platform/BiffWorkbook.h"
#include "tests/platform/JetDatabase.h"
#include "tests/support/TestSupport.h"
#include "tests/stock/LockProbe.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A cell text for the workbooks and databases written below. An empty cell is a bare QVariant(),
// not an empty text.
QVariant text(const char* s) { return QString::fromUtf8(s); }

// The customers list as its form shows it: ID, row numbers, code, name, phone,
// address (hidden), with the customers of the table loaded.
class ImportTest : public testing_support::ProgramFolderTest {
protected:
    // The base class goes first, as the statements below need the database it opens. The table is
    // given one customer, C000, so a test where nothing may be saved expects one row. rs_ stays
    // open for the whole test, because the dialog works on it through a pointer.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        Conn.execute("Insert into BS_Customer (CusCode, CusName, Tel1) values ('C000', '老客户', '1')");
        form_ = std::make_unique<QWidget>();
        form_->setObjectName("FrmBGuest");
        // Owned by form_ as its Qt parent, so grid_ is never deleted here and is dead once form_
        // is reset.
        grid_ = new platform::Grid(form_.get());
        list_ = std::make_unique<clsVsGrid>();
        list_->InitGrid(grid_);
        // The captions, the one stored customer and an empty row after it.
        list_->Rows(3);
        list_->Cols(6);
        list_->FixedCols(2);
        list_->Caption("ID,,客户编号,客户名称,电话,地址");
        list_->ColsKey("ID,,CusCode,CusName,Tel1,Address");
        list_->ColTypeList("n,,c,c,c,c");
        list_->ColHidden(0, true);
        list_->ColHidden(5, true);
        rs_.open("Select * from BS_Customer order by ID", Conn);
        clsDbLoad();
    }
    // The reverse of SetUp. list_ works on a grid that form_ owns, so it has to go before form_,
    // and rs_ is closed before the base class puts the database away.
    void TearDown() override {
        rs_.close();
        list_.reset();
        form_.reset();
        ProgramFolderTest::TearDown();
    }
    // Copies the fields by column number, from row 1 on. The address in column 5 is not loaded,
    // and the row count is not set here, so the caller has to provide enough rows.
    void clsDbLoad() {
        int row = 1;
        for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext(), ++row) {
            list_->TextMatrix(row, 0, rs_.text("ID"));
            list_->TextMatrix(row, 2, rs_.text("CusCode"));
            list_->TextMatrix(row, 3, rs_.text("CusName"));
            list_->TextMatrix(row, 4, rs_.text("Tel1"));
        }
    }
    QString path(const QString& name) const { return QDir(files_.path()).filePath(name); }

    // The dialog as a list form opens it.
    std::unique_ptr<FrmSysInExcel> dialog() {
        auto d = std::make_unique<FrmSysInExcel>();
        // The dialog borrows rs_ and list_. The tests hold it in a local, so it is gone before
        // TearDown closes the one and resets the other.
        d->SysDBRecordSet = &rs_;
        d->SysSetClsVsGrid = list_.get();
        // With both flags off, the rows are added after those in the grid and saved to the table.
        // CopyIntoTheGridOnlySavesNothing turns both on.
        d->SysIsClearGrid = false;
        d->SysIsToGrid = false;
        return d;
    }
    void open(FrmSysInExcel& d, const QString& file) {
        // The answer has to be waiting before the click, since click() returns only when the
        // button's handler is done. The script ends with this call and cannot answer a later file
        // dialog.
        platform::ScriptedFileDialogs pickers;
        pickers.answer(file);
        d.cmdOpen->click();
    }
    QStringList customers() {
        QStringList out;
        // Reads through a recordset of its own, so the result is what the table holds and not what
        // rs_ has in memory. An empty field leaves its place between the bars: C000 without an
        // address reads "C000|老客户|1|".
        platform::Recordset rs;
        rs.open("Select * from BS_Customer order by ID", Conn);
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("CusCode") + "|" + rs.text("CusName") + "|" + rs.text("Tel1") + "|" + rs.text("Address");
        return out;
    }
    // Takes in hidden columns and empty rows too, so comparing two calls shows a leftover row or
    // ID that the form itself would not display.
    QStringList gridRows() const {
        QStringList out;
        for (int r = 1; r < list_->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < list_->Cols(); ++c) cells << list_->TextMatrix(r, c);
            out << cells.join("|");
        }
        return out;
    }
    // The customers stand on the second sheet, after one with a single line of notes. The rows try
    // the awkward cases: a quote within a name, a phone stored as a number, a row with empty
    // cells, and a column 备注 for which the list has no caption.
    QString customersWorkbook() {
        const QString file = path("customers.xls");
        EXPECT_TRUE(biff::writeWorkbook(
            file, {{QStringLiteral("说明"), {{text("本文件为客户资料")}}},
                   {QStringLiteral("客户"),
                    {{text("客户编号"), text("客户名称"), text("电话"), text("备注"), text("地址")},
                     {text("C101"), text("张三'布行"), 13800.0, text("不导入"), text("一路")},
                     {text("C102"), text("李四"), QVariant(), QVariant(), QVariant()},
                     {text("C103"), text("王五"), text("0571-8"), QVariant(), text("三路")}}}}));
        return file;
    }

    QTemporaryDir files_;
    std::unique_ptr<QWidget> form_;
    platform::Grid* grid_ = nullptr;
    std::unique_ptr<clsVsGrid> list_;
    platform::Recordset rs_;
    platform::ScriptedMessages messages_;
};

TEST_F(ImportTest, XlsSheetMapsByCaptionAndEveryRowIsSaved) {
    const QString file = customersWorkbook();
    auto d = dialog();
    // True from the moment the dialog is made, so leaving it in any way other than a successful OK
    // counts as cancelled.
    EXPECT_TRUE(DlgCancel);
    open(*d, file);
    EXPECT_EQ(d->txtSelFile->Text(), file);
    EXPECT_EQ(d->Kind(), QStringLiteral("Excel"));
    EXPECT_EQ(d->MappingGrid()->TextMatrix(0, framework::MapSourceName), QStringLiteral("Excel字段"));
    QTreeWidget* tree = d->ListBar1->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("客户"));
    // The node key is the letter a with the position counted from 0, so the second sheet is a1.
    EXPECT_EQ(ListBar::NodeKey(tree->topLevelItem(1)), QStringLiteral("a1"));

    // Raises the tree's signal directly, as a click on the sheet would; the fields of that sheet
    // are then loaded into the mapping grid.
    emit d->ListBar1->NodeClick(tree->topLevelItem(1));
    const clsVsGrid& map = *d->MappingGrid();
    // A row of headings and one row for each of the five fields.
    ASSERT_EQ(map.Rows(), 6);
    const struct {
        const char* field;
        QString column;
    } expected[] = {{"客户编号", "2"}, {"客户名称", "3"}, {"电话", "4"}, {"备注", ""}, {"地址", "5"}};
    for (int i = 0; i < 5; ++i) {
        // Fields are counted from 0 but start in row 1 of the mapping grid, hence the i + 1.
        EXPECT_EQ(map.TextMatrix(i + 1, framework::MapSourceIndex), QString::number(i));
        EXPECT_EQ(map.TextMatrix(i + 1, framework::MapSourceName), QString::fromUtf8(expected[i].field));
        // A hidden column still maps itself by its caption.
        EXPECT_EQ(map.TextMatrix(i + 1, framework::MapTargetIndex), expected[i].column) << expected[i].field;
    }

    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(DlgCancel);
    EXPECT_TRUE(messages_.shown().empty());
    // The phone stored as the number 13800.0 arrives as "13800", without a decimal part. Row C102
    // is saved although its phone and address are empty.
    EXPECT_EQ(customers(), QStringList({"C000|老客户|1|", "C101|张三'布行|13800|一路", "C102|李四||", "C103|王五|0571-8|三路"}));
    // The new rows follow the old one in the grid and carry their new IDs.
    for (int r = 2; r <= 4; ++r) {
        // A row that was never saved would show "*" here, which toInt() turns into 0.
        EXPECT_GT(list_->TextMatrix(r, 0).toInt(), 0);
        // Back to the first record, so the search does not depend on where the one before it
        // stopped.
        rs_.moveFirst();
        EXPECT_TRUE(rs_.find("ID=" + list_->TextMatrix(r, 0)));
    }
    EXPECT_EQ(list_->TextMatrix(4, 3), QStringLiteral("王五"));
    EXPECT_EQ(list_->TextMatrix(5, 0), QString());  // an empty row ends the data
}

// A list exported to a workbook and imported again comes back: the export's
// title lines are passed over and its column headings are the grid's captions.
TEST_F(ImportTest, WorkbookWrittenByTheExportComesBack) {
    list_->Rows(4);
    // The mark of a row that is not in the table yet. The export takes it along like the stored
    // row above it.
    list_->TextMatrix(2, 0, "*");
    list_->TextMatrix(2, 2, "C201");
    list_->TextMatrix(2, 3, "赵六");
    list_->TextMatrix(2, 4, "0571-88");
    const QString file = path("exported.xlsx");
    ShopName = QStringLiteral("泓岚布行");
    // An empty string means the workbook was written; otherwise the text returned fails the test.
    ASSERT_EQ(GridExport::WriteWorkbook(*list_, file, ShopName, QStringLiteral("客户资料"), false), QString());
    // The table is emptied and the list cleared, as on another workstation.
    Conn.execute("Delete from BS_Customer");
    // Without this rs_ would go on holding the customer just deleted from the table.
    rs_.requery();
    list_->Clear(1, 0);

    auto d = dialog();
    open(*d, file);
    QTreeWidget* tree = d->ListBar1->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(d->LoadSourceFields(tree->topLevelItem(0)->text(0)));
    // The sheet begins with 客户编号 as its field 0, so the hidden ID and the row numbers were not
    // exported. Fields 0, 1 and 2 go back to columns 2, 3 and 4.
    EXPECT_EQ(framework::MappedColumns(*d->MappingGrid()), (QList<QPair<int, int>>{{0, 2}, {1, 3}, {2, 4}}));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // C000 was in the grid when it was exported, so it returns with C201, though the table had
    // been emptied.
    EXPECT_EQ(customers(), QStringList({"C000|老客户|1|", "C201|赵六|0571-88|"}));
}

// The failed rows are told once the import's transaction is over: another
// workstation never waits on the box.
TEST_F(ImportTest, ASaveFailureIsToldWithTheDatabaseFree) {
    // Makes the database itself refuse one row in the middle of the import, after C101 has already
    // been accepted.
    Conn.execute("CREATE TRIGGER refuse BEFORE INSERT ON BS_Customer WHEN NEW.CusName='李四' "
                 "BEGIN SELECT RAISE(ABORT, '不收李四'); END");
    lock_probe::LockedMessages locked(databaseFile());
    auto d = dialog();
    open(*d, customersWorkbook());
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("客户")));
    d->cmdOK->click();
    // The first box tells of the refused row, the second that nothing was saved.
    ASSERT_EQ(locked.shown().size(), 2u);
    EXPECT_TRUE(locked.shown()[0].text.contains(QStringLiteral("不收李四")));
    // Lists the boxes shown while the database was locked. An entry here would mean that a box
    // waiting for the user kept other workstations from writing.
    EXPECT_EQ(locked.whileLocked, QStringList());
}

TEST_F(ImportTest, ForcedSaveFailureLeavesTableAndGridAsTheyWere) {
    // The database refuses one of the three customers.
    Conn.execute("CREATE TRIGGER refuse BEFORE INSERT ON BS_Customer WHEN NEW.CusName='李四' "
                 "BEGIN SELECT RAISE(ABORT, '不收李四'); END");
    list_->DelAddItem("999");  // a deletion the list had queued stays queued
    const QStringList tableBefore = customers();
    const QStringList gridBefore = gridRows();
    // Taken before the import so that rs_ is compared as well: rows added to it and then taken
    // back must not remain as records.
    const int recordsBefore = rs_.recordCount();

    auto d = dialog();
    open(*d, customersWorkbook());
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("客户")));
    d->cmdOK->click();

    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(DlgCancel);
    ASSERT_EQ(messages_.shown().size(), 2u);
    EXPECT_TRUE(messages_.shown()[0].text.contains(QStringLiteral("不收李四")));
    EXPECT_EQ(messages_.shown()[1].text, QStringLiteral("导入没有完成,本次导入的记录都没有保存!"));
    EXPECT_EQ(messages_.shown()[1].title, QStringLiteral("提示"));
    // C101 was accepted before the refused row and C103 would have been, yet neither may remain.
    // The import is stored whole or not at all.
    EXPECT_EQ(customers(), tableBefore);
    EXPECT_EQ(gridRows(), gridBefore);
    EXPECT_EQ(rs_.recordCount(), recordsBefore);
    // The rows the import took back out of the grid must not be queued as deletions, and the ID
    // queued before it must still be there.
    ASSERT_EQ(list_->DelCount(), 1);
    EXPECT_EQ(list_->DelItem(1), QStringLiteral("999"));
    // The mapping stays for another try.
    EXPECT_EQ(framework::MappedColumns(*d->MappingGrid()).size(), 4);

    Conn.execute("DROP TRIGGER refuse");
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // All three customers are saved once. Anything left over from the failed try would make the
    // count higher.
    EXPECT_EQ(customers().size(), tableBefore.size() + 3);
}

TEST_F(ImportTest, AccessTableMapsByCaptionAndEveryRowIsSaved) {
    // The column 欠款 stands between two that match and has no caption in the list, so the mapping
    // has to skip it without shifting the field after it.
    const QString file = path("old.mdb");
    ASSERT_TRUE(jet::writeDatabase(file, {{QStringLiteral("客户"),
                                           {{QStringLiteral("客户编号"), jet::Text},
                                            {QStringLiteral("客户名称"), jet::Text},
                                            {QStringLiteral("欠款"), jet::Double},
                                            {QStringLiteral("电话"), jet::Text}},
                                           {{text("C301"), text("周七"), 12.5, text("0571-1")},
                                            {text("C302"), text("吴八"), QVariant(), QVariant()}}}}));
    auto d = dialog();
    open(*d, file);
    EXPECT_EQ(d->Kind(), QStringLiteral("Access"));
    EXPECT_EQ(d->MappingGrid()->TextMatrix(0, framework::MapSourceName), QStringLiteral("Access字段"));
    QTreeWidget* tree = d->ListBar1->TreeView1();
    // One table was written but the tree shows two entries, so the customers are item 1 and not
    // item 0.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    emit d->ListBar1->NodeClick(tree->topLevelItem(1));
    // Field 2 is missing, and 电话 keeps its own position 3 instead of moving up.
    EXPECT_EQ(framework::MappedColumns(*d->MappingGrid()), (QList<QPair<int, int>>{{0, 2}, {1, 3}, {3, 4}}));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(customers(), QStringList({"C000|老客户|1|", "C301|周七|0571-1|", "C302|吴八||"}));
}

TEST_F(ImportTest, OkRefusesWithoutAFileOrAMappedField) {
    auto d = dialog();
    d->cmdOK->click();
    EXPECT_EQ(messages_.last().text, QStringLiteral("请选择一个文件!"));
    EXPECT_EQ(messages_.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages_.last().icon, platform::MsgIcon::Information);

    const QString file = path("unmapped.xls");
    ASSERT_TRUE(biff::writeWorkbook(file, {{QStringLiteral("S"), {{text("甲"), text("乙")}, {text("1"), text("2")}}}}));
    open(*d, file);
    // The file check passes now, so the same button gets as far as the mapping, which is still
    // empty.
    d->cmdOK->click();  // no table chosen yet
    EXPECT_EQ(messages_.last().text, QStringLiteral("请选择Excel导入对应ERP字段!"));
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("S")));
    d->cmdOK->click();  // no field has a caption of the list
    EXPECT_EQ(messages_.last().text, QStringLiteral("请选择Excel导入对应ERP字段!"));
    // Rejected is also what a QDialog returns before it is finished, so the refusals have not
    // closed it as accepted.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(customers().size(), 1);

    // Calls the check directly to see that the message names the kind of source it was given. The
    // file need not exist, as only the mapping is found wanting.
    EXPECT_EQ(framework::ImportRefusal("x.mdb", "Access", *d->MappingGrid()),
              QStringLiteral("请选择Access导入对应ERP字段!"));
}

TEST_F(ImportTest, UnreadableFileShowsTheErrorBoxAndTheDialogStays) {
    const QString file = path("broken.xls");
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Plain text under the name of a workbook: the file opens, but its content is no sheet.
    junk.write("no workbook");
    junk.close();
    auto d = dialog();
    open(*d, file);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_TRUE(messages_.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_EQ(d->ListBar1->TreeView1()->topLevelItemCount(), 0);
    // The kind is not set by a file that failed to load, even though its name ends in xls.
    EXPECT_EQ(d->Kind(), QString());
    EXPECT_TRUE(DlgCancel);
}

// Cells the reader had to leave empty are told when the sheet is chosen, before
// anything is imported.
TEST_F(ImportTest, CellsLeftEmptyAreToldWhenTheSheetIsChosen) {
    const QString file = path("lost.xls");
    // A formula cell the reader cannot give a value for. It stands under 客户名称, the column the
    // message has to name.
    const biff::Formula lost{text("丢失"), false, true};
    ASSERT_TRUE(biff::writeWorkbook(file, {{QStringLiteral("S"),
                                            {{text("客户编号"), text("客户名称")},
                                             {text("C9"), QVariant::fromValue(lost)}}}}));
    auto d = dialog();
    open(*d, file);
    // Drops whatever opening the file may have shown, so the single box counted below belongs to
    // choosing the sheet.
    messages_.clear();
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("S")));
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.last().text, QStringLiteral("工作表“S”中有1个单元格无法读取，将留空：“客户名称”列1个。"));
    EXPECT_EQ(messages_.last().title, QStringLiteral("提示"));
    EXPECT_EQ(customers().size(), 1);
}

// The drop-down of a caption cell: visible columns only, none another row chose.
TEST_F(ImportTest, MappingChoicesAndEdits) {
    auto d = dialog();
    clsVsGrid& map = *d->MappingGrid();
    // Fills the mapping without any file. Captions must agree as a whole: 客户名称 finds column 3,
    // while 编号 and 电话号码, which merely resemble a caption, stay unmapped.
    framework::LoadMapping(map, {"编号", "客户名称", "电话号码"}, *list_);
    EXPECT_FALSE(framework::MappingCellEditable(map, 1, framework::MapSourceName));
    EXPECT_TRUE(framework::MappingCellEditable(map, 1, framework::MapTargetCaption));
    EXPECT_FALSE(framework::MappingCellEditable(map, 5, framework::MapTargetCaption));  // no field there

    // Row 2 chose 客户名称, the hidden 地址 is never offered.
    EXPECT_EQ(framework::MappingChoices(map, 1, *list_), QStringLiteral("#2;客户编号|#4;电话"));
    // A row's own choice is still offered to it, or the drop-down could not show the present
    // value.
    EXPECT_EQ(framework::MappingChoices(map, 2, *list_), QStringLiteral("#2;客户编号|#3;客户名称|#4;电话"));

    framework::ApplyMappingChoice(map, 3, QStringLiteral("电话"), 4);
    EXPECT_EQ(map.TextMatrix(3, framework::MapTargetIndex), QStringLiteral("4"));
    // Row 3 has just taken column 4, so column 2 is all that is left for row 1.
    EXPECT_EQ(framework::MappingChoices(map, 1, *list_), QStringLiteral("#2;客户编号"));
    framework::ApplyMappingChoice(map, 2, QString(), -1);  // the caption emptied: not imported
    EXPECT_EQ(map.TextMatrix(2, framework::MapTargetIndex), QString());
    // What remains is row 3, which is field 2 counted from 0.
    EXPECT_EQ(framework::MappedColumns(map), (QList<QPair<int, int>>{{2, 4}}));
}

TEST_F(ImportTest, CopyIntoTheGridOnlySavesNothing) {
    auto d = dialog();
    d->SysIsToGrid = true;
    // The grid is emptied first, so the imported rows start at row 1, where C000 stood.
    d->SysIsClearGrid = true;
    open(*d, customersWorkbook());
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("客户")));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(customers().size(), 1);
    // The rows carry the mark of unsaved ones and wait for the list's own save; the table still
    // holds its one customer.
    EXPECT_EQ(list_->TextMatrix(1, 0), QStringLiteral("*"));
    EXPECT_EQ(list_->TextMatrix(1, 3), QStringLiteral("张三'布行"));
    EXPECT_EQ(list_->TextMatrix(3, 2), QStringLiteral("C103"));
    EXPECT_EQ(list_->TextMatrix(4, 0), QString());
}

TEST_F(ImportTest, TableWithoutRowsCopiesNothingAndCloses) {
    const QString file = path("headings.xls");
    ASSERT_TRUE(biff::writeWorkbook(file, {{QStringLiteral("S"), {{text("客户编号"), text("客户名称")}}}}));
    auto d = dialog();
    open(*d, file);
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("S")));
    d->cmdOK->click();
    // Nothing to import is no failure: a sheet with headings alone closes the dialog as accepted,
    // without saving a row.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(customers().size(), 1);
}

}  // namespace

namespace {

// The add dialog's checks hold for imported rows: a row without a name, a row
// repeating a stored code and name, and a row repeating an earlier row of the
// same sheet are listed by their rows as the sheet shows them (a title line
// above the headings, an empty row between), and nothing of the import is stored.
TEST_F(ImportTest, RowsRefusedByTheListsChecksAreListedAndNothingIsStored) {
    // As the sheet shows them, row 1 is the title and row 2 the headings. C401 is row 3, the row
    // without a name is 4, the empty one is 5, the stored customer is 6 and the repeated C401 is
    // 7.
    const QString file = path("checked.xls");
    ASSERT_TRUE(biff::writeWorkbook(
        file, {{QStringLiteral("客户"),
                {{text("客户名单")},
                 {text("客户编号"), text("客户名称")},
                 {text("C401"), text("甲'方")},
                 {text("C402"), QVariant()},
                 {},
                 {text("C000 "), text("老客户")},
                 {text("C401"), text("甲'方")}}}}));
    const QStringList tableBefore = customers();
    const QStringList gridBefore = gridRows();
    // The first list names the fields that must not be empty, the second those that together must
    // not repeat.
    const auto check = framework::RequiredAndRepeatCheck(
        "BS_Customer", {{"CusCode", "客户编号:"}, {"CusName", "客户名称:"}},
        {{"CusCode", "客户编号:"}, {"CusName", "客户名称:"}});

    auto d = dialog();
    // Has to be set before OK is pressed. dialog() leaves it unset, which is why the other tests
    // import without these checks.
    d->SysRowCheck = check;
    open(*d, file);
    ASSERT_TRUE(d->LoadSourceFields(QStringLiteral("客户")));
    d->cmdOK->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(DlgCancel);
    ASSERT_EQ(messages_.shown().size(), 1u);
    // All the refused rows come in one box. Row numbers count the title and the empty row, so the
    // user finds them in the sheet. "C000 " is told as a repeat of C000, its trailing space
    // ignored. Row 7 repeats row 3, which is not in the table, so rows of the same sheet are
    // compared too.
    EXPECT_EQ(messages_.last().text, QStringLiteral("以下记录没有通过检查,本次导入的记录都没有保存!\r\n"
                                                    "第4行：客户名称不能为空，请输入数据!\r\n"
                                                    "第6行：客户编号:C000 客户名称:老客户，在数据库存在相同值，请重输入！\r\n"
                                                    "第7行：客户编号:C401 客户名称:甲'方，在数据库存在相同值，请重输入！"))
        << messages_.last().text.toStdString();
    EXPECT_EQ(customers(), tableBefore);
    EXPECT_EQ(gridRows(), gridBefore);

    // The same check passes a clean sheet, through the list forms' one call.
    const QString clean = path("clean.xls");
    // C000 comes again under another name and must pass, because a repeat needs both code and name
    // to be equal.
    ASSERT_TRUE(biff::writeWorkbook(clean, {{QStringLiteral("客户"),
                                             {{text("客户编号"), text("客户名称")},
                                              {text("C000"), text("另一个")},
                                              {text("C501"), text("乙")}}}}));
    platform::ScriptedDialogs dialogs;
    // OpenImport makes its dialog itself and returns after it has closed, so the handler
    // registered here is the way to reach it.
    dialogs.on("FrmSysInExcel", [&](QDialog& shown) {
        auto& importer = static_cast<FrmSysInExcel&>(shown);
        platform::ScriptedFileDialogs pickers;
        pickers.answer(clean);
        importer.cmdOpen->click();
        ASSERT_TRUE(importer.LoadSourceFields(QStringLiteral("客户")));
        importer.cmdOK->click();
    });
    messages_.clear();
    // The result is true for an import that was accepted and stored.
    EXPECT_TRUE(framework::OpenImport(form_.get(), *list_, rs_, check));
    EXPECT_TRUE(messages_.shown().empty());
    // C000 now stands twice in the table, with different names, which the check allows.
    EXPECT_EQ(customers(), QStringList({"C000|老客户|1|", "C000|另一个||", "C501|乙||"}));
}

}  // namespace
