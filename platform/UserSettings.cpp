/*
 * Stores per-user text values in INI files, one per application name; each call opens its own
 * QSettings.
 */
#include "platform/UserSettings.h"

#include <QSettings>

namespace platform {
namespace {
// Section "Main" and key "Left" give "Main/Left", which QSettings keeps in the group Main.
QString path(const QString& section, const QString& key) { return section + u'/' + key; }
}  // namespace

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("fabricshop"), app);
    return s.value(path(section, key), defaultValue).toString();
}

void saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("fabricshop"), app);
    s.setValue(path(section, key), value);
}

}  // namespace platform
