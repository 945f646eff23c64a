#include "jobs/music_selection.h"

#include "jobs/photo_load.h"

#include <QFileInfo>

namespace vtl::jobs {

QStringList MusicFilesOfDialogResult(const QString& dialogResult) {
  // The photo dialog returns the same two forms.
  return SplitDialogResult(dialogResult);
}

QString FirstMissingMusicFile(const QStringList& files) {
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) return file;
  }
  return {};
}

}  // namespace vtl::jobs
