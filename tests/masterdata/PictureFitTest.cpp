/*
 * Checks how a picture is fitted into a box and how picture files are read. The fitting runs
 * through a table of cases, each naming the picture size, the box and the expected rectangle. The
 * reading tests write small files into a temporary folder and look at both the image and the error
 * text.
 */
#include "masterdata/PictureFit.h"
#include "tests/masterdata/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    QSizeF picture;
    QRectF box;
    QRectF shown;
};

// Googletest finds this overload by the argument's type and prints the case name instead of raw
// bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, KeepsProportionsAndCentres) {
    const FitCase& c = GetParam();
    const QRectF r = masterdata::fitPictureRect(c.picture, c.box);
    EXPECT_DOUBLE_EQ(r.left(), c.shown.left());
    EXPECT_DOUBLE_EQ(r.top(), c.shown.top());
    EXPECT_DOUBLE_EQ(r.width(), c.shown.width());
    EXPECT_DOUBLE_EQ(r.height(), c.shown.height());
}

// WideInSquare: the smaller of 300/400 and 300/100 is 0.75, giving 300 by 75; half the spare
// height, (300 - 75) / 2, is the top of 112.5. An empty picture or box gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FitPictureTest,
    ::testing::Values(FitCase{"WideInSquare", {400, 100}, {0, 0, 300, 300}, {0, 112.5, 300, 75}},
                      FitCase{"TallInSquare", {100, 400}, {0, 0, 300, 300}, {112.5, 0, 75, 300}},
                      FitCase{"SmallIsEnlarged", {50, 50}, {0, 0, 300, 200}, {50, 0, 200, 200}},
                      FitCase{"EqualProportionsFillTheBox", {40, 30}, {0, 0, 400, 300}, {0, 0, 400, 300}},
                      FitCase{"BoxOffsetIsKept", {200, 100}, {10, 20, 100, 100}, {10, 45, 100, 50}},
                      FitCase{"NoPictureDrawsNothing", {0, 0}, {0, 0, 300, 300}, {}},
                      FitCase{"NoBoxDrawsNothing", {100, 100}, {0, 0, 0, 0}, {}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(ReadPictureFileTest, ReadsByContentWhateverTheName) {
    QTemporaryDir dir;
    // A PNG under a .jpg name, as the temporary files of the picture box are named.
    const QString path = picture_fixtures::writeFile(dir, "x.jpg", picture_fixtures::pictureBytes("PNG"));
    QString error;
    const QImage image = masterdata::readPictureFile(path, &error);
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_TRUE(error.isEmpty());
}

TEST(ReadPictureFileTest, AMissingFileIsNoErrorButTextIs) {
    QTemporaryDir dir;
    // Starts with old text, so the test also proves that a missing file clears the error.
    QString error = "stale";
    EXPECT_TRUE(masterdata::readPictureFile(dir.filePath("none.jpg"), &error).isNull());
    EXPECT_TRUE(error.isEmpty());
    const QString text = picture_fixtures::writeFile(dir, "notes.jpg", "just some words");
    EXPECT_TRUE(masterdata::readPictureFile(text, &error).isNull());
    EXPECT_TRUE(error.contains("notes.jpg"));
}

}  // namespace
