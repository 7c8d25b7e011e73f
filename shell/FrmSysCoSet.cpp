/*
 * Edits the company details, the logo, the print note and two stock options on four tabs.
 * ShowPresets fills the boxes from the current presets and SavePresets collects them again when OK
 * is pressed. The logo goes its own way: picking or clearing changes only a pending path and the
 * picture on screen, and the database is written on OK. keepStoredLogo_ marks a stored logo that
 * could not be shown, so that saving does not touch it.
 */
#include "shell/FrmSysCoSet.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/FrmSelImage.h"
#include "masterdata/ImgCtl.h"
#include "shell/CompanyPresets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

FrmSysCoSet::FrmSysCoSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSysCoSet"));
    setWindowTitle(QStringLiteral("软件预设"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* company = new QWidget(SSTab1);
    txtShopTitle = new QLineEdit(company);
    txtShopTitle->setObjectName(QStringLiteral("txtShopTitle"));
    txtCoAddress = new QPlainTextEdit(company);
    // Tab moves on, as in every other box: a tab character would be stored and printed.
    txtCoAddress->setTabChangesFocus(true);
    txtCoAddress->setObjectName(QStringLiteral("txtCoAddress"));
    txtCoAddress->setFixedHeight(64);
    txtCoTel = new QLineEdit(company);
    txtCoTel->setObjectName(QStringLiteral("txtCoTel"));
    txtCoFax = new QLineEdit(company);
    txtCoFax->setObjectName(QStringLiteral("txtCoFax"));
    auto* companyLayout = new QFormLayout(company);
    companyLayout->addRow(QStringLiteral("公司名称:"), txtShopTitle);
    companyLayout->addRow(QStringLiteral("地址:"), txtCoAddress);
    companyLayout->addRow(QStringLiteral("电话:"), txtCoTel);
    companyLayout->addRow(QStringLiteral("传真:"), txtCoFax);
    SSTab1->addTab(company, QStringLiteral("公司信息"));

    auto* logo = new QWidget(SSTab1);
    // The picture box keeps the size its user gave picture boxes; it is placed, not
    // laid out, so the dialog never changes that size for the other forms.
    auto* logoFrame = new QWidget(logo);
    LogoPict = new ImgCtl(logoFrame);
    LogoPict->setObjectName(QStringLiteral("LogoPict"));
    LogoPict->move(0, 0);
    // The frame has no layout, so it needs a size of its own. It takes the picture box's size at
    // this moment.
    logoFrame->setFixedSize(LogoPict->size());
    cmdSelPic = new QPushButton(QStringLiteral("选图"), logo);
    cmdSelPic->setObjectName(QStringLiteral("cmdSelPic"));
    cmdDelPic = new QPushButton(QStringLiteral("删图"), logo);
    cmdDelPic->setObjectName(QStringLiteral("cmdDelPic"));
    auto* logoButtons = new QVBoxLayout;
    logoButtons->addWidget(cmdSelPic);
    logoButtons->addWidget(cmdDelPic);
    logoButtons->addStretch();
    auto* logoLayout = new QHBoxLayout(logo);
    logoLayout->addWidget(logoFrame, 0, Qt::AlignTop);
    logoLayout->addLayout(logoButtons);
    logoLayout->addStretch();
    SSTab1->addTab(logo, QStringLiteral("公司标志"));

    auto* note = new QWidget(SSTab1);
    txtDpSkInfo = new QPlainTextEdit(note);
    txtDpSkInfo->setTabChangesFocus(true);
    txtDpSkInfo->setObjectName(QStringLiteral("txtDpSkInfo"));
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(new QLabel(QStringLiteral("送货单,联单右侧说明:"), note));
    noteLayout->addWidget(txtDpSkInfo);
    SSTab1->addTab(note, QStringLiteral("单据打印说明"));

    auto* stock = new QWidget(SSTab1);
    chkSMIsTotal = new QCheckBox(QStringLiteral("仓库细码汇总合并(仓库不区分细码)"), stock);
    chkSMIsTotal->setObjectName(QStringLiteral("chkSMIsTotal"));
    chkIsSPJg = new QCheckBox(QStringLiteral("半加工(进货单入毛胚,仓库:不区分颜色,缸号)"), stock);
    chkIsSPJg->setObjectName(QStringLiteral("chkIsSPJg"));
    auto* stockLayout = new QVBoxLayout(stock);
    stockLayout->addWidget(chkSMIsTotal);
    stockLayout->addWidget(chkIsSPJg);
    stockLayout->addStretch();
    SSTab1->addTab(stock, QStringLiteral("细码/颜色设置"));

    cmdOK = new QPushButton(QStringLiteral("确定(&OK)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter in a one-line box presses this button; in the address and note boxes it starts a new
    // line.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(cmdSelPic, &QPushButton::clicked, this, &FrmSysCoSet::PickLogo);
    connect(cmdDelPic, &QPushButton::clicked, this, &FrmSysCoSet::ClearLogo);
    connect(LogoPict, &ImgCtl::MouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, double, double) {
        // A left click on the picture does the same as the pick button; other mouse buttons do
        // nothing here.
        if (button == Qt::LeftButton) PickLogo();
    });
    connect(cmdOK, &QPushButton::clicked, this, &FrmSysCoSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSysCoSet::cmdCancel_Click);

    // The stored logo, or a printed logo file left from earlier, is the pending logo.
    // A stored logo that cannot be shown is kept until a logo is picked or cleared.
    const QString stored = shell::WriteLogoFile(Conn);
    // True only when no file could be had although a logo is stored. With a file, or with no logo
    // at all, it is false and the pending path decides.
    keepStoredLogo_ = stored.isEmpty() && shell::HasStoredLogo(Conn);
    setPendingLogo(stored);
    ShowPresets();
    // At least 460 by 300, and larger where the contents need it: a hint of 420 by 350 would give
    // 460 by 350.
    setFixedSize(sizeHint().expandedTo(QSize(460, 300)));
}

// The pending path and the picture change together here, so the box shows what OK will save. An
// empty path stands for no logo.
void FrmSysCoSet::setPendingLogo(const QString& path) {
    pendingLogo_ = path;
    LogoPict->setImageSourcePath(path);
}

// Each preset shown here must also be collected in SavePresets.
void FrmSysCoSet::ShowPresets() {
    const shell::CompanyPresets p = shell::CurrentPresets();
    txtShopTitle->setText(p.name);
    // An empty box prints the name of the settings file; the box says which.
    txtShopTitle->setPlaceholderText(Module1::SettingsShopTitle());
    txtCoAddress->setPlainText(p.address);
    txtCoTel->setText(p.tel);
    txtCoFax->setText(p.fax);
    txtDpSkInfo->setPlainText(p.sideText);
    chkSMIsTotal->setChecked(p.mergedStock);
    chkIsSPJg->setChecked(p.halfProcessing);
}

bool FrmSysCoSet::SavePresets() {
    // Starts from a fresh record, not from the current presets, so a field that is not copied
    // below would be saved with its initial value.
    shell::CompanyPresets p;
    p.name = txtShopTitle->text();
    p.address = txtCoAddress->toPlainText();
    p.tel = txtCoTel->text();
    p.fax = txtCoFax->text();
    p.sideText = txtDpSkInfo->toPlainText();
    p.mergedStock = chkSMIsTotal->isChecked();
    p.halfProcessing = chkIsSPJg->isChecked();
    // Nullopt passes on no logo choice, while an empty path is a choice of its own. A picked file
    // passes its path, a cleared logo passes an empty path, and an unshowable stored logo that was
    // left alone passes nullopt. The shell:: prefix is needed, as the plain name would find this
    // method itself.
    return shell::SavePresets(Conn, p, keepStoredLogo_ ? std::nullopt : std::optional<QString>(pendingLogo_));
}

void FrmSysCoSet::PickLogo() {
    const QString picked = FrmSelImage::Pick(this);
    // A cancelled picker changes nothing.
    if (picked.isEmpty()) return;
    // Dropped only after a real pick. Were it left true, SavePresets would pass nullopt and the
    // picked logo would be lost.
    keepStoredLogo_ = false;
    setPendingLogo(picked);
}

void FrmSysCoSet::ClearLogo() {
    // Clearing counts as a decision too, so even a stored logo that could not be shown is no
    // longer kept. Cancel still leaves the database as it was.
    keepStoredLogo_ = false;
    setPendingLogo(QString());
}

void FrmSysCoSet::cmdOK_Click() {
    // When saving fails the dialog stays open with everything typed and the pending logo intact.
    if (SavePresets()) accept();
}

void FrmSysCoSet::cmdCancel_Click() { reject(); }
