#pragma once
// The record binding of a data form: moves values between the form's captioned
// field boxes (and picture boxes) and one recordset of the form, keeps the form's
// tree in step with saved records, builds find conditions from filled boxes and
// fills list views from recordsets. The boxes carry their own binding (field
// name, kind, required, saved, tested for repeats, display); the binding finds
// them by walking the form's controls, so form code never lists them.
//
// One instance per form, created when the form loads: set InitForm, open the
// recordset and set initRs, on document forms call InitListBar; then LoadDB to
// show a record and SaveDB to store one. The form owns the recordset and the tree.

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

class GridBinding;
class GridRowSource;
class iTDB;
class PictureBoxBinding;
class QTreeWidget;
class QWidget;
class TreeBinding;

namespace platform {
class Connection;
class Recordset;
}

class clsDb {
public:
    clsDb();

    // ID of the record last shown by LoadDB or stored by SaveDB (0 after a
    // refused save).
    int EditID = 0;
    // When true SaveDB keeps the attached tree in step.
    bool IsUpdateListbar = false;
    // The tree's level fields and icon keys, comma-separated, kept for new nodes.
    QString strfld;
    QString strIcon;

    // The recordset the form shows and edits: an updatable query over one table
    // that names the table after "from". The form keeps owning it.
    platform::Recordset* initRs() const { return initRs_; }
    void setInitRs(platform::Recordset* rs) { initRs_ = rs; }
    // The form whose controls are bound.
    QWidget* InitForm() const { return form_; }
    void setInitForm(QWidget* form) { form_ = form; }
    // Attaches the form's tree: its level fields become sField.
    void InitListBar(TreeBinding* ObjListBar, bool IsUpdate, const QString& sField, const QString& sIcon);
    TreeBinding* ListBar() const { return tree_; }

    // Kept for the form; nothing here reads it.
    int Mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    // Dialect of find conditions: 1 the database file (dates between "#"), 0 the
    // server dialect. Starts as 0 in server mode and 1 otherwise.
    int DBType() const { return dbType_; }
    void setDBType(int type) { dbType_ = type; }

    // ---- loading and moving ----

    // Shows a record of initRs in every bound box of the form: with ID > 0 the
    // record with that ID, else the current row. False (boxes and EditID as they
    // were) when there is no such row; failures show the error box and give false.
    bool LoadDB(int ID);
    // The same for the boxes of one set of controls; does not set EditID and
    // passes failures on (throws platform::DbError).
    bool LoadCtrlDB(const QList<QWidget*>& ArrayCtrl, int ID);
    // Shows the current row of a recordset in each control; false at BOF or EOF.
    bool LoadCtrlsValue(platform::Recordset* tRsDB, const QList<QWidget*>& objCtrls);
    // Runs the query and shows its first row, when it has one; true in every case.
    bool LoadCtrlsValueSQL(const QString& msSQL, const QList<QWidget*>& objCtrls);
    // Shows the current row in one control by its kind: a field box by its FType
    // and ShowFormat, a picture box from its binary field. A box bound to a field
    // the recordset lacks throws platform::DbError.
    bool LoadCtrlValue(platform::Recordset* tRsDB, QWidget* objCtrl);
    bool LoadCtrlValueSQL(const QString& msSQL, QWidget* objCtrl);
    // True when the recordset has a field of that name (case ignored); never fails.
    static bool ckInField(const platform::Recordset* RsDB, const QString& sFieldName);
    // Copies the fields of the query's first row into the boxes that name them;
    // false when the query has no row.
    bool ImportDB(const QString& msSQL);
    bool ImportCtrlDB(const QString& msSQL, const QList<QWidget*>& ArrayCtrl);
    // The table a recordset's query reads (initRs when none is given), lower-cased.
    QString RsTableName(const platform::Recordset* tRs = nullptr) const;
    // Moves initRs; the new position counted from 1, -2 before the first row,
    // -3 after the last, -1 when nothing could move.
    int GoFirst();
    int GoPrev();
    int GoNext();
    int GoLast();
    // The stored code of the text a box shows through its value rule; "" when no
    // pair shows that text or the box has no rule.
    static QString GetUnRule(const iTDB* objITDB);
    // Deletes a file; failures are ignored.
    static void DelImage(const QString& strFile);
    // A name for a stored copy of a picture box's picture ("" when its source file
    // does not exist): "/caption/[SaveDir/]FName_yyyyMMddhmsNNNN.ext".
    QString NewImageName(const PictureBoxBinding& box) const;

    // ---- saving and deleting ----

