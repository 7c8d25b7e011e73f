/*
 * Runs a query through a Connection, copies the result into an in-memory store of tagged 64-bit
 * cells, and gives it a cursor with filter, sort, search and editing. fetch() fills the store and
 * rebuildView() derives view_, a list of stored row numbers that the cursor position, bookmarks
 * and searches refer to. Changes gather in buffer_ until update() writes them to the base table
 * and reads the row back; moving the cursor, filtering and sorting commit a pending edit first.
 * Filter and search texts are turned into tokens, then into predicates that take a stored row
 * number. Equal texts share their bytes in the store, which keeps repeated values small and quick
 * to read.
 */
#include "platform/Recordset.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/JetSql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cstring>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace platform {

// The first matching test wins, so "DATETIME" is a Date, "VARCHAR(20)" is Text and "NUMERIC" is
// Real. A computed column has no declared type, arrives here empty and becomes Other.
FieldKind fieldKindOf(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    if (t.isEmpty()) return FieldKind::Other;
    if (t.startsWith(QLatin1String("YESNO"))) return FieldKind::YesNo;
    if (t.startsWith(QLatin1String("DATE"))) return FieldKind::Date;
    if (t.contains(QLatin1String("INT"))) return FieldKind::Integer;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR"))) return FieldKind::Text;
    if (t.contains(QLatin1String("BLOB"))) return FieldKind::Binary;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUM")))
        return FieldKind::Real;
    return FieldKind::Other;
}

namespace {

// The read forms of stored values, by the kind of their column.
QVariant integerValue(qint64 v, FieldKind kind) {
    // A true value may be stored as -1 or as 1, so anything but zero counts as true.
    if (kind == FieldKind::YesNo) return QVariant(v != 0);
    // SQLite may hold 5.0 in a numeric column as the integer 5. Returning a double keeps the type
    // the same for all rows of such a column.
    if (kind == FieldKind::Real) return QVariant(static_cast<double>(v));
    return QVariant(static_cast<qlonglong>(v));
}

QVariant realValue(double v, FieldKind kind) {
    if (kind == FieldKind::YesNo) return QVariant(v != 0.0);
    return QVariant(v);
}

// The digits of a stored "yyyy-mm-dd" read straight: a report reads a date per row.
QDate storedDate(const char* p) {
    // A character that is no digit counts as -1000000, which outweighs the other digits: "202x"
    // gives 2020 - 1000000, and the test for y > 0 below rejects it without a separate check per
    // digit.
    auto digit = [p](int i) { return p[i] >= '0' && p[i] <= '9' ? p[i] - '0' : -1000000; };
    // Characters 0 to 9 are read without a length check, so the caller must pass at least ten
    // bytes. A well-formed but impossible date such as 2023-02-30 yields an invalid QDate, which
    // the caller tests for.
    if (p[4] != '-' || p[7] != '-') return {};
    const int y = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const int m = digit(5) * 10 + digit(6);
    const int d = digit(8) * 10 + digit(9);
    return y > 0 && m > 0 && d > 0 ? QDate(y, m, d) : QDate();
}

QVariant textValue(const char* p, int n, FieldKind kind) {
    // Only text of ten characters or more can be a date here: exactly ten is read as a day, more
    // as day and time. What cannot be parsed comes back as the plain string, so an odd value in a
    // date column is still visible to the user.
    if (kind == FieldKind::Date && n >= 10) {
        if (n == 10) {
            const QDate d = storedDate(p);
            if (d.isValid()) return d;
        }
        const QString s = QString::fromLatin1(p, n);
        if (n == 10) {
            const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid()) return d;
        } else {
            const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid()) return dt;
        }
        return s;
    }
    return QString::fromUtf8(p, n);
}

// Serves the single rows that reloadRow() and resync() read back; fetch() fills cells directly
// instead. The storage type is asked for each value because SQLite lets a column hold values of
// differing types, and the declared kind only adjusts the result.
QVariant readColumn(sqlite3_stmt* stmt, int col, FieldKind kind) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return integerValue(sqlite3_column_int64(stmt, col), kind);
    case SQLITE_FLOAT: return realValue(sqlite3_column_double(stmt, col), kind);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)),
                          sqlite3_column_bytes(stmt, col));
    default:
        return textValue(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                         sqlite3_column_bytes(stmt, col), kind);
    }
}

// ---- conditions of find and filter: comparisons joined by AND, OR, NOT ----

struct CriteriaToken {
    enum Kind { Name, Value, Op, Open, Close, End } kind;
    QString text;
    QVariant value;
};

// Splits the condition into tokens and closes the list with an End token. compile() relies on
// that: it steps past a token only after recognising it as something other than End, so it needs
// no bounds checks.
std::vector<CriteriaToken> lexCriteria(const QString& s) {
    std::vector<CriteriaToken> out;
    int i = 0;
    const int n = s.size();
    auto fail = [&]() { throw DbError(QStringLiteral("条件格式不正确。"), s); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(') {
            out.push_back({CriteriaToken::Open, "(", {}});
            ++i;
        } else if (c == u')') {
            out.push_back({CriteriaToken::Close, ")", {}});
            ++i;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            while (true) {
                if (i >= n) fail();
                if (s[i] == c) {
                    // A doubled quote inside a quoted text stands for one quote, so 'it''s' gives
                    // it's. The other kind of quote needs no doubling.
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.push_back({CriteriaToken::Value, text, text});
        } else if (c == u'#') {
            const int close = s.indexOf(u'#', i + 1);
            if (close < 0) fail();
            // The date between the # signs is first brought into the stored form. Its first ten
            // characters make the QDate, so a time of day does not take part in the comparison.
            const QString date = storedDateText(s.mid(i + 1, close - i - 1));
            if (date.isEmpty()) fail();
            out.push_back({CriteriaToken::Value, date, QDate::fromString(date.left(10), "yyyy-MM-dd")});
            i = close + 1;
        } else if (c == u'[') {
            const int close = s.indexOf(u']', i + 1);
            if (close < 0) fail();
            out.push_back({CriteriaToken::Name, s.mid(i + 1, close - i - 1), {}});
            i = close + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
            // A minus sign gets here only when a digit or a point follows it. The first character
            // is consumed at once because the loop below does not accept a sign.
            const int start = i++;
            while (i < n && (s[i].isDigit() || s[i] == u'.' || s[i] == u'e' || s[i] == u'E')) ++i;
            bool ok = false;
            const double v = s.mid(start, i - start).toDouble(&ok);
            if (!ok) fail();
            out.push_back({CriteriaToken::Value, s.mid(start, i - start), v});
        } else if (c == u'<' || c == u'>' || c == u'=') {
            QString op(c);
            // Joins two characters into one operator, so "<=" and "<>" each reach the parser as a
            // single token.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[++i];
            ++i;
            out.push_back({CriteriaToken::Op, op, {}});
        } else if (c.isLetter() || c == u'_' || c.unicode() > 127) {
            const int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i].unicode() > 127 || s[i] == u'.')) ++i;
            // A dotted word is one token; when it is a name, the part after the last dot is kept,
            // so "t.Price" looks up the field Price. Keywords are recognised in any letter case,
            // whereas a name in square brackets is not checked against them.
            const QString word = s.mid(start, i - start);
            const QString lower = word.toLower();
            if (lower == "and" || lower == "or" || lower == "not" || lower == "like" || lower == "is" ||
                lower == "escape")
                out.push_back({CriteriaToken::Op, lower, {}});
            else if (lower == "null")
                out.push_back({CriteriaToken::Value, word, QVariant()});
            else if (lower == "true" || lower == "false")
                out.push_back({CriteriaToken::Value, word, QVariant(lower == "true")});
            else
                out.push_back({CriteriaToken::Name, word.section(u'.', -1), {}});
        } else {
            fail();
        }
    }
    out.push_back({CriteriaToken::End, {}, {}});
    return out;
}

