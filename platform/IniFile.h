#pragma once
#include <QString>

namespace platform {

// Settings file of sections and keys, read and written one key at a time.
// A missing file, section or key reads as "". Names compare without regard to case.
QString readIniValue(const QString& section, const QString& key, const QString& file);
// Writes one key, creating the section and the file as needed; other lines stay
// as they were. The file is replaced whole only after a complete write.
bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file);

}  // namespace platform
