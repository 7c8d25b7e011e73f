#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/SnapshotStore.h"

#include <cstring>
#include <functional>
#include <memory>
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

// A quick look at a stored value, for loads that read a column down many
// records: its number when it holds one (a yes/no field never does), or for text
// a key that two records share when they share the bytes of the text (equal texts
// of a column do). Other otherwise.
struct QuickCell {
    enum Kind : quint8 { Other, Number, Text } kind = Other;
    double number = 0;
    quint64 textKey = 0;
};

// The rows of a recordset as it stores them: a value in 8 bytes (numbers as
// numbers; a text as its place in one arena, where equal texts of a column are
// kept once). A text or date column keeps 4 bytes per row instead: the number of
// its value in a table of values, where the rows sharing a text share its entry
// (a report repeats its names, colours and dates row after row). Shared: a grid
// that shows a loaded report reads its cells from here rather than keeping copies,
// and keeps them alive when the recordset is closed or opened again. A row the
// recordset writes afterwards shows its new values.
class StoredRows {
public:
    StoredRows() = default;
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;

    int rows() const { return static_cast<int>(rows_.rows()); }
    int columns() const { return static_cast<int>(kinds_.size()); }
    // Read as Recordset::value reads it.
    QVariant value(int row, int column) const;
    QuickCell quick(int row, int column) const;

private:
    friend class Recordset;
    // A double as itself (every NaN as one quiet NaN); anything else a NaN with a
    // tag in its top 16 bits and 48 bits of payload.
    struct Cell {
        quint64 bits = 0;
    };
    enum Tag : quint64 {
        TagNull = 0xFFF9,
        TagInt = 0xFFFA,       // payload: a 48-bit signed integer
        TagBigInt = 0xFFFB,    // payload: index into bigInts_
        TagText = 0xFFFC,      // payload: offset << 16 | length (under 64 KiB)
        TagBlob = 0xFFFD,      // the same for bytes
        TagLongText = 0xFFFE,  // payload: index into long_
        TagLongBlob = 0xFFFF,
    };
    struct Bytes {
        quint32 offset;
        quint32 length;
    };
    // A 4-byte cell: the index of its value in values_, or one of these.
    enum Narrow : quint32 { NarrowNull = 0xFFFFFFFF, NarrowEmptyText = 0xFFFFFFFE, NarrowLimit = 0xFFFFFFF0 };
    static quint64 tagOf(Cell c) { return c.bits >> 48; }
    static bool isReal(Cell c) { return tagOf(c) < TagNull; }
    static double realOf(Cell c);
    Cell realCell(double d) const;
    Cell intCell(qint64 i);
    Cell bytesCell(const char* p, size_t n, bool text);
    // A text read from the engine into a column: shares the bytes (and in a narrow
    // column the entry) of an equal text of the column seen before (the last one,
    // or one remembered by its hash) instead of a copy.
    void putSharedText(char* row, const char* p, size_t n, int column);
    Cell variantCell(const QVariant& v);
    Bytes bytesOf(Cell c) const;
    qint64 intOf(Cell c) const { return tagOf(c) == TagInt ? static_cast<qint64>(c.bits << 16) >> 16 : bigInts_[c.bits & Payload]; }
    bool isText(Cell c) const { return tagOf(c) == TagText || tagOf(c) == TagLongText; }
    bool isBlob(Cell c) const { return tagOf(c) == TagBlob || tagOf(c) == TagLongBlob; }

    void reset(std::vector<FieldKind> kinds);
    void clear();
    char* appendRow() { return rows_.appendRow(); }
    const char* rowAt(int row) const { return rows_.rowAt(static_cast<size_t>(row)); }
    char* rowAt(int row) { return rows_.rowAt(static_cast<size_t>(row)); }
    bool narrow(int column) const { return columnAt_[static_cast<size_t>(column)] & NarrowBit; }
    const char* at(const char* row, int column) const { return row + (columnAt_[static_cast<size_t>(column)] & ~NarrowBit); }
    char* at(char* row, int column) const { return row + (columnAt_[static_cast<size_t>(column)] & ~NarrowBit); }
    static quint32 narrowOf(const char* p) {
        quint32 n;
        std::memcpy(&n, p, sizeof n);
        return n;
    }
    Cell cellOf(const char* row, int column) const;
    Cell cellAt(int row, int column) const { return cellOf(rowAt(row), column); }
    // Writes a value into a row's cell; a narrow column gives it an entry of its own.
    void putCell(char* row, int column, Cell cell) {
        if (narrow(column)) putNarrow(row, column, cell);
        else std::memcpy(at(row, column), &cell, sizeof cell);
    }
    void putNarrow(char* row, int column, Cell cell);
    quint32 newEntry(Cell cell);

