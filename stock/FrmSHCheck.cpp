/*
 * Keeps stock checks: stock rows are picked as lines, counted figures are typed, and the audit
 * posts them to stock. loadList runs a condition and fills the list; showCheck then puts one check
 * on screen and brings the boxes, lines, toolbar EditID and editStamp_ in step with the record
 * rsHead_ stands on. Before an edit, after an audit and on a list click, standOnStored reads the
 * header again, so that work starts from stored values. Toolbar state 1 means editing, and the
 * cell handlers and MatchEditing depend on it. SaveDoc and ApplyCountToStock pass editStamp_ on,
 * so that a change made elsewhere is noticed.
 */
#include "stock/FrmSHCheck.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "framework/DocFormParts.h"
#include "framework/DocFormSkeleton.h"
#include "framework/DocumentValue.h"
#include "framework/ListFormParts.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "stock/FrmSHCheckFind.h"
#include "stock/DocumentSave.h"
#include "stock/EditStamp.h"
#include "stock/StockCheck.h"
#include "stock/StockPostings.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("提示");
// Pairs of stored code and caption, shared by the badge and column 7 of the list: a stored IN
// shows as 未盘点 and AO as 已盘点.
const QString kStateRule = QStringLiteral("IN|未盘点;AO|已盘点");
// Year comes before month, the same order in which the tree's query selects and sorts them.
const QString kTreeFields = QStringLiteral("YDSort,MDSort");
const QString kTreeIcons = QStringLiteral("fclose,item");

// The check's boxes, all locked at first (the remark opens while editing).
iTDB* fieldBox(QWidget* parent, const char* name, const char* field, const char* caption, int type, bool save,
               bool visible = true, const char* format = nullptr) {
    return framework::MakeHeaderBox(parent, {name, field, caption, type, iTDB::TextBox, false, save, visible, format});
}

// Un-audit and the second audit-side button both follow the audit.
const framework::DocStateButtons kStateButtons{{QStringLiteral("AO")}, {QStringLiteral("AO")}};

void inform(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, kTitle);
}
}  // namespace

