/*
 * Maintains the base codes, short value lists grouped by kind. RsType supplies the kinds for the
 * tree, and RsBase holds the codes of all kinds at once; choosing a node filters RsBase in memory
 * into the grid. A grid click moves the cursor of RsBase, and the add/edit dialog works on that
 * same recordset, so the cursor decides which code is edited. After a save the dialog calls back:
 * ListSave updates one row, Reload fetches everything again.
 */
#include "masterdata/FrmBase.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "core/FormHelpers.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "masterdata/BaseCodes.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

void notice(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

}  // namespace

FrmBase::FrmBase(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmBase"));
    setWindowTitle(QStringLiteral("基础资料"));
    resize(760, 520);

    Toolbar1 = framework::ListToolbar(this, {{"new", "  新建  "}, {"edit", "编缉"}, {"del", "删除"},
                                             {"close", "退出"}});
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextBesideIcon);
    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    // The kinds are few; there is nothing in the tree to search.
    ListBar1->IsShowFind(false);
    vsGrid = new platform::Grid(this);
    vsGrid->setObjectName(QStringLiteral("vsGrid"));
    framework::LayOutListForm(this, {.toolbar = Toolbar1, .side = gsTBar, .tree = ListBar1, .grid = vsGrid});

    clsBar.Mode(1);
    clsBar.InitToolBar(Toolbar1);
    clsBar.EnabledToolBar(0, false, false, false);
    connect(&clsBar, &clsTBar::ButtonClick, this, [this](const QString& key, int) { ButtonClick(key); });
    // Any button of this bar opens the column settings, so the action itself is not looked at.
    connect(gsTBar, &QToolBar::actionTriggered, this, [this] { clsGrid.SetGridCols(QString()); });

    clsGrid.InitGrid(vsGrid);
    // Column 0 is the hidden ID, 1 the row number and 2 the value. NodeClick adds column 3 for
    // kinds that have a second value.
    clsGrid.Cols(3);
    clsGrid.Rows(50);
    clsGrid.FixedCols(2);
    clsGrid.Caption(QStringLiteral("ID,序号,资料项目"));
    clsGrid.ColHidden(0, true);
    clsGrid.ColWidth(1, 450);
    clsGrid.ColWidth(2, 2400);
    clsGrid.SetColSymbol(1);
    clsGrid.ReRowNO(1, true);
    clsGrid.ReShowRow(true);
    vsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &FrmBase::ItemClick);
    // Lets the grid drop rows that carry an ID. ButtonClick has already deleted the code from the
    // database by the time it calls DelRow.
    connect(&clsGrid, &clsVsGrid::Dels, this, [](int nID, bool& deled) { deled = nID > 0; });

    try {
        // One try covers both opens: if the kinds cannot be read, RsBase stays unopened, which
        // ItemClick checks for.
        LoadCodeTypes();
        RsBase.open(QStringLiteral("Select * from BS_Base Order By cType,Item1"), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Connected after the tree is filled, so adding the nodes cannot start a NodeClick.
    connect(ListBar1, &ListBar::NodeClick, this, &FrmBase::NodeClick);
}

FrmBase::~FrmBase() = default;

// Adds one top-level node for each kind, in the order of Row. The keys T0, T1, T2 only number the
// nodes; the rest of the form knows a kind by the node's text. Database errors go to the caller.
void FrmBase::LoadCodeTypes() {
    RsType.open(QStringLiteral("Select * from BaseType Where FrmTable='FrmBase' Order By Row"), Conn);
    int i = 0;
    for (; !RsType.eof(); RsType.moveNext(), ++i)
        ListBar1->AddNodeItem(QString(), QStringLiteral("T%1").arg(i), RsType.text(QStringLiteral("cType")),
                              QStringLiteral("menu"));
}

// Returns the text of the selected node, which is the kind itself, or an empty string when nothing
// is selected.
QString FrmBase::SelectedKind() const {
    const QList<QTreeWidgetItem*> selected = ListBar1->TreeView1()->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void FrmBase::NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString kind = node->text(0);
    try {
        // Used when RsType has no record of the kind: one value column.
        int cols = 1;
        for (RsType.moveFirst(); !RsType.eof(); RsType.moveNext()) {
            if (RsType.text(QStringLiteral("cType")) != kind) continue;
            cols = static_cast<int>(RsType.number(QStringLiteral("ItemCols")));
            break;
        }
        // The two extra columns are the ID and the row number. ItemCols 2 gives 4 columns, 1 gives
        // 3, and 0 is raised to 1 and also gives 3.
        clsGrid.Cols(std::max(cols, 1) + 2);
        if (clsGrid.Cols() > 3) {
            // Set on each switch to such a kind, since a kind with one value cuts the grid back to
            // three columns.
            clsGrid.TextMatrix(0, 3, QStringLiteral("项目值"));
            clsGrid.ColWidth(3, 2400);
        }
        ShowCodeType(kind);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// Writes the codes of one kind into the grid from the first row below the header. The loop leaves
// the cursor of RsBase at the end, so the closing ItemClick is needed to put it back on the
// current row's code.
void FrmBase::ShowCodeType(const QString& kind) {
    clsGrid.Clear(1, 0);
    int row = clsGrid.FixedRows();
    // The kind is compared here as a value, not pasted into a filter.
    for (RsBase.moveFirst(); !RsBase.eof(); RsBase.moveNext()) {
        if (RsBase.text(QStringLiteral("cType")).compare(kind, Qt::CaseInsensitive) != 0) continue;
        // Rows are added only when the existing ones run out; unused rows stay blank.
        if (row >= clsGrid.Rows()) clsGrid.AddRow();
        clsGrid.TextMatrix(row, 0, RsBase.text(QStringLiteral("ID")));
        clsGrid.TextMatrix(row, 2, RsBase.text(QStringLiteral("Item1")));
        if (clsGrid.Cols() > 3) clsGrid.TextMatrix(row, 3, RsBase.text(QStringLiteral("item2")));
        ++row;
    }
    // Moves a current row that lies on or above the header down to the first data row.
    const int current = std::max(clsGrid.Row(), clsGrid.FixedRows());
    clsGrid.Row(current);
    // A blank ID cell converts to 0, so an empty kind passes false to isHaveQx.
    ItemClick(current, 2, clsGrid.TextMatrix(current, 0).toInt());
}

// Ties the toolbar and the cursor of RsBase to the chosen ID; the edit dialog and ListSave both
// read the record found here. Row and column are not used.
void FrmBase::ItemClick(int, int, int nID) {
    if (!RsBase.isOpen()) return;
    clsBar.isHaveQx(nID > 0);
    // An empty recordset has no first record to move to.
    if (RsBase.recordCount() == 0) return;
    RsBase.moveFirst();
    RsBase.find(QStringLiteral("ID=") + QString::number(nID));
}

// Fetches the codes again and redraws the selected kind, or clears the grid when none is selected.
// A database error passes through to the callers, which show it.
void FrmBase::Reload() {
    RsBase.requery();
    const QString kind = SelectedKind();
    if (kind.isEmpty()) clsGrid.Clear(1, 0);
    else ShowCodeType(kind);
}

// Writes the current record of RsBase into the grid, so it has to be called while the cursor is on
// the saved code. Without a current record it does nothing.
void FrmBase::ListSave(bool Add) {
    if (RsBase.bof() || RsBase.eof()) return;
    const int row = Add ? clsGrid.LastRow(true) : clsGrid.Row();
    clsGrid.TextMatrix(row, 0, RsBase.text(QStringLiteral("ID")));
    clsGrid.TextMatrix(row, 2, RsBase.text(QStringLiteral("Item1")));
    if (clsGrid.Cols() > 3) clsGrid.TextMatrix(row, 3, RsBase.text(QStringLiteral("item2")));
    // Makes the written row the current one and repeats the click handling, so buttons and cursor
    // agree with it.
    clsGrid.Row(row);
    ItemClick(row, 2, RsBase.text(QStringLiteral("ID")).toInt());
}

// Carries out a toolbar key; one try reports the database errors of all its branches.
void FrmBase::ButtonClick(const QString& key) {
    try {
        if (key == QLatin1String("new") || key == QLatin1String("edit")) {
            FrmBaseAdd dialog(this);
            dialog.IsAdd = key == QLatin1String("new");
            dialog.SetRs(&RsBase);
            dialog.BaseForm = this;
            if (dialog.IsAdd) {
                // A new code starts in the selected kind, or in the first kind of the tree when
                // none is selected.
                dialog.TxtType = SelectedKind();
                QTreeWidget* tree = ListBar1->TreeView1();
                if (dialog.TxtType.isEmpty() && tree->topLevelItemCount() > 0)
                    dialog.TxtType = tree->topLevelItem(0)->text(0);
            }
            // Has to follow the inputs above, since Load reads them and runs once. The call from
            // the dialog's showEvent then returns at once.
            dialog.Load();
            platform::showModal(dialog);
            clsBar.Edited(false);
        } else if (key == QLatin1String("del")) {
            clsBar.Edited(false);
            const int row = clsGrid.Row();
            const int id = clsGrid.TextMatrix(row, 0).toInt();
            // False means another user or window has removed the code already. The message says
            // the list was loaded again, which the Reload below does for both outcomes.
            if (!masterdata::DeleteBaseCode(id)) {
                notice(QStringLiteral("该资料项目已经不存在,没有删除任何记录,列表已重新载入！"));
            } else {
                // The two settings are changed for this single DelRow and put back afterwards, so
                // the grid's usual behaviour is kept.
                const bool ask = clsGrid.DelShowMsgBox();
                const bool notEdit = clsGrid.IsDelNotEdit();
                clsGrid.DelShowMsgBox(false);
                clsGrid.IsDelNotEdit(true);
                clsGrid.DelRow(row);
                clsGrid.DelShowMsgBox(ask);
                clsGrid.IsDelNotEdit(notEdit);
                // The grid queued the ID for a save it never makes here.
                clsGrid.DelClear();
            }
            Reload();
        } else if (key == QLatin1String("close")) {
            framework::CloseForm(this);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// ---------------------------------------------------------------- FrmBaseAdd

FrmBaseAdd::FrmBaseAdd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBaseAdd"));
    setWindowTitle(QStringLiteral("添加基础资料"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    cboType = new iTDB(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setCaption(QStringLiteral("资料类别:"));
    cboType->setCaptionWidth(70);
    cboType->setiType(iTDB::DropDown);
    // A kind can be picked but not typed, so the text comes from the kinds Load puts in the list.
    cboType->setComboStyle(iTDB::ListOnly);
    txtItem1 = new iTDB(this);
    txtItem1->setObjectName(QStringLiteral("txtItem1"));
    txtItem1->setCaption(QStringLiteral("资料项目:"));
    txtItem1->setCaptionWidth(70);
    txtItem2 = new iTDB(this);
    txtItem2->setObjectName(QStringLiteral("txtItem2"));
    txtItem2->setCaption(QStringLiteral("项 目 值:"));
    txtItem2->setCaptionWidth(70);
    cmdOK = new QPushButton(QStringLiteral("添加(&A)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses this button, which suits entering several values in a row.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cboType);
    layout->addWidget(txtItem1);
    layout->addWidget(txtItem2);
    layout->addLayout(buttons);
    // Comes after the layout is filled, as the height is taken from its size hint.
    resize(360, sizeHint().height());
    connect(cmdOK, &QPushButton::clicked, this, &FrmBaseAdd::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmBaseAdd::showEvent(QShowEvent* event) {
    Load();
    // The kind is chosen already: the typing goes into the value.
    txtItem1->SetFocus();
    QDialog::showEvent(event);
}

// Fills the dialog once from the inputs. loaded_ is set first, so further calls from showEvent or
// cmdOK_Click neither overwrite what was typed nor connect the kind box twice.
void FrmBaseAdd::Load() {
    if (loaded_) return;
    loaded_ = true;
    try {
        masterdata::FillList(cboType, QStringLiteral("Select cType From BaseType Where FrmTable='FrmBase' Order By Row"));
        if (IsAdd) {
            if (!rs_) {
                // Without a recordset from the caller, a new code gets its own; id=0 asks for the
                // columns without loading the codes.
                own_.open(QStringLiteral("Select * from Bs_Base where id=0 "), Conn);
                rs_ = &own_;
            }
            cboType->setText(TxtType);
        } else if (rs_ && !rs_->bof() && !rs_->eof()) {
            // Editing without a current record skips this, and the boxes stay empty.
            cboType->setText(rs_->text(QStringLiteral("cType")));
            txtItem1->setText(rs_->text(QStringLiteral("Item1")));
            txtItem2->setText(rs_->text(QStringLiteral("item2")));
            setWindowTitle(QStringLiteral("修改基础资料"));
            cmdOK->setText(QStringLiteral("确认(&OK)"));
        }
        // Comes after the kind is set, because the kind decides whether the second value box is
        // enabled.
        ApplyCodeType(cboType->Text());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Another kind empties the value and sets the second value box up for it.
    connect(cboType, &iTDB::Click, this, [this] {
        txtItem2->setText(QString());
        try {
            ApplyCodeType(cboType->Text());
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
    });
}

// Enables the second value box for kinds with exactly two value columns and disables it for the
// rest.
void FrmBaseAdd::ApplyCodeType(const QString& kind) {
    const bool two = masterdata::KindItemCols(kind) == 2;
    txtItem2->setEnabled(two);
}

// Saves the code and brings the list up to date. A refusal shows its message and keeps the
// entries; a database error also leaves the dialog open.
void FrmBaseAdd::cmdOK_Click() {
    Load();
    if (!rs_) return;
    masterdata::BaseCodeOutcome out;
    try {
        out = masterdata::SaveBaseCode(*rs_, IsAdd, cboType->Text(), txtItem1->Text(), txtItem2->Text());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    if (out.status != masterdata::BaseCodeStatus::Saved) {
        notice(out.message);
        txtItem1->SetFocus();
        return;
    }
    if (BaseForm) {
        // The row is written directly only if the saved kind is the one on display; spaces around
        // it and case do not count. A code added to another kind leaves the shown list as it is.
        if (BaseForm->SelectedKind().compare(cboType->Text().trimmed(), Qt::CaseInsensitive) == 0) {
            BaseForm->ListSave(IsAdd);
        } else if (!IsAdd) {
            // The value moved to another kind: its row leaves the list.
            try {
                BaseForm->Reload();
            } catch (const platform::DbError& e) {
                Module1::ShowErr(e.message());
            }
        }
    }
    // The kind is kept, so the next value can be typed straight away.
    txtItem1->setText(QString());
    txtItem2->setText(QString());
    // An edit concerns one code and closes the dialog; an add leaves it open.
    if (!IsAdd) {
        accept();
        return;
    }
    // Ready for the next value of the kind.
    txtItem1->SetFocus();
}
