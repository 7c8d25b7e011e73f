// Table texts fitted to their cells at the table's font: a text too wide
// wraps within its cell and its row grows, a figure too wide for one line is
// drawn smaller (not below a readable size) and then narrower, never broken.
// Columns keep the widths they were given. The looks are worked out once when a table ends,
// so drawing a page again (preview, PDF, printer) measures nothing.
// Free texts that stand side by side (a printout's head) are fitted to their
// rooms with the same measures.
#include "platform/PrintEngine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kStep = 0.5;       // points between the sizes tried
constexpr double kSmallest = 2;     // points: below this nothing is readable anyway
constexpr double kRowMargin = 30;   // twips above and below wrapped lines
constexpr double kLineEms = 1.2;    // the most a line needs, in em

QFont sized(const QFont& base, double points) {
    QFont f = base;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));
    return f;
}

double points(const QFont& f) { return f.pixelSize() / 20.0; }

double widestLine(const QFontMetricsF& fm, const QString& text) {
    double w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The height a text's lines need: the face's line spacing between them and,
// for the last, its characters with room for descenders (1.2 em) but not
// the room a tall face keeps above them for accents (Noto CJK's lines are
// 1.44 em, WenQuanYi's 1.17): a text that stands on one line in a row in one
// face does so in every other. 中 is one em wide in any face with Chinese glyphs.
double linesHeight(const QFontMetricsF& fm, const QString& text) {
    const double em = fm.horizontalAdvance(QChar(0x4E2D));
    return fm.lineSpacing() * text.count(QLatin1Char('\n')) + std::min(fm.height(), kLineEms * em);
}

constexpr int kWrap = Qt::TextWordWrap;
constexpr int kWrapAnywhere = Qt::TextWordWrap | Qt::TextWrapAnywhere;

// The wrapped box of a text at a width: at word ends where they fit, else anywhere.
QRectF wrappedBox(const QFontMetricsF& fm, const QString& text, double width, int* flags) {
    QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), kWrap, text);
    *flags = kWrap;
    if (r.width() > width + 0.5) {
        r = fm.boundingRect(QRectF(0, 0, width, 1e9), kWrapAnywhere, text);
        *flags = kWrapAnywhere;
    }
    return r;
}

// Whether the text stands on its own lines within `inner` and `height` at `p` points.
bool fitsOnLines(const QFont& base, const QString& text, double p, double inner, double height) {
    const QFontMetricsF fm(sized(base, p));
    return widestLine(fm, text) <= inner && linesHeight(fm, text) <= height;
}

// How the text wraps within `inner` at `p` points when its lines fit in
// `height`: 1 at word ends, 2 anywhere; 0 when they do not fit.
quint8 wrapsWithin(const QFont& base, const QString& text, double p, double inner, double height) {
    int flags = 0;
    const QRectF r = wrappedBox(QFontMetricsF(sized(base, p)), text, inner, &flags);
    if (r.height() > height || r.width() > inner + 0.5) return 0;
    return flags == kWrapAnywhere ? 2 : 1;
}

}  // namespace

bool PrintEngine::isFigure(const QString& text) {
    static const QRegularExpression figure(
        QStringLiteral("^[-+]?(?:[￥¥$]\\s*[:：]?\\s*)?[-+]?\\d[\\d.,:/xX×*%-]*$"));
    return figure.match(text.trimmed()).hasMatch();
}

// A figure on one line whatever its room: smaller down to MinCellPoints, then
// condensed down to NarrowestFigure of its width, and only beyond that smaller
// still at that width (its lines within `height` where any size allows).
PrintEngine::CellLook PrintEngine::figureLook(const QFont& base, const QString& text, double inner, double height) {
    const double basePoints = points(base);
    const auto look = [basePoints](double p, double narrow) {
        return CellLook{p == basePoints ? 0.0f : static_cast<float>(p), 0,
                        static_cast<float>(std::min(1.0, narrow))};
    };
    const double smallest = std::min(basePoints, MinCellPoints);
    for (double p = basePoints; p >= smallest - 1e-9; p -= kStep)
        if (fitsOnLines(base, text, p, inner, height)) return look(p, 1);
    for (double p = smallest; p >= kSmallest - 1e-9; p -= kStep) {
        const QFontMetricsF fm(sized(base, p));
        const double narrow = inner / widestLine(fm, text);
        if (narrow >= NarrowestFigure && linesHeight(fm, text) <= height) return look(p, narrow);
    }
    return look(kSmallest, inner / widestLine(QFontMetricsF(sized(base, kSmallest)), text));
}

