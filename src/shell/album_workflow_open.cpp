/*
 * Finds the user's album files by a depth-first walk under a root, opens one by loading the job
 * runner with the OPENALBUM command and the file before running it, offers a file chooser, and
 * deletes an album. The walk and the other-album scan use the same case-insensitive ".alb" test.
 * ListMyAlbums ignores the walk's cancel flag and returns whatever it gathered. DeleteMyAlbum
 * removes the whole folder or only the file, chosen by comparing canonical paths with the root and
 * scanning the folder for other album files.
 */
#include "shell/album_workflow_open.h"

#include "jobs/job_commands.h"
#include "platform/folder_swap.h"
#include "platform/prompter.h"
#include "shell/album_workflow_name.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vtl::shell {

namespace {

bool isAlbumFileName(const QString& name) {
  return name.endsWith(QStringLiteral(".alb"), Qt::CaseInsensitive);
}

// Returns false as soon as cancel is seen; progress is checked before each file of a folder, and a
// false from any level ends every level above it.
bool walk(const QString& folder, std::vector<MyAlbum>& out, const platform::Progress* progress) {
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (progress && progress->cancelRequested()) return false;
    if (!isAlbumFileName(file.fileName())) continue;
    if (auto entry = album::ReadAlbumListEntry(file.filePath())) {
      out.push_back({file.filePath(), std::move(*entry)});
    }
  }
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    // An album being built or replaced is not one of the user's albums yet.
    if (sub.isSymLink() || platform::isFolderSwapName(sub.fileName())) continue;
    // A cancelled sub-folder stops this level too, so later sub-folders are not visited.
    if (!walk(sub.filePath(), out, progress)) return false;
  }
  return true;
}

// Another album file anywhere inside `folder` besides `album`.
bool holdsAnotherAlbum(const QString& folder, const QString& album) {
  // Canonical paths make different spellings of the same file compare equal; for a file that does
  // not exist this is empty, so any existing album file counts as another.
  const QString self = QFileInfo(album).canonicalFilePath();
  // Without FollowSymlinks the iterator does not descend into linked folders.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (isAlbumFileName(path) && QFileInfo(path).canonicalFilePath() != self) return true;
  }
  return false;
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

std::vector<MyAlbum> ListMyAlbums(const QString& root, const platform::Progress* progress) {
  std::vector<MyAlbum> albums;
  // A cancelled walk is not treated as failure: the albums read before the cancel are returned.
  walk(root, albums, progress);
  return albums;
}

bool PrepareOpenAlbum(jobs::JobRunner& runner, const QString& path) {
  if (!QFileInfo(path).isFile()) {
    platform::prompter().info(QString::fromUtf8(kMissingAlbumMessage),
                              QString::fromUtf8(kNoticeTitle));
    return false;
  }
  // The runner is touched only after the file check, so a missing file leaves any earlier request
  // as it was.
  runner.CurrentJobCommand = QString::fromUtf8(jobs::kOpenAlbum);
  runner.request.albumFile = path;
  return true;
}

jobs::JobResult OpenAlbumFile(jobs::JobRunner& runner, const QString& path,
                              platform::Progress* sink) {
  // The default-constructed result is what the caller gets when nothing ran.
  if (!PrepareOpenAlbum(runner, path)) return {};
  return runner.Run(sink);
}

QString ChooseAlbumFile(const QString& startFolder) {
  const bool there = !startFolder.isEmpty() && QFileInfo(startFolder).isDir();
  return platform::prompter().chooseFile(QString::fromUtf8(kOpenAlbumTitle),
                                         QString::fromUtf8(kAlbumFileFilter),
                                         there ? startFolder : DefaultAlbumsFolder());
}

bool DeleteMyAlbum(const MyAlbum& album, const QString& root) {
  const QString title = QString::fromUtf8(kDeleteAlbumTitle);
  const QString name = album.entry.name;
  if (!platform::prompter().question(
          QStringLiteral("确定要删除相册 ") + quoted(name) + QStringLiteral(" 吗？"), title, false)) {
    return false;
  }
  const QString folder = QFileInfo(album.path).absolutePath();
  // Example: root "/x/My Albums" with album "/x/My Albums/a.alb" gives folder equal to root, so
  // only a.alb goes; "/x/My Albums/trip/trip.alb" beside "trip/old/b.alb" also keeps the folder.
  const bool sharedFolder =
      QFileInfo(folder).canonicalFilePath() == QFileInfo(root).canonicalFilePath() ||
      holdsAnotherAlbum(folder, album.path);
  // Folder removal counts as deleted only when the folder is really gone afterwards as well.
  const bool deleted = sharedFolder ? QFile::remove(album.path)
                                    : QDir(folder).removeRecursively() && !QFileInfo::exists(folder);
  if (!deleted) {
    platform::prompter().info(
        QStringLiteral("删除相册 ") + quoted(name) + QStringLiteral(" 时发生错误，请稍候再试。"), title);
  }
  return deleted;
}

}  // namespace vtl::shell