// Gives a negative, zero or positive result for sorting and for conditions. Callers deal with
// nulls beforehand, since a null would be compared here as 0 or as empty text.
int compareValues(const QVariant& a, const QVariant& b) {
    const auto isNumber = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int ||
               t == QMetaType::Bool;
    };
    // One number is enough to make the comparison numeric, so the text "10" against 9 compares as
    // 10 > 9 rather than by letters. Text that is no number counts as 0, and true counts as -1,
    // the value it is stored as.
    if (isNumber(a) || isNumber(b)) {
        const double x = a.typeId() == QMetaType::Bool ? (a.toBool() ? -1.0 : 0.0) : a.toDouble();
        const double y = b.typeId() == QMetaType::Bool ? (b.toBool() ? -1.0 : 0.0) : b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Dates are compared in their stored text form, where the order of letters is the order of
    // time. A day without a time sorts before the same day with one: "2024-03-05" is a prefix of
    // "2024-03-05 10:00:00".
    const auto asText = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    };
    return QString::compare(asText(a), asText(b), Qt::CaseInsensitive);
}

// The escape character (when there is one) makes the character after it stand
// for itself, as ESCAPE does in SQL: a typed "50%" or "a*b" matches only itself.
bool likeMatch(const QString& value, const QString& pattern, QChar escape = QChar()) {
    // The pattern is rewritten as a regular expression one character at a time, with both the * ?
    // and the % _ wildcards accepted. All other characters are escaped, so a point or bracket in
    // the pattern matches just itself.
    QString re;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // An escape character at the very end has nothing after it to protect and goes on to the
        // tests below like any other character.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size())
            re += QRegularExpression::escape(QString(pattern[++i]));
        else if (c == u'*' || c == u'%') re += QStringLiteral(".*");
        else if (c == u'?' || c == u'_') re += u'.';
        else re += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole value: "ab*" matches "abc" but not "xabc". The
    // dot option lets a wildcard run across line breaks in a multi-line text.
    const QRegularExpression rx(QRegularExpression::anchoredPattern(re),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return rx.match(value).hasMatch();
}

}  // namespace

// ---- opening and reading ----

void Recordset::open(const QString& jetSql, Connection& conn, const QVariantList& params) {
    // close() comes first so that the filter, sort and pending edit of an earlier query do not
    // carry over. open_ is set after fetch() returns, so a query that throws leaves the recordset
    // closed.
    close();
    conn_ = &conn;
    sql_ = jetSql;
    params_ = params;
    fetch();
    open_ = true;
    rebuildView();
}

// Runs sql_ again with params_ and replaces the column descriptions and the stored rows. The
// filter and sort are left alone, and view_ still describes the old rows, so the caller must run
// rebuildView() afterwards.
void Recordset::fetch() {
    sqlite3_stmt* stmt = conn_->prepare(sql_, params_);
    const int columns = sqlite3_column_count(stmt);
    fields_.clear();
    index_.clear();
    exactIndex_.clear();
    baseTable_.clear();
    idField_ = -1;
    fields_.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // Both names are null for a computed column. Its table then stays empty, which keeps the
        // column out of the INSERT and UPDATE statements that update() builds.
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        f.table = table ? QString::fromUtf8(table) : QString();
        f.column = origin ? QString::fromUtf8(origin) : QString();
        const char* decl = sqlite3_column_decltype(stmt, c);
        f.kind = fieldKindOf(decl ? QString::fromUtf8(decl) : QString());
        const QString key = f.name.toLower();
        // "Select *, x*y as mSum" names mSum twice: the computed one is meant.
        if (!index_.contains(key) || f.table.isEmpty()) {
            // index_ finds a field in any letter case, while exactIndex_ spares the lower-casing
            // when the name is spelled as in the query. Both are set together so that they agree
            // on which column a repeated name means.
            index_.insert(key, c);
            exactIndex_.insert(f.name, c);
        }
        // The first column that is named ID and also comes from a column ID decides which table is
        // edited. In a join, the columns of other tables can be read but are not written. Without
        // such a column baseTable_ stays empty, and adding, updating and deleting are refused.
        if (idField_ < 0 && key == QLatin1String("id") && f.column.compare("ID", Qt::CaseInsensitive) == 0) {
            idField_ = c;
            baseTable_ = f.table;
        }
        fields_.push_back(f);
    }
    columns_ = columns;
    std::vector<FieldKind> kinds;
    kinds.reserve(fields_.size());
    for (const FieldInfo& f : fields_) kinds.push_back(f.kind);
    // Must come before the reference to *rows_ is taken, because freshRows() may put a new
    // StoredRows object in its place.
    freshRows(std::move(kinds));
    StoredRows& rows = *rows_;
    int rc;
    StoredRows::Cell null;
    null.bits = quint64{StoredRows::TagNull} << 48;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        char* row = rows.appendRow();
        for (int c = 0; c < columns; ++c) {
            // One look-up of the column's value, then its parts read from it.
            sqlite3_value* v = sqlite3_column_value(stmt, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: rows.putCell(row, c, rows.intCell(sqlite3_value_int64(v))); break;
            case SQLITE_FLOAT: rows.putCell(row, c, rows.realCell(sqlite3_value_double(v))); break;
            // Text takes a path of its own, which looks for an equal text already stored before it
            // copies the bytes. They must be copied either way, since SQLite's pointer does not
            // outlast the next step.
            case SQLITE_TEXT:
                rows.putSharedText(row, reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                   static_cast<size_t>(sqlite3_value_bytes(v)), c);
                break;
            case SQLITE_BLOB:
                rows.putCell(row, c,
                             rows.bytesCell(static_cast<const char*>(sqlite3_value_blob(v)),
                                            static_cast<size_t>(sqlite3_value_bytes(v)), false));
                break;
            default: rows.putCell(row, c, null); break;
            }
        }
    }
    sqlite3_finalize(stmt);
    // Any end other than SQLITE_DONE means that the query broke off. The rows read so far are
    // dropped before the error is thrown, so that part of a result is not taken for the whole.
    if (rc != SQLITE_DONE) {
        rows.clear();
        conn_->throwError(sql_);
    }
    // deleted_ runs parallel to the stored rows: update() must add a flag whenever it appends a
    // row.
    deleted_.assign(storedRowCount(), false);
}

