#pragma once
// "查询" of the stock checks: number, checker, state and two date ranges. OK
// hands the condition of the filled boxes back in FindSQL with IsFind set.

#include "core/clsDb.h"

#include <QDialog>

class QPushButton;
class iTDB;

class FrmSHCheckFind : public QDialog {
    Q_OBJECT
public:
    explicit FrmSHCheckFind(QWidget* parent = nullptr);

    void Command1_Click();
    void Command2_Click();

    iTDB* txtID = nullptr;
    iTDB* txtCheckMan = nullptr;
    iTDB* txtState = nullptr;
    iTDB* txtMakeFrom = nullptr;
    iTDB* txtMakeTo = nullptr;
    iTDB* txtCheckFrom = nullptr;
    iTDB* txtCheckTo = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    clsDb db_;
};
