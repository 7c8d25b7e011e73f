// Access database files (.mdb) through libmdb of mdbtools: the catalogue gives the
// tables, a table is read row by row with its columns bound to text buffers that
// the library fills in its own formats, which are turned back into values here.
// Singles and dates are taken from the row's own bytes instead: libmdb prints a
// single with float noise (0.15 as 0.15000001) and formats dates outside its
// range as junk (1900-01-00). Runs in the reader process.
#include "platform/SheetSources.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <glib.h>
#include <mdbtools.h>

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace platform {
namespace {

QVariant columnValue(int type, const char* text, int length) {
    if (length <= 0) return {};
    const QString s = QString::fromUtf8(text, length);
    switch (type) {
    case MDB_BOOL: return s.trimmed() != QStringLiteral("0");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        bool ok = false;
        const double number = s.trimmed().toDouble(&ok);
        return ok ? QVariant(number) : QVariant(s);
    }
    case MDB_DATETIME: {
        const QDateTime when = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid()) return s;
        return when.time() == QTime(0, 0) ? QVariant(when.date()) : QVariant(when);
    }
    case MDB_OLE:
    case MDB_BINARY:
    case MDB_COMPLEX: return {};  // pictures and attachments have no place in a grid cell
    default: return s;
    }
}

// A single by its shortest decimal form, as Access shows it.
double shortestSingle(float value) {
    char text[32];
    const auto done = std::to_chars(text, text + sizeof text, value);
    double out = value;
    std::from_chars(text, done.ptr, out);
    return out;
}

// An Access date: days since 1899-12-30 (negative before it), the fraction's
// size the time of day. Access holds the years 100 to 9999; anything else is
// damage and null.
QVariant accessDate(double value) {
    constexpr double kFirst = -657434.0;      // 0100-01-01
    constexpr double kLast = 2958466.0;       // 10000-01-01
    if (!std::isfinite(value) || value < kFirst || value >= kLast) return {};
    const double days = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - days) * 86400000.0);
    qint64 day = static_cast<qint64>(days);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        day += value < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    if (msecs == 0) return date;
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(msecs)));
}

// The code page of a Jet 3 (Access 97) file's text: the one its header names,
// else that of Chinese Windows, for which the shop's old databases were made.
// libmdb would take Western European text unless told.
QByteArray jet3Charset(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray header = file.read(0x80);
    if (header.size() < 0x80 || header[0x14] != 0) return {};  // not Jet 3
    // The header's key block is RC4-scrambled with a fixed key.
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char st[256];
    for (int i = 0; i < 256; ++i) st[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + st[i] + key[i % 4]) & 0xFF;
        std::swap(st[i], st[j]);
    }
    for (int n = 0, i = 0, j = 0; n < 0x80 - 0x18; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + st[i]) & 0xFF;
        std::swap(st[i], st[j]);
        header[0x18 + n] = static_cast<char>(static_cast<unsigned char>(header[0x18 + n]) ^ st[(st[i] + st[j]) & 0xFF]);
    }
    const int codePage = static_cast<unsigned char>(header[0x3C]) | static_cast<unsigned char>(header[0x3D]) << 8;
    switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
        return "CP" + QByteArray::number(codePage);
    default: return "CP936";
    }
}

