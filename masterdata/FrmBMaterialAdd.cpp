/*
 * Adds or edits a fabric in a dialog whose boxes are built from one table, kBoxes. The caller sets
 * the public inputs first; showing the dialog runs Form_Load once, which binds the drop-down lists
 * and then the recordset. A save copies the boxes into a FabricRow for checking, stores through
 * db_ and the picture control, and passes the record to the list form if there is one. After an
 * add the dialog clears itself and stays open; after an edit it closes.
 */
#include "masterdata/FrmBMaterialAdd.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/FabricRecords.h"
#include "masterdata/FrmBMaterial.h"
#include "masterdata/FrmSelImage.h"
#include "masterdata/ImgCtl.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Converts twips to pixels at 15 twips each (1440 per inch at 96 dpi): 10575 becomes 705 and 3795
// becomes 253.
constexpr int twips(int t) { return t / 15; }

// One input box of the dialog. The constructor places the boxes by their index in kBoxes, so
// moving or inserting an entry also means changing the layout calls.
struct BoxSpec {
    const char* caption;
    const char* field;
    int kind;       // iTDB::Kind
    int valueType;  // iTDB::ValueType
    // Passed on inverted, as setIsAllowNull(!required).
    bool required;
    bool repeat;
    const char* listKind;  // base-code kind of its list ("" for none)
};

// The boxes in the order of the form (which is the order of the save's checks).
const BoxSpec kBoxes[] = {
    {"品    名:", "mName", iTDB::TextBox, iTDB::TextValue, true, true, ""},
    {"规    格:", "mSpec", iTDB::DropDown, iTDB::TextValue, false, true, "规格"},
    {"分    类:", "mSort", iTDB::DropDown, iTDB::TextValue, true, false, "类型"},
    {"次分类别:", "mSort2", iTDB::DropDown, iTDB::TextValue, false, false, "次分类别"},
    {"单    位:", "unit", iTDB::DropDown, iTDB::TextValue, true, false, "计量单位"},
    {"换算比率:", "mRate", iTDB::TextBox, iTDB::NumberValue, false, false, ""},
    {"计价单位:", "Inunit", iTDB::DropDown, iTDB::TextValue, true, false, "计量单位"},
    {"默认幅宽:", "mWide", iTDB::TextBox, iTDB::NumberValue, false, false, ""},
    {"备    注:", "remark", iTDB::TextBox, iTDB::TextValue, false, false, ""},
};

// The lists are bound in this order, as the load binds them.
const char* const kListOrder[] = {"Inunit", "unit", "mSort", "mSpec", "mSort2"};

}  // namespace

