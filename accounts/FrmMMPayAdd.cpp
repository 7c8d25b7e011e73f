/*
 * Builds the dialogs that start a payment or a receipt from one class, with the SettleKind passed
 * to the constructor choosing captions, field names, list columns and width. The constructor fills
 * the party box from OpenPartiesSql. A pick there runs PartyPicked, which puts the code into a
 * hidden box, the total into a locked one and the open documents into ListView1. Command1_Click
 * copies the three boxes into the DlgResult variables, which are not members of the dialog, so a
 * caller can read them once it has closed.
 */
#include "accounts/FrmMMPayAdd.h"

#include "accounts/SettleDocs.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
bool IsPay(accounts::SettleKind kind) { return kind == accounts::SettleKind::Payment; }
// Twips of the form's design, as pixels on a screen of 96 dots per inch.
int Px(int twips) { return twips / 15; }
}  // namespace

SettleAddDialog::SettleAddDialog(accounts::SettleKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    const bool pay = IsPay(kind);
    setObjectName(pay ? QStringLiteral("FrmMMPayAdd") : QStringLiteral("FrmMMRecAdd"));
    setWindowTitle(pay ? QStringLiteral("新建付款单") : QStringLiteral("新建收款单"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Each row pairs a field name with a caption for the box of the same index, so the rows must
    // stay in the order party, code, total that the rest of the class relies on.
    const char* fields[3][2] = {{pay ? "spName" : "CusName", pay ? "  供应商:" : "客户名称:"},
                                {pay ? "spCode" : "CusCode", "编号:"},
                                {"mTotalSum", pay ? "应付总额(RMB):" : "应收总额(RMB):"}};
    for (int i = 0; i < 3; ++i) {
        iTDB1[i] = new iTDB(this);
        iTDB1[i]->setObjectName(QStringLiteral("iTDB1_%1").arg(i));
        iTDB1[i]->setFName(QString::fromLatin1(fields[i][0]));
        iTDB1[i]->setCaption(QString::fromUtf8(fields[i][1]));
        if (i > 0) iTDB1[i]->setFType(iTDB::NumberValue);
    }
    iTDB1[0]->setiType(iTDB::DropDown);
    iTDB1[1]->setVisible(false);
    iTDB1[2]->setLocked(true);
    iTDB1[2]->editor()->setStyleSheet(QStringLiteral("background-color: #C0D0FF;"));  // light blue: computed

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAlternatingRowColors(true);
    // Px divides whole numbers by 15: 11055 twips make 737 pixels for a payment, 9495 make 633 for
    // a receipt, and the height is 249 for both.
    ListView1->setFixedSize(Px(pay ? 11055 : 9495), Px(3735));
    // Widths in pixels: the design's 1440 and 1200 twips.
    const QString headers =
        pay ? QStringLiteral("入库单号,mPNo,c,96|入库日期,AuditingDate,d,96|合计金额,mTotal,n,96|"
                             "折扣金额,mConvertSum,n,80|已付金额,mPaySum,n,80|应付金额,mRealSum,n,96")
            : QStringLiteral("出货单号,mPNo,c,96|出货日期,ApplyDate,d,96|合计金额,mTotal,n,96|"
                             "已收金额,mRecSum,n,96|折让金额,mConvertSum,n,80|应收金额,mRealSum,n,80");
    // The fields named in the headers are columns OpenDocsSql selects for the same kind, so a
    // renamed column has to change in both places.
    clsDb::SetListViewHeaders(ListView1, headers);

    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* top = new QHBoxLayout;
    top->addWidget(iTDB1[0], 1);
    top->addSpacing(40);
    top->addWidget(iTDB1[2], 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
    layout->addWidget(iTDB1[1]);

    connect(iTDB1[0], &iTDB::Click, this, &SettleAddDialog::PartyPicked);
    connect(Command1, &QPushButton::clicked, this, &SettleAddDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SettleAddDialog::Command2_Click);

    // Closing by the title bar or Command2 never touches this again, so it still reads true
    // afterwards. DlgResultCode and DlgResultTotal are not cleared here and mean something only
    // when DlgCancel is false.
    DlgCancel = true;
    DlgResult.clear();
    try {
        ModSub::FillCombo(iTDB1[0], accounts::OpenPartiesSql(kind));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Taken last, when the layout holds its widgets, because sizeHint depends on them.
    setFixedSize(sizeHint());
}

void SettleAddDialog::PartyPicked() {
    const QString party = iTDB1[0]->Text();
    try {
        // Code, total and list come from separate queries on the same party text, so all three
        // describe one party once the block has run through.
        iTDB1[1]->setText(accounts::PartyCode(kind_, party));
        iTDB1[2]->setText(accounts::OpenTotalText(kind_, party));
        const accounts::BoundSql docs = accounts::OpenDocsSql(kind_, party);
        platform::Recordset rs;
        rs.open(docs.sql, Conn, docs.params);
        ListView1->clear();
        clsDb::LoadListView(&rs, ListView1);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void SettleAddDialog::Command1_Click() {
    if (iTDB1[0]->Text().trimmed().isEmpty()) {
        platform::msgBox(IsPay(kind_) ? QStringLiteral("请选择供应商!") : QStringLiteral("请选择客户名称!"),
                         platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        iTDB1[0]->SetFocus();
        return;
    }
    // The party goes out as the box holds it; trimming serves just the empty test above.
    DlgResult = iTDB1[0]->Text();
    DlgResultCode = iTDB1[1]->Text();
    DlgResultTotal = iTDB1[2]->Text();
    DlgCancel = false;
    accept();
}

void SettleAddDialog::Command2_Click() { reject(); }
