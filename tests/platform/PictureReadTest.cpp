// Pictures are judged before the image reader gets them: ordinary JPEG, PNG, BMP
// and GIF pictures are read, files whose structure would hold the reader for long
// (or exhaust memory) are refused with a reason.
#include "platform/PictureRead.h"
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace picture_bytes;

// Lets Qt write a one-coloured picture into memory. A format Qt cannot write yields an empty
// array, which shows up as a failed read in the case that uses it.
QByteArray encoded(const char* format, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// A JPEG with the segments a camera or an editor adds: an EXIF block, an ICC
// profile in chunks of 64 KB, XMP and a few comments.
QByteArray cameraLike() {
    QByteArray extra;
    const auto segment = [&extra](char marker, const QByteArray& payload) {
        // The length of a JPEG segment counts its own two bytes but not the marker, high byte
        // first. The Exif payload of 30006 bytes gives 30008, written as 0x75 0x38. Two bytes hold
        // at most 65535, so a payload may not exceed 65533 bytes.
        const int length = static_cast<int>(payload.size()) + 2;
        extra += '\xFF';
        extra += marker;
        extra += static_cast<char>(length >> 8);
        extra += static_cast<char>(length & 0xFF);
        extra += payload;
    };
    // The explicit length keeps the zero bytes; built from the bare C string, the array would stop
    // at the first one.
    segment('\xE1', QByteArray("Exif\0\0", 6) + QByteArray(30000, 'e'));
    // Each chunk carries its number and the total after the name: 12 + 1 + 1 + 65000 = 65014
    // bytes, just within one segment. The forty together come to about 2.6 MB, so sheer size in
    // segments must not lead to a refusal.
    for (int chunk = 1; chunk <= 40; ++chunk)
        segment('\xE2', QByteArray("ICC_PROFILE\0", 12) + char(chunk) + char(40) + QByteArray(65000, 'i'));
    segment('\xE1', QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + QByteArray(20000, 'x'));
    for (int i = 0; i < 5; ++i) segment('\xFE', "made by a test");
    QByteArray bytes = jpeg(QSize(48, 32));
    // Offset 2 is right behind the start-of-image marker, which has to stay first in the file.
    bytes.insert(2, extra);
    return bytes;
}

// A BMP whose header says 5000 x 5000 over the pixels of a small one.
QByteArray hugeBmp() {
    QByteArray bytes = encoded("BMP", QSize(32, 16));
    // Width is at offset 18 and height at 22, each four bytes with the low byte first: 5000 is
    // 0x1388, stored as 88 13 00 00. The pixel data is left as it was.
    for (int at : {18, 22}) {
        bytes[at] = static_cast<char>(5000 & 0xFF);
        bytes[at + 1] = static_cast<char>(5000 >> 8);
        bytes[at + 2] = 0;
        bytes[at + 3] = 0;
    }
    return bytes;
}

// Bytes 6 to 9 of a GIF are the width and height of its logical screen, two bytes each, so filling
// them with 0xFF claims 65535 x 65535.
QByteArray hugeGifScreen() {
    QByteArray bytes = gif();
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = '\xFF';
    return bytes;
}

// The bytes come from a function pointer, so they are built when the case runs and not when it is
// registered. Lambdas fit here as long as they capture nothing.
struct ReadCase {
    const char* name;
    QByteArray (*make)();
    QSize size;          // the picture read; invalid = refused
    const char* reason;  // of a refusal: what the reason says
};

// gtest finds this by argument-dependent lookup and prints the case name; otherwise it would dump
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadPictureTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPictureTest, ReadsOrdinaryPicturesAndRefusesHostileOnes) {
    const ReadCase& c = GetParam();
    const QByteArray bytes = c.make();
    // A leftover text to start with, so an accepted picture passes only if readPicture clears the
    // reason.
    QString reason = "stale";
    const QImage image = platform::readPicture(bytes, &reason);
    // A case written with {} has the default QSize of -1 x -1, which is invalid and selects the
    // refusal branch.
    if (c.size.isValid()) {
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(reason, QString());
        // pictureRefusal has to agree with readPicture: an empty answer for a picture that was
        // read.
        EXPECT_EQ(platform::pictureRefusal(bytes), QString());
    } else {
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
    }
}

