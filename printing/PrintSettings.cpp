/*
 * Reads and writes the remembered print choices as text in the settings file and supplies the
 * paper and column lists for the choosers. Numbers are parsed with Val on the way in and written
 * with NumberText on the way out. The readers put a default in place of a zero paper code, font
 * size or row height, while margins are returned as read. A read function and its write function
 * must name the same sections, or a saved choice is lost on the next read.
 */
#include "printing/PrintSettings.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Grid.h"

#include <cmath>

namespace printing {

namespace {
QString read(const char* section, const QString& key) {
    return ModStart::ReadIni(QString::fromLatin1(section), key, IniFile);
}
void write(const char* section, const QString& key, const QString& value) {
    ModStart::WriteIni(QString::fromLatin1(section), key, value, IniFile);
}
}  // namespace

const std::vector<int>& PaperCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> c;
        for (int i = 1; i <= 41; ++i) c.push_back(i);
        c.push_back(256);
        return c;
    }();
    return codes;
}

QString PaperText(int code) {
    static const char* const texts[] = {
        "信笺,8 1/2 x 11英寸", "A611小型信笺,8 1/2x11英寸", "小型报,11x17英寸", "分类帐,17x11英寸",
        "法律文件,8 1/2x14英寸", "声明书,5 1/2 x 8 1/2 英寸", "行政文件,7 1/2 x 10 1/2英寸", "A3,297x420mm",
        "A4,210x297mm", "A4小号,210x297mm", "A5,148x210mm", "B4,250x354mm", "B5,182x257mm",
        "对开本,81/2x13英寸", "四开本，   215   x   275   mm", "10x14英寸", "11x17英寸", "便条,81/2x11英寸",
        "#9信封,3 7/8x8 7/8英寸", "#10信封,4 1/8x9 1/2英寸", "#11信封,4 1/2x10 3/8英寸", "#12信封,4 1/2 x 11英寸",
        "#14信封,5x11 1/2英寸", "C尺寸工作单", "D尺寸工作单", "E尺寸工作单", "DL型信封,110x220mm",
        "C5型封,162x229mm", "C3型信封,324x458mm", "C4型信封,229x324mm", "C6型信封,114x162mm",
        "C65型信封,114x229mm", "B4型信封,250x353mm", "B5型信封,176x250mm", "B6型信封,176x125mm",
        "信封,110x230mm", "信封大王,37/8x71/2英寸", "信封,35/8x61/2英寸", "U.S.标准复写簿,147/8x11英寸",
        "德国标准复写簿,81/2x12英寸", "德国法律复写簿,81/2x13英寸",
    };
    // Code 9 shows texts[8], the A4 entry. The table has one text per code in code order, so an
    // entry added or dropped in the middle would rename the papers after it.
    if (code >= 1 && code <= 41) return QString::fromUtf8(texts[code - 1]);
    if (code == 256) return QStringLiteral("自定义纸张尺寸");
    return {};
}

// Twelve significant digits drop binary noise and trailing zeros: 0.1 + 0.2 is kept as "0.3".
QString NumberText(double value) { return QString::number(value, 'g', 12); }

PageChoice ReadPageChoice(const QString& key) {
    PageChoice c;
    c.paperSize = static_cast<int>(Module1::Val(read("PrintPaperSize", key)));
    if (c.paperSize == 0) c.paperSize = 9;
    c.paperHeight = read("PrintPaperHeight", key);
    c.paperWidth = read("PrintPaperWidth", key);
    // Not checked here: PagePanel::show() takes 1 as landscape and any other value as portrait.
    c.orientation = static_cast<int>(Module1::Val(read("PrintPaperOrientation", key)));
    return c;
}

void WritePageChoice(const QString& key, const PageChoice& choice, bool paper) {
    if (paper) {
        write("PrintPaperSize", key, QString::number(choice.paperSize));
        write("PrintPaperHeight", key, NumberText(Module1::Val(choice.paperHeight)));
        write("PrintPaperWidth", key, NumberText(Module1::Val(choice.paperWidth)));
    }
    write("PrintPaperOrientation", key, QString::number(choice.orientation));
}

ColumnChoice ReadColumnChoice(const QString& key) {
    ColumnChoice c;
    c.selCol = read("PrintSelCol", key);
    c.locCol = read("PrintLocCol", key);
    // Rounds to a whole number, halves to the even one in the default rounding mode: 8.5 gives 8
    // and 9.5 gives 10. A stored 0.4 becomes 0 and so falls back to 9.
    const double font = std::nearbyint(Module1::Val(read("PrintFontSize", key)));
    c.fontSize = font > 0 ? font : 9;
    const double height = Module1::Val(read("PrintTableHeight", key));
    c.tableHeight = height > 0 ? height : 6;
    return c;
}

void WriteColumnChoice(const QString& key, const ColumnChoice& choice) {
    write("PrintSelCol", key, choice.selCol);
    write("PrintLocCol", key, choice.locCol);
    write("PrintFontSize", key, NumberText(choice.fontSize));
    write("PrintTableHeight", key, NumberText(choice.tableHeight));
}

Margins ReadMargins(const QString& formName) {
    // Filled by position, so the order must stay left, right, top, bottom as in the struct.
    return {Module1::Val(read("PrintPaperLeft", formName)), Module1::Val(read("PrintPaperRight", formName)),
            Module1::Val(read("PrintPaperTop", formName)), Module1::Val(read("PrintPaperBottom", formName))};
}

void WriteMargins(const QString& formName, const Margins& m) {
    write("PrintPaperLeft", formName, NumberText(m.left));
    write("PrintPaperRight", formName, NumberText(m.right));
    write("PrintPaperTop", formName, NumberText(m.top));
    write("PrintPaperBottom", formName, NumberText(m.bottom));
}

std::vector<ChooserRow> ChooserRows(const platform::Grid& grid, bool showHidden) {
    std::vector<ChooserRow> rows;
    // A grid without fixed rows still has its row 0 read as the header.
    const int headerRows = std::max(1, grid.fixedRows());
    for (int j = grid.fixedCols(); j < grid.cols(); ++j) {
        ChooserRow row;
        row.sourceCol = j;
        bool listed = true;
        for (int r = 0; r < headerRows; ++r) {
            const QString t = grid.textMatrix(r, j);
            const QString lower = t.toLower();
            // Matches inside a word and in any case: "ID", "RowNo" and also "Width" leave the
            // column out.
            if (lower.contains(QLatin1String("id")) || lower.contains(QLatin1String("row"))) listed = false;
            row.headers << t;
        }
        if (!listed) continue;
        // A hidden column keeps its place in the result and is only flagged, so row positions are
        // the same whatever showHidden says.
        row.hidden = !showHidden && grid.colHidden(j);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace printing
