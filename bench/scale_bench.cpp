// A decade of a shop's data at three sizes, each operation timed as the user waits
// for it and measured by the peak memory of its own process:
//  - report: the delivery report's 细码报表 mode over all dates, run through the
//    form's own button (up to 3,650,000 fine codes: 50 deliveries a day of 4 lines
//    of 5 fine codes); floor: the same statement stepped through the C API.
//  - statistics: the stock statistics form loading every ledger row (up to
//    1,350,000); floor: its statement stepped.
//  - purchase form: opening the purchase form on up to 365,000 documents; floor:
//    the queries it runs to open, stepped.
//  - forms: opening each report form and each document form's tree at 18,200 and
//    182,000 documents of each kind; the time at the larger is judged against the
//    smaller (ten times the data, at most 12 times the time).
// Each measurement runs in a child process of its own (this program again), on a
// database file built beforehand by another child, so its peak memory is the
// operation's alone; small and large runs alternate, three rounds by default.
// Judged: a loaded report or statistics row costs at most 300 bytes of peak
// memory ((peak at the largest - peak at the smallest) / added rows), the
// operation at the largest size takes at most 1.2 times its floor, and the forms
// open within 12 times. The engine's own caches (its page cache and the memory a
// sort holds before it spills to a file) are bounded, yet fill only past some
// hundred thousand rows: the largest default size lies beyond that, so a bounded
// cache is not mistaken for a cost per row (the floor's own growth per row is
// printed beside ours). Options: --sizes=0.01,0.1,0.3 (parts of a decade; the
// default keeps the run to a few minutes, --sizes=0.01,0.1,1 reaches the decade),
// --rounds=3, --cases=report,statistics,purchase,forms, --cache-kb=N (forms only:
// an engine page cache to try instead of the program's own).
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/clsTBar.h"
#include "platform/Connection.h"
#include "platform/JetSql.h"
#include "reports/ReportModes.h"
#include "reports/ReportRun.h"
#include "shell/MDIMain.h"
#include "stock/FrmSHStock.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Decade-sized counts of each case.
constexpr double DecadeFineCodes = 3650000, DecadeLedgerRows = 1350000, DecadeDocuments = 365000;
constexpr int FormsSmall = 18200, FormsLarge = 182000;
constexpr int LinesPerDoc = bench::FineCodeLinesPerDoc;

// ---------------------------------------------------------------- building

void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(Conn.handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        std::exit(2);
    }
}

sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Conn.handle(), sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(Conn.handle()));
        std::exit(2);
    }
    return s;
}

void text(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void step(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(Conn.handle()));
        std::exit(2);
    }
    sqlite3_reset(s);
}

// `rows` ledger rows: 15 groups of fabric, spec and colour per name, 30 lots and
// fine codes in each.
void buildLedger(int rows) {
    sqlite3_stmt* s = prepare("insert into SH_Stock (mSort,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,"
                              "Price,InUnit,mNum,LastInDate,LastOutDate) values (?,?,?,?,150,'133x72','棉100%',?,?,"
                              "?,'米',10,'码',?,?,?)");
    const char* const specs[] = {"40S", "60S", "80S"};
    const char* const colors[] = {"红", "蓝", "白", "黑", "灰"};
    for (int i = 0; i < rows; ++i) {
        const int name = i / 450, group = i / 30 % 15, lot = i % 30;
        text(s, 1, QString("类别%1").arg(name % 40));
        text(s, 2, QString("布%1").arg(name, 5, 10, QChar('0')));
        text(s, 3, QString::fromUtf8(specs[group / 5]));
        text(s, 4, QString::fromUtf8(colors[group % 5]));
        text(s, 5, QString("G%1").arg(lot / 5 + 1));
        const double fineCode = 40 + lot % 5 * 5;
        sqlite3_bind_double(s, 6, fineCode);
        sqlite3_bind_double(s, 7, 20 + i % 17);
        sqlite3_bind_double(s, 8, fineCode * (20 + i % 17));
        text(s, 9, QDate(2016, 1, 1).addDays(i % 3650).toString("yyyy-MM-dd"));
        text(s, 10, QDate(2016, 1, 1).addDays(i % 3000 + 300).toString("yyyy-MM-dd"));
        step(s);
    }
    sqlite3_finalize(s);
}

