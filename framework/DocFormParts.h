#pragma once
// The parts the document forms (purchase, delivery, stock check, payment,
// receipt) share around saving: the tree kept in step with a saved document,
// the result of a save shown once its transaction is over, and the box or
// cell the user has to put right given the focus.

#include <QString>
#include <QStringList>

class TreeBinding;
class clsVsGrid;
class iTDB;

namespace platform {
class Recordset;
}

namespace framework {

struct DocumentValue;

// Where the document stood in the tree before its save (empty for a new one).
struct TreePlace {
    QString key;
    QStringList path;
};
TreePlace PlaceInTree(const TreeBinding& tree, const platform::Recordset& rs);
// After the save, with `rs` on the stored document: its node added, or moved
// when its path changed, and selected.
void FollowTree(TreeBinding& tree, const platform::Recordset& rs, const TreePlace& before, const QString& fields,
                const QString& icons);

// A refusal or failure of a save, told once nothing is held any more: the
// refusal in the information box titled 提示, a failure in the error box.
void ShowSaveProblem(bool failed, const QString& message);
// The stored IDs of a saved value's lines written into the rows they came
// from; the grid forgets the lines deleted before the save.
void TakeStoredLineIds(clsVsGrid& grid, const DocumentValue& value, const QList<qint64>& lineIds);
// Gives the focus to the box (when there is one) or the grid's cell of the
// refusal: the row of a line and the column of the field.
void FocusRefused(iTDB* box, clsVsGrid* grid, int row, const QString& field);

}  // namespace framework
