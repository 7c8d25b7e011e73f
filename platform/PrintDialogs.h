#pragma once
// The print dialog (printer, page range) and the printer set-up dialog go through
// one installed service, as message boxes and file pickers do, so a test answers
// them instead of waiting on a window.

#include <QString>

#include <deque>
#include <vector>

class QPrinter;

namespace platform {

struct PrintRequest {
    QString docName;
    int pageCount = 0;
};

struct PrintAnswer {
    bool accepted = false;
    int fromPage = 1;  // from 1
    int toPage = 0;    // 0: the last page
};

class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // Lets the user choose printer and page range for a document of pageCount pages;
    // the printer comes prepared with the document's paper and leaves set as chosen.
    virtual PrintAnswer print(QPrinter& printer, const PrintRequest& request) = 0;
    // The printer set-up; true when confirmed.
    virtual bool setup(QPrinter& printer) = 0;
};

PrintAnswer printDialog(QPrinter& printer, const PrintRequest& request);
bool printerSetupDialog(QPrinter& printer);

// Installs a service; nullptr puts the real dialogs back. The caller keeps ownership.
void setPrintDialogService(PrintDialogService* service);
PrintDialogService* printDialogService();

// Answers from a queue (cancel when it runs dry) and records every request. An
// accepted print goes to the PDF file given with the answer.
class ScriptedPrintDialogs : public PrintDialogService {
public:
    ScriptedPrintDialogs() { previous_ = printDialogService(); setPrintDialogService(this); }
    ~ScriptedPrintDialogs() override { setPrintDialogService(previous_); }
    PrintAnswer print(QPrinter& printer, const PrintRequest& request) override;
    bool setup(QPrinter& printer) override;

    void printTo(const QString& pdfPath, int fromPage = 1, int toPage = 0) {
        answers_.push_back({pdfPath, fromPage, toPage});
    }
    void cancel() { answers_.push_back({QString(), 0, 0}); }
    void confirmSetup(bool ok) { setupAnswers_.push_back(ok); }
    const std::vector<PrintRequest>& shown() const { return shown_; }
    int setupsShown() const { return setupsShown_; }

private:
    struct Answer {
        QString pdf;
        int from, to;
    };
    PrintDialogService* previous_ = nullptr;
    std::deque<Answer> answers_;
    std::deque<bool> setupAnswers_;
    std::vector<PrintRequest> shown_;
    int setupsShown_ = 0;
};

}  // namespace platform
