// A document shown from its form's list is the version stored when it is
// shown: header and lines read together, with the edit stamp the audit then
// compares. Workstation A lists two documents of a kind; workstation B (a
// second connection on the same file) saves the second again; A shows it by a
// click on its list row or by a move button and sees B's version whole, and
// A's audit from that screen goes through.
#include "accounts/FrmMMPay.h"
#include "accounts/SettleDocs.h"
#include "accounts/Settlement.h"
#include "core/FormHelpers.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/DocumentValue.h"
#include "framework/InfoState.h"
#include "platform/Connection.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "platform/iTDB.h"
#include "stock/DeliveryNote.h"
#include "stock/DocumentSave.h"
#include "stock/EditStamp.h"
#include "stock/FineCodeTemp.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHCheck.h"
#include "stock/StockCheck.h"
#include "stock/StockDocuments.h"
#include "stock/StockPostings.h"
#include "tests/printing/PrintFixture.h"
#include "tests/stock/DeliveryNoteFixture.h"
#include "tests/support/GridDriving.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace {

using framework::DocumentLine;
using framework::DocumentValue;

// What a workstation types into a document: A's first version, B's later one.
struct Version {
    QString remark;
    double figure;     // the line's price (goods) or paid sum (money) or counted pieces (check)
    QString deliverer;  // deliveries only
};
const Version ByA{QStringLiteral("A的备注"), 20, QStringLiteral("李四")};
const Version ByB{QStringLiteral("B的备注"), 25, QStringLiteral("王五")};

// Rolls of every goods line: 8 pieces of 50, 400 in all.
constexpr double Quantity = 400;

framework::LineCell cell(const char* field, QChar type, const QString& text) {
    return {QString::fromLatin1(field), type, QString(), text};
}

qint64 firstLineOf(platform::Connection& conn, const QString& table, qint64 id) {
    return conn.scalar(QStringLiteral("Select ID From %1 Where RsID=? Order by ID").arg(table), {id}).toLongLong();
}

// A purchase or delivery of one line of 400 at the version's price, stored on
// `conn` as its form stores it (id 0: a new one).
qint64 storeGoods(stock::DocKind kind, platform::Connection& conn, qint64 id, const Version& v, qint64 stockId) {
    const stock::DocSpec& spec = stock::Spec(kind);
    const bool delivery = kind == stock::DocKind::Delivery;
    const QString tag = QStringLiteral("WS%1").arg(reinterpret_cast<quintptr>(&conn));
    const qint64 lineId = id > 0 ? firstLineOf(conn, spec.lines, id) : 0;
    if (id > 0) {
        ModSub::PrepareFineCodeTemp(conn, false, spec.fineCodes, spec.scratch, id, tag, {lineId});
    } else {
        conn.execute(QStringLiteral("Delete From %1 Where UserID=?").arg(spec.scratch), {tag});
        conn.execute(QStringLiteral("Insert into %1 (UserID, MxCode, SMNum, nNum, SMSum, SMWSum) "
                                    "values (?,'A1',50,8,400,400)")
                         .arg(spec.scratch),
                     {tag});
    }
    DocumentValue value;
    value.id = id;
    if (id > 0)
        value.number = value.proposedNumber =
            conn.scalar(QStringLiteral("Select mPNo From %1 Where ID=?").arg(spec.header), {id}).toString();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    value.header = {{QStringLiteral("mState"), QString(), iTDB::TextValue, false, QStringLiteral("IN")},
                    {QStringLiteral("Remark"), QString(), iTDB::TextValue, false, v.remark},
                    {QStringLiteral("MakeDate"), QString(), iTDB::DateValue, false, today}};
    if (delivery) {
        value.header.append({QStringLiteral("Customer"), QString(), iTDB::TextValue, false, QStringLiteral("李记")});
        value.header.append({QStringLiteral("OutMan"), QString(), iTDB::TextValue, false, v.deliverer});
        value.header.append({QStringLiteral("OutDate"), QString(), iTDB::DateValue, false, today});
    } else {
        value.header.append({QStringLiteral("Supplier"), QString(), iTDB::TextValue, false, QStringLiteral("华纺")});
    }
    DocumentLine line;
    line.id = lineId;
    line.row = 1;
    line.cells = {cell("MxCode", u'c', "A1"),        cell("mName", u'c', "全棉布"),
                  cell("mSpec", u'c', "40S"),        cell("mColor", u'c', "红"),
                  cell("mWide", u'n', "150"),        cell("Unit", u'c', "米"),
                  cell("InUnit", u'c', "米"),        cell(delivery ? "outNum" : "InNum", u'n', "400"),
                  cell("MDNo", u'c', "133x72"),      cell("CFNo", u'c', "棉100%"),
                  cell("GHNo", u'c', "G1"),
                  cell("Price", u'n', QString::number(v.figure)),
                  cell("mSum", u'n', QString::number(v.figure * Quantity))};
    if (delivery) line.cells.append(cell("skID", u'n', QString::number(stockId)));
    value.lines = {line};
    value.scratchTag = tag;
    const stock::SaveResult r = stock::SaveDocument(conn, spec, value, QDate::currentDate());
    EXPECT_TRUE(r.done()) << r.message.toStdString();
    return r.id;
}

