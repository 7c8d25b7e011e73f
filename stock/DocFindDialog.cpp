/*
 * Builds the search dialog for purchases and deliveries from one constructor and turns its boxes
 * into a search condition. The document's spec supplies the names that differ, and boxes_ keeps
 * every box under its element number, by which Values finds it again. OK passes Values through
 * stock::FindCondition into FindSQL and sets IsFind; the search itself is left to whoever reads
 * these two after the dialog closes. The constructor resets both, so they hold no result until OK
 * is pressed.
 */
#include "stock/DocFindDialog.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/GridPattern.h"
#include "platform/iTDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

void stock::ShowAsDocNumber(iTDB* box) {
    box->setShowFormat(QStringLiteral("00000000"));
    // The box is also the connection's context, so the handler goes when the box does. Only the
    // trimmed text is tested and formatted: " 12 " becomes 00000012, while an empty box or "12a"
    // fails the pattern and is left alone.
    QObject::connect(box, &iTDB::LostFocus, box, [box] {
        const QString typed = box->Text().trimmed();
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (digits.match(typed).hasMatch()) box->setText(platform::formatText(typed, box->ShowFormat()));
    });
}

// Any kind other than Purchase gets the delivery dialog. Without a parent the caller owns the
// result; with one, Qt deletes it along with the parent.
DocFindDialog* DocFindDialog::Create(stock::DocKind kind, QWidget* parent) {
    if (kind == stock::DocKind::Purchase) return new FrmINStockFind(parent);
    return new FrmOUTStockFind(parent);
}