// `count` documents of a kind with `lines` lines of one fine code each, two of
// three audited; `table` IN_Stock or OUT_Stock.
void buildDocuments(bool delivery, int count, int lines) {
    const QString head = delivery ? "OUT_Stock" : "IN_Stock", party = delivery ? "Customer" : "Supplier";
    const QString mx = delivery ? "OUT_StockMx" : "IN_StockMx", fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
    const QString dateColumn = delivery ? "OutDate" : "AuditingDate";
    sqlite3_stmt* h = prepare(QString("insert into %1 (ID,mPNo,%2,MakeMan,MakeDate,%3,mState,YDSort,MDSort,mTotal) "
                                      "values (?,?,?,'ADMIN',?,?,?,?,?,1875)")
                                  .arg(head, party, dateColumn)
                                  .toUtf8()
                                  .constData());
    sqlite3_stmt* l = prepare(QString("insert into %1 (ID,RsID,MxCode,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,"
                                      "mNum,Unit,InUnit,Price,mSum) values (?,?,?,?,'40S','红',150,'133x72','棉100%',"
                                      "'G1',1,150,'米','米',12.5,1875)")
                                  .arg(mx)
                                  .toUtf8()
                                  .constData());
    sqlite3_stmt* f = prepare(QString("insert into %1 (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (?,?,50,3,150,150)")
                                  .arg(fine)
                                  .toUtf8()
                                  .constData());
    qint64 lineId = 0;
    for (int d = 1; d <= count; ++d) {
        const QDate made = QDate(2016, 1, 1).addDays(d * 3650LL / count);
        sqlite3_bind_int(h, 1, d);
        text(h, 2, QString("%1%2").arg(delivery ? "TK" : "RK").arg(d, 8, 10, QChar('0')));
        text(h, 3, QString("客商%1").arg(d % 300, 3, 10, QChar('0')));
        text(h, 4, made.toString("yyyy-MM-dd"));
        text(h, 5, made.toString("yyyy-MM-dd"));
        text(h, 6, d % 3 ? (d % 5 ? "AO" : "DO") : "IN");
        text(h, 7, made.toString("yyyy"));
        text(h, 8, made.toString("MM"));
        step(h);
        for (int n = 1; n <= lines; ++n) {
            ++lineId;
            sqlite3_bind_int64(l, 1, lineId);
            sqlite3_bind_int(l, 2, d);
            text(l, 3, QString("A%1").arg(n));
            text(l, 4, QString("全棉布%1").arg((d + n) % 300));
            step(l);
            sqlite3_bind_int(f, 1, d);
            sqlite3_bind_int64(f, 2, lineId);
            step(f);
        }
    }
    for (sqlite3_stmt* s : {h, l, f}) sqlite3_finalize(s);
}

// Payments and receipts: `count` of each.
void buildSettlements(int count) {
    sqlite3_stmt* p = prepare("insert into MM_PayAccount (PayCode,Supplier,MakeDate,mState,YDSort,MDSort) "
                              "values (?,?,?,?,?,?)");
    sqlite3_stmt* r = prepare("insert into MM_RecAccount (RecCode,CusName,MakeDate,mState,YDSort,MDSort) "
                              "values (?,?,?,?,?,?)");
    for (int d = 1; d <= count; ++d) {
        const QDate made = QDate(2016, 1, 1).addDays(d * 3650LL / count);
        for (sqlite3_stmt* s : {p, r}) {
            text(s, 1, QString("%1%2").arg(s == p ? "FK" : "SK").arg(d, 8, 10, QChar('0')));
            text(s, 2, QString("客商%1").arg(d % 300, 3, 10, QChar('0')));
            text(s, 3, made.toString("yyyy-MM-dd"));
            text(s, 4, d % 4 ? "AO" : "IN");
            text(s, 5, made.toString("yyyy"));
            text(s, 6, made.toString("MM"));
            step(s);
        }
    }
    sqlite3_finalize(p);
    sqlite3_finalize(r);
}

