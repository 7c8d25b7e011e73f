#pragma once
#include <QDialog>
#include <QTimer>

// The splash: opens the connection when it loads, waits ten ticks of 60 ms (a click
// or a key cuts that short), then leads to the login and the main window. It
// closes Accepted when the main window is up, Rejected when the program must end.
class FrmStart : public QDialog {
    Q_OBJECT
public:
    explicit FrmStart(QWidget* parent = nullptr);

    // One tick of the countdown; the tenth goes on. A stopped countdown ignores it.
    void StartTimer_Timer();
    // Goes on to the login and the main window, once.
    void GoOn();
    // The login step: true when start-up may go on to the main window.
    bool Timer1_Timer();

    bool connectionOpened() const { return connOpened_; }
    int ticks() const { return ticks_; }
    bool countingDown() const { return startTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(int result);

    QTimer startTimer_;
    bool timer1Enabled_ = false;
    bool connOpened_ = false;
    bool goingOn_ = false;
    int ticks_ = 0;
};