// The switches are read once and kept for the life of the form, so the line layout chosen here,
// the editable columns and the posting all follow the same values.
FrmSHCheck::FrmSHCheck(QWidget* parent) : QWidget(parent), switches_(stock::Switches::current()) {
    setObjectName(QStringLiteral("FrmSHCheck"));
    setWindowTitle(QStringLiteral("盘点单"));
    resize(1000, 640);

    // The keys are the strings clsBar_ButtonClick compares. The four moving keys (first, prev,
    // next, last) have no branch of their own there and fall through to MoveGridByKey.
    Toolbar1 = framework::ListToolbar(this, {{"new", " 新建 "}, {"edit", "编缉"},   {"del", "删除"},
                                             {"save", "保存"},  {"cancel", "取消"}, {"selitem", "选料"},
                                             {"apply", "审核"}, {"find", "查找"},   {"first", "首条"},
                                             {"prev", "上条"},  {"next", "下条"},   {"last", "末条"},
                                             {"close", "退出"}});

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    Frame1 = new QGroupBox(QStringLiteral("盘点单"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    // The number, check date and checker are made with save off: the number comes back from
    // SaveCheck as the document's id, and the audit writes the other two.
    txtID = fieldBox(Frame1, "txtID", "ID", "NO.:", iTDB::NumberValue, false, true, "00000000");
    txtID->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192,192,255); }"));
    txtRemark = fieldBox(Frame1, "txtRemark", "Remark", "备    注:", iTDB::TextValue, true);
    txtMakeDate = fieldBox(Frame1, "txtMakeDate", "MakeDate", "制单日期:", iTDB::DateValue, true, true, "yyyy/mm/dd");
    txtCheckDate =
        fieldBox(Frame1, "txtCheckDate", "CheckDate", "盘点日期:", iTDB::DateValue, false, true, "yyyy/mm/dd");
    // Month, year and state have hidden boxes that are still saved. The new button fills them, the
    // tree groups by the first two, and editCheck reads the third to decide whether the check may
    // be changed.
    txtMDSort = fieldBox(Frame1, "txtMDSort", "MDSort", "月份分类:", iTDB::TextValue, true, false);
    txtYDSort = fieldBox(Frame1, "txtYDSort", "YDSort", "年份分类:", iTDB::TextValue, true, false);
    txtState = fieldBox(Frame1, "txtState", "mState", "状态:", iTDB::TextValue, true, false);
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    VsGridMx = new platform::Grid(this);
    VsGridMx->setObjectName(QStringLiteral("VsGridMx"));
    txtMakeMan = fieldBox(this, "txtMakeMan", "MakeMan", "制单人:", iTDB::TextValue, true);
    txtCheckMan = fieldBox(this, "txtCheckMan", "CheckMan", "盘点人:", iTDB::TextValue, false);
    InfoState1 = framework::MakeBadge(this, QStringLiteral("InfoState"), 110, 34, kStateRule);
    // The layouts take the pointers made above, so this has to follow the last control.
    ArrangeControls();

    // The list of checks, browsing.
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(10);
    clsGrid.Cols(8);
    clsGrid.FixedCols(2);
    clsGrid.Caption(QStringLiteral("ID,,单据号,制单人,制单日期,盘点人,盘点日期,状态"));
    // ID is used twice: hidden column 0 is the key the code reads back, and column 2 shows it
    // padded to eight digits, so 42 reads 00000042. Column 1 has no field and carries the row
    // number.
    clsGrid.ColsKey(QStringLiteral("ID,,ID,MakeMan,MakeDate,CheckMan,CheckDate,mState"));
    clsGrid.ColTypeList(QStringLiteral("n,,c,c,d,c,d,c"));
    clsGrid.ShowFormat(2, QStringLiteral("00000000"));
    clsGrid.ColRule(7, kStateRule);
    clsGrid.SetColSymbol(1);
    clsGrid.ColHidden(0, true);
    clsGrid.ColWidth(1, 400);
    clsGrid.ColWidth(2, 1150);
    for (int col : {3, 5}) clsGrid.ColWidth(col, 900);
    for (int col : {4, 6}) clsGrid.ColWidth(col, 1150);
    clsGrid.ColWidth(7, 800);
    clsGrid.Mode(0);
    VsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &FrmSHCheck::clsGrid_ItemClick);
    // Agrees to the removal of a grid row without touching the database; DeleteCheck runs from the
    // del button.
    connect(&clsGrid, &clsVsGrid::Dels, this, [](int, bool& Deled) { Deled = true; });

    // The lines: book values copied at picking, counted values typed.
    clsGridMx.InitGrid(VsGridMx);
    clsGridMx.Rows(30);
    // In total mode a line has one book quantity and one counted quantity, 16 columns in all.
    // Otherwise fine code and pieces are added on both sides, which makes four more, 20. Caption,
    // key and type lists go by position, so a column added to one must be added to the others at
    // the same place.
    if (switches_.smIsTotal) {
        clsGridMx.Cols(16);
        clsGridMx.Caption(QStringLiteral("ID,,库存ID,品名,规格,颜色,幅宽,密度,成份,缸号,原库存量,单位,盘点数量,原单价,"
                                         "盘点单价,计价单位"));
        clsGridMx.ColsKey(QStringLiteral("id,,shID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,RmNum,Unit,CmNum,RPrice,"
                                         "CPrice,InUnit"));
        clsGridMx.ColTypeList(QStringLiteral("n,,n,c,c,c,n,c,c,c,n,c,n,n,n,c"));
    } else {
        clsGridMx.Cols(20);
        clsGridMx.Caption(QStringLiteral("ID,,库存ID,品名,规格,颜色,幅宽,密度,成份,缸号,原细码,原件数,原库存量,单位,"
                                         "盘点细码,盘点件数,盘点数量,原单价,盘点单价,计价单位"));
        // CSMNum and CnNum must stay neighbours in this order, because clsGridMx_EditGrid finds
        // the other factor at Col + 1 or Col - 1.
        clsGridMx.ColsKey(QStringLiteral("id,,shID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,RSMNum,RnNum,RmNum,Unit,"
                                         "CSMNum,CnNum,CmNum,RPrice,CPrice,InUnit"));
        clsGridMx.ColTypeList(QStringLiteral("n,,n,c,c,c,n,c,c,c,n,n,n,c,n,n,n,n,n,c"));
    }
    clsGridMx.FixedCols(2);
    clsGridMx.SetColSymbol(1);
    clsGridMx.ReRowNO(1, true);
    clsGridMx.ColHidden(0, true);
    clsGridMx.ColHidden(2, true);
    // Colour at 5 and GHNo at 9 have the same index in both layouts, which differ only from column
    // 10 on, so fixed numbers work here.
    if (switches_.isSPJg) {
        clsGridMx.ColHidden(5, true);
        clsGridMx.ColHidden(9, true);
    }
    clsGridMx.Mode(1);
    connect(&clsGridMx, &clsVsGrid::EditGrid, this, &FrmSHCheck::clsGridMx_EditGrid);
    connect(&clsGridMx, &clsVsGrid::editQx, this, &FrmSHCheck::clsGridMx_editQx);
    // A line leaves the grid at once, but a stored line is deleted only when SaveDoc passes the
    // gathered deletions to SaveCheck.
    connect(&clsGridMx, &clsVsGrid::Dels, this, [](int, bool& Deled) { Deled = true; });
    // Lines have no drop-down.
    connect(&clsGridMx, QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), this,
            [this](int, int, const QString&) { clsGridMx.ComboList(QString()); });

    // The toolbar of a document form. Typed counts are changes of the check:
    // closing asks before they are lost.
    framework::StartDocToolbar(clsBar, Toolbar1, this, {&clsGridMx});
    connect(&clsBar, &clsTBar::ButtonClick, this, &FrmSHCheck::clsBar_ButtonClick);

    // Nothing shown at opening.
    loadList(QStringLiteral("id=0"), 0);
    db_.setInitForm(this);
    db_.setInitRs(&rsHead_);
    framework::StartDocTree(db_, ListBar1, kTreeFields, kTreeIcons, objectName(), QStringLiteral("盘点单"),
                            QStringLiteral("Select YDSort,MDSort From SH_Check order by YDSort,MDSort"),
                            framework::TreeOpen::All);
    // A click on a year or month replaces the list's condition with the node's own and shows the
    // first check found.
    connect(ListBar1, &ListBar::NodeClick, this, [this] { LoadDB(ListBar1->SelNodeSQL()); });
    // The form opens outside editing; clsBar_ButtonClick unlocks the remark once the toolbar is in
    // state 1.
    txtRemark->setLocked(true);
}

