#pragma once
// The fabric catalogue apart from its windows: the checks one fabric row must
// pass before it is stored (by the dialog and by the import alike), the save of a
// fabric with its picture and the delete of a fabric with its picture, each whole
// or not at all, and the refresh of the shared fabric list (RsMaterial) the
// documents' drop-downs read.

#include <QString>

class ClsImage;
class GridBinding;
class PictureBoxBinding;
class clsDb;

namespace platform {
class Recordset;
}

namespace masterdata {

// One fabric as the dialog's boxes or an imported row hold it.
struct FabricRow {
    QString mSort, mSort2, mName, mSpec, Unit, InUnit, Remark;
    double mWide = 0.0;
    double mRate = 0.0;
};

// Why a row may not be stored, and the field to put right ("" when it may be).
struct FabricRefusal {
    QString message;
    QString field;
    bool refused() const { return !message.isEmpty(); }
};

// The pricing unit differs from the unit (trimmed, case ignored), so a quantity
// converts by the rate. An empty pricing unit means the unit itself.
bool NeedsRate(const FabricRow& row);

// The checks of one fabric, in the dialog's order: name, class, unit and pricing
// unit filled; the name and spec not those of another fabric (ownId: the fabric
// being edited, 0 for a new one); a rate above 0 where the units differ. The
// messages are the dialog's own. Run inside the import's transaction after the
// earlier rows were written, the repeat test also catches a sheet that names one
// fabric twice. Database failures throw platform::DbError.
FabricRefusal CheckFabricRow(const FabricRow& row, qint64 ownId = 0);

// A grid row of the fabric list, read by the grid's column keys.
FabricRow FabricRowFromGrid(const GridBinding& grid, int row);
// CheckFabricRow of a grid row: what the import asks of every row before it
// stores it. The ID in column 0 ("*" for a new row) is the row's own.
FabricRefusal CheckFabricGridRow(const GridBinding& grid, int row);

// The same for every row of an import before anything is stored: the rows from
// firstRow down to the first empty one, each against the catalogue and against
// the rows above it (a sheet naming one fabric twice is refused at the second).
// The first refusal, with its grid row in *badRow; none refused: badRow -1.
FabricRefusal CheckFabricGridRows(const GridBinding& grid, int firstRow, int* badRow);

// The import's check of one copied row: CheckFabricGridRow, and a name and spec
// that an earlier copied row of the same sheet ("*" in column 0) already names.
// The message is the dialog's own; "" when the row may be stored.
QString FabricImportRowCheck(const GridBinding& grid, int row);

// Stores the bound form's fabric (clsDb::SaveDB on its recordset) and the
// picture box's picture as the fabric's one picture row, in one transaction: a
// refused or failed step leaves neither, shows its message and gives 0; the
// recordset is then put back to what the database holds. Returns the fabric's ID.
qint64 SaveFabricWithPicture(clsDb& binder, bool isAdd, ClsImage& images, PictureBoxBinding& picture);

// Deletes the fabric of the grid's current row by its ID, then takes it out of
// the list recordset and the grid (clsDb::DelRsGrid). Its picture row stays. A fabric no longer stored is told and nothing is
// deleted. False when the form must load its list again: after that message or
// an error box, or when the list lacked the row.
bool DeleteFabric(clsDb& binder, platform::Recordset& list, GridBinding& grid);

// Reads the shared fabric list again (opening it when it is closed), so a new,
// changed or deleted fabric reaches the documents' drop-downs at once. Failures
// show the error box.
void RequeryRsMaterial();

// The name 存图 proposes: name and spec without the characters a file name
// cannot hold.
QString PictureFileName(const QString& name, const QString& spec);

}  // namespace masterdata
