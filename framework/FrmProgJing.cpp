#include "framework/FrmProgJing.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {

constexpr int RedrawMilliseconds = 100;

}  // namespace

FrmProgJing::FrmProgJing(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmProgJing"));
    setWindowTitle(QStringLiteral("进度条"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Laid out in twips, as the rest of the forms.
    const double perTwip = logicalDpiX() / 1440.0;
    auto px = [perTwip](int twips) { return static_cast<int>(twips * perTwip + 0.5); };
    setFixedSize(px(5640), px(900));
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(px(240), px(240), px(5295), px(300));
    PBar->setTextVisible(false);
    PBar->setValue(1);
    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setGeometry(px(360), px(600), px(4935), px(255));
    labInfo->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    labInfo->setFont(font);
}

void FrmProgJing::Start(int lastRow) {
    PBar->setRange(0, std::max(lastRow, 0));
    PBar->setValue(0);
    // Over the middle of the owner (a form inside the main window too), else of the screen.
    const QWidget* owner = parentWidget();
    const QPoint centre = owner ? owner->mapToGlobal(owner->rect().center())
                                : (screen() ? screen()->availableGeometry().center() : QPoint());
    move(centre - rect().center());
    show();
    redraw();
}

void FrmProgJing::Step(int row, int lastRow) {
    if (row < lastRow && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < RedrawMilliseconds) return;
    labInfo->setText(QStringLiteral("已完成%1/%2行").arg(row).arg(lastRow));
    PBar->setValue(std::clamp(row, PBar->minimum(), PBar->maximum()));
    redraw();
}

void FrmProgJing::redraw() {
    sinceRedraw_.start();
    if (!isVisible()) return;
    PBar->repaint();
    labInfo->repaint();
    // Lets the window system show the window; no user input is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
