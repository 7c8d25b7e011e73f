// Posting the initial stock, closing it, and the stock-check audit.
#include "platform/Recordset.h"
#include "stock/InitStock.h"
#include "tests/stock/StockFixture.h"

#include <array>
#include <thread>

namespace {

using namespace stock_test;
using stock::PostResult;

class InitStockTest : public StockTest {
protected:
    void addInit(const QString& color, double fineCode, double pieces, double quantity, double price,
                 platform::Connection& conn = Conn) {
        conn.execute("Insert into SH_Init (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit, SMNum, nNum, "
                     "mNum, Price, InUnit) values ('初期类','全棉布','40S',?,150,'133x72','棉100%','G1','米',?,?,?,?,'码')",
                     {color, fineCode, pieces, quantity, price});
    }
};

TEST_F(InitStockTest, RowsOfOneKeyAddUpAndEachRowIsPostedOnce) {
    addInit("红", 50, 3, 150, 10);
    addInit("红", 50, 2, 100, 11);
    addInit("蓝", 50, 1, 50, 12);
    stock::PostResult r = stock::PostToStock(Conn, Today, fineCodeStock, "ANN");
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(ledger(), QStringList({"红G1/50:5,250", "蓝G1/50:1,50"}));
    std::vector<Row> stock = rows();
    EXPECT_EQ(stock[0].price, 11) << "the price of the row posted last";
    EXPECT_EQ(stock[0].sort, "初期类") << "the category of the initial-stock row";
    EXPECT_EQ(stock[0].lastIn, Today);
    platform::Recordset init;
    init.open("Select * From SH_Init Order by ID", Conn);
    EXPECT_TRUE(init.value("isIn").toBool());
    EXPECT_EQ(init.value("InDate").toDate(), Today);
    EXPECT_EQ(init.text("OPMan"), "ANN");
    // Posting again posts nothing more.
    r = stock::PostToStock(Conn, Today, fineCodeStock, "ANN");
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(ledger(), QStringList({"红G1/50:5,250", "蓝G1/50:1,50"}));
}

TEST_F(InitStockTest, HalfProcessingAndMergedStockJoinRowsByTheirShorterKey) {
    addInit("红", 50, 3, 150, 10);
    addInit("蓝", 45, 2, 90, 10);
    ASSERT_TRUE(stock::PostToStock(Conn, Today, {true, true}, "ANN").done());
    // Fine code and pieces are written here even in merged stock.
    EXPECT_EQ(ledger(), QStringList({"蓝G1/45:5,240"}));
}

TEST_F(InitStockTest, TwoWorkstationsPostingAtOnceStillPostEveryRowOnce) {
    platform::Connection other;
    other.open(databaseFile(), ModStart::DatabasePassword());
    for (int i = 0; i < 10; ++i) addInit("红", 50, 1, 50, 10);
    PostResult a, b;
    std::thread t1([&] { a = stock::PostToStock(Conn, Today, fineCodeStock, "ANN"); });
    std::thread t2([&] { b = stock::PostToStock(other, Today, fineCodeStock, "BOB"); });
    t1.join();
    t2.join();
    EXPECT_TRUE(a.done() && b.done());
    EXPECT_EQ(a.rows + b.rows, 10);
    EXPECT_EQ(ledger(), QStringList({"红G1/50:10,500"}));
}

// A row written by other means than the grid is held to what the grid takes:
// the first such row refuses the whole posting, named by its number in the
// list and its fabric, and nothing is posted.
TEST_F(InitStockTest, ARowTheGridWouldNotTakeRefusesThePostingAndNamesTheRow) {
    const struct {
        const char* set;  // what other means wrote into the third row
        QVariant value;
        const char* refusal;  // "" posted
    } cases[] = {
        {"nNum=?", -5, "第3行的件数不能为负数!"},
        {"nNum=?", 1e308, "第3行的件数必须小于1000000000!"},
        {"Price=?", -1, "第3行的单价不能为负数!"},
        {"Price=?", 1e15, "第3行的单价必须小于1000000000!"},
        {"SMNum=?", -50, "第3行的细码不能为负数!"},
        {"mWide=?", -1, "第3行的幅宽不能为负数!"},
        {"Price=?", "12元", "第3行的单价必须是数字!"},
        // Judged as posted, at its decimals: 999999999.9996 is posted as 10^9.
        {"mNum=?", 999999999.9996, "第3行的入库数量必须小于1000000000!"},
        {"Price=?", 999999999.99996, "第3行的单价必须小于1000000000!"},
        {"Price=?", 999999999.9999, ""},
        // Fine code times pieces reaches the bound of a roll's quantity.
        {"SMNum=40000, nNum=?", 25000, "第3行的入库数量必须小于1000000000!"},
        {"SMNum=40000, nNum=?", 24999.999, ""},
    };
    // Three rows; the third as the other means left it.
    const auto rowsWithThird = [this](const QString& set, const QVariant& value) {
        Conn.execute("Delete From SH_Init");
        Conn.execute("Delete From SH_Stock");
        addInit("红", 50, 3, 150, 10);
        addInit("红", 50, 2, 100, 11);
        addInit("蓝", 50, 1, 50, 12);
        Conn.execute(QStringLiteral("Update SH_Init Set %1 Where ID=(Select Max(ID) From SH_Init)").arg(set), {value});
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.set) + " " + c.value.toString().toStdString();
        rowsWithThird(QString::fromLatin1(c.set), c.value);
        const PostResult r = stock::PostToStock(Conn, Today, fineCodeStock, "ANN");
        if (QString::fromUtf8(c.refusal).isEmpty()) {
            EXPECT_TRUE(r.done()) << name << " " << r.message.toStdString();
            continue;
        }
        ASSERT_TRUE(r.refused()) << name;
        EXPECT_EQ(r.message, QString::fromUtf8(c.refusal) + "\r\n\r\n品名:全棉布\r\n规格:40S\r\n颜色:蓝") << name;
        EXPECT_TRUE(rows().empty()) << name;
        EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Init Where isIn=0").toInt(), 3) << name;
    }
    // Half-processing does not tell colours apart: the row is named without one.
    rowsWithThird("nNum=?", -5);
    EXPECT_EQ(stock::PostToStock(Conn, Today, {false, true}, "ANN").message,
              "第3行的件数不能为负数!\r\n\r\n品名:全棉布\r\n规格:40S");
}

