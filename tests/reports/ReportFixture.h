#pragma once
// A program folder with a report form's grid, and readers for what a report shows.
#include "core/Globals.h"
#include "core/FormHelpers.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "reports/ReportRun.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ReportFixture : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        IsSPJg = false;
        form = std::make_unique<QWidget>();
        form->setObjectName("FrmReportTest");
        grid = new platform::Grid(form.get());
        grid->setObjectName("VsGrid");
        wrapper = std::make_unique<clsVsGrid>();
        wrapper->InitGrid(grid);
        wrapper->Rows(50);
    }
    void TearDown() override {
        wrapper.reset();
        form.reset();
        IsSPJg = false;
        ProgramFolderTest::TearDown();
    }

    // Runs a report's mode over June 2012 for a party, as 统计 does.
    bool run(const ReportModes::Report& report, const char* mode, const QString& party = ReportModes::AllParties,
             QDate from = QDate(2012, 6, 1), QDate to = QDate(2012, 6, 30)) {
        const ReportModes::Mode* m = report.mode(QString::fromUtf8(mode));
        EXPECT_NE(m, nullptr) << mode;
        if (!m) return false;
        ReportModes::Filter filter;
        filter.from = from;
        filter.to = to;
        filter.party = party;
        return runMode(*m, ReportModes::MakeCondition(*m, filter));
    }
    bool runMode(const ReportModes::Mode& m, const ReportModes::Condition& condition) {
        mode = &m;
        const ReportModes::Outcome outcome = ReportModes::Run(Conn, m, condition, *wrapper, IsSPJg);
        error = outcome.error;
        return outcome.done;
    }

    // The grid column of a field key in the mode run last.
    int col(const char* key) const {
        const int c = mode ? mode->col(QString::fromLatin1(key)) : -1;
        EXPECT_GE(c, 0) << key;
        return c;
    }
    QString cell(int row, int col) const { return wrapper->TextMatrix(row, col); }
    QString cell(int row, const char* key) const { return cell(row, col(key)); }
    // The texts of one column over the data rows.
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r < wrapper->Rows(); ++r) texts << cell(r, col);
        return texts;
    }
    QStringList column(const char* key) const { return column(col(key)); }
    // The row whose label column holds the text (the last one); -1 when none.
    int rowOf(const QString& label, int col = 0) const {
        for (int r = wrapper->Rows() - 1; r >= 1; --r)
            if (cell(r, col) == label) return r;
        return -1;
    }
    // The texts of the given columns in one row.
    QStringList at(int row, std::initializer_list<int> cols) const {
        QStringList texts;
        for (int c : cols) texts << cell(row, c);
        return texts;
    }
    QStringList at(int row, std::initializer_list<const char*> keys) const {
        QStringList texts;
        for (const char* key : keys) texts << cell(row, key);
        return texts;
    }
    int count(const QString& label, int col = 0) const { return static_cast<int>(column(col).count(label)); }

    std::unique_ptr<QWidget> form;
    platform::Grid* grid = nullptr;
    std::unique_ptr<clsVsGrid> wrapper;
    const ReportModes::Mode* mode = nullptr;  // the mode run last
    QString error;                            // what the last run was refused with
    platform::ScriptedMessages messages;
};

