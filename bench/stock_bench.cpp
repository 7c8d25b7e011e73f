// Auditing deliveries through the stock engine against the same lookups and
// updates as prepared statements on the C API (the floor), one transaction per
// document each (500 deliveries of 10 lines), against a ledger of 450,000 stock
// rows. The two run in turns on one database in one process; each round audits
// every delivery once.
// Judged with the disk flush at each commit off on both sides (target: at most
// 1.2 times the floor); the flushed figures are printed beside them, unjudged:
// there the flush is most of both sides' time and hides the engine's own.
//
// Saving one large purchase (300 lines, 1,098 rolls) as its form hands it to
// the save, against the floor that reads the same rolls from the scratch rows
// and writes the same rows (header, lines, rolls) through prepared statements
// on the C API in one transaction. Both sides save a new document and it is
// deleted again, untimed, so every save meets the same tables. Judged with the
// flush off as above (target: at most 1.5 times the floor).
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "framework/DocumentValue.h"
#include "platform/DecimalText.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/StockPostings.h"

#include <QElapsedTimer>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

// fill() makes one stock row per combination: 1000 names × 3 specs × 5 colours × 6 lots × 5 fine
// codes. The draws there and in largePurchaseLines() repeat the array lengths as the literals 3, 5
// and 6, so a longer or shorter array needs those changed too. FineCodesPerLine indexes FineCodes
// and may not pass its length of 5.
constexpr int Names = 1000, Documents = 500, LinesPerDocument = 10, FineCodesPerLine = 3;
const char* const Specs[] = {"40S", "60S", "80S"};
const char* const Colors[] = {"红", "蓝", "白", "黑", "灰"};
const char* const Lots[] = {"G1", "G2", "G3", "G4", "G5", "G6"};
const double FineCodes[] = {40, 45, 50, 55, 60};
// Both floors write this day as literal text, and largePurchase() gives it as 2026/12/17 with its
// year and month in two further fields; change them together or the two sides save different rows.
const QDate Today(2026, 12, 17);

// Runs SQL that needs no parameters on the shared connection. Any error ends the program, so a
// BEGIN or COMMIT that failed can't be timed as if it had done its work.
void exec(const char* sql) {
    if (sqlite3_exec(Conn.handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Conn.handle()));
        std::abort();
    }
}

// The caller owns the statement and must finalize it. It can be run again and again, provided it
// is reset before new values are bound.
sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Conn.handle(), sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Conn.handle()));
        std::abort();
    }
    return s;
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so a caller may pass the bytes of a
// temporary, as fill() does with toUtf8().constData(). The length of -1 reads up to the closing
// zero, so the text must have one.
void bindText(sqlite3_stmt* s, int i, const char* text) { sqlite3_bind_text(s, i, text, -1, SQLITE_TRANSIENT); }

// The scratch database, opened once for every benchmark of this program.
void openDatabase() {
    // fill() and LargePurchaseSave both come here, whichever is run first; the flag lets the later
    // one go on with the database the earlier one opened.
    static bool open = false;
    if (open) return;
    bench::openScratchDatabase();
    open = true;
}

