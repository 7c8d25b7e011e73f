#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace platform {

enum class FileDialogKind { Open, Save, Folder };

// What a file or folder picker is asked to show. The filter is written as the
// program writes it everywhere: pairs of a description and a pattern joined by
// "|" ("导出Excel文件|*.xls"), several patterns of one entry joined by ";"; a
// filter without "|" is one bare pattern ("*.jpg").
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString folder;    // where the picker starts
    QString fileName;  // proposed file name (save pickers)
    QString filter;
};

// Every file and folder picker of the program goes through the installed
// service, so a test can answer it and read what was asked instead of waiting
// on a window. The answer is a full path, "" when the user cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString show(const FileDialogRequest& request) = 0;
};

// Shows a picker through the installed service (a real QFileDialog by default).
QString fileDialog(const FileDialogRequest& request);
QString openFileDialog(const QString& title, const QString& folder, const QString& filter);
QString saveFileDialog(const QString& title, const QString& folder, const QString& fileName,
                       const QString& filter);
QString folderDialog(const QString& title, const QString& folder);

// The filter in the form a QFileDialog takes: one "description (patterns)" per entry.
QStringList qtFileFilters(const QString& filter);

// Installs a service; nullptr puts the real pickers back. The caller keeps ownership.
void setFileDialogService(FileDialogService* service);
FileDialogService* fileDialogService();

// Answers from a queue ("" — cancel — when it runs dry) and records every request.
class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs() { previous_ = fileDialogService(); setFileDialogService(this); }
    ~ScriptedFileDialogs() override { setFileDialogService(previous_); }
    QString show(const FileDialogRequest& request) override;

    void answer(const QString& path) { answers_.push_back(path); }
    void cancel() { answers_.push_back(QString()); }
    const std::vector<FileDialogRequest>& shown() const { return shown_; }
    const FileDialogRequest& last() const { return shown_.back(); }

private:
    FileDialogService* previous_ = nullptr;
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> shown_;
};

}  // namespace platform
