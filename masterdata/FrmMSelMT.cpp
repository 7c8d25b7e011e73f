/*
 * Searches BS_Material and lets the user tick rows of the result. cmdFind_Click has SearchSQL turn
 * the filled boxes into a query, fills ListView1 with it and gives each row a check box;
 * chkAll_Click and cmdOK_Click then work on those check states. The outcome leaves through the
 * shared DlgResult and DlgCancel, which the constructor resets, so a caller reads them after this
 * dialog has closed and before it builds the next one that uses them.
 */
#include "masterdata/FrmMSelMT.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/iTDB.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Screen units of 1/1440 inch to pixels at 96 dpi, 15 to the pixel: 9510 by 5355 gives a window of
// 634 by 357.
constexpr int twips(int t) { return t / 15; }

void notice(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

iTDB* searchBox(QWidget* parent, const char* name, const QString& caption, const QString& field) {
    auto* box = new iTDB(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCaption(caption);
    box->setFName(field);
    box->setfindstyle(1);  // like
    box->setLinkCode(1);   // and
    return box;
}

}  // namespace

FrmMSelMT::FrmMSelMT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmMSelMT"));
    setWindowTitle(QStringLiteral("选择材料"));
    resize(twips(9510), twips(5355));

    chkAll = new QCheckBox(QStringLiteral("全选"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    txtCode = searchBox(this, "txtCode", QStringLiteral("材料编号:"), QStringLiteral("mCode"));
    txtName = searchBox(this, "txtName", QStringLiteral("材料名称"), QStringLiteral("mName"));
    // The catalogue keeps the spec in mSpec.
    txtSpec = searchBox(this, "txtSpec", QStringLiteral("规格:"), QStringLiteral("mSpec"));
    cmdFind = new QPushButton(QStringLiteral("查找"), this);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setSectionsClickable(true);

    auto* top = new QGridLayout;
    top->addWidget(txtCode, 0, 0);
    top->addWidget(txtName, 0, 1);
    top->addWidget(txtSpec, 0, 2);
    top->addWidget(cmdFind, 0, 3);
    top->addWidget(chkAll, 1, 0);
    top->addWidget(cmdOK, 1, 2, Qt::AlignRight);
    top->addWidget(cmdCancel, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);

    connect(cmdFind, &QPushButton::clicked, this, &FrmMSelMT::cmdFind_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FrmMSelMT::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmMSelMT::cmdCancel_Click);
    connect(chkAll, &QCheckBox::clicked, this, &FrmMSelMT::chkAll_Click);
    // Each click sorts ascending; a second click on the same heading does not reverse the order.
    // The sort moves the rows themselves, so it also sets the order in which cmdOK_Click collects
    // the IDs.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1->sortItems(column, Qt::AscendingOrder); });

    // Load.
    txtCode->setVisible(UseMaterialCode);
    // The headings must keep the order of fieldList(), with the code in front under the same
    // condition. A field added to one and not to the other puts values under the wrong heading.
    ModSub::SetListViewCols(ListView1, (UseMaterialCode ? QStringLiteral("材料编号|") : QString()) +
                                           QStringLiteral("材料名称|规格|单位"));
    db_.setInitForm(this);
    // The dialog starts out as cancelled. Only a successful cmdOK_Click changes these two, so
    // Cancel, Esc and the close button need no code of their own for it.
    DlgResult.clear();
    DlgCancel = true;
}

FrmMSelMT::~FrmMSelMT() { Module1::SaveListViewWidths(ListView1); }

void FrmMSelMT::showEvent(QShowEvent* event) {
    // The stored widths are applied on the first show only; a later show of the same dialog keeps
    // what the user has dragged since. The destructor writes them back.
    if (!widthsLoaded_) {
        widthsLoaded_ = true;
        Module1::LoadListViewWidths(ListView1);
    }
    QDialog::showEvent(event);
}

// Serves as both the select list and the sort order, so the rows arrive sorted by the visible
// columns from left to right.
QString FrmMSelMT::fieldList() const {
    return (UseMaterialCode ? QStringLiteral("mCode,") : QString()) + QStringLiteral("mName,mSpec,Unit");
}

QString FrmMSelMT::SearchSQL() const {
    QList<QWidget*> boxes{txtName, txtSpec};
    if (UseMaterialCode) boxes.prepend(txtCode);
    const QString condition = db_.GetArraySQL(boxes);
    // No condition means no query at all, which keeps an empty search from reading the whole
    // catalogue. With a condition the text becomes "Select id,mName,mSpec,Unit from BS_Material
    // Where ... Order by mName,mSpec,Unit"; the id goes first, ahead of the fields that have
    // headings.
    if (condition.isEmpty()) return QString();
    return QStringLiteral("Select id,") + fieldList() + QStringLiteral(" from BS_Material ") +
           QStringLiteral(" Where ") + condition + QStringLiteral(" Order by ") + fieldList();
}

void FrmMSelMT::cmdFind_Click() {
    const QString sql = SearchSQL();
    // Tested before the list is cleared, so pressing the button with empty boxes keeps the earlier
    // rows and their ticks.
    if (sql.isEmpty()) {
        notice(QStringLiteral("请输入查询条件!"));
        return;
    }
    ListView1->clear();
    // setChecked() does not raise clicked, so chkAll_Click does not run from here.
    chkAll->setChecked(false);
    try {
        ModSub::FillListViewSQL(ListView1, sql);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // A tree row shows a check box only once a check state has been set on it, so every new row
    // gets one explicitly.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void FrmMSelMT::chkAll_Click() {
    const Qt::CheckState state = chkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) ListView1->topLevelItem(i)->setCheckState(0, state);
}

void FrmMSelMT::cmdOK_Click() {
    QStringList ids;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // The first character of the row key is not part of the ID and is cut off. Ticked rows
        // with the IDs 12 and 15 end up as "12,15".
        if (item->checkState(0) == Qt::Checked) ids << ModSub::ListItemKey(item).mid(1);
    }
    if (ids.isEmpty()) {
        notice(QStringLiteral("请先选择材料项目!"));
        return;
    }
    DlgResult = ids.join(u',');
    DlgCancel = false;
    accept();
}

void FrmMSelMT::cmdCancel_Click() { reject(); }
