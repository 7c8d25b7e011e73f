#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/SnapshotStore.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Connection;

// What a column holds, read from its declared type in the schema.
enum class FieldKind { Text, Real, Integer, YesNo, Date, Binary, Other };

struct FieldInfo {
    QString name;    // as the query names it
    QString table;   // table it comes from ("" for an expression)
    QString column;  // column in that table
    FieldKind kind = FieldKind::Other;
};

// A client-side snapshot of a query's rows that can be walked, searched,
// filtered, sorted and changed. Changes are written back to the table the
// query's ID column comes from, row by row, keyed by ID. Reads give
// yes/no columns as bool, date columns as QDate, Null as a null QVariant.
// Every failure throws DbError.
class Recordset {
public:
    enum Position { PositionUnknown = -1, PositionBOF = -2, PositionEOF = -3 };

    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void open(const QString& jetSql, Connection& conn, const QVariantList& params = {});
    void close();
    bool isOpen() const { return open_; }
    const QString& source() const { return sql_; }
    Connection* connection() const { return conn_; }
    // Runs the query again; filter and sort stay, the position goes to the first row.
    void requery();

    bool bof() const;
    bool eof() const;
    int recordCount() const { return static_cast<int>(view_.size()); }
    int absolutePosition() const;
    void setAbsolutePosition(int position);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // A bookmark names a row for as long as the snapshot lives.
    int bookmark() const;
    void setBookmark(int mark);

    // Searches from the current row (`skip` rows further) for the first row that
    // meets a condition such as "ID=12" or "mName='棉布' and mWide>150";
    // when none does, the position is EOF (BOF searching backwards).
    bool find(const QString& criteria, int skip = 0, bool forward = true);
    // Shows only the rows that meet the condition; "" shows all again.
    void setFilter(const QString& criteria);
    const QString& filter() const { return filter_; }
    // "mName, mWide DESC": the order of the shown rows; "" is the query's own order.
    void setSort(const QString& sort);
    const QString& sort() const { return sort_; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldInfo& field(int index) const { return fields_.at(index); }
    int fieldIndex(const QString& name) const;  // -1 when there is none
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // The value as text, Null as "" (the null-safe reading of text columns).
    QString text(const QString& name) const;
    double number(const QString& name) const;

    // A quick look at a field of the current record, for loads that read a column
    // down many records: its number when it holds one (a yes/no field never
    // does), or for text a key that two records share when they share the bytes
    // of the text (equal texts of neighbouring records do). Other otherwise, and
    // whenever value() is the only reading (no current record, a pending edit).
    struct QuickCell {
        enum Kind : quint8 { Other, Number, Text } kind = Other;
        double number = 0;
        quint64 textKey = 0;
    };
    QuickCell quickCell(int index) const;

    // Changing a value starts an edit of the current row; update() writes it.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int index, const QVariant& value);
    void addNew();
    void update();
    void cancelUpdate();
    bool isEditing() const { return mode_ != Mode::None; }
    // Deletes the current row from the table; the position stays on it until a move.
    void deleteCurrent();

    // Table that changes are written to; "" when the rows cannot be changed.
    const QString& baseTable() const { return baseTable_; }

private:
    enum class Mode { None, Editing, Adding };
    using Row = std::vector<QVariant>;
    using Predicate = std::function<bool(int storedRow)>;

    // The rows as compact cells: numbers inline, text and bytes in one arena,
    // turned into QVariants only when read. Keeps a large snapshot cheap to fill.
    struct Cell {
        enum Type : quint8 { Null, Int, Real, Text, Blob } type = Null;
        union {
            qint64 i;
            double d;
            struct {
                quint32 offset;
                quint32 length;
            } bytes;
        };
        Cell() : i(0) {}
    };
    QVariant cellValue(int storedRow, int column) const;
    // The last text read of each column, by its place in the arena.
    struct TextCache {
        quint32 offset = 0;
        quint32 length = 0;
        bool valid = false;
        QString text;
    };
    mutable std::vector<TextCache> textCache_;
    Row materialize(int storedRow) const;
    void storeRow(int storedRow, const Row& values);
    int storedRowCount() const { return columns_ ? static_cast<int>(cells_.rows()) : 0; }

    int checkField(const QString& name) const;
    QVariant currentValue(int column) const;
    void requireCurrent() const;
    void commitPendingEdit();
    void rebuildView();
    void fetch();
    Predicate compile(const QString& criteria) const;
    void reloadRow(Row& row, qint64 id);
    QVariant storedValue(FieldKind kind, const QVariant& v, const QString& name) const;

    Connection* conn_ = nullptr;
    QString sql_;
    QVariantList params_;
    bool open_ = false;
    std::vector<FieldInfo> fields_;
    QHash<QString, int> index_;
    snapshot::RowBlocks<Cell> cells_;
    snapshot::ByteArena arena_;
    int columns_ = 0;
    QHash<QString, int> exactIndex_;
    std::vector<bool> deleted_;
    std::vector<int> view_;
    int pos_ = 0;
    bool currentDeleted_ = false;
    QString filter_;
    QString sort_;
    QString baseTable_;
    int idField_ = -1;
    Mode mode_ = Mode::None;
    Row buffer_;
    std::vector<bool> dirty_;
    int posBeforeAdd_ = 0;
};

// The kind of a column from its declared type ("YESNO INTEGER", "DATE TEXT", "REAL" ...).
FieldKind fieldKindOf(const QString& declaredType);

}  // namespace platform
