/*
 * Paints a state badge from stored colour numbers and a caption. The colour setters store a number
 * and ask for a repaint; paintEvent turns the numbers into colours, so a system colour follows the
 * palette in force at that moment. Text maps a code through the rule as it is set, so ShowRule has
 * to come first.
 */
#include "framework/InfoState.h"

#include "core/ValueRule.h"
#include "framework/clsVsGrid.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace {

QPalette::ColorRole systemRole(int index) {
    switch (index) {
    case 0x05: return QPalette::Base;            // window background
    case 0x08: return QPalette::Text;            // window text
    case 0x0D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x0F: return QPalette::Button;          // button face
    case 0x10: return QPalette::Dark;            // button shadow
    case 0x12: return QPalette::ButtonText;
    case 0x14: return QPalette::Light;           // button highlight
    case 0x17: return QPalette::ToolTipText;
    case 0x18: return QPalette::ToolTipBase;
    default: return QPalette::WindowText;
    }
}

}  // namespace

InfoState::InfoState(QWidget* parent) : QWidget(parent) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Design size 1215 x 375 twips.
    resize(81, 25);
}

// Works on the unsigned value, as a number with the top bit set is negative as an int. 0x80000012
// has the low byte 0x12 and gives the palette's ButtonText; 0x00FFC0C0 is blue FF, green C0, red
// C0.
QColor InfoState::ToColor(int colour) {
    const auto value = static_cast<unsigned>(colour);
    if (value & 0x80000000u) return QApplication::palette().color(systemRole(static_cast<int>(value & 0xFF)));
    return clsVsGrid::bgrColor(static_cast<int>(value & 0xFFFFFF));
}

void InfoState::Font(const QFont& f) {
    setFont(f);
    update();
}

void InfoState::BorderColor(int colour) {
    borderColor_ = colour;
    update();
}

void InfoState::BackColor(int colour) {
    backColor_ = colour;
    update();
}

void InfoState::FontColor(int colour) {
    fontColor_ = colour;
    update();
}

void InfoState::BackStyle(int style) {
    backStyle_ = style;
    update();
}

void InfoState::Text(const QString& code) {
    caption_ = ValueRule::ToText(showRule_, code);
    update();
}

// BackStyle and ShowRule are not among the settings, so reading leaves both as they are.
QVariantMap InfoState::WriteProperties() const {
    return {{QStringLiteral("Font"), font()},
            {QStringLiteral("BorderColor"), borderColor_},
            {QStringLiteral("BackColor"), backColor_},
            {QStringLiteral("FontColor"), fontColor_},
            {QStringLiteral("Text"), caption_}};
}

void InfoState::ReadProperties(const QVariantMap& bag) {
    Font(bag.value(QStringLiteral("Font"), font()).value<QFont>());
    BorderColor(bag.value(QStringLiteral("BorderColor"), borderColor_).toInt());
    BackColor(bag.value(QStringLiteral("BackColor"), backColor_).toInt());
    FontColor(bag.value(QStringLiteral("FontColor"), fontColor_).toInt());
    // Put in directly: passed to Text() the finished caption would be looked up as a code.
    caption_ = bag.value(QStringLiteral("Text"), QStringLiteral("状态")).toString();
    update();
}

void InfoState::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // One pixel less each way, as drawRect's outline ends one pixel beyond the given size: 81 x 25
    // becomes 80 x 24.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    if (backStyle_ != 0) p.fillRect(rect(), ToColor(backColor_));
    p.setPen(ToColor(borderColor_));
    p.drawRect(box);
    // The caption sits in the middle of the box, measured in the badge's font.
    p.setPen(ToColor(fontColor_));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}
