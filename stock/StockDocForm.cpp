/*
 * Runs the purchase and the delivery form with one class; what differs between them sits in a
 * StockFormKind record. A tree node or a search gives LoadDB a condition, a click on a list row
 * re-reads that document and hands it to LoadData, and a click on a line shows its fine codes.
 * During an edit the fine codes live in scratch rows under the scratch tag, tied to their lines by
 * codes such as A1, so prepareScratch must run before editing starts. After a save, an audit or a
 * refusal the document is read again, and its edit stamp with it.
 */
#include "stock/StockDocForm.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "stock/DocFindDialog.h"
#include "stock/DocNumbers.h"
#include "stock/DocumentSave.h"
#include "stock/EditStamp.h"
#include "framework/DocFormParts.h"
#include "framework/DocFormSkeleton.h"
#include "framework/ListFormParts.h"
#include "stock/LineLookup.h"
#include "stock/StockPostings.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTreeIcons = QStringLiteral("fclose,fclose,item");

// Case is ignored because the tables below spell one field in more than one way, mPNo in the boxes
// and mPNO in the list keys for example.
bool isKey(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The keys are a comma-separated list. Empty parts are skipped, so an empty list matches nothing,
// not even an empty key; the kind records use that to say "no column".
bool isOneOf(const QString& key, const char* keys) {
    const QStringList list = QString::fromLatin1(keys).split(u',', Qt::SkipEmptyParts);
    return list.contains(key, Qt::CaseInsensitive);
}

double num(const QString& text) { return Module1::Val(text); }

// A line's quantity and pieces: the plain decimal text of a sum, rounded to the
// stored decimals so that 0.1 + 0.2 shows 0.3.
QString plainSum(double value) {
    // Negative zero compares equal to zero as well, so a tiny negative remainder is shown as plain
    // 0.
    const double rounded = stock::roundQty(value);
    return rounded == 0 ? QStringLiteral("0") : stock::plainNumber(rounded);
}

using BoxRow = framework::HeaderBox;
constexpr int kText = iTDB::TextValue, kNumber = iTDB::NumberValue, kDate = iTDB::DateValue;
constexpr int kTextBox = iTDB::TextBox, kDrop = iTDB::DropDown, kDateBox = iTDB::DateBox;

}  // namespace

// What the purchase and the delivery forms differ in, beside the window-free
// spec of the kind: their buttons, boxes, columns, postings and line rules.
struct StockFormKind {
    std::vector<framework::ToolbarButton> buttons;
    std::vector<BoxRow> frame;  // the header frame's boxes, in reading order, two to a row
    std::vector<BoxRow> strip;  // the strip's under the lines
    // partyChanged fills these two boxes from the party typed, and empties them when the party is
    // not found.
    const char* partyIdField;
    const char* partyCodeField;  // nullptr: none
    // Read by QDate::toString: in March, M gives 3 and MM gives 03.
    const char* monthFormat;     // the month sort key of a new document
    const char* blankOnNew;      // a box emptied for a new document, or nullptr
    const char* listCaption;
    const char* listKeys;
    // lineCols must equal the number of entries in lineCaption, lineKeys and lineTypes, which are
    // parallel lists with one entry a column. Columns 0 and 1 have to stay the line's id and its
    // code, because the methods read them by number; the other columns are mostly reached by key.
    int lineRows, lineCols, lineFixedCols;
    const char* lineCaption;
    const char* lineKeys;
    const char* lineTypes;
    // These are column numbers, not keys, so a column inserted into lineKeys shifts them and they
    // have to be renumbered.
    std::vector<int> hiddenLineCols;
    const char* hiddenUnderSPJg;  // line columns hidden when colour and dye lot are not kept
    // The lines are typed (fabric drop-downs and look-up, fine-code numbers
    // always typed), or picked from stock (fine-code numbers typed only where
    // the fine code is the total).
    bool typedLines;
    bool partyRequired;  // the party box may not stay empty
    // Price and the pricing quantity have rules of their own in clsGridMx_editQx and need no entry
    // here.
    const char* typedKeys;      // line columns typed
    const char* keysUnderSPJg;  // line columns typed only when colour and dye lot are not kept
    // The audit posts the document as the form shows it (`shown`: its edit
    // stamp); the un-audit takes back what the audit posted.
    stock::PostResult (*post)(platform::Connection&, qint64 id, const stock::Switches&, qint64 shown);
    stock::PostResult (*unpost)(platform::Connection&, qint64 id, const stock::Switches&);
    // Chooses the title of a refused un-audit's message: the application title if true, otherwise
    // the same 提示 that a refused audit carries in both kinds.
    bool unpostRefusalInAppTitle;
};

namespace {

const std::vector<framework::ToolbarButton> buttonsWith(bool pick) {
    // The keys are what clsBar_ButtonClick compares; a new button needs a branch there as well.
    // The close key has none and falls through to the bare return.
    std::vector<framework::ToolbarButton> b = {
        {"new", " 新建 "}, {"edit", "编缉"}, {"del", "删除"}, {"save", "保存"}, {"cancel", "取消"}};
    // The pick button has to be added between the two groups, so that it stands after cancel and
    // before the audit buttons.
    if (pick) b.push_back({"selitem", "选料"});
    for (const framework::ToolbarButton& t : std::vector<framework::ToolbarButton>{
             {"apply", "审核"}, {"unapply", "反审"}, {"find", "查找"}, {"first", "首条"},
             {"prev", "上条"}, {"next", "下条"}, {"last", "末条"}, {"close", "退出"}})
        b.push_back(t);
    return b;
}

// Each record is built once, at the first call, and stays in place afterwards, so the reference
// handed out remains valid while forms come and go. A kind other than Purchase gets the delivery
// record.
const StockFormKind& formKind(stock::DocKind kind) {
    // The members are filled by position. A member added to StockFormKind must be given a value at
    // the same place in both records, or the values after it move to the wrong member.
    static const StockFormKind purchase{
        buttonsWith(false),
        {{"", "mPNo", "订 单 号:", kText, kTextBox, true, true, true, nullptr},
         {"", "ID", "   NO.:", kText, kTextBox, false, false, true, "00000000"},
         {"", "Supplier", "供 应 商:", kText, kDrop, true, true, true, nullptr},
         {"", "MakeDate", "制单日期:", kDate, kTextBox, false, true, true, "yyyy/mm/dd"},
         {"", "AuditingDate", "审核期:", kDate, kTextBox, false, false, true, "yyyy/mm/dd"},
         {"", "Remark", "备    注:", kText, kTextBox, true, true, true, nullptr},
         {"", "SupplierID", "供应商ID:", kNumber, kTextBox, false, true, false, nullptr},
         {"", "SupplierNo", "供应商编号:", kText, kTextBox, false, true, false, nullptr},
         {"", "MDSort", "月份分类:", kNumber, kTextBox, false, true, false, nullptr},
         {"", "YDSort", "年份分类:", kNumber, kTextBox, false, true, false, nullptr},
         {"", "mState", "状态:", kText, kTextBox, false, true, false, nullptr}},
        {{"", "MakeMan", "制单人:", kText, kTextBox, false, true, true, nullptr},
         {"", "AuditingMan", "审核人:", kText, kTextBox, false, false, true, nullptr},
         {"", "mTotal", "总金额:", kNumber, kTextBox, false, true, true, nullptr}},
        "SupplierID", "SupplierNo", "M", nullptr,
        "ID,,单据号,订单号,供应商,制单人,制单日期,审核人,审核日期,状态",
        "ID,,ID,mPNO,Supplier,MakeMan,MakeDate,AuditingMan,AuditingDate,mState",
        20, 17, 3,
        "ID,MxCode,,品名,规格,颜色,幅宽,密度,成份,缸号,总件数,总数量,单位,计价数量,计价单位,单价,金额",
        "id,MxCode,,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,mNum,Unit,InNum,InUnit,Price,mSum",
        "n,c,,c,c,c,n,c,c,c,n,n,c,n,c,n,n",
        {0, 1}, "mColor,GHNo", true, false,
        "mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo",
        "",
        [](platform::Connection& c, qint64 id, const stock::Switches& s, qint64 shown) {
            // Posted under today's date and the current user's name. The stamp passed on is the
            // one the form took when it loaded or last saved the document.
            return stock::PostStockIn(c, id, QDate::currentDate(), s, CurUserName, shown);
        },
        [](platform::Connection& c, qint64 id, const stock::Switches& s) { return stock::UnpostStockIn(c, id, s); },
        true};
    static const StockFormKind delivery{
        buttonsWith(true),
        {{"", "mPNo", "订 单 号:", kText, kTextBox, true, true, true, nullptr},
         {"", "ID", "   NO.:", kText, kTextBox, false, false, true, "00000000"},
         {"", "Customer", "客    户:", kText, kDrop, true, true, true, nullptr},
         {"", "OutMan", "送 货 人:", kText, kDrop, true, true, true, nullptr},
         {"", "OutDate", "送货日期:", kDate, kDateBox, true, true, true, nullptr},
         {"", "SignForMan", "签 收 人:", kText, kTextBox, true, true, true, nullptr},
         {"", "Remark", "备    注:", kText, kTextBox, true, true, true, nullptr},
         {"", "CusID", "客户ID:", kNumber, kTextBox, false, true, false, nullptr},
         {"", "MDSort", "月份分类:", kText, kTextBox, false, true, false, nullptr},
         {"", "YDSort", "年份分类:", kText, kTextBox, false, true, false, nullptr},
         {"", "mState", "状态:", kText, kTextBox, false, true, false, nullptr}},
        {{"", "MakeMan", "制单人:", kText, kTextBox, false, true, true, nullptr},
         {"", "MakeDate", "制单日期:", kDate, kTextBox, false, true, true, "yyyy/mm/dd"},
         {"", "mTotal", "总金额:", kNumber, kTextBox, false, true, true, nullptr}},
        "CusID", nullptr, "MM", "OutDate",
        "ID,,单据号,订单号,客户,制单人,制单日期,送货人,送货日期,状态",
        "ID,,ID,mPNO,Customer,MakeMan,MakeDate,OutMan,OutDate,mState",
        30, 19, 4,
        "ID,MxCode,skID,,入库价,品名,规格,颜色,幅宽,密度,成份,缸号,总件数,总数量,单位,计价数量,计价单位,单价,金额",
        "id,MxCode,skID,,inPrice,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,mNum,Unit,outNum,InUnit,Price,"
        "mSum",
        "n,c,n,,n,c,c,c,n,c,c,c,n,n,c,n,c,n,n",
        {0, 1, 2, 4}, "", false, true,
        "", "mColor,GHNo",
        [](platform::Connection& c, qint64 id, const stock::Switches& s, qint64 shown) {
            return stock::PostStockOut(c, id, QDate::currentDate(), s, CurUserName, shown);
        },
        [](platform::Connection& c, qint64 id, const stock::Switches& s) {
            // This un-audit takes today's date too, which the purchase's does not.
            return stock::UnpostStockOut(c, id, QDate::currentDate(), s);
        },
        false};
    return kind == stock::DocKind::Purchase ? purchase : delivery;
}

// The toolbar of both kinds: un-audit once audited, the second audit-side
// button once paid or received.
const framework::DocStateButtons kStateButtons{{QStringLiteral("AO")},
                                               {QStringLiteral("DO"), QStringLiteral("KO")}};

}  // namespace

