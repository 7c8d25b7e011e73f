#pragma once
// What the customer and the supplier list differ in: their table, captions,
// grid columns, tree and the checks of their add dialogs. The two list forms,
// their dialogs and the import of their rows all read it from here.

#include "framework/SheetImport.h"

#include <QList>
#include <QString>

namespace masterdata {

struct PartnerKind {
    const char* formName;     // FrmBGuest, FrmBSupplier: object name and rights
    const char* caption;      // the list form's caption
    const char* table;        // BS_Customer, BS_Supplier
    const char* rootText;     // the tree's root node and the print title
    const char* captions;     // grid captions, column 0 on
    const char* keys;         // grid field keys ("" unbound)
    const char* types;        // grid type letters
    QList<framework::CheckedColumn> required;  // the add dialog's required boxes, in order
    QList<framework::CheckedColumn> repeat;    // the add dialog's repeat combination
};

const PartnerKind& Customers();
const PartnerKind& Suppliers();

// The list's statement: every column of the table, narrowed by a condition
// (without the word Where) when one is given.
QString PartnerListSql(const PartnerKind& kind, const QString& condition);
// The tree's statement: the distinct trades and, under each, the areas.
QString PartnerTreeSql(const PartnerKind& kind);
// The add dialog's required and repeat checks, for imported rows.
framework::ImportRowCheck PartnerImportCheck(const PartnerKind& kind);

}  // namespace masterdata
