// A face whose radicals share an ideograph's glyph prints from a copy of
// itself kept in a cache folder. The copy found there is used only when it is
// the copy the face makes: one damaged in place, or another face's copy put
// under its name, is made again and replaces the file.
//
// The faces that need a copy (Noto CJK) may be missing, so the test makes
// its own: DejaVu Sans (installed with the setup's fonts) with the radical ⼈
// given the glyph of "A", as the Noto faces give ⼈ the glyph of 人.
#include "platform/PrintFaceCopy.h"

#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

constexpr char32_t kRadical = 0x2F08;  // ⼈

void put16(QByteArray& out, quint32 v) {
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A font file of DejaVu Sans (bold or not) whose character map holds the
// printable ASCII characters and the radical on the glyph of "A".
QByteArray radicalFace(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    const QRawFont from = QRawFont::fromFont(font);
    if (!from.isValid() || from.familyName() != QStringLiteral("DejaVu Sans")) return {};
    std::map<char32_t, quint32> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        const auto glyphs = from.glyphIndexesForString(QString(QChar(static_cast<char16_t>(c))));
        if (!glyphs.isEmpty() && glyphs.first() != 0) chars[c] = glyphs.first();
    }
    chars[kRadical] = chars.at('A');
    QByteArray groups;
    for (const auto& [c, glyph] : chars) {
        put32(groups, c);
        put32(groups, c);
        put32(groups, glyph);
    }
    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);
    put16(cmap, 10);
    put32(cmap, 12);
    put16(cmap, 12);
    put16(cmap, 0);
    put32(cmap, static_cast<quint32>(16 + groups.size()));
    put32(cmap, 0);
    put32(cmap, static_cast<quint32>(chars.size()));
    cmap += groups;

    std::map<QByteArray, QByteArray> tables = {{"cmap", cmap}};
    for (const char* tag : {"OS/2", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
        tables[QByteArray(tag)] = from.fontTable(tag);
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, static_cast<quint32>(tables.size()));
    put16(out, 128);  // search values for 9 tables
    put16(out, 3);
    put16(out, static_cast<quint32>(tables.size() * 16 - 128));
    quint32 offset = static_cast<quint32>(12 + 16 * tables.size());
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, 0);  // checksums are not read
        put32(out, offset);
        put32(out, static_cast<quint32>(data.size()));
        offset += (static_cast<quint32>(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        while (out.size() % 4) out.append('\0');
    }
    return out;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool overwrite(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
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

// A face that shares no glyph with a radical needs no copy.
TEST_F(FaceCopyTest, AFaceWithoutSharedRadicalsNeedsNone) {
    QFont font(QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(copyOf(QRawFont::fromFont(font)));
}

}  // namespace
