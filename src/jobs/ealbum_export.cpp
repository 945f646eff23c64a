/*
 * Builds the e-album folder: every input is checked first by EAlbumInputProblem, then the folder
 * is created, the pages written, the player program, book page and scripts copied from the
 * application's flash folder, and the music written last. Each step returns a failed
 * OutputJobResult on its first error, and later steps are not tried.
 */
#include "jobs/ealbum_export.h"

#include "jobs/ealbum_pages.h"
#include "jobs/music_folder.h"
#include "jobs/music_selection.h"
#include "platform/app_folders.h"
#include "platform/file_copy.h"
#include "platform/folder_access.h"
#include "platform/program_name.h"
#include "platform/stored_path.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::jobs {
namespace {

// The player of the application folder, as the e-album copies it.
struct PlayerSources {
  QString program;  // Data/flash/Viewer
  QString book;     // Data/flash/Book.html
  QString scripts;  // Data/flash/player
  // The first one that is not there; "" when all are.
  QString missing() const {
    // Tested in this order, so when several are absent the message names the program first.
    if (!QFileInfo(program).isFile()) return program;
    if (!QFileInfo(book).isFile()) return book;
    if (!QFileInfo(scripts).isDir()) return scripts;
    return {};
  }
};

PlayerSources playerSources() {
  const QString flash = platform::appPath(QString::fromLatin1(platform::kFlashFolder));
  // Each part is resolved inside the flash folder; the program's name goes through
  // nativeProgramName, as the copy's name does in EAlbumPlayerName.
  return {platform::resolveInFolder(flash, platform::nativeProgramName(QStringLiteral("Viewer.exe"))),
          platform::resolveInFolder(flash, QStringLiteral("Book.html")),
          platform::resolveInFolder(flash, QStringLiteral("player"))};
}

}  // namespace

QString EAlbumFolder(const QString& albumFolder) {
  return QDir(albumFolder).filePath(QStringLiteral("eAlbum"));
}

QString EAlbumPlayerName(const QString& albumName) {
  const QString name = platform::nativeProgramName(albumName + QStringLiteral(".exe"));
  // The platform's program name is compared case-insensitively with the names the export writes
  // into the folder; a match gets "-Viewer" appended so the copy cannot take their place.
  for (const char* own : {"Photo", "mp3", "player", "index.html"}) {
    if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) {
      return name + QStringLiteral("-Viewer");
    }
  }
  return name;
}

QString EAlbumInputProblem(const editor::AlbumSession& session, const QStringList& musicFiles) {
  // Checks run in order and the first problem found is the one reported.
  if (!session.isOpen() || session.albumFolder.isEmpty()) return QStringLiteral("没有打开的相册");
  // The name comes from the album file: it must not lead the copy elsewhere.
  if (!platform::isPlainFileName(session.record.Name)) {
    return QStringLiteral("相册名不能用作文件名：") + session.record.Name;
  }
  if (const QString missing = playerSources().missing(); !missing.isEmpty()) {
    return QStringLiteral("找不到电子相册播放器文件：") + missing;
  }
  if (const QString missing = FirstMissingMusicFile(musicFiles); !missing.isEmpty()) {
    return QStringLiteral("找不到音乐文件：") + missing;
  }
  if (const QString folder = EAlbumFolder(session.albumFolder); !platform::canWriteInto(folder)) {
    return QStringLiteral("不能写入该文件夹：") + folder;
  }
  return {};
}

OutputJobResult MakeEAlbum(const editor::AlbumSession& session, const QStringList& musicFiles,
                           platform::Progress& progress) {
  OutputJobResult r;
  if (const QString problem = EAlbumInputProblem(session, musicFiles); !problem.isEmpty()) {
    return r.fail(problem);
  }
  const PlayerSources player = playerSources();
  r.folder = EAlbumFolder(session.albumFolder);
  r.program = QDir(r.folder).filePath(EAlbumPlayerName(session.record.Name));
  // Noted before mkpath, so a failed page step removes only a folder this export created.
  const bool made = !QFileInfo::exists(r.folder);
  if (!QDir().mkpath(r.folder)) return r.fail(QStringLiteral("不能写入该文件夹：") + r.folder);

  const PageflipOutcome pages = WritePageflipExportWhole(session, r.folder, false, progress);
  if (pages.cancelled || !pages.ok) {
    if (made) QDir().rmdir(r.folder);  // made by this export and left empty
    r.cancelled = pages.cancelled;
    // A cancel returns without a message; any other failure carries the page writer's error.
    return pages.cancelled ? r : r.fail(pages.error);
  }

  QString why;
  // An existing player copy is kept, so later exports reuse the first one; why receives the copy's
  // error text.
  if (!QFileInfo::exists(r.program) && !platform::copyFileAtomically(player.program, r.program, &why)) {
    return r.fail(QStringLiteral("不能复制电子相册播放程序：") + why);
  }
  // The book page and scripts are copied on every export; the || stops at the first failure, so
  // why describes that one.
  if (!platform::copyFileAtomically(player.book, QDir(r.folder).filePath(QStringLiteral("index.html")),
                                    &why) ||
      !platform::copyFolderFiles(player.scripts, QDir(r.folder).filePath(QStringLiteral("player")),
                                 &why)) {
    return r.fail(QStringLiteral("不能复制电子相册播放器文件：") + why);
  }

  // With no music chosen the music folder is not touched, and an earlier playlist stays.
  if (!musicFiles.isEmpty()) {
    const MusicCopyResult music = WriteMusicFolder(r.folder, musicFiles, progress);
    if (!music.error.isEmpty()) return r.fail(music.error);
    // The error is tested before cancel, so a failure is reported even when the copy was also
    // cancelled.
    if (music.cancelled) {
      r.cancelled = true;
      return r;
    }
  }
  // Set only after every step has succeeded.
  r.ok = true;
  return r;
}

}  // namespace vtl::jobs
