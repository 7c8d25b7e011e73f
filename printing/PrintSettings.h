#pragma once
// The remembered print choices in the settings file, window-free. Each setting
// is a section of its own; the key is the form's name followed by the grid's
// name for the print column chooser, the form's name alone for the page set-up.

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Grid;
}

namespace printing {

// The paper codes the lists offer, in list order (1 to 41, then 256), and the
// text each is shown by. Every code is offered, printer or not: the pages can
// always go to a PDF file.
const std::vector<int>& PaperCodes();
QString PaperText(int code);

// A number as the settings file keeps it ("9", "10.5").
QString NumberText(double value);

// The page part shared by the chooser and the page set-up.
struct PageChoice {
    int paperSize = 9;          // 0 or nothing stored reads as 9
    QString paperHeight;        // mm, as typed (custom size)
    QString paperWidth;
    int orientation = 0;        // 0 portrait, 1 landscape
};
PageChoice ReadPageChoice(const QString& key);
// Paper values only when the paper list was offered; the orientation always.
void WritePageChoice(const QString& key, const PageChoice& choice, bool paper);

struct ColumnChoice {
    QString selCol;      // chooser rows ticked, "1,3"
    QString locCol;      // alignment code per chooser row, "1,0,2"
    double fontSize = 9;      // points, a whole number
    double tableHeight = 6;   // mm
};
ColumnChoice ReadColumnChoice(const QString& key);
void WriteColumnChoice(const QString& key, const ColumnChoice& choice);

struct Margins {
    double left = 0, right = 0, top = 0, bottom = 0;
};
Margins ReadMargins(const QString& formName);
void WriteMargins(const QString& formName, const Margins& margins);

// One chooser row per printable source column: the columns right of the fixed
// ones whose header text (any header row) holds neither "id" nor "row".
struct ChooserRow {
    int sourceCol = 0;
    QStringList headers;  // one per header row
    bool hidden = false;  // the source column is hidden and hidden ones are not listed
};
std::vector<ChooserRow> ChooserRows(const platform::Grid& grid, bool showHidden);

}  // namespace printing
