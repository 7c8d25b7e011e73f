/*
 * Decides from plain values which toolbar buttons are on, so it can run without a widget. Switch
 * rewrites the enabled flags in the list it is given: a document form asks documentButton for each
 * key, a list form runs through its own chain of cases. Nothing is kept between calls; the list's
 * old flags matter only for a list form's record-moving buttons.
 */
#include "framework/ToolbarStates.h"

#include <QStringList>

namespace ToolbarStates {
namespace {

bool in(const QString& key, const QStringList& keys, Qt::CaseSensitivity cs) {
    for (const QString& k : keys)
        if (key.compare(k, cs) == 0) return true;
    return false;
}

bool hasKey(const std::vector<Button>& buttons, const QString& key, Qt::CaseSensitivity cs) {
    for (const Button& b : buttons)
        if (b.key.compare(key, cs) == 0) return true;
    return false;
}

// Document form: what each state allows.
bool documentButton(const QString& key, int state, bool e, bool bApply, bool bCheck, bool hasUnapply) {
    static const QStringList leaving = {"new", "find", "close"};
    static const QStringList editing = {"save",   "saveok",  "cancel",  "selpict", "delpict",
                                        "import", "import2", "import3", "selitem", "selorder"};
    const auto cs = Qt::CaseInsensitive;
    if (in(key, leaving, cs)) return state != 1;
    if (in(key, editing, cs)) return state == 1;
    if (state != 2) return false;
    // With an un-audit button on the bar, an audited record turns apply off and unapply on;
    // without one, apply stays on for it, as long as the record is neither checked nor agreed.
    if (key.compare(QLatin1String("apply"), cs) == 0) return hasUnapply ? e && !bApply : e;
    if (key.compare(QLatin1String("unapply"), cs) == 0) return e && bApply;
    if (key.compare(QLatin1String("check"), cs) == 0) return bApply || bCheck;
    if (key.compare(QLatin1String("agree"), cs) == 0) return bCheck;
    return true;
}

}  // namespace

void Switch(std::vector<Button>& buttons, int mode, int state, bool bApply, bool bCheck, bool bAgree) {
    if (state < 0 || state > 2) return;
    const bool e = !bCheck && !bAgree;
    if (mode == DocumentForm) {
        // Looked up once over the whole bar, since the rule for apply depends on another button.
        const bool hasUnapply = hasKey(buttons, QStringLiteral("unapply"), Qt::CaseInsensitive);
        for (Button& b : buttons) b.enabled = documentButton(b.key, state, e, bApply, bCheck, hasUnapply);
        return;
    }
    // A list form compares keys exactly; its record-moving buttons keep what the
    // recordset last allowed once a record can be shown.
    static const QStringList always = {"new", "find", "close", "import", "import2", "import3"};
    static const QStringList withRecord = {"edit", "del", "selitem", "export"};
    static const QStringList moves = {"first", "prev", "next", "last"};
    const auto cs = Qt::CaseSensitive;
    // The order of the cases matters: state 0 has to be settled before the record buttons are
    // looked at. States 1 and 2 come out alike here, and a key no case knows, such as "save", is
    // switched off.
    for (Button& b : buttons) {
        if (in(b.key, always, cs)) b.enabled = true;
        else if (in(b.key, moves, cs)) b.enabled = state == 0 ? false : b.enabled;
        else if (state == 0) b.enabled = false;
        else if (in(b.key, withRecord, cs)) b.enabled = true;
        else if (b.key == QLatin1String("apply")) b.enabled = e;
        else if (b.key == QLatin1String("check")) b.enabled = bApply || bCheck;
        else if (b.key == QLatin1String("agree")) b.enabled = bCheck;
        else b.enabled = false;
    }
}

QString RightLetter(const QString& key) {
    const QString k = key.toLower();
    // An import stores records like new does, so it asks the same right.
    if (k == QLatin1String("new") || k == QLatin1String("edit") || k == QLatin1String("del") ||
        k == QLatin1String("import"))
        return QStringLiteral("X");
    if (k == QLatin1String("apply")) return QStringLiteral("A");
    if (k == QLatin1String("check")) return QStringLiteral("C");
    if (k == QLatin1String("agree")) return QStringLiteral("G");
    return QString();
}

int ShortcutButton(const std::vector<Button>& buttons, QChar key) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        const Button& b = buttons[i];
        if (!b.enabled) continue;
        const int amp = b.caption.indexOf(u'&');
        if (amp < 0) continue;
        // "Save(&S)" marks S. An "&" at the end or before a space leaves nothing after trimming
        // and never matches.
        const QString marked = b.caption.mid(amp + 1, 1).trimmed();
        if (marked.size() == 1 && marked.at(0) == key) return i;
    }
    return -1;
}

Moves MovesFor(bool hasRecordset, bool bof, bool eof, int absolutePosition, int recordCount) {
    Moves m;
    if (!hasRecordset || recordCount <= 0) return m;
    // In row 1 of 3 first and prev are off and next and last on; a single record turns all four
    // off.
    m.first = m.prev = !bof && absolutePosition != 1;
    m.next = m.last = !eof && absolutePosition != recordCount;
    return m;
}

}  // namespace ToolbarStates