// The table font first: a text that fits stays as it is, a figure too wide
// for one line is drawn smaller and narrower (figureLook), and anything else
// wraps within its cell at the table font. Rows of data are grown to what the
// wrapped lines need (tableCellNeed), so the sizes below the table font are
// left for a row that is not grown (the caption row): smaller down to
// MinCellPoints, and below that only as the last way to keep the text whole.
PrintEngine::CellLook PrintEngine::fitLook(const QFont& base, const QString& text, double width, double height) {
    const double inner = width - 2 * CellInset;
    const double basePoints = points(base);
    if (text.isEmpty() || inner <= 0) return {};
    const auto oneLine = [&](double p) { return fitsOnLines(base, text, p, inner, height); };
    if (oneLine(basePoints)) return {};
    if (isFigure(text)) return figureLook(base, text, inner, height);
    if (const quint8 wrap = wrapsWithin(base, text, basePoints, inner, height)) return {0, wrap};
    for (double p = basePoints - kStep; p >= kSmallest - 1e-9; p -= kStep) {
        if (oneLine(p)) return {static_cast<float>(p), 0};
        if (const quint8 wrap = wrapsWithin(base, text, p, inner, height)) return {static_cast<float>(p), wrap};
    }
    return {static_cast<float>(std::min(basePoints, kSmallest)), 2};
}

// A free text keeps to its room the other way round: smaller on one line
// first, down to MinCellPoints, as a head's texts stand side by side on one
// line; only below that it wraps, at the largest size down to MinCellPoints
// whose lines fit the room's height, else at MinCellPoints. A figure stays
// on one line as in a cell.
PrintEngine::CellLook PrintEngine::roomLook(const QFont& base, const QString& text, double width, double height) {
    const double basePoints = points(base);
    if (text.isEmpty() || width <= 0) return {};
    if (isFigure(text)) return figureLook(base, text, width, 1e9);
    const double smallest = std::min(basePoints, MinCellPoints);
    const auto look = [basePoints](double p, quint8 wrap) {
        return CellLook{p == basePoints ? 0.0f : static_cast<float>(p), wrap};
    };
    // One line asks only for the width: a text that fits it keeps its size.
    for (double p = basePoints; p >= smallest - 1e-9; p -= kStep)
        if (fitsOnLines(base, text, p, width, 1e9)) return look(p, 0);
    for (double p = basePoints; p >= smallest - 1e-9; p -= kStep)
        if (const quint8 wrap = wrapsWithin(base, text, p, width, height)) return look(p, wrap);
    return look(smallest, std::max<quint8>(1, wrapsWithin(base, text, smallest, width, 1e9)));
}

namespace {
// A text on one line at the top of its box: where its characters' outlines
// reach, up and down.
bool oneLineAtTop(const QString& text, int flags) {
    return (flags & Qt::AlignTop) && !text.contains(QLatin1Char('\n'));
}
}  // namespace

QRectF PrintEngine::roomText(const QString& text, double x, double y, double width, double height, double rise,
                             double inkBelow) {
    const QFont base = currentFont();
    const CellLook look = roomLook(base, text, width, height);
    const QFont font = lookFont(base, look);
    const QFontMetricsF fm(font);
    int flags = textFlags(textAlign, false);
    // Drawn smaller on one line, it keeps the line's baseline.
    const double lower = QFontMetricsF(base).ascent() - fm.ascent();
    // A room of no width (a page too narrow for it) leaves the text its own.
    QRectF box(x, y + lower, width > 0 ? width : widestLine(fm, text), linesHeight(fm, text));
    if (!look.wrap && rise > 0 && std::isfinite(inkBelow) && oneLineAtTop(text, flags)) {
        // A face whose characters fill their em (WenQuanYi Zen Hei's do) runs
        // into the line under it: the line stands higher, as far as allowed,
        // until white stands between them.
        const double inkBottom = box.top() + fm.ascent() + fm.tightBoundingRect(text).bottom();
        const double over = inkBottom - (inkBelow - InkClearance);
        if (over > 0) box.translate(0, -std::min(over, rise));
    }
    if (look.wrap) {
        const int wrap = look.wrap == 2 ? kWrapAnywhere : kWrap;
        flags |= wrap;
        const double lines = fm.boundingRect(QRectF(0, 0, width, 1e9), wrap, text).height();
        // Lines the room's height cannot hold stand higher, as far as allowed.
        box = QRectF(x, y - std::clamp(lines - height, 0.0, std::max(0.0, rise)), width, lines);
    }
    page().items.emplace_back(TextItem{box, text, fontIndex(font), textColor, flags, look.narrow});
    return box;
}

