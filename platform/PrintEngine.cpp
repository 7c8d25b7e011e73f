/*
 * Records a document as pages of text, line, picture and table items in twips (1440 to the inch),
 * then replays them through renderPage onto an image, a PDF or a printer. Drawing calls add to the
 * last page, and items refer to their fonts by index into a list that lasts as long as the pages.
 * A table is built apart from the page and joins it in endTable, which newPage and endDoc call for
 * one left open. The choice of the Chinese face is shared by all engines.
 */
#include "platform/PrintEngine.h"

#include "platform/PrintFaceCopy.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace Paper {
namespace {
struct PaperMm {
    double w, h;
};
constexpr double In = 25.4;
// Index = code - 1. Sizes as the paper names show them.
constexpr PaperMm kSizes[41] = {
    {8.5 * In, 11 * In},      {8.5 * In, 11 * In},     {11 * In, 17 * In},       {17 * In, 11 * In},
    {8.5 * In, 14 * In},      {5.5 * In, 8.5 * In},    {7.25 * In, 10.5 * In},   {297, 420},
    {210, 297},               {210, 297},              {148, 210},               {250, 354},
    {182, 257},               {8.5 * In, 13 * In},     {215, 275},               {10 * In, 14 * In},
    {11 * In, 17 * In},       {8.5 * In, 11 * In},     {3.875 * In, 8.875 * In}, {4.125 * In, 9.5 * In},
    {4.5 * In, 10.375 * In},  {4.5 * In, 11 * In},     {5 * In, 11.5 * In},      {17 * In, 22 * In},
    {22 * In, 34 * In},       {34 * In, 44 * In},      {110, 220},               {162, 229},
    {324, 458},               {229, 324},              {114, 162},               {114, 229},
    {250, 353},               {176, 250},              {176, 125},               {110, 230},
    {3.875 * In, 7.5 * In},   {3.625 * In, 6.5 * In},  {14.875 * In, 11 * In},   {8.5 * In, 12 * In},
    {8.5 * In, 13 * In},
};
}  // namespace

// Codes count from 1: code 9 reads kSizes[8], 210 by 297 mm. A code outside the table gives a
// default QSizeF, which is invalid, and setPaperSize relies on that.
QSizeF sizeMm(int code) {
    if (code < 1 || code > 41) return {};
    return {kSizes[code - 1].w, kSizes[code - 1].h};
}

bool isKnown(int code) { return (code >= 1 && code <= 41) || code == Custom; }
}  // namespace Paper

