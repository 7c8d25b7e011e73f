#include "platform/TextRoom.h"

#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace platform {

int LineEditChrome(const QLineEdit& line) {
    // A line edit keeps two pixels on either side of its text area, whatever the style.
    constexpr int innerMargins = 2 * 2;
    const QMargins text = line.textMargins();
    const QMargins contents = line.contentsMargins();
    QStyle* style = line.style();
    const int frame = line.hasFrame() ? 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &line) : 0;
    const int cursor = std::max(1, style->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &line));
    return innerMargins + text.left() + text.right() + contents.left() + contents.right() + frame + cursor;
}

int LineEditWidthFor(const QLineEdit& line, const QString& text) {
    return line.fontMetrics().horizontalAdvance(text) + LineEditChrome(line);
}

}  // namespace platform
