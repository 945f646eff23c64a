/*
 * Copies the chosen songs into the e-album's mp3 folder under numbered names, writes the playlist
 * for however many were copied, then removes higher-numbered songs left by an earlier export.
 * WriteMusicFolder builds its playlist with MusicPlaylistBytes from its own copied count, so the
 * song count and the playlist agree.
 */
#include "jobs/music_folder.h"

#include "platform/atomic_file.h"
#include "platform/file_copy.h"

#include <QDir>
#include <QRegularExpression>

namespace vtl::jobs {

QByteArray MusicPlaylistBytes(int count) {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<player showDisplay=\"yes\" showPlaylist = \"no\" autoStart=\"yes\">\r\n";
  for (int n = 1; n <= count; ++n) {
    const QByteArray number = QByteArray::number(n);
    // Song n is stored as mp3/n.mp3 and titled by its number alone; count 2 gives one line for
    // 1.mp3 and one for 2.mp3.
    text += "<song path=\"mp3/" + number + ".mp3\" title=\"" + number + "\"/>\r\n";
  }
  text += "</player>\r\n";
  return text;
}

MusicCopyResult WriteMusicFolder(const QString& eAlbumFolder, const QStringList& files,
                                 platform::Progress& progress) {
  MusicCopyResult r;
  QDir mp3(QDir(eAlbumFolder).filePath(QStringLiteral("mp3")));
  if (!QDir().mkpath(mp3.path())) {
    r.error = QStringLiteral("不能写入该文件夹：") + mp3.path();
    return r;
  }
  const int count = static_cast<int>(files.size());
  for (int n = 1; n <= count; ++n) {
    if (progress.cancelRequested()) {
      r.cancelled = true;
      break;
    }
    const QString song = mp3.filePath(QString::number(n) + QStringLiteral(".mp3"));
    QString why;
    if (!platform::copyFileAtomically(files[n - 1], song, &why)) {
      r.error = QStringLiteral("不能复制音乐文件：") + files[n - 1] + QStringLiteral("（") + why +
                QStringLiteral("）");
      break;
    }
    // Set only after a successful copy, so on cancel or failure it counts the files actually in
    // place.
    r.copied = n;
    progress.setPercent(n * 100 / count);
  }
  if (r.copied == 0) return r;
  if (!platform::writeFileAtomically(mp3.filePath(QStringLiteral("mp3player.xml")),
                                     MusicPlaylistBytes(r.copied))) {
    r.error = QStringLiteral("不能写入播放列表：") + platform::lastWriteError();
    return r;
  }
  // Songs of an earlier, longer list would play where the playlist cannot be read.
  static const QRegularExpression numbered(QStringLiteral("^([1-9][0-9]{0,8})\\.mp3$"));
  for (const QString& name : mp3.entryList(QDir::Files)) {
    const QRegularExpressionMatch m = numbered.match(name);
    if (m.hasMatch() && m.captured(1).toInt() > r.copied) mp3.remove(name);
  }
  return r;
}

}  // namespace vtl::jobs
