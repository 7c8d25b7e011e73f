// Payments and receipts saved as values, with a database alone.
#include "accounts/SettleDocs.h"
#include "core/Globals.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "tests/support/DocumentValues.h"
#include "tests/support/TestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

using framework::DocumentLine;
using framework::DocumentValue;
using framework::HeaderValue;

// A fixed day keeps the generated numbers predictable: the first payment saved with it gets
// MD261217001, whose middle digits are 26, 12 and 17.
const QDate Today(2026, 12, 17);

using document_values::text;

// The amount stays text, so a case can pass exactly what would stand in the box, such as 999 or 0.
HeaderValue number(const QString& field, const QString& value) {
    return {field, field + ":", iTDB::NumberValue, false, value};
}

// The discount comes before the paid amount, both in the arguments and in the cells. Tests rely on
// that order: cells[2] is RealSum. The line gets no id here, so a test that saves a stored line
// again must set the id itself.
DocumentLine settleLine(int row, const QString& docNo, const QString& discount, const QString& paid) {
    DocumentLine l;
    l.row = row;
    l.cells = {{"mPNo", u'c', "单号", docNo}, {"ConvertSum", u'n', "折扣金额", discount}, {"RealSum", u'n', "实付金额", paid}};
    return l;
}

class SettleSave : public testing_support::ProgramFolderTest {};

// One value goes through three saves: as a new document, again under the number just given out but
// without an id, and last as the stored document after its state has changed.
TEST_F(SettleSave, NegativeAmountsNumberClaimedAndOnlyWhileEntered) {
    // A payment: negative line amounts are deliberate; its own number is claimed.
    DocumentValue pay;
    // PayCode is empty and no number is set, so the save has to find one and hand it back in
    // p.number.
    pay.header = {text("PayCode", ""), text("Supplier", "华纺"), text("mState", "IN")};
    DocumentLine paid;
    paid.row = 1;
    paid.cells = {{"mPNo", u'c', "进货单号", "RK1"}, {"RealSum", u'n', "实付金额", "-5"}};
    pay.lines = {paid};
    const stock::SaveResult p = accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today);
    ASSERT_TRUE(p.done()) << p.message.toStdString();
    EXPECT_EQ(p.number, "MD261217001");
    // No Where clause is needed because this test has stored a single line.
    EXPECT_DOUBLE_EQ(Conn.scalar("select RealSum from MM_PayAccountMx").toDouble(), -5);
    // The value has the number but still no id, so it counts as another new document asking for a
    // number that the first save already holds.
    pay.number = "MD261217001";
    EXPECT_EQ(accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today).message,
              stock::NumberTakenText("MD261217001"));
    // Only the stored row changes. The value still says IN in its header, so the refusal below has
    // to come from reading the database.
    Conn.execute("update MM_PayAccount set mState='AO'");
    // With the id and the matching proposed number the value now stands for the stored payment,
    // which leaves its state as the ground for refusal.
    pay.id = p.id;
    pay.proposedNumber = pay.number;
    EXPECT_EQ(accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today).message,
              "该付款单已审核或已被删除,不能保存!");
}

