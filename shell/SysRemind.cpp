/*
 * Builds a fixed-size notice window with an icon on the left and a wrapped text beside it. The
 * constructor does all the work, and whoever creates the window places and shows it.
 */
#include "shell/SysRemind.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {
// At 96 pixels to the inch a pixel is 15 twips, so 3615 by 1770 becomes 241 by 118 pixels.
constexpr int twips(int t) { return t / 15; }
}  // namespace

SysRemind::SysRemind(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SysRemind"));
    setWindowTitle(QStringLiteral("工作提醒"));
    setFixedSize(twips(3615), twips(1770));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);
    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);
    labInfo->setForegroundRole(QPalette::ToolTipText);
    labInfo->setText(QStringList{QStringLiteral("一个指令单要审核!"), QStringLiteral("订单号:KF-01A001"),
                                 QStringLiteral("货  号:AA-CF-001"), QStringLiteral("生产单号:A099")}
                         .join(u'\n'));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Image1);
    // The stretch of 1 gives the text the width that the icon leaves over.
    layout->addWidget(labInfo, 1);
}
