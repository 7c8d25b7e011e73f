// Free texts side by side, each kept to its room: a text that fits stays as it
// is, one too wide is drawn smaller on its baseline down to 6 pt, and one too
// long for that wraps within its room's width, rising where the room's height
// cannot hold its lines. The PDF holds every word inside its own room.
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"
#include "tests/printing/WordBoxes.h"

#include <QDir>
#include <QFontMetricsF>
#include <QProcess>

#include <set>

using namespace printing;
using namespace printing_tests;

namespace {

constexpr double PointsPerMm = 72 / 25.4;

class TextRoomTest : public PrintTest {};

TEST_F(TextRoomTest, TextsKeepToTheirRoomsBesideTheirNeighbours) {
    const QString name = QStringLiteral("上海浦东新区惠南镇锦绣服装加工厂有限公司");
    const struct {
        const char* name;
        QString text;
        bool smaller;  // drawn below 9 pt
        bool wraps;    // on more than one line
        bool rises;    // standing higher than its place
    } cases[] = {
        {"fits", QStringLiteral("客户:锦绣商行"), false, false, false},
        {"too wide at 9 pt", QStringLiteral("客户:") + name.left(14), true, false, false},
        {"too wide at 6 pt", QStringLiteral("客户:") + name + name.left(6), true, true, false},
        {"Latin without blanks", QStringLiteral("TK-2012-0618-0001-SH-PUDONG-HUINAN-0002-XYZ"), true, true, false},
        {"too long for the height", QStringLiteral("客户:") + name + name + name + name, true, true, true},
    };
    // Each case in a room 40 mm wide and 6 mm high (1 mm more upwards), the
    // date beside it in the next room.
    constexpr int left = 20, width = 40, next = 61, height = 6, rise = 1;
    const QString date = QStringLiteral("2012年06月18日");
    clsPreview pv;
    pv.StartDoc();
    pv.VsView->fontSize = 9;
    pv.VsView->textAlign = 0;
    std::vector<TextRoom> rooms;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int y = 20 + 25 * static_cast<int>(i);
        pv.PrintTextInRoom(left, y, cases[i].text, width - 1, height, rise);
        pv.PrintTextInRoom(next, y, date, 30, height, rise);
        // The rooms reach from one place to the next, across twice the band.
        const double top = (y - height) * PointsPerMm, bottom = (y + 2 * height) * PointsPerMm;
        rooms.push_back({QRectF(QPointF(left * PointsPerMm, top), QPointF(next * PointsPerMm, bottom)), cases[i].text});
        rooms.push_back({QRectF(QPointF(next * PointsPerMm, top), QPointF(100 * PointsPerMm, bottom)), date});
    }
    const QString pdf = pdfPath("text-rooms.pdf");
    ASSERT_EQ(pv.VsView->writePdf(pdf), QString());
    const QString dir = qEnvironmentVariable("FABRIC_PDF_DIR");
    if (!dir.isEmpty())
        QProcess::execute("pdftoppm", {"-png", "-r", "110", "-singlefile", pdf, QDir(dir).filePath("text-rooms")});
    const auto words = pdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    const QStringList faults = wordsOutsideRooms(words[0], rooms, QRectF(0, 0, 1e4, 1e4));
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    const auto texts = pv.VsView->textsOn(0);
    ASSERT_EQ(texts.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& drawn = texts[2 * i];
        const auto& beside = texts[2 * i + 1];
        const double place = (20 + 25 * static_cast<int>(i)) * TwipsY;
        EXPECT_EQ(beside.points, 9);
        EXPECT_GE(drawn.points, platform::PrintEngine::MinCellPoints);
        EXPECT_LE(drawn.points, 9);
        EXPECT_EQ(drawn.points < 9, c.smaller);
        // The texts of a row share a baseline unless one wraps; a wrapped one
        // stays in its band or, too long for it, rises by all it may.
        const auto baseline = [](const platform::PrintEngine::DrawnText& t) {
            QFont f(platform::PrintEngine::resolveFamily(QStringLiteral("宋体")));
            f.setPixelSize(static_cast<int>(std::lround(t.points * 20)));
            return t.box.top() + QFontMetricsF(f).ascent();
        };
        if (!c.wraps) EXPECT_NEAR(baseline(drawn), baseline(beside), 1);
        if (c.rises) EXPECT_NEAR(drawn.box.top(), place - rise * TwipsY, 1);
        else if (c.wraps) EXPECT_LE(drawn.box.bottom(), place + height * TwipsY + 1);
        std::set<long> lines;
        for (const WordBox& w : words[0])
            if (rooms[2 * i].rect.contains(w.box.center())) lines.insert(std::lround(w.box.top()));
        EXPECT_EQ(lines.size() > 1, c.wraps);
    }
}

}  // namespace