class AccessFile : public SheetSource {
public:
    explicit AccessFile(const QString& path) : path_(path) {
        const QByteArray file = QFileInfo(path).absoluteFilePath().toLocal8Bit();
        // libmdb takes a Jet 3 file's code page from the environment when it opens it.
        const QByteArray charset = jet3Charset(path);
        if (!charset.isEmpty()) setenv("MDB_JET3_CHARSET", charset.constData(), 1);
        mdb_ = mdb_open(file.constData(), MDB_NOFLAGS);
        if (!mdb_) throw SheetError(UnreadableFileMessage(path, Kind::Access));
        mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb_);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            mdb_close(mdb_);
            mdb_ = nullptr;
            throw SheetError(QStringLiteral("无法读取Access数据库“%1”的表目录。").arg(path));
        }
        for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE) {
                names_ << QString::fromUtf8(entry->object_name);
                entries_.push_back(entry);
            }
        }
    }
    ~AccessFile() override {
        if (mdb_) mdb_close(mdb_);
    }

    Kind kind() const override { return Kind::Access; }
    QStringList tableNames() const override { return names_; }

    SheetTable readTable(const QString& name) override {
        const int index = static_cast<int>(names_.indexOf(name));
        if (index < 0) throw SheetError(QStringLiteral("数据库中没有表“%1”。").arg(name));
        MdbTableDef* table = mdb_read_table(entries_[index]);
        if (!table) throw SheetError(QStringLiteral("无法读取表“%1”。").arg(name));
        struct Release {
            MdbTableDef* t;
            ~Release() { mdb_free_tabledef(t); }
        } release{table};
        if (!mdb_read_columns(table)) throw SheetError(QStringLiteral("无法读取表“%1”的字段。").arg(name));
        mdb_rewind_table(table);

        SheetTable result;
        result.name = name;
        const int cols = static_cast<int>(table->num_cols);
        const size_t bindSize = mdb_->bind_size ? mdb_->bind_size : MDB_BIND_SIZE;
        std::vector<std::vector<char>> buffers(cols, std::vector<char>(bindSize + 1, '\0'));
        std::vector<int> lengths(cols, 0);
        std::vector<int> types(cols, 0);
        std::vector<MdbColumn*> columns(cols, nullptr);
        for (int c = 0; c < cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            columns[c] = column;
            result.fields << QString::fromUtf8(column->name);
            types[c] = column->col_type;
            mdb_bind_column(table, c + 1, buffers[c].data(), &lengths[c]);
        }
        std::map<int, int> lost;  // unreadable dates per column
        int lostCount = 0;
        while (mdb_fetch_row(table)) {
            if (static_cast<qint64>(result.rows.size()) * cols > MaxSheetCells)
                throw SheetError(sheetTooLargeMessage(name));
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                QVariant v = columnValue(types[c], buffers[c].data(), lengths[c]);
                if (lengths[c] > 0 && (types[c] == MDB_FLOAT || types[c] == MDB_DATETIME)) {
                    const MdbColumn* column = columns[c];
                    const int size = types[c] == MDB_FLOAT ? 4 : 8;
                    const bool inPage = column->cur_value_len == size && column->cur_value_start >= 0 &&
                                        column->cur_value_start + size <= MDB_PGSIZE;
                    if (inPage && types[c] == MDB_FLOAT) {
                        float single;
                        std::memcpy(&single, mdb_->pg_buf + column->cur_value_start, sizeof single);
                        // Only where libmdb's own text agrees: its bytes are the row's.
                        if (std::isfinite(single) && std::fabs(single - v.toDouble()) <= 1e-6 * std::fabs(single) + 1e-30)
                            v = shortestSingle(single);
                    } else if (inPage) {
                        // libmdb formats the dates of its own range; the others it garbles.
                        const bool formatted = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
                        double serial;
                        std::memcpy(&serial, mdb_->pg_buf + column->cur_value_start, sizeof serial);
                        if (!formatted) v = accessDate(serial);
                    }
                    if (types[c] == MDB_DATETIME && v.isNull()) {
                        ++lost[c];
                        ++lostCount;
                    }
                }
                row << v;
            }
            result.rows.push_back(row);
        }
        if (lostCount > 0) {
            QStringList parts;
            for (const auto& [c, n] : lost) parts << QStringLiteral("“%1”列%2个").arg(result.fields[c]).arg(n);
            result.warnings << QStringLiteral("表“%1”中有%2个日期无法识别，将留空：%3。")
                                   .arg(name)
                                   .arg(lostCount)
                                   .arg(parts.join(QStringLiteral("，")));
        }
        return result;
    }

private:
    QString path_;
    MdbHandle* mdb_ = nullptr;
    QStringList names_;
    std::vector<MdbCatalogEntry*> entries_;
};

}  // namespace

std::unique_ptr<SheetSource> openAccessFile(const QString& path) { return std::make_unique<AccessFile>(path); }

}  // namespace platform
