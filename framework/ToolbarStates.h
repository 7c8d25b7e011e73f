#pragma once
// The rules of a form's toolbar, apart from any widget: which buttons a state
// switches on, which right a button needs, which button an Alt key clicks and
// which record-moving buttons a recordset's position allows.

#include <QChar>
#include <QString>

#include <vector>

namespace ToolbarStates {

struct Button {
    QString key;
    QString caption;
    bool enabled = false;
};

// Kinds of form.
inline constexpr int DocumentForm = 0;
inline constexpr int ListForm = 1;

// Switches the buttons for a state: 0 no record, 1 editing, 2 a record shown (any
// other state switches nothing). A document form (mode 0) compares keys without
// regard to case, a list form (any other mode) exactly. bApply: the record is
// audited; bCheck: it is checked or settled; bAgree: it is agreed.
void Switch(std::vector<Button>& buttons, int mode, int state, bool bApply, bool bCheck, bool bAgree);

// The letter of the form's own right that a button needs: "X" for new, edit and
// del, "A" apply, "C" check, "G" agree; "" for a key that needs none. The
// un-audit key needs the code its menu row holds (see clsTBar).
QString RightLetter(const QString& key);
inline bool IsUnapply(const QString& key) { return key.compare(QLatin1String("unapply"), Qt::CaseInsensitive) == 0; }

// The first enabled button, in toolbar order, whose caption marks `key` with "&"
// (compared exactly, case included); -1 when none does.
int ShortcutButton(const std::vector<Button>& buttons, QChar key);

// The record-moving buttons for a recordset's position.
struct Moves {
    bool first = false, prev = false, next = false, last = false;
};
// hasRecordset false: all off. Otherwise first and prev are on unless the row is
// before the first or is the first; next and last unless it is past the last or
// is the last. An empty recordset allows none.
Moves MovesFor(bool hasRecordset, bool bof, bool eof, int absolutePosition, int recordCount);

}  // namespace ToolbarStates