FrmBMaterialAdd::FrmBMaterialAdd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBMaterialAdd"));
    setWindowTitle(QStringLiteral("新建面料档案"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(10575), twips(3795));

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(10);
    boxes->setVerticalSpacing(8);
    for (const BoxSpec& spec : kBoxes) {
        // The dialog is the parent and deletes the boxes; boxes_ holds plain pointers to them.
        auto* box = new iTDB(this);
        box->setObjectName(QStringLiteral("iTDB1_") + QString::fromLatin1(spec.field));
        box->setCaption(QString::fromUtf8(spec.caption));
        box->setCaptionWidth(64);
        box->setiType(spec.kind);
        // The field name is also the key by which Box() finds the control.
        box->setFName(QString::fromLatin1(spec.field));
        box->setFType(spec.valueType);
        box->setIsAllowNull(!spec.required);
        box->setIsCheckRepeat(spec.repeat);
        boxes_ << box;
    }
    // 品名 规格 / 分类 次分类别 / 单位 换算比率 计价单位 / 默认幅宽 / 备注 across.
    boxes->addWidget(boxes_[0], 0, 0, 1, 3);
    // The layout has six columns, so rows of two boxes (3 + 3) and of three boxes (2 + 2 + 2) line
    // up; the remark takes all six.
    boxes->addWidget(boxes_[1], 0, 3, 1, 3);
    boxes->addWidget(boxes_[2], 1, 0, 1, 3);
    boxes->addWidget(boxes_[3], 1, 3, 1, 3);
    boxes->addWidget(boxes_[4], 2, 0, 1, 2);
    boxes->addWidget(boxes_[5], 2, 2, 1, 2);
    boxes->addWidget(boxes_[6], 2, 4, 1, 2);
    boxes->addWidget(boxes_[7], 3, 0, 1, 2);
    boxes->addWidget(boxes_[8], 4, 0, 1, 6);
    // The empty row 5 takes the spare height and keeps the boxes together at the top.
    boxes->setRowStretch(5, 1);

    auto* frame = new QGroupBox(QStringLiteral("图片"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(6, 2, 6, 4);
    frameLayout->setSpacing(3);
    ImgCtl1 = new ImgCtl(frame);
    ImgCtl1->setObjectName(QStringLiteral("ImgCtl1"));
    ImgCtl1->setFixedSize(twips(3015), twips(2655));
    frameLayout->addWidget(ImgCtl1, 0, Qt::AlignHCenter);
    auto* pictureButtons = new QHBoxLayout;
    cmdSelPict = new QPushButton(QStringLiteral("选图"), frame);
    cmdClear = new QPushButton(QStringLiteral("清除"), frame);
    pictureButtons->addWidget(cmdSelPict);
    pictureButtons->addWidget(cmdClear);
    frameLayout->addLayout(pictureButtons);

    cmdSave = new QPushButton(QStringLiteral("添加(&A)"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdCancel);

    auto* left = new QVBoxLayout;
    left->addLayout(boxes, 1);
    left->addLayout(bottom);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(9, 6, 9, 6);
    main->addLayout(left, 1);
    main->addWidget(frame);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSelPict, &QPushButton::clicked, this, &FrmBMaterialAdd::cmdSelPict_Click);
    connect(cmdClear, &QPushButton::clicked, this, &FrmBMaterialAdd::cmdClear_Click);
    // A unit chosen fills an empty pricing unit; typing fills it once the box is left.
    connect(Box(QStringLiteral("unit")), &iTDB::Click, this, &FrmBMaterialAdd::unitPicked);
    // Both signals may come for one choice; that does no harm, as unitPicked fills the pricing
    // unit only while it is empty.
    connect(Box(QStringLiteral("unit")), &iTDB::LostFocus, this, &FrmBMaterialAdd::unitPicked);
}

FrmBMaterialAdd::~FrmBMaterialAdd() = default;

// Leaves SetRs and ListForm null, so Form_Load opens a recordset of its own and no list is written
// to. The ID can be read after showModal because the dialog object lives until this function
// returns.
qint64 FrmBMaterialAdd::AddMissingFabric(QWidget* parent, const QString& name, const QString& spec) {
    FrmBMaterialAdd dialog(parent);
    dialog.IsAdd = true;
    dialog.mName = name;
    dialog.mSize = spec;
    dialog.IsNotAddForm = true;
    platform::showModal(dialog);
    return dialog.SavedID();
}

// Compares without case, so "InUnit" finds the box of "Inunit". Callers with a fixed field name
// use the result unchecked, so those names have to stay in kBoxes.
iTDB* FrmBMaterialAdd::Box(const QString& field) const {
    for (iTDB* box : boxes_)
        if (box->FName().compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

// Loads before the base class handles the event, so the boxes are filled when the dialog appears.
void FrmBMaterialAdd::showEvent(QShowEvent* event) {
    if (!loaded_) Form_Load();
    QDialog::showEvent(event);
}

void FrmBMaterialAdd::Form_Load() {
    if (loaded_) return;
    // Set before the work starts, so a load that fails with a database error is reported once and
    // not repeated on the next show or save.
    loaded_ = true;
    try {
        // Each name in kListOrder has to stand in kBoxes with the same spelling and case: qstrcmp
        // is exact, and the entry found is used without a check for the end of the table.
        for (const char* field : kListOrder) {
            iTDB* box = Box(QString::fromLatin1(field));
            const QString kind = QString::fromUtf8(
                std::find_if(std::begin(kBoxes), std::end(kBoxes),
                             [&](const BoxSpec& s) { return qstrcmp(s.field, field) == 0; })
                    ->listKind);
            // The list offers the BS_Base values of the box's kind. unit and Inunit have the same
            // kind, so they get the same query and the same "cType:" key.
            box->BindComboList(
                QStringLiteral("Select Distinct Item1 From BS_Base Where cType=%1 Order by Item1")
                    .arg(Module1::SqlStr(kind)),
                QStringLiteral("cType:") + kind, QStringLiteral("Item1"),
                QStringLiteral("cType=") + Module1::SqlStr(kind), true, &Conn);
        }
        db_.setInitForm(this);
        if (IsAdd) {
            if (!SetRs) {
                ownRs_ = std::make_unique<platform::Recordset>();
                // Asks for id=0 to get the table's columns for appending without loading the
                // catalogue; this code counts only IDs above 0 as saved fabrics.
                ownRs_->open(QStringLiteral("Select * from BS_Material where id=0"), Conn);
                SetRs = ownRs_.get();
            }
            db_.setInitRs(SetRs);
            // Both are empty unless the caller set them, as AddMissingFabric does.
            Box(QStringLiteral("mName"))->setText(mName);
            Box(QStringLiteral("mSpec"))->setText(mSize);
        } else {
            setWindowTitle(QStringLiteral("编缉材料资料"));
            cmdSave->setText(QStringLiteral("确定(&OK)"));
            db_.setInitRs(SetRs);
            // EditID is read after LoadDB has reported success, so a failed load shows no picture.
            if (db_.LoadDB(0)) images_.ShowMaterialImage(*ImgCtl1, db_.EditID);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// Copies the unit into an empty pricing unit: with unit 米 and nothing in Inunit, Inunit becomes 米.
// A pricing unit already entered is kept.
void FrmBMaterialAdd::unitPicked() {
    iTDB* unit = Box(QStringLiteral("unit"));
    iTDB* inUnit = Box(QStringLiteral("Inunit"));
    if (inUnit->Text().isEmpty() && !unit->Text().isEmpty()) inUnit->setText(unit->Text());
}

void FrmBMaterialAdd::cmdSelPict_Click() {
    const QString picked = FrmSelImage::Pick(this);
    // An empty path means nothing was picked, and the present picture stays.
    if (!picked.isEmpty()) ImgCtl1->setImageSourcePath(picked);
}

// Changes the picture control alone; the record is dealt with when the fabric is saved.
void FrmBMaterialAdd::cmdClear_Click() { ImgCtl1->setImagePath(QString()); }

// Checks, stores and reports one fabric. It returns true only once the fabric is stored; on a
// refusal, a database error or a save without an ID it returns false and leaves the dialog open
// with its entries.
bool FrmBMaterialAdd::cmdSave_Click() {
    // Covers a call made before the dialog was shown, when the recordset is not bound yet.
    if (!loaded_) Form_Load();
    // This copy serves the check only. The save takes its values through db_, which is bound to
    // the form.
    masterdata::FabricRow row;
    row.mName = Box(QStringLiteral("mName"))->Text();
    row.mSpec = Box(QStringLiteral("mSpec"))->Text();
    row.mSort = Box(QStringLiteral("mSort"))->Text();
    row.mSort2 = Box(QStringLiteral("mSort2"))->Text();
    row.Unit = Box(QStringLiteral("unit"))->Text();
    row.InUnit = Box(QStringLiteral("Inunit"))->Text();
    row.mRate = Module1::Val(Box(QStringLiteral("mRate"))->Text());
    row.mWide = Module1::Val(Box(QStringLiteral("mWide"))->Text());
    row.Remark = Box(QStringLiteral("remark"))->Text();

    // Stays 0 for a new fabric. For an edit it is the ID of the current record, which tells
    // CheckFabricRow which stored fabric the row belongs to.
    qint64 ownId = 0;
    if (!IsAdd && SetRs && SetRs->isOpen() && !SetRs->bof() && !SetRs->eof())
        ownId = SetRs->value(QStringLiteral("ID")).toLongLong();
    try {
        const masterdata::FabricRefusal refusal = masterdata::CheckFabricRow(row, ownId);
        if (refusal.refused()) {
            platform::msgBox(refusal.message, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                             QStringLiteral("提示"));
            // The refusal names the field at fault; the focus stays put if no box has that name.
            if (iTDB* box = Box(refusal.field)) box->SetFocus();
            return false;
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }

    const qint64 id = masterdata::SaveFabricWithPicture(db_, IsAdd, images_, *ImgCtl1);
    if (id <= 0) return false;
    savedId_ = id;
    masterdata::RequeryRsMaterial();
    // Has to run while SetRs still stands on the saved record, because ShowSaved reads the row,
    // the ID and the class from it.
    if (!IsNotAddForm && ListForm) ListForm->ShowSaved(*SetRs, IsAdd);
    if (IsAdd) {
        Module1::ClearForm(this);
        // The next fabric is a new record with no stored picture, so any file
        // picked for it is stored, even the one the last fabric got.
        ImgCtl1->showStoredPicture(QString());
        Box(QStringLiteral("mName"))->SetFocus();
    } else {
        accept();
    }
    return true;
}

// QDialog sends accept and reject through here, so the lists are refreshed on either way out,
// before the modal call returns.
void FrmBMaterialAdd::done(int result) {
    // Whatever was saved, or changed elsewhere meanwhile, reaches the documents' lists.
    masterdata::RequeryRsMaterial();
    QDialog::done(result);
}
