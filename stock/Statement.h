#pragma once
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

struct sqlite3_stmt;

namespace platform {
class Connection;
}

namespace stock {

// One prepared statement of the stock engine, run again for every row. Its text
// is SQLite's own (no Access dialect to translate) and the connection keeps it
// prepared for the next posting; values are always bound, never pasted in.
// Failures throw DbError.
class Statement {
public:
    Statement(platform::Connection& conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and binds the values to its "?" in order.
    Statement& bind(std::initializer_list<QVariant> values);
    Statement& bindAt(int index, const QVariant& value);
    // The same for a number, without a QVariant: for statements run once per
    // row of a large document.
    Statement& bindReal(int index, double value);
    Statement& bindInteger(int index, qint64 value);
    // Steps once: true while a row is there.
    bool next();
    // Runs to the end; the rows changed.
    int run();

    double number(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;
    // The storage class of the column's value in the current row.
    enum class Kind { Integer, Real, Text, Blob, Null };
    Kind kind(int column) const;
    // A cell of a number column as a number: a stored number as it is, Null as
    // 0, a text by the rule for typed numbers; nullopt for a text that is no
    // number and for a blob (written by other means: neither reads as 0).
    std::optional<double> typedNumber(int column) const;
    int columnCount() const;

private:
    platform::Connection& conn_;
    sqlite3_stmt* stmt_ = nullptr;
    bool stepped_ = false;
};

}  // namespace stock
