#pragma once
// Stored command lines and file names carry Windows program names
// ("Viewer.exe", "Sender.exe"); on Linux a program has no extension. This is
// the one place that maps one to the other.
#include <QString>

namespace vtl::platform {

// "Viewer.exe" -> "Viewer" (any letter case of ".exe"); other names as they are.
QString nativeProgramName(const QString& storedName);

}  // namespace vtl::platform
