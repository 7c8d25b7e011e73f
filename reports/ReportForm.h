#pragma once
// The frame every report form stands on: the toolbar (统计, 导出, 退出) with the
// column chooser's button at its right end, a strip of filters (mode, party, two
// dates; or year, month and supplier on the monthly report) and one read-only
// grid. 统计 builds the condition from the filters and runs the chosen mode's
// routine; the modes are ReportModes', the run ReportRun's, and the form
// shows what a run refused.

#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "reports/ReportRun.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolBar;

namespace platform {
class Grid;
}

class ReportForm : public QWidget {
    Q_OBJECT
public:
    using Condition = ReportModes::Condition;

    explicit ReportForm(const ReportModes::Report& report, QWidget* parent = nullptr);
    ~ReportForm() override;

    const ReportModes::Report& report() const { return report_; }

    // 统计: builds the condition and runs the mode Combo2 shows.
    void Count();
    // 导出: the grid into a workbook titled by the caption and the two dates.
    void Export();
    // 显示项目: the column chooser.
    void ShowColumns();
    // The condition 统计 would pass now.
    ReportModes::Condition FilterCondition() const;
    // What a printout of the report shows under its title.
    QString PrintFilterLine() const;
    // 打印预览 (false) and 打印 (true) of the main window: the chosen columns of
    // the grid under the title block and the filter line, 合计 and 总计 rows
    // included. Nothing prints when the column chooser is cancelled.
    Q_INVOKABLE void SubPrint(bool toPrn);
    // The last grid row holding any text; 0 when the grid is empty.
    int LastWrittenRow() const;

    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;  // the party
    QComboBox* Combo2 = nullptr;  // the mode
    QDateEdit* DFind = nullptr;
    QDateEdit* DFind2 = nullptr;
    QComboBox* YDate = nullptr;   // monthly report only
    QComboBox* MDate = nullptr;
    platform::Grid* VsGrid = nullptr;
    clsVsGrid clsGrid;
    clsTBar clsBar;

protected:
    // Runs the mode whose routine has that name; false when the database refused it.
    bool LoadMode(const QString& routine, const ReportModes::Condition& condition);

private:
    void buildStrip();
    void onButton(const QString& key);
    void closeForm();

    const ReportModes::Report& report_;
};
