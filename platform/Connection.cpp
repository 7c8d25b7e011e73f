#include "platform/Connection.h"

#include "platform/DbError.h"
#include "platform/JetSql.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace platform {

const QString& plainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) throw DbError(QStringLiteral("无效的名称：%1").arg(name));
    return name;
}
namespace {

std::function<void()>& busyWaitHook() {
    static std::function<void()> hook;
    return hook;
}

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY; }

}  // namespace

QString BusyDatabaseText() { return QStringLiteral("数据库正被其他电脑使用,请稍后再试。"); }

void setBusyWaitHook(std::function<void()> hook) { busyWaitHook() = std::move(hook); }

Connection::~Connection() { close(); }

void Connection::open(const QString& path, const QString& password) {
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”。").arg(path));
    if (!info.isReadable())
        throw DbError(QStringLiteral("没有读取数据库文件“%1”的权限，请检查文件的访问权限。").arg(path));
    // The engine takes an empty file for a new database: the shop's file name would
    // then hold an empty database the first write makes real.
    if (info.size() == 0)
        throw DbError(QStringLiteral("数据库密码错误，或文件“%1”不是有效的数据库。").arg(path));
    // One thread uses a connection, so the engine need not lock around every call.
    try {
        openHandle(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, e.message()));
    }
    // Reading the catalogue is the first thing that needs the key: a wrong password,
    // a plain or damaged file fails here, before anything could be written.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) != SQLITE_ROW) rc = SQLITE_NOTADB;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        close();
        throw DbError(QStringLiteral("数据库密码错误，或文件“%1”不是有效的数据库。").arg(path));
    }
}

