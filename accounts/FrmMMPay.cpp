/*
 * Runs one document form that serves as either a payment or a receipt, with a table per kind
 * supplying what differs. The constructor builds boxes, grid and tree from that table; toolbar
 * keys then arrive in OnButton, which picks a handler and normally ends in afterCommand, so the
 * locks follow the editing state. rsHead holds the current list and its cursor marks the shown
 * document, while clsBar keeps the editing state and the document's ID, 0 meaning a new document
 * or none. Saving, auditing and deleting are done by accounts functions on the shared connection,
 * after which the form brings its list and boxes into line with the result.
 */
#include "accounts/FrmMMPay.h"

#include "accounts/FrmMMPayAdd.h"
#include "accounts/FrmMMPayFInd.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "framework/DocFormParts.h"
#include "framework/DocFormSkeleton.h"
#include "framework/ListFormParts.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "platform/PrintEngine.h"
#include "printing/clsPreview.h"
#include "stock/DocNumbers.h"
#include "stock/EditStamp.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <cmath>
#include <memory>
#include <QVBoxLayout>

using accounts::SettleKind;

namespace {

// Un-audit once audited.
const framework::DocStateButtons kStateButtons{{QStringLiteral("AO")}, {}};

constexpr int kLightBlue = 0xFFC0C0;  // BGR: a computed or fixed value
constexpr int kGrey = 0xE0E0E0;       // the two dates the form writes itself

// The design's twips as pixels, a little wider than 96 dots per inch: the boxes'
// captions and dates need more room in today's fonts than in the design's.
int Px(int twips) { return twips * 23 / 300; }

// Style sheets want red first, while the constants keep red in the low byte, so the bytes are
// taken from low to high: 0xFFC0C0 gives c0, c0, ff and thus "#c0c0ff". The zero fill keeps a
// small byte at two digits.
QString Colour(int bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The colour goes onto the editor widget the box has at this moment, and a box without one is left
// alone. Tint after setiType, since that call can rebuild the box.
void Tint(iTDB* box, int bgr) {
    if (box->editor()) box->editor()->setStyleSheet(QStringLiteral("background-color: %1;").arg(Colour(bgr)));
}

// The pattern follows QDate's rules, where capital MM is the month.
QString Today(const char* pattern) { return QDate::currentDate().toString(QString::fromLatin1(pattern)); }

void Notice(const QString& text, const QString& title = QStringLiteral("提示")) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, title);
}

// Anything but Ok counts as a refusal.
bool Confirm(const QString& text) {
    return platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::OkCancel,
                            QStringLiteral("提示")) == platform::MsgResult::Ok;
}

}  // namespace

// What the payment and receipt forms differ in: names, the header boxes' places
// (in the design's twips), the line columns, the tree and the texts.
struct SettleFormKind {
    // Positions are in twips relative to the frame. In the tables type is 1 for amounts, 2 for
    // dates and 0 for the rest. saved and edit are independent: the supplier's name is stored but
    // stays locked.
    struct Place {
        const char* field;
        int left, top, width, type;
        bool saved, edit;
        int kind = iTDB::TextBox;  // a drop-down or date box is rebuilt at once, keeping the tab order
    };
    const char* formName;
    const char* owedField;  // computed, never loaded or saved
    // Both are in twips and pass through Px before use.
    int frameHeight, badgeWidth;
    std::vector<Place> places;  // in the order the boxes are made
    int remarkMaxLength;        // 0: no limit
    // Caption and keys are parallel comma lists with eight entries, one per grid column; the empty
    // second entry belongs to the row number column. onEditQx decides by these keys, so renaming
    // one changes which cells can be typed in.
    const char* lineCaption;
    const char* lineKeys;
    // The order sets the tree's levels, since the same list is used to select, to sort and to
    // build the nodes: year key, month key, party, document number.
    const char* treeFields;
    const char* treeRoot;
    const char* pickHeaders;
    const char* auditQuestion;
    const char* unauditQuestion;
    bool checkLinesBeforeAudit;
    bool bankFromSupplier;  // a new document takes the supplier's bank account
    // Plain function pointers, so the lambdas in the tables must not capture anything. The caller
    // owns the dialog it gets and frees it when its pointer goes out of scope.
    std::unique_ptr<SettleFindDialog> (*findDialog)(QWidget*);
    std::unique_ptr<SettleAddDialog> (*addDialog)(QWidget*);
};

