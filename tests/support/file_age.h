#pragma once
// Backdates a file or folder, as if a process had left it there long ago.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace vtl::test {

inline bool backdate(const QString& path, int seconds) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A process id no process has (above the kernel's largest).
inline constexpr qint64 kGoneProcess = 999999999;

}  // namespace vtl::test
