/*
 * Finds the one album a folder holds, tidies cut-short replacements, deletes stale writer and work
 * files, and lists page files no spread names. TidyAlbumFolder sweeps the album's four folders and
 * the work files, then tidies the folder holding the album, where AlbumNameInFolder names each
 * folder set aside.
 */
#include "editor/album_tidy.h"

#include "platform/folder_swap.h"
#include "platform/stale_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vtl::editor {

QString AlbumNameInFolder(const QString& folder) {
  const QStringList files =
      QDir(folder).entryList({QStringLiteral("*.alb")}, QDir::Files | QDir::Hidden);
  // Zero or several .alb files give "": a folder with a.alb and b.alb names no album.
  return files.size() == 1 ? QFileInfo(files.front()).completeBaseName() : QString();
}

void TidyAlbumsFolder(const QString& folder) {
  platform::TidyFolderSwaps(folder, [](const QString& aside) { return AlbumNameInFolder(aside); });
}

QStringList TidyAlbumFolder(const AlbumSession& s) {
  QStringList removed;
  if (s.albumFolder.isEmpty()) return removed;
  for (const QString& folder : {s.albumFolder, s.pageFolder(), s.imageFolder(),
                                s.albumFolder + QStringLiteral("/upload")}) {
    removed << platform::RemoveStaleWriterFiles(folder);
  }
  removed << platform::RemoveStaleWorkFiles();
  TidyAlbumsFolder(QFileInfo(s.albumFolder).absolutePath());
  return removed;
}

QStringList OrphanPageFiles(const AlbumSession& s) {
  QSet<QString> listed;
  for (int i = 0; i < static_cast<int>(s.record.Pages.size()); ++i) {
    const QString path = s.pageFilePath(i);
    // Listed and found paths are both cleaned and lowercased, so a difference of case or of "."
    // and ".." never makes a listed page file an orphan.
    if (!path.isEmpty()) listed.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toLower());
  }
  QStringList orphans;
  const QDir pages(s.pageFolder());
  for (const QFileInfo& file : pages.entryInfoList({QStringLiteral("*.pag")}, QDir::Files, QDir::Name)) {
    if (!listed.contains(QDir::cleanPath(file.absoluteFilePath()).toLower())) orphans << file.fileName();
  }
  return orphans;
}

}  // namespace vtl::editor
