#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

// The column chooser "显示列设置": one ticked item per offered column of a grid
// (text = the column's header, key = "A" and the column's index). OK leaves the
// ticked indexes in DlgResult and DlgCancel False; Cancel and the close box leave
// DlgCancel True.
class FrmGridColset : public QDialog {
    Q_OBJECT
public:
    explicit FrmGridColset(QWidget* parent = nullptr);

    void AddItem(const QString& key, const QString& text, bool checked);
    // The ticked items' keys without their "A", in list order, joined by ",".
    QString CheckedIndexes() const;

    QGroupBox* Frame1 = nullptr;
    QListWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;  // 确定(&OK)
    QPushButton* Command2 = nullptr;  // 取消(&C)
    QCheckBox* Check1 = nullptr;      // 全选

private:
    void Command1_Click();
    void Check1_Click(bool checked);
    int px(int twips) const;
};