TEST_F(InitStockTest, ClosingIsFinalAndHidesTheMenuItem) {
    EXPECT_FALSE(stock::IsInitStockClosed(Conn));
    addInit("红", 50, 3, 150, 10);
    ASSERT_TRUE(stock::CloseInitStock(Conn).done());
    EXPECT_TRUE(stock::IsInitStockClosed(Conn));
    EXPECT_EQ(Conn.scalar("Select NavHidden From sysMenu Where MenuName='m5s1'").toInt(), -1);
    const PostResult r = stock::PostToStock(Conn, Today, fineCodeStock, "ANN");
    EXPECT_EQ(r.message, stock::MsgInitClosed);
    EXPECT_TRUE(rows().empty());
    // A database without the flag row gets one.
    Conn.execute("Delete From SysDBSet Where sysKey='SHInit'");
    ASSERT_TRUE(stock::CloseInitStock(Conn).done());
    EXPECT_TRUE(stock::IsInitStockClosed(Conn));
}

// Storing a row's cells: values that are all as stored change nothing and
// leave the stamp (an empty text over Null reads as the same), also for a copy that read the row before another stored
// it; a number past the bound as it will be stored is refused and nothing is
// written; a real change is compared, stored and stamped.
TEST_F(InitStockTest, AStoreThatChangesNothingMovesNoStampAndNumbersPastTheBoundAreRefused) {
    const qint64 id = stock::AddInitRow(Conn);
    const auto stamp = [id] { return Conn.scalar("Select EditStamp From SH_Init Where ID=?", {id}).toLongLong(); };
    stock::InitStored r = stock::StoreInitValues(Conn, id, {{"CFNo", "棉"}, {"Price", 10.0}}, 0);
    ASSERT_TRUE(r.refusal.isEmpty());
    const qint64 first = r.editStamp;
    ASSERT_EQ(stamp(), first);

    const struct {
        const char* what;
        stock::FieldValues values;
        std::optional<qint64> readStamp;
        const char* refusal;  // "" when nothing is refused
    } unchanged[] = {
        {"the same values", {{"CFNo", "棉"}, {"Price", 10.0}}, first, ""},
        {"an empty text over Null, a number given as text", {{"GHNo", ""}, {"mColor", QVariant()}, {"Price", "10"}},
         first, ""},
        {"read before another store", {{"CFNo", "棉"}}, first - 1, ""},
        {"no stamp given", {{"mWide", 0.0}, {"nNum", 0.0}}, std::nullopt, ""},
        {"a quantity of 5000000000", {{"SMNum", 50.0}, {"mNum", 5e9}}, first, "入库数量必须小于1000000000!"},
        {"a price stored as 1000000000", {{"Price", 999999999.9999}}, first, "单价必须小于1000000000!"},
        {"pieces of -1", {{"nNum", -1.0}}, first, "件数不能为负数!"},
        {"a width that is no number", {{"mWide", "abc"}}, first, "幅宽必须是数字!"},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.what);
        r = stock::StoreInitValues(Conn, id, c.values, c.readStamp);
        EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(stamp(), first);
        EXPECT_EQ(Conn.scalar("Select CFNo || '/' || Price || '/' || SMNum || '/' || mNum || '/' || nNum || '/' || "
                              "mWide || '/' || IFNULL(GHNo,'') From SH_Init Where ID=?",
                              {id})
                      .toString(),
                  QStringLiteral("棉/10.0/0.0/0.0/0.0/0.0/"));
    }
    EXPECT_EQ(stock::InitValuesRefusal({{"nNum", 20000001.0}, {"mNum", 1000000050.0}}, 3),
              QStringLiteral("第3行的入库数量必须小于1000000000!"));

    // A change: compared with the stamp read, stored and stamped.
    r = stock::StoreInitValues(Conn, id, {{"CFNo", "涤"}}, first - 1);
    EXPECT_EQ(r.refusal, stock::MsgDocChanged);
    r = stock::StoreInitValues(Conn, id, {{"CFNo", "涤"}}, first);
    EXPECT_TRUE(r.refusal.isEmpty());
    EXPECT_EQ(r.editStamp, first + 1);
    EXPECT_EQ(stamp(), first + 1);
    EXPECT_EQ(Conn.scalar("Select CFNo From SH_Init Where ID=?", {id}).toString(), QStringLiteral("涤"));
}