double PrintEngine::roomTextInkTop(const QString& text, double y, double width, double height) const {
    const QFont base = currentFont();
    const CellLook look = roomLook(base, text, width, height);
    if (look.wrap || !oneLineAtTop(text, textFlags(textAlign, false)) || text.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    const QFontMetricsF fm(lookFont(base, look));
    const double lower = QFontMetricsF(base).ascent() - fm.ascent();
    return y + lower + fm.ascent() + fm.tightBoundingRect(text).top();
}

QFont PrintEngine::lookFont(const QFont& base, const CellLook& look) {
    return look.points > 0 ? sized(base, look.points) : base;
}

int PrintEngine::lookFlags(const CellLook& look, int align) {
    const int wrap = look.wrap == 2 ? kWrapAnywhere : look.wrap == 1 ? kWrap : 0;
    return (textFlags((align % 3) + 3, false) & ~Qt::TextDontClip) | wrap;
}

PrintEngine::CellFit PrintEngine::cellFit(const QFont& base, const CellLook& look, const QString& text,
                                          const QRectF& cell, int align) {
    CellFit fit;
    fit.font = lookFont(base, look);
    fit.flags = lookFlags(look, align);
    fit.wrapped = look.wrap != 0;
    const QFontMetricsF fm(fit.font);
    const QRectF inner = cell.adjusted(CellInset, 0, -CellInset, 0);
    // A condensed figure is laid out in its box widened by the scale and drawn narrower from its left.
    fit.text = fm.boundingRect(QRectF(0, inner.top(), inner.width() / look.narrow, inner.height()), fit.flags, text);
    fit.text = QRectF(inner.left() + fit.text.left() * look.narrow, fit.text.top(), fit.text.width() * look.narrow,
                      fit.text.height());
    fit.narrow = look.narrow;
    // What a tall face keeps above its characters is no part of what they take.
    const double spare = fm.height() - linesHeight(fm, QString());
    fit.text.adjust(0, spare / 2, 0, -spare / 2);
    return fit;
}

double PrintEngine::tableCellNeed(const QString& text, double width) const {
    if (text.isEmpty()) return 0;
    const QFont base = table_ ? fonts_.at(static_cast<size_t>(table_->font)) : currentFont();
    const CellLook look = fitLook(base, text, width, 1e9);
    if (!look.wrap) return 0;
    int flags = 0;
    return wrappedBox(QFontMetricsF(lookFont(base, look)), text, width - 2 * CellInset, &flags).height() +
           2 * kRowMargin;
}

void PrintEngine::drawNarrow(QPainter& painter, const QRectF& box, int flags, const QString& text, double narrow) {
    if (narrow >= 1) {
        painter.drawText(box, flags, text);
        return;
    }
    painter.save();
    painter.translate(box.left(), 0);
    painter.scale(narrow, 1);
    painter.drawText(QRectF(0, box.top(), box.width() / narrow, box.height()), flags, text);
    painter.restore();
}

void PrintEngine::fitTable(TableItem& t) const {
    const QFont& base = fonts_.at(static_cast<size_t>(t.font));
    for (TableRow& r : t.rows) {
        r.looks.clear();
        for (size_t c = 0; c < t.widths.size() && static_cast<int>(c) < r.cells.size(); ++c) {
            const CellLook look = fitLook(base, r.cells.at(static_cast<int>(c)), t.widths[c], r.height);
            if (look.points == 0 && look.wrap == 0 && look.narrow == 1) continue;
            r.looks.resize(t.widths.size());
            r.looks[c] = look;
        }
    }
}

std::vector<PrintEngine::DrawnCell> PrintEngine::cellsOn(int index) const {
    std::vector<DrawnCell> out;
    if (index < 0 || index >= pageCount()) return out;
    for (const Item& item : pages_[static_cast<size_t>(index)].items) {
        const auto* t = std::get_if<TableItem>(&item);
        if (!t) continue;
        const QFont& base = fonts_.at(static_cast<size_t>(t->font));
        double y = t->y;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            const TableRow& row = t->rows[r];
            double x = t->x;
            for (size_t c = 0; c < t->widths.size(); ++c) {
                const QString text = static_cast<int>(c) < row.cells.size() ? row.cells.at(static_cast<int>(c))
                                                                              : QString();
                const QRectF cell(x, y, t->widths[c], row.height);
                x += t->widths[c];
                if (text.isEmpty()) continue;
                const CellLook look = c < row.looks.size() ? row.looks[c] : CellLook{};
                const CellFit fit = cellFit(base, look, text, cell, t->aligns[c]);
                out.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, cell, fit.text,
                               points(fit.font), fit.wrapped, fit.narrow});
            }
            y += row.height;
        }
    }
    return out;
}

}  // namespace platform