// A payment or receipt of one line settling `settled` by the version's sum.
qint64 storeSettlement(accounts::SettleKind kind, platform::Connection& conn, qint64 id, const Version& v,
                       qint64 settled) {
    const accounts::SettleNames& n = accounts::Names(kind);
    DocumentValue value;
    value.id = id;
    if (id > 0)
        value.number = value.proposedNumber =
            conn.scalar(QStringLiteral("Select %1 From %2 Where ID=?").arg(n.codeField, n.header), {id}).toString();
    value.header = {{n.codeField, QString(), iTDB::TextValue, false, value.number},
                    {n.partyField, QString(), iTDB::TextValue, false,
                     kind == accounts::SettleKind::Payment ? QStringLiteral("华纺") : QStringLiteral("李记")},
                    {n.dateField, QString(), iTDB::DateValue, false,
                     QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))},
                    {QStringLiteral("mState"), QString(), iTDB::TextValue, false, QStringLiteral("IN")},
                    {QStringLiteral("mTotalSum"), QString(), iTDB::NumberValue, false, QStringLiteral("2000")},
                    {QStringLiteral("Remark"), QString(), iTDB::TextValue, false, v.remark}};
    DocumentLine line;
    line.id = id > 0 ? firstLineOf(conn, n.lines, id) : 0;
    line.row = 1;
    line.cells = {{n.linkField, u'n', QString(), QString::number(settled)},
                  cell("mPNo", u'c', "D1"),
                  cell("TotalSum", u'n', "2000"),
                  cell("ConvertSum", u'n', "0"),
                  {QStringLiteral("RealSum"), u'n', n.paidWord, QString::number(v.figure * 50)}};
    value.lines = {line};
    const stock::SaveResult r = accounts::SaveSettleDoc(conn, kind, value, QDate::currentDate());
    EXPECT_TRUE(r.done()) << r.message.toStdString();
    return r.id;
}

// A stock check of the stock row, counted at the version's pieces of 50.
qint64 storeCheck(platform::Connection& conn, qint64 id, const Version& v, qint64 stockId) {
    DocumentValue value;
    value.id = id;
    value.header = {{QStringLiteral("mState"), QString(), iTDB::TextValue, false, QStringLiteral("IN")},
                    {QStringLiteral("Remark"), QString(), iTDB::TextValue, false, v.remark}};
    DocumentLine line;
    line.id = id > 0 ? firstLineOf(conn, QStringLiteral("SH_CheckMx"), id) : 0;
    line.row = 1;
    line.cells = {cell("shID", u'n', QString::number(stockId)),
                  cell("mName", u'c', "全棉布"),
                  cell("mSpec", u'c', "40S"),
                  cell("mColor", u'c', "红"),
                  cell("mWide", u'n', "150"),
                  cell("Unit", u'c', "米"),
                  cell("InUnit", u'c', "米"),
                  cell("MDNo", u'c', "133x72"),
                  cell("CFNo", u'c', "棉100%"),
                  cell("GHNo", u'c', "G1"),
                  cell("RSMNum", u'n', "50"),
                  cell("RnNum", u'n', "20"),
                  cell("RmNum", u'n', "1000"),
                  cell("RPrice", u'n', "10"),
                  cell("CSMNum", u'n', "50"),
                  cell("CnNum", u'n', QString::number(v.figure)),
                  cell("CmNum", u'n', QString::number(v.figure * 50)),
                  cell("CPrice", u'n', "10")};
    value.lines = {line};
    const stock::SaveResult r = stock::SaveCheck(conn, value);
    EXPECT_TRUE(r.done()) << r.message.toStdString();
    return r.id;
}

