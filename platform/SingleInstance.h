#pragma once
#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// Keeps a second copy of the program from starting for the same user on the
// same machine. The lock is a file in the user's runtime folder (local to the
// machine, private to the user); it is held for the life of the object and
// released when the holding process ends, even by a crash.
class SingleInstance {
public:
    // `name` names the program's lock file; `folder` "" means the user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only running instance; the lock is then held.
    bool tryAcquire();
    bool isHeld() const { return held_; }
    const QString& lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace platform