// Writes stock and deliveries in one transaction, as a commit for each of the 450,000 inserts
// would take far longer. audits() addresses the deliveries by the IDs 1 to 500, so OUT_Stock must
// not have been used before this runs.
void fill() {
    openDatabase();
    exec("BEGIN");
    // Each row starts with 1,000,000 pieces because the audits take stock and nothing puts it
    // back. One turn takes 500 × 10 × 3 = 15,000 pieces; nine rounds and three rounds of two turns
    // make 24 turns, or 360,000 pieces. Even if one row met them all it would not run out, which
    // would abort the floor.
    sqlite3_stmt* stock = prepare(
        "Insert into SH_Stock (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, Unit, Price, "
        "InUnit, mNum) values ('棉类', ?, ?, ?, 150, '133x72', '棉100%', ?, ?, 1000000, '米', 10, '码', ?)");
    for (int n = 0; n < Names; ++n)
        for (const char* spec : Specs)
            for (const char* color : Colors)
                for (const char* lot : Lots)
                    for (double fineCode : FineCodes) {
                        // The number is padded to four digits, so 7 gives 布0007. The delivery
                        // lines below build their names the same way, and the lookup by name finds
                        // nothing if the two differ.
                        const QByteArray name = QStringLiteral("布%1").arg(n, 4, 10, QChar('0')).toUtf8();
                        bindText(stock, 1, name.constData());
                        bindText(stock, 2, spec);
                        bindText(stock, 3, color);
                        bindText(stock, 4, lot);
                        sqlite3_bind_double(stock, 5, fineCode);
                        // The quantity is pieces times fine code, 1,000,000 × 40 = 40,000,000 for
                        // the first. The floor's audit keeps the same product when it rewrites the
                        // row.
                        sqlite3_bind_double(stock, 6, 1000000 * fineCode);
                        sqlite3_step(stock);
                        sqlite3_reset(stock);
                    }
    sqlite3_finalize(stock);
    // The fixed seed gives the same deliveries in every run, so figures from different runs rest
    // on the same work.
    std::mt19937 random(1);
    sqlite3_stmt* head = prepare("Insert into OUT_Stock (mPNo, mState) values (?, 'IN')");
    sqlite3_stmt* line = prepare(
        "Insert into OUT_StockMx (RsID, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit, InUnit, Price, inPrice, "
        "mNum) values (?, ?, ?, ?, 150, '133x72', '棉100%', ?, '米', '码', 18, 10, ?)");
    sqlite3_stmt* fine = prepare("Insert into Out_StockMxSM (RsID, RsMxID, SMNum, nNum, SMSum) values (?, ?, ?, 1, ?)");
    for (int d = 1; d <= Documents; ++d) {
        bindText(head, 1, QStringLiteral("TK%1").arg(d).toUtf8().constData());
        sqlite3_step(head);
        sqlite3_reset(head);
        // Must be read before the first line is inserted, since each insert on this connection
        // replaces the last row ID. The line's own ID below is taken before its fine rows for the
        // same reason.
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(Conn.handle());
        for (int l = 0; l < LinesPerDocument; ++l) {
            // Two lines of one delivery can draw the same goods. Their audits then meet the same
            // stock row, and the second must see what the first left.
            const QByteArray name = QStringLiteral("布%1").arg(random() % Names, 4, 10, QChar('0')).toUtf8();
            sqlite3_bind_int64(line, 1, doc);
            bindText(line, 2, name.constData());
            bindText(line, 3, Specs[random() % 3]);
            bindText(line, 4, Colors[random() % 5]);
            bindText(line, 5, Lots[random() % 6]);
            // 40 + 45 + 50 = 135, the sum of the three fine rows written below with one piece
            // each. It names the three codes outright, so it has to change along with
            // FineCodesPerLine.
            sqlite3_bind_double(line, 6, FineCodes[0] + FineCodes[1] + FineCodes[2]);
            sqlite3_step(line);
            sqlite3_reset(line);
            const sqlite3_int64 lineId = sqlite3_last_insert_rowid(Conn.handle());
            for (int f = 0; f < FineCodesPerLine; ++f) {
                sqlite3_bind_int64(fine, 1, doc);
                sqlite3_bind_int64(fine, 2, lineId);
                sqlite3_bind_double(fine, 3, FineCodes[f]);
                sqlite3_bind_double(fine, 4, FineCodes[f]);
                sqlite3_step(fine);
                sqlite3_reset(fine);
            }
        }
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    sqlite3_finalize(fine);
    exec("COMMIT");
}

// The floor: the engine's statements, prepared once for the whole run, driven
// straight through the C API.
struct Floor {
    sqlite3_stmt* state = prepare("Select mState From OUT_Stock Where ID=?");
    // The test for 'IN' sits inside the update itself, so a delivery that is already audited
    // changes no row, and audit() sees that from the change count.
    sqlite3_stmt* guard = prepare("Update OUT_Stock Set mState='AO', ApplyMan=?, ApplyDate=? Where ID=? and mState='IN'");
    sqlite3_stmt* lines = prepare("Select ID, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit From OUT_StockMx "
                                  "Where RsID=? Order by ID");
    sqlite3_stmt* fines = prepare("Select SMNum, nNum, SMSum From Out_StockMxSM Where RsMxID=? Order by ID");
    // Of several rows with the same goods the one with the lowest ID is taken. The parameters
    // stand in another order than the columns read by `lines`; audit() maps one to the other.
    sqlite3_stmt* find = prepare("Select ID, SMNum, nNum, mNum From SH_Stock Where mName=? and mSpec=? and mWide=? "
                                 "and MDNo=? and CFNo=? and mColor=? and GHNo=? and SMNum=? Order by ID Limit 1");
    sqlite3_stmt* update = prepare("Update SH_Stock Set Unit=?, nNum=?, mNum=?, LastOutDate=? Where ID=?");
    // Removes rows whose quantity is zero to three decimals. The rows of fill() stay far above
    // that, so nothing is deleted here, but the search for such rows is part of the floor's time.
    sqlite3_stmt* cleanUp = prepare("Delete From SH_Stock Where mNum>-0.0005 and mNum<0.0005");
    // The struct owns its statements. A copy would finalize the same handles a second time, so it
    // is handed on by reference, as the lambda in audits() does.
    ~Floor() {
        for (sqlite3_stmt* s : {state, guard, lines, fines, find, update, cleanUp}) sqlite3_finalize(s);
    }
    // Steps to the end, throwing any rows away, then resets so that the statement can be bound
    // again.
    static void done(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    // Audits one delivery: the guard marks it, then each fine row of each line finds its stock
    // row, takes its pieces off and writes the row back. The delivery must be in state 'IN', and
    // the stock must exist and suffice, or the program aborts. The reads of lines and of fine rows
    // are open at the same time, which is why they are separate statements.
    void audit(sqlite3_int64 doc) {
        // IMMEDIATE takes the write lock at the start instead of at the first update, so the reads
        // and writes that follow form one unit.
        exec("BEGIN IMMEDIATE");
        sqlite3_bind_int64(state, 1, doc);
        // The value read is not looked at; the guard below decides whether the delivery may be
        // audited. The step still belongs to the floor's time.
        sqlite3_step(state);
        sqlite3_reset(state);
        bindText(guard, 1, "BENCH");
        bindText(guard, 2, "2026-12-17");
        sqlite3_bind_int64(guard, 3, doc);
        done(guard);
        // Exactly one changed row means the delivery was pending and is now marked. Zero means
        // that it was missing or already audited.
        if (sqlite3_changes(Conn.handle()) != 1) std::abort();
        sqlite3_bind_int64(lines, 1, doc);
        while (sqlite3_step(lines) == SQLITE_ROW) {
            sqlite3_bind_int64(fines, 1, sqlite3_column_int64(lines, 0));
            while (sqlite3_step(fines) == SQLITE_ROW) {
                for (int c = 1; c <= 7; ++c) {
                    // The lookup wants name, spec, width, MDNo, CFNo, colour, lot, while the line
                    // gives colour before width. So parameter 4 takes column 5, parameter 5 column
                    // 6 and parameter 6 column 3; 1, 2 and 7 match. Parameter 3, the width, is
                    // bound apart from column 4, as a number.
                    const int from = c == 4 ? 5 : c == 5 ? 6 : c == 6 ? 3 : c;  // key order of the lookup
                    if (c == 3) sqlite3_bind_double(find, 3, sqlite3_column_double(lines, 4));
                    else sqlite3_bind_text(find, c, reinterpret_cast<const char*>(sqlite3_column_text(lines, from)),
                                           -1, SQLITE_TRANSIENT);
                }
                sqlite3_bind_double(find, 8, sqlite3_column_double(fines, 0));
                if (sqlite3_step(find) != SQLITE_ROW) std::abort();
                // Rounding to three decimals keeps binary remainders from building up over many
                // subtractions. A first audit of a row leaves 1,000,000 - 1 = 999,999.
                const double left = platform::roundHalfAway(sqlite3_column_double(find, 2) - sqlite3_column_double(fines, 1), 3);
                if (left < 0) std::abort();
                bindText(update, 1, reinterpret_cast<const char*>(sqlite3_column_text(lines, 8)));
                sqlite3_bind_double(update, 2, left);
                // The quantity is worked out anew from the pieces left, 999,999 × 40 = 39,999,960,
                // so the two fields can't drift apart.
                sqlite3_bind_double(update, 3, platform::roundHalfAway(left * sqlite3_column_double(find, 1), 3));
                bindText(update, 4, "2026-12-17");
                sqlite3_bind_int64(update, 5, sqlite3_column_int64(find, 0));
                // Comes after the last read of a found column, as those values are gone once the
                // statement is reset, and before the update, so that no read is open on the row
                // being changed.
                sqlite3_reset(find);
                done(update);
            }
            sqlite3_reset(fines);
        }
        sqlite3_reset(lines);
        done(cleanUp);
        exec("COMMIT");
    }
};

// Takes a copy because it sorts, and the caller's round order must stay. The list must not be
// empty. Of nine values it gives the fifth, of an even number the mean of the middle two.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each side's seconds in each round, and their ratio per round (sorted).
struct Turns {
    // Only `ratio` ends up sorted; the other two stay in round order, so after inTurns() an index
    // into `ratio` no longer names the same round in them.
    std::vector<double> engine, floor, ratio;
};
// Rounds in which the engine and the floor take a turn each; which goes first
// alternates, so neither always finds the cache the other warmed. `turn` runs
// one side's turn and gives its seconds.
Turns inTurns(int rounds, const std::function<double(bool ours)>& turn) {
    Turns t;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            // In round 0 the engine goes first, in round 1 the floor, and so on in turn.
            const bool ours = (k == 0) == (round % 2 == 0);
            (ours ? t.engine : t.floor).push_back(turn(ours));
        }
        // Divides two turns taken next to each other, so a slow spell of the machine weighs on
        // both and largely cancels out. It has to be done per round, before the sort below.
        t.ratio.push_back(t.engine.back() / t.floor.back());
    }
    // The callers print the first and last entries as the lowest and highest ratio.
    std::sort(t.ratio.begin(), t.ratio.end());
    return t;
}

