/*
 * Opens the shared report frame on the purchase report and gives each of its five modes a loader.
 * Each loader passes its routine name to LoadMode, which finds the mode carrying it and runs it
 * with the given condition.
 */
#pragma once
#include "reports/ReportForm.h"

class FrmINDReport : public ReportForm {
    Q_OBJECT
public:
    explicit FrmINDReport(QWidget* parent = nullptr) : ReportForm(ReportModes::PurchaseReport(), parent) {}
    // One routine per mode, each taking the filter condition.
    bool LoadDBMain(const Condition& condition) { return LoadMode(QStringLiteral("LoadDBMain"), condition); }
    bool LoadDB(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB"), condition); }
    bool LoadDB2(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB2"), condition); }
    bool LoadDB3(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB3"), condition); }
    bool LoadDB4(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB4"), condition); }
};
