/*
 * A caption, a number box and a pair of arrow buttons in one widget for entering a whole number.
 * The text of the box is the one place the number is held: value() parses it, and the arrows, the
 * key check and the saved properties work through it. A change of that text runs Change. Sizes are
 * given in twips, and layoutParts() places the parts again after a resize or a new box width. An
 * upper limit of 0 means none.
 */
#include "framework/NumCheck.h"

#include "core/FormHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <climits>
#include <cmath>

namespace {

// Design sizes, in twips.
constexpr double ControlWidth = 2085, ControlHeight = 375;
constexpr double CaptionTop = 120, CaptionHeight = 180, CaptionWidth = 1080;
constexpr double BoxLeft = 1200, BoxTop = 50, BoxWidth = 450, BoxHeight = 300;
constexpr double SpinnerLeft = 1800, SpinnerTop = 50, SpinnerWidth = 240, SpinnerHeight = 300;
constexpr double BoxBottomGap = 40;

}  // namespace

NumCheck::NumCheck(QWidget* parent) : QWidget(parent) {
    labTxt_ = new QLabel(QStringLiteral("数据选择控件"), this);
    labTxt_->setObjectName(QStringLiteral("labTxt"));
    txtNum_ = new QLineEdit(this);
    txtNum_->setObjectName(QStringLiteral("txtNum"));
    txtNum_->installEventFilter(this);
    upDown_ = new QWidget(this);
    upDown_->setObjectName(QStringLiteral("upDown"));
    up_ = new QToolButton(upDown_);
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    up_->setFocusPolicy(Qt::NoFocus);
    down_ = new QToolButton(upDown_);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, &NumCheck::UpClickButton);
    connect(down_, &QToolButton::clicked, this, &NumCheck::DownClickButton);
    connect(txtNum_, &QLineEdit::textChanged, this, &NumCheck::Change);
    // Whoever focuses the control types into the number box.
    setFocusProxy(txtNum_);
    setFocusPolicy(Qt::StrongFocus);

    labTxt_->setGeometry(0, px(CaptionTop), px(CaptionWidth), px(CaptionHeight));
    txtNum_->setGeometry(px(BoxLeft), px(BoxTop), px(BoxWidth), px(BoxHeight));
    upDown_->setGeometry(px(SpinnerLeft), px(SpinnerTop), px(SpinnerWidth), px(SpinnerHeight));
    resize(px(ControlWidth), px(ControlHeight));
    // layoutParts() reads widths and top offsets back from the parts, so they must be set first.
    // It is called outright because a hidden widget gets its resize event only when shown.
    layoutParts();
}

