#include "platform/folder_swap.h"

#include "platform/atomic_file.h"
#include "platform/file_mode.h"
#include "platform/stale_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace vtl::platform {
namespace {

const QRegularExpression& swapPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("^\\.vtl(\\d{1,10})-(new|old)~[A-Za-z0-9]{6}$"));
  return pattern;
}

QString parentOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// A fresh folder beside `finalFolder` named ".vtl" + pid + `kind` + "~XXXXXX".
QString makeSibling(const QString& finalFolder, const char* kind, int* error) {
  QByteArray name = QFile::encodeName(parentOf(finalFolder)) + "/.vtl" +
                    QByteArray::number(QCoreApplication::applicationPid()) + kind + "~XXXXXX";
  if (!::mkdtemp(name.data())) {
    if (error) *error = errno;
    return {};
  }
  // mkdtemp makes it the owner's alone; the album folder it becomes is not.
  ::chmod(name.constData(), newFolderMode());
  return QFile::decodeName(name);
}

bool removeEntry(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
  return QDir(path).removeRecursively();
}

}  // namespace

bool isFolderSwapName(const QString& name) { return swapPattern().match(name).hasMatch(); }

QString MakeBuildFolder(const QString& finalFolder, int* error) {
  return makeSibling(finalFolder, "-new", error);
}

bool SwapFolderIn(const QString& buildFolder, const QString& finalFolder) {
  const QByteArray build = QFile::encodeName(QFileInfo(buildFolder).absoluteFilePath());
  const QByteArray place = QFile::encodeName(QFileInfo(finalFolder).absoluteFilePath());
  const QString parent = parentOf(finalFolder);
  const QFileInfo existing(finalFolder);
  if (!existing.exists() && !existing.isSymLink()) {
    if (::rename(build.constData(), place.constData()) != 0) return false;
    syncFolder(parent);
    return true;
  }
  if (::renameat2(AT_FDCWD, build.constData(), AT_FDCWD, place.constData(), RENAME_EXCHANGE) == 0) {
    syncFolder(parent);
    removeEntry(buildFolder);  // the old one now
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  // No exchange here: set the old one aside, bring the new one in, and undo
  // the first step when the second fails. A kill in between is mended by
  // TidyFolderSwaps.
  const QString aside = makeSibling(finalFolder, "-old", nullptr);
  if (aside.isEmpty()) return false;
  const QByteArray asideName = QFile::encodeName(aside);
  if (::rename(place.constData(), asideName.constData()) != 0) {
    QDir().rmdir(aside);
    return false;
  }
  if (::rename(build.constData(), place.constData()) != 0) {
    ::rename(asideName.constData(), place.constData());
    return false;
  }
  syncFolder(parent);
  removeEntry(aside);
  return true;
}

void TidyFolderSwaps(const QString& folder,
                     const std::function<QString(const QString& asideFolder)>& placeOf) {
  const QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QRegularExpressionMatch match = swapPattern().match(entry.fileName());
    if (!match.hasMatch() || entry.isSymLink()) continue;
    if (!isStale(entry, match.captured(1).toLongLong())) continue;
    if (match.captured(2) == QLatin1String("old")) {
      // Only an old folder whose place is known and taken is surely replaced.
      const QString place = placeOf ? placeOf(entry.filePath()) : QString();
      if (place.isEmpty()) continue;
      const QFileInfo target(dir.filePath(place));
      if (!target.exists() && !target.isSymLink()) {
        QDir().rename(entry.filePath(), target.filePath());
        continue;
      }
    }
    removeEntry(entry.filePath());
  }
}

}  // namespace vtl::platform
