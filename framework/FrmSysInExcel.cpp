/*
 * Lets the user open a workbook or Access file, pick one of its tables and choose which grid
 * column takes each source field, then hands table and mapping to the SheetImport functions.
 * Control passes from cmdOpen_Click, which fills the tree, through nodeClicked, which reads a
 * table and fills the mapping grid, to cmdOK_Click, which imports. Between these steps source_
 * holds the open file and table_ the rows last read. SysSetClsVsGrid must be set before a table is
 * clicked, because the mapping rows and their choice lists are built from it.
 */
#include "framework/FrmSysInExcel.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/iTDB.h"
#include "framework/SheetImport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmSysInExcel::FrmSysInExcel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSysInExcel"));
    setWindowTitle(QStringLiteral("导入Excel & Access"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    // The tree lists the file's tables; there is nothing in it to search.
    ListBar1->IsShowFind(false);
    ListBar1->LineStyle(0);
    ListBar1->setFixedWidth(180);
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    mapping_ = std::make_unique<clsVsGrid>();
    mapping_->InitGrid(VsGrid);
    framework::SetUpMappingGrid(*mapping_);

    txtSelFile = new iTDB(this);
    txtSelFile->setObjectName(QStringLiteral("txtSelFile"));
    txtSelFile->setCaption(QStringLiteral("导入文件:"));
    // Locked, so the path changes only through cmdOpen_Click and stays in step with the source
    // opened there.
    txtSelFile->setLocked(true);
    if (txtSelFile->editor()) txtSelFile->editor()->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    cmdOpen = new QPushButton(QStringLiteral("选择"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtSelFile, 1);
    fileRow->addWidget(cmdOpen);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(VsGrid, 1);
    right->addLayout(fileRow);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBar1);
    layout->addLayout(right, 1);

    connect(cmdOpen, &QPushButton::clicked, this, &FrmSysInExcel::cmdOpen_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FrmSysInExcel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSysInExcel::cmdCancel_Click);
    connect(ListBar1, &ListBar::NodeClick, this, &FrmSysInExcel::nodeClicked);
    connect(mapping_.get(), &clsVsGrid::editQx, this, &FrmSysInExcel::mappingEditQx);
    // ListAdd is overloaded; QOverload names the variant with row, column and text that
    // mappingListAdd takes.
    connect(mapping_.get(), QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), this,
            &FrmSysInExcel::mappingListAdd);
    connect(mapping_.get(), &clsVsGrid::EditGrid, this, &FrmSysInExcel::mappingEditGrid);

    resize(640, 400);
    setFixedSize(size());
    // Starts as true and is cleared only after a completed import, so closing the window by its
    // title bar counts as a cancel too.
    DlgCancel = true;
}

// Defined here because the header only forward-declares clsVsGrid, and the unique_ptr needs the
// complete type to delete it.
FrmSysInExcel::~FrmSysInExcel() = default;

void FrmSysInExcel::cmdOpen_Click() {
    const QString path = Module1::SelectFile(QStringLiteral("*.xls;*.xlsx;*.mdb"));
    // A cancelled file choice leaves the open file and its mapping as they were.
    if (path.isEmpty()) return;
    txtSelFile->setText(path);
    mapping_->Clear(1, 0);
    OpenSource(path);
}

