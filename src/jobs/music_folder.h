#pragma once
// The e-album's music: "mp3/1.mp3", "mp3/2.mp3", ... copies of the chosen
// files in the order chosen, and the playlist "mp3/mp3player.xml" naming
// them. The playlist is written last and lists exactly the songs copied, so
// a cancelled or failed copy leaves a playlist and songs that agree.
#include "platform/progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vtl::jobs {

// The playlist of songs 1..count, byte for byte: ASCII lines ending in CR LF.
QByteArray MusicPlaylistBytes(int count);

struct MusicCopyResult {
  int copied = 0;
  bool cancelled = false;
  QString error;  // one line when a copy or the playlist failed
};

// Copies `files` into `eAlbumFolder` + "/mp3" (created), checking Cancel
// before each file and setting the progress to n / count x 100 after file n,
// then writes the playlist of the songs copied and removes numbered songs of
// an earlier export beyond them. With no file copied nothing is changed, so
// an old playlist stays.
MusicCopyResult WriteMusicFolder(const QString& eAlbumFolder, const QStringList& files,
                                 platform::Progress& progress);

}  // namespace vtl::jobs
