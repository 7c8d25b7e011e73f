// Table texts fitted to their cells: smaller down to a readable size, then
// wrapped within the row, figures kept on one line with room taken from the
// neighbouring columns. The looks are worked out once when a table ends, so
// drawing a page again (preview, PDF, printer) measures nothing.
#include "platform/PrintEngine.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kStep = 0.5;       // points between the sizes tried
constexpr double kSmallest = 2;     // points: below this nothing is readable anyway
constexpr double kRowMargin = 30;   // twips above and below wrapped lines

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

double linesHeight(const QFontMetricsF& fm, const QString& text) {
    return fm.lineSpacing() * text.count(QLatin1Char('\n')) + fm.height();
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

}  // namespace

bool PrintEngine::isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^[-+￥$]?\\d[\\d.,:/xX×*%-]*$"));
    return figure.match(text.trimmed()).hasMatch();
}

// Nothing to change when the text fits on its lines at the table's size.
PrintEngine::CellLook PrintEngine::fitLook(const QFont& base, const QString& text, double width, double height) {
    const double inner = width - 2 * CellInset;
    const double basePoints = points(base);
    if (text.isEmpty() || inner <= 0) return {};
    {
        const QFontMetricsF fm(base);
        if (widestLine(fm, text) <= inner && linesHeight(fm, text) <= height) return {};
    }
    for (double p = basePoints - kStep; p >= MinCellPoints - 1e-9; p -= kStep) {
        const QFontMetricsF fm(sized(base, p));
        if (widestLine(fm, text) <= inner && linesHeight(fm, text) <= height) return {static_cast<float>(p), 0};
    }
    const double floorPoints = std::min(basePoints, MinCellPoints);
    if (isFigure(text)) {
        // One line at the size the cell allows.
        const QFontMetricsF fm(base);
        double p = basePoints * inner / std::max(1.0, widestLine(fm, text));
        p = std::min(p, basePoints * height / std::max(1.0, linesHeight(fm, text)));
        p = std::floor(std::max(p, kSmallest) * 10) / 10;
        while (p > kSmallest && widestLine(QFontMetricsF(sized(base, p)), text) > inner) p -= 0.1;
        return {static_cast<float>(p), 0};
    }
    for (double p = floorPoints; p >= kSmallest - 1e-9; p -= kStep) {
        int flags = 0;
        const QRectF r = wrappedBox(QFontMetricsF(sized(base, p)), text, inner, &flags);
        if (r.height() <= height && r.width() <= inner + 0.5)
            return {static_cast<float>(p), static_cast<quint8>(flags == kWrapAnywhere ? 2 : 1)};
    }
    return {static_cast<float>(kSmallest), 2};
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
    fit.text = QFontMetricsF(fit.font).boundingRect(cell.adjusted(CellInset, 0, -CellInset, 0), fit.flags, text);
    return fit;
}

double PrintEngine::tableCellNeed(const QString& text, double width) const {
    if (text.isEmpty()) return 0;
    const QFont base = table_ ? fonts_.at(static_cast<size_t>(table_->font)) : currentFont();
    const CellLook look = fitLook(base, text, width, 1e9);
    if (!look.wrap) return 0;
    const QFontMetricsF fm(sized(base, look.points));
    int flags = 0;
    return wrappedBox(fm, text, width - 2 * CellInset, &flags).height() + 2 * kRowMargin;
}

// A figure that does not fit its column even at the smallest readable size
// takes room from the nearest columns: first what their texts do not need at
// the table's size, then what they do not need at the smallest size.
void PrintEngine::widenFigureColumns(TableItem& t, const QFont& base) {
    const size_t n = t.widths.size();
    if (n < 2) return;
    const QFontMetricsF atBase(base);
    const QFontMetricsF atFloor(sized(base, std::min(points(base), MinCellPoints)));
    std::vector<double> needBase(n, 0), needFloor(n, 0), figure(n, 0);
    for (const TableRow& r : t.rows) {
        for (size_t c = 0; c < n && static_cast<int>(c) < r.cells.size(); ++c) {
            const QString& text = r.cells.at(static_cast<int>(c));
            if (text.isEmpty()) continue;
            const double floorWidth = widestLine(atFloor, text) + 2 * CellInset;
            needBase[c] = std::max(needBase[c], widestLine(atBase, text) + 2 * CellInset);
            needFloor[c] = std::max(needFloor[c], floorWidth);
            if (isFigure(text)) figure[c] = std::max(figure[c], floorWidth);
        }
    }
    for (size_t c = 0; c < n; ++c) {
        double short_ = figure[c] - t.widths[c];
        for (const std::vector<double>* need : {&needBase, &needFloor}) {
            for (size_t d = 1; d < n && short_ > 0; ++d) {
                for (const long k : {static_cast<long>(c) - static_cast<long>(d), static_cast<long>(c + d)}) {
                    if (k < 0 || k >= static_cast<long>(n) || short_ <= 0) continue;
                    const size_t j = static_cast<size_t>(k);
                    const double spare = t.widths[j] - std::max((*need)[j], figure[j]);
                    if (spare <= 0) continue;
                    const double take = std::min(spare, short_);
                    t.widths[j] -= take;
                    t.widths[c] += take;
                    short_ -= take;
                }
            }
        }
    }
}

void PrintEngine::fitTable(TableItem& t) const {
    const QFont& base = fonts_.at(static_cast<size_t>(t.font));
    widenFigureColumns(t, base);
    for (TableRow& r : t.rows) {
        r.looks.clear();
        for (size_t c = 0; c < t.widths.size() && static_cast<int>(c) < r.cells.size(); ++c) {
            const CellLook look = fitLook(base, r.cells.at(static_cast<int>(c)), t.widths[c], r.height);
            if (look.points == 0 && look.wrap == 0) continue;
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
                               points(fit.font), fit.wrapped});
            }
            y += row.height;
        }
    }
    return out;
}

}  // namespace platform