bool FrmSysInExcel::OpenSource(const QString& path) {
    ListBar1->ClearNodes();
    // The old source and table go before the new file is tried. If opening throws, source_ stays
    // null and LoadSourceFields refuses to run, so rows of the former file cannot be imported
    // under the new path.
    source_.reset();
    table_ = platform::SheetTable();
    try {
        platform::runKeepingWindowsPainted([&] { source_ = platform::openSheetSource(path); });
    } catch (const platform::SheetError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
    kind_ = framework::SourceKindText(source_->kind());
    // The heading of the source column follows the file's kind: "Excel" gives "Excel字段".
    mapping_->TextMatrix(0, framework::MapSourceName, kind_ + QStringLiteral("字段"));
    const QStringList names = source_->tableNames();
    for (int i = 0; i < names.size(); ++i)
        ListBar1->AddNodeItem(QString(), QStringLiteral("a%1").arg(i), names[i], QStringLiteral("fclose"));
    return true;
}

bool FrmSysInExcel::LoadSourceFields(const QString& tableName) {
    if (!source_) return false;
    mapping_->Clear(1, 0);
    try {
        platform::runKeepingWindowsPainted([&] { table_ = source_->readTable(tableName); });
    } catch (const platform::SheetError& e) {
        // A table that failed to load is replaced by an empty one, so the rows read before it do
        // not linger behind a cleared mapping.
        table_ = platform::SheetTable();
        Module1::ShowErr(e.message());
        return false;
    }
    // Cells the reader had to leave empty are told before anything is imported.
    if (!table_.warnings.isEmpty())
        platform::msgBox(table_.warnings.join(QStringLiteral("\r\n")), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, QStringLiteral("提示"));
    // Without a target grid there are no columns to map onto: the table is read, the mapping stays
    // empty and the result is still true.
    if (SysSetClsVsGrid) framework::LoadMapping(*mapping_, table_.fields, *SysSetClsVsGrid);
    return true;
}

void FrmSysInExcel::nodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    // The chosen table shows an open folder, the others a closed one.
    QTreeWidget* tree = ListBar1->TreeView1();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        item->setIcon(0, style()->standardIcon(item == node ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    }
    // The node's text is the table name OpenSource gave it. The result can be ignored, as
    // LoadSourceFields shows its own error box.
    LoadSourceFields(node->text(0));
}

void FrmSysInExcel::mappingEditQx(bool& edit) {
    // The answer goes back to the grid through the reference; it is judged for the grid's current
    // cell.
    edit = framework::MappingCellEditable(*mapping_, mapping_->Row(), mapping_->Col());
}

void FrmSysInExcel::mappingListAdd(int row, int col, const QString&) {
    // Cleared for every column first, so that a cell outside the target column does not offer the
    // list of the cell edited before it.
    mapping_->ListClear();
    if (col == framework::MapTargetCaption && SysSetClsVsGrid)
        mapping_->ComboList(framework::MappingChoices(*mapping_, row, *SysSetClsVsGrid));
}

void FrmSysInExcel::mappingEditGrid(const QString& text, int row, int col) {
    if (col != framework::MapTargetCaption) return;
    // The entry's data identifies the chosen column, beside its text; -1 tells ApplyMappingChoice
    // that no list entry was picked.
    const int chosen = VsGrid->comboIndex();
    framework::ApplyMappingChoice(*mapping_, row, text, chosen >= 0 ? VsGrid->comboItemData(chosen).toInt() : -1);
}

void FrmSysInExcel::cmdOK_Click() {
    const QString refusal = framework::ImportRefusal(txtSelFile->Text(), kind_, *mapping_);
    if (!refusal.isEmpty()) {
        platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        return;
    }
    // A recordset is required only when rows are also to be saved: with SysIsToGrid set, a null
    // SysDBRecordSet is accepted. Otherwise the click does nothing and the dialog stays open.
    if (!SysSetClsVsGrid || (!SysIsToGrid && !SysDBRecordSet)) return;
    framework::ImportTarget target;
    target.grid = SysSetClsVsGrid;
    target.recordset = SysDBRecordSet;
    target.clearGrid = SysIsClearGrid;
    target.toGridOnly = SysIsToGrid;
    target.saveValues = SysDBSavePara;
    target.saveFieldValues = SysDBSavaParaFields;
    target.rowCheck = SysRowCheck;
    // A failed import leaves the dialog open with its mapping, for another try.
    if (!framework::ImportTable(table_, framework::MappedColumns(*mapping_), target)) return;
    // Cleared before accept(), which ends the dialog, so the opener finds the final value when it
    // gets control back.
    DlgCancel = false;
    accept();
}

void FrmSysInExcel::cmdCancel_Click() { reject(); }
