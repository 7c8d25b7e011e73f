/*
 * Lets the user choose orientation and paper, and carries that choice between a stored PageChoice
 * and the print engine. show() fills the widgets with filling_ raised, so the list's change signal
 * isn't taken for a user's pick. A real pick passes through paperPicked() to the engine at once;
 * apply() later sends the page as a whole and returns the choice to be stored. checkSize() belongs
 * before apply(), which takes the typed lengths as they stand. Without an engine the widgets still
 * work, but no paper or orientation is set.
 */
#include "printing/PagePanel.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/PrintEngine.h"
#include "printing/clsPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

namespace {
// Draws a white sheet with text lines on a clear 48 x 48 square. QRect::bottom() is top + height -
// 1, so the upright sheet ends at 43 and its lines run from y = 10 to 35, six of them; the
// landscape sheet ends at 39 and gets four, from 18 to 33.
QPixmap pagePicture(bool landscape) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QRect page = landscape ? QRect(4, 12, 40, 28) : QRect(10, 4, 28, 40);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    for (int y = page.top() + 6; y < page.bottom() - 3; y += 5)
        p.drawLine(page.left() + 5, y, page.right() - 5, y);
    return pm;
}
}  // namespace

PagePanel::PagePanel(platform::PrintEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    orientationFrame_ = new QGroupBox(QStringLiteral("页面方向"), this);
    picture_ = new QLabel(orientationFrame_);
    picture_->setObjectName(QStringLiteral("Image1"));
    portrait_ = new QRadioButton(QStringLiteral("纵向"), orientationFrame_);
    portrait_->setObjectName(QStringLiteral("Option1_0"));
    landscape_ = new QRadioButton(QStringLiteral("横向"), orientationFrame_);
    landscape_->setObjectName(QStringLiteral("Option1_1"));
    portrait_->setChecked(true);
    auto* options = new QVBoxLayout;
    options->addWidget(portrait_);
    options->addWidget(landscape_);
    auto* orientationLayout = new QHBoxLayout(orientationFrame_);
    orientationLayout->addWidget(picture_);
    orientationLayout->addLayout(options);
    // The two buttons share a parent and so exclude each other; each switch toggles portrait_, and
    // one connection is enough.
    connect(portrait_, &QRadioButton::toggled, this, [this] { showPicture(); });

    paperRow_ = new QWidget(this);
    paperList_ = new QComboBox(paperRow_);
    paperList_->setObjectName(QStringLiteral("iPaperSize"));
    for (int code : PaperCodes()) paperList_->addItem(PaperText(code), code);
    auto* paperLayout = new QHBoxLayout(paperRow_);
    paperLayout->setContentsMargins(0, 0, 0, 0);
    paperLayout->addWidget(new QLabel(QStringLiteral("纸张尺寸:"), paperRow_));
    paperLayout->addWidget(paperList_, 1);
    // Connected after the list is filled, because adding the first entry selects it and would
    // otherwise count as a pick.
    connect(paperList_, &QComboBox::currentIndexChanged, this, [this](int i) { paperPicked(i); });

    sizeFrame_ = new QGroupBox(QStringLiteral("纸张尺寸大小"), this);
    sizeFrame_->setObjectName(QStringLiteral("FramePaperSize"));
    height_ = new QLineEdit(sizeFrame_);
    height_->setObjectName(QStringLiteral("iPaperHeight"));
    width_ = new QLineEdit(sizeFrame_);
    width_->setObjectName(QStringLiteral("iPaperWidth"));
    auto* sizeLayout = new QGridLayout(sizeFrame_);
    sizeLayout->addWidget(new QLabel(QStringLiteral("长度:"), sizeFrame_), 0, 0);
    sizeLayout->addWidget(height_, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("宽度:"), sizeFrame_), 1, 0);
    sizeLayout->addWidget(width_, 1, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("单位(mm)"), sizeFrame_), 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(orientationFrame_);
    layout->addWidget(paperRow_);
    layout->addWidget(sizeFrame_);
    setPaperVisible(false);
    show(PageChoice{});
}

