#pragma once
// What a report needs of a grid besides loading rows: laying its columns out,
// hiding one, summing a column into a row, and the colour of a plain 合计 row.
// The grid wrapper of the form framework implements it; a report is filled
// through it alone, so a report runs without any window.

#include "core/GridBinding.h"

#include <QStringList>

class ReportGrid : public GridBinding {
public:
    // As many columns as captions, the first fixedCols of them fixed, with their
    // captions, field keys and type letters. Hides nothing and shows nothing.
    virtual void LayColumns(int fixedCols, const QStringList& captions, const QStringList& keys,
                            const QStringList& types) = 0;
    virtual void HideColumn(int col) = 0;
    // Writes into resultRow the sum of the column over rows startRow to resultRow - 1.
    virtual void SumColumn(int col, int resultRow, int startRow) = 0;
    // The background of a plain report's 合计 row, as a BGR number.
    virtual int TotalRowBackColor() const = 0;
};
