#pragma once
// "选择材料": searches the fabric catalogue by name and spec, lets the user tick
// any number of the fabrics found and hands their IDs back in DlgResult, joined
// by "," in list order (DlgCancel stays True unless confirmed).

#include "core/clsDb.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class iTDB;

class FrmMSelMT : public QDialog {
    Q_OBJECT
public:
    // The material code takes part in the search and the list. Nothing turns it
    // on: the catalogue has no code column.
    static inline bool UseMaterialCode = false;

    explicit FrmMSelMT(QWidget* parent = nullptr);
    ~FrmMSelMT() override;

    // The query of the filled boxes; "" when none is filled.
    QString SearchSQL() const;

    void cmdFind_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkAll_Click();

    QCheckBox* chkAll = nullptr;
    iTDB* txtCode = nullptr;
    iTDB* txtName = nullptr;
    iTDB* txtSpec = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTreeWidget* ListView1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString fieldList() const;

    clsDb db_;
    bool widthsLoaded_ = false;
};
