#pragma once

#include <limits>
// The print control: pages composed in twips (1/1440 inch) from the top-left
// corner of the paper, kept for the preview, and written out to a printer or a
// PDF file. It records what is drawn (texts, lines, pictures, ruled tables) page
// by page and draws the record again on whatever painter shows or prints it.
//
// Fonts are given in points. The shop's font 宋体 (and any family that is not
// installed) prints in one chosen face: the first installed of printFaces(), so
// the paper does not depend on which face the font configuration falls back to,
// and texts measure on screen exactly as they print. Texts are drawn so that
// a PDF reads them back as typed: unshaped, and in a copy of a face that
// needs one (PrintFaceCopy.h).
//
// Alignment codes (text and table cells): code % 3 gives the horizontal part,
// 0 left, 1 centred, 2 right; code / 3 the vertical part, 0 top, 1 and 2 middle.
// So 0 is left-top, 6 left, 7 centred and 8 right (vertically centred).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

// Paper codes: the classic printer paper-size numbers 1 to 41 and 256 for a
// custom size; 9 is A4.
namespace Paper {
inline constexpr int A4 = 9;
inline constexpr int Custom = 256;
// Width and height of a standard paper in millimetres (portrait); empty for an
// unknown code and for Custom.
QSizeF sizeMm(int code);
bool isKnown(int code);
}  // namespace Paper

inline constexpr double TwipsPerMm = 1440.0 / 25.4;

class PrintEngine {
public:
    PrintEngine();
    ~PrintEngine();
    PrintEngine(const PrintEngine&) = delete;
    PrintEngine& operator=(const PrintEngine&) = delete;

    // Document settings; paper and orientation given before startDoc hold for the document.
    QString docName;
    int paperSize() const { return paperSize_; }
    // A standard code sets the page to that paper; Custom keeps the size last set.
    void setPaperSize(int code);
    // Page size in twips as the page stands (orientation applied); setting one
    // makes the paper custom.
    double pageWidth() const;
    double pageHeight() const;
    void setPageWidth(double twips);
    void setPageHeight(double twips);
    int orientation() const { return orientation_; }  // 0 portrait, 1 landscape
    void setOrientation(int code) { orientation_ = code == 1 ? 1 : 0; }

    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    double marginHeader = 0, marginFooter = 0;

    // Font and pen state, kept until changed.
    QString fontName = QStringLiteral("宋体");
    double fontSize = 9;
    bool fontBold = false;
    bool fontItalic = false;
    QColor textColor = Qt::black;
    int textAlign = 0;
    double penWidth = 1;  // twips
    QColor penColor = Qt::black;
    double tableRuleWidth = 10;  // twips

    // Current position (twips).
    double currentX = 0, currentY = 0;

