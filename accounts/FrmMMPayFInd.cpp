/*
 * Builds the find dialogs of payments and receipts and turns their boxes into one SQL condition.
 * The constructor takes table and field names from accounts::Names, so one class serves both
 * kinds, and lists the condition boxes in order_. Command1_Click has Condition walk that list,
 * stores the text in FindSQL and sets IsFind, both of which are not members of the dialog. Most of
 * the condition text comes from clsDb::GetSQL; text holding LIKE wildcards is built here instead,
 * so that it is matched literally.
 */
#include "accounts/FrmMMPayFInd.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The findStyle number is passed on to the box and read again in Condition, where 1 on a text box
// marks a LIKE search. In the constructor 6 goes with the boxes a date range starts from and 7
// with those it ends at.
iTDB* Box(QWidget* parent, const QString& name, const QString& field, int type, int input, int findStyle,
          const QString& caption) {
    auto* box = new iTDB(parent);
    box->setObjectName(name);
    box->setFName(field);
    box->setFType(type);
    box->setiType(input);
    box->setfindstyle(findStyle);
    box->setCaption(caption);
    box->setCaptionWidth(72);
    return box;
}

// A text matched with LIKE: "%" and "_" typed by the user stand for themselves.
QString LikeCondition(const QString& field, const QString& value) {
    // The backslash has to be doubled first; done later, it would also double the backslashes just
    // put before "%" and "_". Typing 50%_a gives the pattern %50\%\_a%, which finds that exact
    // text anywhere in the field.
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return field + QStringLiteral(" like ") + Module1::SqlStr(u'%' + escaped + u'%') + QStringLiteral(" escape '\\'");
}

}  // namespace

