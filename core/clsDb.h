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
#include <QString>
#include <QVariant>

class iTDB;
class PictureBoxBinding;
class QTreeWidget;
class QWidget;
class TreeBinding;

namespace platform {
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

    // Grid binding (LoadGrid, SaveGrid, SaveGridRow, DelRsGrid, LoadTotalGrid,
    // ImportGrid ...) joins this class with the grid wrapper.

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

private:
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