StockDocForm::StockDocForm(stock::DocKind kind, QWidget* parent)
    : QWidget(parent), spec_(stock::Spec(kind)), kind_(formKind(kind)) {
    setObjectName(spec_.formName);
    setWindowTitle(spec_.caption);
    resize(1100, 680);
    // The widgets come first: setUpGrids ties the grid wrappers to them, and the steps after it
    // look up header boxes through Box.
    buildControls();

    // 1-2. grids
    setUpGrids();

    // 3. toolbar, document mode, nothing shown
    framework::StartDocToolbar(clsBar, Toolbar1, this, {&clsGridMx, &clsGridMxSM});
    connect(&clsBar, &clsTBar::ButtonClick, this, &StockDocForm::clsBar_ButtonClick);

    // 4. an empty list
    LoadDB(QStringLiteral("id=0"));

    // 5-6. binding and tree
    db_.setInitForm(this);
    // The id=0 query above has opened the recordset without listing documents, so there is
    // something to bind to; the real list comes with a tree node or a search.
    db_.setInitRs(&headerRs_);
    framework::StartDocTree(db_, ListBar1, spec_.treeFields, kTreeIcons, spec_.formName, spec_.caption,
                            spec_.treeQuery, framework::TreeOpen::Root);
    // Connected after the tree is started, so a node click signalled while it is being built loads
    // no list.
    connect(ListBar1, &ListBar::NodeClick, this, &StockDocForm::ListBar1_NodeClick);
    connect(ListBar1, &ListBar::Resize, this, &StockDocForm::ArrangeControls);

    // 7. locked boxes
    Module1::LockControls(editBoxes_, true);

    // 8. drop-down lists
    try {
        // The delivery has an OutMan box and the purchase does not, hence the test. Both lists are
        // filled in one try: if the first one fails, the party list is skipped too, the error is
        // shown and the form still opens.
        if (iTDB* deliverer = Box(QStringLiteral("OutMan")))
            deliverer->BindComboList(
                QStringLiteral("Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1"),
                QStringLiteral("cType:送货人"), QStringLiteral("Item1"), QStringLiteral("cType='送货人'"), true,
                &Conn);
        ModSub::FillCombo(Box(spec_.partyField), spec_.partyList);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Connected once the list is filled, so whatever FillCombo does to the box here starts no
    // party look-up.
    connect(Box(spec_.partyField), &iTDB::Change, this, &StockDocForm::partyChanged);
}

StockDocForm::~StockDocForm() = default;

// ---------------------------------------------------------------- controls

void StockDocForm::buildControls() {
    Toolbar1 = framework::ListToolbar(this, kind_.buttons);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));

    Frame1 = new QGroupBox(spec_.caption, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; font-weight: bold; }"));
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->setContentsMargins(6, 4, 6, 4);
    frameLayout->setHorizontalSpacing(10);
    frameLayout->setVerticalSpacing(4);

    // The list grid sits in a holder of its own. ArrangeControls keeps that holder as high as the
    // header frame, and matchEditing passes it on to be switched with the edit state.
    bgPict = new QWidget(this);
    bgPict->setObjectName(QStringLiteral("bgPict"));
    VsGrid = new platform::Grid(bgPict);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    auto* bgLayout = new QVBoxLayout(bgPict);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    bgLayout->addWidget(VsGrid);

    VsGridMx = new platform::Grid(this);
    VsGridMx->setObjectName(QStringLiteral("VsGridMx"));
    VsGridMxSM = new platform::Grid(this);
    VsGridMxSM->setObjectName(QStringLiteral("VsGridMxSM"));
    VsGridMxSM->setFixedWidth(330);

    PictInfo = new QWidget(this);
    PictInfo->setObjectName(QStringLiteral("PictInfo"));
    auto* strip = new QHBoxLayout(PictInfo);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(16);

    InfoState1 = framework::MakeBadge(this, QStringLiteral("InfoState"), 90, 22, spec_.stateRule);

    // Every header box goes through here, the hidden ones too, since the code reads and writes
    // those by field name. boxes_ is what Box searches; editBoxes_ holds the boxes that are locked
    // at the start and follow the edit state later.
    const auto make = [&](const BoxRow& s, QWidget* owner) {
        iTDB* box = framework::MakeHeaderBox(owner, s);
        box->setCaptionWidth(64);
        boxes_ << box;
        if (s.editable) editBoxes_ << box;
        return box;
    };
    // Counts the visible boxes alone, so a hidden one leaves no gap. Two go to a row: slot 5 lands
    // in row 2, column 1.
    int slot = 0;
    for (const BoxRow& s : kind_.frame) {
        iTDB* box = make(s, Frame1);
        if (!s.visible) continue;
        frameLayout->addWidget(box, slot / 2, slot % 2);
        ++slot;
    }
    // The party box is found by the kind's field name, so the boxes of the frame must have been
    // made by now.
    if (kind_.partyRequired) Box(spec_.partyField)->setIsAllowNull(false);
    // The document's number and total are shown on light blue.
    for (const char* field : {"ID", "mTotal"})
        if (iTDB* box = Box(QString::fromLatin1(field)))
            box->setStyleSheet(QStringLiteral("QLineEdit { background: #C0FFFF; }"));
    for (const BoxRow& s : kind_.strip) strip->addWidget(make(s, PictInfo));
    // The delivery has no AuditingMan box, which is why the look-up is tested for null.
    for (const char* field : {"MakeMan", "AuditingMan"})
        if (iTDB* box = Box(QString::fromLatin1(field))) framework::MakeRoomForName(box);
    strip->addStretch(1);

    framework::DocFormSpacing spacing;
    spacing.main = 2;
    spacing.body = 4;
    spacing.right = 4;
    spacing.row = 4;
    spacing.rightMargins = QMargins(0, 0, 4, 4);
    framework::LayOutDocForm(this, {Toolbar1, ListBar1, Frame1, bgPict, VsGridMx, VsGridMxSM,
                                    {{PictInfo, 1}, {InfoState1, 0}}},
                             spacing);
    // The height is taken after the boxes are in place, because the frame's size hint depends on
    // them. The list holder gets the same height so that the two stand level; ArrangeControls
    // repeats this on each resize.
    Frame1->setFixedHeight(Frame1->sizeHint().height());
    bgPict->setFixedHeight(Frame1->sizeHint().height());
}

