#pragma once

#include <limits>
// The printing class: one instance composes one printout. Positions and lengths
// are millimetres from the top-left corner of the page; x positions and widths
// become twips by 56.68571, y positions and heights by 56.69291. The instance
// owns its preview window, whose engine (VsView) holds the pages; callers set
// the engine's font, boldness, alignment and pen directly between calls.
//
// A printout's usual order: SelPrintCol (stop on ""), PaperSize, docName,
// StartDoc, Title, text and tables (PrintSelTable returns the y under the
// table), then EndDoc (preview) or ToPrinter.

#include "platform/PrintEngine.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class iTDB;
class clsVsGrid;

namespace platform {
class Grid;
}

namespace printing {

class FrmPreview;

inline constexpr double TwipsX = 56.68571;  // per mm, x positions and widths
inline constexpr double TwipsY = 56.69291;  // per mm, y positions and heights

class clsPreview {
public:
    // `form` is the printing form: its name keys the page set-up and it parents
    // the preview window.
    explicit clsPreview(QWidget* form = nullptr);
    ~clsPreview();
    clsPreview(const clsPreview&) = delete;
    clsPreview& operator=(const clsPreview&) = delete;

    // The engine every page is composed on.
    platform::PrintEngine* VsView = nullptr;
    FrmPreview& Window();

    void StartDoc();
    void NewPage();
    void docName(const QString& name);
    void PaperSize(int code);
    int PaperSize() const;
    double PaperWidth() const;
    void PaperWidth(double mm);
    double PaperHeight() const;
    void PaperHeight(double mm);
    void Orientation(int code);

    // Shows the finished printout in the preview until the user closes it.
    void EndDoc();
    // Prints through the print dialog without preview. True when printed or
    // cancelled; false with ErrorText() when printing failed.
    bool ToPrinter();
    const QString& ErrorText() const { return error_; }
    // True once a table printer refused its input (it showed the error box).
    bool Failed() const { return failed_; }

    // The page heading of the printing form, run right after each new page a
    // table printer starts when asked to (PubPrintSubTitle of the form). A
    // failure inside it is ignored.
    void SetPageHeading(std::function<void()> heading) { pageHeading_ = std::move(heading); }

    // Grid helpers: row nR of columns sCol..eCol, and those column numbers.
    static QString GetCaption(const platform::Grid& grid, int sCol, int eCol, int nR);
    static QString GetCols(const platform::Grid& grid, int sCol, int eCol, bool bShowIsHidden);

    // Title block: the shop's title (16 points, bold, centred), the logo stored
    // in SysLogoImage fitted into (10, 3, 40 x 15), the address (9 points) when
    // given and the printout's name (13 points, bold). The font stays as left.
    double Title(const QString& mTitle, const QString& sTitle, const QString& coAddress = QString());
    void PrintTextCenter(const QString& text, double X1, double X2, double Y1);
    // A text box at whole millimetres; a width or height of 0 takes the measured
    // one (the height one millimetre more). Returns the y under the box.
    double PrintText(int x, int y, const QString& text, double width = 0, double height = 0, bool wrap = false);
    // A text kept to its room beside the texts after it: `width` mm wide from
    // x, its lines within `height` mm from y, wrapped lines up to `rise` mm
    // higher (PrintEngine::roomText: smaller down to 6 pt, then wrapped).
    // Returns the y under its lines. With `inkBelow` (mm, see TextInkTop),
    // one line stands up to `rise` higher so its characters keep clear of
    // those of the text under it.
    double PrintTextInRoom(int x, int y, const QString& text, double width, double height, double rise = 0,
                           double inkBelow = std::numeric_limits<double>::quiet_NaN());
    // Where the characters of a one-line text PrintTextInRoom would place at
    // y begin (mm), at the current font; NaN for a text that would wrap.
    double TextInkTop(int y, const QString& text, double width, double height) const;
    // A field box as one line: its caption without blanks, then its text.
    double PrintiText(int x, int y, const iTDB& box, double width = 0, double height = 0, bool wrap = false);
    double TxtHeight(const QString& text);
    void PrintRightTitle(double x, double y, const QString& title);