// ---- stored rows ----

double StoredRows::realOf(Cell c) {
    double d;
    std::memcpy(&d, &c.bits, sizeof d);
    return d;
}

// A double is stored as its own bit pattern, while the other kinds carry a tag in the top 16 bits.
// Every NaN is brought to one fixed pattern, because the spare bits of an arbitrary NaN could look
// like a tag.
StoredRows::Cell StoredRows::realCell(double d) const {
    Cell c;
    if (std::isnan(d)) c.bits = 0x7FF8000000000000ULL;
    else std::memcpy(&c.bits, &d, sizeof d);
    return c;
}

StoredRows::Cell StoredRows::intCell(qint64 i) {
    Cell c;
    constexpr qint64 limit = qint64{1} << 47;
    // The low 48 bits hold a signed number from -2^47 up to 2^47 - 1. A larger one, beginning with
    // 140737488355328, goes into bigInts_ and the cell holds its index there.
    if (i >= -limit && i < limit) {
        c.bits = quint64{TagInt} << 48 | (static_cast<quint64>(i) & Payload);
    } else {
        c.bits = quint64{TagBigInt} << 48 | bigInts_.size();
        bigInts_.push_back(i);
    }
    return c;
}

StoredRows::Cell StoredRows::bytesCell(const char* p, size_t n, bool text) {
    const quint32 offset = arena_.append(p, n);
    Cell c;
    // A short text packs its place into the cell: the tag in the top 16 bits, then 32 bits of
    // offset and 16 of length. Offset 5 and length 3 give 0x50003 below the tag. From 65536 bytes
    // on, the length no longer fits, so the cell holds an index into long_ instead.
    if (n < 0x10000) {
        c.bits = quint64{text ? TagText : TagBlob} << 48 | quint64{offset} << 16 | n;
    } else {
        c.bits = quint64{text ? TagLongText : TagLongBlob} << 48 | long_.size();
        long_.push_back({offset, static_cast<quint32>(n)});
    }
    return c;
}

