#pragma once
#include "framework/SheetImport.h"
#include "platform/SheetReader.h"

#include <QDialog>

#include <memory>

class clsVsGrid;
class iTDB;
class ListBar;
class QPushButton;
class QTreeWidgetItem;

namespace platform {
class Grid;
class Recordset;
}

// "导入Excel & Access": copies the rows of a workbook sheet or an Access table into
// a list form's grid, each source field into the grid column the user maps it
// onto (fields whose name is a column's caption map themselves), and saves them
// into the list form's table. The opener sets the Sys* properties before showing
// it; DlgCancel stays True unless an import was completed.
class FrmSysInExcel : public QDialog {
    Q_OBJECT
public:
    explicit FrmSysInExcel(QWidget* parent = nullptr);
    ~FrmSysInExcel() override;

    // Set by the opener.
    clsVsGrid* SysSetClsVsGrid = nullptr;
    platform::Recordset* SysDBRecordSet = nullptr;
    bool SysIsClearGrid = false;
    bool SysIsToGrid = false;
    QString SysDBSavePara;
    QString SysDBSavaParaFields;
    // Each copied row must pass it before anything is stored (none: all pass).
    framework::ImportRowCheck SysRowCheck;

    // The file button: picks a workbook or an Access file and opens it.
    void cmdOpen_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Opens the file and lists its tables; the error box when it cannot be read.
    bool OpenSource(const QString& path);
    // Reads the table and maps its fields; the error box when it cannot be read.
    bool LoadSourceFields(const QString& tableName);

    // "Excel", "Access", or "" before a file is open.
    QString Kind() const { return kind_; }
    clsVsGrid* MappingGrid() const { return mapping_.get(); }

    ListBar* ListBar1 = nullptr;
    platform::Grid* VsGrid = nullptr;
    iTDB* txtSelFile = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void nodeClicked(QTreeWidgetItem* node);
    void mappingEditQx(bool& edit);
    void mappingListAdd(int row, int col, const QString& text);
    void mappingEditGrid(const QString& text, int row, int col);

    std::unique_ptr<clsVsGrid> mapping_;
    std::unique_ptr<platform::SheetSource> source_;
    platform::SheetTable table_;
    QString kind_;
};
