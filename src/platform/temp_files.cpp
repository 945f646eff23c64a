#include "platform/temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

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

ScopedTempFile::ScopedTempFile(const QString& prefix) : m_path(createUniqueTempFile(prefix)) {}

ScopedTempFile::~ScopedTempFile() {
  if (!m_path.isEmpty()) QFile::remove(m_path);
}

}  // namespace vtl::platform