// ---------------------------------------------------------------- child side

// Points the program at the database file in `folder` (built there before) and opens it.
void openShop(const QString& folder) {
    AppPath = folder;
    IniFile = QDir(folder).filePath("QuorvinMateral.ini");
    DBPath = folder;
    if (!ModStart::OpenConn()) std::exit(2);
    CurUserQx = Module1::AllQxString();
    CurUserID = "BENCH001";
    CurUserName = "ADMIN";
    CurUserNo = "001";
    Module1::LoadSysSet();
}

int buildCase(const QString& which, int size, const QString& folder) {
    QFile::remove(QDir(folder).filePath(ModStart::DatabaseFileName));
    QFile::copy(QStringLiteral(TEMPLATE_DB), QDir(folder).filePath(ModStart::DatabaseFileName));
    QFile(QDir(folder).filePath(ModStart::DatabaseFileName))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openShop(folder);
    exec("PRAGMA synchronous=OFF");
    exec("BEGIN");
    if (which == "report")
        bench::fillFineCodeDeliveries(
            QDate(2016, 1, 1),
            size / (bench::FineCodeDocsPerDay * bench::FineCodeLinesPerDoc * bench::FineCodesPerLine));
    else if (which == "statistics") buildLedger(size);
    else if (which == "purchase") buildDocuments(false, size, LinesPerDoc);
    else {
        buildDocuments(false, size, 2);
        buildDocuments(true, size, 2);
        buildSettlements(size / 4);
    }
    exec("COMMIT");
    exec("ANALYZE");
    Conn.close();
    return 0;
}

// Steps a statement to its end reading every value, texts as strings.
int stepAll(const QString& jetSql) {
    sqlite3_stmt* s = Conn.prepare(jetSql);
    const int columns = sqlite3_column_count(s);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
            case SQLITE_TEXT: {
                QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                              sqlite3_column_bytes(s, c));
                benchmark::DoNotOptimize(t);
                break;
            }
            default: break;
            }
        }
    }
    sqlite3_finalize(s);
    return rows;
}

QString fineReportQuery() {
    const ReportModes::Mode& m = *ReportModes::DeliveryReport().mode(QStringLiteral("细码报表"));
    // Every date and every party: a condition with no values to bind.
    return ReportModes::Query(m, ReportModes::MakeCondition(m, ReportModes::Filter{}).sql);
}

const char* const PurchaseOpenQueries[] = {
    "Select Distinct YDSort,MDSort,Supplier From IN_Stock", "Select SpName From BS_Supplier order by SpName",
    "Select * from IN_Stock Where id=0", "Select * from IN_StockMx Where id=0",
    "Select * from sysMenu Where FormName='FrmINStock'"};

QWidget* createForm(const char* menuId) {
    for (const MDIMain::MenuForm& f : MDIMain::MenuForms())
        if (std::strcmp(f.id, menuId) == 0 && f.create) return f.create();
    std::fprintf(stderr, "no form for %s\n", menuId);
    std::exit(2);
}

// Shows a form and waits until its first screen is drawn.
void showAndDraw(QWidget& form) {
    form.resize(1280, 760);
    form.show();
    QCoreApplication::processEvents();
    QPixmap screen = form.grab();
    benchmark::DoNotOptimize(screen);
}

void pressButton(QWidget& form, const char* key) {
    for (QAction* a : form.findChildren<QAction*>())
        if (clsTBar::ButtonKey(a) == QLatin1String(key)) {
            a->trigger();
            return;
        }
    std::fprintf(stderr, "no button %s\n", key);
    std::exit(2);
}