// The header's paid (received) and discount sums are those of the lines the
// save stores, whatever the caller's header says: a total of 999 over a line
// of 100 is stored as 100.
TEST_F(SettleSave, HeaderSumsAreThoseOfTheStoredLines) {
    // An empty given sum means that the header has no such field at all, which differs from a
    // field holding 0. The cents case matters because 0.1 + 0.2 in doubles is 0.30000000000000004,
    // which would not equal the expected 0.3.
    const struct {
        const char* name;
        QString givenPaid, givenDiscount;
        std::vector<std::array<QString, 2>> lines;  // discount, paid
        double paid, discount;
    } cases[] = {
        {"a header of 999 over a line of 100", "999", "0", {{"0", "100"}}, 100, 0},
        {"sums added in cents", "0", "0", {{"0.1", "0.1"}, {"0.2", "0.2"}}, 0.3, 0.3},
        {"a negative line lowers the sum", "100", "", {{"5", "100"}, {"0", "-105"}}, -5, 5},
        {"no lines, no sums", "50", "7", {}, 0, 0},
        {"a header without the sums", "", "", {{"1.5", "2.25"}}, 2.25, 1.5},
    };
    // Payments and receipts run the same cases; the table and field names come from Names, so
    // nothing below is tied to one kind.
    for (const accounts::SettleKind kind : {accounts::SettleKind::Payment, accounts::SettleKind::Receipt}) {
        const accounts::SettleNames& n = accounts::Names(kind);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + n.header.toStdString());
            DocumentValue value;
            value.header = {text(n.codeField.toLatin1().constData(), ""), text(n.partyField.toLatin1().constData(), "华纺"),
                            text("mState", "IN")};
            if (!c.givenPaid.isEmpty()) value.header << number(n.sumField, c.givenPaid);
            if (!c.givenDiscount.isEmpty()) value.header << number("mConvertSum", c.givenDiscount);
            int row = 0;
            // The row is raised before use, so lines are numbered from 1 and the first one settles
            // RK1.
            for (const auto& l : c.lines) value.lines << settleLine(++row, QStringLiteral("RK%1").arg(row), l[0], l[1]);
            const stock::SaveResult r = accounts::SaveSettleDoc(Conn, kind, value, Today);
            ASSERT_TRUE(r.done()) << r.message.toStdString();
            // Both places are filled in a single pass, so the literal %1 survives for the field
            // name put in below. Two chained calls would put the table name where the field
            // belongs.
            const QString sql = QStringLiteral("Select %1 From %2 Where ID=?").arg("%1", n.header);
            EXPECT_EQ(Conn.scalar(sql.arg(n.sumField), {r.id}).toDouble(), c.paid);
            EXPECT_EQ(Conn.scalar(sql.arg("mConvertSum"), {r.id}).toDouble(), c.discount);
        }
    }
}

// Amounts are judged as they are stored, at cents: one that a sum would store
// as 10^12 is refused at the save, so the stored payment or receipt can be
// saved again with the sums it shows.
TEST_F(SettleSave, AmountsAreJudgedAtTheCentsTheyAreStoredWith) {
    // 999999999999.995 is under the limit as typed but becomes 1000000000000.00 at cents. In the
    // third case each line is under the limit and only the sum reaches it, so the refusal names
    // the header box and row 0. With .99 instead of .995 the sum is 999999999999.99 and is stored.
    const struct {
        const char* name;
        std::vector<std::array<QString, 2>> lines;  // discount, paid
        const char* refusal;  // "%1": the paid sum's box; "" stored
        const char* field;    // "%1": the paid sum's field
        int row;
    } cases[] = {
        {"a paid amount of 10^12 at cents", {{"0", "999999999999.995"}}, "第1行的实付金额的绝对值必须小于1000000000000!",
         "RealSum", 1},
        {"a discount of -10^12 at cents", {{"-999999999999.995", "0"}},
         "第1行的折扣金额的绝对值必须小于1000000000000!", "ConvertSum", 1},
        {"paid amounts summing to 10^12", {{"0", "600000000000"}, {"0", "399999999999.995"}},
         "%1的绝对值必须小于1000000000000!", "%1", 0},
        {"paid amounts summing to just under it", {{"0", "600000000000"}, {"0", "399999999999.99"}}, "", "", 0},
    };
    for (const accounts::SettleKind kind : {accounts::SettleKind::Payment, accounts::SettleKind::Receipt}) {
        const accounts::SettleNames& n = accounts::Names(kind);
        // The refusal names the box without the colon of its caption.
        const QString sumBox = accounts::BoxCaption(kind, n.sumField).remove(u':');
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + n.header.toStdString());
            DocumentValue value;
            value.header = {text(n.codeField.toLatin1().constData(), ""), text(n.partyField.toLatin1().constData(), "华纺"),
                            text("mState", "IN")};
            int row = 0;
            for (const auto& l : c.lines) value.lines << settleLine(++row, QStringLiteral("RK%1").arg(row), l[0], l[1]);
            // Earlier cases may have left documents in this table, so the check compares counts
            // instead of expecting none.
            const int before = Conn.scalar(QStringLiteral("Select Count(*) From %1").arg(n.header)).toInt();
            const stock::SaveResult r = accounts::SaveSettleDoc(Conn, kind, value, Today);
            if (QString::fromUtf8(c.refusal).isEmpty()) {
                ASSERT_TRUE(r.done()) << r.message.toStdString();
                // Saved again with the sums it shows.
                const double paid =
                    Conn.scalar(QStringLiteral("Select %1 From %2 Where ID=?").arg(n.sumField, n.header), {r.id})
                        .toDouble();
                value.id = r.id;
                value.number = value.proposedNumber = r.number;
                // The header had no paid sum until now, so this adds the field once. Two fixed
                // decimals keep 999999999999.99 whole, where the default format would give 1e+12.
                value.header << number(n.sumField, QString::number(paid, 'f', 2));
                // The ids are matched to the lines by position.
                for (int i = 0; i < value.lines.size(); ++i) value.lines[i].id = r.lineIds[i];
                const stock::SaveResult again = accounts::SaveSettleDoc(Conn, kind, value, Today);
                EXPECT_TRUE(again.done()) << again.message.toStdString();
                continue;
            }
            EXPECT_TRUE(r.refused());
            // The text is taken by value because replace changes it in place. A text without %1,
            // such as RealSum, comes back as it was.
            const auto sumNamed = [](QString text, const QString& sum) { return text.replace("%1", sum); };
            EXPECT_EQ(r.message, sumNamed(QString::fromUtf8(c.refusal), sumBox));
            EXPECT_EQ(r.field, sumNamed(QString::fromLatin1(c.field), n.sumField));
            EXPECT_EQ(r.row, c.row);
            EXPECT_EQ(Conn.scalar(QStringLiteral("Select Count(*) From %1").arg(n.header)).toInt(), before);
        }
    }
}

