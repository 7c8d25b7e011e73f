#pragma once
// "查找" of the fabric list: a class and a name; OK hands the condition of the
// filled boxes back in FindSQL with IsFind set.

#include "core/clsDb.h"

#include <QDialog>

class QPushButton;
class iTDB;

class FrmBMaterialFind : public QDialog {
    Q_OBJECT
public:
    explicit FrmBMaterialFind(QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

    iTDB* txtSort = nullptr;
    iTDB* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    clsDb db_;
};