namespace {

// A hash of a text read eight bytes at a time: texts of a report are short, and
// one is hashed for every text that differs from the one above it.
quint64 textHash(const char* p, size_t n) {
    constexpr quint64 K = 0x9E3779B97F4A7C15ULL;
    // The length seeds the hash, so texts that differ only in trailing zero bytes do not start out
    // alike.
    quint64 h = n * K;
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * K;
        h ^= h >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    if (i < n) {
        quint64 w = 0;
        // The rest that does not fill a word is read as the last eight bytes of the text. For 11
        // bytes the loop takes 0 to 7 and this takes 3 to 10. Below eight bytes such a read would
        // start before the text, so the word is put together byte by byte.
        if (n >= 8) {
            std::memcpy(&w, p + n - 8, 8);  // the last eight bytes, overlapping
        } else {
            for (size_t k = 0; k < n; ++k) w |= quint64{static_cast<unsigned char>(p[k])} << (8 * k);
        }
        mix(w);
    }
    // The slot number is taken from the top bits, and this last multiplication carries the
    // influence of the lower bits up into them.
    return h * K;
}

// Whether two texts of n bytes are the same, compared a word at a time: most
// texts of a report are a few bytes long, shorter than a call to memcmp takes.
bool sameBytes(const char* a, const char* b, size_t n) {
    auto word8 = [](const char* p) {
        quint64 w;
        std::memcpy(&w, p, 8);
        return w;
    };
    auto word4 = [](const char* p) {
        quint32 w;
        std::memcpy(&w, p, 4);
        return w;
    };
    if (n >= 8) {
        // The loop stops short of the last word, which is compared separately and may overlap: for
        // 20 bytes the words start at 0, 8 and 12. Nothing outside the n bytes is read.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word8(a + i) != word8(b + i)) return false;
        return word8(a + n - 8) == word8(b + n - 8);
    }
    // Four to seven bytes are covered by two words that may overlap: for six bytes, 0 to 3 and 2
    // to 5.
    if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// Stores a text while reusing bytes already held. It tries the column's last text, then the one
// slot its hash selects, and appends to the arena if neither matches. A slot keeps one text, so a
// collision replaces it and an equal text may later be stored twice; the bytes are compared each
// time, so a wrong text is not returned.
void StoredRows::putSharedText(char* row, const char* p, size_t n, int column) {
    const bool isNarrow = narrow(column);
    if (n == 0) {
        if (isNarrow) {
            // An empty text in a narrow column is a marker of its own, distinct from null, and
            // takes up neither an entry nor arena space.
            const quint32 empty = NarrowEmptyText;
            std::memcpy(at(row, column), &empty, sizeof empty);
        } else {
            putCell(row, column, bytesCell(p, 0, true));
        }
        return;
    }
    // A slot not used yet carries the null tag and so fails the first test, before its bits could
    // be read as an offset.
    auto same = [&](Cell c) {
        if (!isText(c)) return false;
        const Bytes b = bytesOf(c);
        return b.length == n && sameBytes(arena_.at(b.offset, b.length), p, n);
    };
    // A report sorted by its texts repeats them row after row: the column's last
    // text is compared first, without a look-up.
    LastText& last = lastText_[static_cast<size_t>(column)];
    auto put = [&](quint64 stored) {
        if (isNarrow) {
            const auto entry = static_cast<quint32>(stored);
            std::memcpy(at(row, column), &entry, sizeof entry);
        } else {
            std::memcpy(at(row, column), &stored, sizeof stored);
        }
    };
    // last.bytes points straight into the arena and is valid only while the arena's move count is
    // unchanged. That test must stay ahead of sameBytes(), which would otherwise read through an
    // outdated pointer.
    if (last.length == n && last.moves == arena_.moves() && sameBytes(last.bytes, p, n)) {
        put(last.stored);
        return;
    }
    // Each column owns a block of 2^SlotBits slots, and the top bits of the hash choose one within
    // it. Texts of one column therefore do not push out those of another.
    Cell& slot = slots_[(static_cast<size_t>(column) << SlotBits) + (textHash(p, n) >> (64 - SlotBits))];
    Cell cell;
    if (!isNarrow) {
        if (!same(slot)) slot = bytesCell(p, n, true);
        cell = slot;
        last.stored = slot.bits;
    } else {
        // A narrow column's slot holds the entry of its text.
        quint32 entry = static_cast<quint32>(slot.bits);
        // The limit is tested first because a fresh slot holds the null marker, which is no row of
        // values_ and must not be looked up.
        if (entry >= NarrowLimit || !same(values_.rowAt(entry)[0])) {
            entry = newEntry(bytesCell(p, n, true));
            slot.bits = entry;
        }
        cell = values_.rowAt(entry)[0];
        last.stored = entry;
    }
    // The text is remembered by its arena copy, not by p, which belongs to the caller. The move
    // count is read after any append above, so it matches the pointer taken here.
    const Bytes b = bytesOf(cell);
    last.bytes = arena_.at(b.offset, b.length);
    last.length = b.length;
    last.moves = arena_.moves();
    put(last.stored);
}

quint32 StoredRows::newEntry(Cell cell) {
    // An entry is a row number in values_, and the numbers from NarrowLimit upwards include the
    // markers for null and empty text. Growing past the limit would turn a value into a marker, so
    // it is refused.
    if (values_.rows() >= NarrowLimit) throw DbError(QStringLiteral("记录集太大，无法读入内存。"));
    const auto entry = static_cast<quint32>(values_.rows());
    *values_.appendRow() = cell;
    return entry;
}

// Writes the four-byte form of a cell. Null and empty text become markers, and anything else, even
// a number kept in a text column, gets a full cell in values_ that the entry points to. The entry
// that stood there before is not reclaimed.
void StoredRows::putNarrow(char* row, int column, Cell cell) {
    quint32 n = NarrowNull;
    if (tagOf(cell) != TagNull) n = isText(cell) && bytesOf(cell).length == 0 ? quint32{NarrowEmptyText} : newEntry(cell);
    std::memcpy(at(row, column), &n, sizeof n);
}

StoredRows::Cell StoredRows::cellOf(const char* row, int column) const {
    const char* p = at(row, column);
    Cell c;
    if (!narrow(column)) {
        std::memcpy(&c, p, sizeof c);
        return c;
    }
    // Undoes putNarrow(): an ordinary entry leads to its full cell, and the two markers are turned
    // back into a null cell or a text cell of length zero, so readers need not know about narrow
    // columns.
    const quint32 n = narrowOf(p);
    if (n < NarrowLimit) return values_.rowAt(n)[0];
    c.bits = n == NarrowEmptyText ? quint64{TagText} << 48 : quint64{TagNull} << 48;
    return c;
}

// Turns a value into the same kind of cell that fetch() would have made from the database. True
// becomes -1, and dates become their stored text, which value() parses again when it reads a date
// column.
StoredRows::Cell StoredRows::variantCell(const QVariant& v) {
    Cell c;
    c.bits = quint64{TagNull} << 48;
    if (!v.isValid() || v.isNull()) return c;
    switch (v.typeId()) {
    case QMetaType::Bool: return intCell(v.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return intCell(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return realCell(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return bytesCell(bytes.constData(), static_cast<size_t>(bytes.size()), false);
    }
    default: {
        QByteArray bytes;
        if (v.typeId() == QMetaType::QDate) bytes = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        else if (v.typeId() == QMetaType::QDateTime)
            bytes = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        else bytes = v.toString().toUtf8();
        return bytesCell(bytes.constData(), static_cast<size_t>(bytes.size()), true);
    }
    }
}

// The cell must be a text or a blob. Any other tag would fall through to the last line, where its
// payload would be used as an index into long_.
StoredRows::Bytes StoredRows::bytesOf(Cell c) const {
    const quint64 tag = tagOf(c);
    if (tag == TagText || tag == TagBlob)
        return {static_cast<quint32>(c.bits >> 16), static_cast<quint32>(c.bits & 0xFFFF)};
    return long_[c.bits & Payload];
}

void StoredRows::reset(std::vector<FieldKind> kinds) {
    clear();
    kinds_ = std::move(kinds);
    // 8-byte cells first, then the narrow ones of text and date columns.
    columnAt_.assign(kinds_.size(), 0);
    // The first pass places the wide columns, the second the narrow ones, so wide cells stay at
    // multiples of eight within the row. For the kinds Text, Integer and Date, the Integer gets
    // offset 0, the Text 8 and the Date 12, and a row takes 16 bytes.
    quint32 offset = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t c = 0; c < kinds_.size(); ++c) {
            const bool isNarrow = kinds_[c] == FieldKind::Text || kinds_[c] == FieldKind::Date;
            if (isNarrow != (pass == 1)) continue;
            // The width is kept as a flag beside the offset, so one look-up tells both where a
            // cell is and how to read it.
            columnAt_[c] = offset | (isNarrow ? NarrowBit : 0);
            offset += isNarrow ? 4 : sizeof(Cell);
        }
    rows_.reset(static_cast<int>(offset));
    values_.reset(1);
    slots_.resize(kinds_.size() << SlotBits);
    for (size_t c = 0; c < kinds_.size(); ++c) {
        Cell none;
        // Slots start out as null in the form their column uses, which putSharedText() recognises
        // as holding no text yet.
        none.bits = columnAt_[c] & NarrowBit ? quint64{NarrowNull} : quint64{TagNull} << 48;
        std::fill_n(slots_.begin() + static_cast<std::ptrdiff_t>(c << SlotBits), size_t{1} << SlotBits, none);
    }
    textCache_.assign(kinds_.size(), TextCache());
    lastText_.assign(kinds_.size(), LastText());
}

// Drops the rows and everything their cells refer to. The slots and the per-column caches are
// emptied too, and putSharedText() indexes them by column, so reset() must run before texts are
// stored again.
void StoredRows::clear() {
    rows_.clear();
    values_.clear();
    arena_.clear();
    bigInts_.clear();
    long_.clear();
    slots_.clear();
    textCache_.clear();
    lastText_.clear();
}

QVariant StoredRows::value(int row, int column) const {
    const FieldKind kind = kinds_[column];
    TextCache& cached = textCache_[static_cast<size_t>(column)];
    // NarrowLimit stands for "no entry" here. It keeps wide columns and the two markers away from
    // the shortcut and from the look-up in values_.
    quint32 entry = NarrowLimit;
    if (narrow(column)) {
        // A narrow text's entry names its value for good: the last one read is the string made then.
        entry = narrowOf(at(rowAt(row), column));
        if (entry < NarrowLimit && cached.valid && cached.entry == entry) return cached.text;
    }
    const Cell cell = entry < NarrowLimit ? values_.rowAt(entry)[0] : cellAt(row, column);
    if (isReal(cell)) return realValue(realOf(cell), kind);
    const quint64 tag = tagOf(cell);
    if (tag == TagNull) return {};
    if (tag == TagInt || tag == TagBigInt) return integerValue(intOf(cell), kind);
    const Bytes b = bytesOf(cell);
    const char* bytes = arena_.at(b.offset, b.length);
    if (isBlob(cell)) return QByteArray(bytes, static_cast<int>(b.length));
    // Dates return before the text cache is filled, as blobs do above. The shortcut at the top
    // hands out cached.text for a matching entry, so caching them would return a string in place
    // of a date.
    if (kind == FieldKind::Date) return textValue(bytes, static_cast<int>(b.length), kind);
    // The string of shared bytes is made once and shared in turn.
    if (!cached.valid || cached.offset != b.offset || cached.length != b.length) {
        cached.text = QString::fromUtf8(bytes, static_cast<int>(b.length));
        cached.offset = b.offset;
        cached.length = b.length;
        cached.valid = true;
    }
    cached.entry = entry;
    return cached.text;
}

// Gives a number or a text key without building a QVariant. A yes/no number is left without a
// quick form, because its bare number would not show that it means true or false. A date column
// yields the key of its raw stored text.
QuickCell StoredRows::quick(int row, int column) const {
    QuickCell quick;
    const Cell cell = cellAt(row, column);
    const FieldKind kind = kinds_[column];
    const quint64 tag = tagOf(cell);
    if (isReal(cell) || tag == TagInt || tag == TagBigInt) {
        if (kind == FieldKind::YesNo) return quick;
        quick.kind = QuickCell::Number;
        quick.number = isReal(cell) ? realOf(cell) : static_cast<double>(intOf(cell));
    } else if (isText(cell)) {
        const Bytes b = bytesOf(cell);
        quick.kind = QuickCell::Text;
        // Offset and length together identify the stored bytes: offset 16 and length 4 give
        // 0x1000000004. Equal keys mean equal text, but different keys do not prove a difference,
        // since a text can be stored more than once.
        quick.textKey = quint64{b.offset} << 32 | b.length;
    }
    return quick;
}

void Recordset::freshRows(std::vector<FieldKind> kinds) {
    // A grid may still show the old rows: they stay as they are, for it alone.
    if (rows_.use_count() > 1) rows_ = std::make_shared<StoredRows>();
    rows_->reset(std::move(kinds));
}

Recordset::Row Recordset::materialize(int storedRow) const {
    Row row;
    row.reserve(columns_);
    for (int c = 0; c < columns_; ++c) row.push_back(cellValue(storedRow, c));
    return row;
}

// Writes values read back from the table into a stored row (appending a row when
// storedRow is the row count). Old arena bytes are simply left behind.
void Recordset::storeRow(int storedRow, const Row& values) {
    StoredRows& rows = *rows_;
    // The pointer stays usable throughout the loop because making cells extends the arena, the
    // side lists and values_, but not the rows themselves.
    char* row = storedRow == storedRowCount() ? rows.appendRow() : rows.rowAt(storedRow);
    for (int c = 0; c < columns_; ++c) rows.putCell(row, c, rows.variantCell(values[c]));
}

// Drops a pending edit without writing it, along with the filter and sort. The connection, SQL
// text and parameters remain, which is what lets requery() open the recordset again.
void Recordset::close() {
    open_ = false;
    if (rows_.use_count() > 1) rows_ = std::make_shared<StoredRows>();
    else rows_->clear();
    columns_ = 0;
    exactIndex_.clear();
    deleted_.clear();
    view_.clear();
    fields_.clear();
    index_.clear();
    mode_ = Mode::None;
    filter_.clear();
    sort_.clear();
    pos_ = 0;
    currentDeleted_ = false;
}

// Reads the data afresh under the same filter and sort and stands on the first row. A pending edit
// is discarded, and bookmarks taken before may name other rows, as the stored rows are numbered
// anew.
void Recordset::requery() {
    if (!conn_) throw DbError(QStringLiteral("记录集未打开。"));
    mode_ = Mode::None;
    fetch();
    open_ = true;
    rebuildView();
}

void Recordset::rebuildView() {
    view_.clear();
    // An empty condition is a syntax error to compile(), so no filter is expressed by an empty
    // predicate that the loop below skips.
    const Predicate keep = filter_.isEmpty() ? Predicate() : compile(filter_);
    const int n = storedRowCount();
    view_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!deleted_[i] && (!keep || keep(i))) view_.push_back(i);
    if (!sort_.isEmpty()) {
        std::vector<std::pair<int, bool>> keys;
        for (const QString& part : sort_.split(u',', Qt::SkipEmptyParts)) {
            // Each part is a field name, with or without brackets, and an optional direction:
            // "[City] desc, Name" sorts by City downwards, then by Name upwards. An unknown field
            // throws.
            const QStringList words = part.simplified().split(u' ');
            const QString name = words.value(0).remove(u'[').remove(u']');
            const bool desc = words.size() > 1 && words[1].compare("desc", Qt::CaseInsensitive) == 0;
            keys.push_back({checkField(name), desc});
        }
        // Read each sort key once, not once per comparison.
        std::vector<std::vector<QVariant>> keyValues(keys.size(), std::vector<QVariant>(n));
        for (size_t k = 0; k < keys.size(); ++k)
            for (int row : view_) keyValues[k][row] = cellValue(row, keys[k].first);
        // A stable sort leaves rows with equal keys in the order the query returned them.
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                const QVariant& x = keyValues[k][a];
                const QVariant& y = keyValues[k][b];
                int r;
                // Null sorts before any value: null against a value gives 0 - 1 = -1, and two
                // nulls give 0 and leave the decision to the next key. Descending order reverses
                // this and puts nulls last.
                if (x.isNull() || y.isNull()) r = (x.isNull() ? 0 : 1) - (y.isNull() ? 0 : 1);
                else r = compareValues(x, y);
                if (r != 0) return keys[k].second ? r > 0 : r < 0;
            }
            return false;
        });
    }
    pos_ = 0;
    currentDeleted_ = false;
}

