#pragma once
// The room a one-line entry needs to show a text whole.

#include <QString>

class QLineEdit;

namespace platform {

// The pixels a line edit keeps beside its text: its frame, its fixed inner
// margins, its text and contents margins, and the cursor after the last character.
int LineEditChrome(const QLineEdit& line);
// The width of a line edit that shows `text` whole in its font.
int LineEditWidthFor(const QLineEdit& line, const QString& text);

}  // namespace platform