// The report or statistics operation (or, raw, its statement), once; prints
// "seconds rows".
int runCase(const QString& which, bool raw, const QString& folder) {
    openShop(folder);
    QElapsedTimer clock;
    int rows = 0;
    double seconds = 0;
    if (which == "report" && raw) {
        const QString sql = fineReportQuery();
        clock.start();
        rows = stepAll(sql);
        seconds = clock.nsecsElapsed() / 1e9;
    } else if (which == "report") {
        std::unique_ptr<QWidget> form(createForm("m4s2"));
        showAndDraw(*form);
        form->findChild<QComboBox*>("Combo2")->setCurrentText(QStringLiteral("细码报表"));
        form->findChild<QDateEdit*>("DFind")->setDate(QDate(2000, 1, 1));
        form->findChild<QDateEdit*>("DFind2")->setDate(QDate(2099, 12, 31));
        QCoreApplication::processEvents();
        clock.start();
        pressButton(*form, "find");
        QCoreApplication::processEvents();  // the grid shows its rows
        seconds = clock.nsecsElapsed() / 1e9;
        rows = static_cast<int>(Conn.scalar("Select Count(*) From OUTReport").toLongLong());
    } else if (which == "statistics" && raw) {
        clock.start();
        rows = stepAll("Select * From SH_Stock Order by mSort,mName,mSpec,mColor");
        seconds = clock.nsecsElapsed() / 1e9;
    } else if (which == "statistics") {
        std::unique_ptr<QWidget> form(createForm("m5s2"));
        showAndDraw(*form);
        clock.start();
        static_cast<FrmSHStock*>(form.get())->LoadDB(QString());
        QCoreApplication::processEvents();
        seconds = clock.nsecsElapsed() / 1e9;
        rows = static_cast<int>(Conn.scalar("Select Count(*) From SH_Stock").toLongLong());
    } else if (which == "purchase" && raw) {
        clock.start();
        for (const char* sql : PurchaseOpenQueries) rows += stepAll(QString::fromUtf8(sql));
        seconds = clock.nsecsElapsed() / 1e9;
        rows = static_cast<int>(Conn.scalar("Select Count(*) From IN_Stock").toLongLong());
    } else {
        clock.start();
        std::unique_ptr<QWidget> form(createForm("m3s1"));
        showAndDraw(*form);
        seconds = clock.nsecsElapsed() / 1e9;
        rows = static_cast<int>(Conn.scalar("Select Count(*) From IN_Stock").toLongLong());
    }
    std::printf("%.6f %d\n", seconds, rows);
    return 0;
}

// The forms whose opening reads lists that grow with the data.
const char* const OpenedForms[][2] = {
    {"m3s2", "进货单报表"}, {"m3s3", "进货月报表"}, {"m4s2", "送货单报表"}, {"m4s5", "销售利润报表"},
    {"m6s2", "应付款报表"}, {"m6s4", "应收款报表"}, {"m3s1", "进货单"},     {"m4s1", "送货单"},
    {"m6s1", "付款单"},     {"m6s3", "收款单"}};

// Opens each form five times (the connection kept, as the program keeps it);
// prints the median seconds of each.
int runForms(const QString& folder, int cacheKb) {
    openShop(folder);
    if (cacheKb > 0) exec(QString("PRAGMA cache_size=-%1").arg(cacheKb).toUtf8().constData());
    for (const auto& entry : OpenedForms) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<QWidget> form(createForm(entry[0]));
            showAndDraw(*form);
            times.push_back(clock.nsecsElapsed() / 1e9);
            form.reset();
            QCoreApplication::processEvents();
        }
        std::printf("%.6f ", bench::summarize(times).median);
    }
    std::printf("\n");
    return 0;
}

// ---------------------------------------------------------------- parent side

struct Sample {
    double seconds = -1;
    long rows = 0;
    double peakMb = 0;
    std::vector<double> forms;
};