void StockDocForm::setUpGrids() {
    // The list of documents.
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(10);
    clsGrid.Cols(10);
    clsGrid.FixedCols(2);
    clsGrid.FixedStyle(14);
    clsGrid.Caption(QString::fromUtf8(kind_.listCaption));
    clsGrid.ColsKey(QString::fromLatin1(kind_.listKeys));
    // One type list serves both kinds because both put their dates in columns 6 and 8. Reordering
    // the list keys of one kind breaks that.
    clsGrid.ColTypeList(QStringLiteral("n,,c,c,c,c,d,c,d,c"));
    // Column 0 carries the document's id out of sight. The row methods read it there, while column
    // 2 shows the same ID to the user.
    clsGrid.ColHidden(0, true);
    clsGrid.ColWidth(1, 200);
    clsGrid.Mode(0);
    clsGrid.ShowFormat(2, QStringLiteral("00000000"));
    clsGrid.ColRule(9, spec_.stateRule);
    VsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    // Years of documents: a header that asks, at every paint, whether each of
    // its columns is wholly selected walks every row.
    VsGrid->view()->horizontalHeader()->setHighlightSections(false);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &StockDocForm::clsGrid_ItemClick);
    connect(&clsGrid, &clsVsGrid::Dels, this, &StockDocForm::clsGrid_Dels);

    // The lines.
    clsGridMx.InitGrid(VsGridMx);
    clsGridMx.Rows(kind_.lineRows);
    clsGridMx.Cols(kind_.lineCols);
    clsGridMx.FixedCols(kind_.lineFixedCols);
    clsGridMx.Caption(QString::fromUtf8(kind_.lineCaption));
    clsGridMx.ColsKey(QString::fromLatin1(kind_.lineKeys));
    clsGridMx.ColTypeList(QString::fromLatin1(kind_.lineTypes));
    for (int c : kind_.hiddenLineCols) clsGridMx.ColHidden(c, true);
    // The purchase hides colour and dye lot here. The delivery's list is empty, so it keeps both
    // columns and lets them be typed instead. The columns are hidden once, as the form is built,
    // whereas clsGridMx_editQx reads IsSPJg at each edit.
    if (IsSPJg)
        for (const QString& key : QString::fromLatin1(kind_.hiddenUnderSPJg).split(u',', Qt::SkipEmptyParts))
            clsGridMx.ColHidden(clsGridMx.KeyToCol(key), true);
    clsGridMx.SetColSymbol(0);
    // The last fixed column is the one without a caption: column 2 in a purchase, column 3 in a
    // delivery.
    clsGridMx.ColWidth(clsGridMx.FixedCols() - 1, 200);
    clsGridMx.Mode(1);
    connect(&clsGridMx, &clsVsGrid::ItemClick, this, &StockDocForm::clsGridMx_ItemClick);
    connect(&clsGridMx, &clsVsGrid::EditGrid, this, &StockDocForm::clsGridMx_EditGrid);
    connect(&clsGridMx, &clsVsGrid::editQx, this, &StockDocForm::clsGridMx_editQx);
    connect(&clsGridMx, QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), this,
            &StockDocForm::clsGridMx_ListAdd);
    connect(&clsGridMx, &clsVsGrid::Dels, this, &StockDocForm::clsGridMx_Dels);
    connect(&clsGridMx, &clsVsGrid::DelRowLast, this, &StockDocForm::clsGridMx_DelRowLast);

    // The fine codes of the current line.
    clsGridMxSM.InitGrid(VsGridMxSM);
    clsGridMxSM.Rows(15);
    clsGridMxSM.Cols(6);
    clsGridMxSM.FixedCols(2);
    clsGridMxSM.Caption(QStringLiteral("ID,,细码,件数,数量,计价数量"));
    // SMSum is worked out from SMNum and nNum, and SMWSum is that quantity converted for pricing.
    // Both are written by clsGridMxSM_EditGrid, and the line's totals are added up from nNum and
    // SMSum.
    clsGridMxSM.ColsKey(QStringLiteral("id,,SMNum,nNum,SMSum,SMWSum"));
    clsGridMxSM.ColTypeList(QStringLiteral("n,,n,n,n,n"));
    clsGridMxSM.ColHidden(0, true);
    clsGridMxSM.SetColSymbol(1);
    clsGridMxSM.ReRowNO(1, true);
    clsGridMxSM.Mode(1);
    connect(&clsGridMxSM, &clsVsGrid::EditGrid, this, &StockDocForm::clsGridMxSM_EditGrid);
    connect(&clsGridMxSM, &clsVsGrid::editQx, this, &StockDocForm::clsGridMxSM_editQx);
    connect(&clsGridMxSM, &clsVsGrid::Dels, this, &StockDocForm::clsGridMxSM_Dels);
    connect(&clsGridMxSM, &clsVsGrid::DelRowLast, this, &StockDocForm::clsGridMxSM_DelRowLast);
}