namespace {
// Lines thinner than this vanish in a preview and on many printers.
constexpr double kThinnestLine = 5;

// Chinese faces draw their characters in the em box, whose top stands this
// far (in em) above the baseline.
constexpr double kEmAscent = 0.88;

double twipsOfMm(double mm) { return std::round(mm * TwipsPerMm); }

// Texts are drawn in the face's own glyphs of their characters, unshaped: a
// PDF's text map knows only those, so glyphs a face substitutes (the Noto CJK
// faces give figures in a Latin run their tabular forms) would read back as
// nothing. Chinese, Latin and figures need no shaping.
QFont fontFor(const QString& name, double points, bool bold, bool italic) {
    QFont font(readableFamily(PrintEngine::resolveFamily(name)));
    // The painter's unit is a twip, so a point is 20 pixels here: 10.5 points give 210. The floor
    // of 1 is there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

}  // namespace

PrintEngine::PrintEngine() { setPaperSize(Paper::A4); }
PrintEngine::~PrintEngine() = default;

// Custom changes the code alone and keeps the present width and height. An unknown code changes
// nothing.
void PrintEngine::setPaperSize(int code) {
    const QSizeF mm = Paper::sizeMm(code);
    if (mm.isValid()) {
        paperWidth_ = twipsOfMm(mm.width());
        paperHeight_ = twipsOfMm(mm.height());
        paperSize_ = code;
    } else if (code == Paper::Custom) {
        paperSize_ = code;
    }
}

// The stored sizes belong to the paper and are swapped only when read: paper of 12000 by 17000
// with orientation 1 is a page 17000 wide.
double PrintEngine::pageWidth() const { return orientation_ == 1 ? paperHeight_ : paperWidth_; }
double PrintEngine::pageHeight() const { return orientation_ == 1 ? paperWidth_ : paperHeight_; }

// Writes the field that pageWidth reads under the present orientation, so set the orientation
// first. Pages already begun keep their own size.
void PrintEngine::setPageWidth(double twips) {
    if (twips <= 0) return;
    (orientation_ == 1 ? paperHeight_ : paperWidth_) = std::round(twips);
    paperSize_ = Paper::Custom;
}

void PrintEngine::setPageHeight(double twips) {
    if (twips <= 0) return;
    (orientation_ == 1 ? paperWidth_ : paperHeight_) = std::round(twips);
    paperSize_ = Paper::Custom;
}

namespace {
// `pinned` goes before `chosen`, the face found by searching; `resolved` keeps the family found
// for each name asked. Entries in `resolved` may hold the song face, so they are good only as long
// as that face stays the same.
struct FaceChoice {
    QString pinned;
    QString chosen;
    QHash<QString, QString> resolved;
};

FaceChoice& faceChoice() {
    static FaceChoice choice;
    return choice;
}
}  // namespace

const QStringList& PrintEngine::printFaces() {
    static const QStringList faces = {
        QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("AR PL UMing CN"),
        QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("Droid Sans Fallback"),
    };
    return faces;
}

// Goes through our list, not the installed one, so the earlier face wins: with Noto Sans CJK SC
// and WenQuanYi Micro Hei both installed, Noto is taken. The name comes back in our spelling, or
// empty when none is installed.
QString PrintEngine::printFace(const QStringList& installed) {
    for (const QString& face : printFaces())
        if (installed.contains(face, Qt::CaseInsensitive)) return face;
    return {};
}

// The search through the installed families is the slow part, so its result is kept until
// pinSongFace clears it.
QString PrintEngine::songFace() {
    FaceChoice& c = faceChoice();
    if (!c.pinned.isEmpty()) return c.pinned;
    if (!c.chosen.isEmpty()) return c.chosen;
    QString face = printFace(QFontDatabase::families());
    if (face.isEmpty()) {
        // None of ours: a proportional face with Chinese glyphs (the monospaced
        // variants print numbers too wide).
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const QString& f : chinese) {
            if (!QFontDatabase::isFixedPitch(f)) {
                face = f;
                break;
            }
        }
        // Only fixed-pitch Chinese faces are left: wide figures are still better than a face
        // without the characters. The system font is the last resort.
        if (face.isEmpty() && !chinese.isEmpty()) face = chinese.first();
        if (face.isEmpty()) face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    c.chosen = face;
    return face;
}

// An empty family lifts the pin. Both caches must go too, or names already resolved would keep the
// old face. Fonts already recorded in a document do not change.
void PrintEngine::pinSongFace(const QString& family) {
    FaceChoice& c = faceChoice();
    c.pinned = family;
    c.chosen.clear();
    c.resolved.clear();
}

// A name the system lacks becomes the song face. The answer is kept, so a font installed later
// under a name already asked for is not noticed until pinSongFace clears the cache.
QString PrintEngine::resolveFamily(const QString& name) {
    QHash<QString, QString>& resolved = faceChoice().resolved;
    auto it = resolved.constFind(name);
    if (it != resolved.constEnd()) return *it;
    // 宋体 may be an alias the configuration maps to any face: it is never asked for by name.
    const QString family = name == QStringLiteral("宋体") || !QFontDatabase::hasFamily(name) ? songFace() : name;
    resolved.insert(name, family);
    return family;
}

QFont PrintEngine::currentFont() const { return fontFor(fontName, fontSize, fontBold, fontItalic); }

// Equal fonts share one entry, and new ones go at the end, so the indexes held by earlier items
// stay right.
int PrintEngine::fontIndex(const QFont& font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return static_cast<int>(i);
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
}

// Pages and fonts are cleared together, because an old item's index would otherwise name a
// different font. Set paper, orientation and margins before this call, as it begins the first
// page.
void PrintEngine::startDoc() {
    table_.reset();
    pages_.clear();
    fonts_.clear();
    docOpen_ = true;
    addPage();
}

// The page copies its size, so a change of paper or orientation counts from the next page on and
// one document can mix both.
void PrintEngine::addPage() {
    Page p;
    p.width = pageWidth();
    p.height = pageHeight();
    pages_.push_back(std::move(p));
    currentX = marginLeft;
    currentY = marginTop;
}

PrintEngine::Page& PrintEngine::page() {
    if (pages_.empty()) addPage();
    return pages_.back();
}

// The table is closed first because endTable puts it on the last page, which must still be the one
// it was begun on.
void PrintEngine::newPage() {
    if (table_) endTable();
    addPage();
}

// The pages stay, so the document can be shown, written or printed after it is closed.
void PrintEngine::endDoc() {
    if (table_) endTable();
    docOpen_ = false;
}

// `align` is the horizontal place plus three times the vertical one. For 7, 7 % 3 = 1 centres
// across and 7 / 3 = 2 centres down; only 0 to 2 stand at the top. Text that does not wrap may run
// past its box.
int PrintEngine::textFlags(int align, bool wrap) {
    int flags = 0;
    switch (align % 3) {
    case 1: flags |= Qt::AlignHCenter; break;
    case 2: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    flags |= (align / 3) % 3 == 0 ? Qt::AlignTop : Qt::AlignVCenter;
    if (wrap) flags |= Qt::TextWordWrap;
    else flags |= Qt::TextDontClip;
    return flags;
}

QSizeF PrintEngine::measure(const QString& text, double maxWidth) {
    const QFontMetricsF fm(currentFont());
    if (maxWidth > 0) {
        // The height of 1e9 is there so that only the width limits the text. Empty text still
        // counts as one line high.
        const QRectF r = fm.boundingRect(QRectF(0, 0, maxWidth, 1e9), Qt::TextWordWrap, text);
        lastMeasure_ = QSizeF(r.width(), std::max(r.height(), fm.height()));
    } else {
        const QStringList lines = text.split(QLatin1Char('\n'));
        double w = 0;
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        // Three lines take two line spacings and one font height: with 250 and 240 that is 740.
        // Empty text splits into one empty line and takes 240.
        lastMeasure_ = QSizeF(w, fm.lineSpacing() * (lines.size() - 1) + fm.height());
    }
    return lastMeasure_;
}

// The text is measured at the width it is drawn in, so the next paragraph starts right below it.
// Nothing here breaks a page: the caller must compare currentY with the page height and call
// newPage.
void PrintEngine::paragraph(const QString& text) {
    // Margins wider than the page give 0, which measure takes as no limit.
    const double width = std::max(0.0, pageWidth() - marginLeft - marginRight);
    const QSizeF size = measure(text, width);
    TextItem item{QRectF(marginLeft, currentY, width, size.height()), text, fontIndex(currentFont()),
                  textColor, textFlags(textAlign % 3, true)};
    page().items.emplace_back(std::move(item));
    currentY += size.height();
    currentX = marginLeft;
}

// Unlike paragraph, this leaves the current position alone and uses the vertical part of
// textAlign.
void PrintEngine::textBox(const QString& text, double x, double y, double width, double height, bool wrap) {
    TextItem item{QRectF(x, y, width, height), text, fontIndex(currentFont()), textColor,
                  textFlags(textAlign, wrap)};
    page().items.emplace_back(std::move(item));
}

void PrintEngine::line(double x1, double y1, double x2, double y2) {
    page().items.emplace_back(LineItem{QLineF(x1, y1, x2, y2), penWidth, penColor});
}

void PrintEngine::picture(const QImage& image, double x, double y, double width, double height) {
    if (image.isNull() || width <= 0 || height <= 0) return;
    // QImage shares its pixels between copies, so a logo repeated on many pages is held once.
    page().items.emplace_back(PictureItem{QRectF(x, y, width, height), image});
}

// Font, rule width and place are taken now, and later changes to those fields do not reach this
// table. Closing an open table first moves currentY, so the new one starts below it.
void PrintEngine::beginTable() {
    if (table_) endTable();
    table_ = std::make_unique<TableItem>();
    table_->x = marginLeft;
    table_->y = currentY;
    table_->rule = tableRuleWidth;
    table_->font = fontIndex(currentFont());
}

// The position moves to the table's foot, counted from its own top: rows of 300 and 400 from 1000
// leave currentY at 1700. Until this call the table is on no page and is not drawn.
void PrintEngine::endTable() {
    if (!table_) return;
    double h = 0;
    for (const TableRow& r : table_->rows) h += r.height;
    currentY = table_->y + h;
    fitTable(*table_);
    page().items.emplace_back(std::move(*table_));
    table_.reset();
}

void PrintEngine::setTableTop(double y) {
    if (table_) table_->y = y;
}

int PrintEngine::tableCols() const { return table_ ? static_cast<int>(table_->widths.size()) : 0; }

// New columns have width 0 and align code 0 until set. Fewer columns shorten the widths and aligns
// but leave the cell texts in the rows, so they show again if the count grows back.
void PrintEngine::setTableCols(int n) {
    if (!table_ || n < 0) return;
    table_->widths.resize(n, 0);
    table_->aligns.resize(n, 0);
    for (TableRow& r : table_->rows)
        while (r.cells.size() < n) r.cells.append(QString());
}

int PrintEngine::tableRows() const { return table_ ? static_cast<int>(table_->rows.size()) : 0; }

// Rows that remain keep their texts and heights. New ones are filled up to the present column
// count, which setCellText needs to reach any column.
void PrintEngine::setTableRows(int n) {
    if (!table_ || n < 0) return;
    const int cols = tableCols();
    // A fresh row reports no height until one is set: its owner decides it.
    table_->rows.resize(n);
    for (TableRow& r : table_->rows) {
        if (r.cells.size() < cols) {
            r.cells.reserve(cols);
            while (r.cells.size() < cols) r.cells.append(QString());
        }
    }
}

// Needs an open table and a row counted from 1, neither of which is checked here, so the methods
// below ask tableRowOrNull first.
PrintEngine::TableRow& PrintEngine::tableRow(int row) { return table_->rows.at(static_cast<size_t>(row - 1)); }

const PrintEngine::TableRow* PrintEngine::tableRowOrNull(int row) const {
    if (!table_ || row < 1 || row > static_cast<int>(table_->rows.size())) return nullptr;
    // Points into the open table, so it must not be kept past setTableRows or endTable.
    return &table_->rows[static_cast<size_t>(row - 1)];
}

double PrintEngine::rowHeight(int row) const {
    const TableRow* r = tableRowOrNull(row);
    return r ? r->height : 0;
}

void PrintEngine::setRowHeight(int row, double twips) {
    if (tableRowOrNull(row)) tableRow(row).height = twips;
}

void PrintEngine::setAllRowHeights(double twips) {
    if (!table_) return;
    for (TableRow& r : table_->rows) r.height = twips;
}

// Columns count from 1. With no table or a number out of range, the column setters do nothing and
// the getters give 0.
void PrintEngine::setColWidth(int col, double twips) {
    if (table_ && col >= 1 && col <= tableCols()) table_->widths[static_cast<size_t>(col - 1)] = twips;
}

double PrintEngine::colWidth(int col) const {
    return table_ && col >= 1 && col <= tableCols() ? table_->widths[static_cast<size_t>(col - 1)] : 0;
}

void PrintEngine::setColAlign(int col, int code) {
    if (table_ && col >= 1 && col <= tableCols()) table_->aligns[static_cast<size_t>(col - 1)] = code;
}

int PrintEngine::colAlign(int col) const {
    return table_ && col >= 1 && col <= tableCols() ? table_->aligns[static_cast<size_t>(col - 1)] : 0;
}

QString PrintEngine::cellText(int row, int col) const {
    const TableRow* r = tableRowOrNull(row);
    return r && col >= 1 && col <= r->cells.size() ? r->cells.at(col - 1) : QString();
}

void PrintEngine::setCellText(int row, int col, const QString& text) {
    if (!tableRowOrNull(row) || col < 1 || col > tableCols()) return;
    tableRow(row).cells[col - 1] = text;
}

// Uses the font the table took in beginTable, since the cells are drawn in it and the current font
// may have changed. Only line breaks in the text count, not wrapping at the column's width.
double PrintEngine::tableTextHeight(const QString& text) const {
    const QFont font = table_ ? fonts_.at(static_cast<size_t>(table_->font)) : currentFont();
    const QFontMetricsF fm(font);
    return fm.lineSpacing() * text.count(QLatin1Char('\n')) + fm.height();
}

void PrintEngine::drawTable(QPainter& painter, const TableItem& t) const {
    double width = 0;
    for (double w : t.widths) width += w;
    double height = 0;
    for (const TableRow& r : t.rows) height += r.height;
    if (t.rows.empty() || t.widths.empty()) return;

    const QFont& base = fonts_.at(static_cast<size_t>(t.font));
    painter.setFont(base);
    painter.setPen(Qt::black);
    double y = t.y;
    for (const TableRow& r : t.rows) {
        double x = t.x;
        for (size_t c = 0; c < t.widths.size(); ++c) {
            const QString text = static_cast<int>(c) < r.cells.size() ? r.cells.at(static_cast<int>(c)) : QString();
            // A column no wider than its two insets has no room for text and would give a box of
            // no or negative width.
            if (!text.isEmpty() && t.widths[c] > 2 * CellInset) {
                const CellLook look = c < r.looks.size() ? r.looks[c] : CellLook{};
                // A look with a size of its own needs its own font; the base font is put back
                // afterwards for the next cell.
                const bool own = look.points > 0;
                if (own) painter.setFont(lookFont(base, look));
                drawNarrow(painter, QRectF(x + CellInset, y, t.widths[c] - 2 * CellInset, r.height),
                           lookFlags(look, t.aligns[c]), text, look.narrow);
                if (own) painter.setFont(base);
            }
            x += t.widths[c];
        }
        y += r.height;
    }
    // The rules come after the texts so that they lie on top. One line at the top and one below
    // each row close the grid, and a rule set to 0 is still drawn 5 twips wide.
    painter.setPen(QPen(Qt::black, std::max(t.rule, kThinnestLine)));
    y = t.y;
    painter.drawLine(QLineF(t.x, y, t.x + width, y));
    for (const TableRow& r : t.rows) {
        y += r.height;
        painter.drawLine(QLineF(t.x, y, t.x + width, y));
    }
    double x = t.x;
    painter.drawLine(QLineF(x, t.y, x, t.y + height));
    for (double w : t.widths) {
        x += w;
        painter.drawLine(QLineF(x, t.y, x, t.y + height));
    }
}

// A table still open is missing here, as it joins the page only in endTable.
std::vector<PrintEngine::DrawnTable> PrintEngine::tablesOn(int index) const {
    std::vector<DrawnTable> out;
    if (index < 0 || index >= pageCount()) return out;
    for (const Item& item : pages_[static_cast<size_t>(index)].items) {
        if (const auto* t = std::get_if<TableItem>(&item)) {
            DrawnTable d{t->x, t->y, t->widths, t->aligns, {}, {}};
            for (const TableRow& r : t->rows) {
                d.heights.push_back(r.height);
                d.cells.push_back(r.cells);
            }
            out.push_back(std::move(d));
        }
    }
    return out;
}

std::vector<PrintEngine::DrawnText> PrintEngine::textsOn(int index) const {
    std::vector<DrawnText> out;
    if (index < 0 || index >= pageCount()) return out;
    for (const Item& item : pages_[static_cast<size_t>(index)].items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            const QFont& f = fonts_.at(static_cast<size_t>(t->font));
            // Reverses fontFor: 210 pixels are 10.5 points. Cell texts are not listed here but in
            // tablesOn.
            out.push_back({t->box, t->text, f.pixelSize() / 20.0, f.bold(), t->narrow});
        }
    }
    return out;
}

std::vector<QLineF> PrintEngine::linesOn(int index) const {
    std::vector<QLineF> out;
    if (index < 0 || index >= pageCount()) return out;
    for (const Item& item : pages_[static_cast<size_t>(index)].items)
        if (const auto* l = std::get_if<LineItem>(&item)) out.push_back(l->line);
    return out;
}

std::vector<QRectF> PrintEngine::picturesOn(int index) const {
    std::vector<QRectF> out;
    if (index < 0 || index >= pageCount()) return out;
    for (const Item& item : pages_[static_cast<size_t>(index)].items)
        if (const auto* p = std::get_if<PictureItem>(&item)) out.push_back(p->box);
    return out;
}

// A text's first line stands with its characters' em box at the text's top,
// whatever room the face keeps above them for accents (Noto CJK a fifth of an
// em more than WenQuanYi): places set for one face then hold in every other.
void PrintEngine::drawText(QPainter& painter, const TextItem& t) const {
    const QFont& font = fonts_.at(static_cast<size_t>(t.font));
    painter.setFont(font);
    painter.setPen(t.color);
    QRectF box = t.box;
    // At 200 pixels the em box starts 176 above the baseline. A face with an ascent of 232 would
    // set the baseline 56 too low, so the box moves up by 56. Centred text is not moved.
    if (t.flags & Qt::AlignTop) box.translate(0, kEmAscent * font.pixelSize() - QFontMetricsF(font).ascent());
    drawNarrow(painter, box, t.flags, t.text, t.narrow);
}

// Draws each text by itself and looks for pixels that are not white, which gives the real ink
// where font metrics give only the room set aside. Text without ink gives an empty rectangle, so
// the results keep the order and count of textsOn.
std::vector<QRectF> PrintEngine::textInksOn(int index) const {
    std::vector<QRectF> out;
    if (index < 0 || index >= pageCount()) return out;
    constexpr double scale = 0.5;  // pixels per twip: 720 dpi
    for (const Item& item : pages_[static_cast<size_t>(index)].items) {
        const auto* t = std::get_if<TextItem>(&item);
        if (!t) continue;
        // The text alone on white, in an area wider than any way it may be drawn.
        const QFont& font = fonts_.at(static_cast<size_t>(t->font));
        const double reach = 2.0 * font.pixelSize();
        const QRectF area = QFontMetricsF(font)
                                .boundingRect(t->box, t->flags, t->text)
                                .united(t->box)
                                .adjusted(-reach, -reach, reach, reach);
        QImage image(static_cast<int>(std::ceil(area.width() * scale)), static_cast<int>(std::ceil(area.height() * scale)),
                     QImage::Format_Grayscale8);
        image.fill(Qt::white);
        {
            // The painter ends with this block, so the drawing is complete before the pixels are
            // read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(scale, scale);
            painter.translate(-area.topLeft());
            drawText(painter, *t);
        }
        // The limits start crossed over, so the first inked pixel sets all four; `right` still at
        // -1 means there was none.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == 255) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // Back from pixels to twips: ink in pixels 10 to 19 starts 20 twips into the area and is
        // (19 - 10 + 1) / 0.5 = 20 wide.
        out.push_back(right < 0 ? QRectF()
                                : QRectF(area.left() + left / scale, area.top() + top / scale,
                                         (right - left + 1) / scale, (bottom - top + 1) / scale));
    }
    return out;
}

// Items are drawn in the order they were added, so later ones cover earlier ones. The caller must
// have scaled the painter to one unit a twip. `index` counts from 0.
void PrintEngine::renderPage(int index, QPainter& painter) const {
    if (index < 0 || index >= pageCount()) return;
    const Page& p = pages_[static_cast<size_t>(index)];
    for (const Item& item : p.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            drawText(painter, *t);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(l->color, std::max(l->width, kThinnestLine)));
            painter.drawLine(l->line);
        } else if (const auto* pic = std::get_if<PictureItem>(&item)) {
            painter.drawImage(pic->box, pic->image);
        } else if (const auto* table = std::get_if<TableItem>(&item)) {
            drawTable(painter, *table);
        }
    }
}

