/*
 * Shows the finished pages of a print engine in a dialog, and prints them or writes them to PDF.
 * Toolbar keys go through ButtonClick(), zoom menu texts through ZoomItem() and page list clicks
 * through ClickPage(); those that change the page or the zoom end in applyZoom(), where the page
 * widget works out its scale and repaints from the engine. EndDoc() and ToPrinter() close the
 * document and rebuild the page list first, since the page count drives the list, the page text
 * and the navigation buttons. The current page counts from 1, the engine's page index from 0.
 */
#include "printing/FrmPreview.h"

#include "core/Globals.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "platform/FileDialogs.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace printing {

// The pages as the zoom shows them: one page, two side by side or a few small
// ones, starting at the current page.
class PreviewPages : public QWidget {
public:
    explicit PreviewPages(const platform::PrintEngine& engine) : engine_(engine) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    void layoutFor(const QSize& viewport, FrmPreview::ZoomMode mode, int percent, int current) {
        current_ = current;
        count_ = 1;
        columns_ = 1;
        if (mode == FrmPreview::TwoPages) count_ = columns_ = 2;
        if (mode == FrmPreview::ManyPages) {
            count_ = 6;
            columns_ = 3;
        }
        const QSizeF page = pageSize();
        // Rounds up: six pages in three columns give (6 + 2) / 3 = 2 rows, two pages in two
        // columns (2 + 1) / 2 = 1.
        const int rows = (count_ + columns_ - 1) / columns_;
        // There is one gap more than there are columns: three columns in a 1000 pixel viewport
        // leave 1000 - 12 * 4 = 952. The floor of 50 keeps the scale positive in a tiny window.
        const double availW = std::max(50, viewport.width() - kGap * (columns_ + 1));
        const double availH = std::max(50, viewport.height() - kGap * (rows + 1));
        switch (mode) {
        case FrmPreview::PageWidth: scale_ = availW / page.width(); break;
        // Page units are 1440 to the inch: 50% on a 96 dpi screen gives 0.5 * 96 / 1440 = 0.0333,
        // so a page 11906 units wide takes 396 pixels.
        case FrmPreview::Percent: scale_ = percent / 100.0 * logicalDpiX() / 1440.0; break;
        default:
            scale_ = std::min(availW / columns_ / page.width(), availH / rows / page.height());
            break;
        }
        resize(static_cast<int>(page.width() * scale_ * columns_) + kGap * (columns_ + 1),
               static_cast<int>(page.height() * scale_ * rows) + kGap * (rows + 1));
        // Turning the page may leave the size as it was, and then resize() alone would repaint
        // nothing.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QSizeF page = pageSize();
        for (int k = 0; k < count_; ++k) {
            const int index = current_ - 1 + k;
            // Near the end the remaining places stay empty: page 5 of 5 in two-page mode draws
            // index 4 and stops at 5.
            if (index >= engine_.pageCount()) break;
            // In three columns, place 4 falls in column 4 % 3 = 1 and row 4 / 3 = 1, both counted
            // from 0.
            const double x = kGap + (k % columns_) * (page.width() * scale_ + kGap);
            const double y = kGap + (k / columns_) * (page.height() * scale_ + kGap);
            const QRectF paper(x, y, page.width() * scale_, page.height() * scale_);
            painter.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
            painter.fillRect(paper, Qt::white);
            painter.save();
            // The clip is given in widget pixels, so it comes before the translation and scaling;
            // restore() then drops all three, or the next page would start from this page's origin
            // and scale.
            painter.setClipRect(paper);
            painter.translate(x, y);
            painter.scale(scale_, scale_);
            engine_.renderPage(index, painter);
            painter.restore();
        }
    }

private:
    static constexpr int kGap = 12;
    QSizeF pageSize() const {
        // Used while the engine reports no size; layoutFor() divides by both values, so neither
        // may be zero.
        const double w = engine_.pageWidth() > 0 ? engine_.pageWidth() : 11906;
        const double h = engine_.pageHeight() > 0 ? engine_.pageHeight() : 16838;
        return {w, h};
    }
    const platform::PrintEngine& engine_;
    double scale_ = 0.05;
    int current_ = 1;
    int count_ = 1;
    int columns_ = 1;
};

