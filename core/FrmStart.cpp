/*
 * Paints the start-up window and leads from it to the login and the main window. The constructor
 * opens the connection and starts the countdown; its tenth tick, a click or a key all end in GoOn.
 * GoOn runs the login step first and shows the main window only when that returns true. The
 * outcome reaches the caller as the dialog's result code.
 */
#include "core/FrmStart.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/DbError.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

FrmStart::FrmStart(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmStart"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(AppTitle);
    setFixedSize(510, 276);
    // The result is only kept here; Timer1_Timer acts on it once the countdown is over.
    connOpened_ = ModStart::OpenConn();
    startTimer_.setInterval(60);
    connect(&startTimer_, &QTimer::timeout, this, &FrmStart::StartTimer_Timer);
    startTimer_.start();
}

void FrmStart::StartTimer_Timer() {
    if (!startTimer_.isActive()) return;
    ++ticks_;
    if (ticks_ > 9) GoOn();
}

void FrmStart::GoOn() {
    if (goingOn_) return;
    // Set before the login step, so a click or key handled while that step runs cannot start it
    // twice.
    goingOn_ = true;
    startTimer_.stop();
    timer1Enabled_ = true;
    if (!Timer1_Timer()) {
        finish(QDialog::Rejected);
        return;
    }
    // Still needed after the login step, which returns before its own hide when a user is already
    // set.
    hide();
    try {
        if (!ModStart::Forms().showMainWindow) throw platform::DbError(QStringLiteral("没有主窗口。"));
        ModStart::Forms().showMainWindow();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        finish(QDialog::Rejected);
        return;
    } catch (const std::exception& e) {
        Module1::ShowErr(QString::fromLocal8Bit(e.what()));
        finish(QDialog::Rejected);
        return;
    }
    finish(QDialog::Accepted);
}

bool FrmStart::Timer1_Timer() {
    if (!timer1Enabled_) return true;
    timer1Enabled_ = false;
    if (!CurUserName.isEmpty()) return true;
    // Without a database there is nobody to log in: the error box has been shown.
    if (!connOpened_) return false;
    // The splash says it is starting; while the login waits for the user it would
    // only stand half hidden behind it.
    hide();
    if (ModStart::Forms().showLogin) ModStart::Forms().showLogin(true);
    // The login's outcome is read from CurUserName alone; an empty name ends start-up.
    if (CurUserName.isEmpty()) return false;
    DlgCancel = true;
    return true;
}

void FrmStart::finish(int result) {
    if (result == QDialog::Accepted) accept();
    else reject();
}

void FrmStart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    sky.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    p.fillRect(rect(), sky);
    // A few bands of cloth across the lower half.
    const QColor bands[] = {QColor(0xe8, 0xd5, 0xb5), QColor(0xc8, 0x6b, 0x5a), QColor(0xf2, 0xf0, 0xea)};
    // Tops at 170, 196 and 222, each 20 high, so 6 pixels of gradient show between bands.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(0, 170 + i * 26, width(), 20), bands[i]);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(24);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 50, width(), 60), Qt::AlignCenter, AppTitle);
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(QRect(0, 110, width(), 30), Qt::AlignCenter, QStringLiteral("正在启动，请稍候……"));
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel past its rectangle's size; unshrunk, the right and
    // bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmStart::mousePressEvent(QMouseEvent*) { GoOn(); }

void FrmStart::keyPressEvent(QKeyEvent*) { GoOn(); }
