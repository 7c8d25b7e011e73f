// The document forms' skeleton: the toolbar and badge that follow the state of
// the document shown, for the state buttons of each kind, and finding a saved
// document in the form's list.
#include "framework/DocFormSkeleton.h"
#include "framework/InfoState.h"
#include "tests/framework/ClsDbGridFixture.h"
#include "tests/framework/ToolbarFixture.h"

#include <gtest/gtest.h>

namespace {

// Purchase and delivery: un-audit once audited, the second button once paid or
// received. The check: both once counted into stock. Payment and receipt:
// un-audit once audited.
const framework::DocStateButtons kStock{{"AO"}, {"DO", "KO"}};
const framework::DocStateButtons kCheck{{"AO"}, {"AO"}};
const framework::DocStateButtons kSettle{{"AO"}, {}};

TEST(DocFormSkeleton, ToolbarFollowsTheStateOfEachKind) {
    struct Case {
        const char* kind;
        const framework::DocStateButtons* buttons;
        QString state;
        framework::ToolbarForState want;  // apply, check, may change
    };
    const Case cases[] = {
        {"stock", &kStock, "IN", {false, false, true}},
        {"stock", &kStock, "AO", {true, false, false}},
        {"stock", &kStock, "DO", {false, true, false}},
        {"stock", &kStock, "KO", {false, true, false}},
        {"check", &kCheck, "AO", {true, true, false}},
        {"check", &kCheck, "IN", {false, false, true}},
        {"settle", &kSettle, "AO", {true, false, false}},
        {"settle", &kSettle, "IN", {false, false, true}},
        // Read from the database as typed elsewhere: case and spaces ignored.
        {"stock", &kStock, " ao ", {true, false, false}},
        {"settle", &kSettle, "in", {false, false, true}},
        // No state or one no kind knows: nothing but browsing.
        {"stock", &kStock, "", {false, false, false}},
        {"settle", &kSettle, "XX", {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framework::ToolbarFor(*c.buttons, c.state), c.want) << c.kind << " " << c.state.toStdString();
}

class DocFormSkeletonBar : public ToolbarFixture {};

TEST_F(DocFormSkeletonBar, ShownStateSetsBadgeAndButtons) {
    make("FrmINStock", ToolbarStates::DocumentForm);
    InfoState* badge = framework::MakeBadge(form.get(), "InfoState", 90, 22, "IN|未入库;AO|已入库");
    EXPECT_FALSE(badge->isVisibleTo(form.get()));

    framework::ShowDocState(*controller, badge, kStock, "IN", nullptr);
    EXPECT_TRUE(badge->isVisibleTo(form.get()));
    EXPECT_EQ(badge->Text(), QStringLiteral("未入库"));
    QStringList on = enabledKeys();
    EXPECT_TRUE(on.contains("edit") && on.contains("del") && on.contains("apply")) << on.join(',').toStdString();
    EXPECT_FALSE(on.contains("unapply") || on.contains("save") || on.contains("first"));

    framework::ShowDocState(*controller, badge, kStock, "AO", nullptr);
    EXPECT_EQ(badge->Text(), QStringLiteral("已入库"));
    on = enabledKeys();
    EXPECT_TRUE(on.contains("unapply")) << on.join(',').toStdString();
    EXPECT_FALSE(on.contains("edit") || on.contains("del") || on.contains("apply"));
}

}  // namespace

namespace {

class StandOnDocumentTest : public BoundGridTest {};

TEST_F(StandOnDocumentTest, FindsTheDocumentInTheListOrListsItAgainOrTellsItIsGone) {
    const int first = addLine("A", 1, QVariant(), false, QString(), 1);
    const int other = addLine("B", 2, QVariant(), false, QString(), 2);
    QString condition = "RsID=1";
    int reopened = 0;
    const auto reopen = [&](qint64 id) {
        ++reopened;
        condition = framework::ConditionWith(condition, id);
        return "Select * from T_Line Where " + condition + " Order by ID";
    };
    openLines(condition);

    // Listed: read again, standing on it, the list as it was.
    EXPECT_TRUE(framework::StandOnDocument(rs, Conn, first, reopen));
    EXPECT_EQ(rs.value("ID").toInt(), first);
    EXPECT_EQ(reopened, 0);

    // Not listed: the list widened to take it in.
    EXPECT_TRUE(framework::StandOnDocument(rs, Conn, other, reopen));
    EXPECT_EQ(rs.value("ID").toInt(), other);
    EXPECT_EQ(condition, QString("(RsID=1) or ID=%1").arg(other));
    EXPECT_EQ(rs.recordCount(), 2);

    // Deleted elsewhere meanwhile: not found even after listing again.
    Conn.execute("delete from T_Line where ID=?", {other});
    EXPECT_FALSE(framework::StandOnDocument(rs, Conn, other, reopen));
}

TEST(DocFormSkeleton, ConditionWithTakesTheDocumentInUnlessAllAreListed) {
    EXPECT_EQ(framework::ConditionWith("", 7), QString());
    EXPECT_EQ(framework::ConditionWith("  ", 7), QString());
    EXPECT_EQ(framework::ConditionWith("mState='IN'", 7), QString("(mState='IN') or ID=7"));
}

}  // namespace
