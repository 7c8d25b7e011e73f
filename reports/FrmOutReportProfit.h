/*
 * Opens the shared report frame on the sales profit report. The four loaders differ only in the
 * routine name, which must equal one in ProfitReport(); LoadMode returns false for a name it
 * cannot find.
 */
#pragma once
#include "reports/ReportForm.h"

class FrmOutReportProfit : public ReportForm {
    Q_OBJECT
public:
    explicit FrmOutReportProfit(QWidget* parent = nullptr) : ReportForm(ReportModes::ProfitReport(), parent) {}
    // One routine per mode, each taking the filter condition.
    bool LoadDB(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB"), condition); }
    bool LoadDB2(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB2"), condition); }
    bool LoadDB3(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB3"), condition); }
    bool LoadDB4(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB4"), condition); }
};
