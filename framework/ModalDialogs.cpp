#include "framework/ModalDialogs.h"

#include <QDialog>

namespace framework {
namespace {

class ExecRunner : public DialogRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

ExecRunner execRunner;
DialogRunner* current = &execRunner;

}  // namespace

int execDialog(QDialog& dialog) { return current->run(dialog); }

void setDialogRunner(DialogRunner* runner) { current = runner ? runner : &execRunner; }
DialogRunner* dialogRunner() { return current; }

ScriptedDialogs::ScriptedDialogs() : previous_(dialogRunner()) { setDialogRunner(this); }
ScriptedDialogs::~ScriptedDialogs() { setDialogRunner(previous_); }

int ScriptedDialogs::run(QDialog& dialog) {
    shown_ << dialog.windowTitle();
    dialog.setResult(QDialog::Rejected);
    // The dialog is shown without a loop of its own, so its controls behave as on screen.
    dialog.show();
    if (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    }
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

}  // namespace framework