SettleFindDialog::SettleFindDialog(accounts::SettleKind kind, QWidget* parent) : QDialog(parent) {
    const bool pay = kind == accounts::SettleKind::Payment;
    const accounts::SettleNames& n = accounts::Names(kind);
    setObjectName(pay ? QStringLiteral("FrmMMPayFInd") : QStringLiteral("FrmMMRecFInd"));
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(this);
    iTDB1[0] = Box(frame, "iTDB1_0", n.codeField, iTDB::TextValue, iTDB::TextBox, 1,
                   pay ? QStringLiteral("付款单号:") : QStringLiteral("收款单号:"));
    iEdit[2] = Box(frame, "iEdit_2", n.dateField, iTDB::DateValue, iTDB::DateBox, 6,
                   pay ? QStringLiteral("付款日期:") : QStringLiteral("收款日期:"));
    iTDB1[3] = Box(frame, "iTDB1_3", n.partyField, iTDB::TextValue, iTDB::DropDown, 1,
                   pay ? QStringLiteral(" 供应商:") : QStringLiteral(" 客户:  "));
    iEdit[4] = Box(frame, "iEdit_4", "Dealer", iTDB::TextValue, iTDB::TextBox, 1, QStringLiteral("经 手 人:"));
    ApplyDate = Box(frame, "ApplyDate", "ApplyDate", iTDB::DateValue, iTDB::DateBox, 6, QStringLiteral("审核日期:"));
    iEdit[0] = Box(frame, "iEdit_0", n.dateField, iTDB::DateValue, iTDB::DateBox, 7, QStringLiteral("至:"));
    ApplyDate2 = Box(frame, "ApplyDate2", "ApplyDate", iTDB::DateValue, iTDB::DateBox, 7, QStringLiteral("至:"));
    iTDB1[1] = Box(frame, "iTDB1_1", "ID", iTDB::NumberValue, iTDB::TextBox, 2, QStringLiteral("No.:"));
    iEdit[3] = Box(frame, "iEdit_3", "mState", iTDB::TextValue, iTDB::DropDown, 2, QStringLiteral("审核状态:"));
    // Condition reads the boxes through this list alone, so a new box has no effect on the search
    // until it is added here. The order also fixes the order of the terms in FindSQL.
    order_ = {iTDB1[0], iEdit[2], iTDB1[3], iEdit[4], ApplyDate, iEdit[0], ApplyDate2, iTDB1[1], iEdit[3]};

    // Two columns of five rows: the number, handler, dates from and the state on
    // the left; No., party and the dates to on the right.
    auto* grid = new QGridLayout(frame);
    grid->addWidget(iTDB1[0], 0, 0), grid->addWidget(iTDB1[1], 0, 1);
    grid->addWidget(iEdit[4], 1, 0), grid->addWidget(iTDB1[3], 1, 1);
    grid->addWidget(iEdit[2], 2, 0), grid->addWidget(iEdit[0], 2, 1);
    grid->addWidget(ApplyDate, 3, 0), grid->addWidget(ApplyDate2, 3, 1);
    grid->addWidget(iEdit[3], 4, 0);

    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &SettleFindDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SettleFindDialog::Command2_Click);

    try {
        // The choices are parties that occur in stored headers of this kind, so a party without a
        // payment or receipt is not offered. A database error is shown and leaves the dialog
        // usable without them.
        ModSub::FillCombo(iTDB1[3], QStringLiteral("select distinct %1 from %2 where %1 is not null order by %1")
                                        .arg(n.partyField, n.header));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    for (const char* state : {"<全部>", "未审核", "已审核"}) iEdit[3]->AddItem(QString::fromUtf8(state));
    // The rule pairs the stored state with the text shown, IN with 未审核 and AO with 已审核. Its texts
    // must match the items added above.
    iEdit[3]->setShowRule(QStringLiteral("IN|未审核;AO|已审核"));
    iEdit[3]->setComboStyle(iTDB::ListOnly);
    iEdit[3]->setListIndex(0);
    // The date boxes offer a sensible date once ticked but start without one.
    const QDate today = QDate::currentDate();
    for (iTDB* from : {iEdit[2], ApplyDate}) {
        from->setText(Module1::FirstDayOfMonth(today, 1).toString(QStringLiteral("yyyy/MM/dd")));
        from->setText(QString());
    }
    for (iTDB* to : {iEdit[0], ApplyDate2}) {
        to->setText(today.toString(QStringLiteral("yyyy/MM/dd")));
        to->setText(QString());
    }
    // Condition calls GetSQL on this object, so it has to exist before OK can be pressed. It has
    // no parent to free it; the destructor does.
    db_ = new clsDb;
    db_->setInitForm(this);
    // Reset here so that closing without OK leaves IsFind false and FindSQL empty, whatever an
    // earlier search stored.
    IsFind = false;
    FindSQL.clear();
    setFixedSize(sizeHint());
}

SettleFindDialog::~SettleFindDialog() { delete db_; }

QString SettleFindDialog::Condition() const {
    QStringList parts;
    for (const iTDB* box : order_) {
        const QString value = box->Text().trimmed();
        // Number, party and handler pass this test. The state box fails it through its find style
        // of 2 and its show rule, and the date and No. boxes through their type.
        const bool isLike = box->FType() == iTDB::TextValue && box->findstyle() == 1 && box->ShowRule().isEmpty();
        QString condition;
        if (isLike && !value.isEmpty() && value != QLatin1String("<全部>") &&
            (value.contains(u'%') || value.contains(u'_') || value.contains(u'\\')))
            condition = LikeCondition(box->FName(), box->Text());
        else
            condition = db_->GetSQL(box);
        // Boxes without a condition are left out, so the join never produces a stray "and"; two
        // filled boxes give "A and B", none gives an empty text.
        if (!condition.isEmpty()) parts << condition;
    }
    return parts.join(QStringLiteral(" and "));
}

void SettleFindDialog::Command1_Click() {
    FindSQL = Condition();
    // Set even when FindSQL is empty: the caller can then tell a search for everything from a
    // cancelled dialog.
    IsFind = true;
    accept();
}

void SettleFindDialog::Command2_Click() { reject(); }
