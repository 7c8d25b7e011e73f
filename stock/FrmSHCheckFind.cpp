/*
 * Asks for filters on the stock checks and turns them into a condition that can follow Where. Each
 * box carries its field and a find style; on OK, db_.GetFormSQL joins the filled boxes and
 * Command1_Click adds the state. The result leaves through the globals FindSQL and IsFind. The
 * constructor resets both, so cancelling or closing the window leaves IsFind false, and the caller
 * must test it before using FindSQL.
 */
#include "stock/FrmSHCheckFind.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"
#include "stock/DocFindDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Fifteen twips to a pixel, in whole numbers: 5400 by 3030 becomes 360 by 202.
constexpr int twips(int t) { return t / 15; }

// The find style sets how a filled box compares; the calls below use 2 for equality, 6 for from
// and 7 for to.
iTDB* box(QWidget* parent, const char* name, const char* field, const char* caption, int kind, int type,
          int findStyle) {
    auto* b = new iTDB(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFName(QString::fromLatin1(field));
    b->setCaption(QString::fromUtf8(caption));
    b->setiType(kind);
    b->setFType(type);
    b->setfindstyle(findStyle);
    b->setLinkCode(1);
    b->setIsSave(false);
    return b;
}
}  // namespace

FrmSHCheckFind::FrmSHCheckFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSHCheckFind"));
    setWindowTitle(QStringLiteral("查询"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Number and checker compare for equality; the dates from and to, inclusive.
    txtID = box(this, "txtID", "ID", "NO.:", iTDB::TextBox, iTDB::NumberValue, 2);
    stock::ShowAsDocNumber(txtID);
    txtCheckMan = box(this, "txtCheckMan", "CheckMan", "盘点人:", iTDB::DropDown, iTDB::TextValue, 2);
    // The state is compared by its code here: "<全部>" adds nothing.
    txtState = box(this, "txtState", "", "审核状态:", iTDB::DropDown, iTDB::TextValue, 0);
    txtState->setComboStyle(iTDB::ListOnly);
    // The order matters, because Command1_Click goes by index: 1 becomes IN and 2 becomes AO.
    for (const char* item : {"<全部>", "未审核", "已审核"}) txtState->AddItem(QString::fromUtf8(item));
    txtState->setListIndex(0);
    txtMakeFrom = box(this, "txtMakeFrom", "MakeDate", "制单日期:", iTDB::DateBox, iTDB::DateValue, 6);
    txtMakeTo = box(this, "txtMakeTo", "MakeDate", "至", iTDB::DateBox, iTDB::DateValue, 7);
    txtCheckFrom = box(this, "txtCheckFrom", "CheckDate", "盘点日期:", iTDB::DateBox, iTDB::DateValue, 6);
    txtCheckTo = box(this, "txtCheckTo", "CheckDate", "至", iTDB::DateBox, iTDB::DateValue, 7);
    // Emptied so that a date limits the search only when the user enters one.
    for (iTDB* date : {txtMakeFrom, txtMakeTo, txtCheckFrom, txtCheckTo}) date->setText(QString());

    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* grid = new QGridLayout;
    grid->addWidget(txtID, 0, 0);
    grid->addWidget(txtCheckMan, 0, 1);
    grid->addWidget(txtState, 1, 0);
    grid->addWidget(txtMakeFrom, 2, 0);
    grid->addWidget(txtMakeTo, 2, 1);
    grid->addWidget(txtCheckFrom, 3, 0);
    grid->addWidget(txtCheckTo, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(twips(5400), twips(3030));

    connect(Command1, &QPushButton::clicked, this, &FrmSHCheckFind::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSHCheckFind::Command2_Click);

    db_.setInitForm(this);
    IsFind = false;
    FindSQL.clear();
    // If the names cannot be read, the error is shown and the dialog still opens without them.
    try {
        ModSub::FillCombo(txtCheckMan, QStringLiteral("Select Distinct CheckMan From SH_Check Where CheckMan<>'' "
                                                      "Order by CheckMan"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// The state is joined with "and" only when other boxes gave a condition; alone it is just
// mState='IN' or mState='AO'. With nothing chosen, FindSQL stays empty, which the list of checks
// takes as no filter.
void FrmSHCheckFind::Command1_Click() {
    QString sql = db_.GetFormSQL();
    const int state = txtState->ListIndex();
    if (state == 1 || state == 2) {
        if (!sql.isEmpty()) sql += QStringLiteral(" and ");
        sql += state == 1 ? QStringLiteral("mState='IN'") : QStringLiteral("mState='AO'");
    }
    FindSQL = sql;
    IsFind = true;
    accept();
}

void FrmSHCheckFind::Command2_Click() { reject(); }