// Rounds of auditing every delivery by both sides, flushing each commit to disk
// or not (the same for both sides).
void audits(benchmark::State& state, bool flush) {
    // Both audit benchmarks work on the same rows; a second fill would double the stock and add
    // deliveries that the loop below never reaches.
    static bool filled = false;
    if (!filled) {
        fill();
        filled = true;
    }
    // The setting belongs to the connection and stays until changed, so each benchmark sets its
    // own. SQLite doesn't allow the change inside a transaction, so it has to follow the commit in
    // fill().
    exec(flush ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Made before any timer starts, so preparing the floor's statements is not counted.
        Floor raw;
        const Turns t = inTurns(rounds, [&raw](bool ours) {
            // Makes every delivery pending again before the clock starts; without it the floor's
            // guard would change no row from the second turn on and abort. The stock taken is not
            // given back.
            exec("Update OUT_Stock Set mState='IN', ApplyMan=Null, ApplyDate=Null");
            QElapsedTimer timer;
            timer.start();
            for (sqlite3_int64 doc = 1; doc <= Documents; ++doc) {
                if (ours) {
                    if (!stock::PostStockOut(Conn, doc, Today, {false, false}, "BENCH").done()) std::abort();
                } else {
                    raw.audit(doc);
                }
            }
            return timer.nsecsElapsed() / 1e9;
        });
        state.counters["engine_s"] = median(t.engine);
        state.counters["floor_s"] = median(t.floor);
        state.counters["ratio_median"] = median(t.ratio);
        std::printf("%s, %d rounds: engine median %.3f s, floor median %.3f s, ratio median %.3f (%.3f-%.3f)\n",
                    flush ? "flushing each commit" : "no flushing", rounds, median(t.engine), median(t.floor),
                    median(t.ratio), t.ratio.front(), t.ratio.back());
        if (flush) continue;
        bench::judge("median engine / floor, no flushing", median(t.ratio), 1.2);
    }
}

