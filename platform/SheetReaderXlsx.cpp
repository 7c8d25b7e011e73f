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

#include <atomic>
#include <cmath>
#include <new>

namespace platform {
namespace {

std::atomic<qint64> elementsRead{0};

// Every token the reader takes from a part goes through here, so the elements
// it read can be counted.
QXmlStreamReader::TokenType next(QXmlStreamReader& xml) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) elementsRead.fetch_add(1, std::memory_order_relaxed);
    return token;
}

constexpr int MaxColumn = 16383;  // XFD
constexpr int MaxRow = 1048575;
// Deeper than any workbook part needs (a sheet's cells sit at depth 5).
constexpr int MaxXmlDepth = 64;

// "BC12" → column 54 (from 0); -1 when the reference has no letters. Letters
// past the last column (XFD) give a column past 16383, whatever their number.
int columnOf(QStringView ref) {
    int col = 0;
    int letters = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        if (col <= MaxColumn + 1) col = col * 26 + (u - u'A' + 1);
        ++letters;
    }
    return letters ? col - 1 : -1;
}

// Text as the format writes it: a character it cannot hold as such is _xHHHH_
// (a carriage return is _x000D_), and _x005F_ is the underscore that keeps a
// literal "_xHHHH_" from being read as one.
QString unescaped(const QString& text) {
    if (!text.contains(QStringLiteral("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// What the look over a part before it is read found.
enum class PartShape { Fine, TooDeep, TooMany };

// Looks over a part before it is read: XML nested deeper than any part of a
// workbook is costs the stream reader time and memory out of all proportion,
// and so do more elements named `counted` than `limit` (0: no limit) - both
// are refused at the first element past the limit, not at the part's end.
PartShape shapeOf(const QByteArray& content, int depthLimit, QStringView counted, qint64 limit) {
    QXmlStreamReader xml(content);
    int depth = 0;
    qint64 seen = 0;
    while (!xml.atEnd()) {
        const auto token = next(xml);
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > depthLimit) return PartShape::TooDeep;
            if (limit > 0 && xml.name() == counted && ++seen > limit) return PartShape::TooMany;
        }
        if (token == QXmlStreamReader::EndElement) --depth;
    }
    return PartShape::Fine;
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
        try {
            readWorkbook();
            readSharedStrings();
            readStyles();
        } catch (const std::bad_alloc&) {
            throw SheetError(QStringLiteral("文件“%1”过大，无法读取。").arg(path_));
        }
    }

    Kind kind() const override { return Kind::Excel; }
    QStringList tableNames() const override { return names_; }

    SheetTable readTable(const QString& name) override {
        const int index = static_cast<int>(names_.indexOf(name));
        if (index < 0) throw SheetError(QStringLiteral("工作簿中没有工作表“%1”。").arg(name));
        try {
            QXmlStreamReader xml(part(parts_[index]));
            SparseRows rows;
            std::vector<std::pair<int, int>> unreadable;
            qint64 filled = 0;
            int nextRow = 0;
            while (!xml.atEnd()) {
                next(xml);
                if (!xml.isStartElement() || xml.name() != QStringLiteral("row")) continue;
                // Rows without a number follow the one before; missing rows are empty.
                const QStringView r = xml.attributes().value(QStringLiteral("r"));
                const int row = r.isEmpty() ? nextRow : r.toInt() - 1;
                if (row < 0 || row > MaxRow) throw SheetError(broken());
                SparseRow cells;
                const std::size_t lostBefore = unreadable.size();
                readRow(xml, row, cells, unreadable);
                filled += static_cast<qint64>(cells.size() + unreadable.size() - lostBefore);
                if (filled > MaxSheetCells) throw SheetError(sheetTooLargeMessage(name));
                if (!cells.empty()) rows.emplace_back(row, std::move(cells));
                nextRow = row + 1;
            }
            if (xml.hasError()) throw SheetError(broken());
            return tableFromSparse(name, std::move(rows), unreadable);
        } catch (const std::bad_alloc&) {
            throw SheetError(sheetTooLargeMessage(name));
        }
    }

private:
    QString broken() const { return UnreadableFileMessage(path_, Kind::Excel); }

    // A part's content, looked over first (shapeOf); `tooMany` is the message
    // for more `counted` elements than `limit`.
    QByteArray part(const QString& name, QStringView counted = {}, qint64 limit = 0,
                    const QString& tooMany = {}) const {
        QByteArray content;
        if (!zip_.read(name, &content)) throw SheetError(zip_.errorString());
        switch (shapeOf(content, MaxXmlDepth, counted, limit)) {
        case PartShape::TooDeep:
            throw SheetError(QStringLiteral("工作簿中的“%1”已损坏（XML嵌套过深）。").arg(name));
        case PartShape::TooMany: throw SheetError(tooMany);
        case PartShape::Fine: break;
        }
        return content;
    }

    QString tooManyMessage(const char* what, qint64 limit) const {
        return QStringLiteral("工作簿“%1”中的%2多于%3个，无法读取。")
            .arg(path_, QString::fromUtf8(what))
            .arg(limit);
    }

    void readWorkbook() {
        const QString book = QStringLiteral("xl/workbook.xml");
        if (!zip_.contains(book)) throw SheetError(broken());
        QHash<QString, QString> targets;
        const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
        if (zip_.contains(rels)) {
            // Each sheet has its relationship, and a workbook few others.
            QXmlStreamReader xml(part(rels, u"Relationship", 2 * MaxWorkbookSheets,
                                      tooManyMessage("工作表", MaxWorkbookSheets)));
            while (!xml.atEnd()) {
                next(xml);
                if (!xml.isStartElement() || xml.name() != QStringLiteral("Relationship")) continue;
                targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(),
                               resolveTarget(book, xml.attributes().value(QStringLiteral("Target")).toString()));
            }
        }
        QXmlStreamReader xml(part(book, u"sheet", MaxWorkbookSheets, tooManyMessage("工作表", MaxWorkbookSheets)));
        while (!xml.atEnd()) {
            next(xml);
            if (xml.isStartElement() && xml.name() == QStringLiteral("workbookPr")) {
                const QStringView flag = xml.attributes().value(QStringLiteral("date1904"));
                date1904_ = flag == QStringLiteral("1") || flag == QStringLiteral("true");
            }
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
            next(xml);
            if (xml.isStartElement()) {
                if (xml.name() == QStringLiteral("rPh")) ++phonetic;
                else if (xml.name() == QStringLiteral("t") && phonetic == 0) text += unescaped(xml.readElementText());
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
        QXmlStreamReader xml(part(name, u"si", MaxSharedStrings, tooManyMessage("共享文本", MaxSharedStrings)));
        while (!xml.atEnd()) {
            next(xml);
            if (xml.isStartElement() && xml.name() == QStringLiteral("si"))
                shared_ << itemText(xml, QStringLiteral("si"));
        }
        if (xml.hasError()) throw SheetError(broken());
    }

    void readStyles() {
        const QString name = QStringLiteral("xl/styles.xml");
        if (!zip_.contains(name)) return;
        QXmlStreamReader xml(part(name, u"numFmt", MaxNumberFormats, tooManyMessage("数字格式", MaxNumberFormats)));
        QHash<int, QString> codes;
        // Each format is judged once, however many cell formats use it.
        QHash<int, FormatKind> kinds;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            next(xml);
            if (xml.isStartElement()) {
                if (xml.name() == QStringLiteral("numFmt")) {
                    codes.insert(xml.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                 xml.attributes().value(QStringLiteral("formatCode")).toString());
                } else if (xml.name() == QStringLiteral("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QStringLiteral("xf")) {
                    if (styleKinds_.size() >= MaxCellFormats)
                        throw SheetError(tooManyMessage("单元格格式", MaxCellFormats));
                    const int id = xml.attributes().value(QStringLiteral("numFmtId")).toInt();
                    auto kind = kinds.constFind(id);
                    if (kind == kinds.constEnd()) kind = kinds.insert(id, formatKind(id, codes.value(id)));
                    styleKinds_ << *kind;
                }
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("cellXfs")) {
                inCellXfs = false;
            }
        }
        if (xml.hasError()) throw SheetError(broken());
    }

    // The cells of row number `rowNumber`; a formula without its cached result
    // (programs that write formulas without calculating them) cannot be read.
    void readRow(QXmlStreamReader& xml, int rowNumber, SparseRow& row, std::vector<std::pair<int, int>>& unreadable) {
        int nextCol = 0;
        while (!xml.atEnd()) {
            next(xml);
            if (xml.isEndElement() && xml.name() == QStringLiteral("row")) return;
            if (!xml.isStartElement() || xml.name() != QStringLiteral("c")) continue;
            const QXmlStreamAttributes a = xml.attributes();
            const int refCol = columnOf(a.value(QStringLiteral("r")));
            const int col = refCol >= 0 ? refCol : nextCol;
            if (col > MaxColumn) throw SheetError(broken());
            const QString type = a.value(QStringLiteral("t")).toString();
            const int style = a.value(QStringLiteral("s")).toInt();
            QString raw;
            bool haveValue = false, haveFormula = false;
            while (!xml.atEnd()) {
                next(xml);
                if (xml.isEndElement() && xml.name() == QStringLiteral("c")) break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == QStringLiteral("f")) {
                    haveFormula = true;
                } else if (xml.name() == QStringLiteral("v")) {
                    raw = xml.readElementText();
                    haveValue = true;
                } else if (xml.name() == QStringLiteral("is")) {
                    raw = itemText(xml, QStringLiteral("is"));
                    haveValue = true;
                }
            }
            if (haveValue) {
                QVariant v = cellValue(type, raw, style);
                if (!v.isNull()) row.emplace_back(col, std::move(v));
            } else if (haveFormula) {
                unreadable.emplace_back(rowNumber, col);
            }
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
        if (type == QStringLiteral("inlineStr")) return raw;
        if (type == QStringLiteral("str")) return unescaped(raw);
        if (type == QStringLiteral("b")) return raw.trimmed() == QStringLiteral("1");
        if (type == QStringLiteral("e")) return {};
        if (type == QStringLiteral("d")) {
            const QDateTime when = QDateTime::fromString(raw, Qt::ISODate);
            if (!when.isValid()) return raw;
            return when.time() == QTime(0, 0) ? QVariant(when.date()) : QVariant(when);
        }
        bool ok = false;
        const double number = raw.toDouble(&ok);
        // "inf" and "nan" parse but are no numbers a workbook holds.
        if (!ok || !std::isfinite(number)) return raw;
        const FormatKind kind = style >= 0 && style < styleKinds_.size() ? styleKinds_[style] : NotDate;
        if (kind != NotDate) return serialValue(number, kind, date1904_);
        return number;
    }

    QString path_;
    ZipReader zip_;
    QStringList names_;
    QStringList parts_;
    QStringList shared_;
    QList<FormatKind> styleKinds_;
    bool date1904_ = false;
};

}  // namespace

std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path) { return std::make_unique<XlsxWorkbook>(path); }

qint64 xlsxElementsRead() { return elementsRead.load(std::memory_order_relaxed); }

}  // namespace platform