// A twip is 1/1440 inch: at 96 dpi 15 twips make one pixel, so the box's 450 become 30. Rounding
// means twips() need not give the same number back: at 120 dpi 450 becomes 38 pixels, which read
// back as 456.
int NumCheck::px(double twips) const {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

double NumCheck::twips(int pixels) const {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return std::round(pixels * 1440.0 / dpi);
}

QSize NumCheck::sizeHint() const { return {px(ControlWidth), px(ControlHeight)}; }

// ---------------------------------------------------------------- properties

double NumCheck::NumWidth() const { return twips(txtNum_->width()); }

void NumCheck::NumWidth(double twipsWidth) {
    txtNum_->resize(px(twipsWidth), txtNum_->height());
    layoutParts();
}

QFont NumCheck::LabFont() const { return labTxt_->font(); }
void NumCheck::LabFont(const QFont& font) { labTxt_->setFont(font); }

bool NumCheck::LockNum() const { return txtNum_->isReadOnly(); }
void NumCheck::LockNum(bool locked) { txtNum_->setReadOnly(locked); }

QString NumCheck::Caption() const { return labTxt_->text(); }
void NumCheck::Caption(const QString& caption) { labTxt_->setText(caption); }

int NumCheck::value() const {
    // nearbyint rounds halves to even under the default rounding mode.
    const double n = std::nearbyint(Module1::Val(txtNum_->text()));
    // Limited before the cast, since converting a double outside the int range is undefined. In
    // range, 2.5 gives 2 and 3.5 gives 4.
    if (n >= INT_MAX) return INT_MAX;
    if (n <= INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

void NumCheck::value(int number) { txtNum_->setText(QString::number(number)); }

void NumCheck::resetValue() { txtNum_->clear(); }

// An empty caption, the design box width and a zero value are left out, because ReadProperties
// assumes just these when the entry is missing.
QVariantMap NumCheck::WriteProperties() const {
    QVariantMap bag;
    if (!Caption().isEmpty()) bag.insert(QStringLiteral("Caption"), Caption());
    if (NumWidth() != BoxWidth) bag.insert(QStringLiteral("NumWidth"), NumWidth());
    bag.insert(QStringLiteral("MinNum"), minNum_);
    bag.insert(QStringLiteral("MaxNum"), maxNum_);
    bag.insert(QStringLiteral("LabFont"), LabFont());
    bag.insert(QStringLiteral("LockNum"), LockNum());
    if (value() != 0) bag.insert(QStringLiteral("Value"), value());
    return bag;
}

// Missing limits, font or lock keep their present setting. The value comes last, so a Change it
// sets off finds the limits already read.
void NumCheck::ReadProperties(const QVariantMap& bag) {
    Caption(bag.value(QStringLiteral("Caption"), QString()).toString());
    NumWidth(bag.value(QStringLiteral("NumWidth"), BoxWidth).toDouble());
    MinNum(bag.value(QStringLiteral("MinNum"), minNum_).toInt());
    MaxNum(bag.value(QStringLiteral("MaxNum"), maxNum_).toInt());
    LabFont(bag.value(QStringLiteral("LabFont"), LabFont()).value<QFont>());
    LockNum(bag.value(QStringLiteral("LockNum"), LockNum()).toBool());
    value(bag.value(QStringLiteral("Value"), 0).toInt());
}

// ---------------------------------------------------------------- spinner and typing

void NumCheck::UpClickButton() {
    // long long keeps INT_MAX + 1 from overflowing. The new text runs Change before UpClick is
    // emitted, and at the upper limit neither happens.
    const long long next = static_cast<long long>(value()) + 1;
    if (maxNum_ != 0 && next > maxNum_) return;
    if (next > INT_MAX) return;
    value(static_cast<int>(next));
    emit UpClick();
}

void NumCheck::DownClickButton() {
    // A minNum_ of 0 is a real limit, unlike a maxNum_ of 0: with it, 1 steps to 0 and 0 stays.
    const long long next = static_cast<long long>(value()) - 1;
    if (next >= minNum_) value(static_cast<int>(next));
    emit DownClick();
}

bool NumCheck::eventFilter(QObject* watched, QEvent* event) {
    // True swallows the key before the box sees it; false lets the box handle it.
    if (watched == txtNum_ && event->type() == QEvent::KeyPress) return onTypedKey(event);
    return QWidget::eventFilter(watched, event);
}

bool NumCheck::onTypedKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Only keys that type a character are checked; moving, deleting, shortcuts,
    // Tab and Enter keep their usual meaning, and a locked box takes nothing.
    if (typed.isEmpty() || txtNum_->isReadOnly()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QChar c = typed.at(0);
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(27)) return false;
    // Compared by range, so digits of other scripts, signs and decimal points are refused.
    const bool digit = typed.size() == 1 && c >= u'0' && c <= u'9';
    // The number before this key is held to the bounds, whatever the key is.
    const double before = Module1::Val(txtNum_->text());
    if (before < minNum_) txtNum_->setText(QString::number(minNum_));
    else if (maxNum_ != 0 && before > maxNum_) txtNum_->setText(QString::number(maxNum_));
    return !digit;
}

// ---------------------------------------------------------------- layout

void NumCheck::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

// Works from right to left: the spinner at the edge, the number box against it, the caption in
// what is left. At 96 dpi the design size is 139 pixels wide, with a spinner of 16 and a box of
// 30, so the box starts at 93 and the caption is 93 wide. std::max keeps a small control from
// giving negative sizes.
void NumCheck::layoutParts() {
    const int w = width(), h = height();
    const int spinnerWidth = upDown_->width();
    upDown_->setGeometry(w - spinnerWidth, upDown_->y(), spinnerWidth, std::max(0, h - upDown_->y()));
    const int half = upDown_->height() / 2;
    up_->setGeometry(0, 0, spinnerWidth, half);
    down_->setGeometry(0, half, spinnerWidth, upDown_->height() - half);
    const int boxWidth = txtNum_->width();
    txtNum_->setGeometry(w - spinnerWidth - boxWidth, txtNum_->y(), boxWidth,
                         std::max(0, h - txtNum_->y() - px(BoxBottomGap)));
    labTxt_->setGeometry(0, labTxt_->y(), std::max(0, w - spinnerWidth - boxWidth), std::max(0, h - labTxt_->y()));
}