void DeliveryAuditsNoFlush(benchmark::State& state) { audits(state, false); }
void DeliveryAuditsFlushed(benchmark::State& state) { audits(state, true); }

// ---- saving one large purchase ----------------------------------------------

constexpr int SavedLines = 300, RollsOfFourUpTo = 198;  // 198 lines of 4 rolls, 102 of 3: 1,098 rolls
// Ties the rolls to the purchase: the scratch rows, the document value and the floor's query all
// use it. With a different tag on one side, that side would find no rolls.
const char* const Tag = "BENCH";

// largePurchaseLines() fills the first five members by position, so their order matters. Pieces,
// quantity and amount start at zero and are summed up from the rolls; the rest is the same on each
// line.
struct SavedLine {
    QString code, name, spec, color, lot;
    double pieces = 0, quantity = 0, price = 12.5, amount = 0;
    double width = 150;
    QString density = QStringLiteral("133x72"), composition = QStringLiteral("棉100%"), unit = QStringLiteral("米"),
            pricingUnit = QStringLiteral("米");
};

// The purchase's lines, and its rolls put into the scratch rows as the form
// puts them while they are typed.
std::vector<SavedLine> largePurchaseLines() {
    // Without this, rolls left from an earlier call would be read along with the new ones and
    // swell the document.
    exec("Delete From IN_StockMxSMTemp");
    sqlite3_stmt* roll = prepare("Insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum, SMWSum) "
                                 "values (?, ?, ?, ?, ?, ?)");
    std::vector<SavedLine> lines;
    for (int l = 0; l < SavedLines; ++l) {
        SavedLine line{QStringLiteral("A%1").arg(l + 1), QStringLiteral("布%1").arg(l % Names, 4, 10, QChar('0')),
                       QString::fromUtf8(Specs[l % 3]), QString::fromUtf8(Colors[l % 5]), QString::fromUtf8(Lots[l % 6])};
        const QByteArray code = line.code.toUtf8();
        for (int r = 0; r < (l < RollsOfFourUpTo ? 4 : 3); ++r) {
            // The first line gets lengths 40, 45, 50, 55 with 1, 2, 3, 1 pieces: 7 pieces and 40 +
            // 90 + 150 + 55 = 335 in quantity, so its amount is 335 × 12.5 = 4187.50.
            const double length = FineCodes[(l + r) % 5], pieces = r % 3 + 1;
            bindText(roll, 1, Tag);
            bindText(roll, 2, code.constData());
            sqlite3_bind_double(roll, 3, length);
            sqlite3_bind_double(roll, 4, pieces);
            sqlite3_bind_double(roll, 5, length * pieces);
            sqlite3_bind_double(roll, 6, length * pieces);
            if (sqlite3_step(roll) != SQLITE_DONE) std::abort();
            sqlite3_reset(roll);
            line.pieces += pieces;
            line.quantity += length * pieces;
        }
        line.amount = platform::roundHalfAway(line.quantity * line.price, 2);
        lines.push_back(line);
    }
    sqlite3_finalize(roll);
    return lines;
}

