// Works on a database until it is killed, as one workstation of several.
// Arguments: the database file and a seed; then either nothing, to audit and
// un-audit its purchases and deliveries picked at random, or "edit", a
// purchase's ID and a scratch tag, to edit that purchase over and over as a
// caller that gives no edit stamp: each round reads its lines, begins the edit,
// adds a line with a roll or deletes the last line, and saves.
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FineCodeTemp.h"
#include "stock/Statement.h"
#include "stock/StockPostings.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

const QDate Today(2026, 12, 17);

void tell(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

int auditLoop(platform::Connection& conn, std::mt19937& random) {
    const int purchases = conn.scalar("Select count(*) From IN_Stock").toInt();
    const int deliveries = conn.scalar("Select count(*) From OUT_Stock").toInt();
    const stock::Switches sw{false, false};
    tell("ready");
    for (;;) {
        const bool purchase = random() % 2 == 0;
        const char* table = purchase ? "IN_Stock" : "OUT_Stock";
        const qint64 id = static_cast<qint64>(random() % (purchase ? purchases : deliveries)) + 1;
        const bool audited =
            conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(table), {id}).toString() == "AO";
        stock::PostResult r;
        if (purchase) r = audited ? stock::UnpostStockIn(conn, id, sw) : stock::PostStockIn(conn, id, Today, sw, "K");
        else r = audited ? stock::UnpostStockOut(conn, id, Today, sw) : stock::PostStockOut(conn, id, Today, sw, "K");
        if (r.failed()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.message));
            return 1;
        }
        // Each committed posting is told, so the test can kill a child that
        // has surely posted, however slowly a busy machine runs it.
        if (r.done()) tell("posted");
    }
}

framework::DocumentLine goodsLine(qint64 id, int row) {
    framework::DocumentLine l;
    l.id = id;
    l.row = row;
    l.cells = {{"MxCode", u'c', "", ModSub::MxCode(row)}, {"mName", u'c', "品名", "全棉布"},
               {"mSpec", u'c', "规格", "40S"},            {"mColor", u'c', "颜色", "红"},
               {"mWide", u'n', "幅宽", "150"},            {"MDNo", u'c', "密度", "133x72"},
               {"CFNo", u'c', "成份", "棉100%"},          {"GHNo", u'c', "缸号", "G1"},
               {"Unit", u'c', "单位", "米"},              {"InUnit", u'c', "计价单位", "码"}};
    return l;
}

int editLoop(platform::Connection& conn, std::mt19937& random, qint64 doc, const QString& tag) {
    const stock::DocSpec& spec = stock::Spec(stock::DocKind::Purchase);
    tell("ready");
    for (;;) {
        QList<qint64> lineIds;
        {
            stock::Statement s(conn, QStringLiteral("Select ID From %1 Where RsID=? Order by ID").arg(spec.lines));
            s.bind({doc});
            while (s.next()) lineIds << s.integer(0);
        }
        ModSub::PrepareFineCodeTemp(conn, false, spec.fineCodes, spec.scratch, doc, tag, lineIds);
        framework::DocumentValue v;
        v.id = doc;
        v.number = v.proposedNumber =
            conn.scalar(QStringLiteral("Select mPNo From %1 Where ID=?").arg(spec.header), {doc}).toString();
        v.header = {{QStringLiteral("Supplier"), QStringLiteral("供应商:"), iTDB::TextValue, false, QStringLiteral("华纺")},
                    {QStringLiteral("mState"), QStringLiteral("状态:"), iTDB::TextValue, false, QStringLiteral("IN")}};
        v.scratchTag = tag;
        const int count = static_cast<int>(lineIds.size());
        for (int i = 0; i < count; ++i) v.lines << goodsLine(lineIds[i], i + 1);
        if (count > 1 && (count >= 20 || random() % 4 == 0)) {
            // The last line deleted: its rolls leave the scratch rows at once, the line at the save.
            conn.execute(QStringLiteral("Delete From %1 Where UserID=? and MxCode=?").arg(spec.scratch),
                         {tag, ModSub::MxCode(count)});
            v.deletedLines << lineIds.last();
            v.lines.removeLast();
        } else {
            v.lines << goodsLine(0, count + 1);
            conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum) values (?,?,45.5,?)").arg(spec.scratch),
                         {tag, ModSub::MxCode(count + 1), static_cast<double>(random() % 5 + 1)});
        }
        // The user takes a moment, in which the others save.
        QThread::usleep(random() % 30000);
        const stock::SaveResult r = stock::SaveDocument(conn, spec, v, Today);
        if (r.refused()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.message));
            return 1;
        }
        // A failed save (a line it saves was deleted meanwhile) stored nothing: the next round starts over.
        if (r.done()) tell("saved");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    platform::Connection conn;
    try {
        conn.open(QString::fromLocal8Bit(argv[1]), ModStart::DatabasePassword());
        std::mt19937 random(static_cast<unsigned>(std::atoi(argv[2])));
        if (argc >= 6 && QByteArray(argv[3]) == "edit")
            return editLoop(conn, random, QByteArray(argv[4]).toLongLong(), QString::fromLocal8Bit(argv[5]));
        return auditLoop(conn, random);
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
