// Payments and receipts saved as values, with a database alone.
#include "accounts/SettleDocs.h"
#include "core/Globals.h"
#include "framework/DocumentValue.h"
#include "platform/Connection.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "tests/support/TestSupport.h"

namespace {

using framework::DocumentLine;
using framework::DocumentValue;
using framework::HeaderValue;

const QDate Today(2026, 12, 17);

HeaderValue text(const char* field, const QString& value) {
    return {QString::fromLatin1(field), QString::fromLatin1(field) + ":", iTDB::TextValue, false, value};
}

class SettleSave : public testing_support::ProgramFolderTest {};

TEST_F(SettleSave, NegativeAmountsNumberClaimedAndOnlyWhileEntered) {
    // A payment: negative line amounts are deliberate; its own number is claimed.
    DocumentValue pay;
    pay.header = {text("PayCode", ""), text("Supplier", "华纺"), text("mState", "IN")};
    DocumentLine paid;
    paid.row = 1;
    paid.cells = {{"mPNo", u'c', "进货单号", "RK1"}, {"RealSum", u'n', "实付金额", "-5"}};
    pay.lines = {paid};
    const stock::SaveResult p = accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today);
    ASSERT_TRUE(p.done()) << p.message.toStdString();
    EXPECT_EQ(p.number, "MD261217001");
    EXPECT_DOUBLE_EQ(Conn.scalar("select RealSum from MM_PayAccountMx").toDouble(), -5);
    pay.number = "MD261217001";
    EXPECT_EQ(accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today).message,
              stock::NumberTakenText("MD261217001"));
    Conn.execute("update MM_PayAccount set mState='AO'");
    pay.id = p.id;
    pay.proposedNumber = pay.number;
    EXPECT_EQ(accounts::SaveSettleDoc(Conn, accounts::SettleKind::Payment, pay, Today).message,
              "该付款单已审核或已被删除,不能保存!");
}

}  // namespace