FrmPreview::FrmPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStyle* st = style();
    const struct {
        const char* key;
        const char* caption;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"print", "打印", QStyle::SP_DialogSaveButton}, {"pset", "设置", QStyle::SP_FileDialogDetailedView},
        {"export", "导出", QStyle::SP_DriveFDIcon},      {"full", "整页", QStyle::SP_TitleBarMaxButton},
        {"size", "缩放", QStyle::SP_FileDialogContentsView}, {"first", "首页", QStyle::SP_MediaSkipBackward},
        {"prev", "前页", QStyle::SP_MediaSeekBackward},  {"next", "后页", QStyle::SP_MediaSeekForward},
        {"last", "尾页", QStyle::SP_MediaSkipForward},   {"close", "关闭", QStyle::SP_DialogCloseButton},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        // The zoom entry opens a menu instead of raising a key, so it is a tool button; the action
        // that addWidget() returns goes into actions_ like the others.
        if (key == QLatin1String("size")) {
            sizeButton_ = new QToolButton(toolbar);
            sizeButton_->setObjectName(QStringLiteral("size"));
            sizeButton_->setText(QString::fromUtf8(b.caption));
            sizeButton_->setIcon(st->standardIcon(b.icon));
            sizeButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            sizeButton_->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(sizeButton_);
            for (const char* item : {"整页", "页宽", "双页", "多页", "", "10%", "25%", "50%", "75%", "100%",
                                     "150%", "200%"}) {
                const QString text = QString::fromUtf8(item);
                if (text.isEmpty()) {
                    menu->addSeparator();
                    continue;
                }
                // ZoomItem() compares these very captions, so a caption changed here has to be
                // changed there too.
                menu->addAction(text, this, [this, text] { ZoomItem(text); });
            }
            sizeButton_->setMenu(menu);
            QAction* a = toolbar->addWidget(sizeButton_);
            actions_.insert(key, a);
            continue;
        }
        QAction* a = toolbar->addAction(st->standardIcon(b.icon), QString::fromUtf8(b.caption));
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        actions_.insert(key, a);
        // The toolbar shows its parts in the order they are added, so the page field is made here
        // to stand between "last" and "close".
        if (key == QLatin1String("last")) {
            txtPage_ = new QLineEdit(QStringLiteral("1/1"), toolbar);
            txtPage_->setObjectName(QStringLiteral("txtPage"));
            txtPage_->setReadOnly(true);
            txtPage_->setAlignment(Qt::AlignCenter);
            txtPage_->setFrame(false);
            txtPage_->setFixedWidth(80);
            txtPage_->setFocusPolicy(Qt::NoFocus);
            QPalette p = txtPage_->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            txtPage_->setPalette(p);
            toolbar->addWidget(txtPage_);
        }
    }

    pageList_ = new QTreeWidget(this);
    pageList_->setObjectName(QStringLiteral("ListBar1"));
    pageList_->setHeaderHidden(true);
    pageList_->setRootIsDecorated(false);
    connect(pageList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        // The item holds "p" and the page number, as in "p12"; mid(1) leaves "12". Text that is no
        // number turns into 0, which ClickPage() ignores.
        ClickPage(item->data(0, Qt::UserRole).toString().mid(1).toInt());
    });

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("VsView"));
    scroll_->setAlignment(Qt::AlignCenter);
    pages_ = new PreviewPages(engine_);
    scroll_->setWidget(pages_);
    // Installed once pages_ exists, because a resize of the viewport leads straight to
    // applyZoom(), which uses it.
    scroll_->viewport()->installEventFilter(this);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(pageList_);
    splitter->addWidget(scroll_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({137, 900});  // the page list starts about 2055 twips wide

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    resize(1000, 720);
    setWindowState(Qt::WindowMaximized);
    // setNav() needs its four actions to be in actions_, so it can only run after the toolbar is
    // built.
    setNav(false, false);
}

FrmPreview::~FrmPreview() = default;

QPrinter& FrmPreview::printer() {
    // Made on first use and then kept, so the setup dialog and later prints work on the same
    // printer object.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void FrmPreview::InitVsPrinter(const QString& docName) {
    engine_.docName = docName;
    engine_.fontName = QStringLiteral("宋体");
}

void FrmPreview::buildPageList() {
    engine_.endDoc();
    pageList_->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 1; i <= engine_.pageCount(); ++i) {
        auto* item = new QTreeWidgetItem(pageList_, QStringList(QStringLiteral("页 %1").arg(i)));
        item->setData(0, Qt::UserRole, QStringLiteral("p%1").arg(i));
        item->setIcon(0, icon);
    }
    current_ = 1;
    showCurrentPage();
}

QString FrmPreview::PageText() const { return QStringLiteral("%1/%2").arg(current_).arg(engine_.pageCount()); }

void FrmPreview::showCurrentPage() {
    txtPage_->setText(PageText());
    // The list has no item for an empty document, and then nothing is selected. Setting the
    // current item raises no itemClicked, so this does not run back into ClickPage().
    if (QTreeWidgetItem* item = pageList_->topLevelItem(current_ - 1)) pageList_->setCurrentItem(item);
    applyZoom();
}

bool FrmPreview::eventFilter(QObject* watched, QEvent* event) {
    // The event is only watched: returning the base result lets the viewport handle its resize as
    // usual.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) applyZoom();
    return QDialog::eventFilter(watched, event);
}

void FrmPreview::applyZoom() {
    pages_->layoutFor(scroll_->viewport()->size(), zoomMode_, zoomPercent_, current_);
}