    // Document and pages.
    void startDoc();
    void newPage();
    void endDoc();
    bool isDocOpen() const { return docOpen_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // The font the state describes, sized in twips (its pixel size is twips).
    QFont currentFont() const;
    // The family drawn for a font name: the print face for 宋体 and for a name
    // that is not installed, else the name itself.
    static QString resolveFamily(const QString& name);
    // The faces 宋体 prints in, in order of choice: the Song (Ming) faces, then
    // the sans faces with Chinese glyphs.
    static const QStringList& printFaces();
    // The first of printFaces() among `installed` (any case); "" when none is.
    static QString printFace(const QStringList& installed);
    // The face 宋体 prints in on this machine: printFace of the installed
    // families, else a proportional family with Chinese glyphs, else the
    // system's font.
    static QString songFace();
    // Pins the face 宋体 prints in, whatever else is installed, so a layout can
    // be checked in each face; "" goes back to the chosen one.
    static void pinSongFace(const QString& family);

    // Size (twips) of a text in the current font: its width as one line per
    // line break, its height the lines' height. With maxWidth > 0 the text wraps
    // at that width. The last measure is kept in textWidth()/textHeight().
    QSizeF measure(const QString& text, double maxWidth = 0);
    double textWidth() const { return lastMeasure_.width(); }
    double textHeight() const { return lastMeasure_.height(); }

    // A paragraph at the current position between the margins, aligned by
    // textAlign; the current position moves under it.
    void paragraph(const QString& text);
    // A text in a box; without wrap it stays on its lines and is clipped at the box.
    void textBox(const QString& text, double x, double y, double width, double height, bool wrap);
    // A text kept to its room, `width` wide from x (twips), beside texts it
    // must not run into: at the current font when it fits on one line, else
    // smaller down to MinCellPoints on the same baseline, and below that
    // wrapped within the width at the largest size, down to MinCellPoints,
    // whose lines fit in `height` (at MinCellPoints when none does, its lines
    // running below). Wrapped lines the height cannot hold stand up to `rise`
    // higher, and so does one line whose characters would reach within
    // InkClearance of `inkBelow` (where the characters of the text under it
    // begin, see roomTextInkTop). A figure is not wrapped: below
    // MinCellPoints it is drawn narrower, as in a table cell. Returns the box
    // its lines take.
    QRectF roomText(const QString& text, double x, double y, double width, double height, double rise = 0,
                    double inkBelow = std::numeric_limits<double>::quiet_NaN());
    // Where the characters of a one-line text roomText would place at `y`
    // begin (twips), at the current font; NaN for a text that would wrap.
    double roomTextInkTop(const QString& text, double y, double width, double height) const;
    void line(double x1, double y1, double x2, double y2);
    void picture(const QImage& image, double x, double y, double width, double height);

    // Tables: one open at a time; rows and columns count from 1. The table is
    // drawn at endTable from marginLeft at the current y it had at beginTable
    // (or as set by setTableTop), every cell ruled with tableRuleWidth.
    void beginTable();
    void endTable();
    bool tableOpen() const { return table_ != nullptr; }
    void setTableTop(double y);
    int tableCols() const;
    void setTableCols(int n);
    int tableRows() const;
    void setTableRows(int n);
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);
    void setAllRowHeights(double twips);
    void setColWidth(int col, double twips);
    double colWidth(int col) const;
    void setColAlign(int col, int code);
    int colAlign(int col) const;
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString& text);
    // Height (twips) of a text in the table's font: one line per line break.
    double tableTextHeight(const QString& text) const;
    // Height (twips) a row needs for this text in a column of that width, in
    // the open table's font, when it wraps as below; 0 when it stands on one line.
    double tableCellNeed(const QString& text, double width) const;

    // No table text is cut at its rules, and tables keep their font: a text
    // wider than its cell wraps within it (at word ends, else anywhere) and its
    // row is grown by the caller to tableCellNeed; a figure (a number, date or
    // density) is never broken: too wide for one line it is drawn smaller
    // down to MinCellPoints, and from there narrower (condensed down to
    // NarrowestFigure of its width, then smaller still at that). A row that is
    // not grown (the caption row) may have a text drawn smaller to keep it
    // whole. Columns keep their widths.
    static constexpr double MinCellPoints = 6;
    static constexpr double NarrowestFigure = 0.5;
    // Cell texts keep this distance (twips) from the cell's side rules.
    static constexpr double CellInset = 40;
    // The white (twips) a free text's characters keep above the characters of
    // the text under it, where its room lets it stand higher: a dot of a
    // 600 dpi printer, less reads as touching.
    static constexpr double InkClearance = 3;
    // A text of digits with at most signs, separators and a unit mark, after
    // a currency mark ("￥：", "¥:") where it has one.
    static bool isFigure(const QString& text);

    // What a page holds, for checking a composed page without drawing it.
    struct DrawnTable {
        double x = 0, y = 0;
        std::vector<double> widths;
        std::vector<int> aligns;
        std::vector<double> heights;
        std::vector<QStringList> cells;
    };
    struct DrawnText {
        QRectF box;
        QString text;
        double points = 0;
        bool bold = false;
        double narrow = 1;  // horizontal scale of a figure condensed to its room
    };
    std::vector<DrawnTable> tablesOn(int index) const;
    // Every non-empty table cell of a page as it is drawn: rows and columns
    // from 1, the cell and the box its lines take (twips), its size in points.
    struct DrawnCell {
        int row = 0, col = 0;
        QRectF cell;
        QRectF text;
        double points = 0;
        bool wrapped = false;
        double narrow = 1;  // horizontal scale of a figure condensed to its cell
    };
    std::vector<DrawnCell> cellsOn(int index) const;
    std::vector<DrawnText> textsOn(int index) const;
    // The boxes the glyphs of the texts of a page cover (twips), each text
    // drawn alone as it prints, in the order of textsOn; an empty box for a
    // text that draws nothing.
    std::vector<QRectF> textInksOn(int index) const;
    std::vector<QLineF> linesOn(int index) const;
    std::vector<QRectF> picturesOn(int index) const;

    // Draws page `index` (from 0) on a painter whose units are twips.
    void renderPage(int index, QPainter& painter) const;
    // A picture of a page at `pixelsPerTwip`, white paper.
    QImage pageImage(int index, double pixelsPerTwip) const;
    // Writes the pages as a PDF file; "" when written, else the reason.
    QString writePdf(const QString& path) const;
    // Prints pages from..to (from 1) on a printer prepared by the caller; "" or the reason.
    QString print(QPrinter& printer, int from, int to) const;
    // Gives a printer the document's name, paper and orientation.
    void preparePrinter(QPrinter& printer) const;

