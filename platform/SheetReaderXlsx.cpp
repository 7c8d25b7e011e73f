// Excel workbooks (.xlsx, Office Open XML): a zip archive of XML parts, read with
// our own zip reader and QXmlStreamReader. Enough of the format for the values of
// cells: shared and inline strings, numbers, booleans, and dates by their number
// format.
#include "platform/SheetSources.h"
#include "platform/ZipReader.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace platform {
namespace {

// "BC12" → column 54 (from 0); -1 when the reference has no letters.
int columnOf(QStringView ref) {
    int col = 0;
    int letters = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        col = col * 26 + (u - u'A' + 1);
        ++letters;
    }
    return letters ? col - 1 : -1;
}

// Whether a number format shows a date: the built-in date formats, or a format
// code with day, month or year letters outside quotes and brackets.
bool isDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return true;
    if (code.isEmpty()) return false;
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"') quoted = !quoted;
        else if (!quoted && ch == u'[') bracket = true;
        else if (!quoted && ch == u']') bracket = false;
        else if (!quoted && ch == u'\\') ++i;
        else if (!quoted && !bracket) {
            const QChar l = ch.toLower();
            if (l == u'y' || l == u'd' || l == u'm') return true;
        }
    }
    return false;
}

// An Excel serial day number as a date, with the time of day when it has one.
QVariant serialDate(double serial) {
    // Day 60 is the 29 February 1900 that never was; days after it are one too many.
    const QDate base(1899, 12, 30);
    const qint64 days = static_cast<qint64>(serial);
    const QDate date = serial < 61 ? base.addDays(days + 1) : base.addDays(days);
    const qint64 msecs = qRound64((serial - static_cast<double>(days)) * 86400000.0);
    if (msecs <= 0 || msecs >= 86400000) return date;
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(msecs)));
}

