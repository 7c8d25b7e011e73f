#pragma once
// Base codes: the short value lists of the drop-downs (areas, trades, units,
// departments, ...), one BS_Base row per value, grouped by kind (cType). The
// kinds a user maintains are the BaseType rows of FrmBase. Every drop-down that
// lists base codes fills itself here; kinds and values reach SQL only as bound
// values.

#include <QList>
#include <QString>
#include <QVariantList>

class iTDB;

namespace platform {
class Recordset;
}

namespace masterdata {

struct CodeKind {
    QString name;      // cType, also the caption
    int itemCols = 1;  // 2: values with a second value
};

// The kinds of the base-code form, in their Row order.
QList<CodeKind> CodeKinds();
// ItemCols of a kind; 1 for a kind BaseType does not know.
int KindItemCols(const QString& kind);
// The values of a kind, distinct and in order, as a drop-down lists them.
QStringList BaseCodeValues(const QString& kind);
// Replaces a drop-down's list with the first field of every row of the query
// and leaves the box showing what it showed (filling a list chooses nothing).
// Throws platform::DbError when the query fails.
void FillList(iTDB* box, const QString& sql, const QVariantList& params = {});
// Replaces a drop-down's list with the values of a kind, as FillList. Throws
// platform::DbError when the table cannot be read.
void FillBaseCodes(iTDB* box, const QString& kind);

enum class BaseCodeStatus { Saved, EmptyValue, Repeated };
struct BaseCodeOutcome {
    BaseCodeStatus status = BaseCodeStatus::Saved;
    QString message;  // what to tell the user when not saved
};

// Stores a value of a kind: a new row of rs (isAdd) or the row rs stands on.
// Kind, value and second value are stored trimmed. Refused, with the message,
// when the value is empty or another row of the kind already has it; rs then
// stays as it was. Database failures throw platform::DbError.
BaseCodeOutcome SaveBaseCode(platform::Recordset& rs, bool isAdd, const QString& kind, const QString& item1,
                             const QString& item2);

// Deletes the value with that ID; false when no row was removed (another user
// removed it first).
bool DeleteBaseCode(int id);

}  // namespace masterdata