// Some cases sit on both sides of a limit: a 4096 x 4096 frame is read and one row more is
// refused. The last argument names each instance after its case, so the names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ReadPictureTest,
    ::testing::Values(
        ReadCase{"Jpeg", [] { return jpeg(QSize(40, 30)); }, {40, 30}, ""},
        ReadCase{"ProgressiveJpeg", [] { return jpeg(QSize(64, 48), Qt::red, true); }, {64, 48}, ""},
        ReadCase{"JpegWithACamerasSegments", cameraLike, {48, 32}, ""},
        ReadCase{"JpegWithFiveHundredComments", [] { return withComments(jpeg(), 500); }, {40, 30}, ""},
        ReadCase{"ProgressiveJpegWithFiftyMoreScans",
                 [] { return withEmptyScans(jpeg(QSize(64, 64), Qt::red, true), QSize(64, 64), 50); },
                 {64, 64}, ""},
        ReadCase{"JpegAtThePixelBound", [] { return withFrameSize(jpeg(), QSize(4096, 4096)); },
                 {4096, 4096}, ""},
        ReadCase{"Png", [] { return encoded("PNG", QSize(30, 20)); }, {30, 20}, ""},
        ReadCase{"Bmp", [] { return encoded("BMP", QSize(32, 16)); }, {32, 16}, ""},
        ReadCase{"Gif", gif, {1, 1}, ""},
        ReadCase{"CommentsAfterStart", [] { return hostile(Hostile::CommentsAfterStart); }, {}, "标记段过多"},
        ReadCase{"CommentsBeforeEnd", [] { return hostile(Hostile::CommentsBeforeEnd); }, {}, "标记段过多"},
        ReadCase{"EmptyScans", [] { return hostile(Hostile::EmptyScans); }, {}, "扫描过多"},
        ReadCase{"HugeFrame", [] { return hostile(Hostile::HugeFrame); }, {}, "（5000×4000像素）"},
        ReadCase{"JpegOnePixelRowOverTheBound", [] { return withFrameSize(jpeg(), QSize(4096, 4097)); }, {},
                 "图片过大（4096×4097像素）"},
        ReadCase{"CommentFlood96K", [] { return commentFlood(96 * 1024); }, {}, "标记段过多"},
        ReadCase{"CommentFlood300K", [] { return commentFlood(300 * 1024); }, {}, "标记段过多"},
        ReadCase{"CommentFlood1200K", [] { return commentFlood(1200 * 1024); }, {}, "标记段过多"},
        ReadCase{"ScanBeforeFrame",
                 [] { return QByteArray("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 12); }, {},
                 "没有帧头"},
        ReadCase{"BmpOverThePixelBound", hugeBmp, {}, "（5000×5000像素）"},
        ReadCase{"GifScreenOverThePixelBound", hugeGifScreen, {}, "（65535×65535像素）"},
        // Formats an earlier version showed are shown still (stored pictures may be of them).
        ReadCase{"Ico", [] { return encoded("ICO", QSize(16, 16)); }, {16, 16}, ""},
        ReadCase{"Xpm", [] { return encoded("XPM", QSize(12, 10)); }, {12, 10}, ""},
        ReadCase{"NoPicture", [] { return QByteArray("not a picture at all"); }, {}, "不是可以显示的图片"},
        ReadCase{"Nothing", [] { return QByteArray(); }, {}, "不是可以显示的图片"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadPictureFileTest, ReadsTheFileByItsContentAndJudgesItAsBytesAreJudged) {
    QTemporaryDir dir;
    // The QFile is closed when the lambda returns, so the bytes are on disk before the path is
    // read.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // PNG data under a .jpg name: a reader that went by the extension would fail here.
    const QString png = write("named.jpg", encoded("PNG", QSize(30, 20)));
    QString reason = "stale";
    EXPECT_EQ(platform::readPictureFile(png, &reason).size(), QSize(30, 20));
    EXPECT_EQ(reason, QString());
    EXPECT_EQ(platform::pictureFileSize(png), QSize(30, 20));

    const QString hostileFile = write("hostile.jpg", hostile(Hostile::CommentsAfterStart));
    EXPECT_TRUE(platform::readPictureFile(hostileFile, &reason).isNull());
    EXPECT_EQ(reason, QStringLiteral("JPEG文件的标记段过多"));
    EXPECT_FALSE(platform::pictureFileSize(hostileFile).isValid());

    // No file is no error.
    EXPECT_TRUE(platform::readPictureFile(dir.filePath("none.jpg"), &reason).isNull());
    // The refusal above left a text in reason, so this also shows that it is cleared. A null image
    // with an empty reason means there was nothing to read, as opposed to a refusal.
    EXPECT_EQ(reason, QString());
    // A directory counts as no file, too.
    EXPECT_TRUE(platform::readPictureFile(dir.path(), &reason).isNull());
    EXPECT_EQ(reason, QString());
}

TEST(ReadPictureFileTest, AFileLargerThanAnyPictureWithinTheBoundIsRefusedUnread) {
    QTemporaryDir dir;
    QFile file(dir.filePath("huge.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a BMP and holds nothing else but zeros, so the expected reason has to come from
    // the size and not from the content.
    file.write("BM");
    ASSERT_TRUE(file.resize(platform::kMaxPictureFileBytes + 1));  // sparse: nothing is written
    file.close();
    QString reason;
    EXPECT_TRUE(platform::readPictureFile(file.fileName(), &reason).isNull());
    EXPECT_EQ(reason, QStringLiteral("图片文件过大"));
}

}  // namespace
