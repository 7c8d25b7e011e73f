#pragma once
// What the record binding needs of a grid. The grid wrapper itself lives with the
// form framework; it implements these members, and clsDb loads, saves and totals
// grid rows through them only.
//
// Rows and columns count from the top-left cell, fixed ones included. Column 0
// holds the row's record ID as text: digits for a stored record, "*" for a row not
// stored yet, "" for an empty row. Each column has a key (the field it shows, ""
// for none) and a type letter: "c" text, "n" number, "d" date, "b" yes/no.

#include <QString>
#include <QVariant>

#include <memory>

namespace platform {
class CellSource;
}

class GridBinding {
public:
    virtual ~GridBinding() = default;

    // Counts and the current row.
    virtual int Rows() const = 0;
    virtual void Rows(int n) = 0;
    virtual int Cols() const = 0;
    virtual int FixedRows() const = 0;
    virtual int FixedCols() const = 0;
    virtual int Row() const = 0;

    // Columns.
    virtual QString colKey(int col) const = 0;
    virtual QString ColType(int col) const = 0;
    // The grid's data type of a column: CheckBoxType shows a check box.
    virtual int ColDataType(int col) const = 0;
    virtual bool ColHidden(int col) const = 0;
    static constexpr int CheckBoxType = 11;

    // Cells. Writing a text applies the column's value rule and display format;
    // reading gives the text as the grid holds it.
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void TextMatrix(int row, int col, const QString& value) = 0;
    // Whether a written text is kept as it is (no value rule, colour rule or
    // display format of the column changes it or acts on it).
    virtual bool ShowsWrittenText(int /*col*/) const { return false; }
    // Cells shown from a source instead of written one by one: the grid takes the
    // source, then rows are bound to its rows. False when the grid cannot; the
    // caller then writes the cells.
    virtual bool SetCellSource(std::shared_ptr<const platform::CellSource> /*source*/) { return false; }
    virtual void BindRows(int /*firstRow*/, int /*firstSourceRow*/, int /*count*/) {}
    virtual bool CellChecked(int row, int col) const = 0;
    virtual void CellChecked(int row, int col, bool checked) = 0;
    // Lets equal neighbouring cells of a row show merged, where the grid merges.
    virtual void RowMerge(int row, bool merge) = 0;
    // Colours are BGR numbers (&HFFFFC0 a light cyan) over the row's non-fixed cells.
    virtual void RowBackColor(int row, int bgr) = 0;
    virtual void RowForeColor(int row, int bgr) = 0;

    // Rows.
    // Clears texts and formats of rows StartRow..EndRow (0: the last row) and
    // empties the deleted-ID list.
    virtual void Clear(int StartRow, int EndRow) = 0;
    virtual void AddRow() = 0;
    // The first row whose column 0 is empty; with IsAdd a row is appended when none is.
    virtual int LastRow(bool IsAdd) = 0;
    // Removes the data rows up to the first empty one; stored rows go on the deleted-ID list.
    virtual void DelAllRows() = 0;
    // Removes the current row as the user's delete does (the form may refuse it).
    virtual void DelRow(int Row) = 0;
    virtual bool DelShowMsgBox() const = 0;
    virtual void DelShowMsgBox(bool on) = 0;
    virtual bool IsDelNotEdit() const = 0;
    virtual void IsDelNotEdit(bool on) = 0;

    // Rows were filled (a load, an import, an added or re-read row): the grid may
    // fit its columns to what they now show.
    virtual void Loaded() {}

    // The deleted-ID list: IDs of stored rows removed from the grid, 1-based.
    virtual int DelCount() const = 0;
    virtual QString DelItem(int Index) const = 0;
    virtual void DelClear() = 0;
};

// Rows of a table that does not come from the program's own connection: a sheet
// of a workbook or a table of another database file being imported. Read once,
// from the first row to the last.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    // Steps to the next row (the first one on the first call); false after the last.
    virtual bool nextRow() = 0;
    // A value of the current row; a null QVariant for an empty one.
    virtual QVariant value(int field) const = 0;
};

namespace platform {
class Recordset;
}

// A recordset read as an outside source, from its current row to its end.
class RecordsetRowSource : public GridRowSource {
public:
    explicit RecordsetRowSource(platform::Recordset& rs) : rs_(rs) {}
    int fieldCount() const override;
    QString fieldName(int field) const override;
    bool nextRow() override;
    QVariant value(int field) const override;

private:
    platform::Recordset& rs_;
    bool started_ = false;
};