// Fixed notation, so a large total never turns into an exponent; 12.5 becomes 12.500.
QString number(double value) { return QString::number(value, 'f', 3); }

// The value the purchase form gives the save for those lines.
framework::DocumentValue largePurchase(const std::vector<SavedLine>& lines) {
    framework::DocumentValue v;
    double total = 0;
    for (const SavedLine& l : lines) total += l.amount;
    v.header = {{"mPNo", "单号:", iTDB::TextValue, false, ""},
                {"Supplier", "供应商:", iTDB::TextValue, true, "华纺"},
                {"MakeMan", "制单人:", iTDB::TextValue, false, "BENCH"},
                {"MakeDate", "制单日期:", iTDB::DateValue, false, "2026/12/17"},
                {"mState", "状态:", iTDB::TextValue, false, "IN"},
                {"Remark", "备注:", iTDB::TextValue, false, "大单"},
                {"mTotal", "总金额:", iTDB::NumberValue, false, number(total)},
                {"YDSort", "", iTDB::TextValue, false, "2026"},
                {"MDSort", "", iTDB::TextValue, false, "12"}};
    int row = 0;
    for (const SavedLine& l : lines) {
        framework::DocumentLine line;
        line.row = ++row;
        line.cells = {{"MxCode", u'c', "", l.code},       {"mName", u'c', "品名", l.name},
                      {"mSpec", u'c', "规格", l.spec},      {"mColor", u'c', "颜色", l.color},
                      {"mWide", u'n', "幅宽", number(l.width)}, {"MDNo", u'c', "密度", l.density},
                      {"CFNo", u'c', "成份", l.composition}, {"GHNo", u'c', "缸号", l.lot},
                      {"TotalSM", u'n', "总件数", number(l.pieces)}, {"mNum", u'n', "总数量", number(l.quantity)},
                      {"Unit", u'c', "单位", l.unit},       {"InNum", u'n', "计价数量", number(l.quantity)},
                      {"InUnit", u'c', "计价单位", l.pricingUnit}, {"Price", u'n', "单价", number(l.price)},
                      {"mSum", u'n', "金额", number(l.amount)}};
        v.lines.append(line);
    }
    // The value itself holds no rolls; this tag is its only link to them, so the scratch rows must
    // still be there when it is saved.
    v.scratchTag = QString::fromLatin1(Tag);
    return v;
}

