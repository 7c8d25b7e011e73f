/*
 * Reads and writes single keys of a sectioned text file, keeping nothing in memory between calls.
 * Both public functions load all lines through readLines() and scan them with isSection() and
 * isKey(), so they agree on what counts as a header or a match. A write then saves all the lines
 * again.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace platform {
namespace {

// A missing file gives an empty list, from which writeIniValue() can build a new one.
QStringList readLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The final line break leaves an empty last element; dropping it stops each write from adding
    // a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']')) return false;
    *name = t.mid(1, t.indexOf(u']') - 1).trimmed();
    return true;
}

// Splits at the first "=", so "a=b=c" gives "b=c" for key a. One pair of matching quotes is taken
// off, and *value is set only on a match.
bool isKey(const QString& line, const QString& key, QString* value) {
    const int eq = line.indexOf(u'=');
    if (eq <= 0 || line.trimmed().startsWith(u';')) return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

}  // namespace

QString readIniValue(const QString& section, const QString& key, const QString& file) {
    bool inSection = false;
    for (const QString& line : readLines(file)) {
        QString name;
        if (isSection(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && isKey(line, key, &value)) return value;
    }
    return {};
}

bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file) {
    QStringList lines = readLines(file);
    QString clean = value;
    // A line break in the value would split the entry into two lines, so it becomes a blank.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString entry = key + u'=' + clean;
    int sectionLine = -1;
    int lastInSection = -1;
    bool inSection = false;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        QString name;
        if (isSection(lines[i], &name)) {
            // Stopping at the next header puts a new key into the first section of that name,
            // which is the one a read reaches first.
            if (inSection) break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        QString old;
        if (isKey(lines[i], key, &old)) {
            lines[i] = entry;
            written = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            // Remembers the last line with content, so a new key lands above the blank lines
            // before the next section.
            lastInSection = i;
        }
    }
    if (!written) {
        if (sectionLine < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
            lines << u'[' + section + u']' << entry;
        } else {
            lines.insert(lastInSection + 1, entry);
        }
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(lines.join(QStringLiteral("\n")).toUtf8() + "\n");
    return out.commit();
}

}  // namespace platform
