// The state badge of documents and the number box with its spinner.
#include "core/FormHelpers.h"
#include "framework/InfoState.h"
#include "framework/NumCheck.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A rule is a list of code|caption pairs parted by semicolons. Text(code) looks the code up, and
// Text() without an argument returns the caption shown, so "AO" reads back as "已出库".
TEST(StateBadge, ShowsTheTextOfEachStateOfItsRule) {
    InfoState badge;
    badge.ShowRule("IN|未出库;AO|已出库;DO|已收款;KO|收款完成");
    struct Case {
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"IN", "未出库"}, {"AO", "已出库"}, {"DO", "已收款"}, {"KO", "收款完成"},
        {"CK", "CK"},  // no pair holds it
        {"", ""},
        {"ao", "ao"},  // codes are compared exactly
    };
    for (const Case& c : cases) {
        badge.Text(c.code);
        EXPECT_EQ(badge.Text(), c.shown) << c.code;
    }
}

TEST(StateBadge, WithoutARuleOrBeforeOneIsSetTheValueShowsAsItIs) {
    InfoState badge;
    // A new badge already has a caption, though nothing has set one yet.
    EXPECT_EQ(badge.Text(), "状态");
    badge.Text("AO");
    EXPECT_EQ(badge.Text(), "AO");
    badge.ShowRule("AO|已入库");
    EXPECT_EQ(badge.Text(), "AO");  // the rule maps the next value set
    badge.Text("AO");
    EXPECT_EQ(badge.Text(), "已入库");
}

TEST(StateBadge, StoredSettingsComeBackAndAMissingCaptionReadsState) {
    InfoState badge;
    badge.ShowRule("AO|已入库");
    badge.BackColor(0xC0FFC0);
    badge.FontColor(255);
    badge.Text("AO");
    // The caption is stored as shown: "AO" has been mapped by now, so the map holds "已入库". The
    // rule is not stored, so a restored badge maps no codes until ShowRule is called again.
    const QVariantMap stored = badge.WriteProperties();
    EXPECT_EQ(stored.value("Text").toString(), "已入库");
    EXPECT_FALSE(stored.contains("ShowRule"));

    InfoState copy;
    // This rule would turn the stored caption into "错" if ReadProperties set it the way Text(code)
    // does.
    copy.ShowRule("已入库|错");
    copy.ReadProperties(stored);
    EXPECT_EQ(copy.Text(), "已入库");  // put in as it was, without the rule
    EXPECT_EQ(copy.BackColor(), 0xC0FFC0);
    QVariantMap withoutText = stored;
    withoutText.remove("Text");
    // A missing key brings back the default caption; the "已入库" from the earlier read does not
    // stay.
    copy.ReadProperties(withoutText);
    EXPECT_EQ(copy.Text(), "状态");
}

TEST(StateBadge, PaintsItsColoursWithTheCaptionInTheMiddle) {
    InfoState badge;
    badge.resize(120, 30);
    badge.BackColor(0xC0FFC0);  // light green, written blue-green-red
    // This value proves the byte order: red sits in the low byte, so the border must come out pure
    // red. The back colour reads the same in both directions and could not show a swap.
    badge.BorderColor(0x0000FF);
    badge.Text("已审核");
    const QImage image = badge.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 15), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(image.pixelColor(0, 15), QColor(0xFF, 0, 0));
    // Caption pixels lie in the middle third, none near the ends.
    int inMiddle = 0, nearEnds = 0;
    // Two pixels are left out along each edge so that the border is not counted as caption. Every
    // other pixel that differs from the back colour counts, softened glyph edges included.
    for (int x = 2; x < 118; ++x)
        for (int y = 2; y < 28; ++y)
            if (image.pixelColor(x, y) != QColor(0xC0, 0xFF, 0xC0)) (x > 30 && x < 90 ? inMiddle : nearEnds)++;
    EXPECT_GT(inMiddle, 0);
    EXPECT_EQ(nearEnds, 0);
    badge.BackStyle(0);
    EXPECT_NE(badge.grab().toImage().pixelColor(5, 15), QColor(0xC0, 0xFF, 0xC0));
    // Such a value is not split into blue, green and red but answers with a palette colour. The
    // literal is larger than the greatest int, hence the cast.
    EXPECT_EQ(InfoState::ToColor(static_cast<int>(0x80000012u)), QApplication::palette().color(QPalette::ButtonText));
}

// ---- the number box ----

class NumberBox : public ::testing::Test {
protected:
    // The order matters: the edit gets keyboard focus only in a visible, active window, and the
    // events must be processed before a test relies on it. The form owns the box, so the raw
    // pointer lives as long as the form does.
    void SetUp() override {
        form = std::make_unique<QWidget>();
        new QVBoxLayout(form.get());
        box = new NumCheck(form.get());
        form->layout()->addWidget(box);
        form->show();
        QApplication::setActiveWindow(form.get());
        box->setFocus();
        QCoreApplication::processEvents();
    }
    QString text() const { return box->txtNum()->text(); }
    // Keys go through the edit's key handling and are filtered there, while setText() bypasses the
    // filter.
    void type(const QString& keys) { QTest::keyClicks(box->txtNum(), keys); }

    std::unique_ptr<QWidget> form;
    NumCheck* box = nullptr;
};