// ---- position ----

bool Recordset::bof() const { return view_.empty() || pos_ < 0; }
bool Recordset::eof() const { return view_.empty() || pos_ >= recordCount(); }

int Recordset::absolutePosition() const {
    if (view_.empty() || pos_ < 0) return PositionBOF;
    if (pos_ >= recordCount()) return PositionEOF;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(int position) {
    // Committing comes before the range check, because saving a new record makes the view one row
    // longer.
    commitPendingEdit();
    if (position < 1 || position > recordCount())
        throw DbError(QStringLiteral("记录位置 %1 超出范围。").arg(position));
    pos_ = position - 1;
    currentDeleted_ = false;
}

void Recordset::moveFirst() {
    commitPendingEdit();
    pos_ = 0;
    currentDeleted_ = false;
}

void Recordset::moveLast() {
    commitPendingEdit();
    pos_ = view_.empty() ? 0 : recordCount() - 1;
    currentDeleted_ = false;
}

void Recordset::moveNext() {
    commitPendingEdit();
    // Deleting took the row out of view_, so pos_ already names its successor. Clearing the flag
    // is the whole move; a step as well would pass over a row.
    if (currentDeleted_) currentDeleted_ = false;  // the row after the deleted one is already here
    else if (pos_ < recordCount()) ++pos_;
}

void Recordset::movePrevious() {
    commitPendingEdit();
    currentDeleted_ = false;
    if (pos_ >= 0) --pos_;
}

int Recordset::bookmark() const {
    requireCurrent();
    // The bookmark is the stored row number, so it survives a change of filter or sort, though
    // setBookmark() refuses it while the filter hides the row.
    return view_[pos_];
}

void Recordset::setBookmark(int mark) {
    commitPendingEdit();
    const auto it = std::find(view_.begin(), view_.end(), mark);
    if (it == view_.end()) throw DbError(QStringLiteral("书签无效。"));
    pos_ = static_cast<int>(it - view_.begin());
    currentDeleted_ = false;
}

bool Recordset::find(const QString& criteria, int skip, bool forward) {
    commitPendingEdit();
    // Compiled before the position is touched, so a malformed condition throws and leaves the
    // cursor where it was.
    const Predicate match = compile(criteria);
    const int n = recordCount();
    // From before the first or after the last row, the search starts at the nearest real row. The
    // inner max keeps the upper bound from falling below the lower one when there are no rows.
    int i = std::clamp(pos_, 0, std::max(0, n - 1));
    if (currentDeleted_ && !forward) --i;
    currentDeleted_ = false;
    i += forward ? skip : -skip;
    for (; i >= 0 && i < n; i += forward ? 1 : -1) {
        if (match(view_[i])) {
            pos_ = i;
            return true;
        }
    }
    // A failed search leaves the cursor past the end it was heading for, so the caller can test
    // eof() after a forward search and bof() after a backward one.
    pos_ = forward ? n : -1;
    return false;
}

void Recordset::setFilter(const QString& criteria) {
    // The edit must be written before the view is rebuilt: update() finds its row through view_
    // and pos_, and rebuildView() resets both.
    commitPendingEdit();
    const QString c = criteria.trimmed();
    // The text "0" removes the filter, just as an empty text does.
    filter_ = (c == QLatin1String("0")) ? QString() : c;
    rebuildView();
}

void Recordset::setSort(const QString& sort) {
    commitPendingEdit();
    sort_ = sort.trimmed();
    rebuildView();
}

// ---- fields ----

int Recordset::fieldIndex(const QString& name) const {
    const auto exact = exactIndex_.constFind(name);
    if (exact != exactIndex_.constEnd()) return exact.value();
    return index_.value(name.toLower(), -1);
}

int Recordset::checkField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("在记录集中找不到字段“%1”。").arg(name));
    return i;
}

