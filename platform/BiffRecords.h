#pragma once
// What freexl leaves out of an .xls workbook (BIFF8), read from its records:
// the cached results of formula cells (freexl returns nothing for them, so an
// amount column =B2*C2 or LibreOffice's TRUE/FALSE would come in empty), the
// yes/no cells (freexl gives 1/0), and the workbook's date system. The workbook
// stream is taken out of its OLE2 compound file here as well; every offset and
// chain is checked against the file, since the file may be damaged.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace platform {

struct BiffCell {
    int row = 0;
    int col = 0;
    QVariant value;           // null for an error result or an empty text
    bool unreadable = false;  // a formula whose result could not be read
};

struct BiffWorkbookExtras {
    bool date1904 = false;
    // Per worksheet name: its formula and yes/no cells.
    QHash<QString, std::vector<BiffCell>> sheets;
};

// The "Workbook" stream of an OLE2 compound file; false when there is none or
// the file is damaged.
bool compoundFileStream(const QByteArray& file, const QString& streamName, QByteArray* stream);

// Reads the extras of a BIFF8 workbook file; false when its records cannot be
// read (an older BIFF version, a damaged stream).
bool readBiffExtras(const QByteArray& file, BiffWorkbookExtras* extras);

}  // namespace platform