FrmSHCheck::~FrmSHCheck() = default;

void FrmSHCheck::ArrangeControls() {
    auto* header = new QGridLayout(Frame1);
    header->addWidget(txtID, 0, 0);
    header->addWidget(txtMakeDate, 0, 1);
    header->addWidget(txtCheckDate, 1, 1);
    header->addWidget(txtRemark, 1, 0);
    // These rows hold only the hidden boxes, and a hidden widget takes no room in a Qt layout.
    header->addWidget(txtMDSort, 2, 0);
    header->addWidget(txtYDSort, 2, 1);
    header->addWidget(txtState, 3, 0);
    Frame1->setFixedWidth(430);
    VsGrid->setFixedHeight(130);

    for (iTDB* name : {txtMakeMan, txtCheckMan}) framework::MakeRoomForName(name);
    framework::DocFormSpacing spacing;
    spacing.rightMargins = QMargins(0, 0, 3, 0);
    spacing.stripMargins = QMargins(0, 3, 7, 3);
    framework::LayOutDocForm(this, {Toolbar1, ListBar1, Frame1, VsGrid, VsGridMx, nullptr,
                                    {{txtMakeMan, 0}, {txtCheckMan, 0}, {nullptr, 1}, {InfoState1, 0}}},
                             spacing);
}

