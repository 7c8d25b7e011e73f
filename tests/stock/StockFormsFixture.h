/*
 * Sets the global state that stock forms run on and puts it back afterwards, with scripted
 * messages and dialogs at hand in place of real ones. Tests seed SH_Stock through stockRow() and
 * change the two switches as they need. WithoutEditStamp() works apart from the fixture class and
 * rebuilds a table in place to imitate an older database.
 */
#pragma once
// A program folder with the company presets loaded, all rights, and the stock
// switches under the test's control, for the stock forms' tests.
#include "core/Globals.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>

namespace stock_forms_test {

class StockFormTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Comes before the assignments below, so that their values stand whatever the presets
        // hold.
        Module1::LoadSysSet();
        CurUserQx = Module1::AllQxString();
        CurUserName = QStringLiteral("ANN");
        SMIsTotal = false;
        IsSPJg = false;
    }
    void TearDown() override {
        // These globals outlive the fixture and would otherwise leak into the next test of the
        // process.
        CurUserName.clear();
        CurUserQx.clear();
        SMIsTotal = false;
        IsSPJg = false;
        ProgramFolderTest::TearDown();
    }
    // A stock row; returns its ID.
    static qint64 stockRow(const QString& sort, const QString& name, const QString& spec, const QString& color,
                           const QString& lot, double fineCode, double pieces, double quantity, double price = 10) {
        Conn.execute("Insert into SH_Stock (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, Unit, "
                     "Price, InUnit, mNum) values (?,?,?,?,150,'133x72','棉100%',?,?,?,'米',?,'码',?)",
                     {sort, name, spec, color, lot, fineCode, pieces, price, quantity});
        return Conn.lastInsertId();
    }

    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
};

// Makes `table` again as an earlier version made it, without its edit stamp,
// keeping its rows.
inline void WithoutEditStamp(const QString& table) {
    QString create =
        Conn.scalar("Select sql From sqlite_master Where type='table' and name=?", {table}).toString();
    // Cuts from the comma before EditStamp to the next comma or bracket, so the column must not be
    // the first one and its definition must hold neither character.
    create.remove(QRegularExpression(QStringLiteral(",\\s*EditStamp[^,)]*")));
    create.replace(QStringLiteral("CREATE TABLE ") + table, QStringLiteral("CREATE TABLE ") + table + "Old");
    // The columns are named one by one because Select * would bring one value more than the new
    // table takes.
    QStringList columns;
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * From ") + table, Conn);
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.field(i).name != QLatin1String("EditStamp")) columns << rs.field(i).name;
    rs.close();
    // The arg() call covers the literal only, not the create text. Dropping the table also drops
    // its indexes and triggers, which are not made again.
    Conn.executeScript(create + QStringLiteral("; Insert into %2Old (%1) Select %1 From %2; "
                                               "Drop Table %2; Alter Table %2Old Rename To %2;")
                                    .arg(columns.join(u','), table));
}

}  // namespace stock_forms_test