// What a form shows of its document.
struct Shown {
    qint64 id = 0;
    QString remark;
    double total = 0;  // the header's total of the lines (for a check: the first line's counted quantity)
    double line = 0;   // the first line's amount (for a check: its counted quantity)
    QString deliverer;
};

// A's screen of one kind: the form, its list, its buttons and what it shows.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QWidget& form() = 0;
    virtual void listAll() = 0;
    virtual platform::Grid* list() = 0;  // nullptr: the form has no list grid
    virtual void press(const char* key) = 0;
    virtual bool offers(const char* key) = 0;  // the toolbar button is enabled
    virtual Shown shown() = 0;
};

template <class Form>
class GoodsScreen : public Screen {
public:
    QWidget& form() override { return f; }
    void listAll() override { f.LoadDB(QString()); }
    platform::Grid* list() override { return f.VsGrid; }
    void press(const char* key) override { testing_support::PressButton(f, key); }
    bool offers(const char* key) override {
        const QAction* button = f.clsBar.Button(QString::fromLatin1(key));
        return button && button->isEnabled();
    }
    Shown shown() override {
        const auto lineCell = [this](const char* key) {
            return Module1::Val(f.clsGridMx.TextMatrix(1, f.clsGridMx.KeyToCol(QString::fromLatin1(key))));
        };
        const bool delivery = f.Box(QStringLiteral("OutMan")) != nullptr;
        return {f.EditID(), f.Box(QStringLiteral("Remark"))->Text(), Module1::Val(f.Box(QStringLiteral("mTotal"))->Text()),
                lineCell("mSum"), delivery ? f.Box(QStringLiteral("OutMan"))->Text() : QString()};
    }
    Form f;
};

template <class Form>
class SettleScreen : public Screen {
public:
    QWidget& form() override { return f; }
    void listAll() override { f.LoadDB(QString()); }
    platform::Grid* list() override { return nullptr; }
    void press(const char* key) override { testing_support::PressButton(f, key); }
    bool offers(const char* key) override {
        const QAction* button = f.clsBar.Button(QString::fromLatin1(key));
        return button && button->isEnabled();
    }
    Shown shown() override {
        const accounts::SettleNames& n = accounts::Names(f.Kind());
        return {f.clsBar.EditID(), f.Box(QStringLiteral("Remark"))->Text(), Module1::Val(f.Box(n.sumField)->Text()),
                Module1::Val(f.clsGrid.TextMatrix(1, f.clsGrid.KeyToCol(QStringLiteral("RealSum")))), QString()};
    }
    Form f;
};

class CheckScreen : public Screen {
public:
    QWidget& form() override { return f; }
    void listAll() override { f.LoadDB(QString()); }
    platform::Grid* list() override { return f.VsGrid; }
    void press(const char* key) override { testing_support::PressButton(f, key); }
    bool offers(const char* key) override {
        const QAction* button = f.clsBar.Button(QString::fromLatin1(key));
        return button && button->isEnabled();
    }
    Shown shown() override {
        const double counted = Module1::Val(f.clsGridMx.TextMatrix(1, f.ColOf("CmNum")));
        return {f.clsBar.EditID(), f.txtRemark->Text(), counted, counted, QString()};
    }
    FrmSHCheck f;
};

