#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QDialog;

namespace framework {

// Every modal dialog of the framework is shown through the installed runner, so a
// test can drive the dialog (tick, type, click OK) instead of waiting on a window.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog and returns its result code (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

// Shows a dialog modally through the installed runner (QDialog::exec by default).
int execDialog(QDialog& dialog);

// Installs a runner; nullptr puts the real one back. The caller keeps ownership.
void setDialogRunner(DialogRunner* runner);
DialogRunner* dialogRunner();

// Drives dialogs with queued steps: each shown dialog is handed to the next step,
// which works its controls and closes it; with no step left the dialog is
// cancelled. Records the window titles of the dialogs shown.
class ScriptedDialogs : public DialogRunner {
public:
    using Step = std::function<void(QDialog&)>;
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    int run(QDialog& dialog) override;

    void then(Step step) { steps_.push_back(std::move(step)); }
    const QStringList& shown() const { return shown_; }

private:
    DialogRunner* previous_ = nullptr;
    std::deque<Step> steps_;
    QStringList shown_;
};

}  // namespace framework
