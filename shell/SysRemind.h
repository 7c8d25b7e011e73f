#pragma once
#include <QWidget>

class QLabel;

// "工作提醒": a small notice that stays above every window; the tray menu's
// 任务提醒 shows it in the lower right corner of the screen. Its text is fixed.
class SysRemind : public QWidget {
    Q_OBJECT
public:
    explicit SysRemind(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* labInfo = nullptr;
};