QString resolveTarget(const QString& base, const QString& target) {
    if (target.startsWith(u'/')) return target.mid(1);
    QStringList parts = base.split(u'/');
    parts.removeLast();
    for (const QString& piece : target.split(u'/')) {
        if (piece == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (piece != QStringLiteral(".")) {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

class XlsxWorkbook : public SheetSource {
public:
    explicit XlsxWorkbook(const QString& path) : path_(path) {
        if (!zip_.open(path)) throw SheetError(zip_.errorString());
        readWorkbook();
        readSharedStrings();
        readStyles();
    }

    Kind kind() const override { return Kind::Excel; }
    QStringList tableNames() const override { return names_; }

    SheetTable readTable(const QString& name) override {
        const int index = static_cast<int>(names_.indexOf(name));
        if (index < 0) throw SheetError(QStringLiteral("工作簿中没有工作表“%1”。").arg(name));
        QXmlStreamReader xml(part(parts_[index]));
        std::vector<QVariantList> cells;
        int nextRow = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QStringLiteral("row")) continue;
            // Rows without a number follow the one before; missing rows are empty.
            const QStringView r = xml.attributes().value(QStringLiteral("r"));
            const int row = r.isEmpty() ? nextRow : r.toInt() - 1;
            if (row < 0 || row > 1048575) throw SheetError(broken());
            if (static_cast<int>(cells.size()) <= row) cells.resize(row + 1);
            readRow(xml, cells[row]);
            nextRow = row + 1;
        }
        if (xml.hasError()) throw SheetError(broken());
        return tableFromCells(name, cells);
    }

private:
    QString broken() const { return QStringLiteral("文件“%1”不是有效的Excel工作簿。").arg(path_); }

    QByteArray part(const QString& name) const {
        QByteArray content;
        if (!zip_.read(name, &content)) throw SheetError(zip_.errorString());
        return content;
    }

    void readWorkbook() {
        const QString book = QStringLiteral("xl/workbook.xml");
        if (!zip_.contains(book)) throw SheetError(broken());
        QHash<QString, QString> targets;
        const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
        if (zip_.contains(rels)) {
            QXmlStreamReader xml(part(rels));
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement() || xml.name() != QStringLiteral("Relationship")) continue;
                targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(),
                               resolveTarget(book, xml.attributes().value(QStringLiteral("Target")).toString()));
            }
        }
        QXmlStreamReader xml(part(book));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QStringLiteral("sheet")) continue;
            const QXmlStreamAttributes a = xml.attributes();
            QString target;
            for (const QXmlStreamAttribute& attr : a)
                if (attr.name() == QStringLiteral("id")) target = targets.value(attr.value().toString());
            if (target.isEmpty())
                target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(names_.size() + 1);
            names_ << a.value(QStringLiteral("name")).toString();
            parts_ << target;
        }
        if (xml.hasError()) throw SheetError(broken());
    }

    // The text of a string item: its <t> texts, without the phonetic runs.
    static QString itemText(QXmlStreamReader& xml, QStringView element) {
        QString text;
        int phonetic = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QStringLiteral("rPh")) ++phonetic;
                else if (xml.name() == QStringLiteral("t") && phonetic == 0) text += xml.readElementText();
            } else if (xml.isEndElement()) {
                if (xml.name() == QStringLiteral("rPh")) --phonetic;
                else if (xml.name() == element) break;
            }
        }
        return text;
    }

    void readSharedStrings() {
        const QString name = QStringLiteral("xl/sharedStrings.xml");
        if (!zip_.contains(name)) return;
        QXmlStreamReader xml(part(name));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QStringLiteral("si"))
                shared_ << itemText(xml, QStringLiteral("si"));
        }
        if (xml.hasError()) throw SheetError(broken());
    }

    void readStyles() {
        const QString name = QStringLiteral("xl/styles.xml");
        if (!zip_.contains(name)) return;
        QXmlStreamReader xml(part(name));
        QHash<int, QString> codes;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QStringLiteral("numFmt")) {
                    codes.insert(xml.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                 xml.attributes().value(QStringLiteral("formatCode")).toString());
                } else if (xml.name() == QStringLiteral("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QStringLiteral("xf")) {
                    const int id = xml.attributes().value(QStringLiteral("numFmtId")).toInt();
                    dateStyles_ << isDateFormat(id, codes.value(id));
                }
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (xml.hasError()) throw SheetError(broken());
    }

    void readRow(QXmlStreamReader& xml, QVariantList& row) {
        int nextCol = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QStringLiteral("row")) return;
            if (!xml.isStartElement() || xml.name() != QStringLiteral("c")) continue;
            const QXmlStreamAttributes a = xml.attributes();
            const int refCol = columnOf(a.value(QStringLiteral("r")));
            const int col = refCol >= 0 ? refCol : nextCol;
            if (col > 16383) throw SheetError(broken());
            const QString type = a.value(QStringLiteral("t")).toString();
            const int style = a.value(QStringLiteral("s")).toInt();
            QString raw;
            bool haveValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QStringLiteral("c")) break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == QStringLiteral("v")) {
                    raw = xml.readElementText();
                    haveValue = true;
                } else if (xml.name() == QStringLiteral("is")) {
                    raw = itemText(xml, QStringLiteral("is"));
                    haveValue = true;
                }
            }
            while (row.size() <= col) row << QVariant();
            if (haveValue) row[col] = cellValue(type, raw, style);
            nextCol = col + 1;
        }
    }

    QVariant cellValue(const QString& type, const QString& raw, int style) const {
        if (type == QStringLiteral("s")) {
            bool ok = false;
            const int i = raw.toInt(&ok);
            if (!ok || i < 0 || i >= shared_.size()) throw SheetError(broken());
            return shared_[i];
        }
        if (type == QStringLiteral("inlineStr") || type == QStringLiteral("str")) return raw;
        if (type == QStringLiteral("b")) return raw.trimmed() == QStringLiteral("1");
        if (type == QStringLiteral("e")) return {};
        if (type == QStringLiteral("d")) {
            const QDateTime when = QDateTime::fromString(raw, Qt::ISODate);
            if (!when.isValid()) return raw;
            return when.time() == QTime(0, 0) ? QVariant(when.date()) : QVariant(when);
        }
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (!ok) return raw;
        if (style >= 0 && style < dateStyles_.size() && dateStyles_[style]) return serialDate(number);
        return number;
    }

    QString path_;
    ZipReader zip_;
    QStringList names_;
    QStringList parts_;
    QStringList shared_;
    QList<bool> dateStyles_;
};

}  // namespace

std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path) { return std::make_unique<XlsxWorkbook>(path); }

}  // namespace platform
