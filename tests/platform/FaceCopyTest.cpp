// A face whose radicals share an ideograph's glyph prints from a copy of
// itself kept in a cache folder. The copy found there is used only when it is
// the copy the face makes: one damaged in place, or another face's copy put
// under its name, is made again and replaces the file. Whatever stands under
// its name is replaced, never written through, and the face loaded is the
// copy as it was checked, whatever happens to the file after.
//
// The faces that need a copy (Noto CJK) may be missing, so the test makes
// its own: DejaVu Sans (installed with the setup's fonts) with the radical ⼈
// given the glyph of "A", as the Noto faces give ⼈ the glyph of 人.
#include "platform/PrintFaceCopy.h"
#include "tests/support/TestFaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sodium.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>

namespace {

constexpr char32_t kRadical = 0x2F08;  // ⼈

// A font file of DejaVu Sans (bold or not) whose character map holds the
// printable ASCII characters and the radical on the glyph of "A".
QByteArray radicalFace(bool bold) { return test_faces::faceFromDejaVu({{kRadical, U'A'}}, bold); }

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool overwrite(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isSymLink();
}

// Puts a link to `target` in place of whatever stands under `path`.
bool linkInPlace(const QString& target, const QString& path) {
    QFile::remove(path);
    return QFile::link(target, path);
}

class FaceCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        regularData = radicalFace(false);
        boldData = radicalFace(true);
        if (regularData.isEmpty() || boldData.isEmpty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        regular = QRawFont(regularData, 12);
        bold = QRawFont(boldData, 12);
        ASSERT_TRUE(regular.isValid() && bold.isValid());
        ASSERT_TRUE(regular.supportsCharacter(static_cast<uint>(kRadical)));
        ASSERT_TRUE(folder.isValid());
    }
    std::optional<platform::FaceCopy> copyOf(const QRawFont& face) {
        return platform::faceCopy(face, QStringLiteral("Test Sans PDF"), folder.path());
    }

    QByteArray regularData, boldData;
    QRawFont regular, bold;
    QTemporaryDir folder;
};

// A copy is made once, without the radical, and found again as it is.
TEST_F(FaceCopyTest, ACopyIsMadeOnceAndFoundAgain) {
    const auto first = copyOf(regular);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->made);
    ASSERT_FALSE(first->path.isEmpty());
    const QByteArray made = contents(first->path);
    const QRawFont copy(made, 12);
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(copy.familyName(), QStringLiteral("Test Sans PDF"));
    EXPECT_TRUE(copy.supportsCharacter(QChar('A')));
    EXPECT_FALSE(copy.supportsCharacter(static_cast<uint>(kRadical)));

    const auto again = copyOf(regular);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->made);
    EXPECT_EQ(again->path, first->path);
    EXPECT_EQ(contents(again->path), made);
}

// Whatever took the copy's place in the folder, the next use makes the copy
// again in place of the file, and the one after finds it.
TEST_F(FaceCopyTest, AnythingButTheFacesOwnCopyIsMadeAgain) {
    const auto boldCopy = copyOf(bold);
    ASSERT_TRUE(boldCopy && !boldCopy->path.isEmpty());
    const QByteArray boldFile = contents(boldCopy->path);
    const QByteArray boldCheck = contents(boldCopy->path + QStringLiteral(".check"));
    const struct {
        const char* name;
        std::function<bool(const QString& path)> spoil;
    } cases[] = {
        {"a block zeroed inside it, its size kept",
         [](const QString& path) {
             QByteArray data = contents(path);
             const qsizetype block = data.size() / 4;
             data.replace(data.size() / 2, block, QByteArray(block, '\0'));
             return overwrite(path, data);
         }},
        {"the bold copy under its name", [&](const QString& path) { return overwrite(path, boldFile); }},
        {"the bold copy and its check under its name",
         [&](const QString& path) {
             return overwrite(path, boldFile) && overwrite(path + QStringLiteral(".check"), boldCheck);
         }},
        {"its check gone", [](const QString& path) { return QFile::remove(path + QStringLiteral(".check")); }},
        {"its check as the earlier version wrote it, with a BLAKE2b hash",
         [](const QString& path) {
             const QString check = path + QStringLiteral(".check");
             const QByteArray source = contents(check).split(' ').value(0);
             const QByteArray copy = contents(path);
             if (sodium_init() < 0) return false;
             unsigned char hash[crypto_generichash_BYTES];
             crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(copy.constData()),
                                static_cast<unsigned long long>(copy.size()), nullptr, 0);
             const QByteArray line =
                 source + ' ' + QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex() + '\n';
             return !source.isEmpty() && overwrite(check, line);
         }},
    };
    const auto first = copyOf(regular);
    ASSERT_TRUE(first && !first->path.isEmpty());
    const QByteArray made = contents(first->path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.spoil(first->path));
        const auto next = copyOf(regular);
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->made);
        EXPECT_EQ(next->path, first->path);
        EXPECT_TRUE(contents(next->path) == made) << "the file was not replaced by the face's copy";
        const auto after = copyOf(regular);
        ASSERT_TRUE(after);
        EXPECT_FALSE(after->made);
    }
    // The bold copy was left as it was made.
    EXPECT_EQ(contents(boldCopy->path), boldFile);
}

