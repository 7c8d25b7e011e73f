/*
 * Composes a printout on the engine inside a preview window, turning the callers' millimetres into
 * twips on the way in and back on the way out. Nearly every method works through the one VsView
 * pointer, so font, alignment, margins and position are shared state that one call leaves behind
 * for the next. StartDoc resets margins and the failure flag before anything is drawn; EndDoc or
 * ToPrinter finishes. Both table printers follow one path: prepareColumns checks the input,
 * startTable opens a table with its caption row, addDataRow appends rows and advances y, and a
 * page break closes the table and opens another.
 */
#include "printing/clsPreview.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/PictureRead.h"
#include "platform/iTDB.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "printing/FrmSysPrintSet.h"

#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace printing {

namespace {
// Halves to the even neighbour, as the layout rounds millimetres.
double roundEven(double v) { return std::nearbyint(v); }
}  // namespace

// VsView is borrowed from the window, not owned, so it is usable only while window_ lives.
clsPreview::clsPreview(QWidget* form) : window_(new FrmPreview(form)), form_(form) {
    VsView = &window_->VsView();
    window_->InitVsPrinter(AppTitle);
}

// The window may already be gone if the parent form was destroyed first. The QPointer is then null
// and the delete does nothing.
clsPreview::~clsPreview() {
    VsView = nullptr;
    delete window_.data();
}

FrmPreview& clsPreview::Window() { return *window_; }

// Margins are in twips, so 300 is about 5.3 mm. They are set before startDoc so that the first
// page begins with them.
void clsPreview::StartDoc() {
    VsView->marginTop = 300;
    VsView->marginBottom = 0;
    VsView->marginLeft = 0;
    VsView->marginRight = 0;
    VsView->marginHeader = 0;
    VsView->marginFooter = 0;
    VsView->startDoc();
    VsView->tableRuleWidth = 10;
    // A refusal is remembered until the next StartDoc, so Failed() covers the whole printout and
    // not just its last table.
    failed_ = false;
}

void clsPreview::NewPage() { VsView->newPage(); }
void clsPreview::docName(const QString& name) { VsView->docName = name; }
void clsPreview::PaperSize(int code) { VsView->setPaperSize(code); }
int clsPreview::PaperSize() const { return VsView->paperSize(); }
// The getter and setter use the same factor, so a width survives the round trip: 210 mm is stored
// as about 11904 twips and reads back as 210.
double clsPreview::PaperWidth() const { return VsView->pageWidth() / TwipsX; }
void clsPreview::PaperWidth(double mm) { VsView->setPageWidth(mm * TwipsX); }
double clsPreview::PaperHeight() const { return VsView->pageHeight() / TwipsY; }
void clsPreview::PaperHeight(double mm) { VsView->setPageHeight(mm * TwipsY); }
void clsPreview::Orientation(int code) { VsView->setOrientation(code); }

void clsPreview::EndDoc() { window_->EndDoc(); }

// An empty message from the window means success. error_ is overwritten on each call, so
// ErrorText() describes the latest attempt only.
bool clsPreview::ToPrinter() {
    error_ = window_->ToPrinter();
    return error_.isEmpty();
}

// The comma is added only once there is text before it, so empty leading cells vanish while later
// ones keep their place: "", "A", "B" gives "A,B", but "A", "", "B" gives "A,,B".
QString clsPreview::GetCaption(const platform::Grid& grid, int sCol, int eCol, int nR) {
    QString text;
    for (int c = sCol; c <= eCol; ++c) {
        if (!text.isEmpty()) text += QLatin1Char(',');
        text += grid.textMatrix(nR, c);
    }
    return text;
}

// The result has the form the table printers take as selCols, for example "1,3" when column 2 is
// hidden and bShowIsHidden is false. It is empty when no column qualifies.
QString clsPreview::GetCols(const platform::Grid& grid, int sCol, int eCol, bool bShowIsHidden) {
    QStringList cols;
    for (int c = sCol; c <= eCol; ++c)
        if (bShowIsHidden || !grid.colHidden(c)) cols << QString::number(c);
    return cols.join(QLatin1Char(','));
}

