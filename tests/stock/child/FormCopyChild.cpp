// One running copy of the program on another workstation, showing the
// purchase form: arguments the database file and the user number. Takes one
// command a line on its input and answers each with a line:
//   open ID    shows purchase ID
//   edit       presses 编缉
//   roll L     types a fine code of length L and 1 piece into line 1
//   save       presses 保存; answers "saved", or the texts of the boxes shown
//   rolls      answers the lengths of line 1's fine codes as the form shows them
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "stock/FrmINStock.h"

#include <QAction>
#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int colSM(FrmINStock& form, const char* key) { return form.clsGridMxSM.KeyToCol(QString::fromLatin1(key)); }

void press(FrmINStock& form, const char* key) {
    form.clsBar.Button(QString::fromLatin1(key))->trigger();
    QCoreApplication::processEvents();
}

// Line 1's fine codes, as the user sees them on clicking the line.
void showLineOne(FrmINStock& form) {
    form.clsGridMx.Row(1);
    form.clsGridMx_ItemClick(1, form.clsGridMx.Col(), 0);
}

void typeInto(FrmINStock& form, int row, const char* key, const QString& text) {
    const int col = colSM(form, key);
    form.clsGridMxSM.Row(row);
    form.clsGridMxSM.Col(col);
    form.clsGridMxSM.TextMatrix(row, col, text);
    form.clsGridMxSM_EditGrid(text, row, col);
}

QString shownRolls(FrmINStock& form) {
    QStringList lengths;
    for (int r = 1; r < form.clsGridMxSM.Rows(); ++r) {
        const QString length = form.clsGridMxSM.TextMatrix(r, colSM(form, "SMNum"));
        if (!length.isEmpty()) lengths << length;
    }
    return lengths.join(u',');
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    CurUserID = ModStart::UserTag(ModStart::ReadComputerName(), QString::fromLocal8Bit(argv[2]));
    CurUserName = QStringLiteral("ADMIN");
    QTextStream in(stdin);
    const auto answer = [](const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    };
    platform::ScriptedMessages messages;
    try {
        Conn.open(QString::fromLocal8Bit(argv[1]), ModStart::DatabasePassword());
        Module1::LoadSysSet();
        CurUserQx = Module1::AllQxString();
        RsMaterial.open(QStringLiteral("Select * from BS_Material Order BY mSort,mName,mSpec"), Conn);
        FrmINStock form;
        form.show();
        for (QString command = in.readLine(); !command.isNull(); command = in.readLine()) {
            const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty()) continue;
            messages.clear();
            if (words[0] == "open" && words.size() == 2) {
                form.LoadDB(QStringLiteral("ID=") + QString::number(words[1].toLongLong()));
                answer(form.EditID() == words[1].toLongLong() ? QStringLiteral("ok") : QStringLiteral("not shown"));
            } else if (words[0] == "edit") {
                press(form, "edit");
                answer(form.clsBar.Edited() ? QStringLiteral("ok") : messages.texts().join(u'|'));
            } else if (words[0] == "roll" && words.size() == 2) {
                showLineOne(form);
                int row = 1;
                while (!form.clsGridMxSM.TextMatrix(row, colSM(form, "SMNum")).isEmpty()) ++row;
                typeInto(form, row, "SMNum", words[1]);
                typeInto(form, row, "nNum", QStringLiteral("1"));
                answer(QStringLiteral("ok"));
            } else if (words[0] == "save") {
                press(form, "save");
                answer(messages.shown().empty() && !form.clsBar.Edited() ? QStringLiteral("saved")
                                                                          : messages.texts().join(u'|'));
            } else if (words[0] == "rolls") {
                showLineOne(form);
                answer(shownRolls(form));
            } else {
                answer(QStringLiteral("unknown command"));
            }
        }
        return 0;
    } catch (const platform::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
