/*
 * Strips a trailing ".exe" from stored program names on non-Windows builds; Windows keeps them,
 * and a name that is only ".exe" stays.
 */
#include "platform/program_name.h"

namespace vtl::platform {

QString nativeProgramName(const QString& storedName) {
#ifdef Q_OS_WIN
  return storedName;
#else
  const QLatin1String exe(".exe");
  if (storedName.size() > exe.size() && storedName.endsWith(exe, Qt::CaseInsensitive)) {
    return storedName.left(storedName.size() - exe.size());
  }
  return storedName;
#endif
}

}  // namespace vtl::platform
