#pragma once
// The small progress window of an export ("进度条"): a bar and a line
// "已完成3/20行". It is shown modeless, without border or task-bar entry, centred
// on its owner, and lives only while the export runs.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

class FrmProgJing : public QWidget {
    Q_OBJECT
public:
    explicit FrmProgJing(QWidget* owner = nullptr);

    // Sets the bar to 0..lastRow and shows the window.
    void Start(int lastRow);
    // Row `row` of `lastRow` is done. The window is redrawn a few times a second
    // and at the last row, so that a long export is not slowed by its own progress.
    void Step(int row, int lastRow);

    QProgressBar* PBar = nullptr;
    QLabel* labInfo = nullptr;

private:
    void redraw();
    QElapsedTimer sinceRedraw_;
};