    void DrawLine(int X1, int Y1, int X2, int Y2);
    void DrawBox(int X1, int Y1, int X2, int Y2);
    // A picture fitted into a box, proportions kept, from the box's top-left corner.
    void DrawPicture(const QImage& picture, double left, double top, double width, double height);
    void DrawPictFile(const QString& file, double left, double top, double width, double height);
    static double ImageWidth(const QString& file, double width, double height);
    // Drawn size (mm) of a picture fitted into width x height; empty when it has no height.
    static QSizeF FitPicture(const QSize& picture, double width, double height);

    // Table printers. The columns of selCols share X2 - X1 in proportion to
    // their widths on screen, each aligned as the print choices say; the grid's
    // row 0 is the caption row of every page. Returns the y under the table on
    // its last page (rounded); 0 after refusing bad input with the error box.
    int PrintSelTable(const platform::Grid& grid, double X1, double X2, double Y1, int Y2, int sRow, int eRow,
                      double nHeight, int FontSize, const QString& selCols, bool CheckID, double nNewPageY1,
                      bool IsPrintSpaceRow, bool NewPagePrintHead, const QString& SpanRows = QString(),
                      const QString& SpanCols = QString());
    // The second table printer: breaks pages at the page height less 15 mm, no
    // page heading; returns the y under the table, not rounded.
    double PrintTable(const platform::Grid& grid, double X1, double X2, double Y1, int Y2, int sRow, int eRow,
                      double nHeight, int FontSize, const QString& selCols, bool CheckID, double nNewPageY1,
                      bool IsPrintSpaceRow, const QString& SpanRows = QString(),
                      const QString& SpanCols = QString());
    // The height (twips) a table row's texts ask for, at most its present height.
    double GetTableRowHeight(int row) const;
    // The table printers end a grid's rows at the first one whose column-0 text
    // is empty (the ID column of a list). A printout whose rows may leave column
    // 0 empty (a report's 合计 and 总计 rows) turns this off and passes its last
    // row as eRow: every row up to it prints.
    void EndAtEmptyColumn0(bool on) { endAtEmptyColumn0_ = on; }

    // The print column chooser for a grid; "" when nothing is to be printed.
    QString SelPrintCol(const platform::Grid& grid, bool bSetPaperSize, bool bSetOrientation, bool bSetTableFont,
                        bool bShowHiddenCol, const QString& strFormName = QString());
    // The page set-up of the printing form.
    QString PrintSet(bool bSetPaperSize, bool bSetOrientation);
    int PaperMaxRow() const { return 0; }
    double PaperLeft() const;
    double PaperRight() const;
    double PaperTop() const;
    double PaperBottom() const;

private:
    void setTableFont(int size);
    struct Columns {
        std::vector<int> cols;
        std::vector<int> aligns;
        double widthSum = 0;
    };
    bool prepareColumns(const platform::Grid& grid, const QString& selCols, double nHeight, Columns& out);
    void startTable(const platform::Grid& grid, const Columns& c, double X1, double X2, double top, double nHeight);
    int addDataRow(const platform::Grid& grid, const Columns& c, int gridRow, double nHeight, double& y);
    double GetRowTwips(int row, double H) const;
    // Twips the wrapped texts of a table row need at the table font; 0 when none wraps.
    double wrappedTextNeed(int row) const;
    double pageHeightMm() const;
    void pageHeading();
    double storedMargin(const char* section) const;

    // Parented to the printing form, so the form's end also ends the window.
    QPointer<FrmPreview> window_;
    QPointer<QWidget> form_;
    std::function<void()> pageHeading_;
    QString error_;
    bool failed_ = false;
    bool endAtEmptyColumn0_ = true;
};

}  // namespace printing
