#pragma once
// The drop-down lists and the fabric lookup of a document line while it is
// typed: names, specs and colours offered from the fabric records (purchases,
// initial stock) or from the stock rows (deliveries), the line filled from the
// fabric chosen or typed, and a fabric the catalogue lacks offered for adding.

#include <QString>

class QWidget;
class clsVsGrid;

namespace platform {
class Recordset;
}

namespace ModSub {

// Gives the grid's current cell an editable drop-down of the source's rows for
// the column key: every name for "mName"; the specs of the line's name for
// "mSpec"; with `withColour`, the colours of the stock rows of the line's name
// and spec for "mColor". Each entry shows name and spec (and colour with
// `withColour`), carries the row's id and puts the column's field into the cell.
// Any other key, an empty source or no matching row sets no list. The source is
// left unfiltered.
void SetGridComboList(clsVsGrid& grid, platform::Recordset* source, const QString& columnKey, bool withColour);

// What filling a line found.
struct LineFill {
    bool looked = false;   // a name or spec edit may have moved the line, so a record was looked for
    bool found = false;    // a record was found and copied into the line
    QString name, spec;    // the line's name and spec as typed (for the catalogue check)
};

// After an edit of the current line's cell: for a name or spec edit, finds the
// record (the entry picked from the list by its id, else the first row whose
// name and spec equal the line's, blanks at the ends ignored, else the entry
// the grid reports for the typed text) and copies its
// mName, mSpec, Unit, mWide, mColor, mSort and InUnit into the columns the grid
// has. An edit that leaves the line on the record it was on fills nothing, so
// the line keeps its colour: the cell's text left as it was with no entry
// chosen, or the entry of the line's own record chosen (an entry of another
// record of the same name fills the line from that record). A width edit, and
// any other column, looks nothing up: the width is the user's own. A typed name and spec the list lacks but the records hold (added
// on another workstation) reads the list again first. The chosen entry is the
// one the grid control reports for the editor's edit the grid is telling; an
// edit made without an editor (pasted) names none.
LineFill FillGridMaterial(clsVsGrid& grid, platform::Recordset* source);
// The same with the chosen entry's item data given ("" when none); with
// `chosenFromText` the entry was only found for the typed text, so it counts
// when the line's name and spec find no record.
LineFill FillGridMaterial(clsVsGrid& grid, platform::Recordset* source, const QString& chosenId,
                          bool chosenFromText = false);

// True when the fabric records hold that name and spec (blank for Null); the
// database itself is asked, not a list read earlier.
bool FabricStored(const QString& name, const QString& spec);

// Reads the shared fabric list (RsMaterial) again, opening it when it is not:
// a document entering editing sees what other workstations added meanwhile.
void RefreshFabricList();

// True when a fabric record with that name and spec exists, possibly after the
// user added it through the fabric dialog (asked first; asked again after every
// dialog that did not add it); false when the user declines, or when both texts
// are empty. Never call it from inside a grid's edit event: the dialog must open
// after the grid's editor has committed (queue it).
bool CkMaterial(const QString& name, const QString& spec, QWidget* parent = nullptr);

// After an edit left line `row` on a name and spec the fabric records lack: asks
// to add the fabric (CkMaterial) and, once it is on record, fills the line from
// that record, found by the name and spec (no drop-down entry counts), unless
// the user has changed the line's name or spec meanwhile. The grid's current
// cell stays where it was. Returns what the fill found (`found` false when the
// line was not filled). Queue it, as CkMaterial.
LineFill OfferMissingFabric(clsVsGrid& grid, platform::Recordset* source, int row, const QString& name,
                            const QString& spec, QWidget* parent = nullptr);

// The question CkMaterial asks.
QString MissingMaterialText(const QString& name, const QString& spec);

}  // namespace ModSub
