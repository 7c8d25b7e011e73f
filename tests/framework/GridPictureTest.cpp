// A configured grid as the user sees it: typed columns, a value-rule column with a
// colour rule, row numbers and a totals row. Set GRID_SCREENSHOT to a file name to
// keep the picture.
#include "GridFixture.h"

#include <QImage>
#include <QPixmap>

namespace {

using GridPicture = GridFixture;

// The match is exact. Smoothed edges of letters blend with the background and do not count, so a
// text needs at least one pixel of its pure colour. QRect's right() and bottom() still belong to
// the area, hence the <=; the area must lie inside the image.
bool holdsColour(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

TEST_F(GridPicture, TypedColumnsRuleColumnAndTotalsRowAreDrawn) {
    form->resize(760, 260);
    grid->setGeometry(0, 0, 760, 260);
    clsVsGrid& g = *wrapper;
    g.Rows(7);
    g.Cols(9);
    g.FixedCols(2);
    g.Caption("ID,序号,品名,规格,数量,单价,金额,入库日期,状态");
    g.ColsKey("ID,,mName,mSpec,mNum,Price,mSum,MakeDate,mState");
    g.ColTypeList("n,,c,c,n,n,n,d,c");
    g.ColHidden(0, true);
    g.ColWidth(1, 450);
    g.ColWidth(2, 1500);
    g.ColWidth(7, 1400);
    g.ColRule(8, "IN|未入库;AO|已入库");
    // Colours here keep red in the low byte, so 255 is pure red. In the same way the 0xFFFFC0 of
    // the totals row is looked for as QColor(0xC0, 0xFF, 0xFF).
    g.ColIsColor(8, "IN|255");
    g.SetColSymbol(1);
    const char* lines[][7] = {
        {"12", "全棉府绸", "40x40", "120.5", "18.75", "2259.38", "2012/06/26"},
        {"13", "涤棉平布", "45x45", "80", "12.4", "992", "2012/06/27"},
        {"14", "亚麻布", "21x21", "-15", "30", "-450", "2012/06/28"},
        {"15", "真丝双绉", "16姆米", "42.25", "66", "2788.5", "2012/06/29"},
    };
    const char* states[] = {"AO", "IN", "AO", "IN"};
    for (int r = 1; r <= 4; ++r) {
        g.TextMatrix(r, 0, lines[r - 1][0]);
        // Column 1 has no entry in lines, as its text is the row number. From column 2 on the
        // index is therefore c - 1: the name in column 2 is entry 1.
        for (int c = 2; c <= 7; ++c) g.TextMatrix(r, c, lines[r - 1][c - 1]);
        g.TextMatrix(r, 8, states[r - 1]);
    }
    const int totals = g.Rows() - 1;
    g.TextMatrix(totals, 2, "合计");
    g.TotalRow(4, totals, 1, "");
    g.TotalRow(6, totals, 1, "");
    g.RowBackColor(totals, 0xFFFFC0);
    show();

    // The sum of rows 1 to 4, negative quantity included: 120.5 + 80 - 15 + 42.25 = 227.75. The
    // empty row 5 adds nothing.
    EXPECT_EQ(g.TextMatrix(totals, 4), "227.75");
    EXPECT_EQ(g.TextMatrix(totals, 6), "5589.88");
    // Reading the cell gives the text of the rule, not the code IN that was written.
    EXPECT_EQ(g.TextMatrix(2, 8), "未入库");
    EXPECT_EQ(g.TextMatrix(3, 1), "3");

    const QImage image = form->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("GRID_SCREENSHOT")) image.save(qEnvironmentVariable("GRID_SCREENSHOT"));
    auto cellRect = [&](int row, int col) {
        // visualRect counts from the viewport, which starts below the headings, while the image
        // counts from the form; the viewport's position makes up the difference.
        return grid->view()->visualRect(grid->model()->indexOf(row, col)).translated(grid->view()->viewport()->pos());
    };
    // Two pixels are cut from each side so that grid lines cannot decide the result.
    EXPECT_TRUE(holdsColour(image, cellRect(totals, 3).adjusted(2, 2, -2, -2), QColor(0xC0, 0xFF, 0xFF)));
    EXPECT_TRUE(holdsColour(image, cellRect(2, 8), QColor(0xFF, 0, 0)));   // IN: red text
    EXPECT_FALSE(holdsColour(image, cellRect(1, 8), QColor(0xFF, 0, 0)));  // AO: normal text
    // The heading is 390 twips high, which is 26 pixels at 15 twips a pixel.
    EXPECT_EQ(grid->view()->horizontalHeader()->height(), static_cast<int>(std::lround(390 / grid->twipsPerPixel())));
}

}  // namespace