    // Stores the form's boxes: a new record (AddRs), or the record with ID (ID > 0),
    // or the current row (ID <= 0). Checks required boxes and repeated values
    // first; adds newly typed drop-down values to their list table; writes bound
    // pictures that changed; keeps the tree in step. True with EditID the
    // record's ID and initRs on it; false after a message, with EditID 0 and
    // nothing of the record written.
    bool SaveDB(bool AddRs, int ID);
    // ID of the first row of the table that meets the condition; 0 when none does.
    // The caller quotes the values in the condition (Module1::SqlStr).
    int CkRepeatRs(const QString& sTable, const QString& msSQL);
    // Deletes the row of initRs with that ID; false when there is none.
    bool DelRs(int ID);

    // ---- grids ----
    //
    // Rows move between a recordset and a grid by the grid's columns: a column's
    // key names its field ("" leaves it unbound), its type letter decides how the
    // value is shown and stored. Column 0 holds the record's ID ("*" a row not yet
    // stored, "" an empty row); a save never writes column 0 into the record, it
    // only puts a new record's ID there. The caller opens the recordset (table,
    // condition, order); these members only find records by ID.
    //
    // Error mode (IsErrNext / IsErrorNext): true skips a failing step silently and
    // goes on; false stops at the first failure with the standard error box and
    // gives false. Members without it pass failures on (platform::DbError).

    // Deletes the record whose ID stands in column 0 of the grid's current row and
    // removes that row (the form's Dels may keep it); the grid's delete question
    // and edit-right exemption are left as they were. False for a closed
    // recordset; true also when no record has that ID (the row then stays).
    bool DelRsGrid(platform::Recordset& RsGrid, GridBinding& objGrid);
    // The same over an updatable query on Conn.
    bool DelRsGridSQL(const QString& msSQL, GridBinding& objGrid, const QVariantList& params = {});
    // Deletes the records of the grid's deleted-ID list (and empties it), then
    // stores every row from nStartRow (0: the first data row) on: "*" rows as new
    // records with their new ID written into column 0, ID rows as updates; empty
    // rows are passed over. SaveValues ("Field:value" pairs joined by Tab) and
    // SaveFieldValues ("Target:Source:pattern" joined by Tab) are set on every
    // row after the grid's cells. False when any row failed (the other rows are
    // still saved, without a transaction); in error mode false the failed rows
    // are listed in one error box.
    bool SaveGrid(platform::Recordset& RsGrid, GridBinding& objGrid, const QString& SaveValues = QString(),
                  int nStartRow = 0, bool IsErrorNext = false, const QString& SaveFieldValues = QString());
    // SaveGrid over an updatable query on Conn, in error mode false; false for "".
    bool SaveGridSQL(const QString& TableSQL, GridBinding& objGrid, const QString& SaveValues = QString(),
                     const QString& SaveFieldValues = QString(), const QVariantList& params = {});
    // SaveGridRow over an updatable query on Conn; false for "".
    bool SaveGridRowSQL(const QString& TableSQL, GridBinding& objGrid, int Ri, const QString& SaveValues,
                        const QString& IDName = QStringLiteral("ID"), bool IsErrorNext = false,
                        const QString& SaveFieldValues = QString(), const QVariantList& params = {});
    // Stores one row (see SaveGrid), its record found by IDName. False for an
    // empty column 0 (nothing written) and for a failed row, among them a row
    // whose record is no longer there.
    bool SaveGridRow(platform::Recordset& RsGrid, GridBinding& objGrid, int Ri, const QString& SaveValues,
                     const QString& IDName = QStringLiteral("ID"), bool IsErrorNext = false,
                     const QString& SaveFieldValues = QString());
    // A report grid: one row per record, in the recordset's order; a "合计" row
    // (light cyan) with the sums of the TotalCols columns each time a value of
    // one of the GroupCols columns changes and after the last record; with
    // IsShowTotal a "总计" row (light grey, red figures) with the sums over all
    // records; then nAddRows empty rows. Column lists are grid column numbers
    // joined by ",". False, the grid untouched, for an empty recordset.
    bool LoadTotalGrid(platform::Recordset& RsGrid, GridBinding& objGrid, const QString& GroupCols,
                       const QString& TotalCols, bool IsShowTotal, int nAddRows, bool IsErrNext);
    // Fills the grid with every record, then AddRows empty rows; the grid is sized
    // once. False, the grid untouched, for an empty recordset.
    bool LoadGrid(platform::Recordset& RsGrid, GridBinding& objGrid, int AddRows = 0, bool IsErrNext = false);
    // Adds the rows of a query on Conn as new rows ("*" in column 0), filling the
    // columns whose key names a field of the query (so the query must not return
    // a field named like column 0's key). isRepeat replaces the data rows (stored
    // ones go on the deleted-ID list) and leaves nAddRows empty rows below;
    // otherwise the rows are appended from the first empty row, leaving one empty
    // row below. A query without rows gives false: with isRepeat the grid is left
    // with one empty data row; appending leaves the grid as it was.
    bool ImportGrid(const QString& msSQL, GridBinding& objGrid, bool isRepeat, int nAddRows = 0,
                    const QVariantList& params = {});
    // LoadGrid of a query on another connection (or on Conn); false for "".
    bool LoadGridSQLDB(platform::Connection& cnDataDB, const QString& TableSQL, GridBinding& objGrid,
                       int AddRows = 0, bool IsErrNext = false, const QVariantList& params = {});
    bool LoadGridSQL(const QString& TableSQL, GridBinding& objGrid, int AddRows = 0, bool IsErrNext = false,
                     const QVariantList& params = {});
    // Writes the recordset's current record into one grid row; a field that
    // cannot be read gives an empty cell.
    void ShowRs(platform::Recordset& RsGrid, GridBinding& objGrid, int Row);
    // Copies every row of an outside source into the grid as new rows ("*" in
    // column 0): source field fieldCols[i].first goes into grid column
    // fieldCols[i].second as text (Null as ""). IsClearGrid empties the data rows
    // first; otherwise the rows go from the first empty row on. The grid keeps an
    // empty row below them. Returns the first row written (for SaveGrid's
    // nStartRow); failures of the source pass on.
    int ImportRows(GridRowSource& source, GridBinding& objGrid, const QList<QPair<int, int>>& fieldCols,
                   bool IsClearGrid);