// The floor: the same rows written by statements prepared once, in one
// transaction, every value of a line bound as the document gives it.
struct SaveFloor {
    sqlite3_stmt* rolls = prepare("Select MxCode, SMNum, nNum, SMWSum From IN_StockMxSMTemp Where UserID=? Order by ID");
    sqlite3_stmt* head = prepare("Insert into IN_Stock (mPNo, Supplier, MakeMan, MakeDate, mState, Remark, mTotal, "
                                 "YDSort, MDSort, EditStamp) values (?, '华纺', 'BENCH', '2026-12-17', 'IN', '大单', ?, "
                                 "'2026', '12', 1)");
    sqlite3_stmt* line = prepare("Insert into IN_StockMx (RsID, MxCode, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, "
                                 "TotalSM, mNum, Unit, InNum, InUnit, Price, mSum) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* roll = prepare("Insert into IN_StockMxSM (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum, IsUp) "
                                 "values (?, ?, ?, ?, ?, ?, -1)");
    ~SaveFloor() {
        for (sqlite3_stmt* s : {rolls, head, line, roll}) sqlite3_finalize(s);
    }
    // For statements that return no rows. Anything but SQLITE_DONE, such as a broken constraint,
    // ends the program.
    static void run(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
    }
    // The copy made by SQLITE_TRANSIENT is needed here, as the converted bytes are freed when the
    // function returns.
    static void bind(sqlite3_stmt* s, int i, const QString& text) {
        const QByteArray b = text.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    // Writes header, lines, then rolls, because each step needs the row IDs of the one before.
    // Returns the header's ID so that deleteSaved() can remove the document.
    sqlite3_int64 save(const std::vector<SavedLine>& lines) {
        exec("BEGIN IMMEDIATE");
        double total = 0;
        for (const SavedLine& l : lines) total += l.amount;
        bind(head, 1, QStringLiteral("RK261217001"));
        // Each amount is already rounded, but a sum of doubles can still carry a tiny remainder.
        sqlite3_bind_double(head, 2, platform::roundHalfAway(total, 2));
        run(head);
        const sqlite3_int64 doc = sqlite3_last_insert_rowid(Conn.handle());
        std::map<QString, sqlite3_int64> ids;
        for (const SavedLine& l : lines) {
            sqlite3_bind_int64(line, 1, doc);
            bind(line, 2, l.code);
            bind(line, 3, l.name);
            bind(line, 4, l.spec);
            bind(line, 5, l.color);
            sqlite3_bind_double(line, 6, l.width);
            bind(line, 7, l.density);
            bind(line, 8, l.composition);
            bind(line, 9, l.lot);
            sqlite3_bind_double(line, 10, l.pieces);
            sqlite3_bind_double(line, 11, l.quantity);
            bind(line, 12, l.unit);
            sqlite3_bind_double(line, 13, l.quantity);
            bind(line, 14, l.pricingUnit);
            sqlite3_bind_double(line, 15, l.price);
            sqlite3_bind_double(line, 16, l.amount);
            run(line);
            // Keyed by the upper-case code, as the rolls look it up below, so case makes no
            // difference. Codes must be unique apart from case, or the later line would take the
            // rolls of both; A1 to A300 are.
            ids[l.code.toUpper()] = sqlite3_last_insert_rowid(Conn.handle());
        }
        bindText(rolls, 1, Tag);
        while (sqlite3_step(rolls) == SQLITE_ROW) {
            const QString code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rolls, 0)));
            const double length = sqlite3_column_double(rolls, 1), pieces = sqlite3_column_double(rolls, 2);
            sqlite3_bind_int64(roll, 1, doc);
            // at() throws when a roll's code belongs to no line, so a stray scratch row stops the
            // run instead of being saved under a wrong line.
            sqlite3_bind_int64(roll, 2, ids.at(code.toUpper()));
            sqlite3_bind_double(roll, 3, length);
            sqlite3_bind_double(roll, 4, pieces);
            sqlite3_bind_double(roll, 5, platform::roundHalfAway(length * pieces, 3));
            sqlite3_bind_double(roll, 6, sqlite3_column_double(rolls, 3));
            run(roll);
        }
        sqlite3_reset(rolls);
        exec("COMMIT");
        return doc;
    }
};