bool Connection::hasTable(const QString& name) const {
    sqlite3_stmt* stmt = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"), {name});
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

bool Connection::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Connection::create(const QString& path, const QString& password) {
    close();
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("文件“%1”已存在。").arg(path));
    openHandle(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Connection::openHandle(const QString& path, const QString& password, int flags) {
    const QByteArray file = path.toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DbError(reason);
    }
    QString keyError;
    if (!keyDatabase(db, password, &keyError)) {
        sqlite3_close(db);
        throw DbError(keyError);
    }
    // The linked engine must really be the one that encrypts; a plain SQLite would
    // ignore the key and keep the shop's data readable by anyone.
    sqlite3_stmt* stmt = nullptr;
    bool cipher = false;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        cipher = sqlite3_column_text(stmt, 0) != nullptr;
    sqlite3_finalize(stmt);
    if (!cipher) {
        sqlite3_close(db);
        throw DbError(QStringLiteral("数据库引擎不支持加密。"));
    }
    db_ = db;
    path_ = path;
    depth_ = 0;
    sqlite3_extended_result_codes(db_, 1);
    setCommandTimeout(timeoutSeconds_);
    registerJetFunctions(db_);
    // Sorts and temporary results too large for the page cache go to a temporary
    // file, not to memory: the engine is built to keep them in memory, where a
    // sorted report of millions of rows would hold all of them at once.
    // The page cache (the engine's default is 2,000 KiB) chosen by measuring the
    // forms' lists at 18,000 and 182,000 documents (bench/scale_bench).
    constexpr int PageCacheKiB = 16384;
    static const QByteArray pragmas = QByteArrayLiteral("PRAGMA cache_size = -") +
                                      QByteArray::number(PageCacheKiB) + "; PRAGMA temp_store = FILE;";
    sqlite3_exec(db_, pragmas.constData(), nullptr, nullptr, nullptr);
}

bool keyDatabase(sqlite3* db, const QString& password, QString* reason) {
    const QByteArray key = password.toUtf8();
    static const QByteArray pageSize =
        QByteArrayLiteral("PRAGMA cipher_page_size = ") + QByteArray::number(CipherPageSize);
    if (sqlite3_key(db, key.constData(), key.size()) == SQLITE_OK &&
        sqlite3_exec(db, pageSize.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (reason) *reason = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

void Connection::close() {
    for (const Cached& c : statements_) sqlite3_finalize(c.stmt);
    statements_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
}

void Connection::setCommandTimeout(int seconds) {
    timeoutSeconds_ = seconds;
    if (db_) sqlite3_busy_handler(db_, &Connection::onBusy, this);
}

// The engine's own busy time-out, with a sign to the user as the wait begins:
// short sleeps first (a lock is mostly held briefly), then a tenth of a second.
int Connection::onBusy(void* self, int attempts) {
    auto* conn = static_cast<Connection*>(self);
    if (attempts == 0) {
        conn->busySinceMs_ = nowMs();
        if (busyWaitHook()) busyWaitHook()();
    }
    const qint64 left = conn->timeoutSeconds_ * 1000LL - (nowMs() - conn->busySinceMs_);
    if (left <= 0) return 0;
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int delay = attempts < static_cast<int>(std::size(delays)) ? delays[attempts] : 100;
    sqlite3_sleep(static_cast<int>(std::min<qint64>(delay, left)));
    return 1;
}

bool Connection::lastErrorIsDamage() const {
    if (!db_) return false;
    const int code = sqlite3_errcode(db_) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

QString Connection::lastErrorText() const {
    if (!db_) return QStringLiteral("数据库未打开");
    // A damaged page shows only when it is first read; the engine's text would
    // say nothing to the shop, so it is told as what it means.
    if (lastErrorIsDamage()) return DamagedDatabaseText(path_);
    // Another workstation holding the database past the time-out is no fault.
    if (isBusy(sqlite3_errcode(db_))) return BusyDatabaseText();
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
    // The engine quotes the statement's text where it could not read it; that
    // text may hold what was typed and is never shown.
    if (reason.startsWith(QLatin1String("near ")) || reason.startsWith(QLatin1String("unrecognized token")))
        return QStringLiteral("数据库语句有误，无法执行。");
    return reason;
}

void Connection::throwError(const QString& context) const { throw DbError(lastErrorText(), context); }

QString DamagedDatabaseText(const QString& path) {
    return QStringLiteral("数据库文件“%1”已损坏，无法读取其中的数据。请退出系统，用最近的数据备份恢复数据库。")
        .arg(path);
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

sqlite3_stmt* Connection::prepare(const QString& jetSql, const QVariantList& params) const {
    if (!db_) throw DbError(QStringLiteral("数据库未打开"));
    const QByteArray& sql = translated(jetSql);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throwError(jetSql);
    }
    for (int i = 0; i < params.size(); ++i) bindValue(stmt, i + 1, params[i]);
    return stmt;
}

sqlite3_stmt* Connection::acquireStatement(const QString& sqliteSql) {
    if (!db_) throw DbError(QStringLiteral("数据库未打开"));
    Cached& cached = statements_[sqliteSql];
    if (cached.stmt && !cached.out) {
        cached.out = true;
        return cached.stmt;
    }
    const QByteArray sql = sqliteSql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        if (!cached.stmt) statements_.remove(sqliteSql);
        throwError(sqliteSql);
    }
    if (!cached.stmt) cached = {stmt, true};
    return stmt;
}

void Connection::releaseStatement(sqlite3_stmt* stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (Cached& c : statements_) {
        if (c.stmt == stmt) {
            c.out = false;
            return;
        }
    }
    sqlite3_finalize(stmt);  // a second copy made while the kept one was out
}

const QByteArray& Connection::translated(const QString& jetSql) const {
    // Bounded, since statements with typed values in their text are each new;
    // starting afresh when full keeps it simple and the common statements come back at once.
    constexpr int CacheLimit = 2000;
    auto it = translations_.constFind(jetSql);
    if (it != translations_.constEnd()) return *it;
    if (translations_.size() >= CacheLimit) translations_.clear();
    return *translations_.insert(jetSql, translateJet(jetSql).toUtf8());
}

int Connection::execute(const QString& jetSql, const QVariantList& params) {
    sqlite3_stmt* stmt = prepare(jetSql, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throwError(jetSql);
    return sqlite3_changes(db_);
}

QVariant Connection::scalar(const QString& jetSql, const QVariantList& params) {
    sqlite3_stmt* stmt = prepare(jetSql, params);
    QVariant result;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER: result = QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, 0)); break;
        case SQLITE_FLOAT: result = sqlite3_column_double(stmt, 0); break;
        case SQLITE_TEXT:
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                       sqlite3_column_bytes(stmt, 0));
            break;
        case SQLITE_BLOB:
            result = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                                sqlite3_column_bytes(stmt, 0));
            break;
        default: break;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throwError(jetSql);
    return result;
}

void Connection::executeScript(const QString& sqliteSql) {
    if (!db_) throw DbError(QStringLiteral("数据库未打开"));
    char* err = nullptr;
    if (sqlite3_exec(db_, sqliteSql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString reason = isBusy(sqlite3_errcode(db_)) ? BusyDatabaseText()
                                                            : QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DbError(reason);
    }
}

qint64 Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Connection::beginTrans() {
    if (depth_ == 0) executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    else executeScript(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

void Connection::commitTrans() {
    if (depth_ == 0) throw DbError(QStringLiteral("没有可提交的事务。"));
    if (depth_ == 1) executeScript(QStringLiteral("COMMIT"));
    else executeScript(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
    --depth_;
}

void Connection::rollbackTrans() {
    if (depth_ == 0) throw DbError(QStringLiteral("没有可回滚的事务。"));
    --depth_;
    if (depth_ == 0) {
        // A failed statement may already have ended the transaction; then there is nothing left.
        if (!sqlite3_get_autocommit(db_)) executeScript(QStringLiteral("ROLLBACK"));
    } else {
        executeScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_));
    }
}

}  // namespace platform