// Runs this program as a child with `args`; its output and peak memory (the
// kernel's high-water mark of the child's resident memory, from wait4).
Sample child(const QStringList& args) {
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    std::vector<QByteArray> words{program, "--child"};
    for (const QString& a : args) words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ) != 0) std::exit(2);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s failed\n", args.join(' ').toUtf8().constData());
        std::exit(2);
    }
    Sample s;
    s.peakMb = usage.ru_maxrss / 1024.0;
    const QList<QByteArray> values = output.trimmed().split(' ');
    if (args.value(0) == "forms") {
        for (const QByteArray& w : values) s.forms.push_back(w.toDouble());
    } else if (values.size() >= 2) {
        s.seconds = values[0].toDouble();
        s.rows = values[1].toLong();
    }
    return s;
}

double median(std::vector<double> v) { return bench::summarize(std::move(v)).median; }

std::string folderFor(const QTemporaryDir& root, const QString& which, int size) {
    const QString folder = QDir(root.path()).filePath(QString("%1-%2").arg(which).arg(size));
    QDir().mkpath(folder);
    return folder.toStdString();
}

// One of the three decade-sized cases at each size.
void scaleCase(const QTemporaryDir& root, const QString& which, double decade, const std::vector<double>& parts,
               int rounds) {
    std::vector<int> sizes;
    for (double part : parts) sizes.push_back(static_cast<int>(std::lround(decade * part)));
    std::map<int, std::vector<Sample>> ours, floors;
    for (int size : sizes) child({"build", which, QString::number(size), QString::fromStdString(folderFor(root, which, size))});
    for (int round = 0; round < rounds; ++round)
        for (int size : sizes) {
            const QString folder = QString::fromStdString(folderFor(root, which, size));
            // Which side goes first alternates, so neither always finds the files cached.
            for (int turn = 0; turn < 2; ++turn) {
                const bool raw = (turn == 0) == (round % 2 == 1);
                (raw ? floors : ours)[size].push_back(child({"run", which, folder, raw ? "raw" : "form"}));
            }
        }
    std::printf("\n%s (%s)\n", which.toUtf8().constData(), bench::loadLine().c_str());
    std::printf("%10s %10s %12s %12s %10s %12s %12s %10s\n", "size", "rows", "time s", "floor s", "ratio",
                "peak MB", "floor MB", "growth");
    double previousTime = 0, previousSize = 0;
    for (int size : sizes) {
        std::vector<double> t, f, ratio, peak, floorPeak;
        for (size_t i = 0; i < ours[size].size(); ++i) {
            t.push_back(ours[size][i].seconds);
            f.push_back(floors[size][i].seconds);
            ratio.push_back(ours[size][i].seconds / floors[size][i].seconds);
            peak.push_back(ours[size][i].peakMb);
            floorPeak.push_back(floors[size][i].peakMb);
        }
        const bench::RatioSummary r = bench::summarize(ratio);
        const double time = median(t);
        char growth[64] = "";
        if (previousSize > 0)
            std::snprintf(growth, sizeof growth, "%.2fx time for %.1fx data", time / previousTime, size / previousSize);
        std::printf("%10d %10ld %12.3f %12.3f %4.2f (%.2f-%.2f) %8.1f %12.1f   %s\n", size, ours[size][0].rows, time,
                    median(f), r.median, r.low, r.high, median(peak), median(floorPeak), growth);
        previousTime = time;
        previousSize = size;
    }
    const int small = sizes.front(), large = sizes.back();
    std::vector<double> ratio;
    for (size_t i = 0; i < ours[large].size(); ++i) ratio.push_back(ours[large][i].seconds / floors[large][i].seconds);
    const bench::RatioSummary r = bench::summarize(ratio);
    std::printf("time / floor at %d: median %.3f (%.3f-%.3f, %d rounds)\n", large, r.median, r.low, r.high, r.rounds);
    if (which == "purchase") return;  // opening a form is judged by the forms case
    bench::judge(which.toStdString() + ": median time / floor at the largest size", r.median, 1.2);
    std::vector<double> perRow;
    for (size_t i = 0; i < ours[large].size() && i < ours[small].size(); ++i)
        perRow.push_back((ours[large][i].peakMb - ours[small][i].peakMb) * 1024 * 1024 /
                         static_cast<double>(ours[large][i].rows - ours[small][i].rows));
    const bench::RatioSummary m = bench::summarize(perRow);
    std::vector<double> floorPerRow;
    for (size_t i = 0; i < floors[large].size() && i < floors[small].size(); ++i)
        floorPerRow.push_back((floors[large][i].peakMb - floors[small][i].peakMb) * 1024 * 1024 /
                              static_cast<double>(ours[large][0].rows - ours[small][0].rows));
    std::printf("peak memory per added row: median %.0f bytes (%.0f-%.0f); the floor's own %.0f bytes\n", m.median,
                m.low, m.high, median(floorPerRow));
    bench::judge(which.toStdString() + ": bytes of peak memory per loaded row", m.median, 300);
}