class StockCheckTest : public StockTest {
protected:
    qint64 check(const std::vector<std::array<double, 5>>& lines) {
        Conn.execute("Insert into SH_Check (MakeMan, mState) values ('ANN','IN')");
        const qint64 id = Conn.lastInsertId();
        for (const auto& l : lines)
            Conn.execute("Insert into SH_CheckMx (RsID, shID, CSMNum, CnNum, CmNum, CPrice) values (?,?,?,?,?,?)",
                         {id, static_cast<qint64>(l[0]), l[1], l[2], l[3], l[4]});
        return id;
    }
    // A fresh ledger of one fabric's rows (fine code, pieces, quantity, price) and
    // the lines of a count over them, each naming its row by index; the rows' IDs.
    std::vector<qint64> stockAndCount(const std::vector<std::array<double, 4>>& stock,
                                      const std::vector<std::array<double, 5>>& counted,
                                      std::vector<std::array<double, 5>>& lines) {
        Conn.execute("Delete From SH_Stock");
        std::vector<qint64> ids;
        for (const auto& s : stock) ids.push_back(stockRow(line({}), s[0], s[1], s[2], s[3]));
        lines.clear();
        for (auto l : counted) {
            l[0] = double(ids[static_cast<size_t>(l[0])]);
            lines.push_back(l);
        }
        return ids;
    }
};

