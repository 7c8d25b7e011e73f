#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// A failed database operation. Routines catch it where they show the error box,
// so the user sees the reason: never the statement, which would tell the shop
// nothing and could show what was typed; that is kept apart for the developer.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = QString())
        : std::runtime_error(message.toStdString()), message_(message), statement_(statement) {}
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }

private:
    QString message_;
    QString statement_;
};

}  // namespace platform
