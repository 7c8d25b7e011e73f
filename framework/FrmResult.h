#pragma once
// The pick list "查询结果": the user picks rows of a query result. Field 0 of every
// row is its key and is never shown; fields 1 onwards are the columns. Filter rows
// (column, operator, value) narrow the list, a header click sorts it, and with
// check boxes any number of rows can be ticked.
//
// Use: ColHeaders("品名|规格|..."), CheckBoxes(true) (and SelectedIsChar(true) for
// text keys), then LoadDB(query), which shows the dialog modally. When it returns,
// DlgCancel is true unless the user chose: with check boxes DlgResult holds the
// ticked keys ("12/15/20", or "12,15,20" with SelectedIsChar); without them the
// highlighted row's key is in DlgResult and, as a number, in DlgResultNo.

#include "core/clsDb.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class iTDB;

namespace platform {
class Recordset;
}

class FrmResult : public QDialog {
    Q_OBJECT
public:
    explicit FrmResult(QWidget* parent = nullptr);
    ~FrmResult() override;

    // Titles joined by "|", each optionally followed by ",width,alignment,format";
    // a part of five or more fields is offered for filtering but makes no column.
    void ColHeaders(const QString& LSTitle);
    // Runs the query, lists its rows and shows the dialog until it closes. A query
    // without rows, or one that fails, shows its message and no dialog.
    void LoadDB(const QString& sql);

    bool CheckBoxes() const { return checkBoxes_; }
    void CheckBoxes(bool on) { checkBoxes_ = on; }
    bool SelectedIsChar() const { return selectedIsChar_; }
    void SelectedIsChar(bool on) { selectedIsChar_ = on; }
    // Keys (comma-separated) ticked whenever the list is filled.
    QString CKItem() const { return ckItem_; }
    void CKItem(const QString& keys) { ckItem_ = keys; }
    bool IsSysDB() const { return isSysDB_; }
    void IsSysDB(bool on) { isSysDB_ = on; }
    // A limit on ticked rows; off unless a caller sets it.
    void MaxSelection(bool on, int maxNums) {
        bMaxSel_ = on;
        maxNums_ = maxNums;
    }

    // The value rule of a column, 1 to ColRuleCount(); others throw std::out_of_range.
    QString ColRule(int col) const;
    void ColRule(int col, const QString& rule);
    int ColRuleCount() const;
    // A column's shown text of a value and its reverse.
    QString RuleToText(int col, const QString& text) const;
    QString TextToRule(int col, const QString& text) const;
    // 1 number, 2 date, 0 text, for a field of a recordset.
    static int GetRsType(const platform::Recordset& rs, int index);
    // The result text of ticked keys (without their "A"): as they are joined by ","
    // when selectedIsChar, else as numbers joined by "/".
    static QString ChosenKeys(const QStringList& keys, bool selectedIsChar);

    // ---- filter rows ----
    struct FilterRow {
        iTDB* mFind = nullptr;         // column list
        QComboBox* FindStyle = nullptr;  // operator
        iTDB* txtFind = nullptr;       // value
        QToolButton* ButDel = nullptr;   // remove (hidden on row 0)
    };
    // Row k as loaded; nullptr for an index without a row.
    const FilterRow* Row(int k) const;
    QList<int> RowIndexes() const;
    // The add button: a new row, refused once there are as many rows as columns.
    void AddFilterRow();
    void RemoveFilterRow(int k);
    // Narrows the list to the rows every filled value box allows.
    void RunFilter();

    QTreeWidget* ListView1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;  // 确定(&OK)
    QPushButton* Command2 = nullptr;  // 取消(&C)
    QCheckBox* Check1 = nullptr;      // 全选
    QPushButton* CmdFind = nullptr;   // 过滤 (hidden)
    QToolButton* butAdd = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FilterRow makeRow(int k);
    void layoutRows();
    void FillList();
    void fitColumnsToList();
    QString cellText(int field, const QString& text) const;
    void onColumnChosen(int k);
    void onValueChanged(int k);
    void applyOperator(int k);
    void Command1_Click();
    void Command2_Click();
    void Check1_Click(bool checked);
    void onItemChanged(QTreeWidgetItem* item);

    std::unique_ptr<platform::Recordset> rs_;
    clsDb filterBuilder_;
    QStringList rules_;
    bool rulesSized_ = false;
    QString ckItem_;
    bool checkBoxes_ = false;
    bool selectedIsChar_ = false;
    bool isSysDB_ = false;
    bool bMaxSel_ = false;
    int maxNums_ = 0;
    int ticked_ = 0;
    int addedRows_ = 0;
    bool adding_ = false;
    bool configuring_ = false;
    bool filling_ = false;
    int sortColumn_ = -1;
    std::map<int, FilterRow> rows_;
    QGridLayout* rowsLayout_ = nullptr;
};