// Rolls and lines go before the header they refer to. Besides keeping the tables the same size,
// this frees the number RK261217001, which the floor writes at each save.
void deleteSaved(sqlite3_int64 doc) {
    for (const char* sql : {"Delete From IN_StockMxSM Where RsID=?", "Delete From IN_StockMx Where RsID=?",
                            "Delete From IN_Stock Where ID=?"}) {
        sqlite3_stmt* s = prepare(sql);
        sqlite3_bind_int64(s, 1, doc);
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_finalize(s);
    }
}

// Rounds of SavesPerTurn saves by each side, in turns.
void LargePurchaseSave(benchmark::State& state) {
    constexpr int SavesPerTurn = 3;
    openDatabase();
    exec("PRAGMA synchronous=OFF");
    // Built once for both sides and outside the timing, so neither pays for making up the
    // document.
    const std::vector<SavedLine> lines = largePurchaseLines();
    const framework::DocumentValue value = largePurchase(lines);
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SaveFloor raw;
        const Turns t = inTurns(rounds, [&](bool ours) {
            double seconds = 0;
            for (int n = 0; n < SavesPerTurn; ++n) {
                QElapsedTimer timer;
                timer.start();
                sqlite3_int64 doc = 0;
                if (ours) {
                    const stock::SaveResult r =
                        stock::SaveDocument(Conn, stock::Spec(stock::DocKind::Purchase), value, Today);
                    if (!r.done()) {
                        std::fprintf(stderr, "%s\n", qPrintable(r.message));
                        std::abort();
                    }
                    doc = r.id;
                } else {
                    doc = raw.save(lines);
                }
                // The clock is read before the delete on the next line, which keeps the clean-up
                // out of the sum.
                seconds += timer.nsecsElapsed() / 1e9;
                deleteSaved(doc);
            }
            return seconds / SavesPerTurn;
        });
        state.counters["engine_ms"] = median(t.engine) * 1e3;
        state.counters["floor_ms"] = median(t.floor) * 1e3;
        state.counters["ratio_median"] = median(t.ratio);
        std::printf("large purchase save (%d lines, 1098 rolls), %d rounds: engine median %.1f ms, floor median "
                    "%.1f ms, ratio median %.3f (%.3f-%.3f); %s\n",
                    SavedLines, rounds, median(t.engine) * 1e3, median(t.floor) * 1e3, median(t.ratio),
                    t.ratio.front(), t.ratio.back(), bench::loadLine().c_str());
        bench::judge("median large purchase save / floor, no flushing", median(t.ratio), 1.5);
    }
}

}  // namespace

// Each benchmark runs its rounds inside one repetition.
BENCHMARK(DeliveryAuditsNoFlush)->Arg(9)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
// Arg is the number of rounds that the benchmark reads from state.range(0). With an odd number,
// the median is the result of a real round and not a mean of two.
BENCHMARK(DeliveryAuditsFlushed)->Arg(3)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(LargePurchaseSave)->Arg(9)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { return bench::runAndCompare(argc, argv, {}); }