namespace {

// The tables are function statics, built on first use and kept until the program ends, which is
// what lets each form hold a plain reference in k_. A kind other than Payment gets the receipt
// table.
const SettleFormKind& formKind(SettleKind kind) {
    static const SettleFormKind payment{
        "FrmMMPay", "NotPay", 3015, 1335,
        {{"PayCode", 120, 240, 2415, 0, true, false},     {"id", 2640, 240, 2775, 0, false, false},
         {"Dealer", 5520, 240, 2295, 0, true, true, iTDB::DropDown},      {"PayDate", 120, 720, 2415, 2, true, true, iTDB::DateBox},
         {"Supplier", 2640, 720, 5175, 0, true, false},   {"mTotalSum", 120, 1200, 2415, 1, true, false},
         {"mConvertSum", 2640, 1200, 2775, 1, true, false}, {"mPaySum", 5520, 1200, 2295, 1, true, false},
         {"Bank", 120, 1680, 2415, 0, true, true},        {"AccountName", 2640, 1680, 2775, 0, true, true},
         {"BankAccount", 5520, 1680, 3495, 0, true, true}, {"Remark", 120, 2160, 8895, 0, true, true},
         {"MakeDate", 120, 2640, 2415, 2, true, false},   {"ApplyDate", 2640, 2640, 2775, 2, true, false},
         {"NotPay", 5520, 2640, 2295, 1, false, false}},
        200,
        "ID,,入库id,进货单号,应付金额,折扣金额,实付金额,备注",
        "id,,inSkID,mPNo,TotalSum,ConvertSum,RealSum,remark",
        "YDSort,MDSort,Supplier,PayCode", "付款单管理",
        "进货单号|入库日期|合计金额|已结金额|应收金额",
        "确定审核应付款单吗!", "确定反审应付款单吗!", true, true,
        [](QWidget* p) -> std::unique_ptr<SettleFindDialog> { return std::make_unique<FrmMMPayFInd>(p); },
        [](QWidget* p) -> std::unique_ptr<SettleAddDialog> { return std::make_unique<FrmMMPayAdd>(p); }};
    // There are no bank boxes here, so bankFromSupplier has to stay false. The places are not in
    // strict top-to-bottom order: Remark at 2160 is made before the dates at 1680, and the tab
    // order follows the making.
    static const SettleFormKind receipt{
        "FrmMMRec", "NotRec", 2655, 1575,
        {{"RecCode", 240, 240, 2415, 0, true, false},     {"id", 2760, 240, 3015, 0, false, false},
         {"Dealer", 6000, 240, 2655, 0, true, true, iTDB::DropDown},      {"RecDate", 240, 720, 2415, 2, true, true, iTDB::DateBox},
         {"CusName", 2760, 720, 3015, 0, true, false},    {"mTotalSum", 6000, 720, 2655, 1, true, false},
         {"mConvertSum", 240, 1200, 2415, 1, true, false}, {"mRecSum", 6000, 1200, 2655, 1, true, false},
         {"Remark", 240, 2160, 8175, 0, true, true},      {"MakeDate", 240, 1680, 2415, 2, true, false},
         {"ApplyDate", 2760, 1680, 3015, 2, true, false}, {"NotRec", 6000, 1680, 2655, 1, false, false}},
        0,
        "ID,,出货单ID,出货单号,应收金额,折让金额,实收金额,备注",
        "id,,OutID,mPNo,TotalSum,ConvertSum,RealSum,remark",
        "YDSort,MDSort,CusName,RecCode", "收款单管理",
        "出货单号|出货日期|合计金额|已结金额|应收金额",
        "确定审核收款单吗!", "确定反审收款单吗!", false, false,
        [](QWidget* p) -> std::unique_ptr<SettleFindDialog> { return std::make_unique<FrmMMRecFInd>(p); },
        [](QWidget* p) -> std::unique_ptr<SettleAddDialog> { return std::make_unique<FrmMMRecAdd>(p); }};
    return kind == SettleKind::Payment ? payment : receipt;
}

}  // namespace