// Each paragraph takes the font in force when it is called, so the settings must precede it. The
// result is the engine's textHeight after the last paragraph, passed on without conversion to
// millimetres.
double clsPreview::Title(const QString& mTitle, const QString& sTitle, const QString& coAddress) {
    VsView->marginLeft = 0;
    VsView->marginRight = 0;
    VsView->fontName = QStringLiteral("宋体");
    VsView->fontBold = true;
    VsView->fontSize = 16;
    // 7 is the centred alignment, the same value startTable gets as 6 + 1 for a centred column.
    VsView->textAlign = 7;
    VsView->paragraph(mTitle);
    // The logo comes straight from the database: a removed logo never prints.
    if (Conn.isOpen()) {
        // Only database errors are absorbed here; another kind of exception still leaves Title.
        try {
            const QByteArray bytes = Conn.scalar(QStringLiteral("Select LogoImage from SysLogoImage")).toByteArray();
            // A logo the reader refuses prints as none, like a missing one.
            const QImage logo = platform::readPicture(bytes);
            if (!logo.isNull()) DrawPicture(logo, 10, 3, 40, 15);
        } catch (const platform::DbError&) {
            // No logo table or no readable logo: the title prints without one.
        }
    }
    if (!coAddress.isEmpty()) {
        VsView->fontSize = 9;
        VsView->fontBold = false;
        VsView->textAlign = 7;
        VsView->paragraph(coAddress);
    }
    VsView->fontSize = 13;
    VsView->fontBold = true;
    VsView->textAlign = 7;
    VsView->paragraph(sTitle);
    return VsView->textHeight();
}

// The measured width is in twips and is converted before half of it is taken off the midpoint.
// Between 10 and 110 a text 20 mm wide starts at 10 + 50 - 10 = 50. A text wider than the range
// starts left of X1. Rounding is needed because PrintText takes whole millimetres.
void clsPreview::PrintTextCenter(const QString& text, double X1, double X2, double Y1) {
    const double w = VsView->measure(text).width();
    PrintText(static_cast<int>(roundEven(X1 + (X2 - X1) / 2 - (w / TwipsX) / 2)), static_cast<int>(roundEven(Y1)),
              text, 0, 0);
}

// Measuring uses the engine's current font, so set the font first. With y 20 and height 5 the
// result is 25, ready to serve as the y of the next text.
double clsPreview::PrintText(int x, int y, const QString& text, double width, double height, bool wrap) {
    const QSizeF measured = VsView->measure(text);
    const double w = width != 0 ? width * TwipsX : measured.width();
    const double h = height != 0 ? height * TwipsY : measured.height() + TwipsY;
    VsView->textBox(text, x * TwipsX, y * TwipsY, w, h, wrap);
    return y + h / TwipsY;
}

// A NaN inkBelow stays NaN through the multiplication, so the engine can still tell that no value
// was given.
double clsPreview::PrintTextInRoom(int x, int y, const QString& text, double width, double height, double rise,
                                   double inkBelow) {
    const QRectF box =
        VsView->roomText(text, x * TwipsX, y * TwipsY, width * TwipsX, height * TwipsY, rise * TwipsY, inkBelow * TwipsY);
    return box.bottom() / TwipsY;
}

// Call this with the font the text will be printed in, since the answer depends on it. NaN passes
// through the division unchanged.
double clsPreview::TextInkTop(int y, const QString& text, double width, double height) const {
    return VsView->roomTextInkTop(text, y * TwipsY, width * TwipsX, height * TwipsY) / TwipsY;
}

// Spaces are removed inside the caption too, but only trimmed at the ends of the field's text.
// Unlike PrintText, a measured height gets no extra millimetre here, so the returned y is tighter.
double clsPreview::PrintiText(int x, int y, const iTDB& box, double width, double height, bool wrap) {
    QString caption = box.Caption();
    caption.remove(QLatin1Char(' '));
    const QString text = caption.trimmed() + box.Text().trimmed();
    const QSizeF measured = VsView->measure(text);
    const double w = width != 0 ? width * TwipsX : measured.width();
    const double h = height != 0 ? height * TwipsY : measured.height();
    VsView->textBox(text, x * TwipsX, y * TwipsY, w, h, wrap);
    return y + h / TwipsY;
}

// The full page width is passed for measuring, without taking off any margins. The result is in
// millimetres at the current font.
double clsPreview::TxtHeight(const QString& text) { return VsView->measure(text, VsView->pageWidth()).height() / TwipsY; }