TEST_F(NumberBox, TakesDigitsOnlyAndHoldsTheNumberToItsBounds) {
    struct Case {
        int min, max;
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {0, 0, "12", "a", "12"},   {0, 0, "12", "-", "12"},  {0, 0, "12", "\b", "12"},  // Backspace is no digit
        {0, 0, "12", "3", "123"},  {0, 10, "", "99", "99"},  // each key is held before it goes in
        {0, 10, "99", "5", "105"},  // the text becomes 10, then the digit goes in
        {0, 10, "99", "x", "10"},  {5, 0, "", "3", "53"},
    };
    // Both bounds are set for each case because the box keeps them from one case to the next. A
    // MaxNum of 0 means no upper bound, which is why "12" may grow to "123".
    for (const Case& c : cases) {
        box->MinNum(c.min);
        box->MaxNum(c.max);
        box->txtNum()->setText(c.before);
        // Each key first pulls the present text into the bounds and is then added or refused. With
        // a maximum of 10, "99" becomes "10" even for the refused "x", and with a minimum of 5 the
        // empty text becomes "5" before "3" makes it "53". The text can therefore exceed the
        // maximum until the next key.
        type(c.typed);
        EXPECT_EQ(text(), c.after) << c.before << " + " << c.typed;
    }
}

TEST_F(NumberBox, TheDeleteKeyStillDeletesAndALockedBoxTakesNothing) {
    box->txtNum()->setText("45");
    // Delete removes the character to the right of the cursor, and setText() left the cursor at
    // the end.
    box->txtNum()->setCursorPosition(0);
    QTest::keyClick(box->txtNum(), Qt::Key_Delete);
    EXPECT_EQ(text(), "5");
    box->LockNum(true);
    type("7");
    EXPECT_EQ(text(), "5");
}

TEST_F(NumberBox, TheSpinnerStepsWithinTheBounds) {
    QSignalSpy ups(box, &NumCheck::UpClick);
    QSignalSpy downs(box, &NumCheck::DownClick);
    box->MaxNum(10);
    box->value(9);
    QTest::mouseClick(box->upButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "10");
    QTest::mouseClick(box->upButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "10");
    EXPECT_EQ(ups.count(), 1);  // the refused step raises nothing

    box->MaxNum(0);
    box->value(500);
    QTest::mouseClick(box->upButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "501");  // no upper bound

    // With the minimum at 0 the step down changes nothing, yet DownClick is raised, unlike UpClick
    // at the upper bound.
    box->value(0);
    QTest::mouseClick(box->downButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "0");
    EXPECT_EQ(downs.count(), 1);  // raised even when nothing changed
    // Only a negative minimum lets the spinner go below zero.
    box->MinNum(-2);
    QTest::mouseClick(box->downButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "-1");
}

TEST_F(NumberBox, ValueReadsTheLeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks in front are skipped and reading stops at the first character that cannot belong to
    // the number. Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const Case cases[] = {{"", 0}, {"25", 25}, {"12abc", 12}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {" 7 ", 7}};
    for (const Case& c : cases) {
        box->txtNum()->setText(c.text);  // as pasted: not filtered
        EXPECT_EQ(box->value(), c.value) << c.text;
    }
    // The spy is attached after the loop so that the texts set there do not count.
    QSignalSpy changes(box, &NumCheck::Change);
    box->value(25);
    EXPECT_EQ(text(), "25");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(NumberBox, TheFormHelpersClearAndLockIt) {
    box->value(8);
    // Clearing leaves the box empty instead of showing 0.
    Module1::ClearForm(form.get());
    EXPECT_EQ(text(), "");
    Module1::LockControls({box}, true);
    EXPECT_TRUE(box->LockNum());
    EXPECT_TRUE(box->txtNum()->isReadOnly());
    Module1::LockControls({box}, false);
    EXPECT_FALSE(box->LockNum());
}

TEST_F(NumberBox, FocusGoesToTheNumberAndTheLayoutFollowsTheWidth) {
    EXPECT_TRUE(box->txtNum()->hasFocus());
    EXPECT_EQ(box->labTxt()->text(), "数据选择控件");
    box->resize(300, 30);
    const QWidget* spinner = box->upButton()->parentWidget();
    // QRect::right() is the last pixel inside, so a width of 300 ends at 299, and the edit's right
    // edge plus one is where the spinner starts.
    EXPECT_EQ(spinner->geometry().right(), 299);
    EXPECT_EQ(box->txtNum()->geometry().right() + 1, spinner->x());
    EXPECT_EQ(box->labTxt()->width(), box->txtNum()->x());
    // A width beyond the whole box is kept as set, but the edit still ends at the spinner.
    box->NumWidth(900);
    EXPECT_EQ(box->NumWidth(), 900);
    EXPECT_EQ(box->txtNum()->geometry().right() + 1, spinner->x());
}

TEST_F(NumberBox, StoredSettingsLeaveOutDefaultsAndComeBack) {
    QVariantMap stored = box->WriteProperties();
    EXPECT_FALSE(stored.contains("NumWidth"));
    EXPECT_FALSE(stored.contains("Value"));
    EXPECT_TRUE(stored.contains("MinNum") && stored.contains("LockNum"));
    box->Caption("件数");
    box->MaxNum(99);
    box->value(12);
    stored = box->WriteProperties();
    NumCheck copy;
    copy.ReadProperties(stored);
    EXPECT_EQ(copy.Caption(), "件数");
    EXPECT_EQ(copy.MaxNum(), 99);
    EXPECT_EQ(copy.value(), 12);
    // Value is left out of the stored map at its default, so a map without it has to mean 0 and
    // not the earlier 12.
    copy.ReadProperties({});
    EXPECT_EQ(copy.Caption(), "");
    EXPECT_EQ(copy.value(), 0);
    EXPECT_EQ(copy.MaxNum(), 99);  // bounds missing from the settings stay as they are
}

}  // namespace
