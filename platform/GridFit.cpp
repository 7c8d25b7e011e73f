// Widths that show texts whole: a column's caption and its first screen of
// rows, measured as the view draws them, and a drop-down's open list.
#include "platform/Grid.h"

#include "platform/GridModel.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace platform {

namespace {
// Rows measured when the view has no height yet (a form not shown), and at most.
constexpr int kScreenRows = 40;
// Room for a sort mark and the cell's focus frame.
constexpr int kSpare = 6;
}  // namespace

double Grid::contentWidth(int col) const {
    if (col < 0 || col >= cols()) return 0;
    const QTableView* view = this->view();
    int px = captionWidth(col);
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    int first = view->rowAt(0);
    if (first < 0) first = 0;
    const int shown = view->isVisible() ? view->viewport()->height() / rowHeight + 1 : kScreenRows;
    const int last = std::min(model_->rowCount() - 1, first + std::min(shown, kScreenRows) - 1);
    const QFontMetrics& fm = cellMetrics();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int r = first; r <= last; ++r) px = std::max(px, cellPixels(r + fixedRows(), col, fm, margins));
    // Row numbers grow down the grid: the column holds the last one whole,
    // wherever the view stands and however few rows it shows.
    if (const int number = model_->lastNumber(col); number >= 0 && colDataType(col) != BooleanType)
        px = std::max(px, textWidth(fm, QString::number(number)) + margins);
    return twipsOf(px + kSpare);
}

double Grid::cellWidth(int row, int col) const {
    if (row < fixedRows() || row >= rows() || col < 0 || col >= cols()) return 0;
    const QTableView* view = this->view();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int px = cellPixels(row, col, cellMetrics(), margins);
    return px > 0 ? twipsOf(px + kSpare) : 0;
}

int Grid::cellPixels(int row, int col, const QFontMetrics& fm, int margins) const {
    const QTableView* view = this->view();
    // Plain texts are measured with the view's font and the item's margins as
    // the style draws them; a check-box column asks its delegate.
    if (colDataType(col) == BooleanType) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        return view->itemDelegate()->sizeHint(option, model_->index(row - fixedRows(), col)).width();
    }
    const QString text = textMatrix(row, col);
    if (text.isEmpty()) return 0;
    int w = 0;
    if (!text.contains(u'\n')) w = textWidth(fm, text);
    else
        for (const QString& line : text.split(u'\n')) w = std::max(w, textWidth(fm, line));
    return w + margins;
}

const QFontMetrics& Grid::cellMetrics() const {
    const QFont& font = view()->font();
    if (!widthsMetrics_ || widthsFont_ != font) {
        textWidths_.clear();
        widthsFont_ = font;
        widthsMetrics_.emplace(font);
    }
    return *widthsMetrics_;
}

int Grid::textWidth(const QFontMetrics& fm, const QString& line) const {
    const auto known = textWidths_.constFind(line);
    if (known != textWidths_.constEnd()) return known.value();
    // A bound on what is remembered: a long list of different texts starts afresh.
    if (textWidths_.size() >= 8192) textWidths_.clear();
    const int w = fm.horizontalAdvance(line);
    textWidths_.insert(line, w);
    return w;
}

int Grid::captionWidth(int col) const {
    const QHeaderView* header = view()->horizontalHeader();
    if (header->isSectionHidden(col)) return 0;
    // The header's own measure depends on the caption's text, the header's font
    // and style and whether it shows a sort mark, not on the column.
    if (captionsFont_ != header->font() || captionsStyle_ != header->style() ||
        captionsSorted_ != header->isSortIndicatorShown()) {
        captionWidths_.clear();
        captionsFont_ = header->font();
        captionsStyle_ = header->style();
        captionsSorted_ = header->isSortIndicatorShown();
    }
    const QString caption = model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto known = captionWidths_.constFind(caption);
    if (known != captionWidths_.constEnd()) return known.value();
    if (captionWidths_.size() >= 1024) captionWidths_.clear();
    const int w = std::max(0, header->sectionSizeHint(col));
    captionWidths_.insert(caption, w);
    return w;
}

void Grid::widenListToEntries(QComboBox& combo) {
    QAbstractItemView* view = combo.view();
    const QAbstractItemModel* model = combo.model();
    if (!view || !model || model->rowCount() == 0) return;
    const QFontMetrics fm(view->font());
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 12;
    int width = 0;
    if (auto* table = qobject_cast<QTableView*>(view)) {
        for (int k = 0; k < model->columnCount(); ++k) {
            int w = 0;
            for (int r = 0; r < model->rowCount(); ++r)
                w = std::max(w, fm.horizontalAdvance(model->index(r, k).data().toString()));
            table->setColumnWidth(k, w + margin);
            width += w + margin;
        }
    } else {
        // The popup's own delegate adds its check mark and margins around the text.
        width = std::max(view->sizeHintForColumn(combo.modelColumn()), 0);
        for (int r = 0; r < model->rowCount(); ++r)
            width = std::max(width, fm.horizontalAdvance(model->index(r, combo.modelColumn()).data().toString()) +
                                        margin);
    }
    const int scroll = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width + scroll + 2 * view->frameWidth());
}

}  // namespace platform
