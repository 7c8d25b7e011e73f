/*
 * Builds the query dialog from a table of box settings and turns the filled boxes into a condition
 * through db_. The answer leaves by the globals IsFind and FindSQL, which the constructor resets
 * and OK sets, so the caller reads them after the dialog has closed. The drop-down lists come from
 * SH_Stock: names are loaded at the start, a change of name refills the specs, and a change of
 * spec refills the colours.
 */
#include "stock/FrmSHStockFind.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FrmSHStockFind::FrmSHStockFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSHStockFind"));
    setWindowTitle(QStringLiteral("查询"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // One box's settings. The table is indexed by the box's fixed number, which iTDB1_Change also
    // relies on, and not by its place on the screen.
    struct BoxSpec {
        const char* field;
        const char* caption;
        int kind;
        int type;
        int findStyle;
    };
    // Index order of the boxes: 0 品名, 1 颜色, 2 规格, 3 幅宽, 4 密度, 5 成份, 6 缸号, 7 细码.
    const BoxSpec specs[] = {
        {"mName", "品名:", iTDB::DropDown, iTDB::TextValue, 1}, {"mColor", "颜色:", iTDB::DropDown, iTDB::TextValue, 1},
        {"mSpec", "规格:", iTDB::DropDown, iTDB::TextValue, 1}, {"mWide", "幅宽:", iTDB::TextBox, iTDB::NumberValue, 2},
        {"MDNo", "密度:", iTDB::TextBox, iTDB::TextValue, 1},   {"CFNo", "成份:", iTDB::TextBox, iTDB::TextValue, 1},
        {"GHNo", "缸号:", iTDB::TextBox, iTDB::TextValue, 1},   {"SMNum", "细码:", iTDB::TextBox, iTDB::NumberValue, 2},
    };
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    // Left column 品名, 规格, 颜色, 缸号; right column 幅宽, 密度, 成份, 细码. The
    // boxes are created in that reading order, so the find condition follows it.
    const int order[] = {0, 3, 2, 4, 1, 5, 6, 7};
    // Sized before the loop because the boxes are stored out of order: the second pass already
    // writes index 3.
    iTDB1.resize(8);
    for (int n = 0; n < 8; ++n) {
        // n is the place on the screen and i the box's number. For n = 4, i is 1, so the colour
        // box goes to row 2, column 0 and is still stored as iTDB1[1].
        const int i = order[n];
        auto* box = new iTDB(frame);
        box->setObjectName(QStringLiteral("iTDB1_%1").arg(i));
        box->setFName(QString::fromLatin1(specs[i].field));
        box->setCaption(QString::fromUtf8(specs[i].caption));
        box->setiType(specs[i].kind);
        box->setFType(specs[i].type);
        box->setfindstyle(specs[i].findStyle);
        box->setLinkCode(1);
        box->setIsSave(false);
        iTDB1[i] = box;
        grid->addWidget(box, n / 2, n % 2);
    }
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(460, 190)));

    connect(Command1, &QPushButton::clicked, this, &FrmSHStockFind::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSHStockFind::Command2_Click);

    db_.setInitForm(this);
    // Reset before the dialog is shown, so that closing it without OK cannot bring back the
    // condition of an earlier find.
    IsFind = false;
    FindSQL.clear();
    // A failed query is shown and construction goes on, so the dialog still opens.
    try {
        ModSub::FillCombo(iTDB1[0], QStringLiteral("Select Distinct mName From SH_Stock Order by mName"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // The fine code box is hidden rather than left out, so the indexes 0 to 7 and Box() work the
    // same under either setting.
    iTDB1[7]->setVisible(!SMIsTotal);
    // Only name and spec have a list depending on them. Connecting after the first fill keeps that
    // fill from running the handler.
    for (int i : {0, 2})
        connect(iTDB1[i], &iTDB::Change, this, [this, i] { iTDB1_Change(i); });
}

// No null check is needed in the loop, since the constructor's order covers each index from 0 to 7
// once.
iTDB* FrmSHStockFind::Box(const QString& field) const {
    for (iTDB* box : iTDB1)
        if (box->FName().compare(field, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

// Errors are caught here because an exception must not escape from a slot into Qt's event loop.
void FrmSHStockFind::iTDB1_Change(int index) {
    try {
        if (index == 0) {
            ModSub::FillCombo(iTDB1[2], QStringLiteral("Select Distinct mSpec From SH_Stock Where mName=? Order by mSpec"),
                              {iTDB1[0]->Text()});
        } else if (index == 2) {
            // Needs the name as well as the spec, since the same spec text may occur under several
            // names.
            ModSub::FillCombo(iTDB1[1],
                              QStringLiteral("Select Distinct mColor From SH_Stock Where mName=? and mSpec=? "
                                             "Order by mColor"),
                              {iTDB1[0]->Text(), iTDB1[2]->Text()});
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// Both globals are set before accept() ends the dialog, because the caller tests IsFind as soon as
// the modal call returns.
void FrmSHStockFind::Command1_Click() {
    FindSQL = db_.GetFormSQL();
    IsFind = true;
    accept();
}

void FrmSHStockFind::Command2_Click() { reject(); }
