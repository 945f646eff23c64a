/*
 * Copies single files and folder trees through replaceFileAtomically, so each target is either the
 * old file or the full copy. copyFolderFiles walks the source tree and calls copyFileAtomically
 * for each file. Errors travel back as one line through the optional error pointer, which failWith
 * fills when it is given.
 */
#include "platform/file_copy.h"

#include "platform/atomic_file.h"
#include "platform/file_mode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vtl::platform {
namespace {

bool failWith(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool copyFileAtomically(const QString& source, const QString& target, QString* error) {
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
    return failWith(error, source + QStringLiteral(": ") + in.errorString());
  }
  const bool written = replaceFileAtomically(
      target,
      [&in](QIODevice& out) {
        char buffer[1 << 16];
        for (;;) {
          const qint64 n = in.read(buffer, sizeof buffer);
          if (n < 0) return false;
          if (n == 0) return true;
          if (out.write(buffer, n) != n) return false;
        }
      },
      in.size());
  if (!written) {
    const QString why = lastWriteError();
    // The writer's reason takes precedence; when it is empty, the source's error text is used.
    return failWith(error, why.isEmpty() ? source + QStringLiteral(": ") + in.errorString() : why);
  }
  const bool executable = (in.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                               QFileDevice::ExeOther)) != 0;
  if (executable) {
    // Applied after the rename, so umask 022 gives 0755. A source without execute bits keeps the
    // permissions the writer gave.
    const mode_t mode = static_cast<mode_t>(0777 & ~processUmask());
    if (::chmod(QFile::encodeName(target).constData(), mode) != 0) {
      return failWith(error, target + QStringLiteral(": cannot be made executable"));
    }
  }
  return true;
}

bool copyFolderFiles(const QString& source, const QString& target, QString* error) {
  const QDir from(source);
  if (!from.exists()) return failWith(error, source + QStringLiteral(": no such folder"));
  if (!QDir().mkpath(target)) return failWith(error, target + QStringLiteral(": cannot be made"));
  QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo entry = it.fileInfo();
    // Entries that are links, to files or folders, are skipped, not copied.
    if (entry.isSymLink()) continue;
    // The source-relative path is recreated below target, and its folders are made for each file.
    const QString to = QDir(target).filePath(from.relativeFilePath(entry.filePath()));
    const QString folder = QFileInfo(to).path();
    if (!QDir().mkpath(folder)) return failWith(error, folder + QStringLiteral(": cannot be made"));
    if (!copyFileAtomically(entry.filePath(), to, error)) return false;
  }
  return true;
}

}  // namespace vtl::platform
