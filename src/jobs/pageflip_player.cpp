/*
 * Copies the installed page-flip player into an export folder. It first copies the chosen face
 * file from the application's flash folder, then every regular file under its player folder into
 * "player/", keeping relative paths. Each copy reads the whole source into memory, creates the
 * target's parent folders and writes atomically. The first failure stops with a one-line error,
 * and files already copied stay in place.
 */
#include "jobs/pageflip_player.h"

#include "platform/app_folders.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vtl::jobs {

namespace {

// A failed folder creation and a failed write give the same error text.
bool copyFile(const QString& from, const QString& to, QString& error) {
  const auto bytes = platform::readWholeFile(from);
  if (!bytes) {
    error = QStringLiteral("不能读取文件：") + QDir::toNativeSeparators(from);
    return false;
  }
  if (!QDir().mkpath(QFileInfo(to).absolutePath()) ||
      !platform::writeFileAtomically(to, *bytes)) {
    error = QStringLiteral("不能写入文件：") + QDir::toNativeSeparators(to);
    return false;
  }
  return true;
}

}  // namespace

bool CopyPageflipPlayer(const QString& face, const QString& targetFolder, QString& error) {
  // The flash folder name plus a backslash prefixes both lookups passed to appPath.
  const QString flash = QString::fromLatin1(platform::kFlashFolder) + QLatin1Char('\\');
  const QString facePath = platform::appPath(flash + face);
  const QString playerFolder = platform::appPath(flash + QStringLiteral("player"));
  // Both the face file and the player folder must exist before anything is written into the
  // target.
  if (!QFileInfo(facePath).isFile() || !QFileInfo(playerFolder).isDir()) {
    error = QStringLiteral("播放器没有安装：") + QDir::toNativeSeparators(facePath);
    return false;
  }
  const QDir target(targetFolder);
  if (!copyFile(facePath, target.filePath(face), error)) return false;
  // Regular files only: a link in the install tree is not followed out of it.
  QDirIterator it(playerFolder, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                  QDirIterator::Subdirectories);
  const QDir source(playerFolder);
  while (it.hasNext()) {
    const QString file = it.next();
    // A file at the player folder's js/a.js lands at the target's player/js/a.js.
    const QString relative = source.relativeFilePath(file);
    if (!copyFile(file, target.filePath(QStringLiteral("player/") + relative), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace vtl::jobs
