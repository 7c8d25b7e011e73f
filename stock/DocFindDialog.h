#pragma once
// The search dialogs of the documents: "查询进货单" (FrmINStockFind) and
// "查询送货单" (FrmOUTStockFind). OK leaves the condition of the filled boxes in
// FindSQL and sets IsFind; Cancel or the close box leave IsFind false and
// FindSQL empty.

#include "stock/StockDocuments.h"

#include <QDialog>

class QPushButton;
class iTDB;

namespace stock {
// The NO. box of a search dialog shows a typed number as the documents show their
// numbers ("00000000": 12 as 00000012) once the box is left; other text stays.
void ShowAsDocNumber(iTDB* box);
}  // namespace stock

class DocFindDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog of a kind of document.
    static DocFindDialog* Create(stock::DocKind kind, QWidget* parent = nullptr);
    ~DocFindDialog() override;

    // The boxes, by the element numbers of the dialog (0 number, 1 NO., 2 party,
    // 9 and 3 making dates, 7 and 4 audit or delivery dates, 5 deliverer on the
    // delivery, the state 5 on the purchase and 6 on the delivery).
    iTDB* iTDB1(int n) const;
    // What the boxes hold, as the search reads it.
    stock::DocFind Values() const;

    void Command1_Click();
    void Command2_Click();

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    DocFindDialog(stock::DocKind kind, QWidget* parent);

private:
    const stock::DocSpec& spec_;
    QMap<int, iTDB*> boxes_;
};

class FrmINStockFind : public DocFindDialog {
    Q_OBJECT
public:
    explicit FrmINStockFind(QWidget* parent = nullptr) : DocFindDialog(stock::DocKind::Purchase, parent) {}
};

class FrmOUTStockFind : public DocFindDialog {
    Q_OBJECT
public:
    explicit FrmOUTStockFind(QWidget* parent = nullptr) : DocFindDialog(stock::DocKind::Delivery, parent) {}
};