// Writes the title downwards, one character per box. s collects the heights in twips, so it is
// added after y has been converted. The font is left at 8 points, not bold.
void clsPreview::PrintRightTitle(double x, double y, const QString& title) {
    VsView->fontBold = false;
    VsView->fontSize = 8;
    double s = 0;
    for (const QChar ch : title) {
        const QSizeF size = VsView->measure(QString(ch));
        // The box is 100 twips larger than the character, but s advances by the bare height, so
        // neighbouring boxes overlap and the characters stay close together.
        VsView->textBox(QString(ch), x * TwipsX, y * TwipsY + s, size.width() + 100, size.height() + 100, false);
        s += size.height();
    }
}

// Ends are rounded to whole twips, so lines given the same millimetre coordinate meet exactly: x
// 10 gives 566.8571 and becomes 567.
void clsPreview::DrawLine(int X1, int Y1, int X2, int Y2) {
    VsView->line(std::round(X1 * TwipsX), std::round(Y1 * TwipsY), std::round(X2 * TwipsX), std::round(Y2 * TwipsY));
}

void clsPreview::DrawBox(int X1, int Y1, int X2, int Y2) {
    DrawLine(X1, Y1, X1, Y2);
    DrawLine(X2, Y1, X2, Y2);
    DrawLine(X1, Y1, X2, Y1);
    DrawLine(X1, Y2, X2, Y2);
}

// The side that hits the box first decides the scale. In a 40 x 15 box, an 800 x 200 picture has
// ratio 4 against 2.67 and becomes 40 x 10, while 800 x 400 has ratio 2 and becomes 30 x 15. Small
// pictures are enlarged by the same rule.
QSizeF clsPreview::FitPicture(const QSize& picture, double width, double height) {
    // Both heights are divisors below. The default QSizeF returned here counts as empty, which is
    // what the callers test for.
    if (picture.height() <= 0 || height <= 0) return {};
    const double w0 = picture.width(), h0 = picture.height();
    if (w0 / h0 > width / height) return {width, width * h0 / w0};
    return {height * w0 / h0, height};
}

void clsPreview::DrawPicture(const QImage& picture, double left, double top, double width, double height) {
    const QSizeF drawn = FitPicture(picture.size(), width, height);
    // A null image has size 0 x 0 and ends here, so callers need not check for one.
    if (drawn.isEmpty()) return;
    VsView->picture(picture, left * TwipsX, top * TwipsY, drawn.width() * TwipsX, drawn.height() * TwipsY);
}

void clsPreview::DrawPictFile(const QString& file, double left, double top, double width, double height) {
    if (!QFileInfo::exists(file)) return;
    DrawPicture(platform::readPictureFile(file), left, top, width, height);
}

// Uses the same fitting as DrawPictFile, so a caller can learn the width in millimetres beforehand
// and place text beside the picture. A missing or unmeasurable file gives 0.
double clsPreview::ImageWidth(const QString& file, double width, double height) {
    if (!QFileInfo::exists(file)) return 0;
    const QSizeF drawn = FitPicture(platform::pictureFileSize(file), width, height);
    return drawn.isEmpty() ? 0 : drawn.width();
}

// ---- table printers ----

double clsPreview::pageHeightMm() const {
    // The factor follows the orientation, which shifts the result slightly: 11904 twips is 210.00
    // mm by TwipsX but 209.97 mm by TwipsY.
    return VsView->orientation() == 0 ? VsView->pageHeight() / TwipsY : VsView->pageHeight() / TwipsX;
}

// Runs between newPage and startTable, while no table is open. The callback draws on the same
// engine, so it shares the font and alignment with the table that follows.
void clsPreview::pageHeading() {
    if (!pageHeading_) return;
    try {
        pageHeading_();
    } catch (...) {
        // A page heading that fails leaves the table to print without it.
    }
}