// Looks the column up by key because its index depends on the layout: CmNum is column 12 in total
// mode and 16 otherwise.
int FrmSHCheck::ColOf(const char* key) const { return clsGridMx.KeyToCol(QString::fromLatin1(key)); }

void FrmSHCheck::LoadDB(const QString& condition) { loadList(condition, 1); }

// Built anew from condition_ at each call, so every reader of the list uses the condition in
// force. The condition "id=7" gives "Select * From SH_Check Where id=7 Order by ID"; a blank one
// drops the Where and lists all checks.
QString FrmSHCheck::listSql() const {
    QString sql = QStringLiteral("Select * From SH_Check");
    if (!condition_.trimmed().isEmpty()) sql += QStringLiteral(" Where ") + condition_;
    return sql + QStringLiteral(" Order by ID");
}

// Keeps the condition for later reloads, reads the list and shows the check at selectRow or the
// nearest row there is. If the query fails, the error is shown and the grids are left as they
// were.
void FrmSHCheck::loadList(const QString& condition, int selectRow) {
    condition_ = condition;
    try {
        rsHead_.open(listSql(), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    if (rsHead_.recordCount() == 0) {
        openLines(0);
        // With no check to show, the toolbar goes to state 0 and both EditIDs to 0, so that no
        // later button works on the check shown before.
        clsBar.EnabledToolBar(0);
        clsBar.EditID(0);
        db_.EditID = 0;
        ClearDoc(true);
        return;
    }
    // One row more than there are checks, for the headings: 3 checks make 4 rows, with the data in
    // rows 1 to 3.
    clsGrid.Rows(rsHead_.recordCount() + 1);
    clsGrid.Clear(1, 0);
    db_.LoadGrid(rsHead_, clsGrid, 0, false);
    // The wanted row may be gone after a deletion: with 4 checks left, row 5 becomes 4, and a row
    // below 1 becomes 1. The empty list has returned above, so the upper bound is at least 1, as
    // std::clamp requires.
    const int row = std::clamp(selectRow, 1, rsHead_.recordCount());
    VsGrid->select(row, clsGrid.FixedCols(), row, clsGrid.Cols() - 1);
    showCheck(static_cast<int>(Module1::Val(clsGrid.TextMatrix(row, 0))));
}

void FrmSHCheck::LoadData() {
    const int row = clsGrid.Row();
    // A current row above the data gives ID 0, which showCheck answers by clearing the document.
    showCheck(row >= 1 ? static_cast<int>(Module1::Val(clsGrid.TextMatrix(row, 0))) : 0);
}

void FrmSHCheck::clsGrid_ItemClick(int, int, int nID) {
    if (nID <= 0) {
        showCheck(0);
        return;
    }
    // The list read its rows earlier: the check is shown as stored now, and one
    // deleted elsewhere meanwhile is not found, so nothing is shown.
    showCheck(standOnStored(nID) ? nID : 0);
}

// Fills rsMx_ only; showCheck copies it into the grid. Nothing is caught here, so a database error
// goes to the caller.
void FrmSHCheck::openLines(qint64 checkId) {
    rsMx_.open(QStringLiteral("Select * From SH_CheckMx Where RsID=? Order by ID"), Conn, {checkId});
}

// Empties the boxes and leaves 30 blank line rows. With clearList false the list of checks and its
// current row survive, which showCheck needs as it refills the document from that list.
void FrmSHCheck::ClearDoc(bool clearList) {
    Module1::ClearForm(this);
    clsGridMx.Rows(30);
    clsGridMx.Clear(1, 0);
    if (clearList) {
        clsGrid.Rows(10);
        clsGrid.Clear(1, 0);
    }
    InfoState1->setVisible(false);
}

// Makes nID the shown check: clears the form, finds the record in rsHead_, then sets the toolbar,
// boxes, stamp and lines from it. It does not run the header query again, so the header is only as
// fresh as rsHead_; call standOnStored first where stored values matter. An ID of 0, or one not in
// the recordset, leaves an empty document in state 0.
void FrmSHCheck::showCheck(int nID) {
    ClearDoc(false);
    bool found = false;
    if (nID > 0 && rsHead_.isOpen() && rsHead_.recordCount() > 0) {
        // The record may already be the right one, as after standOnStored. The ends are tested
        // before the value is read, since there is no current record there.
        found = !rsHead_.bof() && !rsHead_.eof() && rsHead_.value(QStringLiteral("ID")).toInt() == nID;
        if (!found) {
            // The check may lie before the current record, so the search starts from the first.
            rsHead_.moveFirst();
            found = rsHead_.find(QStringLiteral("ID=") + QString::number(nID)) && !rsHead_.eof();
        }
    }
    if (!found) {
        clsBar.EnabledToolBar(0);
        clsBar.EditID(0);
        db_.EditID = 0;
        return;
    }
    // State 2 is a check shown but not edited, as against 0 with none shown and 1 while editing.
    clsBar.EnabledToolBar(2);
    clsBar.EditID(nID);
    db_.LoadDB(nID);
    // Taken from the same record that filled the boxes. A stamp read at another moment could
    // belong to values the user has not seen, and the save would then miss a change made
    // elsewhere.
    editStamp_ = stock::EditStampOf(rsHead_);
    // If the lines cannot be read, the error is shown but the header stays on screen and the state
    // is still worked out below.
    try {
        openLines(nID);
        clsGridMx.Clear(1, 0);
        if (rsMx_.recordCount() > 0) db_.LoadGrid(rsMx_, clsGridMx, 1, false);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    ShowDocState();
}

// Goes by the hidden state box, so it must run after the boxes are filled. It sets the buttons and
// badge, brings the list row up to date and closes the remark.
void FrmSHCheck::ShowDocState() {
    const QString state = txtState->Text().trimmed().toUpper();
    framework::ShowDocState(clsBar, InfoState1, kStateButtons, state, &rsHead_);
    // The list row follows the header as read last (state, checker, check date).
    const int row = clsGrid.Row();
    // The current row may belong to another check, for example while a newly saved one is shown;
    // the ID in column 0 guards against overwriting it.
    if (row >= 1 && Module1::Val(clsGrid.TextMatrix(row, 0)) == clsBar.EditID()) {
        if (!rsHead_.bof() && !rsHead_.eof() && rsHead_.value(QStringLiteral("ID")).toInt() == clsBar.EditID())
            db_.ShowRs(rsHead_, clsGrid, row);
        // Written even when the recordset stands elsewhere and the row was not copied, so the
        // row's state agrees with the state box.
        clsGrid.TextMatrix(row, 7, ValueRule::ToText(kStateRule, state));
    }
    // Passing false ends editing: the remark is locked, and the tree and list can be used again.
    framework::MatchEditing(false, {txtRemark}, ListBar1, framework::TreeWhileEditing::Disabled, VsGrid);
}

// Decides whether the current cell may be typed in; it only ever withdraws permission. In state 1,
// total mode opens CmNum and CPrice. Otherwise CSMNum, CnNum and CPrice open, while CmNum stays
// shut because clsGridMx_EditGrid works it out.
void FrmSHCheck::clsGridMx_editQx(bool& Edit) {
    const QString key = clsGridMx.colKey(clsGridMx.Col()).toLower();
    const bool counted = switches_.smIsTotal ? (key == QLatin1String("cmnum") || key == QLatin1String("cprice"))
                                             : (key == QLatin1String("csmnum") || key == QLatin1String("cnnum") ||
                                                key == QLatin1String("cprice"));
    if (clsBar.TBarState() != 1 || !counted) Edit = false;
}

void FrmSHCheck::clsGridMx_EditGrid(const QString& strTxt, int Row, int Col) {
    // Typing into the last row adds a blank one below it, so that entry can go on.
    if (!strTxt.isEmpty() && Row == clsGridMx.Rows() - 1) clsGridMx.AddRow();
    // The star marks a typed line that has no stored ID yet. After a save, TakeStoredLineIds is
    // given the IDs the lines received.
    if (!strTxt.isEmpty() && clsGridMx.TextMatrix(Row, 0).isEmpty()) clsGridMx.TextMatrix(Row, 0, QStringLiteral("*"));
    const QString key = clsGridMx.colKey(Col).toLower();
    const double typed = Module1::Val(strTxt);
    // The counted quantity follows whichever factor was typed: a fine code of 25.5 with 4 pieces
    // gives 102. The pieces are one column to the right.
    if (key == QLatin1String("csmnum")) {
        clsGridMx.TextMatrix(Row, ColOf("CmNum"),
                             Module1::FormatNum(typed * Module1::Val(clsGridMx.TextMatrix(Row, Col + 1)), 2));
    } else if (key == QLatin1String("cnnum")) {
        // The same product reached from the pieces, with the fine code one column to the left.
        clsGridMx.TextMatrix(Row, ColOf("CmNum"),
                             Module1::FormatNum(typed * Module1::Val(clsGridMx.TextMatrix(Row, Col - 1)), 2));
    } else if (key == QLatin1String("cprice")) {
        // The cell is rewritten with four decimals, so 12.34567 becomes 12.3457 and that is what
        // the save gathers.
        clsGridMx.TextMatrix(Row, Col, Module1::FormatNum(typed, 4));
    }
}

// Sends header, lines and deletions to SaveCheck as one value, then brings the tree, the list and
// the header recordset in line with what was stored. An id of 0 asks for a new check. On false the
// typed work stays in the grid, except where the check was audited or deleted elsewhere; then the
// stored one replaces it.
bool FrmSHCheck::SaveDoc(bool isNew) {
    framework::DocumentValue value;
    value.id = isNew ? 0 : clsBar.EditID();
    value.header = framework::GatherHeader(this);
    value.lines = framework::GatherLines(clsGridMx);
    value.deletedLines = framework::GatherDeletedLines(clsGridMx);
    if (!isNew) value.editStamp = editStamp_;
    // Must be read before the save, while rsHead_ still holds the old year and month; FollowTree
    // needs that place to move the check in the tree. A new check has no earlier place.
    const framework::TreePlace before = isNew ? framework::TreePlace{} : framework::PlaceInTree(*ListBar1, rsHead_);
    // Shown only once the save's transaction is over.
    const stock::SaveResult result = stock::SaveCheck(Conn, value);
    if (!result.done()) {
        framework::ShowSaveProblem(result.failed(), result.message);
        if (result.refused() && result.message == stock::MsgCheckAudited) {
            // Audited or deleted elsewhere: the check as it is stored now.
            showStored(clsBar.EditID());
            return false;
        }
        // Other problems leave the form in editing and send the cursor to the row and field the
        // save named.
        framework::FocusRefused(nullptr, &clsGridMx, result.row, result.field);
        return false;
    }
    const int id = static_cast<int>(result.id);
    // The new stamp and line IDs are taken from the result at once, so the form holds them even if
    // the reading below fails.
    editStamp_ = result.editStamp;
    framework::TakeStoredLineIds(clsGridMx, value, result.lineIds);
    clsBar.EditID(id);
    db_.EditID = id;
    // The check is already stored at this point, so an error here is reported without turning the
    // save into a failure.
    try {
        framework::StandOnDocument(rsHead_, Conn, id, [this](qint64 checkId) {
            // The widened condition replaces condition_ for good, so later reloads of the list use
            // it as well.
            condition_ = framework::ConditionWith(condition_, checkId);
            return QStringLiteral("Select * From SH_Check") +
                   (condition_.isEmpty() ? QString() : QStringLiteral(" Where ") + condition_) +
                   QStringLiteral(" Order by ID");
        });
        framework::FollowTree(*ListBar1, rsHead_, before, db_.strfld, db_.strIcon);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    if (isNew) {
        txtID->setText(QString::number(id));
        // A blank first row means the list was empty. It is then loaded with just the new check,
        // and loadList also shows it, hence the early return.
        if (clsGrid.TextMatrix(1, 0).isEmpty()) {
            loadList(QStringLiteral("id=") + QString::number(id), 1);
            return true;
        }
        const int row = clsGrid.LastRow(true);
        db_.ShowRs(rsHead_, clsGrid, row);
        // The list is not reloaded here, so the appended row gets its number by hand.
        clsGrid.TextMatrix(row, 1, QString::number(row));
        VsGrid->select(row, clsGrid.FixedCols(), row, clsGrid.Cols() - 1);
    } else {
        const int row = clsGrid.Row();
        // The list is closed while editing, so its current row is still the check being saved.
        if (row >= 1) db_.ShowRs(rsHead_, clsGrid, row);
    }
    // Leaves editing: the toolbar goes to state 2, and the lines are read back as stored.
    showCheck(id);
    return true;
}

// Unlike the re-read in SaveDoc, this leaves condition_ alone and ignores the ID the callback
// receives. A database error is shown and counts as not found.
bool FrmSHCheck::standOnStored(int id) {
    try {
        return framework::StandOnDocument(rsHead_, Conn, id, [this](qint64) { return listSql(); });
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    return false;
}

bool FrmSHCheck::showStored(int id) {
    if (!standOnStored(id)) {
        // Keeping the row number lands on the neighbour: if row 3 of 5 is gone, the new row 3 is
        // the check that followed it.
        loadList(condition_, clsGrid.Row());
        return false;
    }
    showCheck(id);
    return true;
}

void FrmSHCheck::editCheck() {
    const int id = clsBar.EditID();
    // The edit begins from the check as stored now, with the stamp the save compares.
    showStored(id);
    // If the check was gone, showStored has moved to another one or to none, and the changed
    // EditID shows it. Only a check that is still there and still IN reaches state 1.
    if (clsBar.EditID() != id) inform(stock::MsgDocMissing);
    else if (txtState->Text().trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) != 0)
        inform(stock::MsgCheckAudited);
    else clsBar.EnabledToolBar(1);
}

// Checks the stamp, asks about changed lines, then posts; true only when the posting was done. A
// stale stamp, any answer other than OK, or a database error stops it before the posting starts.
bool FrmSHCheck::ApplyCountToStock() {
    const qint64 id = clsBar.EditID();
    try {
        // The question below reads the check's stored lines: asked only while
        // they are the lines shown (the audit compares again as it posts).
        const QString stale = stock::ChangedSinceRead(Conn, QStringLiteral("SH_Check"), id, editStamp_);
        if (!stale.isEmpty()) {
            inform(stale);
            return false;
        }
        const QStringList changed = stock::ChangedCheckLines(Conn, id, switches_);
        if (!changed.isEmpty() &&
            platform::msgBox(stock::ChangedCheckLinesQuestion(changed), platform::MsgIcon::Question,
                             platform::MsgButtons::OkCancel, kTitle) != platform::MsgResult::Ok)
            return false;
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
    const stock::PostResult result =
        stock::ApplyCountToStock(Conn, id, QDate::currentDate(), switches_, CurUserName, editStamp_);
    // Refusals are messages for the user, failures are errors, and merges are told only after a
    // successful posting.
    if (result.refused()) inform(result.message);
    else if (result.failed()) Module1::ShowErr(result.message);
    else if (!result.merges.empty()) inform(stock::CountMergesText(result.merges, switches_));
    return result.done();
}

void FrmSHCheck::pickStockRows() {
    FrmResult pick(this);
    pick.ColHeaders(stock::CheckPickHeaders(switches_));
    pick.CheckBoxes(true);
    // The dialog answers through the globals DlgResult and DlgCancel. Clearing the first keeps the
    // picks of an earlier dialog from being taken for this one's.
    DlgResult.clear();
    pick.LoadDB(stock::CheckPickSql(switches_));
    if (DlgCancel || DlgResult.isEmpty()) return;
    const QString sql = stock::CheckLinesSql(switches_, DlgResult);
    if (sql.isEmpty()) return;
    // The rows go into the grid only and are stored by the next save. They were not typed, so the
    // change is flagged by hand for closing to ask about it.
    if (db_.ImportGrid(sql, clsGridMx, false)) clsBar.isChange(true);
}

// Branches that change the editing state run on to MatchEditing at the end, which takes the state
// from the toolbar. A save that did not succeed returns before that.
void FrmSHCheck::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("new")) {
        ClearDoc(false);
        openLines(0);
        clsBar.EnabledToolBar(1);
        // EditID 0 is how the save and cancel branches recognise a check that has not been stored
        // yet.
        clsBar.EditID(0);
        db_.EditID = 0;
        const QDate today = QDate::currentDate();
        txtMakeDate->setText(today.toString(QStringLiteral("yyyy/MM/dd")));
        txtState->setText(QStringLiteral("IN"));
        // The year comes first and the month has two digits, so sorting the tree by this text also
        // sorts it by time.
        txtMDSort->setText(today.toString(QStringLiteral("yyyy-MM")));
        txtYDSort->setText(today.toString(QStringLiteral("yyyy")));
        txtMakeMan->setText(CurUserName);
    } else if (key == QLatin1String("edit")) {
        editCheck();
    } else if (key == QLatin1String("save")) {
        if (!SaveDoc(clsBar.EditID() == 0)) return;
    } else if (key == QLatin1String("cancel")) {
        if (clsBar.EditID() == 0) {
            // A new check has nothing stored to go back to, so the document is simply emptied; the
            // list stays.
            ClearDoc(false);
            clsBar.EnabledToolBar(0);
        } else {
            // As stored now: what the next edit begins from.
            showStored(clsBar.EditID());
        }
    } else if (key == QLatin1String("del")) {
        // Remembered before the deletion, so that the reload can settle on the same place in the
        // list.
        const int row = clsGrid.Row();
        const stock::PostResult result = stock::DeleteCheck(Conn, clsBar.EditID());
        if (result.refused()) inform(result.message);
        else if (result.failed()) Module1::ShowErr(result.message);
        // The tree lets go of the check's month when no other check holds it.
        if (result.done()) {
            try {
                // Must come before loadList, while rsHead_ still stands on the deleted check and
                // can give its year and month. A failure is passed over because the check itself
                // is already deleted.
                ListBar1->DelNode(rsHead_);
            } catch (const platform::DbError&) {
            }
        }
        loadList(condition_, row);
        return;
    } else if (key == QLatin1String("selitem")) {
        pickStockRows();
    } else if (key == QLatin1String("find")) {
        FrmSHCheckFind find(this);
        platform::showModal(find);
        // IsFind stays false unless the dialog was closed with OK, and the list is then left as it
        // is. An empty FindSQL with IsFind set lists all checks.
        if (!IsFind) return;
        LoadDB(FindSQL);
    } else if (key == QLatin1String("apply")) {
        if (platform::msgBox(QStringLiteral("确定审核盘点吗!"), platform::MsgIcon::Information,
                             platform::MsgButtons::OkCancel, kTitle) != platform::MsgResult::Ok)
            return;
        ApplyCountToStock();
        // The audit wrote the state, checker and date, or another workstation
        // changed the check meanwhile: either way it is shown as stored now.
        showStored(clsBar.EditID());
        return;
    } else if (key == QLatin1String("close")) {
        framework::CloseForm(this);
        return;
    } else {
        framework::MoveGridByKey(clsGrid, key);
    }
    // While editing the remark is open and the tree and list are closed.
    framework::MatchEditing(clsBar.TBarState() == 1, {txtRemark}, ListBar1, framework::TreeWhileEditing::Disabled,
                            VsGrid);
}
