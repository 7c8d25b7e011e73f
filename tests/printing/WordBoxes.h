#pragma once
// Whether every word of a printed table lies inside its cell: the word boxes
// that `pdftotext -bbox` reads from the PDF against the cells of the tables the
// engine composed on that page. A PDF keeps the whole glyphs of a text that was
// cut at its cell, so a cut text shows as a word reaching over a rule.
#include "platform/PrintEngine.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <algorithm>
#include <vector>

namespace printing_tests {

struct WordBox {
    QRectF box;  // points from the page's top-left corner
    QString text;
};

// The words of each page, as pdftotext finds them.
inline std::vector<std::vector<WordBox>> pdfWords(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<WordBox>> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) pages.emplace_back();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        pages.back().push_back({box, QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
    }
    return pages;
}

// A cell of a composed table, in points (the engine's twips / 20).
struct PrintedCell {
    QRectF rect;
    QString text;
};

inline std::vector<PrintedCell> cellsOf(const platform::PrintEngine::DrawnTable& t) {
    std::vector<PrintedCell> cells;
    double y = t.y;
    for (size_t r = 0; r < t.heights.size(); ++r) {
        double x = t.x;
        for (size_t c = 0; c < t.widths.size(); ++c) {
            const QString text = static_cast<int>(c) < t.cells[r].size() ? t.cells[r].at(static_cast<int>(c)) : QString();
            cells.push_back({QRectF(x / 20, y / 20, t.widths[c] / 20, t.heights[r] / 20), text});
            x += t.widths[c];
        }
        y += t.heights[r];
    }
    return cells;
}

inline QString squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The words as they read: line by line from the top, each line from the left.
inline QString readInOrder(std::vector<WordBox> words) {
    std::sort(words.begin(), words.end(), [](const WordBox& a, const WordBox& b) {
        if (std::abs(a.box.center().y() - b.box.center().y()) > 1) return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QString read;
    for (const WordBox& w : words) read += w.text;
    return read;
}

// What is wrong with the words of one page against its tables: a word over a
// rule (it lies in no cell whole) or a cell whose words do not give its text.
// Empty when every text of every table stands whole inside its cell.
inline QStringList wordsOutsideCells(const std::vector<WordBox>& words,
                                     const std::vector<platform::PrintEngine::DrawnTable>& tables) {
    constexpr double slack = 0.3;  // points: rounding of the PDF's coordinates
    std::vector<PrintedCell> cells;
    QRectF area;
    for (const auto& t : tables) {
        for (const PrintedCell& c : cellsOf(t)) {
            area = area.united(c.rect);
            cells.push_back(c);
        }
    }
    QStringList faults;
    std::vector<std::vector<WordBox>> inCell(cells.size());
    for (const WordBox& w : words) {
        if (!area.intersects(w.box)) continue;  // text outside every table
        bool placed = false;
        for (size_t i = 0; i < cells.size() && !placed; ++i) {
            if (cells[i].rect.adjusted(-slack, -slack, slack, slack).contains(w.box)) {
                inCell[i].push_back(w);
                placed = true;
            }
        }
        if (!placed)
            faults << QStringLiteral("“%1” over a rule at %2,%3-%4,%5")
                          .arg(w.text)
                          .arg(w.box.left(), 0, 'f', 1)
                          .arg(w.box.top(), 0, 'f', 1)
                          .arg(w.box.right(), 0, 'f', 1)
                          .arg(w.box.bottom(), 0, 'f', 1);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const QString read = readInOrder(inCell[i]);
        if (squeezed(read) != squeezed(cells[i].text))
            faults << QStringLiteral("cell “%1” reads “%2”").arg(cells[i].text, read);
    }
    return faults;
}

// The figures of a page's tables that do not read back as one number: a cell
// whose text is a figure must hold exactly one word, the figure itself (a
// figure broken over lines reads as two words or more).
inline QStringList brokenFigures(const std::vector<WordBox>& words,
                                 const std::vector<platform::PrintEngine::DrawnTable>& tables) {
    constexpr double slack = 0.3;  // points: rounding of the PDF's coordinates
    QStringList faults;
    for (const auto& t : tables) {
        for (const PrintedCell& c : cellsOf(t)) {
            if (!platform::PrintEngine::isFigure(c.text)) continue;
            QStringList read;
            for (const WordBox& w : words)
                if (c.rect.adjusted(-slack, -slack, slack, slack).contains(w.box.center())) read << w.text;
            if (read != QStringList{c.text.trimmed()})
                faults << QStringLiteral("figure “%1” reads “%2”").arg(c.text, read.join(QStringLiteral(" / ")));
        }
    }
    return faults;
}

// A free text's room on a page (points): from its place to where the next
// text on its line starts, across its line's band.
struct TextRoom {
    QRectF rect;
    QString text;
};

// What is wrong with the words of free texts side by side: in `area`, a word
// whose middle lies in no room, a word reaching over its room's sides, a room
// whose words do not read its text, and a word over a word of another room.
// Empty when every text stands whole in its own room, clear of the others.
inline QStringList wordsOutsideRooms(const std::vector<WordBox>& words, const std::vector<TextRoom>& rooms,
                                     const QRectF& area) {
    constexpr double slack = 0.3;  // points: rounding of the PDF's coordinates
    QStringList faults;
    const auto where = [](const WordBox& w) {
        return QStringLiteral("“%1” at %2,%3-%4,%5")
            .arg(w.text)
            .arg(w.box.left(), 0, 'f', 1)
            .arg(w.box.top(), 0, 'f', 1)
            .arg(w.box.right(), 0, 'f', 1)
            .arg(w.box.bottom(), 0, 'f', 1);
    };
    std::vector<std::vector<WordBox>> inRoom(rooms.size());
    std::vector<std::pair<WordBox, size_t>> placed;
    for (const WordBox& w : words) {
        if (!area.contains(w.box.center())) continue;
        size_t room = rooms.size();
        for (size_t i = 0; i < rooms.size() && room == rooms.size(); ++i)
            if (rooms[i].rect.contains(w.box.center())) room = i;
        if (room == rooms.size()) {
            faults << where(w) + QStringLiteral(" in no text's room");
            continue;
        }
        const QRectF& r = rooms[room].rect;
        if (w.box.left() < r.left() - slack || w.box.right() > r.right() + slack)
            faults << where(w) + QStringLiteral(" over the sides of the room of “%1”").arg(rooms[room].text);
        inRoom[room].push_back(w);
        placed.emplace_back(w, room);
    }
    for (size_t i = 0; i < rooms.size(); ++i) {
        const QString read = readInOrder(inRoom[i]);
        if (squeezed(read) != squeezed(rooms[i].text))
            faults << QStringLiteral("“%1” reads “%2”").arg(rooms[i].text, read);
    }
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b)
            if (placed[a].second != placed[b].second &&
                placed[a].first.box.adjusted(slack, slack, -slack, -slack).intersects(placed[b].first.box))
                faults << where(placed[a].first) + QStringLiteral(" over ") + where(placed[b].first);
    return faults;
}

}  // namespace printing_tests