// One kind: its screen, what its documents rest on (a stock row, or the
// audited purchase or delivery of 2000 that a payment or receipt settles), how
// a workstation stores a version of it (id 0: a new document) and the figures
// a version shows.
struct Kind {
    const char* name;
    QString table;
    std::function<std::unique_ptr<Screen>()> screen;
    std::function<qint64()> ground;
    std::function<qint64(platform::Connection&, qint64 id, const Version&, qint64 ground)> store;
    std::function<Shown(const Version&)> expected;
    std::function<bool(platform::Connection&, qint64 id)> remove;
};

// 20 pieces of 50, the stock every delivery and check of the tests rests on.
qint64 stockRow() {
    Conn.execute("Insert into SH_Stock (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, mNum, "
                 "Unit, InUnit, Price) values ('棉类','全棉布','40S','红',150,'133x72','棉100%','G1',50,20,1000,"
                 "'米','米',10)");
    return Conn.lastInsertId();
}

qint64 settledDocument(accounts::SettleKind kind) {
    const accounts::SettleNames& n = accounts::Names(kind);
    Conn.execute(QStringLiteral("Insert into %1 (mPNo, %2, mState, mTotal) values ('D1',?,'AO',2000)")
                     .arg(n.docTable, n.docParty),
                 {kind == accounts::SettleKind::Payment ? QStringLiteral("华纺") : QStringLiteral("李记")});
    return Conn.lastInsertId();
}

Shown goodsShown(const Version& v, bool delivery) {
    return {0, v.remark, v.figure * Quantity, v.figure * Quantity, delivery ? v.deliverer : QString()};
}
Shown settleShown(const Version& v) { return {0, v.remark, v.figure * 50, v.figure * 50, QString()}; }

// A payment or a receipt: the form, its table and its settled document by kind.
template <class Form>
Kind settleKind(const char* name, accounts::SettleKind kind) {
    return {name,
            accounts::Names(kind).header,
            [] { return std::make_unique<SettleScreen<Form>>(); },
            [kind] { return settledDocument(kind); },
            [kind](platform::Connection& c, qint64 id, const Version& v, qint64 g) {
                return storeSettlement(kind, c, id, v, g);
            },
            settleShown,
            [kind](platform::Connection& c, qint64 id) { return bool(accounts::DeleteSettleDoc(c, kind, id)); }};
}

const std::vector<Kind>& kinds() {
    using accounts::SettleKind;
    using stock::DocKind;
    static const std::vector<Kind> all{
        {"purchase", QStringLiteral("IN_Stock"), [] { return std::make_unique<GoodsScreen<FrmINStock>>(); }, stockRow,
         [](platform::Connection& c, qint64 id, const Version& v, qint64 g) {
             return storeGoods(DocKind::Purchase, c, id, v, g);
         },
         [](const Version& v) { return goodsShown(v, false); },
         [](platform::Connection& c, qint64 id) {
             return stock::DeleteDocument(c, stock::Spec(DocKind::Purchase), id).done();
         }},
        {"delivery", QStringLiteral("OUT_Stock"), [] { return std::make_unique<GoodsScreen<FrmOUTStock>>(); },
         stockRow,
         [](platform::Connection& c, qint64 id, const Version& v, qint64 g) {
             return storeGoods(DocKind::Delivery, c, id, v, g);
         },
         [](const Version& v) { return goodsShown(v, true); },
         [](platform::Connection& c, qint64 id) {
             return stock::DeleteDocument(c, stock::Spec(DocKind::Delivery), id).done();
         }},
        settleKind<FrmMMPay>("payment", SettleKind::Payment),
        settleKind<FrmMMRec>("receipt", SettleKind::Receipt),
        {"check", QStringLiteral("SH_Check"), [] { return std::make_unique<CheckScreen>(); }, stockRow,
         [](platform::Connection& c, qint64 id, const Version& v, qint64 g) { return storeCheck(c, id, v, g); },
         settleShown, [](platform::Connection& c, qint64 id) { return stock::DeleteCheck(c, id).done(); }},
    };
    return all;
}

