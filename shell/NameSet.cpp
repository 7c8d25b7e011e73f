/*
 * Keeps an ordered set in a plain string list. Adding, removing and membership tests share one
 * linear, case-insensitive search.
 */
#include "shell/NameSet.h"

namespace shell {

NameSet NameSet::FromText(const QString& text, QChar separator) {
    NameSet set;
    // Splitting "A-1,a-1,B-2" at the comma leaves "A-1" and "B-2", since add refuses the repeat.
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts)) set.add(piece);
    return set;
}

int NameSet::indexOf(const QString& text) const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_.at(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool NameSet::add(const QString& text) {
    if (text.isEmpty() || contains(text)) return false;
    items_ << text;
    return true;
}

bool NameSet::remove(const QString& text) {
    const int at = indexOf(text);
    if (at < 0) return false;
    items_.removeAt(at);
    return true;
}

}  // namespace shell
