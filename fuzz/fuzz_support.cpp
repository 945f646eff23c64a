/*
 * Gives file-based fuzz targets scratch paths in the temp folder, named by process id so fuzz
 * processes running side by side do not share a file.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace vtl::fuzz {

QString writeScratchFile(const uint8_t* data, size_t size) {
  const QString path = QDir::tempPath() + QStringLiteral("/vtl-fuzz-") +
                       QString::number(getpid()) + QStringLiteral(".bin");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  return path;
}

QString scratchTargetPath() {
  const QString path = QDir::tempPath() + QStringLiteral("/vtl-fuzz-target-") +
                       QString::number(getpid()) + QStringLiteral(".bin");
  // Removes any copy left by an earlier input, so a stale file cannot match a failed read.
  QFile::remove(path);
  return path;
}

}  // namespace vtl::fuzz
