/*
 * Runs one SQLite prepared statement that the connection lends out: the constructor acquires it
 * and the destructor gives it back, so the connection must outlive the object. A caller binds
 * values, steps with next() and reads columns of the current row, or lets run() step to the end.
 * The flag stepped_ links the two halves, because SQLite refuses new bindings on a stepped
 * statement until it is reset.
 */
#include "stock/Statement.h"

#include "core/TypedNumber.h"
#include "platform/Connection.h"
#include "platform/DbError.h"

#include <sqlite3.h>

namespace stock {

Statement::Statement(platform::Connection& conn, const QString& sql)
    : conn_(conn), stmt_(conn.acquireStatement(sql)) {}

Statement::~Statement() { conn_.releaseStatement(stmt_); }

// Bindings are cleared as well as reset, so a parameter beyond the end of the list is Null instead
// of keeping its value from the previous run.
Statement& Statement::bind(std::initializer_list<QVariant> values) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    stepped_ = false;
    int i = 1;
    for (const QVariant& v : values) platform::bindValue(stmt_, i++, v);
    return *this;
}

// Index counts from 1. A reset keeps the other bindings, so a caller can change one parameter and
// run again.
Statement& Statement::bindAt(int index, const QVariant& value) {
    if (stepped_) {
        sqlite3_reset(stmt_);
        stepped_ = false;
    }
    platform::bindValue(stmt_, index, value);
    return *this;
}

Statement& Statement::bindReal(int index, double value) {
    if (stepped_) {
        sqlite3_reset(stmt_);
        stepped_ = false;
    }
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

Statement& Statement::bindInteger(int index, qint64 value) {
    if (stepped_) {
        sqlite3_reset(stmt_);
        stepped_ = false;
    }
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

bool Statement::next() {
    stepped_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Copied before the reset, so no later call on the connection can replace the message.
    const QString reason = conn_.lastErrorText();
    sqlite3_reset(stmt_);
    throw platform::DbError(reason);
}

int Statement::run() {
    while (next()) {
    }
    sqlite3_reset(stmt_);
    stepped_ = false;
    // SQLite counts the latest insert, update or delete on the connection, so the figure means
    // nothing after a Select.
    return sqlite3_changes(conn_.handle());
}

double Statement::number(int column) const { return sqlite3_column_double(stmt_, column); }
qint64 Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Statement::Kind Statement::kind(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    default: return Kind::Null;
    }
}

std::optional<double> Statement::typedNumber(int column) const {
    switch (kind(column)) {
    case Kind::Integer:
    case Kind::Real: return number(column);
    case Kind::Null: return 0.0;
    case Kind::Text: return TypedNumber::Parse(text(column));
    default: return std::nullopt;
    }
}

QString Statement::text(int column) const {
    // The text call comes first: it converts the value to UTF-8, and the byte count then measures
    // that form. Null gives an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

}  // namespace stock
