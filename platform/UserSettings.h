#pragma once
#include <QString>

namespace platform {

// Per-user values of the program by application, section and key (kept in a
// settings file under the user's configuration folder). Missing values read as
// the default.
QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void saveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

}  // namespace platform
