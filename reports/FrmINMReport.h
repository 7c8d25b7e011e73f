#pragma once
#include "reports/ReportForm.h"

class FrmINMReport : public ReportForm {
    Q_OBJECT
public:
    explicit FrmINMReport(QWidget* parent = nullptr) : ReportForm(ReportModes::MonthlyPurchase(), parent) {}
    // One routine per mode, each taking the filter condition.
    bool LoadDB(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB"), condition); }
};