// spec_ is a reference, so the object stock::Spec returns must outlive the dialog.
DocFindDialog::DocFindDialog(stock::DocKind kind, QWidget* parent) : QDialog(parent), spec_(stock::Spec(kind)) {
    const bool delivery = spec_.delivery();
    setObjectName(spec_.findFormName);
    setWindowTitle(delivery ? QStringLiteral("查询送货单") : QStringLiteral("查询进货单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    IsFind = false;
    FindSQL.clear();

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    // Here `kind` is the sort of input box and hides the constructor's parameter of the same name.
    // The number n must be unique within one dialog: a second box under the same number would
    // replace the first in boxes_ though both stay on the screen.
    const auto add = [&](int n, const QString& caption, const QString& field, int kind, int type, int row,
                         int column, int span = 1) {
        auto* box = new iTDB(frame);
        box->setObjectName(QStringLiteral("iTDB1_%1").arg(n));
        box->setCaption(caption);
        box->setCaptionWidth(64);
        box->setFName(field);
        box->setiType(kind);
        box->setFType(type);
        boxes_[n] = box;
        grid->addWidget(box, row, column, 1, span);
        return box;
    };
    add(0, QStringLiteral("订 单 号:"), QStringLiteral("mPNo"), iTDB::TextBox, iTDB::TextValue, 0, 0);
    iTDB* number = add(1, QStringLiteral("NO.:"), QStringLiteral("ID"), iTDB::TextBox, iTDB::TextValue, 0, 1);
    stock::ShowAsDocNumber(number);
    iTDB* party = add(2, spec_.partyCaption, spec_.partyField, iTDB::DropDown, iTDB::TextValue, 1, 0);
    if (delivery) add(5, QStringLiteral("送货人:"), QStringLiteral("OutMan"), iTDB::DropDown, iTDB::TextValue, 1, 1);
    add(9, QStringLiteral("制单日期:"), QStringLiteral("MakeDate"), iTDB::DateBox, iTDB::DateValue, 2, 0);
    add(3, QStringLiteral("至"), QStringLiteral("MakeDate"), iTDB::DateBox, iTDB::DateValue, 2, 1);
    // Boxes 7 and 4 hold the second date range of either kind; only the field and the caption
    // change, so Values can read them without asking which document it is.
    const QString second = delivery ? QStringLiteral("OutDate") : QStringLiteral("AuditingDate");
    add(7, delivery ? QStringLiteral("送货日期:") : QStringLiteral("审核日期:"), second, iTDB::DateBox,
        iTDB::DateValue, 3, 0);
    add(4, QStringLiteral("至"), second, iTDB::DateBox, iTDB::DateValue, 3, 1);
    // The state box is 6 on a delivery because 5 is the deliverer there. Values makes the same
    // choice, so the two must change together.
    iTDB* state = add(delivery ? 6 : 5, QStringLiteral("审核状态:"), QStringLiteral("mState"), iTDB::DropDown,
                      iTDB::TextValue, 4, 0);

    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &DocFindDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DocFindDialog::Command2_Click);

    // Dates preset to last month's first day and today, then emptied: the
    // dialog opens without a date condition.
    const QDate today = QDate::currentDate();
    for (int n : {9, 7}) boxes_[n]->setText(Module1::FirstDayOfMonth(today, 1).toString(QStringLiteral("yyyy/MM/dd")));
    for (int n : {3, 4}) boxes_[n]->setText(today.toString(QStringLiteral("yyyy/MM/dd")));
    for (int n : {9, 7, 3, 4}) boxes_[n]->setText(QString());

    // With a list-only box the text is one of these three entries, which the exact comparison in
    // Values relies on. The captions in the show rule must therefore match the entries letter for
    // letter.
    state->setComboStyle(iTDB::ListOnly);
    state->AddItem(QStringLiteral("<全部>"));
    state->AddItem(delivery ? QStringLiteral("未出库") : QStringLiteral("未审核"));
    state->AddItem(delivery ? QStringLiteral("已出库") : QStringLiteral("已审核"));
    state->setShowRule(delivery ? QStringLiteral("IN|未出库;AO|已出库") : QStringLiteral("IN|未审核;AO|已审核"));
    state->setListIndex(0);
    // A database failure is shown and caught here, so the constructor still finishes and the
    // dialog opens with its other boxes usable.
    try {
        ModSub::FillCombo(party, QStringLiteral("Select distinct %1 From %2 Order by %1").arg(spec_.partyField,
                                                                                            spec_.header));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

DocFindDialog::~DocFindDialog() = default;

// Gives null for a number this kind of dialog does not have, such as 6 on a purchase.
iTDB* DocFindDialog::iTDB1(int n) const { return boxes_.value(n, nullptr); }

// Reads the boxes by the numbers given in the constructor. The lookups are unchecked, so box 5 is
// read as the deliverer only on a delivery; on a purchase it is the state.
stock::DocFind DocFindDialog::Values() const {
    stock::DocFind f;
    f.number = boxes_[0]->Text();
    f.id = boxes_[1]->Text();
    f.party = boxes_[2]->Text();
    if (spec_.delivery()) f.deliverer = boxes_[5]->Text();
    f.madeFrom = Module1::ParseDate(boxes_[9]->Text());
    f.madeTo = Module1::ParseDate(boxes_[3]->Text());
    f.secondFrom = Module1::ParseDate(boxes_[7]->Text());
    f.secondTo = Module1::ParseDate(boxes_[4]->Text());
    const iTDB* state = boxes_[spec_.delivery() ? 6 : 5];
    const QString shown = state->Text();
    // Turns the shown caption back into its stored code by way of the show rule: with
    // "IN|未审核;AO|已审核", 已审核 gives AO. <全部> stands in no pair, so f.state keeps its initial value.
    for (const QString& pair : state->ShowRule().split(u';'))
        if (pair.section(u'|', 1) == shown) f.state = pair.section(u'|', 0, 0);
    return f;
}

void DocFindDialog::Command1_Click() {
    // The results are set before accept(), which closes the dialog and lets the opener go on to
    // read them.
    FindSQL = stock::FindCondition(spec_, Values());
    IsFind = true;
    accept();
}

// The close box does not come through here; it relies on the reset in the constructor.
void DocFindDialog::Command2_Click() {
    IsFind = false;
    FindSQL.clear();
    reject();
}