void PagePanel::setOrientationVisible(bool on) { orientationFrame_->setVisible(on); }

void PagePanel::setPaperVisible(bool on) {
    // Kept as a flag of its own: isVisible() on the widgets stays false until the window is shown,
    // and apply() and checkSize() go by the setting alone.
    paperVisible_ = on;
    paperRow_->setVisible(on);
    sizeFrame_->setVisible(on);
}

void PagePanel::showPicture() { picture_->setPixmap(pagePicture(landscape_->isChecked())); }

void PagePanel::show(const PageChoice& choice) {
    filling_ = true;
    int index = paperList_->findData(choice.paperSize);
    if (index < 0) index = paperList_->findData(platform::Paper::A4);
    paperList_->setCurrentIndex(index);
    const bool custom = choice.paperSize == platform::Paper::Custom;
    height_->setEnabled(custom);
    width_->setEnabled(custom);
    if (custom) {
        height_->setText(choice.paperHeight);
        width_->setText(choice.paperWidth);
    }
    (choice.orientation == 1 ? landscape_ : portrait_)->setChecked(true);
    // Needed even after setChecked(), which emits no toggled signal when the button was already
    // checked.
    showPicture();
    filling_ = false;
}

int PagePanel::selectedCode() const {
    return paperList_->currentIndex() < 0 ? -1 : paperList_->currentData().toInt();
}

int PagePanel::orientation() const { return portrait_->isChecked() ? 0 : 1; }
QString PagePanel::heightText() const { return height_->text(); }
QString PagePanel::widthText() const { return width_->text(); }

// A picked standard paper is given to the engine at once and its size shown.
void PagePanel::paperPicked(int index) {
    if (filling_ || index < 0) return;
    const int code = paperList_->itemData(index).toInt();
    const bool custom = code == platform::Paper::Custom;
    height_->setEnabled(custom);
    width_->setEnabled(custom);
    // A custom size waits for apply(), as its lengths are still to be typed.
    if (custom || !engine_) return;
    engine_->setPaperSize(code);
    const QSizeF mm = platform::Paper::sizeMm(code);
    // Rounded to whole twips and divided by the same factor apply() multiplies a typed length by,
    // so a size left standing when the user switches to custom converts back to about the same
    // page.
    height_->setText(Module1::FormatNum(std::round(mm.height() * platform::TwipsPerMm) / TwipsY, 2, true));
    width_->setText(Module1::FormatNum(std::round(mm.width() * platform::TwipsPerMm) / TwipsX, 2, true));
}

bool PagePanel::checkSize() const {
    if (!paperVisible_ || selectedCode() != platform::Paper::Custom) return true;
    if (Module1::Val(height_->text()) > 0 && Module1::Val(width_->text()) > 0) return true;
    platform::msgBox(QStringLiteral("请输入纸张的长度和宽度!"), platform::MsgIcon::Information,
                     platform::MsgButtons::Ok, AppTitle);
    return false;
}

PageChoice PagePanel::apply() {
    PageChoice c;
    c.orientation = orientation();
    if (!engine_) return c;
    if (paperVisible_) {
        c.paperSize = selectedCode();
        c.paperHeight = heightText();
        c.paperWidth = widthText();
        engine_->setPaperSize(c.paperSize);
        if (c.paperSize == platform::Paper::Custom) {
            // Sizes are portrait: the orientation turns the page afterwards.
            engine_->setOrientation(0);
            engine_->setPageHeight(Module1::Val(c.paperHeight) * TwipsY);
            engine_->setPageWidth(Module1::Val(c.paperWidth) * TwipsX);
        }
        // Read back from the engine, so the code it really holds is remembered, not the one asked
        // for.
        c.paperSize = engine_->paperSize();
    }
    // Comes last because a custom size has just put the engine into portrait; without this a
    // landscape choice would print upright.
    engine_->setOrientation(c.orientation);
    return c;
}

}  // namespace printing