void expectShows(Screen& screen, qint64 id, const Shown& want) {
    const Shown s = screen.shown();
    EXPECT_EQ(s.id, id);
    EXPECT_EQ(s.remark, want.remark);
    EXPECT_EQ(s.total, want.total) << "the header";
    EXPECT_EQ(s.line, want.line) << "the line";
    EXPECT_EQ(s.deliverer, want.deliverer);
}

// How A comes to the second document of its list.
enum class Way { ClickOnItsRow, NextButton, LastButton };
const char* nameOf(Way way) {
    switch (way) {
    case Way::ClickOnItsRow: return "Click";
    case Way::NextButton: return "Next";
    case Way::LastButton: return "Last";
    }
    return "";
}

struct Case {
    int kind;
    Way way;
};
void PrintTo(const Case& c, std::ostream* os) { *os << kinds()[c.kind].name << ' ' << nameOf(c.way); }

// Every kind by 下条 and 末条, and by a click on its row where the form lists
// its documents in a grid (the payment and receipt forms list them in the tree).
std::vector<Case> cases() {
    std::vector<Case> all;
    for (int k = 0; k < static_cast<int>(kinds().size()); ++k)
        for (const Way way : {Way::ClickOnItsRow, Way::NextButton, Way::LastButton})
            if (way != Way::ClickOnItsRow || (k != 2 && k != 3)) all.push_back({k, way});
    return all;
}

class ShownAsStoredFixture : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Module1::LoadSysSet();
        CurUserQx = Module1::AllQxString();
        CurUserName = QStringLiteral("ANN");
        CurUserID = QStringLiteral("PC1001");
        SMIsTotal = false;
        IsSPJg = false;
        Conn.execute("Insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','米',1)");
        Conn.execute("Insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
        Conn.execute("Insert into BS_Customer (CusName) values ('李记')");
        RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);
        other.open(databaseFile(), ModStart::DatabasePassword());
    }
    void TearDown() override {
        other.close();
        CurUserName.clear();
        CurUserQx.clear();
        ProgramFolderTest::TearDown();
    }
    // A lists two documents of the kind, showing the first; B then saves the
    // second again, or deletes it. Returns the first's and the second's IDs.
    std::pair<qint64, qint64> listTwoThenChangedElsewhere(const Kind& kind, Screen& screen, bool deleted = false) {
        const qint64 ground = kind.ground();
        const qint64 first = kind.store(Conn, 0, ByA, ground);
        const qint64 second = kind.store(Conn, 0, ByA, ground);
        testing_support::ShowForm(screen.form());
        screen.listAll();
        EXPECT_EQ(screen.shown().id, first);
        if (deleted) EXPECT_TRUE(kind.remove(other, second));
        else kind.store(other, second, ByB, ground);
        return {first, second};
    }
    static void comeTo(Screen& screen, Way way) {
        switch (way) {
        case Way::ClickOnItsRow: testing_support::ClickCell(screen.list(), 2, 3); break;
        case Way::NextButton: screen.press("next"); break;
        case Way::LastButton: screen.press("last"); break;
        }
    }

    platform::Connection other;  // workstation B
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
};

class ShownAsStored : public ShownAsStoredFixture, public testing::WithParamInterface<Case> {};

// B's header and lines together, and A's audit from that screen goes through
// (answering yes to every question it asks).
TEST_P(ShownAsStored, TheSecondDocumentShowsBsVersionWholeAndItsAuditGoesThrough) {
    const Kind& kind = kinds()[GetParam().kind];
    const std::unique_ptr<Screen> screen = kind.screen();
    const qint64 id = listTwoThenChangedElsewhere(kind, *screen).second;
    comeTo(*screen, GetParam().way);
    expectShows(*screen, id, kind.expected(ByB));

    messages.clear();
    for (int i = 0; i < 4; ++i) messages.answer(platform::MsgResult::Ok);
    screen->press("apply");
    EXPECT_FALSE(messages.texts().contains(stock::MsgDocChanged)) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(kind.table), {id}).toString(), "AO")
        << messages.texts().join('|').toStdString();
}