// Saved again with a line removed and another changed, the sums follow the
// lines that stay stored.
TEST_F(SettleSave, HeaderSumsFollowTheLinesOfASecondSave) {
    DocumentValue value;
    value.header = {text("PayCode", ""), text("Supplier", "华纺"), text("mState", "IN"), number("mPaySum", "300")};
    value.lines = {settleLine(1, "RK1", "10", "100"), settleLine(2, "RK2", "0", "200")};
    const stock::SaveResult first = accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, value, Today);
    ASSERT_TRUE(first.done()) << first.message.toStdString();
    // Both ids are read by index below, so the test has to stop here if one is absent.
    ASSERT_EQ(first.lineIds.size(), 2);
    value.id = first.id;
    value.number = value.proposedNumber = first.number;
    // The second line is left out here and also named in deletedLines below. The kept line is
    // built afresh, so it needs its stored id again.
    value.lines = {settleLine(1, "RK1", "10", "150")};
    value.lines[0].id = first.lineIds[0];
    value.deletedLines = {first.lineIds[1]};
    const stock::SaveResult second = accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, value, Today);
    ASSERT_TRUE(second.done()) << second.message.toStdString();
    // 150 is the changed line alone; had the removed line still counted, the sum would be 350.
    EXPECT_EQ(Conn.scalar("Select mPaySum From MM_PayAccount Where ID=?", {first.id}).toDouble(), 150);
    EXPECT_EQ(Conn.scalar("Select mConvertSum From MM_PayAccount Where ID=?", {first.id}).toDouble(), 10);
    // A refused save leaves the stored sums as they were.
    Conn.execute("Update MM_PayAccount Set mState='AO'");
    // Raising the paid amount to 999 makes any write by the refused save visible in the line and
    // in the sum.
    value.lines[0].cells[2].text = "999";
    EXPECT_TRUE(accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, value, Today).refused());
    EXPECT_EQ(Conn.scalar("Select mPaySum From MM_PayAccount Where ID=?", {first.id}).toDouble(), 150);
    EXPECT_EQ(Conn.scalar("Select RealSum From MM_PayAccountMx Where RsID=?", {first.id}).toDouble(), 150);
    // A refusal must also leave no transaction open on the shared connection.
    EXPECT_EQ(Conn.transactionDepth(), 0);
}

}  // namespace
