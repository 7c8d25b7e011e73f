// Shows the purchase and the delivery form, each with a saved document, and
// captures each window with xwd into the folder given (run under xvfb-run).
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// Runs the event loop in steps of 20 ms, so that a window shown just before gets its paint and
// resize events; a plain sleep would leave it undrawn. 800 makes 40 rounds, and a value below 20
// makes none.
void settle(int ms) {
    for (int i = 0; i < ms / 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// The window must stay shown until the shell returns, since xwd finds it by its id. The result is
// the exit status of convert, the last command of the pipe.
bool capture(QWidget& form, const QString& file) {
    form.resize(1280, 760);
    form.show();
    form.raise();
    settle(800);
    const QString cmd = QStringLiteral("xwd -silent -id %1 | convert xwd:- '%2'").arg(form.winId()).arg(file);
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), cmd}) == 0;
}

// Inserts the header, then each line with its fine codes, and last the header's total; returns the
// header's ID. Table and column names are spliced into the SQL and the values are bound, so
// headerFields and headerValues must match in order and count.
qint64 document(const char* head, const char* lines, const char* fine, const QString& number,
                const QStringList& headerFields, const QVariantList& headerValues, bool delivery) {
    QStringList marks;
    for (int i = 0; i < headerFields.size(); ++i) marks << "?";
    Conn.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(head, headerFields.join(','), marks.join(',')),
                 headerValues);
    // Read before the lines go in, as their inserts replace the last ID.
    const qint64 doc = Conn.lastInsertId();
    struct L {
        const char *name, *spec, *color, *lot;
        double wide, price;
        std::vector<std::pair<double, double>> pieces;
    };
    // Each pair in the last braces is a length and how many pieces have it.
    const std::vector<L> specs = {{"全棉布", "40S", "红", "G1", 150, 12.5, {{50, 3}, {45, 2}}},
                                  {"涤棉府绸", "T/C 65/35", "白", "G7", 160, 8.8, {{60, 4}}},
                                  {"牛仔布", "10oz", "深蓝", "G3", 148, 21, {{40, 2}, {42, 1}, {38, 2}}}};
    double total = 0;
    int n = 0;
    for (const L& l : specs) {
        double qty = 0, pcs = 0;
        for (auto [f, p] : l.pieces) qty += f * p, pcs += p;
        // The first fabric is priced by the yard: 50x3 + 45x2 = 240 metres make 262.464 yards, and
        // at 12.5 that is 3280.80. The others are priced by the metre.
        const double pricing = QString(l.name) == "全棉布" ? qty * 1.0936 : qty;
        const double sum = std::round(pricing * l.price * 100) / 100;
        total += sum;
        Conn.execute(QStringLiteral("insert into %1 (RsID, MxCode, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, "
                                    "TotalSM, mNum, Unit, %2, InUnit, Price, mSum) values "
                                    "(?,?,?,?,?,?,'133x72','棉100%',?,?,?,'米',?,?,?,?)")
                         .arg(lines, delivery ? "OutNum" : "InNum"),
                     {doc, QStringLiteral("A%1").arg(++n), l.name, l.spec, l.color, l.wide, l.lot, pcs, qty,
                      std::round(pricing * 10000) / 10000, QString(l.name) == "全棉布" ? "码" : "米", l.price, sum});
        const qint64 line = Conn.lastInsertId();
        // Yards are rounded to two places per fine code, 150 metres to 164.04 and 90 to 98.42,
        // while the line keeps four places, so the two can differ slightly.
        for (auto [f, p] : l.pieces)
            Conn.execute(QStringLiteral("insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum) values (?,?,?,?,?,?)")
                             .arg(fine),
                         {doc, line, f, p, f * p, QString(l.name) == "全棉布" ? std::round(f * p * 109.36) / 100 : f * p});
    }
    // The total is known only after the loop: 3280.80 + 2112 + 4158 = 9550.80.
    Conn.execute(QStringLiteral("update %1 set mTotal=? where ID=?").arg(head), {total, doc});
    Q_UNUSED(number);
    return doc;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QTemporaryDir dir;
    // The paths are set before OpenConn, and the work goes on in a copy inside the temporary
    // folder, so the database passed in stays unchanged.
    AppPath = dir.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    DBPath = AppPath;
    QFile::copy(QString::fromLocal8Bit(argv[1]), QDir(AppPath).filePath("ZQUserData.mdb"));
    // QFile::copy carries the source's permissions over, and a read-only source would make the
    // inserts below fail.
    QFile(QDir(AppPath).filePath("ZQUserData.mdb")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ModStart::OpenConn()) return 3;
    CurUserQx = Module1::AllQxString();
    CurUserID = "PC1001";
    CurUserName = "ADMIN";
    // The rate here has to agree with the 1.0936 written into document().
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','40S',150,'米','码',1.0936)");
    Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺织造','S01')");
    Conn.execute("insert into BS_Customer (CusName) values ('锦绣服饰')");
    Module1::LoadSysSet();
    const QDate today = QDate::currentDate();
    const QString mm = today.toString("MM"), yyyy = today.toString("yyyy");
    document("IN_Stock", "IN_StockMx", "IN_StockMxSM", "",
             {"mPNo", "Supplier", "MakeMan", "MakeDate", "mState", "YDSort", "MDSort", "Remark"},
             {"RK" + today.toString("yyMMdd") + "001", "华纺织造", "ADMIN", today, "IN", yyyy,
              QString::number(today.month()), "首批春季面料"},
             false);
    // AO is only stored as the state; no posting is run for this delivery.
    document("OUT_Stock", "OUT_StockMx", "Out_StockMxSM", "",
             {"mPNo", "Customer", "MakeMan", "MakeDate", "OutMan", "OutDate", "SignForMan", "mState", "YDSort",
              "MDSort"},
             {"TK" + today.toString("yyMMdd") + "001", "锦绣服饰", "ADMIN", today, "张三", today, "李四", "AO", yyyy,
              mm},
             true);
    const QString out = QString::fromLocal8Bit(argv[2]);
    bool ok = true;
    {
        FrmINStock form;
        form.LoadDB(QString());
        // capture stands before && so that it runs even when an earlier one failed.
        ok = capture(form, QDir(out).filePath("purchase-form.png")) && ok;
    }
    {
        FrmOUTStock form;
        form.LoadDB(QString());
        ok = capture(form, QDir(out).filePath("delivery-form.png")) && ok;
    }
    // Both forms have left their blocks by now, so none outlives the open connection.
    Conn.close();
    return ok ? 0 : 1;
}
