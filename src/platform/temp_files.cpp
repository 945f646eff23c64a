#include "platform/temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

namespace vtl::platform {

QString tempFolder() {
  QString folder = qEnvironmentVariable("VTL_TEMP_FOLDER");
  if (folder.isEmpty()) folder = QDir::tempPath();
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

QString createUniqueTempFile(const QString& prefix) {
  // The process id in the name tells a file of a killed process from one in use.
  QTemporaryFile file(tempFolder() + QLatin1Char('/') + prefix +
                      QString::number(QCoreApplication::applicationPid()) +
                      QStringLiteral("_XXXXXX.tmp"));
  file.setAutoRemove(false);
  if (!file.open()) return {};
  return file.fileName();
}

QString reserveNumberedTempFile(const QString& folder, const QString& prefix) {
  constexpr unsigned kNumbers = 0xFFFF;
  // Each process starts at its own place and counts up, so that names are
  // found at the first try while the folder holds few of them.
  static std::atomic<unsigned> next{std::random_device{}() % kNumbers};
  const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  for (unsigned tried = 0; tried < kNumbers; ++tried) {
    const unsigned number = next.fetch_add(1, std::memory_order_relaxed) % kNumbers + 1;
    const QString path = base + prefix + QString::number(number, 16).toUpper() +
                         QStringLiteral(".tmp");
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};  // the folder itself refuses
  }
  return {};
}

ScopedTempFile::ScopedTempFile(const QString& prefix) : m_path(createUniqueTempFile(prefix)) {}

ScopedTempFile::~ScopedTempFile() {
  if (!m_path.isEmpty()) QFile::remove(m_path);
}

}  // namespace vtl::platform