void FrmPreview::setNav(bool firstPrev, bool nextLast) {
    actions_.value(QStringLiteral("first"))->setEnabled(firstPrev);
    actions_.value(QStringLiteral("prev"))->setEnabled(firstPrev);
    actions_.value(QStringLiteral("next"))->setEnabled(nextLast);
    actions_.value(QStringLiteral("last"))->setEnabled(nextLast);
}

bool FrmPreview::ButtonEnabled(const QString& key) const {
    QAction* a = actions_.value(key);
    return a && a->isEnabled();
}

void FrmPreview::EndDoc() {
    buildPageList();
    setNav(false, engine_.pageCount() > 1);
    platform::showModal(*this);
}

// An empty result means printed without an error or cancelled; an error text is left to the caller
// to show, unlike in printNow().
QString FrmPreview::ToPrinter() {
    buildPageList();
    error_.clear();
    QPrinter& p = printer();
    engine_.preparePrinter(p);
    const platform::PrintAnswer answer = platform::printDialog(p, {engine_.docName, engine_.pageCount()});
    if (!answer.accepted) return {};
    error_ = engine_.print(p, answer.fromPage, answer.toPage);
    return error_;
}

// Works from the open preview, whose pages are already built, so the page list is left alone.
void FrmPreview::printNow() {
    error_.clear();
    QPrinter& p = printer();
    engine_.preparePrinter(p);
    const platform::PrintAnswer answer = platform::printDialog(p, {engine_.docName, engine_.pageCount()});
    if (!answer.accepted) return;
    error_ = engine_.print(p, answer.fromPage, answer.toPage);
    if (!error_.isEmpty()) Module1::ShowErr(error_);
}

// The export writes the pages as they stand into a PDF file of the user's choice.
void FrmPreview::exportPdf() {
    error_.clear();
    const QString path = platform::saveFileDialog(QStringLiteral("导出打印报表"), ModStart::DefaultDialogFolder(),
                                                  engine_.docName + ".pdf",
                                                  QStringLiteral("PDF文件|*.pdf"));
    if (path.isEmpty()) return;
    error_ = engine_.writePdf(path);
    if (!error_.isEmpty()) Module1::ShowErr(error_);
}

void FrmPreview::ButtonClick(const QString& key) {
    const int n = engine_.pageCount();
    if (key == QLatin1String("print")) {
        printNow();
    } else if (key == QLatin1String("pset")) {
        engine_.preparePrinter(printer());
        if (platform::printerSetupDialog(printer())) pages_->update();
    } else if (key == QLatin1String("export")) {
        exportPdf();
    } else if (key == QLatin1String("full")) {
        zoomMode_ = WholePage;
        applyZoom();
    } else if (key == QLatin1String("first")) {
        current_ = 1;
        setNav(false, 1 < n);
        showCurrentPage();
    } else if (key == QLatin1String("prev")) {
        if (current_ > 1) {
            --current_;
            // Each setNav() here changes one pair of buttons and passes the other pair's present
            // state back. Going from page 2 to 1 of 3, the first call turns "first" and "prev"
            // off, the second keeps them off and turns "next" and "last" on.
            if (current_ == 1) setNav(false, ButtonEnabled(QStringLiteral("next")));
            if (current_ < n) setNav(ButtonEnabled(QStringLiteral("first")), true);
        }
        showCurrentPage();
    } else if (key == QLatin1String("next")) {
        if (current_ < n) {
            ++current_;
            // The same in the other direction: from page 1 to 2 of 2, the first call turns the
            // back buttons on, the second turns the forward ones off.
            if (current_ > 1) setNav(true, ButtonEnabled(QStringLiteral("next")));
            if (current_ >= n) setNav(ButtonEnabled(QStringLiteral("first")), false);
        }
        showCurrentPage();
    } else if (key == QLatin1String("last")) {
        // With no pages the current page stays 1, the lowest page number.
        current_ = std::max(1, n);
        setNav(n > 1, false);
        showCurrentPage();
    } else if (key == QLatin1String("close")) {
        close();
    }
}

void FrmPreview::ZoomItem(const QString& text) {
    if (text == QStringLiteral("整页")) zoomMode_ = WholePage;
    else if (text == QStringLiteral("页宽")) zoomMode_ = PageWidth;
    else if (text == QStringLiteral("双页")) zoomMode_ = TwoPages;
    else if (text == QStringLiteral("多页")) zoomMode_ = ManyPages;
    else {
        const int percent = static_cast<int>(Module1::Val(text));
        // Both zoom fields stay as they were when the text gives no positive number.
        if (percent <= 0) return;
        zoomMode_ = Percent;
        zoomPercent_ = percent;
    }
    applyZoom();
}

void FrmPreview::ClickPage(int page) {
    const int n = engine_.pageCount();
    if (page < 1 || page > n) return;
    current_ = page;
    showCurrentPage();
    // Page 2 of 3 turns both pairs of buttons on; page 1 of 1 turns both off.
    setNav(page > 1, page < n);
}

}  // namespace printing