// The order matters: the boxes must exist before they are looked up by name, the grid must be set
// up before documents load into it, and the object name must be set before the tree is started
// with it.
SettleDocForm::SettleDocForm(SettleKind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), k_(formKind(kind)) {
    const accounts::SettleNames& n = accounts::Names(kind);
    setObjectName(QString::fromLatin1(k_.formName));
    setWindowTitle(n.caption);
    resize(1000, 640);

    // OnButton compares these keys in lower case, so a key changed here must be changed there too.
    Toolbar1 = framework::ListToolbar(this, {{"new", " 新建 "},  {"edit", "编缉"},    {"del", "删除"},
                                             {"save", "保存"},   {"cancel", "取消"}, {"selitem", "选单"},
                                             {"apply", "审核"},  {"unapply", "反审"}, {"find", "查找"},
                                             {"first", "首条"},  {"prev", "上条"},   {"next", "下条"},
                                             {"last", "末条"},   {"close", "退出"}});

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    ListBar1->setFixedWidth(Px(2655));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedSize(Px(9135), Px(k_.frameHeight));
    // For example, the payment's number box at 120, 240 with width 2415 lands at pixel 9, 18 and
    // is 185 wide, because Px drops the fraction.
    for (const SettleFormKind::Place& p : k_.places) {
        const QString field = QString::fromLatin1(p.field);
        addBox(field, accounts::BoxCaption(kind, field), p.left, p.top, p.width, p.type, p.saved, p.edit)
            ->setiType(p.kind);
    }
    Box("id")->setShowFormat(QStringLiteral("0000000"));
    Box(n.dateField)->setIsAllowNull(false);
    // The limit sits on the line edit inside the box, so it is skipped if the box has none. The
    // receipt's 0 leaves its remark without a limit from here.
    if (k_.remarkMaxLength > 0)
        if (auto* line = Box("Remark")->findChild<QLineEdit*>()) line->setMaxLength(k_.remarkMaxLength);
    Tint(Box("MakeDate"), kGrey);
    Tint(Box("ApplyDate"), kGrey);
    // Clearing the field name only unbinds the box from the data; Box(owedField()) still finds it,
    // because boxes_ keeps it under the name it was added with.
    Box(owedField())->setFName(QString());  // computed, never loaded or saved
    for (const QString& f : {QString("mTotalSum"), QString("mConvertSum"), n.sumField, owedField()})
        Tint(Box(f), kLightBlue);
    // Hidden boxes: the party's code, the state and the tree's sort keys.
    for (const QString& f : {n.partyCodeField, QString("mState"), QString("YDSort"), QString("MDSort")})
        addBox(f, accounts::BoxCaption(kind, f), 0, 0, 100, 0, true, false)->setVisible(false);

    VsGridMx = new platform::Grid(this);
    VsGridMx->setObjectName(QStringLiteral("VsGridMx"));

    PictInfo = new QWidget(this);
    PictInfo->setObjectName(QStringLiteral("PictInfo"));
    auto* strip = new QHBoxLayout(PictInfo);
    strip->setContentsMargins(0, 0, 0, 0);
    // The two signatures live in the strip below the grid rather than in the frame, so they are
    // built here instead of by addBox, yet they still go into boxes_ for Box and Printout. Being
    // absent from iEdit, they are not unlocked with the edit group.
    for (const char* f : {"MakeMan", "ApplyMan"}) {
        auto* sign = new iTDB(PictInfo);
        sign->setObjectName(QStringLiteral("LabInfo_%1").arg(QString::fromLatin1(f)));
        sign->setFName(QString::fromLatin1(f));
        sign->setCaption(accounts::BoxCaption(kind, QString::fromLatin1(f)));
        // The maker is saved with the header. The auditor is not, since the user's name is handed
        // to ApplySettlement at the audit.
        sign->setIsSave(QLatin1String(f) == QLatin1String("MakeMan"));
        sign->setLocked(true);
        sign->setFixedHeight(24);
        sign->setMinimumWidth(Px(2055));
        framework::MakeRoomForName(sign);
        strip->addWidget(sign);
        // The gap is the design's pitch less the box width: 174 - 157 = 17 pixels.
        strip->addSpacing(Px(2280) - Px(2055));
        boxes_.insert(QString::fromLatin1(f), sign);
    }
    strip->addStretch(1);
    InfoState1 = framework::MakeBadge(PictInfo, QStringLiteral("InfoState1"), Px(k_.badgeWidth), Px(375),
                                      QStringLiteral("IN|未审核;AO|已审核"));
    strip->addWidget(InfoState1);
    strip->addSpacing(Px(100));

    framework::DocFormSpacing spacing;
    spacing.body = -1;
    spacing.right = -1;
    spacing.headerAlign = Qt::AlignLeft;
    framework::LayOutDocForm(this, {Toolbar1, ListBar1, Frame1, nullptr, VsGridMx, nullptr, {{PictInfo, 0}}},
                             spacing);

    // 1. The line grid, the toolbar, the binder.
    clsGrid.InitGrid(VsGridMx);
    clsGrid.Rows(30);
    clsGrid.Cols(8);
    clsGrid.FixedCols(2);
    clsGrid.Caption(QString::fromUtf8(k_.lineCaption));
    clsGrid.ColsKey(QString::fromLatin1(k_.lineKeys));
    clsGrid.ColTypeList(QStringLiteral("n,,n,c,n,n,n,c"));
    // Amounts may be negative: a line with one lowers the paid sum.
    for (int col : {4, 5, 6}) clsGrid.ColNumberRule(col, TypedNumber::SignedAmount);
    // Hidden but still needed: column 0 holds the line's id, and an empty one marks a row without
    // a line for onEditQx and CheckLines. Column 2 holds the settled document's id, which
    // pickLines collects.
    clsGrid.ColHidden(0, true);
    clsGrid.ColHidden(2, true);
    clsGrid.ColWidth(1, 450);
    clsGrid.ColWidth(3, 1800);
    clsGrid.ColWidth(7, 2400);
    clsGrid.SetColSymbol(1);
    clsGrid.ReRowNO(1, true);
    clsGrid.Mode(1);
    framework::StartDocToolbar(clsBar, Toolbar1, this, {});
    db.setInitForm(this);

    connect(&clsBar, &clsTBar::ButtonClick, this, [this](const QString& key, int) { OnButton(key); });
    connect(&clsGrid, &clsVsGrid::editQx, this, &SettleDocForm::onEditQx);
    connect(&clsGrid, &clsVsGrid::EditGrid, this, [this](const QString&, int, int) { SumLines(); });
    connect(&clsGrid, &clsVsGrid::Dels, this, [](int, bool& deled) { deled = true; });
    // Removing a line changes the paid and discount sums in the header, so they are worked out
    // again just as after a cell edit.
    connect(&clsGrid, &clsVsGrid::DelRowLast, this, [this](int) { SumLines(); });
    connect(ListBar1, &ListBar::Resize, this, &SettleDocForm::ArrangeControls);
    // A click during editing is ignored, since loading another document would throw away what was
    // typed. A node's condition may match several documents; the first is then shown.
    connect(ListBar1, &ListBar::NodeClick, this, [this] {
        if (!clsBar.Edited()) LoadDB(ListBar1->SelNodeSQL());
    });

    // A database error here is reported and the form still opens. Loading with id=0 first gives
    // the toolbar and the binder an open recordset even though nothing is shown.
    try {
        // 2. The handlers of money.
        ModSub::FillCombo(Box("Dealer"), QStringLiteral("Select item1 From BS_Base where cType='财务经办人' order by item1"));
        // 3. No document shown at first.
        LoadDB(QStringLiteral("id=0"));
        // 4. The tree of the stored documents.
        const QString fields = QString::fromLatin1(k_.treeFields);
        // The icon list has one entry per tree field, three folders and a leaf, so adding a field
        // to treeFields needs an icon too.
        framework::StartDocTree(db, ListBar1, fields, QStringLiteral("fclose,fclose,fclose,item"), objectName(),
                                QString::fromUtf8(k_.treeRoot),
                                QStringLiteral("Select Distinct %1 From %2 Order by %1").arg(fields, n.header),
                                framework::TreeOpen::None);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // 5. The edit group locked.
    afterCommand();
}

SettleDocForm::~SettleDocForm() = default;

// Serves StandOnDocument as the fallback query when the current list lacks the document. The id is
// an integer, so it can go straight into the text.
QString SettleDocForm::aloneSql(qint64 id) const {
    return QStringLiteral("Select * from %1 Where ID=%2").arg(accounts::Names(kind_).header).arg(id);
}

QString SettleDocForm::owedField() const {
    return QString::fromLatin1(k_.owedField);
}

iTDB* SettleDocForm::addBox(const QString& field, const QString& caption, int left, int top, int width, int type,
                            bool saved, bool edit) {
    auto* box = new iTDB(Frame1);
    box->setObjectName(field);
    box->setFName(field);
    box->setFType(type);
    box->setCaption(caption);
    box->setIsSave(saved);
    // The height is the same for all boxes made here: Px(300) + 2 = 25 pixels.
    box->setGeometry(Px(left), Px(top), Px(width), Px(300) + 2);
    // Unlocked boxes join iEdit, the group afterCommand hands to MatchEditing, so they too are
    // open for typing only while a document is being edited.
    if (!edit) box->setLocked(true);
    else iEdit << box;
    boxes_.insert(field, box);
    return box;
}

// Gives null for a name that was never added. Names are case-sensitive, and most callers use the
// result directly, so a field they name must be in the kind's table or among the boxes the
// constructor adds itself.
iTDB* SettleDocForm::Box(const QString& field) const { return boxes_.value(field); }

// The condition is pasted in as SQL without the word Where, and an empty one lists every document.
// With rows found, LoadData does the rest and the method returns early; an empty list or a
// database error falls through to the state with no document.
void SettleDocForm::LoadDB(const QString& where) {
    const accounts::SettleNames& n = accounts::Names(kind_);
    try {
        rsHead.open(QStringLiteral("Select * from %1 ").arg(n.header) +
                        (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where),
                    Conn);
        db.setInitRs(&rsHead);
        if (rsHead.recordCount() > 0) {
            rsHead.moveFirst();
            LoadData();
            return;
        }
        // No line is meant to match, so rsLines stays open but empty and no longer holds the lines
        // of the document shown before.
        rsLines.open(QStringLiteral("Select * from %1 Where id=0").arg(n.lines), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // The form uses state 0 when nothing is shown, 1 while editing and 2 for a stored document,
    // which ShowDocState then adjusts to the document's own state.
    clsBar.EnabledToolBar(0);
    clsBar.ActiveRs(&rsHead);
    clsBar.EditID(0);
    ClearDoc();
}

// Shows the row rsHead stands on and does nothing when it stands on none. Everything is cleared
// first, so nothing of the previous document remains in boxes the new row does not fill.
void SettleDocForm::LoadData() {
    const accounts::SettleNames& n = accounts::Names(kind_);
    if (rsHead.bof() || rsHead.eof()) return;
    Module1::ClearForm(this);
    clsGrid.Clear(1, 0);
    clsBar.EnabledToolBar(2);
    clsBar.ActiveRs(&rsHead);
    const int id = rsHead.value(QStringLiteral("ID")).toInt();
    clsBar.EditID(id);
    db.LoadDB(0);
    // Must follow the binder's load, which fills the number box. The save later receives both this
    // number and whatever the box holds by then.
    proposedNo_ = Box(n.codeField)->Text();
    editStamp_ = stock::EditStampOf(rsHead);
    ShowDocState();
    // The owed amount is not stored, so it is derived from the three amounts just loaded; this has
    // to come after the load. The arguments are total, discount, paid.
    Box(owedField())->setText(accounts::OwedText(Module1::Val(Box("mTotalSum")->Text()),
                                                 Module1::Val(Box("mConvertSum")->Text()),
                                                 Module1::Val(Box(n.sumField)->Text())));
    try {
        // RsID links a line to its header. If this read fails, the header stays visible over the
        // grid cleared above.
        rsLines.open(QStringLiteral("Select * from %1 Where RsID=? order by mPNo").arg(n.lines), Conn, {id});
        db.LoadGrid(rsLines, clsGrid, 0);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    afterCommand();
}

// Reads the state from the hidden mState box rather than from the recordset, so that box must be
// filled first. Trimming and upper-casing let a padded or lower-case stored value still match IN
// or AO.
void SettleDocForm::ShowDocState() {
    framework::ShowDocState(clsBar, InfoState1, kStateButtons,
                            Box(QStringLiteral("mState"))->Text().trimmed().toUpper(), &rsHead);
}

// Empties only what is visible in the form; the toolbar state and the document ID are left to the
// caller, which has to set both.
void SettleDocForm::ClearDoc() {
    Module1::ClearForm(this);
    clsGrid.Clear(1, 0);
    InfoState1->setVisible(false);
}

// Adds in whole cents so that binary fractions cannot build up over many lines. Paid amounts of
// 95.00 and -20.00 become 9500 - 2000 = 7500, shown as 75.00. The total box is not summed from the
// lines: it comes from the stored document or from the dialog for a new one.
void SettleDocForm::SumLines() {
    const accounts::SettleNames& n = accounts::Names(kind_);
    long long discount = 0, paid = 0;
    for (int r = 1; r < clsGrid.Rows(); ++r) {
        discount += accounts::Cents(Module1::Val(clsGrid.TextMatrix(r, 5)));
        paid += accounts::Cents(Module1::Val(clsGrid.TextMatrix(r, 6)));
    }
    Box(n.sumField)->setText(Module1::FormatNum(static_cast<double>(paid) / 100.0, 2));
    Box(QStringLiteral("mConvertSum"))->setText(Module1::FormatNum(static_cast<double>(discount) / 100.0, 2));
    Box(owedField())->setText(accounts::OwedText(Module1::Val(Box("mTotalSum")->Text()),
                                                 static_cast<double>(discount) / 100.0,
                                                 static_cast<double>(paid) / 100.0));
}

// Does nothing when no statement can be built from the keys. A failed read is reported and not
// passed on.
void SettleDocForm::ImportLines(const QString& keys) {
    const QString sql = accounts::ImportLinesSql(kind_, keys);
    if (sql.isEmpty()) return;
    try {
        db.ImportGrid(sql, clsGrid, false);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// A new document goes out with id 0 and without an edit stamp, as there is no stored row to
// compare with. Deleted lines travel separately because they are no longer among the grid's rows.
framework::DocumentValue SettleDocForm::DocumentValue(bool isNew) {
    const accounts::SettleNames& n = accounts::Names(kind_);
    framework::DocumentValue value;
    value.id = isNew ? 0 : clsBar.EditID();
    value.header = framework::GatherHeader(this);
    value.lines = framework::GatherLines(clsGrid);
    value.deletedLines = framework::GatherDeletedLines(clsGrid);
    value.number = Box(n.codeField)->Text();
    value.proposedNumber = proposedNo_;
    if (!isNew) value.editStamp = editStamp_;
    return value;
}

bool SettleDocForm::SaveDoc(bool isNew) {
    const accounts::SettleNames& n = accounts::Names(kind_);
    const framework::DocumentValue value = DocumentValue(isNew);
    // Reset on every save, because OnButton reads it afterwards to decide whether the form should
    // return to editing.
    staleShown_ = false;
    // Has to be taken before the save, while rsHead still holds the old row: a changed number or
    // party can move the document to another branch. A new document has no place yet.
    const framework::TreePlace before = isNew ? framework::TreePlace{} : framework::PlaceInTree(*ListBar1, rsHead);
    // Nothing is shown until the save's transaction is over.
    const stock::SaveResult result = accounts::SaveSettleDoc(Conn, kind_, value, QDate::currentDate());
    if (!result.done()) {
        framework::ShowSaveProblem(result.failed(), result.message);
        // This case is recognised by the message itself: a refusal of an existing document that
        // blames no field or row and starts with 该 followed by the kind's word. Rewording those
        // messages in SaveSettleDoc would send them to the ordinary refusal below.
        if (result.refused() && !isNew && result.field.isEmpty() && result.row == 0 &&
            result.message.startsWith(QStringLiteral("该%1").arg(n.word))) {
            // Audited or deleted on another workstation: shown as stored now.
            staleShown_ = true;
            showAgain(clsBar.EditID());
            return false;
        }
        // Box gives null when the field names no header box, so the row and field are passed along
        // to point at a grid cell instead.
        framework::FocusRefused(Box(result.field), &clsGrid, result.row, result.field);
        return false;
    }
    const int saved = static_cast<int>(result.id);
    // The form is not reloaded after a save, and an audit started next passes this stamp on as it
    // is, so the old one must be replaced here.
    editStamp_ = result.editStamp;
    // New rows get their stored ids here for the same reason, so that a later save can tell them
    // from lines not stored yet.
    framework::TakeStoredLineIds(clsGrid, value, result.lineIds);
    clsBar.EditID(saved);
    Box(n.codeField)->setText(result.number);
    proposedNo_ = result.number;
    // The document is already stored at this point. An error in here concerns only the list, tree
    // or lines, so it is reported and the save still counts as done.
    try {
        // A list that does not hold the new document lists that document alone.
        framework::StandOnDocument(rsHead, Conn, saved, [this](qint64 id) { return aloneSql(id); });
        framework::FollowTree(*ListBar1, rsHead, before, db.strfld, db.strIcon);
        rsLines.open(QStringLiteral("Select * from %1 Where RsID=? order by mPNo").arg(n.lines), Conn, {saved});
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    db.setInitRs(&rsHead);
    db.EditID = saved;
    // Seven digits, the same look the box's own format gives: 42 becomes 0000042. A longer id is
    // not cut.
    if (isNew) Box(QStringLiteral("id"))->setText(QStringLiteral("%1").arg(saved, 7, 10, QLatin1Char('0')));
    return true;
}

// Invalidating drops the cached sizes, and activating then lays the form out at once instead of at
// the next event. A minimised form is skipped.
void SettleDocForm::ArrangeControls() {
    if (isMinimized() || !layout()) return;
    layout()->invalidate();
    layout()->activate();
}

// Collects number, total, discount and paid from the rows up to the first one without an id. The
// question is asked whatever the comparison finds, so the user's answer decides, not the mismatch.
platform::MsgResult SettleDocForm::CheckLines() {
    std::vector<accounts::LineCells> lines;
    for (int r = 1; r < clsGrid.Rows() && !clsGrid.TextMatrix(r, 0).isEmpty(); ++r)
        lines.push_back({r, clsGrid.TextMatrix(r, 3), clsGrid.TextMatrix(r, 4), clsGrid.TextMatrix(r, 5),
                         clsGrid.TextMatrix(r, 6)});
    return platform::msgBox(accounts::MismatchedLines(lines) + QStringLiteral("\r\n是否继续审核!"),
                            platform::MsgIcon::Information, platform::MsgButtons::OkCancel, AppTitle);
}

// Takes a snapshot of texts, hidden boxes and hidden columns included, so that column positions
// match the grid's. Row 0, the headings, is left out, which makes grid row 1 the first entry.
accounts::SettlePrintout SettleDocForm::Printout() const {
    QHash<QString, QString> shown;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) shown.insert(it.key(), it.value()->Text());
    std::vector<QStringList> grid;
    for (int r = 1; r < clsGrid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < clsGrid.Cols(); ++c) row << clsGrid.TextMatrix(r, c);
        grid.push_back(row);
    }
    return accounts::BuildPrintout(kind_, ShopName, shown, grid);
}

// The column chooser comes first, and choosing nothing ends the job before a document is started.
// What is printed comes from the form, so unsaved changes appear too.
void SettleDocForm::SubPrint(bool toPrinter) {
    printing::clsPreview pv(this);
    // The chooser keeps its choices under this form's and grid's names.
    if (pv.SelPrintCol(*VsGridMx, true, true, true, true).isEmpty()) return;
    const accounts::SettlePrintout out = Printout();
    pv.docName(out.docName);
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(out.title, out.subTitle);
    // Bold and alignment are set back after the title so that they do not carry over to the header
    // texts.
    pv.VsView->fontBold = false;
    pv.VsView->textAlign = 0;
    for (const accounts::PrintText& text : out.header)
        pv.PrintText(static_cast<int>(text.x), static_cast<int>(text.y), text.text);
    const double bottom =
        pv.PrintTable(*VsGridMx, 10, pv.PaperWidth() - 5, out.tableTop, static_cast<int>(std::round(pv.PaperHeight() - 25)),
                      1, VsGridMx->rows() - 1, PrintTableHeight, static_cast<int>(std::round(PrintFontSize)),
                      PrintSelCols, true, 0, false);
    if (pv.Failed()) return;  // the table printer showed why
    // The footer hangs on what was printed above it: a table ending at 120.4 puts the remark at
    // 122, and if that ends at 130 the two signatures share the line at 132. A long remark thus
    // pushes them down.
    const double underRemark = pv.PrintText(10, static_cast<int>(std::round(bottom + 2)), out.remark);
    const int signatures = static_cast<int>(std::round(underRemark + 2));
    pv.PrintText(10, signatures, out.maker);
    pv.PrintText(100, signatures, out.auditor);
    if (!toPrinter) {
        pv.EndDoc();
    } else if (!pv.ToPrinter()) {
        Module1::ShowErr(pv.ErrorText());
    }
}

// Can only narrow the permission passed in, never grant it. Discount, paid and remark cells may be
// typed in, and only on a row with a line id while the document is being edited; the number and
// the total stay as imported.
void SettleDocForm::onEditQx(bool& edit) {
    const int row = clsGrid.Row(), col = clsGrid.Col();
    const QString key = clsGrid.colKey(col).toLower();
    const bool editable = key == QLatin1String("convertsum") || key == QLatin1String("realsum") ||
                          key == QLatin1String("remark");
    edit = edit && clsBar.Edited() && editable && row >= 1 && !clsGrid.TextMatrix(row, 0).isEmpty();
}

// Must run after whatever changes the editing state. It also disables the tree during editing, so
// that no other document can be chosen meanwhile.
void SettleDocForm::afterCommand() {
    QList<QWidget*> group;
    for (iTDB* box : iEdit) group << box;
    framework::MatchEditing(clsBar.Edited(), group, ListBar1, framework::TreeWhileEditing::Disabled, nullptr);
}

void SettleDocForm::OnButton(const QString& key) {
    ListBar1->setFocus();  // ends an edit in progress in a box or a cell
    const QString k = key.toLower();
    if (k == QLatin1String("new")) {
        newDoc();
    } else if (k == QLatin1String("edit")) {
        editDoc();
    } else if (k == QLatin1String("selitem")) {
        pickLines();
    } else if (k == QLatin1String("save")) {
        // ID 0 makes the save an insert. A failed save puts the toolbar back into editing so the
        // entries can be corrected, unless SaveDoc has already replaced them with the stored
        // document and its own state.
        if (SaveDoc(clsBar.EditID() == 0)) ShowDocState();
        else if (!staleShown_) clsBar.EnabledToolBar(1);
    } else if (k == QLatin1String("cancel")) {
        // An unsaved new document has nothing to return to and is cleared; an existing one is read
        // again, which drops the edits.
        if (clsBar.EditID() < 1) {
            ClearDoc();
            clsBar.EnabledToolBar(0);
        } else {
            showAgain(clsBar.EditID());
        }
    } else if (k == QLatin1String("del")) {
        deleteDoc();
    } else if (k == QLatin1String("apply") || k == QLatin1String("unapply")) {
        applyOrUnapply(k == QLatin1String("apply"));
    } else if (k == QLatin1String("find")) {
        std::unique_ptr<SettleFindDialog> dialog = k_.findDialog(this);
        platform::showModal(*dialog);
        // The dialog answers through the globals IsFind and FindSQL, so a search given up leaves
        // the list alone.
        if (IsFind) LoadDB(FindSQL);
    } else if (k == QLatin1String("first") || k == QLatin1String("prev") || k == QLatin1String("next") ||
               k == QLatin1String("last")) {
        if (rsHead.recordCount() == 0) return;
        if (k == QLatin1String("first")) rsHead.moveFirst();
        else if (k == QLatin1String("last")) rsHead.moveLast();
        else if (k == QLatin1String("prev")) {
            // Stepping back from the first row lands before the list, so the cursor returns to the
            // first row; moveNext below does the same at the end. The buttons thus stop at either
            // end.
            rsHead.movePrevious();
            if (rsHead.bof()) rsHead.moveFirst();
        } else {
            rsHead.moveNext();
            if (rsHead.eof()) rsHead.moveLast();
        }
        // The list read its rows earlier: the document is shown as stored now, and
        // one deleted elsewhere meanwhile is not found, so nothing is shown.
        showAgain(rsHead.value(QStringLiteral("ID")).toLongLong());
    }
    afterCommand();
}

// The party and the total come from the dialog through the Dlg globals. Nothing is stored until
// the save, and rsHead keeps standing on the earlier document.
void SettleDocForm::newDoc() {
    const accounts::SettleNames& n = accounts::Names(kind_);
    std::unique_ptr<SettleAddDialog> dialog = k_.addDialog(this);
    platform::showModal(*dialog);
    if (DlgCancel) {
        // The form stays as it was: a shown document in its browse state (the
        // toolbar forgot its ID when "new" was pressed), or no document.
        if (rsHead.isOpen() && rsHead.recordCount() > 0 && !rsHead.bof() && !rsHead.eof()) {
            clsBar.EditID(rsHead.value(QStringLiteral("ID")).toInt());
            ShowDocState();
        } else {
            clsBar.EnabledToolBar(0);
        }
        return;
    }
    // Clearing must precede the filling below. The document has no proposed number yet; the number
    // box receives the one the save returns.
    ClearDoc();
    proposedNo_.clear();
    clsBar.EnabledToolBar(1);
    clsBar.EditID(0);
    try {
        rsLines.open(QStringLiteral("Select * from %1 Where id=0").arg(n.lines), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    Box("MakeDate")->setText(Today("yyyy/MM/dd"));
    // IN is the state editDoc requires, so a saved document can be edited until it is audited.
    Box("mState")->setText(QStringLiteral("IN"));
    Box("MakeMan")->setText(CurUserName);
    // Both keys come from today's date, not from the document's date box. The tree sorts by them:
    // the year first, then year and month.
    Box("YDSort")->setText(Today("yyyy"));
    Box("MDSort")->setText(Today("yyyy-MM"));
    Box(n.partyField)->setText(DlgResult);
    Box(n.partyCodeField)->setText(DlgResultCode);
    Box("mTotalSum")->setText(DlgResultTotal);
    // The query's column names equal the names of the three bank boxes, which are all in iEdit.
    // SqlStr turns the supplier's name into a literal, so it must stay around any text put into
    // this statement.
    if (k_.bankFromSupplier) {
        QList<QWidget*> bank;
        for (iTDB* box : iEdit) bank << box;
        try {
            db.ImportCtrlDB(QStringLiteral("Select Bank,AccountName,BankAccount From BS_Supplier Where spName=") +
                                Module1::SqlStr(DlgResult),
                            bank);
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
    }
    // The grid is empty now, so this sets paid and discount to zero and works out the owed box
    // from the total alone.
    SumLines();
}

void SettleDocForm::editDoc() {
    const qint64 id = clsBar.EditID();
    // The edit begins from the document as stored now, with the stamp the save compares.
    showAgain(id);
    // showAgain sets the ID to 0 when the document is no longer stored, so a changed ID here means
    // it is gone.
    if (clsBar.EditID() != id) {
        Notice(stock::MsgDocMissing);
    } else if (Box(QStringLiteral("mState"))->Text().trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) != 0) {
        Notice(stock::MsgOnlyEntered);
    } else {
        clsBar.EnabledToolBar(1);
    }
}

void SettleDocForm::pickLines() {
    const accounts::SettleNames& n = accounts::Names(kind_);
    // The ids already in the grid go into the pick query, so it can take account of documents that
    // have a line here.
    const std::vector<qint64> listed = accounts::WholeIds(clsGrid.GetColValues(2, QString(), 0));
    FrmResult pick(this);
    pick.CheckBoxes(true);
    pick.SelectedIsChar(false);
    pick.ColHeaders(QString::fromUtf8(k_.pickHeaders));
    // Set before the list opens, so that closing it without a choice counts as a cancel and
    // DlgResult is not read.
    DlgCancel = true;
    pick.LoadDB(accounts::PickSql(kind_, Box(n.partyField)->Text(), listed));
    if (DlgCancel) return;
    ImportLines(DlgResult);
}

void SettleDocForm::deleteDoc() {
    const qint64 id = clsBar.EditID();
    try {
        const accounts::SettleResult r = accounts::DeleteSettleDoc(Conn, kind_, id);
        if (!r) {
            Notice(r.message);
            return;
        }
        // The tree node is found through the row rsHead still stands on, so it has to go before
        // the requery moves the cursor. A refusal returns earlier and leaves the form as it was.
        ListBar1->DelNode(rsHead);
        rsHead.requery();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    clsBar.EnabledToolBar(0);
    clsBar.ActiveRs(&rsHead);
    ClearDoc();
    clsBar.EditID(0);
}

void SettleDocForm::applyOrUnapply(bool isApply) {
    const accounts::SettleNames& n = accounts::Names(kind_);
    const qint64 id = clsBar.EditID();
    // Only the audit of a payment passes through the line check; its user then answers two
    // questions, and declining either one leaves the database untouched.
    if (isApply && k_.checkLinesBeforeAudit && CheckLines() != platform::MsgResult::Ok) return;
    const QString question = QString::fromUtf8(isApply ? k_.auditQuestion : k_.unauditQuestion);
    if (!Confirm(question)) return;
    try {
        // The audit gets the stamp of the document as shown, so a change made since can be
        // noticed; the un-audit takes only the id.
        const accounts::SettleResult r =
            isApply ? accounts::ApplySettlement(Conn, kind_, id, QDate::currentDate(), CurUserName, editStamp_)
                    : accounts::UnapplySettlement(Conn, kind_, id);
        if (!r) {
            Notice(r.message);
        } else {
            Notice(isApply ? QStringLiteral("审核成功!") : QStringLiteral("反审成功!"), n.caption);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Shown again as stored: the outcome, or what another workstation did meanwhile.
    showAgain(id);
}

// Reads the document afresh and returns whether it is now shown. The binder is attached again
// after StandOnDocument, because LoadData fills the boxes through it.
bool SettleDocForm::showAgain(qint64 id) {
    try {
        // A list that does not hold the document lists that document alone.
        framework::StandOnDocument(rsHead, Conn, id, [this](qint64 docId) { return aloneSql(docId); });
        db.setInitRs(&rsHead);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // After a failed read the list still stands where it stood.
    const bool found = rsHead.isOpen() && !rsHead.bof() && !rsHead.eof() &&
                       rsHead.value(QStringLiteral("ID")).toLongLong() == id;
    // An open list is not proof enough: the row it stands on must carry the requested ID,
    // otherwise a neighbouring document would be shown in its place.
    if (!found) {
        clsBar.EnabledToolBar(0);
        clsBar.EditID(0);
        ClearDoc();
        return false;
    }
    LoadData();
    return found;
}
