/*
 * Gives each test its own temporary folder, which QTemporaryDir deletes with the object, and reads
 * and writes files in it by relative path. le32 returns the four bytes platform::appendInt32
 * appends for an int.
 */
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/binary_file.h"

namespace vtl::test {

// QTemporaryDir replaces the trailing XXXXXX with random characters, so tests running side by side
// get separate folders.
TestFolder::TestFolder() : m_dir(QDir::tempPath() + QStringLiteral("/vtl-test-XXXXXX")) {}

QString TestFolder::path(const QString& relative) const {
  return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
}

QString TestFolder::write(const QString& relative, const QByteArray& bytes) const {
  const QString target = path(relative);
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile file(target);
  // An empty path means failure, either because the file could not be opened or because fewer
  // bytes were written than given.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return target;
}

QByteArray TestFolder::read(const QString& relative) const {
  QFile file(path(relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray le32(int value) {
  QByteArray out;
  platform::appendInt32(out, value);
  return out;
}

}  // namespace vtl::test
