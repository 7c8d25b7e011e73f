/*
 * Passes print and set-up requests to the installed service, or to Qt's own dialogs when none is
 * set. The scripted service takes its answers from two queues, one for printing and one for
 * set-up, and cancels when they are empty.
 */
#include "platform/PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {
namespace {

class RealPrintDialogs : public PrintDialogService {
public:
    PrintAnswer print(QPrinter& printer, const PrintRequest& request) override {
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("打印"));
        // An empty document still gets the range 1 to 1, as a maximum below the minimum would make
        // no range.
        dialog.setMinMax(1, std::max(1, request.pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        PrintAnswer answer;
        if (dialog.exec() != QDialog::Accepted) return answer;
        answer.accepted = true;
        // Any other choice leaves 1 and 0 in the answer, which stands for the whole document.
        if (printer.printRange() == QPrinter::PageRange) {
            answer.fromPage = printer.fromPage();
            answer.toPage = printer.toPage();
        }
        return answer;
    }
    bool setup(QPrinter& printer) override {
        QPageSetupDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted;
    }
};

RealPrintDialogs& realDialogs() {
    static RealPrintDialogs d;
    return d;
}

PrintDialogService* current = nullptr;

PrintDialogService& service() { return current ? *current : realDialogs(); }

}  // namespace

void setPrintDialogService(PrintDialogService* s) { current = s; }
PrintDialogService* printDialogService() { return current; }

PrintAnswer printDialog(QPrinter& printer, const PrintRequest& request) { return service().print(printer, request); }
bool printerSetupDialog(QPrinter& printer) { return service().setup(printer); }

PrintAnswer ScriptedPrintDialogs::print(QPrinter& printer, const PrintRequest& request) {
    shown_.push_back(request);
    PrintAnswer answer;
    if (answers_.empty()) return answer;
    const Answer a = answers_.front();
    answers_.pop_front();
    // cancel() queues an empty path, so an entry without one is used up and answered as refused.
    if (a.pdf.isEmpty()) return answer;
    // Set outright, so the output is PDF whatever suffix the path has.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(a.pdf);
    answer.accepted = true;
    answer.fromPage = a.from;
    answer.toPage = a.to;
    return answer;
}

bool ScriptedPrintDialogs::setup(QPrinter&) {
    ++setupsShown_;
    if (setupAnswers_.empty()) return false;
    const bool ok = setupAnswers_.front();
    setupAnswers_.pop_front();
    return ok;
}

}  // namespace platform