// A link under the copy's name (to another copy, or to a file elsewhere), a
// folder or a pipe is replaced by the face's copy, a plain file; what a link
// led to is left as it was.
TEST_F(FaceCopyTest, WhatStandsUnderTheNameIsReplacedNeverWrittenThrough) {
    const auto boldCopy = copyOf(bold);
    ASSERT_TRUE(boldCopy && !boldCopy->path.isEmpty());
    const QByteArray boldFile = contents(boldCopy->path);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("notes.txt"));
    const QByteArray outsideText("a file of the user's, not the program's\n");
    ASSERT_TRUE(overwrite(outside, outsideText));

    const QString path = platform::faceCopyPath(regular, QStringLiteral("Test Sans PDF"), folder.path());
    ASSERT_FALSE(path.isEmpty());
    const QString check = path + QStringLiteral(".check");
    const struct {
        const char* name;
        std::function<bool()> put;
    } cases[] = {
        {"a link to a file elsewhere, there before the first copy", [&] { return linkInPlace(outside, path); }},
        {"a link to the bold copy", [&] { return linkInPlace(boldCopy->path, path); }},
        {"a link to a file elsewhere", [&] { return linkInPlace(outside, path); }},
        {"its check a link to a file elsewhere", [&] { return linkInPlace(outside, check); }},
        {"a folder",
         [&] {
             return QFile::remove(path) && QDir().mkpath(path) &&
                    overwrite(QDir(path).filePath(QStringLiteral("inside")), outsideText);
         }},
        {"a pipe", [&] { return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    QByteArray made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.put());
        const auto next = copyOf(regular);
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->made);
        EXPECT_EQ(next->path, path);
        EXPECT_TRUE(isPlainFile(path));
        EXPECT_TRUE(isPlainFile(check));
        if (made.isEmpty()) made = contents(path);
        EXPECT_TRUE(contents(path) == made) << "the name does not hold the face's copy";
        EXPECT_EQ(contents(outside), outsideText);
        EXPECT_TRUE(contents(boldCopy->path) == boldFile) << "the bold copy was written through the link";
        const auto after = copyOf(regular);
        ASSERT_TRUE(after);
        EXPECT_FALSE(after->made);
    }
    const QRawFont copy(made, 12);
    EXPECT_EQ(copy.styleName(), regular.styleName());
    EXPECT_TRUE(copy.supportsCharacter(QChar('A')));
    EXPECT_FALSE(copy.supportsCharacter(static_cast<uint>(kRadical)));
}

// Draws a text in a family, so that its glyphs are read from the face.
void draw(const QString& family, const QString& text) {
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(10, 50, text);
}

// The face loaded is the copy as it was read and checked: a file changed
// after the check (another face put under its name, shortened, zeroed), and
// again after the face has drawn, neither crashes nor changes what is drawn.
TEST_F(FaceCopyTest, TheFaceLoadedIsTheCopyAsChecked) {
    const QString family = QStringLiteral("Test Sans PDF");
    const auto boldCopy = copyOf(bold);
    const auto first = copyOf(regular);
    ASSERT_TRUE(boldCopy && first && !first->path.isEmpty());
    const QByteArray boldFile = contents(boldCopy->path);
    const QByteArray made = contents(first->path);
    const QRawFont expected(made, 12);
    const struct {
        const char* name;
        std::function<bool(const QString& path)> spoil;
    } cases[] = {
        {"the bold copy put under its name", [&](const QString& path) { return overwrite(path, boldFile); }},
        {"shortened to nothing", [](const QString& path) { return QFile::resize(path, 0); }},
        {"zeroed, its length kept",
         [](const QString& path) { return overwrite(path, QByteArray(QFileInfo(path).size(), '\0')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = copyOf(regular);
        ASSERT_TRUE(found);
        ASSERT_FALSE(found->made);
        ASSERT_TRUE(c.spoil(found->path));
        const int id = platform::loadFaceCopy(*found, family);
        ASSERT_GE(id, 0);
        draw(family, QStringLiteral("AB"));
        ASSERT_TRUE(c.spoil(found->path));
        ASSERT_TRUE(QFile::resize(found->path, 0));
        draw(family, QStringLiteral("XYZ wvu"));
        QFont font(family);
        font.setStyleStrategy(QFont::PreferOutline);
        const QRawFont loaded = QRawFont::fromFont(font);
        EXPECT_EQ(loaded.familyName(), family);
        EXPECT_TRUE(loaded.fontTable("hmtx") == expected.fontTable("hmtx")) << "another face was loaded";
        EXPECT_TRUE(loaded.fontTable("glyf") == expected.fontTable("glyf")) << "another face was loaded";
        platform::unloadFaceCopy(id);
        // The spoilt file is made again for the next case.
        const auto again = copyOf(regular);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->made);
    }
}

// A face that shares no glyph with a radical needs no copy.
TEST_F(FaceCopyTest, AFaceWithoutSharedRadicalsNeedsNone) {
    QFont font(QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(copyOf(QRawFont::fromFont(font)));
}

}  // namespace
