#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Page size of every database file of the program. SQLCipher's default (1024) makes
// long reports markedly slower and files larger; all files, new or copied, use this.
constexpr int CipherPageSize = 4096;

// Gives a just-opened handle its password and the program's page size: what every
// opening or creation of a database file does before the file is first read.
// False (with the engine's reason in `reason`) when the engine refuses.
bool keyDatabase(sqlite3* db, const QString& password, QString* reason = nullptr);

// A table or column name that goes into a statement's text: returned when it is a
// plain name, else DbError. Names come from the program's own tables, never from a user.
const QString& plainName(const QString& name);

// The one kind of database connection of the program: a password-protected
// database file, spoken to in the Access dialect (see JetSql.h). Every failure
// throws DbError with the engine's reason.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file; never creates one. A missing file, a wrong
    // password or a file that is not one of ours fails and leaves the file as it was.
    void open(const QString& path, const QString& password);
    // Creates a new, empty keyed database file (the template builder's job only).
    void create(const QString& path, const QString& password);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }
    bool hasTable(const QString& name) const;
    // True when the engine opened the file for reading only (the file is write-protected).
    bool isReadOnly() const;

    // Seconds a statement waits for another program's lock before it fails;
    // it then fails with BusyDatabaseText().
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return timeoutSeconds_; }

    // Runs one statement; returns the number of rows it changed. Values in
    // `params` bind to the "?" placeholders in order.
    int execute(const QString& jetSql, const QVariantList& params = {});
    // Runs a script of statements separated by ";" (SQLite text, no translation).
    void executeScript(const QString& sqliteSql);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& jetSql, const QVariantList& params = {});
    qint64 lastInsertId() const;

    // Transactions nest: the outermost is BEGIN IMMEDIATE, inner ones are savepoints.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionDepth() const { return depth_; }

    sqlite3* handle() const { return db_; }
    // A statement of SQLite text (no translation) prepared once and kept until the
    // connection closes, for routines that run the same statements over and over.
    // The caller binds and steps it and hands it back with releaseStatement (which
    // resets it); while it is out, asking for the same text prepares a new one.
    sqlite3_stmt* acquireStatement(const QString& sqliteSql);
    void releaseStatement(sqlite3_stmt* stmt);
    // Prepares translated text; the caller finalizes the statement.
    sqlite3_stmt* prepare(const QString& jetSql, const QVariantList& params = {}) const;
    // The engine's reason for the last failure; a damaged file is told as such.
    QString lastErrorText() const;
    // Throws DbError with lastErrorText(); `context` (the statement) travels in
    // DbError::statement(), never in the message the user sees.
    [[noreturn]] void throwError(const QString& context = {}) const;

    // The SQLite text of a statement, kept by its text: forms run the same few
    // statements again and again, and translating is then most of their cost.
    // The reference holds until the next statement is translated.
    const QByteArray& translated(const QString& jetSql) const;

private:
    bool lastErrorIsDamage() const;
    static int onBusy(void* self, int attempts);
    void openHandle(const QString& path, const QString& password, int flags);

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool out = false;
    };
    QHash<QString, Cached> statements_;
    sqlite3* db_ = nullptr;
    QString path_;
    int timeoutSeconds_ = 30;
    qint64 busySinceMs_ = 0;
    int depth_ = 0;
    mutable QHash<QString, QByteArray> translations_;
};

// What a statement is told by when another workstation held the database past
// the command time-out.
QString BusyDatabaseText();

// Called once when a statement of any connection begins to wait for another
// program's lock (the program shows the wait cursor); empty: nothing is called.
void setBusyWaitHook(std::function<void()> hook);

// The message for a database file found damaged, naming the file.
QString DamagedDatabaseText(const QString& path);

// Binds a value to a prepared statement's parameter, in the stored forms.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

// Rolls back unless committed: every posting that must happen whole holds one.
class Transaction {
public:
    explicit Transaction(Connection& conn) : conn_(conn) { conn_.beginTrans(); }
    ~Transaction() {
        if (!done_) {
            try {
                conn_.rollbackTrans();
            } catch (...) {
            }
        }
    }
    void commit() {
        conn_.commitTrans();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& conn_;
    bool done_ = false;
};

}  // namespace platform
