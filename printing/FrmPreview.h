#pragma once
// The preview window of one printout: its toolbar (打印, 设置, 导出, 整页, 缩放,
// 首页, 前页, 后页, 尾页, 关闭), the page box ("3/10"), the page list at the left
// and the pages themselves. It owns the page engine the printout is composed on
// and the printer the printout goes to.

#include "platform/PrintEngine.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QAction;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace printing {

class PreviewPages;

class FrmPreview : public QDialog {
    Q_OBJECT
public:
    // Zoom modes.
    enum ZoomMode { ManyPages = 1, TwoPages = 2, WholePage = 3, PageWidth = 4, Percent = 0 };

    explicit FrmPreview(QWidget* parent = nullptr);
    ~FrmPreview() override;

    platform::PrintEngine& VsView() { return engine_; }
    QPrinter& printer();

    // Readies the engine: document name and the font.
    void InitVsPrinter(const QString& docName);
    // Finishes the document, lists its pages and shows the window modally.
    void EndDoc();
    // Finishes the document and prints it through the print dialog without
    // showing the window. "" when printed or cancelled, else the reason it failed.
    QString ToPrinter();

    // The toolbar's keys, as a click on them.
    void ButtonClick(const QString& key);
    // A zoom item of the 缩放 drop-down, by its text ("整页", "75%").
    void ZoomItem(const QString& text);
    void ClickPage(int page);

    int CurrentPage() const { return current_; }
    int PageCount() const { return engine_.pageCount(); }
    QString PageText() const;
    bool ButtonEnabled(const QString& key) const;
    int Zoom() const { return zoomPercent_; }
    ZoomMode ZoomModeCode() const { return zoomMode_; }
    QTreeWidget* PageList() const { return pageList_; }
    // The last failure of printing or export ("" after a success).
    const QString& ErrorText() const { return error_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPageList();
    void showCurrentPage();
    void setNav(bool firstPrev, bool nextLast);
    void printNow();
    void exportPdf();
    void applyZoom();

    platform::PrintEngine engine_;
    std::unique_ptr<QPrinter> printer_;
    QHash<QString, QAction*> actions_;
    QToolButton* sizeButton_ = nullptr;
    QLineEdit* txtPage_ = nullptr;
    QTreeWidget* pageList_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PreviewPages* pages_ = nullptr;
    int current_ = 1;
    ZoomMode zoomMode_ = WholePage;
    int zoomPercent_ = 100;
    QString error_;
};

}  // namespace printing
