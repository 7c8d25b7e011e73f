// One running copy of the program editing purchases, logged in under a given
// user number on this workstation: arguments the database file and the user
// number. Takes one command a line on its input and answers each with a line:
//   new             begins a new purchase (its fine-code scratch rows)
//   roll L P        types a fine code of length L and P pieces into line 1
//   save P Q        saves the purchase, line 1 holding P pieces and quantity Q;
//                   answers "saved" and the document's ID, or the refusal
//   tag             answers this copy's scratch tag
#include "core/Globals.h"
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "platform/DbError.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FineCodeTemp.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

framework::DocumentValue purchase(const QString& pieces, const QString& quantity) {
    framework::DocumentValue v;
    v.header = {{QStringLiteral("Supplier"), QStringLiteral("供应商:"), iTDB::TextValue, false, QStringLiteral("华纺")},
                {QStringLiteral("mState"), QStringLiteral("状态:"), iTDB::TextValue, false, QStringLiteral("IN")}};
    framework::DocumentLine line;
    line.row = 1;
    line.cells = {{"MxCode", u'c', "", "A1"},          {"mName", u'c', "品名", "全棉布"}, {"mSpec", u'c', "规格", "40S"},
                  {"Unit", u'c', "单位", "米"},        {"InUnit", u'c', "计价单位", "米"},
                  {"TotalSM", u'n', "总件数", pieces}, {"mNum", u'n', "总数量", quantity}};
    v.lines = {line};
    v.scratchTag = ModStart::ScratchTag();
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    CurUserID = ModStart::UserTag(ModStart::ReadComputerName(), QString::fromLocal8Bit(argv[2]));
    QTextStream in(stdin);
    const auto answer = [](const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    };
    try {
        Conn.open(QString::fromLocal8Bit(argv[1]), ModStart::DatabasePassword());
        const stock::DocSpec& spec = stock::Spec(stock::DocKind::Purchase);
        for (QString command = in.readLine(); !command.isNull(); command = in.readLine()) {
            const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty()) continue;
            if (words[0] == "new") {
                ModSub::PrepareFineCodeTemp(Conn, true, spec.fineCodes, spec.scratch, 0, ModStart::ScratchTag(), {});
                answer("ok");
            } else if (words[0] == "roll" && words.size() == 3) {
                const double length = words[1].toDouble(), pieces = words[2].toDouble();
                Conn.execute(QStringLiteral("Insert into %1 (MxCode, UserID, SMNum, nNum, SMSum, SMWSum) "
                                            "values ('A1',?,?,?,?,?)").arg(spec.scratch),
                             {ModStart::ScratchTag(), length, pieces, length * pieces, length * pieces});
                answer("ok");
            } else if (words[0] == "save" && words.size() == 3) {
                const stock::SaveResult r =
                    stock::SaveDocument(Conn, spec, purchase(words[1], words[2]), QDate::currentDate());
                answer(r.done() ? QStringLiteral("saved %1").arg(r.id) : r.message);
            } else if (words[0] == "tag") {
                answer(ModStart::ScratchTag());
            } else {
                answer("unknown command");
            }
        }
        return 0;
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