// Purchases and deliveries of June 2012 whose totals are worked out by hand.
//
// Purchases (audited ones only count; amount = pricing quantity × price):
//   RK1 甲, made 06-05, audited 06-05: 全棉布 40x40 白 @10.5: fine codes 20.5×2, 30×1
//                                      涤纶 30D 黑 @8.25:    fine code 10×3
//   RK2 甲, made 06-06, audited 06-06: 全棉布 40x40 白 @10.5: fine code 20.5×1
//   RK3 O'Neil布行, audited 06-20:    全棉布 40x40 白 @11:   fine code 12.5×2
//   RK4 甲 not audited; RK5 甲 audited 07-01 (outside June).
// Deliveries:
//   TK1 张三, 06-10, AO: 全棉布 40x40 白 @20 (cost 10.5): fine codes 20.5×2, 30×1
//                        全棉布 40x40 白 @22 (cost 10.5): fine code 10×1
//   TK2 李四, 06-15, AO: 涤纶 30D 黑 @15 (cost 8.25): fine code 10×2
//   TK3 张三, 06-12, IN: 全棉布 40x40 白 @20: fine code 5×1 (the line tables list it)
class ShopFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        purchase(1, "RK1", "甲", "2012-06-05", "2012-06-05", "AO");
        inLine(1, 1, "全棉布", "40x40", "白", 10.5, {{20.5, 2}, {30, 1}});
        inLine(2, 1, "涤纶", "30D", "黑", 8.25, {{10, 3}});
        purchase(2, "RK2", "甲", "2012-06-06", "2012-06-06", "AO");
        inLine(3, 2, "全棉布", "40x40", "白", 10.5, {{20.5, 1}});
        purchase(3, "RK3", "O'Neil布行", "2012-06-18", "2012-06-20", "KO");
        inLine(4, 3, "全棉布", "40x40", "白", 11, {{12.5, 2}});
        purchase(4, "RK4", "甲", "2012-06-07", QString(), "IN");
        inLine(5, 4, "全棉布", "40x40", "白", 10.5, {{100, 1}});
        purchase(5, "RK5", "甲", "2012-06-30", "2012-07-01", "AO");
        inLine(6, 5, "全棉布", "40x40", "白", 10.5, {{100, 1}});

        delivery(1, "TK1", "张三", "2012-06-10", "AO");
        outLine(1, 1, "全棉布", "40x40", "白", 20, 10.5, {{20.5, 2}, {30, 1}});
        outLine(2, 1, "全棉布", "40x40", "白", 22, 10.5, {{10, 1}});
        delivery(2, "TK2", "李四", "2012-06-15", "AO");
        outLine(3, 2, "涤纶", "30D", "黑", 15, 8.25, {{10, 2}});
        delivery(3, "TK3", "张三", "2012-06-12", "IN");
        outLine(4, 3, "全棉布", "40x40", "白", 20, 10.5, {{5, 1}});
    }

    struct Code {
        double length;
        double pieces;
    };
    void purchase(int id, const char* no, const QString& supplier, const char* made, const QString& audited,
                  const char* state) {
        Conn.execute("insert into IN_Stock (ID,mPNo,Supplier,MakeDate,MakeMan,AuditingDate,AuditingMan,mState) "
                     "values (?,?,?,?,'王五',?,'赵六',?)",
                     {id, no, supplier, made, audited.isEmpty() ? QVariant() : QVariant(audited), state});
    }
    // A line with its fine codes; quantities and amounts as a document stores them.
    void inLine(int id, int doc, const char* name, const char* spec, const char* color, double price,
                std::initializer_list<Code> codes) {
        double qty = 0, pieces = 0;
        for (const Code& c : codes) {
            qty += c.length * c.pieces;
            pieces += c.pieces;
            Conn.execute("insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (?,?,?,?,?,?)",
                         {doc, id, c.length, c.pieces, c.length * c.pieces, c.length * c.pieces});
        }
        Conn.execute("insert into IN_StockMx (ID,RsID,mName,mSpec,mColor,mWide,GHNo,Unit,InUnit,TotalSM,mNum,InNum,"
                     "Price,mSum) values (?,?,?,?,?,150,'G1','米','米',?,?,?,?,?)",
                     {id, doc, name, spec, color, pieces, qty, qty, price, qty * price});
    }
    void delivery(int id, const char* no, const char* customer, const char* date, const char* state) {
        Conn.execute("insert into OUT_Stock (ID,mPNo,Customer,MakeDate,MakeMan,OutDate,OutMan,mState) "
                     "values (?,?,?,?,'王五',?,'李明',?)",
                     {id, no, customer, date, date, state});
    }
    void outLine(int id, int doc, const char* name, const char* spec, const char* color, double price,
                 double cost, std::initializer_list<Code> codes) {
        double qty = 0, pieces = 0;
        for (const Code& c : codes) {
            qty += c.length * c.pieces;
            pieces += c.pieces;
            Conn.execute("insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (?,?,?,?,?,?)",
                         {doc, id, c.length, c.pieces, c.length * c.pieces, c.length * c.pieces});
        }
        Conn.execute("insert into OUT_StockMx (ID,RsID,inPrice,mName,mSpec,mColor,mWide,GHNo,Unit,InUnit,TotalSM,"
                     "mNum,OutNum,Price,mSum) values (?,?,?,?,?,?,150,'G1','米','米',?,?,?,?,?)",
                     {id, doc, cost, name, spec, color, pieces, qty, qty, price, qty * price});
    }
};
