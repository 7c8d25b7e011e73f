/*
 * Sends each dialog given to showModal to the installed service, or to plain exec() when none is
 * set; ScriptedDialogs lets a queued driver answer it instead.
 */
#include "platform/ModalDialogs.h"

#include <QDialog>

namespace platform {
namespace {

class ExecDialogs : public ModalService {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

ExecDialogs& execDialogs() {
    static ExecDialogs e;
    return e;
}

ModalService* current = nullptr;

}  // namespace

void setModalService(ModalService* service) { current = service; }
ModalService* modalService() { return current; }

int showModal(QDialog& dialog) {
    ModalService* s = current ? current : &execDialogs();
    return s->run(dialog);
}

int ScriptedDialogs::run(QDialog& dialog) {
    shown_ << dialog.objectName();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    auto it = drivers_.find(dialog.objectName());
    if (it != drivers_.end() && !it->second.empty()) {
        // The driver leaves the queue before it runs, so a dialog it opens under the same name
        // meets the next driver.
        Driver driver = std::move(it->second.front());
        it->second.pop_front();
        driver(dialog);
    }
    if (dialog.isVisible()) dialog.close();
    return dialog.result();
}

}  // namespace platform