// Everything a table needs is checked before the first table begins, so bad
// input never leaves a table half open.
bool clsPreview::prepareColumns(const platform::Grid& grid, const QString& selCols, double nHeight, Columns& out) {
    // Returning false from here lets each check below record the failure, show the message and
    // leave in one statement.
    auto refuse = [this](const QString& reason) {
        failed_ = true;
        Module1::ShowErr(reason);
        return false;
    };
    // Written as a negation so that NaN is refused too. A height of 0 would divide by zero in the
    // room test and keep the blank-row loops from ever reaching Y2.
    if (!(nHeight > 0)) return refuse(QStringLiteral("表格的行高必须大于0。"));
    const QStringList items = selCols.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty()) return refuse(QStringLiteral("没有选择要打印的列。"));
    // Alignment is found in two steps: the position in selCols picks a chooser row from
    // PrintSelRows, and that row picks the code from PrintColAligns. With PrintSelRows "2,5" the
    // second printed column uses entry 5. Empty parts are kept in both lists because dropping them
    // would shift the positions.
    const QStringList aligns = PrintColAligns.split(QLatin1Char(','));
    const QStringList rows = PrintSelRows.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
        bool ok = false;
        const int col = items[i].trimmed().toInt(&ok);
        // Column numbers count from 0. One bad entry refuses the whole table rather than printing
        // it with a column short.
        if (!ok || col < 0 || col >= grid.cols())
            return refuse(QStringLiteral("要打印的列“%1”不在表格中。").arg(items[i].trimmed()));
        out.cols.push_back(col);
        out.widthSum += grid.colWidth(col);
        // A column the chooser gave no alignment is centred, the chooser's default.
        int code = 1;
        bool rowOk = false;
        const int chooserRow = i < rows.size() ? rows[i].trimmed().toInt(&rowOk) : -1;
        if (rowOk && chooserRow >= 0 && chooserRow < aligns.size()) {
            bool alignOk = false;
            const int a = aligns[chooserRow].trimmed().toInt(&alignOk);
            if (alignOk && a >= 0 && a <= 2) code = a;
        }
        out.aligns.push_back(code);
    }
    // startTable divides by this sum. On refusal the output may be partly filled, so callers must
    // return without using it.
    if (!(out.widthSum > 0)) return refuse(QStringLiteral("要打印的列宽度合计为0。"));
    return true;
}

// Opens a table whose top left corner is (X1, top) and fills row 1 from grid row 0, so each page
// repeats the captions. Engine rows and columns count from 1, the grid's from 0. The caller must
// have closed the previous table.
void clsPreview::startTable(const platform::Grid& grid, const Columns& c, double X1, double X2, double top,
                            double nHeight) {
    VsView->marginLeft = X1 * TwipsX;
    VsView->currentY = top * TwipsY;
    VsView->beginTable();
    VsView->setTableCols(static_cast<int>(c.cols.size()));
    VsView->setTableRows(1);
    VsView->setAllRowHeights(nHeight * TwipsY);
    for (size_t i = 0; i < c.cols.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        // Screen widths serve only as shares of the printed width. Widths 1000 and 3000 over 180
        // mm become 45 and 135 mm.
        VsView->setColWidth(col, grid.colWidth(c.cols[i]) / c.widthSum * (X2 - X1) * TwipsX);
        VsView->setColAlign(col, 6 + c.aligns[i]);
        VsView->setCellText(1, col, grid.textMatrix(0, c.cols[i]));
    }
}

// Appends grid row `gridRow` to the open table; y moves under it.
int clsPreview::addDataRow(const platform::Grid& grid, const Columns& c, int gridRow, double nHeight, double& y) {
    const int row = VsView->tableRows() + 1;
    VsView->setTableRows(row);
    for (size_t i = 0; i < c.cols.size(); ++i)
        VsView->setCellText(row, static_cast<int>(i) + 1, grid.textMatrix(gridRow, c.cols[i]));
    // The engine's own height of the fresh row: what its wrapped texts need at
    // the table font (0 when every text stands on one line). The row-height
    // rule works from it, and the row never ends lower than its lines.
    const double need = wrappedTextNeed(row);
    VsView->setRowHeight(row, need);
    // GetTableRowHeight reads the height just set, so the order of these steps matters. If the
    // engine reports 0, h is 0 and the row falls back to nHeight.
    const double h = GetTableRowHeight(row) / TwipsY;
    const double H = h > nHeight ? h : nHeight;
    VsView->setRowHeight(row, std::max(GetRowTwips(row, H), need));
    // y advances by the height the engine reports, not the one asked for, so the page-break test
    // follows what is really on the page.
    y += VsView->rowHeight(row) / TwipsY;
    return row;
}

// Each text is measured against its own column's width, so the widths and the row's texts must be
// set first. The neediest cell decides for the row.
double clsPreview::wrappedTextNeed(int row) const {
    double need = 0;
    for (int c = 1; c <= VsView->tableCols(); ++c)
        need = std::max(need, VsView->tableCellNeed(VsView->cellText(row, c), VsView->colWidth(c)));
    return need;
}

