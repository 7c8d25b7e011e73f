/*
 * Sends the program's pickers through one replaceable service. The three shorthand functions fill
 * a request and fileDialog passes it to the service in `current` or, when none is installed, to a
 * built-in one that runs a QFileDialog. An empty string comes back when nothing was chosen,
 * whichever service answers.
 */
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {
namespace {

class WidgetFileDialogs : public FileDialogService {
public:
    QString show(const FileDialogRequest& r) override {
        // A widget needs a QApplication; under a plain core or GUI application the request reads
        // as cancelled.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QString();
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.folder);
        switch (r.kind) {
        case FileDialogKind::Open:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case FileDialogKind::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
            break;
        case FileDialogKind::Folder:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
            break;
        }
        // The filter is left out for folders, where no file is picked.
        if (r.kind != FileDialogKind::Folder && !r.filter.isEmpty())
            dialog.setNameFilters(qtFileFilters(r.filter));
        if (dialog.exec() != QDialog::Accepted) return QString();
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.front());
    }
};

WidgetFileDialogs& widgetFileDialogs() {
    // Made at the first request that finds no service installed, then kept for the life of the
    // program.
    static WidgetFileDialogs w;
    return w;
}

// Not owned, and null means the built-in pickers: whoever installs a service must put the former
// one back before its own ends.
FileDialogService* current = nullptr;

}  // namespace

QStringList qtFileFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(u'|');
    if (parts.size() == 1) {
        const QString patterns = parts.front().split(u';', Qt::SkipEmptyParts).join(u' ');
        if (!patterns.isEmpty()) out << patterns;
        return out;
    }
    // "Pictures|*.jpg;*.png" becomes "Pictures (*.jpg *.png)". A last description without a
    // pattern has no partner and is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        if (parts.at(i).isEmpty() && patterns.isEmpty()) continue;
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out;
}

void setFileDialogService(FileDialogService* service) { current = service; }
FileDialogService* fileDialogService() { return current; }

QString fileDialog(const FileDialogRequest& request) {
    FileDialogService* s = current ? current : &widgetFileDialogs();
    return s->show(request);
}

QString openFileDialog(const QString& title, const QString& folder, const QString& filter) {
    return fileDialog({FileDialogKind::Open, title, folder, QString(), filter});
}

QString saveFileDialog(const QString& title, const QString& folder, const QString& fileName,
                       const QString& filter) {
    return fileDialog({FileDialogKind::Save, title, folder, fileName, filter});
}

QString folderDialog(const QString& title, const QString& folder) {
    return fileDialog({FileDialogKind::Folder, title, folder, QString(), QString()});
}

QString ScriptedFileDialogs::show(const FileDialogRequest& request) {
    // Recorded before the queue is looked at, so a request that finds no answer is still listed.
    shown_.push_back(request);
    if (answers_.empty()) return QString();
    const QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace platform
