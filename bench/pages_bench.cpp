// What the database page size costs a report: the delivery report summed by fabric
// over 1,000,000 fine codes (200,000 lines of 20,000 deliveries), read from a
// plain SQLite file, a SQLCipher file with SQLCipher's default 1024-byte pages
// (before) and one with the program's 4096-byte pages (after). Same schema, same
// rows, each file on its own long-lived connection as the program keeps one.
#include "bench/BenchSupport.h"

#include "platform/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The 150 groups expected in runReport follow from these counts: changing LinesPerDelivery, or
// going below 29 deliveries, changes which fabrics fall in 2025, and that check has to change with
// it.
constexpr int Deliveries = 20000;
constexpr int LinesPerDelivery = 10;
constexpr int FineCodesPerLine = 5;

// OutDate is compared as text, which orders like a calendar only because makeDatabase writes each
// date as zero-padded year, month and day.
const char* const Report =
    "SELECT mName, count(*), sum(SMNum), sum(mSum) FROM OUTReport "
    "WHERE OutDate BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY mName";

// Created on first use and kept until the process exits, because the database files inside stay
// open across all the benchmarks.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Aborts on the first error, so no benchmark is timed over a half-built database.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "?");
        std::abort();
    }
}

// A database of the program's schema and the rows above; pageSize 0 is a plain file.
sqlite3* makeDatabase(const char* name, int pageSize) {
    const QByteArray path = QFile::encodeName(folder().filePath(name));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (pageSize) {
        // SQLCipher wants the key first and the page size next, both before anything reads or
        // writes the file; after that the size can no longer take effect. The 5 is the key's
        // length in bytes, without the terminating zero.
        sqlite3_key(db, "bench", 5);
        exec(db, ("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)).constData());
    }
    QFile schema(QStringLiteral(SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly)) std::abort();
    // One transaction covers the schema and all 1,220,000 inserts; without it each insert would
    // commit by itself and the build would take far longer. The schema text must therefore hold no
    // BEGIN of its own, which would fail here and abort.
    exec(db, "BEGIN");
    exec(db, schema.readAll().constData());
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* fine = nullptr;
    // Prepared only once the schema has run, since SQLite compiles a statement against existing
    // tables. Each of the three is then reused for every row.
    sqlite3_prepare_v2(db, "INSERT INTO OUT_Stock (ID,Customer,mPNo,MakeDate,OutDate,mState) VALUES (?,?,?,?,?,'OK')",
                       -1, &head, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO OUT_StockMx (ID,RsID,mName,mSpec,mColor,GHNo,mNum,Unit,Price,mSum) "
                           "VALUES (?,?,?,'40x40','本白',?,?,'米',18.75,?)", -1, &line, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) VALUES (?,?,?,1,?,?)",
                       -1, &fine, nullptr);
    // Runs on across deliveries, so line IDs stay unique and fine codes can refer to them.
    int lineId = 0;
    for (int d = 1; d <= Deliveries; ++d) {
        // Odd deliveries fall in 2025 and even ones in 2024: d = 1 gives 2025-02-02, d = 12 gives
        // 2024-01-13. Days stop at 28, so every month yields a valid date.
        const QByteArray date = QStringLiteral("%1-%2-%3").arg(2024 + d % 2).arg(d % 12 + 1, 2, 10, QChar(u'0'))
                                    .arg(d % 28 + 1, 2, 10, QChar(u'0')).toUtf8();
        const QByteArray customer = QStringLiteral("客户%1").arg(d % 500).toUtf8();
        const QByteArray number = QStringLiteral("CK%1").arg(d, 8, 10, QChar(u'0')).toUtf8();
        sqlite3_bind_int(head, 1, d);
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a binding doesn't depend on how
        // long the byte array lives.
        sqlite3_bind_text(head, 2, customer.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 3, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 4, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 5, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(head);
        // A stepped statement has to be reset before new values can be bound for the next row.
        sqlite3_reset(head);
        for (int l = 0; l < LinesPerDelivery; ++l) {
            ++lineId;
            const QByteArray fabric = QStringLiteral("全棉布%1").arg(lineId % 300).toUtf8();
            const QByteArray dye = QStringLiteral("G%1").arg(lineId % 50).toUtf8();
            sqlite3_bind_int(line, 1, lineId);
            sqlite3_bind_int(line, 2, d);
            sqlite3_bind_text(line, 3, fabric.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, dye.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 5, 600.0);
            // 600 x the fixed price of 18.75 in the insert; change one and the other must follow.
            sqlite3_bind_double(line, 6, 11250.0);
            sqlite3_step(line);
            sqlite3_reset(line);
            for (int f = 0; f < FineCodesPerLine; ++f) {
                const double length = 118.5 + (lineId + f) % 7;
                sqlite3_bind_int(fine, 1, d);
                sqlite3_bind_int(fine, 2, lineId);
                sqlite3_bind_double(fine, 3, length);
                sqlite3_bind_double(fine, 4, length);
                sqlite3_bind_double(fine, 5, length);
                sqlite3_step(fine);
                sqlite3_reset(fine);
            }
        }
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    sqlite3_finalize(fine);
    exec(db, "COMMIT");
    // Read after COMMIT, because until then pages may still sit in SQLite's cache and the file
    // would look too small.
    std::printf("%s: %lld KB\n", name, static_cast<long long>(QFileInfo(folder().filePath(name)).size() / 1024));
    return db;
}

// Builds the file for a page size on the first request and hands back the same open connection
// afterwards. The size is the key, with 0 for the plain file; 1024 gives cipher1024.db.
sqlite3* database(int pageSize) {
    static std::map<int, sqlite3*> open;
    auto it = open.find(pageSize);
    if (it != open.end()) return it->second;
    const QByteArray name = pageSize ? "cipher" + QByteArray::number(pageSize) + ".db" : QByteArray("plain.db");
    return open[pageSize] = makeDatabase(name.constData(), pageSize);
}

// Preparing and finalizing the statement are inside the timed loop, so each iteration pays for the
// whole report. If preparing fails, stepping the null statement returns no row and the group check
// reports it.
void runReport(benchmark::State& state, int pageSize) {
    sqlite3* db = database(pageSize);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, Report, -1, &s, nullptr);
        double total = 0;
        int groups = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            total += sqlite3_column_double(s, 2);
            ++groups;
        }
        sqlite3_finalize(s);
        if (groups != 150) state.SkipWithError("wrong report");  // the fabrics of 2025's deliveries
        benchmark::DoNotOptimize(total);
    }
}

void ReportPlainSqlite(benchmark::State& state) { runReport(state, 0); }
void ReportCipher1024(benchmark::State& state) { runReport(state, 1024); }
void ReportCipherProgramPages(benchmark::State& state) { runReport(state, platform::CipherPageSize); }

}  // namespace

// The pairs in main name these functions as strings, so a rename has to be made in both places;
// the compiler won't notice a mismatch.
BENCHMARK(ReportPlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportCipher1024)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportCipherProgramPages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Each file made before any timing, so the first round is not the one that pays for it.
    for (int size : {0, 1024, platform::CipherPageSize}) database(size);
    return bench::runAndCompare(argc, argv, {{"ReportCipher1024", "ReportPlainSqlite"},
                                             {"ReportCipherProgramPages", "ReportPlainSqlite"},
                                             {"ReportCipherProgramPages", "ReportCipher1024"}});
}