    static constexpr quint64 Payload = (quint64{1} << 48) - 1;
    static constexpr int SlotBits = 9;  // texts remembered per column for sharing

    static constexpr quint32 NarrowBit = 0x80000000u;
    snapshot::RowBlocks<char> rows_;
    std::vector<quint32> columnAt_;     // byte offset of each column in a row, NarrowBit when 4 bytes
    snapshot::RowBlocks<Cell> values_;  // the values of narrow cells
    snapshot::ByteArena arena_;
    std::vector<qint64> bigInts_;
    std::vector<Bytes> long_;
    std::vector<FieldKind> kinds_;
    // Per column, 1 << SlotBits texts by hash (in a narrow column their entries).
    std::vector<Cell> slots_;
    // The last text read of each column, by its place in the arena.
    struct TextCache {
        quint32 offset = 0;
        quint32 length = 0;
        quint32 entry = NarrowLimit;  // in a narrow column, the entry the text is of
        bool valid = false;
        QString text;
    };
    mutable std::vector<TextCache> textCache_;
    // The last non-empty text the engine gave each column, and the cell (or entry) storing it.
    struct LastText {
        const char* bytes = nullptr;  // in the arena, while its moves() stays `moves`
        quint32 length = 0;           // 0: none yet
        quint32 moves = 0;
        quint64 stored = 0;
    };
    std::vector<LastText> lastText_;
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

    // A quick look at a field of the current record (see QuickCell); Other
    // whenever value() is the only reading (no current record, a pending edit).
    using QuickCell = platform::QuickCell;
    QuickCell quickCell(int index) const;
    // The stored rows, shared with whoever keeps them; bookmark() names the
    // current record's row among them.
    std::shared_ptr<const StoredRows> storedRows() const { return rows_; }

    // Changing a value starts an edit of the current row; update() writes it.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int index, const QVariant& value);
    void addNew();
    void update();
    void cancelUpdate();
    bool isEditing() const { return mode_ != Mode::None; }
    // Deletes the current row from the table; the position stays on it until a move.
    void deleteCurrent();
    // Reads the current row again from the table it comes from, the other rows
    // as they were read. False, the row left as it was, when the table holds it
    // no more, when an edit of it is pending, or when the table has a column the
    // snapshot lacks (one added since it was read: a requery reads that shape).
    bool resync();

    // Table that changes are written to; "" when the rows cannot be changed.
    const QString& baseTable() const { return baseTable_; }

private:
    enum class Mode { None, Editing, Adding };
    using Row = std::vector<QVariant>;
    using Predicate = std::function<bool(int storedRow)>;

    QVariant cellValue(int storedRow, int column) const { return rows_->value(storedRow, column); }
    Row materialize(int storedRow) const;
    void storeRow(int storedRow, const Row& values);
    int storedRowCount() const { return columns_ ? rows_->rows() : 0; }
    // Empty stored rows of these kinds: cleared in place, or new ones when a grid shares the old.
    void freshRows(std::vector<FieldKind> kinds);

    int checkField(const QString& name) const;
    QVariant currentValue(int column) const;
    void requireCurrent() const;
    void commitPendingEdit();
    void rebuildView();
    void fetch();
    Predicate compile(const QString& criteria) const;
    void reloadRow(Row& row, qint64 id);

    Connection* conn_ = nullptr;
    QString sql_;
    QVariantList params_;
    bool open_ = false;
    std::vector<FieldInfo> fields_;
    QHash<QString, int> index_;
    std::shared_ptr<StoredRows> rows_ = std::make_shared<StoredRows>();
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

// A value in the form a column of that kind keeps it, as a recordset writes it
// (a yes/no as -1 or 0, a date as its stored text, a number from its text);
// throws DbError, naming the field, for a value the column cannot take.
QVariant StoredValue(FieldKind kind, const QVariant& v, const QString& name);

}  // namespace platform