void formsCase(const QTemporaryDir& root, int rounds, int cacheKb) {
    const int sizes[] = {FormsSmall, FormsLarge};
    for (int size : sizes) child({"build", "forms", QString::number(size), QString::fromStdString(folderFor(root, "forms", size))});
    std::vector<std::vector<double>> ratio(std::size(OpenedForms));
    std::vector<std::vector<double>> smallTimes(std::size(OpenedForms)), largeTimes(std::size(OpenedForms));
    for (int round = 0; round < rounds; ++round) {
        Sample s[2];
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + round) % 2;
            s[which] = child({"forms", QString::fromStdString(folderFor(root, "forms", sizes[which])),
                              QString::number(cacheKb)});
        }
        for (size_t f = 0; f < std::size(OpenedForms); ++f) {
            smallTimes[f].push_back(s[0].forms.at(f));
            largeTimes[f].push_back(s[1].forms.at(f));
            ratio[f].push_back(s[1].forms.at(f) / s[0].forms.at(f));
        }
    }
    std::printf("\nopening forms at %d and %d documents of each kind, page cache %s (%s)\n", FormsSmall, FormsLarge,
                cacheKb > 0 ? QString("%1 KB").arg(cacheKb).toUtf8().constData() : "as the program sets it",
                bench::loadLine().c_str());
    for (size_t f = 0; f < std::size(OpenedForms); ++f) {
        const bench::RatioSummary r = bench::summarize(ratio[f]);
        std::printf("%-16s %9.1f ms %9.1f ms  ratio %.2f (%.2f-%.2f, %d rounds)\n", OpenedForms[f][1],
                    median(smallTimes[f]) * 1000, median(largeTimes[f]) * 1000, r.median, r.low, r.high, r.rounds);
        bench::judge(std::string(OpenedForms[f][1]) + ": median time at ten times the data / time", r.median, 12);
    }
}

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    for (const QString& a : args)
        if (a.startsWith("--" + name + "=")) return a.mid(name.size() + 3);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    bench::keepFreedHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--child") {
        const QString what = args.value(1);
        if (what == "build") return buildCase(args.value(2), args.value(3).toInt(), args.value(4));
        if (what == "run") return runCase(args.value(2), args.value(4) == "raw", args.value(3));
        if (what == "forms") return runForms(args.value(2), args.value(3).toInt());
        return 2;
    }
    std::vector<double> parts;
    for (const QString& p : option(args, "sizes", "0.01,0.1,0.3").split(',')) parts.push_back(p.toDouble());
    const int rounds = option(args, "rounds", "3").toInt();
    const QStringList cases = option(args, "cases", "report,statistics,purchase,forms").split(',');
    const int cacheKb = option(args, "cache-kb", "0").toInt();
    std::printf("before: %s\n", bench::loadLine().c_str());
    QTemporaryDir root;
    if (cases.contains("report")) scaleCase(root, "report", DecadeFineCodes, parts, rounds);
    if (cases.contains("statistics")) scaleCase(root, "statistics", DecadeLedgerRows, parts, rounds);
    if (cases.contains("purchase")) scaleCase(root, "purchase", DecadeDocuments, parts, rounds);
    if (cases.contains("forms")) formsCase(root, rounds, cacheKb);
    std::printf("after: %s\n", bench::loadLine().c_str());
    return bench::targetsMissed() ? 1 : 0;
}
