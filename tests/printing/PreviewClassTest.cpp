/*
 * Checks clsPreview and its print engine without any dialog or file, by reading back what was
 * recorded on page 0: texts, lines and pictures with their places in twips. Callers give
 * millimetres, which TwipsX converts across the page and TwipsY down it. The fixture starts a
 * document before each test, so there is a page to draw on. The remaining tests cover the helpers
 * that read a grid and the choice of the font that stands in for 宋体.
 */
#include "platform/Grid.h"
#include "platform/iTDB.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"

#include <QFontDatabase>

#include <cmath>

using namespace printing;

namespace {

class PreviewClassTest : public ::testing::Test {
protected:
    void SetUp() override { pv.StartDoc(); }
    clsPreview pv;
};

TEST_F(PreviewClassTest, PaperSizesComeBackThroughTheirOwnFactors) {
    pv.PaperSize(9);
    // Paper is kept in whole twips, so A4 reads back as 210.035 mm and not as 210.
    EXPECT_NEAR(pv.PaperWidth(), 210.035, 0.001);
    EXPECT_NEAR(pv.PaperHeight(), 297.004, 0.001);
    pv.Orientation(1);
    // Turned to landscape, the long side of 16838 twips becomes the width and is divided by the
    // horizontal factor, where the height above went through the vertical one.
    EXPECT_NEAR(pv.PaperWidth(), 16838 / TwipsX, 1e-9);
    pv.PaperSize(256);
    // Portrait again, so that the height and width set next are not read as turned.
    pv.Orientation(0);
    pv.PaperHeight(140);
    pv.PaperWidth(241);
    // The setters round to whole twips, so the expected values are rounded in the same way.
    EXPECT_NEAR(pv.VsView->pageHeight(), std::round(140 * TwipsY), 1e-9);
    EXPECT_NEAR(pv.VsView->pageWidth(), std::round(241 * TwipsX), 1e-9);
}

TEST_F(PreviewClassTest, TextBoxesReturnTheYUnderThem) {
    pv.VsView->fontSize = 10;
    // measure() uses the current font, so the size has to be set first.
    const double measured = pv.VsView->measure(QStringLiteral("经手人:张三")).height() / TwipsY;
    // Without a given height the result is the measured height plus 1 mm. With a height of 8 it is
    // simply 50 + 8 = 58, with no millimetre added.
    EXPECT_NEAR(pv.PrintText(10, 50, QStringLiteral("经手人:张三")), 50 + measured + 1, 1e-9);
    EXPECT_NEAR(pv.PrintText(10, 50, QStringLiteral("经手人:张三"), 30, 8), 58, 1e-9);

    iTDB box;
    box.setCaption(QStringLiteral("     No.:"));
    box.setText(QStringLiteral("  TK240501001 "));
    const double y = pv.PrintiText(10, 60, box);
    const auto texts = pv.VsView->textsOn(0);
    // Blanks around the caption and the text are trimmed before the two are joined.
    EXPECT_EQ(texts.back().text, QStringLiteral("No.:TK240501001"));
    // Unlike PrintText, PrintiText adds no millimetre under the text.
    EXPECT_NEAR(y, 60 + pv.VsView->measure(QStringLiteral("No.:TK240501001")).height() / TwipsY, 1e-9);
}

TEST_F(PreviewClassTest, PicturesFitTheirBoxFromItsCorner) {
    // The smaller of the two scales wins, which keeps the proportions: for 400 x 100 in 40 x 15
    // that is 0.1 and not 0.15, giving 40 x 10.
    EXPECT_EQ(clsPreview::FitPicture(QSize(400, 100), 40, 15), QSizeF(40, 10));
    EXPECT_EQ(clsPreview::FitPicture(QSize(100, 100), 40, 15), QSizeF(15, 15));
    // A picture without height gives an empty size instead of a division by zero.
    EXPECT_TRUE(clsPreview::FitPicture(QSize(100, 0), 40, 15).isEmpty());
    // The pixels stay unset because only the recorded rectangle is checked.
    QImage logo(400, 100, QImage::Format_RGB32);
    pv.DrawPicture(logo, 10, 3, 40, 15);
    const QRectF box = pv.VsView->picturesOn(0).at(0);
    EXPECT_NEAR(box.left(), 10 * TwipsX, 1e-9);
    EXPECT_NEAR(box.top(), 3 * TwipsY, 1e-9);
    EXPECT_NEAR(box.width(), 40 * TwipsX, 1e-9);
    EXPECT_NEAR(box.height(), 10 * TwipsY, 1e-9);
}

TEST_F(PreviewClassTest, TheTitleBlockPrintsTwoParagraphsOrThreeWithAnAddress) {
    pv.Title(QStringLiteral("泓岚布料店"), QStringLiteral("客户列表"));
    auto texts = pv.VsView->textsOn(0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].points, 16);
    EXPECT_EQ(texts[1].points, 13);
    EXPECT_TRUE(texts[0].bold && texts[1].bold);
    // The first line starts 300 twips below the top edge of the page.
    EXPECT_NEAR(texts[0].box.top(), 300, 1e-9);
    EXPECT_GT(texts[1].box.top(), texts[0].box.top());
    // StartDoc discards the earlier pages; otherwise page 0 would hold five texts below and not
    // three.
    pv.StartDoc();
    pv.Title(QStringLiteral("泓岚布料店"), QStringLiteral("客户列表"), QStringLiteral("城南路8号"));
    texts = pv.VsView->textsOn(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].points, 9);
    EXPECT_FALSE(texts[1].bold);
}