private:
    struct TextItem {
        QRectF box;
        QString text;
        int font;
        QColor color;
        int flags;
        double narrow = 1;
    };
    struct LineItem {
        QLineF line;
        double width;
        QColor color;
    };
    struct PictureItem {
        QRectF box;
        QImage image;
    };
    // How one cell's text is drawn when it differs from the table's font on one line.
    struct CellLook {
        float points = 0;  // 0: the table's own size
        quint8 wrap = 0;   // 0 one line, 1 at word ends, 2 anywhere
        float narrow = 1;  // horizontal scale, below 1 for a condensed figure
    };
    struct TableRow {
        double height = 0;
        QStringList cells;
        std::vector<CellLook> looks;  // empty when every text fits as it is
    };
    struct TableItem {
        double x = 0, y = 0;
        double rule = 10;
        int font = 0;
        std::vector<double> widths;
        std::vector<int> aligns;
        std::vector<TableRow> rows;
    };
    using Item = std::variant<TextItem, LineItem, PictureItem, TableItem>;
    struct Page {
        double width = 0, height = 0;
        std::vector<Item> items;
    };

    int fontIndex(const QFont& font);
    Page& page();
    void addPage();
    TableRow& tableRow(int row);
    const TableRow* tableRowOrNull(int row) const;
    static int textFlags(int align, bool wrap);
    void drawText(QPainter& painter, const TextItem& text) const;
    void drawTable(QPainter& painter, const TableItem& table) const;
    // Fitting table texts and texts in a room (PrintEngineFit.cpp).
    struct CellFit {
        QFont font;
        int flags = 0;
        QRectF text;
        bool wrapped = false;
        double narrow = 1;
    };
    static CellLook fitLook(const QFont& base, const QString& text, double width, double height);
    static CellLook figureLook(const QFont& base, const QString& text, double width, double height);
    // Draws a text in a box, condensed to `narrow` of its width from the box's left.
    static void drawNarrow(QPainter& painter, const QRectF& box, int flags, const QString& text, double narrow);
    static CellLook roomLook(const QFont& base, const QString& text, double width, double height);
    static QFont lookFont(const QFont& base, const CellLook& look);
    static int lookFlags(const CellLook& look, int align);
    static CellFit cellFit(const QFont& base, const CellLook& look, const QString& text, const QRectF& cell,
                           int align);
    void fitTable(TableItem& table) const;

    int paperSize_ = Paper::A4;
    double paperWidth_ = 0, paperHeight_ = 0;  // portrait twips
    int orientation_ = 0;
    bool docOpen_ = false;
    std::vector<Page> pages_;
    std::vector<QFont> fonts_;
    QSizeF lastMeasure_;
    std::unique_ptr<TableItem> table_;
};

}  // namespace platform