QImage PrintEngine::pageImage(int index, double pixelsPerTwip) const {
    if (index < 0 || index >= pageCount()) return {};
    const Page& p = pages_[static_cast<size_t>(index)];
    // Part pixels are cut off: 12000 twips at 0.0625 are 750 pixels. At least one pixel each way
    // is kept, since an image of no size cannot be painted on.
    QImage image(std::max(1, static_cast<int>(p.width * pixelsPerTwip)),
                 std::max(1, static_cast<int>(p.height * pixelsPerTwip)), QImage::Format_RGB32);
    // A new QImage holds whatever was in memory, so the paper must be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    renderPage(index, painter);
    return image;
}

QString PrintEngine::writePdf(const QString& path) const {
    if (pages_.empty()) return QStringLiteral("没有可打印的页");
    QPdfWriter writer(path);
    // 1440 dots an inch make one unit a twip, so renderPage needs no scaling here.
    writer.setResolution(1440);
    writer.setTitle(docName);
    writer.setCreator(docName);
    // A page's width and height already allow for orientation, so the layout stays Portrait;
    // Landscape would turn it twice. Twips become points, 12000 to 600, and ExactMatch keeps an
    // odd size from turning into a standard one near it.
    auto layoutOf = [](const Page& p) {
        return QPageLayout(QPageSize(QSizeF(p.width / 20.0, p.height / 20.0), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF());
    };
    writer.setPageLayout(layoutOf(pages_.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("无法写入文件 %1").arg(path);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) {
            // The layout must be set before newPage, as it counts for the page begun next.
            writer.setPageLayout(layoutOf(pages_[static_cast<size_t>(i)]));
            if (!writer.newPage()) return QStringLiteral("无法写入文件 %1").arg(path);
        }
        renderPage(i, painter);
    }
    if (!painter.end()) return QStringLiteral("无法写入文件 %1").arg(path);
    return {};
}

// Unlike writePdf, this gives the paper's own size with the orientation beside it, taken from the
// present settings and not from the recorded pages. Full page puts the origin at the paper's
// corner, where the recorded places are counted from, and FuzzyMatch lets a size rounded to twips
// still count as a standard one.
void PrintEngine::preparePrinter(QPrinter& printer) const {
    printer.setDocName(docName);
    printer.setFullPage(true);
    const QPageSize size(QSizeF(paperWidth_ / 20.0, paperHeight_ / 20.0), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, orientation_ == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
}

// Pages count from 1 and `to` of 0 means the last. Of five pages, 3 to 0 prints 3 to 5, 4 to 9
// prints 4 and 5, and 7 to 9 gives a message. An empty string means success.
QString PrintEngine::print(QPrinter& printer, int from, int to) const {
    if (pages_.empty()) return QStringLiteral("没有可打印的页");
    from = std::max(1, from);
    to = to <= 0 ? pageCount() : std::min(to, pageCount());
    if (from > to) return QStringLiteral("打印范围内没有页");
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("无法打开打印机 %1").arg(printer.printerName());
    // At 600 dpi a twip is 600 / 1440, about 0.417 dots. The axes are scaled apart because their
    // resolutions may differ.
    const double scaleX = printer.logicalDpiX() / 1440.0;
    const double scaleY = printer.logicalDpiY() / 1440.0;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage()) return QStringLiteral("打印机拒绝了新的一页");
        // Without save and restore the scales would multiply, and each page would come out smaller
        // than the last at 600 dpi.
        painter.save();
        painter.scale(scaleX, scaleY);
        renderPage(i - 1, painter);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("打印机报告了错误");
    return {};
}

}  // namespace platform