TEST_F(PreviewClassTest, GridHelpersJoinCaptionsAndVisibleColumns) {
    platform::Grid g;
    g.setCols(5);
    g.setRows(1);
    g.setTextMatrix(0, 2, "a");
    g.setTextMatrix(0, 4, "b");
    // Columns 1 and 3 are both empty, but only the inner one leaves a gap: an empty caption at the
    // start adds no comma. The list can therefore be shorter than the column range.
    EXPECT_EQ(clsPreview::GetCaption(g, 1, 4, 0), "a,,b");
    g.setColHidden(2, true);
    // The last argument decides whether hidden columns are listed; column 2 drops out when it is
    // false.
    EXPECT_EQ(clsPreview::GetCols(g, 1, 4, false), "1,3,4");
    EXPECT_EQ(clsPreview::GetCols(g, 1, 4, true), "1,2,3,4");
}

TEST_F(PreviewClassTest, ABoxIsFourLinesSidesFirst) {
    pv.DrawBox(10, 20, 200, 30);
    const auto lines = pv.VsView->linesOn(0);
    ASSERT_EQ(lines.size(), 4u);
    // Corners are rounded to whole twips before the lines are drawn. The order expected is left,
    // right, top, bottom.
    const double x1 = std::round(10 * TwipsX), x2 = std::round(200 * TwipsX);
    const double y1 = std::round(20 * TwipsY), y2 = std::round(30 * TwipsY);
    EXPECT_EQ(lines[0], QLineF(x1, y1, x1, y2));
    EXPECT_EQ(lines[1], QLineF(x2, y1, x2, y2));
    EXPECT_EQ(lines[2], QLineF(x1, y1, x2, y1));
    EXPECT_EQ(lines[3], QLineF(x1, y2, x2, y2));
}

// 宋体 prints in the first installed face of a fixed order: a Song (Ming)
// face, else a sans face with Chinese glyphs; none of them: none chosen here.
TEST(PrintFaceChoiceTest, SongPrintsInTheFirstInstalledFaceOfTheOrder) {
    // The order of the installed list does not matter: in the first case the winner stands last.
    // Names must match as a whole, so WenQuanYi Micro Hei Mono and AR PL UMing TW do not count,
    // but letter case is ignored and the result has the spelling of the fixed order.
    const struct {
        QStringList installed;
        const char* chosen;
    } cases[] = {
        {{"DejaVu Sans", "WenQuanYi Micro Hei", "Droid Sans Fallback", "Noto Sans CJK SC", "AR PL UMing CN",
          "Noto Serif CJK SC"},
         "Noto Serif CJK SC"},
        {{"Droid Sans Fallback", "WenQuanYi Micro Hei", "AR PL UMing CN", "Noto Sans CJK SC"}, "AR PL UMing CN"},
        {{"Droid Sans Fallback", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans CJK JP"}, "Noto Sans CJK SC"},
        {{"Droid Sans Fallback", "WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei"},
        {{"AR PL UMing TW", "Droid Sans Fallback"}, "Droid Sans Fallback"},
        {{"wenquanyi micro hei"}, "WenQuanYi Micro Hei"},
        {{"DejaVu Sans", "AR PL UMing TW", "Noto Serif CJK JP"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(", ").toStdString());
        EXPECT_EQ(platform::PrintEngine::printFace(c.installed), QString::fromUtf8(c.chosen));
    }
}

// The engine asks for the chosen face by name, whatever the font configuration
// would make of 宋体; a family that is not installed prints in it too.
TEST_F(PreviewClassTest, SongAndMissingFamiliesPrintInTheChosenFace) {
    // This uses the fonts of the machine that runs the test, so at least one face of the order
    // must be installed there.
    const QString chosen = platform::PrintEngine::printFace(QFontDatabase::families());
    ASSERT_FALSE(chosen.isEmpty()) << "none of the print faces is installed";
    EXPECT_EQ(platform::PrintEngine::resolveFamily(QStringLiteral("宋体")), chosen);
    EXPECT_EQ(platform::PrintEngine::resolveFamily(QStringLiteral("NoSuchFamilyAnywhere")), chosen);
    // The font of a document just started is already the chosen face, with no font name set by the
    // test.
    EXPECT_EQ(pv.VsView->currentFont().family(), chosen);
    const QString latin = QStringLiteral("DejaVu Sans");
    // An installed family keeps its own name; this can be checked only where DejaVu Sans exists.
    if (QFontDatabase::hasFamily(latin)) EXPECT_EQ(platform::PrintEngine::resolveFamily(latin), latin);
}

TEST_F(PreviewClassTest, ChineseTextMeasuresWithAChineseFont) {
    const QString family = platform::PrintEngine::resolveFamily(QStringLiteral("宋体"));
    // Checked apart from the width, because a glyph borrowed from another font could measure about
    // the same.
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family)) << family.toStdString();
    pv.VsView->fontSize = 10;
    // A CJK glyph at 10 points is about 10 points (200 twips) wide.
    EXPECT_NEAR(pv.VsView->measure(QStringLiteral("布")).width(), 200, 30);
}

}  // namespace