double clsPreview::GetTableRowHeight(int row) const {
    const double present = VsView->rowHeight(row);
    // The result is the smaller of the present height and the texts' need, so a
    // row without a height needs no measuring.
    if (present <= 0) return present;
    double m = 0;
    for (int c = 1; c <= VsView->tableCols(); ++c) m = std::max(m, VsView->tableTextHeight(VsView->cellText(row, c)));
    // The addition equals 4 x TwipsY, which is four millimetres on top of the tallest text.
    m += 226.77164;
    return m > present ? present : m;
}

// Scales the wanted height by the row's present height over 376, and never goes below H. A present
// height of 376 twips or less gives H itself; 752 gives twice H. It reads the present height, so
// it must run before the final height is set.
double clsPreview::GetRowTwips(int row, double H) const {
    const double least = H * TwipsY;
    const double v = least * (VsView->rowHeight(row) / 188) / 2;
    return v < least ? least : v;
}

// The tables print in plain 宋体 at the chosen size, text from the left.
void clsPreview::setTableFont(int size) {
    VsView->fontName = QStringLiteral("宋体");
    VsView->fontBold = false;
    VsView->fontItalic = false;
    VsView->fontSize = size;
    VsView->textAlign = 0;
}

// Prints rows sRow to eRow, both included, between Y1 and Y2, with pages after the first starting
// at nNewPageY1 (0 means Y1 again). The font is set once, before the first table.
int clsPreview::PrintSelTable(const platform::Grid& grid, double X1, double X2, double Y1, int Y2, int sRow, int eRow,
                              double nHeight, int FontSize, const QString& selCols, bool CheckID, double nNewPageY1,
                              bool IsPrintSpaceRow, bool NewPagePrintHead, const QString&, const QString&) {
    Columns c;
    if (!prepareColumns(grid, selCols, nHeight, c)) return 0;
    if (nNewPageY1 == 0) nNewPageY1 = Y1;
    const double pageHeight = pageHeightMm();
    setTableFont(FontSize);
    // Keeps the last 10 mm of the page out of the table's range: on a 297 mm page a Y2 of 290
    // becomes 287.
    if (pageHeight - 10 < Y2) Y2 = static_cast<int>(roundEven(pageHeight - 10));
    // Less than half a row under the caption row: the table starts on a new page.
    if (roundEven((Y2 - Y1 - nHeight) / nHeight) < 0) {
        // With nHeight 8 and Y2 287, a Y1 of 280 gives -0.125, which rounds to zero and stays on
        // the page; 284 gives -0.625, which rounds to -1 and moves on.
        VsView->newPage();
        if (NewPagePrintHead) pageHeading();
        Y1 = nNewPageY1;
        if (pageHeight - 10 < Y2) Y2 = static_cast<int>(roundEven(pageHeight - 10));
    }
    if (!IsPrintSpaceRow && endAtEmptyColumn0_) {
        for (int r = sRow; r <= eRow; ++r) {
            if (grid.textMatrix(r, 0).isEmpty()) {
                // If the very first row is empty, eRow falls below sRow and only the caption row
                // prints.
                eRow = r - 1;
                break;
            }
        }
    }
    startTable(grid, c, X1, X2, Y1, nHeight);
    double y = Y1 + nHeight;
    for (int r = sRow; r <= eRow; ++r) {
        // Tested before a row is added and against its top edge, so a row is never split but may
        // end below Y2. The open table has to be closed before the page changes.
        if (y >= Y2) {
            VsView->endTable();
            VsView->newPage();
            if (NewPagePrintHead) pageHeading();
            Y1 = nNewPageY1;
            startTable(grid, c, X1, X2, nNewPageY1, nHeight);
            y = nNewPageY1 + nHeight;
        }
        // When blank rows are wanted, eRow was not shortened above, so the end of the list is
        // found here and the blank rows continue from the current y.
        if (CheckID && endAtEmptyColumn0_ && grid.textMatrix(r, 0).isEmpty()) break;
        addDataRow(grid, c, r, nHeight, y);
    }
    if (IsPrintSpaceRow && VsView->tableOpen()) {
        // The last blank row may cross Y2: from y 270 with nHeight 8 and Y2 287, three rows are
        // added and y ends at 294.
        while (y < Y2) {
            const int row = VsView->tableRows() + 1;
            VsView->setTableRows(row);
            VsView->setRowHeight(row, nHeight * TwipsY);
            y += nHeight;
        }
    }
    if (VsView->tableOpen()) VsView->endTable();
    return static_cast<int>(roundEven(y));
}

