/*
 * Asks for a class and part of a name and turns the filled boxes into an SQL condition. The result
 * travels in the globals IsFind and FindSQL: the constructor resets both and OK sets them, so the
 * caller reads them after the dialog has closed.
 */
#include "masterdata/FrmBMaterialFind.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// 15 twips make one pixel at 96 dpi.
constexpr int twips(int t) { return t / 15; }
}  // namespace

FrmBMaterialFind::FrmBMaterialFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBMaterialFind"));
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Gives 244 + 40 = 284 by 140 + 20 = 160 pixels.
    setFixedSize(twips(3660) + 40, twips(2100) + 20);

    txtSort = new iTDB(this);
    txtSort->setObjectName(QStringLiteral("txtSort"));
    txtSort->setCaption(QStringLiteral("类    型:"));
    txtSort->setiType(iTDB::DropDown);
    txtSort->setFName(QStringLiteral("mSort"));
    txtSort->setfindstyle(2);  // =
    txtSort->setLinkCode(1);
    txtName = new iTDB(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setCaption(QStringLiteral("品    名:"));
    txtName->setFName(QStringLiteral("mName"));
    txtName->setfindstyle(1);  // like
    txtName->setLinkCode(1);

    cmdOK = new QPushButton(QStringLiteral("确定(&OK)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtSort);
    layout->addWidget(txtName);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &FrmBMaterialFind::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmBMaterialFind::cmdCancel_Click);

    try {
        // Offers the classes that fabrics in BS_Material already use. If the query fails, the
        // error is shown and the dialog still opens.
        ModSub::FillCombo(txtSort, QStringLiteral("Select Distinct mSort From BS_Material Order by mSort"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    db_.setInitForm(this);
    // Drops the result of an earlier search, so that Cancel or the close button does not repeat
    // it.
    IsFind = false;
    FindSQL.clear();
}

// Stores the condition before closing. If it is empty, the fabric list loads without a Where and
// shows everything.
void FrmBMaterialFind::cmdOK_Click() {
    FindSQL = db_.GetFormSQL();
    IsFind = true;
    accept();
}

void FrmBMaterialFind::cmdCancel_Click() { reject(); }
