/*
 * Add/edit and find dialogs for customers (BS_Customer) and suppliers (BS_Supplier). A derived
 * constructor adds its boxes and must then call finishLayout; the field name given to each box is
 * what Box() finds it by and what ties it to a column. The add/edit dialog binds its boxes to a
 * recordset in Load, on the first show or the first OK, so IsAdd and the recordset have to be set
 * before that. cmdOK_Click saves and then carries the record into the list grid and tree. The find
 * dialog only leaves its condition in FindSQL and sets IsFind.
 */
#include "masterdata/PartnerDialogs.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/clsVsGrid.h"
#include "masterdata/BaseCodes.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Compares without regard to case, since the dialogs spell the same column as areaCode, AreaCode
// and Areacode. Returns null when no box has the field, and callers such as fillLists use the
// result unchecked, so a field renamed in the constructor must be renamed there too.
iTDB* findBox(const QWidget* dialog, const QString& fieldName) {
    for (iTDB* box : dialog->findChildren<iTDB*>())
        if (box->FName().compare(fieldName, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- add and edit

PartnerAddDialog::PartnerAddDialog(const char* objectName, const QString& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName(QLatin1String(objectName));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("SSTab1"));
    // The button and the window title start out worded for adding; Load rewords both for an edit.
    cmdOK = new QPushButton(QStringLiteral("添加(&A)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &PartnerAddDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PartnerAddDialog::cmdCancel_Click);
}

QGridLayout* PartnerAddDialog::addPage(const QString& title) {
    auto* page = new QWidget;
    Tabs->addTab(page, title);
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    // Hangs the grid below the page's own layout, which makes grid->parentWidget() return the
    // page; addFrame and addBox rely on that for the owner of what they create. The stretch after
    // it keeps the rows at the top of a page that is taller than its boxes.
    outer->addLayout(grid);
    outer->addStretch(1);
    return grid;
}

QGridLayout* PartnerAddDialog::addFrame(QGridLayout* page, const QString& title) {
    auto* frame = new QGroupBox(title, page->parentWidget());
    auto* grid = new QGridLayout(frame);
    // Places count half lines of one grid from 0: the row is place / 2 and the column place % 2. A
    // frame takes a full line, so an odd place is first rounded up: 3 becomes 4, the frame goes to
    // row 2 and the next free place is 6. The grid inside the frame has its own count, starting at
    // 0.
    int& place = nextPlace_[page];
    if (place % 2) ++place;
    page->addWidget(frame, place / 2, 0, 1, 2);
    place += 2;
    return grid;
}

// Creates a box for one column and puts it in the next free place. Kind 1 is a number, 2 a date
// with a date box, 3 a drop-down list; 0 leaves the box as iTDB creates it. The object name is
// "txt" plus the field.
iTDB* PartnerAddDialog::addBox(QGridLayout* page, const QString& caption, const QString& field, int kind,
                               bool wholeLine) {
    // A grid not yet attached to a widget has no parent widget; the dialog then owns the box.
    QWidget* owner = page->parentWidget() ? page->parentWidget() : this;
    auto* box = new iTDB(owner);
    box->setObjectName(QStringLiteral("txt") + field);
    box->setCaption(caption);
    box->setCaptionWidth(80);
    box->setFName(field);
    if (kind == 1) box->setFType(iTDB::NumberValue);
    if (kind == 2) box->setFType(iTDB::DateValue);
    if (kind == 3) box->setiType(iTDB::DropDown);
    if (kind == 2) box->setiType(iTDB::DateBox);
    // On the customer page the code and the salesperson take places 0 and 1, which is row 0. The
    // name is a whole line at place 2, so it spans row 1 and moves the count to 4, and the area
    // starts row 2.
    int& place = nextPlace_[page];
    if (wholeLine) {
        if (place % 2) ++place;
        page->addWidget(box, place / 2, 0, 1, 2);
        place += 2;
    } else {
        page->addWidget(box, place / 2, place % 2);
        ++place;
    }
    return box;
}

// Call once, after the last box: it installs the dialog's layout, and the height is taken from the
// size hint, which depends on the pages being complete.
void PartnerAddDialog::finishLayout() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);
    resize(620, sizeHint().height());
}

iTDB* PartnerAddDialog::Box(const QString& fieldName) const { return findBox(this, fieldName); }

void PartnerAddDialog::showEvent(QShowEvent* event) {
    // Comes before the base call so that the boxes are filled when the dialog appears.
    Load();
    QDialog::showEvent(event);
}

void PartnerAddDialog::Load() {
    // Showing the dialog again and the call in cmdOK_Click both stop here, so a second load cannot
    // overwrite what the user has typed.
    if (loaded_) return;
    loaded_ = true;
    try {
        // The lists are filled before LoadDB puts values into the boxes, so the drop-downs already
        // have their entries by then.
        fillLists();
        clsData.setInitForm(this);
        if (!rs_) {
            // Without a recordset from the caller the dialog opens its own, asking for id 0
            // because adding needs the table's columns and not an existing record. own_ is a
            // member, so rs_ stays valid for the life of the dialog.
            own_.open(QStringLiteral("Select * from %1 where id=0").arg(table_), Conn);
            rs_ = &own_;
        }
        clsData.setInitRs(rs_);
        if (IsAdd) {
            // A new record starts from the defaults of the derived dialog; an existing one is read
            // from the recordset and gets no defaults.
            afterClear();
        } else {
            setWindowTitle(editCaption());
            cmdOK->setText(QStringLiteral("确定(&OK)"));
            clsData.LoadDB(0);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void PartnerAddDialog::cmdOK_Click() {
    // Does the setup when OK is triggered on a dialog that has not been shown; otherwise it
    // returns at once.
    Load();
    try {
        // When SaveDB reports false the dialog stays open with its input, and neither the grid nor
        // the tree is touched.
        if (!clsData.SaveDB(IsAdd, 0)) return;
        if (listGrid_) {
            // An added record goes to the row LastRow(true) gives, an edited one back to the
            // current row. Grid and tree are each optional, so the dialog also works without a
            // list behind it.
            const int row = IsAdd ? listGrid_->LastRow(true) : listGrid_->Row();
            clsData.ShowRs(*rs_, *listGrid_, row);
            if (!IsAdd) listGrid_->Row(row);
        }
        if (listTree_) listTree_->AddNode(*rs_, QStringLiteral("TradeCode,AreaCode"), QStringLiteral("fclose,user"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // Editing closes the dialog after one save. Adding keeps it open with empty boxes for the next
    // record.
    if (!IsAdd) {
        accept();
        return;
    }
    Module1::ClearForm(this);
    // Has to follow ClearForm, which would otherwise wipe the defaults set here.
    afterClear();
}

FrmBGuestAdd::FrmBGuestAdd(QWidget* parent) : PartnerAddDialog("FrmBGuestAdd", QStringLiteral("BS_Customer"), parent) {
    setWindowTitle(QStringLiteral("新建客户资料"));
    QGridLayout* basic = addPage(QStringLiteral("基本信息"));
    // Only the boxes that get extra rules at the end of the constructor are kept in variables; the
    // others are reached by field name.
    iTDB* code = addBox(basic, QStringLiteral("客户编号:"), QStringLiteral("cusCode"));
    iTDB* person = addBox(basic, QStringLiteral("所属业务员:"), QStringLiteral("PersonCode"));
    iTDB* name = addBox(basic, QStringLiteral("客户名称:"), QStringLiteral("cusName"), 0, true);
    iTDB* area = addBox(basic, QStringLiteral("所属地区:"), QStringLiteral("areaCode"), 3);
    iTDB* trade = addBox(basic, QStringLiteral("所属行业:"), QStringLiteral("TradeCode"), 3);
    addBox(basic, QStringLiteral("法    人:"), QStringLiteral("FictPerson"));
    addBox(basic, QStringLiteral("税    号:"), QStringLiteral("TaxCode"));
    addBox(basic, QStringLiteral("联 系 人:"), QStringLiteral("ContactPerson"));
    addBox(basic, QStringLiteral("手    机:"), QStringLiteral("Mobile"));
    addBox(basic, QStringLiteral("电话 - 1:"), QStringLiteral("Tel1"));
    addBox(basic, QStringLiteral("电话 - 2:"), QStringLiteral("Tel2"));
    addBox(basic, QStringLiteral("传    真:"), QStringLiteral("Fax"));
    addBox(basic, QStringLiteral("E - Mail:"), QStringLiteral("EMail"));
    addBox(basic, QStringLiteral("客户地址:"), QStringLiteral("Address"), 0, true);
    addBox(basic, QStringLiteral("邮政编号:"), QStringLiteral("PostCode"));
    addBox(basic, QStringLiteral("客户网址:"), QStringLiteral("WorkNet"));
    addBox(basic, QStringLiteral("收货地址:"), QStringLiteral("DesAddress"), 0, true);
    QGridLayout* trading = addPage(QStringLiteral("交易信息"));
    QGridLayout* bank = addFrame(trading, QStringLiteral("银行账号"));
    addBox(bank, QStringLiteral("开户银行:"), QStringLiteral("Bank"));
    addBox(bank, QStringLiteral("开户名:"), QStringLiteral("AccountName"));
    addBox(bank, QStringLiteral("银行帐号:"), QStringLiteral("BankAccount"), 0, true);
    QGridLayout* credit = addFrame(trading, QStringLiteral("信用评定"));
    addBox(credit, QStringLiteral("信用等级:"), QStringLiteral("CreditGrade"), 3);
    addBox(credit, QStringLiteral("信用额度:"), QStringLiteral("CreditMoney"), 1);
    addBox(credit, QStringLiteral("帐龄额度:"), QStringLiteral("CreditageMoney"), 1);
    addBox(credit, QStringLiteral("信用天数:"), QStringLiteral("CreditDate"), 1);
    finishLayout();

    // Code, name, area and trade must be filled in; code and name are also checked for repeats.
    for (iTDB* box : {code, name, area, trade}) box->setIsAllowNull(false);
    code->setIsCheckRepeat(true);
    name->setIsCheckRepeat(true);
    // The salesperson is not typed in. For a new customer afterClear writes the current user's
    // name into the box, and an edit shows the one on record.
    person->setLocked(true);
    person->setEnabled(false);
}

void FrmBGuestAdd::fillLists() {
    masterdata::FillBaseCodes(Box(QStringLiteral("areaCode")), QStringLiteral("国家地区"));
    // The trades are read from the customers already saved, while the areas come from the base
    // codes. Both lists are read once per dialog, so a trade saved here for the first time is not
    // added to this dialog's list.
    masterdata::FillList(Box(QStringLiteral("TradeCode")),
                      QStringLiteral("Select Distinct TradeCode From BS_Customer Order By TradeCode"));
}

// Runs when adding starts and again after each saved record, so every new customer starts with the
// current user as salesperson.
void FrmBGuestAdd::afterClear() { Box(QStringLiteral("PersonCode"))->setText(CurUserName); }

FrmBSupplierAdd::FrmBSupplierAdd(QWidget* parent)
    : PartnerAddDialog("FrmBSupplierAdd", QStringLiteral("BS_Supplier"), parent) {
    setWindowTitle(QStringLiteral("添加供应商资料"));
    QGridLayout* basic = addPage(QStringLiteral("基本信息"));
    addBox(basic, QStringLiteral("所属行业:"), QStringLiteral("TradeCode"), 3);
    addBox(basic, QStringLiteral("所属地区:"), QStringLiteral("AreaCode"), 3);
    iTDB* code = addBox(basic, QStringLiteral("供应商编号:"), QStringLiteral("spCode"));
    iTDB* shortName = addBox(basic, QStringLiteral("供应商简称:"), QStringLiteral("spForShort"));
    addBox(basic, QStringLiteral("联 系 人:"), QStringLiteral("ContractPerson"));
    addBox(basic, QStringLiteral("供应商全称:"), QStringLiteral("spName"));
    addBox(basic, QStringLiteral("电话-(1):"), QStringLiteral("Tel1"));
    addBox(basic, QStringLiteral("电话-(2):"), QStringLiteral("Tel2"));
    addBox(basic, QStringLiteral("传    真:"), QStringLiteral("Fax"));
    addBox(basic, QStringLiteral("手    机:"), QStringLiteral("Mobile"));
    addBox(basic, QStringLiteral("E - Mail:"), QStringLiteral("EMail"));
    addBox(basic, QStringLiteral("网    址:"), QStringLiteral("WorkNet"));
    addBox(basic, QStringLiteral("法    人:"), QStringLiteral("Fictperson"));
    addBox(basic, QStringLiteral("纳税登记号:"), QStringLiteral("Taxpayer"));
    addBox(basic, QStringLiteral("发展日期:"), QStringLiteral("RelationDate"), 2);
    addBox(basic, QStringLiteral("邮政编码:"), QStringLiteral("postcode"));
    addBox(basic, QStringLiteral("地    址:"), QStringLiteral("address"), 0, true);
    QGridLayout* bankPage = addPage(QStringLiteral("银行信息"));
    QGridLayout* bank = addFrame(bankPage, QStringLiteral("银行信息"));
    addBox(bank, QStringLiteral("开户银行:"), QStringLiteral("Bank"));
    addBox(bank, QStringLiteral("帐户名:"), QStringLiteral("AccountName"));
    addBox(bank, QStringLiteral("银行账号:"), QStringLiteral("BankAccount"), 0, true);
    QGridLayout* credit = addFrame(bankPage, QStringLiteral("信用信息"));
    addBox(credit, QStringLiteral("信用等级:"), QStringLiteral("CreditGrade"), 3);
    // An ordinary box, unlike the customer's credit days, which are a number box.
    addBox(credit, QStringLiteral("信用天数:"), QStringLiteral("CreditInfo"));
    // Goes on the page grid itself. The two frames have used places 0 to 3, so the remark lands in
    // row 2 across both columns.
    addBox(bankPage, QStringLiteral("备    注:"), QStringLiteral("Remark"), 0, true);
    finishLayout();
    // Code and short name are checked for repeats, but unlike the customer dialog this one marks
    // no box as required.
    code->setIsCheckRepeat(true);
    shortName->setIsCheckRepeat(true);
}

void FrmBSupplierAdd::fillLists() {
    // Both lists come from the base codes here, also the trades, which the customer dialog reads
    // from its own table.
    masterdata::FillBaseCodes(Box(QStringLiteral("TradeCode")), QStringLiteral("行业信息"));
    masterdata::FillBaseCodes(Box(QStringLiteral("AreaCode")), QStringLiteral("国家地区"));
}

// ---------------------------------------------------------------- find

PartnerFindDialog::PartnerFindDialog(const char* objectName, QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Has no parent until finishLayout adds it to the dialog's layout, so a derived constructor
    // must not leave that call out.
    grid_ = new QGridLayout;
    cmdOK = new QPushButton(QStringLiteral("确定(&OK)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &PartnerFindDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    clsData.setInitForm(this);
    // Reset for each new dialog. Cancel only rejects, so afterwards IsFind is still false and
    // FindSQL empty.
    FindSQL.clear();
    IsFind = false;
}

iTDB* PartnerFindDialog::addBox(const QString& caption, const QString& field, bool list) {
    auto* box = new iTDB(this);
    box->setObjectName(QStringLiteral("txt") + field);
    box->setCaption(caption);
    box->setCaptionWidth(70);
    box->setFName(field);
    if (list) box->setiType(iTDB::DropDown);
    // Two boxes to a row in the order of the calls: the sixth, with boxes_ at 5, goes to row 2,
    // column 1. There are no whole-line boxes here, so a plain count is enough.
    grid_->addWidget(box, boxes_ / 2, boxes_ % 2);
    ++boxes_;
    return box;
}

void PartnerFindDialog::finishLayout() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());
}

iTDB* PartnerFindDialog::Box(const QString& fieldName) const { return findBox(this, fieldName); }

void PartnerFindDialog::cmdOK_Click() {
    FindSQL = clsData.GetFormSQL();
    // Lets the caller tell a confirmed search from Cancel without judging by the text of FindSQL.
    IsFind = true;
    accept();
}

FrmBGuestFind::FrmBGuestFind(QWidget* parent) : PartnerFindDialog("FrmBGuestFind", parent) {
    iTDB* area = addBox(QStringLiteral("所属地区:"), QStringLiteral("Areacode"), true);
    iTDB* trade = addBox(QStringLiteral("所属行业:"), QStringLiteral("TradeCode"), true);
    addBox(QStringLiteral("客户编号:"), QStringLiteral("CusCode"), false);
    addBox(QStringLiteral("客户名称:"), QStringLiteral("CusName"), false);
    addBox(QStringLiteral("联 系 人:"), QStringLiteral("ContactPerson"), false);
    addBox(QStringLiteral("联系电话:"), QStringLiteral("Tel1"), false);
    // The only box here given a find style of its own; the others keep what iTDB starts with.
    addBox(QStringLiteral("信用等级:"), QStringLiteral("CreditGrade"), true)->setfindstyle(2);
    finishLayout();
    // An error is reported and does not leave the constructor, so the dialog still opens and the
    // text boxes can be searched by.
    try {
        // Offers the areas and trades found among saved customers, not the full set of base codes.
        masterdata::FillList(area, QStringLiteral("Select Distinct Areacode From BS_Customer Order by Areacode"));
        masterdata::FillList(trade, QStringLiteral("Select Distinct TradeCode From BS_Customer Order By TradeCode"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

FrmBSupplierFind::FrmBSupplierFind(QWidget* parent) : PartnerFindDialog("FrmBSupplierFind", parent) {
    iTDB* trade = addBox(QStringLiteral("所属行业:"), QStringLiteral("TradeCode"), true);
    iTDB* area = addBox(QStringLiteral("所属地区:"), QStringLiteral("AreaCode"), true);
    addBox(QStringLiteral("商家编号:"), QStringLiteral("spCode"), false);
    // The box is captioned as the short name, so it searches the short name.
    addBox(QStringLiteral("商家简称:"), QStringLiteral("spForShort"), false);
    addBox(QStringLiteral("法    人:"), QStringLiteral("FictPerson"), false);
    finishLayout();
    try {
        // Both queries share one try block, so when the trades cannot be read the areas are not
        // attempted either.
        masterdata::FillList(trade, QStringLiteral("Select Distinct TradeCode From BS_Supplier Order by TradeCode"));
        masterdata::FillList(area, QStringLiteral("Select Distinct areaCode From BS_Supplier Order by areaCode"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}