// B deleted the second document meanwhile: it is not found, so nothing is
// shown and nothing can be edited, deleted or audited from A's screen; the
// first document is shown as before when A comes back to it.
TEST_P(ShownAsStored, ADocumentDeletedMeanwhileShowsNothing) {
    const Kind& kind = kinds()[GetParam().kind];
    const std::unique_ptr<Screen> screen = kind.screen();
    const auto [first, second] = listTwoThenChangedElsewhere(kind, *screen, true);
    messages.clear();
    comeTo(*screen, GetParam().way);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    const Shown nothing = screen->shown();
    EXPECT_EQ(nothing.id, 0);
    EXPECT_EQ(nothing.remark, QString());
    EXPECT_EQ(nothing.line, 0);
    for (const char* key : {"edit", "del", "apply", "unapply"}) EXPECT_FALSE(screen->offers(key)) << key;

    if (screen->list()) testing_support::ClickCell(screen->list(), 1, 3);
    else screen->listAll();
    expectShows(*screen, first, kind.expected(ByA));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShownAsStored, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(kinds()[info.param.kind].name) + nameOf(info.param.way);
                         });

// The delivery note printed after such a show stands under the head B stored:
// its total is that of the lines it lists, its deliverer B's.
TEST_F(ShownAsStoredFixture, TheDeliveryNotePrintedAfterTheShowTotalsItsLines) {
    const Kind& delivery = kinds()[1];
    for (const Way way : {Way::ClickOnItsRow, Way::NextButton}) {
        SCOPED_TRACE(nameOf(way));
        Conn.execute("Delete From OUT_Stock");
        GoodsScreen<FrmOUTStock> screen;
        listTwoThenChangedElsewhere(delivery, screen);
        comeTo(screen, way);
        platform::ScriptedPrintDialogs printers;
        delivery_note_test::scriptNoteChoice(dialogs, 0);
        const QString pdf = folder() + QStringLiteral("/shown.pdf");
        printers.printTo(pdf);
        ASSERT_TRUE(QMetaObject::invokeMethod(&screen.f, "SubPrint", Q_ARG(bool, true)));
        const QString text = printing_tests::pdfText(pdf);
        EXPECT_TRUE(text.contains(stock::NoteAmountInFigures(ByB.figure * Quantity))) << text.toStdString();
        EXPECT_FALSE(text.contains(stock::NoteAmountInFigures(ByA.figure * Quantity))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("送货人：") + ByB.deliverer)) << text.toStdString();
    }
}

// A delivery deleted elsewhere, clicked in A's list, shows nothing: the
// fine-code note printed then holds no rolls of the document shown before it.
TEST_F(ShownAsStoredFixture, NothingShownPrintsNoRollsOfTheDocumentShownBefore) {
    const Kind& delivery = kinds()[1];
    GoodsScreen<FrmOUTStock> screen;
    listTwoThenChangedElsewhere(delivery, screen, true);
    platform::ScriptedPrintDialogs printers;
    const auto fineNote = [&](const QString& name) {
        delivery_note_test::scriptNoteChoice(dialogs, 1);
        const QString pdf = folder() + QLatin1Char('/') + name;
        printers.printTo(pdf);
        messages.clear();
        EXPECT_TRUE(QMetaObject::invokeMethod(&screen.f, "SubPrint", Q_ARG(bool, true)));
        return printing_tests::pdfText(pdf);
    };
    // The first document's roll, 8 pieces of 50: 400.
    EXPECT_TRUE(fineNote(QStringLiteral("first.pdf")).contains(QStringLiteral("400")));
    comeTo(screen, Way::ClickOnItsRow);
    EXPECT_EQ(screen.shown().id, 0);
    const QString text = fineNote(QStringLiteral("nothing.pdf"));
    EXPECT_FALSE(text.contains(QStringLiteral("400"))) << text.toStdString();
}

}  // namespace