TEST_F(StockCheckTest, CountedValuesReplaceTheBookOnes) {
    const qint64 a = stockRow(line({}), 12, 3, 36, 8);
    const qint64 uncounted = stockRow(line({}, "G2"), 12, 3, 36, 8);
    const qint64 b = stockRow(line({}, "G3"), 10, 1, 10, 8);
    const qint64 id = check({{double(a), 11, 7, 77, 8.123456}, {double(uncounted), 0, 0, 0, 0}, {9999, 1, 1, 1, 1},
                             {double(b), 10, 2, 20, 9}, {double(b), 10, 4, 40, 9.5}});
    ASSERT_TRUE(stock::ApplyCountToStock(Conn, id, Today, fineCodeStock, "CAROL").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/11:7,77", "红G3/10:4,40"})) << "the later line of one row wins";
    const std::vector<Row> r = rows();
    EXPECT_EQ(r[0].price, 8.1235);
    EXPECT_EQ(r[0].checked, Today);
    platform::Recordset head;
    head.open("Select * From SH_Check Where ID=?", Conn, {id});
    EXPECT_EQ(head.text("mState"), "AO");
    EXPECT_EQ(head.text("CheckMan"), "CAROL");
    EXPECT_EQ(head.value("CheckDate").toDate(), Today);
    // No second audit, no matter from where.
    EXPECT_EQ(stock::ApplyCountToStock(Conn, id, Today, fineCodeStock, "CAROL").message, stock::MsgDocChanged);
    EXPECT_EQ(ledger(), QStringList({"红G1/11:7,77", "红G3/10:4,40"}));
}

TEST_F(StockCheckTest, ACheckWithoutLinesChangesNoStock) {
    stockRow(line({}), 12, 0, 0);
    ASSERT_TRUE(stock::ApplyCountToStock(Conn, check({}), Today, fineCodeStock, "CAROL").done());
    EXPECT_EQ(rows().size(), 1u) << "no clean-up without lines";
}

TEST_F(StockCheckTest, MergedLayoutSetsFineCodeAndPiecesToZero) {
    const qint64 a = stockRow(line({}), 12, 3, 36, 8);
    ASSERT_TRUE(stock::ApplyCountToStock(Conn, check({{double(a), 0, 0, 30, 8}}), Today, mergedStock, "C").done());
    EXPECT_EQ(ledger(), QStringList({"红G1/0:0,30"}));
}

// A re-measured roll whose fine code another row of the fabric already has
// joins that row: the count is booked, and the key stays one row.
TEST_F(StockCheckTest, ACountedFineCodeOfAnotherRowJoinsThatRow) {
    const qint64 a = stockRow(line({}), 12, 3, 36, 8);
    const qint64 other = stockRow(line({}), 11, 2, 22, 10);
    stockRow(line({}), 11, 9, 99, 10);  // a later row of the key: the lowest ID is the one
    const qint64 b = stockRow(line({}, "G3"), 10, 1, 10, 8);
    const qint64 id = check({{double(b), 10, 1, 10, 8}, {double(a), 11, 1, 11.111, 7.3333}});
    const PostResult r = stock::ApplyCountToStock(Conn, id, Today, fineCodeStock, "CAROL");
    ASSERT_TRUE(r.done()) << r.message.toStdString();
    EXPECT_EQ(ledger(), QStringList({"红G1/11:3,33.111", "红G1/11:9,99", "红G3/10:1,10"}));
    const std::vector<Row> after = rows();
    EXPECT_EQ(after[0].id, other);
    EXPECT_EQ(after[0].price, 9.1051) << "weighted by quantity, 4 decimals";
    EXPECT_EQ(after[0].sort, "旧类") << "the joined row keeps its other fields";
    EXPECT_EQ(after[0].checked, Today) << "the joined row now holds counted goods";
    ASSERT_EQ(r.merges.size(), 1u);
    EXPECT_EQ(r.merges[0].line, 2);
    EXPECT_EQ(r.merges[0].stockId, a);
    EXPECT_EQ(r.merges[0].intoId, other);
    EXPECT_EQ(r.merges[0].intoLine, 0);
    EXPECT_EQ(stock::CountMergesText(r.merges, fineCodeStock),
              QStringLiteral("以下盘点行的盘点细码与另一条库存记录相同,已合并到该记录:\r\n"
                             "第2行 全棉布 40S 红 G1 细码11 合并到原有库存 全棉布 40S 红 G1 细码11"));
    EXPECT_EQ(state("SH_Check", id), "AO");
    EXPECT_EQ(stock::ApplyCountToStock(Conn, id, Today, fineCodeStock, "CAROL").message, stock::MsgDocChanged);
    EXPECT_EQ(ledger(), QStringList({"红G1/11:3,33.111", "红G1/11:9,99", "红G3/10:1,10"}));
}

TEST_F(StockCheckTest, LinesOfOneCheckMeetingOnAKeyJoinTheUpperLinesRow) {
    const struct {
        const char* name;
        std::vector<std::array<double, 4>> stock;   // fine code, pieces, quantity, price
        std::vector<std::array<double, 5>> counted;  // row index, fine code, pieces, quantity, price
        QStringList ledger;
        std::vector<std::array<int, 3>> merges;  // line, row index, into row index
        std::vector<double> prices;
    } cases[] = {
        {"the upper line's row stays though its ID is higher",
         {{5, 1, 5, 1}, {6, 1, 6, 2}},
         {{1, 7, 1, 7, 1}, {0, 7, 2, 14, 4}},
         {"红G1/7:3,21"},
         {{2, 0, 1}},
         {3}},
        {"two lines joining a row outside the check",
         {{5, 1, 5, 1}, {6, 1, 6, 2}, {7, 1, 7, 3}},
         {{0, 7, 1, 7, 1}, {1, 7, 1, 7, 2}},
         {"红G1/7:3,21"},
         {{1, 0, 2}, {2, 1, 2}},
         {2}},
        {"a summed quantity of 0 takes the counted price",
         {{5, 1, 5, 1}, {7, 0, -5, 3}},
         {{0, 7, 1, 5, 6.5}},
         {"红G1/7:1,0"},
         {{1, 0, 1}},
         {6.5}},
        {"rows trading fine codes end with two keys",
         {{5, 1, 5, 1}, {6, 1, 6, 2}},
         {{0, 6, 1, 6, 1}, {1, 5, 1, 5, 2}},
         {"红G1/6:1,6", "红G1/5:1,5"},
         {},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<double, 5>> lines;
        const std::vector<qint64> ids = stockAndCount(c.stock, c.counted, lines);
        const PostResult r = stock::ApplyCountToStock(Conn, check(lines), Today, fineCodeStock, "CAROL");
        ASSERT_TRUE(r.done()) << r.message.toStdString();
        EXPECT_EQ(ledger(), c.ledger);
        std::vector<double> prices;
        for (const Row& row : rows()) {
            prices.push_back(row.price);
            EXPECT_EQ(row.checked, Today) << "every row left holds counted goods";
        }
        EXPECT_EQ(prices, c.prices);
        ASSERT_EQ(r.merges.size(), c.merges.size());
        for (size_t i = 0; i < c.merges.size(); ++i) {
            EXPECT_EQ(r.merges[i].line, c.merges[i][0]);
            EXPECT_EQ(r.merges[i].stockId, ids[static_cast<size_t>(c.merges[i][1])]);
            EXPECT_EQ(r.merges[i].intoId, ids[static_cast<size_t>(c.merges[i][2])]);
        }
    }
}

// The message names both rows by what the stock list shows of them, never by
// an ID the user does not see.
TEST_F(StockCheckTest, TheMergeMessageNamesEachRowAsTheStockListShowsIt) {
    const struct {
        const char* name;
        stock::Switches switches;
        std::vector<std::array<double, 4>> stock;    // fine code, pieces, quantity, price
        std::vector<std::array<double, 5>> counted;  // row index, fine code, pieces, quantity, price
        const char* text;
    } cases[] = {
        {"into a row outside the check", fineCodeStock,
         {{12, 3, 36, 8}, {11, 2, 22, 10}},
         {{0, 11, 1, 11, 8}},
         "第1行 全棉布 40S 红 G1 细码11 合并到原有库存 全棉布 40S 红 G1 细码11"},
        {"into the row of an upper line", fineCodeStock,
         {{5, 1, 5, 1}, {6, 1, 6, 2}},
         {{0, 7, 1, 7, 1}, {1, 7, 1, 7, 2}},
         "第2行 全棉布 40S 红 G1 细码7 合并到第1行 全棉布 40S 红 G1 细码7"},
        {"half-processing shows no colour or dye lot", stock::Switches{false, true},
         {{12.5, 3, 36, 8}, {11.25, 2, 22, 10}},
         {{0, 11.25, 1, 11, 8}},
         "第1行 全棉布 40S 细码11.25 合并到原有库存 全棉布 40S 细码11.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<double, 5>> lines;
        const std::vector<qint64> ids = stockAndCount(c.stock, c.counted, lines);
        const PostResult r = stock::ApplyCountToStock(Conn, check(lines), Today, c.switches, "CAROL");
        ASSERT_TRUE(r.done()) << r.message.toStdString();
        const QString text = stock::CountMergesText(r.merges, c.switches);
        EXPECT_EQ(text, QStringLiteral("以下盘点行的盘点细码与另一条库存记录相同,已合并到该记录:\r\n") +
                            QString::fromUtf8(c.text));
        EXPECT_FALSE(text.contains(QStringLiteral("ID"))) << text.toStdString();
    }
}

}  // namespace
