#pragma once
// "查询" of the stock statistics: name, spec and colour (each list narrowed by
// the one before), width, density, composition, dye lot and, unless stock is
// merged, the fine code. OK hands the condition of the filled boxes back in
// FindSQL with IsFind set.

#include "core/clsDb.h"

#include <QDialog>
#include <QVector>

class QPushButton;
class iTDB;

class FrmSHStockFind : public QDialog {
    Q_OBJECT
public:
    explicit FrmSHStockFind(QWidget* parent = nullptr);

    void Command1_Click();
    void Command2_Click();
    // The box whose field is `field` (case ignored); nullptr when none.
    iTDB* Box(const QString& field) const;

    QVector<iTDB*> iTDB1;  // 0 品名, 1 颜色, 2 规格, 3 幅宽, 4 密度, 5 成份, 6 缸号, 7 细码
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void iTDB1_Change(int index);

    clsDb db_;
};
