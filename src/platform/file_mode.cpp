/*
 * Reads the umask once, from the Umask line of /proc/self/status, and uses 022 when that is
 * unavailable.
 */
#include "platform/file_mode.h"

#include <QFile>

namespace vtl::platform {

mode_t processUmask() {
  static const mode_t mask = [] {
    mode_t value = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : status.readAll().split('\n')) {
        // For example, a line Umask: 0002 gives 002 read as octal. Later umask changes are not
        // seen.
        if (line.startsWith("Umask:")) value = static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
      }
    }
    return value;
  }();
  return mask;
}

}  // namespace vtl::platform