// Gives null when the kind has no box for the field, as for OutMan in a purchase. Callers that do
// not test for null ask for fields both records hold, such as mPNo or mState, or for a field named
// by the kind itself. saveCommand may pass a null on to FocusRefused when the refused field is a
// line column.
iTDB* StockDocForm::Box(const QString& field) const {
    for (iTDB* box : boxes_)
        if (box->FName().compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

void StockDocForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeControls();
}

void StockDocForm::ArrangeControls() {
    // The layouts place every part; the frame keeps the height its boxes need.
    if (!Frame1) return;
    Frame1->setFixedHeight(Frame1->sizeHint().height());
    bgPict->setFixedHeight(Frame1->sizeHint().height());
}

// ---------------------------------------------------------------- listing and showing

void StockDocForm::LoadDB(const QString& condition) {
    // Kept for later: deleteDoc and showStored load the list again with it, and showInList widens
    // it when a document would otherwise be left out. It is stored before the query runs, so a
    // failing query replaces it too.
    listCondition_ = condition;
    QString sql = QStringLiteral("Select * from ") + spec_.header + u' ';
    // The condition is bare SQL without the word Where; an empty one lists the whole table.
    if (!condition.isEmpty()) sql += QStringLiteral(" Where ") + condition;
    try {
        headerRs_.open(sql, Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // clsGrid_ItemClick skips a row whose id equals shownId_. Zero makes the first row of the new
    // list load even if it is the document shown before.
    shownId_ = 0;
    if (headerRs_.recordCount() == 0) {
        try {
            // An id=0 query empties the line recordset, so it does not go on holding the lines of
            // the document shown before.
            linesRs_.open(QStringLiteral("Select * from ") + spec_.lines + QStringLiteral(" Where id=0"), Conn);
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
        clsBar.EnabledToolBar(0, false, false, false);
        clsBar.ActiveRs(nullptr);
        clsBar.EditID(0);
        ClearDoc(true);
        return;
    }
    // One row more than there are documents, for the caption row: 3 documents need 4 rows,
    // numbered 0 to 3.
    clsGrid.Rows(headerRs_.recordCount() + 1);
    clsGrid.Clear(1, 0);
    db_.LoadGrid(headerRs_, clsGrid, 0, false);
    clsGrid.MoveFirst();
}

void StockDocForm::LoadData() {
    // The toolbar is switched more than once on the way; its buttons take only the end state.
    HeldButtons held(clsBar);
    // headerRs_ must already stand on the document, because the id, the boxes and the edit stamp
    // are all taken from its current row. showStored and SaveDocument read the list again and
    // position it before they come here.
    Module1::ClearForm(this);
    clsGridMx.Clear(1, 0);
    clsBar.EnabledToolBar(2, false, false, false);
    clsBar.ActiveRs(&headerRs_);
    const int id = headerRs_.value(QStringLiteral("ID")).toInt();
    clsBar.EditID(id);
    db_.setInitRs(&headerRs_);
    db_.LoadDB(0);
    // The number as loaded. DocumentValue hands it to the save beside the box's present text, so a
    // retyped number can be told from an untouched one.
    proposedNo_ = Box(QStringLiteral("mPNo"))->Text();
    // Taken from the same row as the boxes, so it belongs to exactly what is on the screen. The
    // save and the audit pass it on.
    editStamp_ = stock::EditStampOf(headerRs_);
    shownId_ = id;
    // The state goes up before the lines are read, so a failing line query still leaves the badge
    // and the buttons set for this document.
    ShowDocState();
    try {
        linesRs_.open(QStringLiteral("Select * from ") + spec_.lines + QStringLiteral(" Where RsID=?"), Conn, {id});
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    if (linesRs_.recordCount() > 0) {
        // Room for the caption row, the lines and one blank row to type in. The grid grows but
        // does not shrink here: with 20 rows present, 25 lines make it 27, while 5 lines leave it
        // at 20.
        clsGridMx.Rows(std::max(clsGridMx.Rows(), linesRs_.recordCount() + 2));
        db_.LoadGrid(linesRs_, clsGridMx, 1, false);
    }
    clsGridMx.Row(1);
    clsGridMx_ItemClick(1, clsGridMx.Col(), static_cast<int>(num(clsGridMx.TextMatrix(1, 0))));
}

void StockDocForm::ShowDocState() {
    // The recordset's state counts when it stands on a row. Otherwise the hidden mState box
    // supplies it.
    const QString state = headerRs_.isOpen() && !headerRs_.eof() && !headerRs_.bof()
                              ? headerRs_.text(QStringLiteral("mState")).trimmed()
                              : Box(QStringLiteral("mState"))->Text().trimmed();
    framework::ShowDocState(clsBar, InfoState1, kStateButtons, state, &headerRs_);
    // The state is the list's last column, so the row of the current document follows an audit or
    // a save without a reload of the list.
    if (clsGrid.Row() >= 1) clsGrid.TextMatrix(clsGrid.Row(), clsGrid.Cols() - 1, state);
}

void StockDocForm::ClearDoc(bool bAll) {
    Module1::ClearForm(this);
    // The list is emptied only on request. newDoc, showNothing and deleteDoc pass false and keep
    // the rows while the document part goes blank.
    if (bAll) clsGrid.Clear(1, 0);
    clsGridMx.Clear(1, 0);
    clsGridMxSM.Clear(1, 0);
    InfoState1->hide();
    // Without this, a click on the row that was shown before would count as already loaded, and
    // the form would stay blank.
    shownId_ = 0;
}

void StockDocForm::showNothing() {
    ClearDoc(false);
    // No document shown is none to print or act on.
    clsBar.EditID(0);
    clsBar.EnabledToolBar(0, false, false, false);
}

// SelNodeSQL has to give a bare condition, since LoadDB puts its own Where in front.
void StockDocForm::ListBar1_NodeClick(QTreeWidgetItem*) { LoadDB(ListBar1->SelNodeSQL()); }

// ---------------------------------------------------------------- commands

void StockDocForm::matchEditing() {
    // The locks follow the toolbar's Edited flag, not the single command, so this has to run after
    // the toolbar mode has been switched.
    framework::MatchEditing(clsBar.Edited(), editBoxes_, ListBar1, framework::TreeWhileEditing::ReadOnly, bgPict);
}

void StockDocForm::clsBar_ButtonClick(const QString& key, int) {
    // The focus leaves the grids and boxes before a command runs, so an edit that ends on losing
    // the focus is already in its cell when the save gathers the values.
    ListBar1->setFocus();
    if (isKey(key, "new")) newDoc();
    else if (isKey(key, "edit")) editDoc();
    else if (isKey(key, "del")) deleteDoc();
    else if (isKey(key, "selitem")) SelectStockLines();
    else if (isKey(key, "save")) saveCommand();
    else if (isKey(key, "cancel")) cancelDoc();
    else if (isKey(key, "find")) findDocs();
    else if (isKey(key, "first")) clsGrid.MoveFirst();
    else if (isKey(key, "prev")) clsGrid.MovePrevious();
    else if (isKey(key, "next")) clsGrid.MoveNext();
    else if (isKey(key, "last")) clsGrid.MoveLast();
    else if (isKey(key, "apply")) auditDoc();
    else if (isKey(key, "unapply")) unauditDoc();
    else return;
    // Reached after each key handled above, also when the command was refused or failed, since
    // those paths may have changed the edit state as well.
    matchEditing();
}

// Sets up the fine codes an edit works on. The ids of the lines come from the grid, collected by a
// lambda that is called on the spot, so the line grid must already show the document; for a new
// one it is empty and so is the list. Database errors pass to the caller.
void StockDocForm::prepareScratch(bool isNew, qint64 docId) {
    ModSub::PrepareFineCodeTemp(Conn, isNew, spec_.fineCodes, spec_.scratch, docId, ModStart::ScratchTag(),
                                [&] {
                                    QList<qint64> ids;
                                    for (const ModSub::LineCode& l : lineCodes()) ids << l.id;
                                    return ids;
                                }());
    // The lines take their codes: line n is "An".
    for (int r = 1; r < clsGridMx.Rows() && !clsGridMx.TextMatrix(r, 0).isEmpty(); ++r)
        clsGridMx.TextMatrix(r, 1, ModSub::MxCode(r));
    // Read last, so that scratchRs_ holds the rows just prepared.
    requeryScratch();
}

// scratchRs_ is what clsGridMxSM_EditGrid saves through. It is opened again after each statement
// here that changes scratch rows directly, or it would go on with the old rows. The tag in UserID
// keeps this form to its own rows of the table.
void StockDocForm::requeryScratch() {
    scratchRs_.open(QStringLiteral("Select * from ") + spec_.scratch + QStringLiteral(" Where UserID=?"), Conn,
                    {ModStart::ScratchTag()});
}

void StockDocForm::refreshLists() {
    // Fabrics and parties other workstations added since the form opened.
    try {
        ModSub::RefreshFabricList();
        iTDB* party = Box(spec_.partyField);
        // Refilling the list may disturb the text, so the party shown is put back afterwards. The
        // comparison avoids setting an unchanged text, which could start a needless look-up
        // through partyChanged.
        const QString shown = party->Text();
        ModSub::FillCombo(party, spec_.partyList);
        if (party->Text() != shown) party->setText(shown);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void StockDocForm::newDoc() {
    refreshLists();
    ClearDoc(false);
    clsBar.EnabledToolBar(1, false, false, false);
    // EditID 0 marks a document not stored yet: saveCommand then adds instead of updating, and
    // cancelDoc empties the form instead of reading the document again.
    clsBar.EditID(0);
    const QDate today = QDate::currentDate();
    try {
        proposedNo_ = ModSub::NewDocNo(Conn, spec_.prefix, spec_.header, QStringLiteral("mPNo"), today);
        Box(QStringLiteral("mPNo"))->setText(proposedNo_);
        Box(QStringLiteral("MakeDate"))->setText(today.toString(QStringLiteral("yyyy/MM/dd")));
        // A new document starts as IN, the one state editDoc accepts for editing.
        Box(QStringLiteral("mState"))->setText(QStringLiteral("IN"));
        Box(QStringLiteral("MDSort"))->setText(today.toString(QString::fromLatin1(kind_.monthFormat)));
        Box(QStringLiteral("YDSort"))->setText(today.toString(QStringLiteral("yyyy")));
        Box(QStringLiteral("MakeMan"))->setText(CurUserName);
        if (kind_.blankOnNew) Box(QString::fromLatin1(kind_.blankOnNew))->setText(QString());
        // No stored lines belong to the new document. The line grid was emptied above, so
        // prepareScratch finds no line ids either.
        linesRs_.open(QStringLiteral("Select * from ") + spec_.lines + QStringLiteral(" Where id=0"), Conn);
        prepareScratch(true, 0);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    clsGridMx.Row(1);
}

void StockDocForm::editDoc() {
    const int id = clsBar.EditID();
    // The edit begins from the document as stored now, never from what the list
    // read earlier: header, lines and rolls read again, with the stamp the save
    // compares.
    showStored(id);
    // When the document is gone, showStored loads the list instead, and EditID no longer equals
    // the id asked for. That is how a missing document is told from one in the wrong state.
    QString refusal;
    if (clsBar.EditID() != id)
        refusal = stock::MsgDocMissing;
    else if (headerRs_.text(QStringLiteral("mState")).trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) != 0)
        refusal = stock::MsgOnlyEntered;
    if (!refusal.isEmpty()) {
        platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        return;
    }
    refreshLists();
    try {
        // The scratch rows are prepared while the toolbar is still out of edit mode, so an error
        // here means the edit has not begun.
        prepareScratch(false, id);
        linesInStepWithRolls();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        // linesInStepWithRolls may have changed some cells before the error; loading the document
        // again puts the stored values back.
        LoadData();
        return;
    }
    clsBar.EnabledToolBar(1, false, false, false);
    // The same line is shown once more because clsGridMx_ItemClick now reads the scratch rows,
    // where before the switch it read the stored fine codes.
    clsGridMx_ItemClick(clsGridMx.Row(), clsGridMx.Col(), 0);
}

void StockDocForm::linesInStepWithRolls() {
    QList<ModSub::RollLine> codes;
    // Row numbers can be counted this way because lineCodes starts at row 1 and stops at the first
    // gap: the first code belongs to row 1, the third to row 3.
    for (const ModSub::LineCode& line : lineCodes()) codes.append({line.code, static_cast<int>(codes.size()) + 1});
    const ModSub::RollsRead read =
        ModSub::ReadRolls(Conn, spec_.scratch, spec_.fineCodes, clsBar.EditID(), ModStart::ScratchTag(), codes);
    if (!read.refusal.isEmpty()) return;  // the save names the roll to put right
    bool changed = false;
    for (const ModSub::RollLine& line : codes) {
        const ModSub::RollTotals totals = read.totalsOf(line.code);
        const int row = line.row;
        // A line without rolls keeps its own totals, and one that already agrees is left alone, so
        // its stored pricing quantity and amount are not worked out afresh. With rolls adding up
        // to 3 pieces and 130.5, a line showing 3 and 131 is corrected, and one showing 3 and
        // 130.5 is skipped.
        if (totals.rolls == 0 ||
            (stock::roundQty(num(clsGridMx.TextMatrix(row, colMx("TotalSM")))) == totals.pieces &&
             stock::roundQty(num(clsGridMx.TextMatrix(row, colMx("mNum")))) == totals.quantity))
            continue;
        clsGridMx.TextMatrix(row, colMx("TotalSM"), plainSum(totals.pieces));
        // The quantity goes first, since it also sets the pricing quantity that lineAmount
        // multiplies by the price.
        lineQuantity(row, totals.quantity);
        lineAmount(row);
        changed = true;
    }
    if (!changed) return;
    // The rolls show the quantity the save stores for them, too.
    platform::Transaction transaction(Conn);
    // Rolls are found by TID, which is matched against the id of the stored roll. A roll with
    // storedId 0 has no such id to look for and is left as it is.
    for (const ModSub::Roll& roll : read.rolls)
        if (roll.storedId != 0)
            Conn.execute(QStringLiteral("Update %1 Set SMSum=? Where UserID=? and TID=?").arg(spec_.scratch),
                         {roll.quantity, ModStart::ScratchTag(), roll.storedId});
    transaction.commit();
    // After the commit, so that the recordset takes in the new SMSum values.
    requeryScratch();
}

void StockDocForm::deleteDoc() {
    const int id = clsBar.EditID();
    if (id <= 0) return;
    const stock::PostResult result = stock::DeleteDocument(Conn, spec_, id);
    // A failure reloads the document that was shown. A refusal reloads the whole list, because
    // what was listed may no longer match what is stored.
    if (result.failed()) {
        Module1::ShowErr(result.message);
        LoadData();
        return;
    }
    if (result.refused()) {
        platform::msgBox(result.message, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        LoadDB(listCondition_);
        return;
    }
    // The tree loses the paths the document alone held.
    if (headerRs_.recordCount() > 0) {
        // The search starts at the first row, whatever row was current. DelNode is given the
        // recordset while it still stands on the document, so it has to come before deleteCurrent.
        headerRs_.moveFirst();
        if (headerRs_.find(QStringLiteral("ID=") + QString::number(id))) {
            ListBar1->DelNode(headerRs_);
            headerRs_.deleteCurrent();
        }
    }
    // The list row goes; its neighbour is shown (none left: the form empties).
    clsGrid.DelRowNotMsg(clsGrid.Row());
    // Finds the neighbour to show. With three documents and the last one deleted, Row() may still
    // say 3: if the grid has shrunk to 3 rows, min gives 2; if row 3 is left blank, the next line
    // steps back to 2. Either way document 2 is shown.
    int row = std::min(clsGrid.Row(), clsGrid.Rows() - 1);
    if (row >= 1 && clsGrid.TextMatrix(row, 0).isEmpty() && row > 1) --row;
    if (row >= 1 && !clsGrid.TextMatrix(row, 0).isEmpty()) {
        clsGrid.Row(row);
        // Makes the click below load the document even if setting the row has already reported it.
        shownId_ = 0;
        clsGrid_ItemClick(row, clsGrid.Col(), static_cast<int>(num(clsGrid.TextMatrix(row, 0))));
    } else {
        ClearDoc(false);
        clsBar.EnabledToolBar(0, false, false, false);
        clsBar.ActiveRs(nullptr);
        clsBar.EditID(0);
    }
}

void StockDocForm::saveCommand() {
    // EditID 0 means a document that has not been stored, so it is added.
    const stock::SaveResult result = SaveDocument(clsBar.EditID() == 0);
    if (result.done()) {
        db_.setInitRs(&headerRs_);
        ShowDocState();
        return;
    }
    framework::ShowSaveProblem(result.failed(), result.message);
    // Here the typed values give way to the stored ones, because the document they were based on
    // has changed or gone. Other refusals and failures keep them on the screen.
    if (isStaleRefusal(result)) {
        // Another workstation changed or audited it: show it as it is stored now.
        showStored(clsBar.EditID());
        return;
    }
    // Refused or failed: still editing, with everything typed.
    clsBar.EnabledToolBar(1, false, false, false);
    // Marks the document as changed again, since what was typed is still unsaved.
    clsBar.isChange(true);
    framework::FocusRefused(Box(result.field), &clsGridMx, result.row, result.field);
}

bool StockDocForm::isStaleRefusal(const stock::SaveResult& result) const {
    // The refusals are told apart by their text, so these two constants must stay the very
    // messages the save returns. A new document has EditID 0 and cannot be stale.
    return result.refused() && clsBar.EditID() > 0 &&
           (result.message == stock::MsgOnlyEntered || result.message == stock::MsgDocMissing);
}

framework::DocumentValue StockDocForm::DocumentValue(bool AddRs) {
    // Copies the whole form into one value before the database is touched, so the save works from
    // that and not from the widgets. The id is 0 for an added document, and the edit stamp is
    // given only for an existing one, which has a stored version to compare with.
    framework::DocumentValue value;
    value.id = AddRs ? 0 : clsBar.EditID();
    value.header = framework::GatherHeader(this);
    value.listAdditions = framework::GatherListAdditions(this);
    value.lines = framework::GatherLines(clsGridMx);
    value.deletedLines = framework::GatherDeletedLines(clsGridMx);
    value.number = Box(QStringLiteral("mPNo"))->Text();
    value.proposedNumber = proposedNo_;
    value.scratchTag = ModStart::ScratchTag();
    if (!AddRs) value.editStamp = editStamp_;
    return value;
}

// Passes on only whether the save went through; saveCommand calls SaveDocument itself, because it
// needs the message and the refused field.
bool StockDocForm::SaveDoc(bool AddRs) { return SaveDocument(AddRs).done(); }

stock::SaveResult StockDocForm::SaveDocument(bool AddRs) {
    const framework::DocumentValue value = DocumentValue(AddRs);
    // Noted before the save, while headerRs_ still holds the old values; once the list is read
    // again, the document's former place in the tree could not be found from it. An added document
    // has no former place.
    const framework::TreePlace before =
        AddRs ? framework::TreePlace{} : framework::PlaceInTree(*ListBar1, headerRs_);
    // Nothing is shown until the save's transaction is over.
    const stock::SaveResult result = stock::SaveDocument(Conn, spec_, value, QDate::currentDate());
    if (!result.done()) return result;

    const qint64 id = result.id;
    // The document is stored from here on, so the form takes over the new stamp. With the old one,
    // the next save or audit would present a version that no longer exists.
    editStamp_ = result.editStamp;
    clsBar.EditID(static_cast<int>(id));
    // Lines typed new carry * in column 0 until this point. The value handed to the save goes
    // along, so the ids can be matched to the lines it held.
    framework::TakeStoredLineIds(clsGridMx, value, result.lineIds);
    Box(QStringLiteral("mPNo"))->setText(result.number);
    proposedNo_ = result.number;
    // The save is already over here, so an error while the list is read again is shown but does
    // not turn the result into a failure.
    try {
        showInList(id);
        framework::FollowTree(*ListBar1, headerRs_, before, db_.strfld, db_.strIcon);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    if (AddRs) {
        Box(QStringLiteral("ID"))->setText(QString::number(id));
        const int row = clsGrid.LastRow(true);
        db_.ShowRs(headerRs_, clsGrid, row);
        // Zero, so that reaching the new last row loads the document instead of being skipped as
        // already shown.
        shownId_ = 0;
        clsGrid.MoveLast();
    } else {
        if (clsGrid.Row() >= 1) db_.ShowRs(headerRs_, clsGrid, clsGrid.Row());
        shownId_ = 0;
        // An existing document is loaded again in full, which leaves edit mode and takes the
        // lines, the fine codes and the stamp as stored.
        LoadData();
    }
    return result;
}

void StockDocForm::showInList(qint64 id) {
    // The list read again; one that does not hold the document (none listed, or
    // a search that does not find it) takes it in.
    framework::StandOnDocument(headerRs_, Conn, id, [this](qint64 docId) {
        // The widened condition is kept, so later reloads of the list still hold this document.
        listCondition_ = framework::ConditionWith(listCondition_, docId);
        return QStringLiteral("Select * from ") + spec_.header +
               (listCondition_.isEmpty() ? QString() : QStringLiteral(" Where ") + listCondition_);
    });
}

bool StockDocForm::standOnStored(qint64 id) {
    try {
        showInList(id);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // The row itself is checked, because showInList may have failed or the document may be gone,
    // and the recordset may then be closed, at an end or on another row.
    return headerRs_.isOpen() && !headerRs_.eof() && !headerRs_.bof() &&
           headerRs_.value(QStringLiteral("ID")).toLongLong() == id;
}

void StockDocForm::showStanding(qint64 id) {
    // The list row is rewritten only if it belongs to this document; the current row may be
    // another's, or there may be none.
    if (clsGrid.Row() >= 1 && num(clsGrid.TextMatrix(clsGrid.Row(), 0)) == id)
        db_.ShowRs(headerRs_, clsGrid, clsGrid.Row());
    shownId_ = 0;
    LoadData();
}

// The common way back to the stored document for editDoc, cancelDoc, showPosting and a stale save.
// False means the list was loaded afresh and another document, or none, may be on the screen, so
// the caller must not go on as if id were shown.
bool StockDocForm::showStored(qint64 id) {
    if (!standOnStored(id)) {
        // Deleted elsewhere: the list as it is now.
        LoadDB(listCondition_);
        return false;
    }
    showStanding(id);
    return true;
}

void StockDocForm::cancelDoc() {
    // A new document has no stored version to return to, so the document part is emptied and the
    // list rows stay.
    if (clsBar.EditID() < 1) {
        showNothing();
        clsBar.ActiveRs(nullptr);
        return;
    }
    // As stored now: after a save refused because another workstation stored
    // the document meanwhile, what the next edit begins from.
    showStored(clsBar.EditID());
}

void StockDocForm::findDocs() {
    // Held by the unique_ptr, so the dialog is freed on return and does not stay until the parent
    // form closes.
    std::unique_ptr<DocFindDialog> dialog(DocFindDialog::Create(spec_.kind, this));
    platform::showModal(*dialog);
    // The dialog's outcome comes back in globals: IsFind tells whether to search, and FindSQL is
    // the condition. Without a search the list and the tree stay as they were.
    if (!IsFind) return;
    // The tree selection is dropped because the list is about to show the search result and no
    // longer a node's documents.
    ListBar1->SelectItem(nullptr);
    LoadDB(FindSQL);
}

void StockDocForm::auditDoc() {
    const int id = clsBar.EditID();
    // The checks come before the question, so a document that does not pass them is not asked
    // about.
    if (id <= 0 || !AuditChecks()) return;
    if (platform::msgBox(spec_.auditQuestion, platform::MsgIcon::Information, platform::MsgButtons::OkCancel,
                         QStringLiteral("提示")) != platform::MsgResult::Ok)
        return;
    // The switches are read once, after the question is answered, and the whole posting is given
    // that one set.
    const stock::Switches switches = stock::Switches::current();
    const stock::PostResult result = kind_.post(Conn, id, switches, editStamp_);
    showPosting(result, id, platform::MsgIcon::None, QStringLiteral("提示"));
}

void StockDocForm::unauditDoc() {
    const int id = clsBar.EditID();
    if (id <= 0) return;
    if (platform::msgBox(spec_.unauditQuestion, platform::MsgIcon::Information, platform::MsgButtons::OkCancel,
                         QStringLiteral("提示")) != platform::MsgResult::Ok)
        return;
    const stock::Switches switches = stock::Switches::current();
    const stock::PostResult result = kind_.unpost(Conn, id, switches);
    showPosting(result, id, platform::MsgIcon::Information,
                kind_.unpostRefusalInAppTitle ? AppTitle : QStringLiteral("提示"));
}

void StockDocForm::showPosting(const stock::PostResult& result, int id, platform::MsgIcon refusalIcon,
                               const QString& refusalTitle) {
    // A failure leaves the form as it was. Only a finished or a refused posting goes on to read
    // the document again.
    if (result.failed()) {
        Module1::ShowErr(result.message);
        return;
    }
    if (result.refused())
        platform::msgBox(result.message, refusalIcon, platform::MsgButtons::Ok, refusalTitle);
    // The posting wrote state, auditor and date, or another workstation changed
    // the document meanwhile: either way it is shown as stored now.
    showStored(id);
}

void StockDocForm::partyChanged() {
    iTDB* box = Box(spec_.partyField);
    try {
        // An unknown name empties the id and code boxes, so that those of the previous party do
        // not stay beside the new name. The delivery has no code box, hence the null test below.
        const stock::Party party = stock::LookUpParty(Conn, spec_, box->Text());
        Box(QString::fromLatin1(kind_.partyIdField))->setText(party.found ? QString::number(party.id) : QString());
        if (kind_.partyCodeField)
            Box(QString::fromLatin1(kind_.partyCodeField))->setText(party.found ? party.code : QString());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// ---------------------------------------------------------------- the list grid

void StockDocForm::clsGrid_ItemClick(int, int, int nID) {
    // Moving within the row shown reloads nothing.
    if (nID > 0 && nID == shownId_ && !editing()) return;
    // Zeroed before the checks below, so that a way out of here without loading leaves no document
    // counted as shown.
    shownId_ = 0;
    if (nID <= 0) {
        showNothing();
        return;
    }
    // The list's rows are the recordset's in its order, so the row's position is
    // tried first; a list sorted by a header click falls back to the search.
    const int row = clsGrid.Row();
    bool onRow = false;
    if (row >= 1 && row <= headerRs_.recordCount()) {
        headerRs_.setAbsolutePosition(row);
        onRow = !headerRs_.eof() && headerRs_.value(QStringLiteral("ID")).toInt() == nID;
    }
    if (!onRow && headerRs_.recordCount() > 0) {
        headerRs_.moveFirst();
        onRow = headerRs_.find(QStringLiteral("ID=") + QString::number(nID)) && !headerRs_.eof();
    }
    if (!onRow) {
        showNothing();
        return;
    }
    // The list read its rows earlier: the document is shown as stored now, and
    // one deleted elsewhere meanwhile is not found, so nothing is shown.
    if (standOnStored(nID)) showStanding(nID);
    else showNothing();
}

// The grid may drop the row without a further check, since deleteDoc removes the stored document
// before it takes the row out.
void StockDocForm::clsGrid_Dels(int, bool& Deled) { Deled = true; }

// ---------------------------------------------------------------- lines

QList<ModSub::LineCode> StockDocForm::lineCodes() const {
    // Lines fill the grid from row 1 without gaps, so the first row with an empty id ends them. A
    // newly typed line carries * there and is counted as well.
    QList<ModSub::LineCode> lines;
    for (int r = 1; r < clsGridMx.Rows(); ++r) {
        const QString id = clsGridMx.TextMatrix(r, 0);
        if (id.isEmpty()) break;
        lines.append({static_cast<qint64>(num(id)), clsGridMx.TextMatrix(r, 1)});
    }
    return lines;
}

void StockDocForm::clsGridMx_editQx(bool& Edit) {
    if (!editing()) {
        Edit = false;
        return;
    }
    // Where the grid itself has already refused the cell, the refusal stands; the rules below are
    // for cells it would open.
    if (!Edit) return;
    const int row = clsGridMx.Row();
    const QString key = clsGridMx.colKey(clsGridMx.Col());
    const bool unitsDiffer = clsGridMx.TextMatrix(row, colMx("Unit")) != clsGridMx.TextMatrix(row, colMx("InUnit"));
    if (isKey(key, "Price")) return;
    if (key.compare(spec_.pricingKey, Qt::CaseInsensitive) == 0) {
        // With Unit and InUnit alike the pricing quantity is left to lineQuantity. Where they
        // differ, metres against kilograms for instance, it may be typed.
        Edit = unitsDiffer;
        return;
    }
    // The delivery's typedKeys is empty, so beside price and pricing quantity it opens only colour
    // and dye lot, and those only under IsSPJg.
    Edit = isOneOf(key, kind_.typedKeys) || (IsSPJg && isOneOf(key, kind_.keysUnderSPJg));
}

void StockDocForm::clsGridMx_ListAdd(int, int, const QString&) {
    // Emptied first, so that a column without a list, or one whose list fails to load, does not
    // offer the entries of the column edited before.
    clsGridMx.ListClear();
    if (!kind_.typedLines) return;
    try {
        ModSub::SetGridComboList(clsGridMx, &RsMaterial, clsGridMx.colKey(clsGridMx.Col()), false);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void StockDocForm::clsGridMx_EditGrid(const QString& strTxt, int, int) {
    const int row = clsGridMx.Row();
    // An entry in the last row adds another below it, so there is still a blank row to go on
    // typing in.
    if (row == clsGridMx.Rows() - 1 && !strTxt.isEmpty()) clsGridMx.AddRow();
    // The first entry turns a blank row into a line. The * stands for an id until the save
    // supplies one, and row 4 takes the code A4. Both are needed: lineCodes stops at an empty id,
    // and the line's fine codes are found by its code.
    if (clsGridMx.TextMatrix(row, 0).isEmpty() && !strTxt.isEmpty()) {
        clsGridMx.TextMatrix(row, 0, QStringLiteral("*"));
        clsGridMx.TextMatrix(row, 1, ModSub::MxCode(row));
    }
    if (kind_.typedLines) {
        try {
            const ModSub::LineFill fill = ModSub::FillGridMaterial(clsGridMx, &RsMaterial);
            // The missing fabric is offered only when a look-up was really made and found nothing.
            if (fill.looked && !fill.found) checkMaterialLater(row, fill.name, fill.spec);
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
    }
    const QString key = clsGridMx.colKey(clsGridMx.Col());
    if (isKey(key, "Price")) {
        // The formatted price goes into the cell first, because lineAmount reads the cell and not
        // strTxt; the amount thus fits the price shown.
        clsGridMx.TextMatrix(row, clsGridMx.Col(), Module1::FormatNum(num(strTxt), 4));
        CalcLineAmount();
    } else if (key.compare(spec_.pricingKey, Qt::CaseInsensitive) == 0) {
        CalcLineAmount();
    }
}

void StockDocForm::checkMaterialLater(int row, const QString& name, const QString& spec) {
    // The fabric dialog opens once the grid's editor has committed, never inside
    // the edit event.
    QPointer<StockDocForm> self(this);
    QTimer::singleShot(0, this, [self, row, name, spec] {
        // The form may have been closed, or the edit ended, before the timer fires; the QPointer
        // is null once the form is destroyed. The row was captured with the call, since the
        // current row may have moved on.
        if (!self || !self->editing()) return;
        try {
            // Added (or found): the line takes the fabric's units and width.
            ModSub::OfferMissingFabric(self->clsGridMx, &RsMaterial, row, name, spec, self);
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
    });
}

void StockDocForm::CalcLineAmount() { lineAmount(clsGridMx.Row()); }

void StockDocForm::lineAmount(int row) {
    if (row < 1) return;
    // The amount rests on the pricing quantity, not on mNum: a price of 12.5 on a pricing quantity
    // of 8 comes to 100.
    const double amount = num(clsGridMx.TextMatrix(row, colMx("Price"))) *
                          num(clsGridMx.TextMatrix(row, clsGridMx.KeyToCol(spec_.pricingKey)));
    clsGridMx.TextMatrix(row, colMx("mSum"), Module1::FormatNum(stock::roundAmount(amount), 2));
    // The total is added up from the whole mSum column each time, not adjusted by the difference,
    // so retyped and deleted lines cannot make it drift.
    const double total = clsGridMx.TotalRow(colMx("mSum"), -1, 1).toDouble();
    Box(QStringLiteral("mTotal"))->setText(Module1::FormatNum(stock::roundAmount(total), 2));
}

void StockDocForm::clsGridMx_ItemClick(int, int, int) {
    // Cleared before the returns below, so that an empty row, a line without an id or a failing
    // query does not leave another line's fine codes on view.
    clsGridMxSM.Clear(1, 0);
    const int row = clsGridMx.Row();
    if (row < 1) return;
    try {
        // During an edit the fine codes are found by line code in the scratch rows, since a new
        // line has no stored id yet. Otherwise they come from the stored table by the line's id.
        if (editing()) {
            const QString code = clsGridMx.TextMatrix(row, 1);
            if (code.isEmpty()) return;
            db_.LoadGridSQL(QStringLiteral("Select * from ") + spec_.scratch +
                                QStringLiteral(" Where UserID=? and MxCode=? Order by ID"),
                            clsGridMxSM, 1, false, {ModStart::ScratchTag(), code});
        } else {
            const qint64 lineId = static_cast<qint64>(num(clsGridMx.TextMatrix(row, 0)));
            if (clsBar.EditID() <= 0 || lineId <= 0) return;
            db_.LoadGridSQL(QStringLiteral("Select * from ") + spec_.fineCodes +
                                QStringLiteral(" Where RsMxID=? Order by ID"),
                            clsGridMxSM, 1, false, {lineId});
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void StockDocForm::clsGridMx_Dels(int, bool& Deled) {
    // The code is read and its scratch rows are deleted while the grid row still exists. If that
    // fails, Deled is not set here, and the line is not released without its fine codes.
    const QString code = clsGridMx.TextMatrix(clsGridMx.Row(), 1);
    try {
        Conn.execute(QStringLiteral("Delete From %1 Where UserID=? and MxCode=?").arg(spec_.scratch),
                     {ModStart::ScratchTag(), code});
        requeryScratch();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    clsGridMxSM.Clear(1, 0);
    Deled = true;
}

void StockDocForm::clsGridMx_DelRowLast(int Row) {
    try {
        platform::Transaction transaction(Conn);
        // Closes the gap in the codes from the top down. When A2 of A1 to A4 is deleted, rows 2
        // and 3 still hold A3 and A4: row 2 renames the scratch rows of A3 to A2, which
        // clsGridMx_Dels has emptied, then row 3 renames A4 to A3. Each target is free by then;
        // from the bottom up, the fine codes of A4 would mix with those of A3.
        for (int i = std::max(Row, 1); i < clsGridMx.Rows(); ++i) {
            const QString present = clsGridMx.TextMatrix(i, 1);
            // A line's id and code are set together when it is typed; a picked
            // line takes its code at its first fine code.
            if (clsGridMx.TextMatrix(i, 0).isEmpty()) break;
            const QString code = ModSub::MxCode(i);
            Conn.execute(QStringLiteral("Update %1 Set MxCode=? Where UserID=? and MxCode=?").arg(spec_.scratch),
                         {code, ModStart::ScratchTag(), present});
            clsGridMx.TextMatrix(i, 1, code);
        }
        transaction.commit();
        requeryScratch();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Another line may now be the current one, so its fine codes are shown, and the document total
    // is added up without the deleted line.
    clsGridMx_ItemClick(clsGridMx.Row(), clsGridMx.Col(), 0);
    CalcLineAmount();
}

// ---------------------------------------------------------------- fine codes

void StockDocForm::clsGridMxSM_editQx(bool& Edit) {
    const int line = clsGridMx.Row();
    // A fine code needs a line with an id and a fabric name; the name and the specification are
    // what the conversion to the pricing quantity works from.
    if (!editing() || line < 1 || clsGridMx.TextMatrix(line, 0).isEmpty() ||
        clsGridMx.TextMatrix(line, colMx("mName")).isEmpty()) {
        Edit = false;
        return;
    }
    if (!Edit) return;
    const QString key = clsGridMxSM.colKey(clsGridMxSM.Col());
    // SMSum stays closed because it is worked out from SMNum and nNum.
    if (isKey(key, "SMSum")) Edit = false;
    else if (isKey(key, "SMNum")) Edit = kind_.typedLines || SMIsTotal;
    else Edit = isKey(key, "nNum") || isKey(key, "SMWSum");
}

// Adds up the fine-code grid, not the scratch rows, so line must be the one whose fine codes are
// on view.
void StockDocForm::lineTotalsFromFineCodes(int line) {
    lineQuantity(line, clsGridMxSM.TotalRow(colSM("SMSum"), -1, 1).toDouble());
}

// Sets the stock quantity and the pricing quantity derived from it, but not the amount: callers
// run lineAmount or CalcLineAmount afterwards. The quantity is rounded before the conversion, so
// both figures start from the number shown. The conversion uses the connection, and callers catch
// its database errors.
void StockDocForm::lineQuantity(int line, double quantity) {
    const QString name = clsGridMx.TextMatrix(line, colMx("mName"));
    const QString spec = clsGridMx.TextMatrix(line, colMx("mSpec"));
    clsGridMx.TextMatrix(line, colMx("mNum"), plainSum(quantity));
    clsGridMx.TextMatrix(line, clsGridMx.KeyToCol(spec_.pricingKey),
                         Module1::FormatNum(ModSub::ToPricingQty(Conn, name, spec, stock::roundQty(quantity)), 4));
}

void StockDocForm::clsGridMxSM_EditGrid(const QString& strTxt, int, int) {
    const int r = clsGridMxSM.Row();
    const int line = clsGridMx.Row();
    if (r < 1 || line < 1) return;
    if (r == clsGridMxSM.Rows() - 1 && !strTxt.isEmpty()) clsGridMxSM.AddRow();
    if (clsGridMxSM.TextMatrix(r, 0).isEmpty() && !strTxt.isEmpty()) clsGridMxSM.TextMatrix(r, 0, QStringLiteral("*"));
    // A line picked from stock may have no code yet. The scratch row saved below carries it in
    // MxCode, and without it clsGridMx_ItemClick could not find the fine code again.
    if (clsGridMx.TextMatrix(line, 1).isEmpty())
        clsGridMx.TextMatrix(line, 1, ModSub::MxCode(line));
    const QString key = clsGridMxSM.colKey(clsGridMxSM.Col());
    try {
        if (isKey(key, "SMNum") || isKey(key, "nNum")) {
            // The roll's quantity as the save stores it and the postings move it.
            const double p = stock::rollQuantity(num(clsGridMxSM.TextMatrix(r, colSM("SMNum"))),
                                                 num(clsGridMxSM.TextMatrix(r, colSM("nNum"))));
            const QString name = clsGridMx.TextMatrix(line, colMx("mName"));
            const QString spec = clsGridMx.TextMatrix(line, colMx("mSpec"));
            clsGridMxSM.TextMatrix(r, colSM("SMSum"), Module1::FormatNum(p, 3));
            clsGridMxSM.TextMatrix(r, colSM("SMWSum"), Module1::FormatNum(ModSub::ToPricingQty(Conn, name, spec, p), 2));
            // Must follow the new SMSum, because the line's quantity is added up from that column
            // of the grid.
            lineTotalsFromFineCodes(line);
        }
        // Only a change of nNum alters the number of pieces: rolls with 2 and 3 pieces make a
        // TotalSM of 5.
        if (isKey(key, "nNum"))
            clsGridMx.TextMatrix(line, colMx("TotalSM"),
                                 plainSum(clsGridMxSM.TotalRow(colSM("nNum"), -1, 1).toDouble()));
        CalcLineAmount();
        // newDoc goes on editing after showing a database error, so the scratch recordset may not
        // have been opened yet.
        if (!scratchRs_.isOpen()) requeryScratch();
        // Each edited row is written at once, so the scratch rows keep up with the grid and can be
        // read back when the user returns to this line. The text adds the two fields the grid has
        // no column for, MxCode and UserID, parted by a tab.
        db_.SaveGridRow(scratchRs_, clsGridMxSM, r,
                        QStringLiteral("MxCode:") + clsGridMx.TextMatrix(line, 1) + QStringLiteral("\tUserID:") +
                            ModStart::ScratchTag(),
                        QStringLiteral("ID"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void StockDocForm::clsGridMxSM_Dels(int nID, bool& Deled) {
    // A row without a positive id has no scratch row to delete, so Deled is left as it came in.
    if (nID <= 0) return;
    try {
        Conn.execute(QStringLiteral("Delete From %1 Where ID=? and UserID=?").arg(spec_.scratch),
                     {nID, ModStart::ScratchTag()});
        requeryScratch();
        Deled = true;
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void StockDocForm::clsGridMxSM_DelRowLast(int) {
    const int line = clsGridMx.Row();
    if (line < 1) return;
    try {
        // A deletion changes pieces and quantity alike, so both are added up again from the rows
        // that remain. Once the last fine code is gone, the line stands at 0 pieces.
        clsGridMx.TextMatrix(line, colMx("TotalSM"), plainSum(clsGridMxSM.TotalRow(colSM("nNum"), -1, 1).toDouble()));
        lineTotalsFromFineCodes(line);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Comes last, because the amount rests on the pricing quantity that the totals above have just
    // set.
    CalcLineAmount();
}
