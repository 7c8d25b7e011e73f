#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// A failed database operation. Routines catch it where they show the error box,
// so the user sees the engine's own reason.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace platform