// Differs from PrintSelTable in that Y2 limits only the blank rows, CheckID alone decides whether
// the list is cut at an empty column 0, and there is no check for room before the first table.
double clsPreview::PrintTable(const platform::Grid& grid, double X1, double X2, double Y1, int Y2, int sRow, int eRow,
                              double nHeight, int FontSize, const QString& selCols, bool CheckID, double nNewPageY1,
                              bool IsPrintSpaceRow, const QString&, const QString&) {
    Columns c;
    if (!prepareColumns(grid, selCols, nHeight, c)) return 0;
    if (nNewPageY1 == 0) nNewPageY1 = Y1;
    const double pageHeight = pageHeightMm();
    setTableFont(FontSize);
    if (pageHeight - 10 < Y2) Y2 = static_cast<int>(roundEven(pageHeight - 10));
    if (CheckID && endAtEmptyColumn0_) {
        for (int r = sRow; r <= eRow; ++r) {
            if (grid.textMatrix(r, 0).isEmpty()) {
                eRow = r - 1;
                break;
            }
        }
    }
    auto start = [&](double top) {
        // This replaces the width of 10 set by StartDoc and stays in force after the table ends.
        VsView->tableRuleWidth = 0.1;
        startTable(grid, c, X1, X2, top, nHeight);
        VsView->setRowHeight(1, nHeight * TwipsY);
    };
    start(Y1);
    double y = Y1 + VsView->rowHeight(1) / TwipsY;
    // On a 297 mm page a row may start anywhere above 282 mm.
    const double breakAt = PaperHeight() - 15;
    bool stopped = false;
    for (int r = sRow; r <= eRow; ++r) {
        if (y >= breakAt) {
            VsView->endTable();
            if (CheckID && endAtEmptyColumn0_ && grid.textMatrix(r, 0).isEmpty()) {
                stopped = true;
                break;
            }
            VsView->newPage();
            start(nNewPageY1);
            y = nNewPageY1 + nHeight;
        }
        if (CheckID && endAtEmptyColumn0_ && grid.textMatrix(r, 0).isEmpty()) break;
        addDataRow(grid, c, r, nHeight, y);
    }
    if (!stopped && IsPrintSpaceRow && VsView->tableOpen()) {
        // Blank rows run down to Y2, which may lie below breakAt, and do not start a new page.
        while (y < Y2) {
            const int row = VsView->tableRows() + 1;
            VsView->setTableRows(row);
            VsView->setRowHeight(row, nHeight * TwipsY);
            y += nHeight;
        }
    }
    if (VsView->tableOpen()) VsView->endTable();
    return y;
}

// ---- choosers and stored page set-up ----

QString clsPreview::SelPrintCol(const platform::Grid& grid, bool bSetPaperSize, bool bSetOrientation,
                                bool bSetTableFont, bool bShowHiddenCol, const QString& strFormName) {
    // The dialog lives only for this call. Its visibility choices are made before InitGrid, and
    // the answer is read from the global PrintSelCols afterwards.
    FrmPrintCol dialog(form_);
    dialog.VisibleOrientation(bSetOrientation);
    dialog.VisiblePaperSize(bSetPaperSize);
    dialog.VisibleTableFont(bSetTableFont);
    dialog.InitGrid(grid, *VsView, bShowHiddenCol, strFormName);
    return PrintSelCols;
}

// The form's object name identifies the set-up, and is empty without a form. The returned string
// is always empty, so it tells the caller nothing about the outcome.
QString clsPreview::PrintSet(bool bSetPaperSize, bool bSetOrientation) {
    FrmSysPrintSet dialog(form_ ? form_->objectName() : QString(), form_);
    dialog.VisibleOrientation(bSetOrientation);
    dialog.VisiblePaperSize(bSetPaperSize);
    dialog.InitVs(*VsView);
    return {};
}

// The section names the margin and the key names the form, so each form has its own set of
// margins. Without a living form the key is empty.
double clsPreview::storedMargin(const char* section) const {
    const QString key = form_ ? form_->objectName() : QString();
    return Module1::Val(ModStart::ReadIni(QString::fromLatin1(section), key, IniFile));
}

double clsPreview::PaperLeft() const { return storedMargin("PrintPaperLeft"); }
double clsPreview::PaperRight() const { return storedMargin("PrintPaperRight"); }
double clsPreview::PaperTop() const { return storedMargin("PrintPaperTop"); }
double clsPreview::PaperBottom() const { return storedMargin("PrintPaperBottom"); }

}  // namespace printing
