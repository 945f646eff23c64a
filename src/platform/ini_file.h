#pragma once
// Reading and writing single values of an INI file, texts in the code page.
// Section and key names compare without regard to case, as the system's
// private-profile functions do.
#include <QString>

namespace vtl::platform {

// Writes one value; creates the file, its folder and the section as needed.
// Returns false when the file cannot be written.
bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& file);
// One value, at most 254 characters (the reader's 255-character buffer);
// empty text when the file, section or key is missing or the value is empty.
QString ReadIniString(const QString& section, const QString& key, const QString& file);
// True when the section lists at least one key.
bool IniSectionExists(const QString& section, const QString& file);

}  // namespace vtl::platform
