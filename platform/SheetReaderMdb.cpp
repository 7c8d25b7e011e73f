// Access database files (.mdb) through libmdb of mdbtools: the catalogue gives the
// tables, a table is read row by row with its columns bound to text buffers that
// the library fills in its own formats, which are turned back into values here.
#include "platform/SheetSources.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <glib.h>
#include <mdbtools.h>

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

class AccessFile : public SheetSource {
public:
    explicit AccessFile(const QString& path) : path_(path) {
        const QByteArray file = QFileInfo(path).absoluteFilePath().toLocal8Bit();
        mdb_ = mdb_open(file.constData(), MDB_NOFLAGS);
        if (!mdb_) throw SheetError(QStringLiteral("文件“%1”不是有效的Access数据库。").arg(path));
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
        for (int c = 0; c < cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            result.fields << QString::fromUtf8(column->name);
            types[c] = column->col_type;
            mdb_bind_column(table, c + 1, buffers[c].data(), &lengths[c]);
        }
        while (mdb_fetch_row(table)) {
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) row << columnValue(types[c], buffers[c].data(), lengths[c]);
            result.rows.push_back(row);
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
