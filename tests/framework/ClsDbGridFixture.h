#pragma once
// A lines grid bound to a scratch table of every value kind, for the grid side of
// the record binding.

#include "GridFixture.h"
#include "core/clsDb.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

// Columns: 0 ID, 1 symbol (unbound), 2 mName c, 3 mNum n, 4 mDate d, 5 isOk b,
// 6 isChk b as a check box, 7 Remark c, 8 mCode c.
class BoundGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Conn.execute(
            "CREATE TABLE T_Line (ID INTEGER PRIMARY KEY AUTOINCREMENT, RsID INTEGER NOT NULL DEFAULT 0,"
            " mName TEXT COLLATE NOCASE, mNum REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0, mDate DATE TEXT,"
            " isOk YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,"
            " isChk YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0, Remark TEXT COLLATE NOCASE,"
            " mCode TEXT COLLATE NOCASE)");
        configureLines(6);
        wrapper->DelShowMsgBox(false);
        allowDelete = QObject::connect(wrapper.get(), &clsVsGrid::Dels, wrapper.get(),
                                       [](int, bool& deled) { deled = true; });
    }
    void TearDown() override {
        rs.close();
        GridFixture::TearDown();
    }

    void configureLines(int rows) {
        clsVsGrid& g = *wrapper;
        g.Rows(rows);
        g.Cols(9);
        g.FixedCols(2);
        g.Caption("ID,,品名,数量,日期,合格,选中,备注,编码");
        g.ColsKey("ID,,mName,mNum,mDate,isOk,isChk,Remark,mCode");
        g.ColTypeList("n,,c,n,d,b,b,c,c");
        g.ColDataType(6, platform::Grid::BooleanType);
        g.ColHidden(0, true);
    }

    // Adds a line; returns its ID.
    int addLine(const QString& name, double num, const QVariant& date = QVariant(), bool ok = false,
                const QString& remark = QString(), int rsId = 1) {
        Conn.execute("insert into T_Line (RsID, mName, mNum, mDate, isOk, isChk, Remark) values (?,?,?,?,?,?,?)",
                     {rsId, name, num, date, ok ? -1 : 0, ok ? -1 : 0, remark});
        return static_cast<int>(Conn.lastInsertId());
    }
    void openLines(const QString& where = QString()) {
        rs.close();
        rs.open("Select * from T_Line" + (where.isEmpty() ? QString() : " where " + where) + " Order by ID", Conn);
    }
    int lineCount() { return Conn.scalar("Select Count(*) from T_Line").toInt(); }
    QVariant stored(int id, const QString& field) {
        return Conn.scalar("Select " + field + " from T_Line where ID=?", {id});
    }
    QString cell(int row, int col) const { return wrapper->TextMatrix(row, col); }
    QStringList column(int col) const {
        QStringList texts;
        for (int r = wrapper->FixedRows(); r < wrapper->Rows(); ++r) texts << wrapper->TextMatrix(r, col);
        return texts;
    }

    platform::Recordset rs;
    clsDb db;
    QMetaObject::Connection allowDelete;  // the form lets every row go
};