void Recordset::requireCurrent() const {
    if (!open_) throw DbError(QStringLiteral("记录集未打开。"));
    // A record being added has no place in the view yet but counts as current, so its fields can
    // be read and set.
    if (mode_ == Mode::Adding) return;
    if (bof() || eof() || currentDeleted_)
        throw DbError(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
}

QVariant Recordset::currentValue(int column) const {
    requireCurrent();
    // During an edit, reads come from the buffer and return values as they were set, before
    // conversion to their stored form.
    if (mode_ != Mode::None) return buffer_[column];
    return cellValue(view_[pos_], column);
}

QuickCell Recordset::quickCell(int index) const {
    // Where value() would throw or read the edit buffer, this returns an empty cell instead, so
    // callers can ask without checking the position first.
    if (!open_ || mode_ != Mode::None || index < 0 || index >= columns_ || bof() || eof() || currentDeleted_)
        return {};
    return rows_->quick(view_[pos_], index);
}

QVariant Recordset::value(const QString& name) const { return currentValue(checkField(name)); }

QVariant Recordset::value(int index) const {
    // A walk over every field of every record comes this way first.
    if (open_ && mode_ == Mode::None && !currentDeleted_ && pos_ >= 0 && pos_ < recordCount() && index >= 0 &&
        index < columns_)
        return rows_->value(view_[pos_], index);
    // Whatever fails the quick test comes here: a wrong index or position throws its own message,
    // and an edit in progress is read from the buffer.
    if (index < 0 || index >= fieldCount()) throw DbError(QStringLiteral("字段序号 %1 超出范围。").arg(index));
    return currentValue(index);
}

QString Recordset::text(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double: return jetText(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

double Recordset::number(const QString& name) const {
    const QVariant v = value(name);
    // True counts as -1, matching its stored form, so sums over yes/no fields agree with sums over
    // the raw column. Null gives 0.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}

// ---- changes ----

QVariant StoredValue(FieldKind kind, const QVariant& v, const QString& name) {
    if (!v.isValid() || v.isNull()) return {};
    const int type = v.typeId();
    const bool isNumber = type == QMetaType::Double || type == QMetaType::Int ||
                          type == QMetaType::LongLong || type == QMetaType::Float ||
                          type == QMetaType::UInt || type == QMetaType::ULongLong;
    switch (kind) {
    case FieldKind::YesNo: {
        if (type == QMetaType::Bool) return v.toBool() ? -1 : 0;
        if (isNumber) return v.toDouble() != 0.0 ? -1 : 0;
        const QString s = v.toString().trimmed().toLower();
        if (s == "true" || s == "yes" || s == "是" || s == "-1" || s == "1") return -1;
        if (s.isEmpty() || s == "false" || s == "no" || s == "否" || s == "0") return 0;
        break;
    }
    case FieldKind::Date: {
        if (type == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The time of day is dropped: a date field set from a date and time keeps the day.
        if (type == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return {};
        const QString stored = storedDateText(s);
        if (!stored.isEmpty()) return stored;
        throw DbError(QStringLiteral("字段“%1”的日期“%2”格式不正确。").arg(name, s));
    }
    case FieldKind::Real:
    case FieldKind::Integer: {
        if (type == QMetaType::Bool) return v.toBool() ? -1 : 0;
        if (isNumber) return kind == FieldKind::Integer ? QVariant(v.toLongLong()) : QVariant(v.toDouble());
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return {};
        bool ok = false;
        const double d = s.toDouble(&ok);
        // Text for an integer field is read as a double and rounded, halves away from zero, so
        // "2.5" is stored as 3 and "1e3" as 1000.
        if (ok) return kind == FieldKind::Integer ? QVariant(static_cast<qlonglong>(std::llround(d))) : QVariant(d);
        break;
    }
    case FieldKind::Text: {
        if (type == QMetaType::Double || type == QMetaType::Float) return jetText(v.toDouble());
        if (type == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        if (type == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return v.toString();
    }
    default:
        return v;
    }
    throw DbError(QStringLiteral("字段“%1”的值“%2”类型不匹配。").arg(name, v.toString()));
}

void Recordset::setValue(const QString& name, const QVariant& value) { setValue(checkField(name), value); }

void Recordset::setValue(int index, const QVariant& value) {
    if (index < 0 || index >= fieldCount()) throw DbError(QStringLiteral("字段序号 %1 超出范围。").arg(index));
    // The first value set on a record starts the edit by copying the whole row into the buffer.
    // The dirty flags then record which fields were set, so update() writes those and not the
    // rest.
    if (mode_ == Mode::None) {
        requireCurrent();
        buffer_ = materialize(view_[pos_]);
        dirty_.assign(fields_.size(), false);
        mode_ = Mode::Editing;
    }
    const FieldInfo& f = fields_[index];
    // Convert now so that a wrong value fails where it is set, not at update.
    StoredValue(f.kind, value, f.name);
    buffer_[index] = value;
    dirty_[index] = true;
}

void Recordset::addNew() {
    if (!open_) throw DbError(QStringLiteral("记录集未打开。"));
    // A record still being added is saved before the next one begins, and posBeforeAdd_ is taken
    // afterwards, so cancelling returns to the record just saved.
    commitPendingEdit();
    if (baseTable_.isEmpty()) throw DbError(QStringLiteral("该记录集不能添加记录。"));
    posBeforeAdd_ = pos_;
    buffer_.assign(fields_.size(), QVariant());
    dirty_.assign(fields_.size(), false);
    mode_ = Mode::Adding;
}

void Recordset::cancelUpdate() {
    if (mode_ == Mode::Adding) pos_ = posBeforeAdd_;
    mode_ = Mode::None;
    buffer_.clear();
}

void Recordset::commitPendingEdit() {
    if (mode_ != Mode::None) update();
}

// Writes the dirty fields and then refreshes the stored row from the table. If a conversion or the
// database throws, the mode and buffer stay as they are, so the values can be corrected or the
// edit cancelled.
void Recordset::update() {
    if (mode_ == Mode::None) return;
    if (baseTable_.isEmpty()) throw DbError(QStringLiteral("该记录集不能更新。"));
    QStringList columns;
    QVariantList values;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo& f = fields_[c];
        // The ID is not written, since it is what identifies the row. Column names and values are
        // gathered in step, so each question mark meets its own value.
        if (!dirty_[c] || c == idField_) continue;
        if (f.table.compare(baseTable_, Qt::CaseInsensitive) != 0) continue;
        columns << u'[' + f.column + u']';
        values << StoredValue(f.kind, buffer_[c], f.name);
    }
    if (mode_ == Mode::Adding) {
        QString sql;
        if (columns.isEmpty()) {
            // SQL does not allow an empty column list, so a record with nothing set needs this
            // form of INSERT.
            sql = QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(baseTable_);
        } else {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                      .arg(baseTable_, columns.join(u','), marks.join(u','));
        }
        conn_->execute(sql, values);
        // Read straight after the INSERT, before another statement can change the last inserted
        // ID. reloadRow() needs it to find the new record.
        const qint64 id = conn_->lastInsertId();
        Row row = buffer_;
        row[idField_] = QVariant(static_cast<qlonglong>(id));
        reloadRow(row, id);
        const int stored = storedRowCount();
        storeRow(stored, row);
        deleted_.push_back(false);
        // The new row goes to the end of the view whatever the filter and sort say, and the cursor
        // stands on it. It takes its sorted place, or is filtered out, when the view is next
        // rebuilt.
        view_.push_back(stored);
        pos_ = recordCount() - 1;
        currentDeleted_ = false;
    } else {
        const int stored = view_[pos_];
        // The ID comes from the stored row and not from the buffer, so setting the ID field cannot
        // direct the update at another record.
        const qint64 id = cellValue(stored, idField_).toLongLong();
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : columns) sets << c + QStringLiteral("=?");
            // The ID is added after the field values because its question mark is the last one in
            // the statement.
            values << QVariant(static_cast<qlonglong>(id));
            const int changed = conn_->execute(
                QStringLiteral("UPDATE [%1] SET %2 WHERE ID=?").arg(baseTable_, sets.join(u',')), values);
            if (changed == 0) {
                // The edit is ended before throwing. Otherwise each later move would try to commit
                // it again and fail on the same missing row.
                mode_ = Mode::None;
                throw DbError(QStringLiteral("找不到要更新的记录（ID=%1），它可能已被删除。").arg(id));
            }
        }
        Row updated = buffer_;
        reloadRow(updated, id);
        storeRow(stored, updated);
    }
    mode_ = Mode::None;
    buffer_.clear();
}

// Reads the stored values of the base table's columns back, so defaults and
// conversions show as the database holds them.
void Recordset::reloadRow(Row& row, qint64 id) {
    QStringList columns;
    std::vector<int> targets;
    for (int c = 0; c < fieldCount(); ++c) {
        if (fields_[c].table.compare(baseTable_, Qt::CaseInsensitive) != 0) continue;
        columns << u'[' + fields_[c].column + u']';
        // Remembers which field each selected column belongs to, because fields outside the base
        // table leave gaps: if fields 0 and 2 are selected, result column 1 fills field 2.
        targets.push_back(c);
    }
    sqlite3_stmt* stmt = conn_->prepare(
        QStringLiteral("SELECT %1 FROM [%2] WHERE ID=?").arg(columns.join(u','), baseTable_),
        {QVariant(static_cast<qlonglong>(id))});
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(targets.size()); ++i)
            row[targets[i]] = readColumn(stmt, i, fields_[targets[i]].kind);
    }
    sqlite3_finalize(stmt);
}

// Refreshes the current row from the base table without running the query again. It returns false,
// with the stored row unchanged, when an edit is pending, the recordset has no ID, the record is
// gone, or the table has a column that cannot be matched to a field.
bool Recordset::resync() {
    requireCurrent();
    if (mode_ != Mode::None || baseTable_.isEmpty() || idField_ < 0) return false;
    const int stored = view_[pos_];
    const qint64 id = cellValue(stored, idField_).toLongLong();
    sqlite3_stmt* stmt = conn_->acquireStatement(QStringLiteral("SELECT * FROM [%1] WHERE ID=?").arg(baseTable_));
    bindValue(stmt, 1, QVariant(static_cast<qlonglong>(id)));
    const int step = sqlite3_step(stmt);
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) {
            // The message is taken before the statement is released, so that nothing done during
            // the release can replace it.
            const QString reason = conn_->lastErrorText();
            conn_->releaseStatement(stmt);
            throw DbError(reason);
        }
        conn_->releaseStatement(stmt);
        return false;
    }
    // Read after the step: a statement prepared before a column was added is
    // prepared again by it, with the table's columns of now.
    Row row = materialize(stored);
    bool whole = true;
    for (int i = 0, n = sqlite3_column_count(stmt); i < n && whole; ++i) {
        const QString column = QString::fromUtf8(sqlite3_column_name(stmt, i));
        int field = fieldIndex(column);
        const auto fromTable = [&](int c) {
            return fields_[c].table.compare(baseTable_, Qt::CaseInsensitive) == 0 &&
                   fields_[c].column.compare(column, Qt::CaseInsensitive) == 0;
        };
        // A name may lead to a computed column that hides the table's own, as mSum does in "Select
        // *, x*y as mSum". The fields are then searched for the one that really comes from this
        // table column.
        if (field >= 0 && !fromTable(field)) {
            field = -1;
            for (int c = 0; c < fieldCount() && field < 0; ++c)
                if (fromTable(c)) field = c;
        }
        if (field < 0) whole = false;
        else row[field] = readColumn(stmt, i, fields_[field].kind);
    }
    conn_->releaseStatement(stmt);
    if (!whole) return false;
    storeRow(stored, row);
    return true;
}

void Recordset::deleteCurrent() {
    // A record being added is not in the database yet, so deleting it means just giving it up.
    if (mode_ == Mode::Adding) {
        cancelUpdate();
        return;
    }
    // Clearing the mode drops unsaved changes to the row that is about to go, which would
    // otherwise be committed by the next move.
    mode_ = Mode::None;
    requireCurrent();
    if (baseTable_.isEmpty()) throw DbError(QStringLiteral("该记录集不能删除记录。"));
    const int rowIndex = view_[pos_];
    const qint64 id = cellValue(rowIndex, idField_).toLongLong();
    conn_->execute(QStringLiteral("DELETE FROM [%1] WHERE ID=?").arg(baseTable_),
                   {QVariant(static_cast<qlonglong>(id))});
    // The stored row is flagged and not removed, so the row numbers held in view_ and in bookmarks
    // keep their meaning.
    deleted_[rowIndex] = true;
    // pos_ is not changed: with the view 4, 7, 9 and position 1, deleting row 7 leaves 4, 9, and
    // position 1 already names row 9. The flag set next tells the other methods that there is no
    // current record until the cursor moves.
    view_.erase(view_.begin() + pos_);
    currentDeleted_ = true;
}

// ---- conditions ----

Recordset::Predicate Recordset::compile(const QString& criteria) const {
    const std::vector<CriteriaToken> tokens = lexCriteria(criteria);
    size_t at = 0;
    auto fail = [&]() -> Predicate { throw DbError(QStringLiteral("条件格式不正确。"), criteria); };
    // Declared ahead of its body because a bracket inside a factor leads back to the top of the
    // grammar.
    std::function<Predicate()> parseOr;
    std::function<Predicate()> parseFactor = [&]() -> Predicate {
        const CriteriaToken& t = tokens[at];
        if (t.kind == CriteriaToken::Op && t.text == "not") {
            ++at;
            // NOT takes the next factor alone, so "not a=1 and b=2" means (not a=1) and b=2.
            Predicate inner = parseFactor();
            return [inner](int r) { return !inner(r); };
        }
        if (t.kind == CriteriaToken::Open) {
            ++at;
            Predicate inner = parseOr();
            if (tokens[at].kind != CriteriaToken::Close) return fail();
            ++at;
            return inner;
        }
        if (t.kind != CriteriaToken::Name) return fail();
        const int col = checkField(t.text);
        ++at;
        const CriteriaToken& op = tokens[at];
        if (op.kind != CriteriaToken::Op) return fail();
        ++at;
        if (op.text == "is") {
            bool negate = false;
            if (tokens[at].kind == CriteriaToken::Op && tokens[at].text == "not") {
                negate = true;
                ++at;
            }
            if (tokens[at].kind != CriteriaToken::Value || !tokens[at].value.isNull()) return fail();
            ++at;
            // For "is not null" negate is true, and the test then holds for values that are not
            // null.
            return [this, col, negate](int r) { return cellValue(r, col).isNull() != negate; };
        }
        if (tokens[at].kind != CriteriaToken::Value) return fail();
        const QVariant operand = tokens[at].value;
        ++at;
        const QString o = op.text;
        if (o == "like") {
            const QString pattern = operand.toString();
            QChar escape;
            if (tokens[at].kind == CriteriaToken::Op && tokens[at].text == "escape") {
                ++at;
                // The escape must be exactly one character, as likeMatch() compares it with single
                // characters of the pattern.
                if (tokens[at].kind != CriteriaToken::Value || tokens[at].value.toString().size() != 1) return fail();
                escape = tokens[at].value.toString().at(0);
                ++at;
            }
            return [this, col, pattern, escape](int r) {
                const QVariant v = cellValue(r, col);
                return !v.isNull() && likeMatch(v.toString(), pattern, escape);
            };
        }
        if (operand.isNull()) {
            // "= Null" finds the empty ones, "<> Null" the others.
            if (o == "=") return [this, col](int r) { return cellValue(r, col).isNull(); };
            if (o == "<>") return [this, col](int r) { return !cellValue(r, col).isNull(); };
            return fail();
        }
        return [this, col, operand, o](int r) {
            const QVariant v = cellValue(r, col);
            // A null field satisfies no comparison, not even "<>". Predicates know just true and
            // false, so a NOT in front turns this into a match, unlike SQL, where the result would
            // stay unknown.
            if (v.isNull()) return false;
            const int c = compareValues(v, operand);
            if (o == "=") return c == 0;
            if (o == "<>") return c != 0;
            if (o == "<") return c < 0;
            if (o == ">") return c > 0;
            if (o == "<=") return c <= 0;
            // What remains is ">=", since the other operators were tested above.
            return c >= 0;
        };
    };
    auto parseAnd = [&]() -> Predicate {
        Predicate left = parseFactor();
        while (tokens[at].kind == CriteriaToken::Op && tokens[at].text == "and") {
            ++at;
            Predicate right = parseFactor();
            // Both sides are captured by value, the old left before it is replaced, so a chain
            // nests as ((a and b) and c). The right side is not evaluated once the left is false.
            left = [left, right](int r) { return left(r) && right(r); };
        }
        return left;
    };
    parseOr = [&]() -> Predicate {
        Predicate left = parseAnd();
        while (tokens[at].kind == CriteriaToken::Op && tokens[at].text == "or") {
            ++at;
            Predicate right = parseAnd();
            left = [left, right](int r) { return left(r) || right(r); };
        }
        return left;
    };
    Predicate result = parseOr();
    // Tokens left over mean that the text did not form one condition: "a=1 b=2" parses its first
    // half and then fails here instead of silently ignoring the rest.
    if (tokens[at].kind != CriteriaToken::End) return fail();
    return result;
}

}  // namespace platform
