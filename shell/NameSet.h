#pragma once
#include <QString>
#include <QStringList>

namespace shell {

// Texts kept in the order they were added, each at most once, compared without
// regard to case; a member keeps the spelling it was added with. Menu ids and
// rights tokens are held this way.
class NameSet {
public:
    NameSet() = default;
    // The non-empty pieces of a text split at a separator, in order, repeats dropped.
    static NameSet FromText(const QString& text, QChar separator);

    // False when the text is empty or already a member.
    bool add(const QString& text);
    // False when the text is not a member.
    bool remove(const QString& text);
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    const QStringList& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    QString join(QChar separator) const { return items_.join(separator); }

private:
    int indexOf(const QString& text) const;
    QStringList items_;
};

}  // namespace shell