    // ---- find conditions ----

    // The WHERE text built from every field box of the form, in control order;
    // "" when no box gives a condition.
    QString GetFormSQL() const;
    // The same over a set of boxes, in the set's order.
    QString GetArraySQL(const QList<QWidget*>& ArrayCtrl) const;
    QString GetArraySQL(const QList<iTDB*>& ArrayCtrl) const;
    // The condition of one box ("" when it gives none): its field, its comparison
    // and its value as an SQL literal by its FType.
    QString GetSQL(const iTDB* objCtrl) const;

    // ---- list views ----

    // Runs the query and lists its rows (LoadListView).
    void LoadListViewSQL(const QString& msSQL, QTreeWidget* objLV);
    // Replaces the list's items by the rows from the current one to the end, one
    // item per row keyed "I" and its ID, columns by the headers' keys and format
    // letters (c text, n number, d date, b yes/no). A recordset without rows
    // leaves the list as it was.
    static void LoadListView(platform::Recordset* RsDB, QTreeWidget* objLV);
    // Appends an item for the current row, selects it and fills it.
    static void AddListItem(platform::Recordset* RsDB, QTreeWidget* objLV);
    // Rewrites the selected item from the current row; errors show the error box.
    static void ShowListItem(platform::Recordset* RsDB, QTreeWidget* objLV);
    // Headers from "text,key,tag,width|..." (later fields optional).
    static void SetListViewHeaders(QTreeWidget* objLV, const QString& LSTitle);

    // The value a yes/no cell or box stores: a text holding 是 is true unless it
    // holds 不是, one holding 否 is false, any other its numeric value.
    static QVariant YesNoValue(const QString& text);
    // A field's value as yes or no: true, a non-zero number, "True" or a text of
    // non-zero numeric value; Null is no.
    static bool FieldTruth(const QVariant& value);

private:
    enum class RowOutcome { Saved, Empty, Failed };
    RowOutcome saveGridRow(platform::Recordset& rs, GridBinding& grid, int row, const QString& saveValues,
                           const QString& idName, bool skipFailures, const QString& saveFieldValues,
                           QString* reason);

    QList<QWidget*> formControls() const;
    QList<QWidget*> boundControls(const QList<QWidget*>& controls) const;
    bool positionOn(int ID);
    int position() const;
    void showValue(platform::Recordset& rs, iTDB& box) const;
    bool requiredBoxesFilled(const QList<iTDB*>& boxes);
    bool passesRepeatTest(const QList<iTDB*>& boxes, int recordId, const QString& table);
    void writeBox(iTDB& box);
    void autoAddListValue(iTDB& box);
    void keepTreeInStep(const QString& oldKey, const QStringList& oldPath);
    QString findValueLiteral(const iTDB& box, const QString& value, const QString& op) const;

    static bool HasFindValue(const iTDB& box);
    static QString FindOperator(const iTDB& box);
    static QString FindLink(const iTDB& box);

    static QString TempImagePath(PictureBoxBinding& box);
    static QImage FieldToFile(const QVariant& field, const QString& path);
    static void FileToField(platform::Recordset& rs, const QString& field, const QString& path);
    static QByteArray ReadFileBytes(const QString& path);
    static QImage BytesToPicture(const QByteArray& bytes, const QString& path);

    platform::Recordset* initRs_ = nullptr;
    QWidget* form_ = nullptr;
    TreeBinding* tree_ = nullptr;
    int mode_ = 0;
    int dbType_ = 1;
};
