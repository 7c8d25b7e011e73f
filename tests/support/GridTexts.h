#pragma once
// What a grid shows shortened on screen: a caption or a cell text wider than its
// column, measured as the view draws it (the item's margins in the view's font).
#include "platform/Grid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace testing_support {

// Each shortened text of the shown columns as "text (needed > width)", looking
// at the captions and at the first `rows` data rows (every row when -1); only
// the columns in `cols` when it is not empty.
inline QStringList ShortenedTexts(const platform::Grid& grid, int rows = 40, const QList<int>& cols = {}) {
    QStringList out;
    QTableView* view = grid.view();
    QHeaderView* header = view->horizontalHeader();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    const int last = rows < 0 ? view->model()->rowCount() : std::min(rows, view->model()->rowCount());
    for (int c = 0; c < grid.cols(); ++c) {
        if (grid.colHidden(c) || (!cols.isEmpty() && !cols.contains(c))) continue;
        const int width = header->sectionSize(c);
        if (header->sectionSizeHint(c) > width)
            out << QStringLiteral("caption %1 (%2 > %3)").arg(grid.textMatrix(0, c)).arg(header->sectionSizeHint(c)).arg(width);
        for (int r = 0; r < last; ++r) {
            const QModelIndex index = view->model()->index(r, c);
            const int need = view->itemDelegate()->sizeHint(option, index).width();
            if (need > width) out << QStringLiteral("%1 (%2 > %3)").arg(index.data().toString()).arg(need).arg(width);
        }
    }
    return out;
}

}  // namespace testing_support
