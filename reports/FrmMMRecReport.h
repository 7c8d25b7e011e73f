#pragma once
#include "reports/ReportForm.h"

class FrmMMRecReport : public ReportForm {
    Q_OBJECT
public:
    explicit FrmMMRecReport(QWidget* parent = nullptr) : ReportForm(ReportModes::ReceivablesReport(), parent) {}
    // One routine per mode, each taking the filter condition.
    bool LoadDB(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB"), condition); }
    bool LoadDB2(const Condition& condition) { return LoadMode(QStringLiteral("LoadDB2"), condition); }
};
