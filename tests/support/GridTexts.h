#pragma once
// What a grid shows shortened on screen: a caption or a cell text wider than its
// column, measured as the view draws it (the item's margins in the view's font);
// and what an entry being typed in hides of its text.
#include "platform/Grid.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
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

// What a line edit hides of its text: "" when its field shows all of it, else
// the part it shows. Seen as the field scrolls when the cursor stands after
// the last character: the first character must still be at its left edge.
inline QString HiddenText(QLineEdit& line) {
    line.end(false);
    line.grab();  // a paint scrolls the field to the cursor
    const int y = line.height() / 2;
    const int first = line.cursorPositionAt(QPoint(0, y));
    const int last = line.cursorPositionAt(QPoint(line.width() - 1, y));
    if (first == 0 && last == line.text().size()) return {};
    return QStringLiteral("%1 shows as %2").arg(line.text(), line.text().mid(first, last - first));
}

// What the grid's open editor hides of its text: "" when it shows it whole
// within the view.
inline QString EditorHiddenText(const platform::Grid& grid) {
    QWidget* editor = grid.editor();
    if (!editor) return QStringLiteral("no editor");
    if (!editor->parentWidget()->rect().contains(editor->geometry()))
        return QStringLiteral("editor beyond the view");
    auto* combo = qobject_cast<QComboBox*>(editor);
    QLineEdit* line = combo ? combo->lineEdit()
                            : qobject_cast<QLineEdit*>(editor->focusProxy() ? editor->focusProxy() : editor);
    return line ? HiddenText(*line) : QStringLiteral("no text field");
}

}  // namespace testing_support
