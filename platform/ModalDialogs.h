#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>

class QDialog;

namespace platform {

// Every modal dialog of the program is shown through the installed service, so
// a test can drive the dialog itself (fill its boxes, press its buttons) instead
// of waiting on a window that blocks.
class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows the dialog until it closes; returns its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

// Shows a dialog modally through the installed service (QDialog::exec by default).
int showModal(QDialog& dialog);

// Installs a service; nullptr puts exec() back. The caller keeps ownership.
void setModalService(ModalService* service);
ModalService* modalService();

// Shows each dialog modeless and hands it to the next driver queued for its
// object name; the driver presses what a user would press. A dialog without a
// driver, or one its driver left open, is closed as by its close box. Every
// dialog shown is recorded by name, in order.
class ScriptedDialogs : public ModalService {
public:
    using Driver = std::function<void(QDialog&)>;

    ScriptedDialogs() { previous_ = modalService(); setModalService(this); }
    ~ScriptedDialogs() override { setModalService(previous_); }
    int run(QDialog& dialog) override;

    void on(const QString& objectName, Driver driver) { drivers_[objectName].push_back(std::move(driver)); }
    const QStringList& shown() const { return shown_; }

private:
    ModalService* previous_ = nullptr;
    std::map<QString, std::deque<Driver>> drivers_;
    QStringList shown_;
};

}  // namespace platform
