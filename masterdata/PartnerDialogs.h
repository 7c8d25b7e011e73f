#pragma once
// The add and edit dialogs of customers (FrmBGuestAdd) and suppliers
// (FrmBSupplierAdd), and their find dialogs (FrmBGuestFind, FrmBSupplierFind).
// The add dialogs are field boxes bound to the list's own recordset: the boxes'
// settings decide what is loaded, checked and stored. A saved record goes into
// the list's grid and its trade and area into the list's tree.

#include "core/clsDb.h"
#include "platform/Recordset.h"

#include <QDialog>
#include <QHash>

#include <memory>

class clsVsGrid;
class iTDB;
class ListBar;
class QGridLayout;
class QPushButton;
class QTabWidget;

class PartnerAddDialog : public QDialog {
    Q_OBJECT
public:
    bool IsAdd = true;
    // The list's grid and tree that a saved record is written into.
    void SetList(clsVsGrid* grid, ListBar* tree) {
        listGrid_ = grid;
        listTree_ = tree;
    }
    // Fills the lists and loads the record; the opener calls it after setting
    // IsAdd and the recordset (showing the dialog calls it otherwise).
    void Load();

    iTDB* Box(const QString& fieldName) const;
    QTabWidget* Tabs = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    clsDb clsData;

    void cmdOK_Click();
    void cmdCancel_Click() { reject(); }

protected:
    PartnerAddDialog(const char* objectName, const QString& table, QWidget* parent);
    void setRecordset(platform::Recordset* rs) { rs_ = rs; }
    // Adds a box to a tab page: the next place of a two-column grid, or a whole line.
    iTDB* addBox(QGridLayout* page, const QString& caption, const QString& field, int kind = 0, bool wholeLine = false);
    QGridLayout* addPage(const QString& title);
    QGridLayout* addFrame(QGridLayout* page, const QString& title);
    void finishLayout();
    virtual void fillLists() = 0;
    virtual void afterClear() {}
    virtual QString editCaption() const = 0;
    void showEvent(QShowEvent* event) override;

private:
    QString table_;
    platform::Recordset* rs_ = nullptr;
    platform::Recordset own_;
    clsVsGrid* listGrid_ = nullptr;
    ListBar* listTree_ = nullptr;
    bool loaded_ = false;
    QHash<QGridLayout*, int> nextPlace_;
};

class FrmBGuestAdd : public PartnerAddDialog {
    Q_OBJECT
public:
    explicit FrmBGuestAdd(QWidget* parent = nullptr);
    void SetRsCus(platform::Recordset* rs) { setRecordset(rs); }

protected:
    void fillLists() override;
    void afterClear() override;
    QString editCaption() const override { return QStringLiteral("编缉客户资料"); }
};

class FrmBSupplierAdd : public PartnerAddDialog {
    Q_OBJECT
public:
    explicit FrmBSupplierAdd(QWidget* parent = nullptr);
    void SetRsSup(platform::Recordset* rs) { setRecordset(rs); }

protected:
    void fillLists() override;
    QString editCaption() const override { return QStringLiteral("编缉供应商资料"); }
};

// "查找": one box per searchable field; OK leaves the condition of the filled
// boxes in FindSQL and sets IsFind.
class PartnerFindDialog : public QDialog {
    Q_OBJECT
public:
    iTDB* Box(const QString& fieldName) const;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void cmdOK_Click();

protected:
    explicit PartnerFindDialog(const char* objectName, QWidget* parent);
    iTDB* addBox(const QString& caption, const QString& field, bool list);
    void finishLayout();

private:
    QGridLayout* grid_ = nullptr;
    int boxes_ = 0;
    clsDb clsData;
};

class FrmBGuestFind : public PartnerFindDialog {
    Q_OBJECT
public:
    explicit FrmBGuestFind(QWidget* parent = nullptr);
};

class FrmBSupplierFind : public PartnerFindDialog {
    Q_OBJECT
public:
    explicit FrmBSupplierFind(QWidget* parent = nullptr);
};
