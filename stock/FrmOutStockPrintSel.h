#pragma once
// The choice "打印选择" between the two delivery notes: 打印总表 (the summary
// note, chosen when the dialog opens) and 打印明细码 (the fine-code note). It
// reports through the dialog globals: DlgCancel is true from its opening until
// OK; DlgResultNo is 0 when it opens and then the index of the option last
// clicked (0 summary note, 1 fine-code note).

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace stock {

class FrmOutStockPrintSel : public QDialog {
    Q_OBJECT
public:
    explicit FrmOutStockPrintSel(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[2] = {nullptr, nullptr};
    QPushButton* Command1 = nullptr;  // 确定(&OK)
    QPushButton* Command2 = nullptr;  // 取消(&C)

    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();
};

}  // namespace stock
