/*
 * Turns the e-album music dialog into a list of paths and checks them before the job copies them.
 */
#include "jobs/music_selection.h"

#include "jobs/photo_load.h"
#include "platform/prompter.h"

#include <QFileInfo>

namespace vtl::jobs {

QStringList MusicFilesOfDialogResult(const QString& dialogResult) {
  // The photo dialog returns the same two forms.
  return SplitDialogResult(dialogResult);
}

QStringList AskForEAlbumMusic() {
  platform::Prompter& ask = platform::prompter();
  if (!ask.question(QStringLiteral("您是否想为您的电子相册添加音乐？"), QStringLiteral("提示"))) {
    return {};
  }
  return MusicFilesOfDialogResult(
      ask.chooseFile(QStringLiteral("选择音乐"), QStringLiteral("*.mp3|*.mp3"), QString()));
}

QString FirstMissingMusicFile(const QStringList& files) {
  for (const QString& file : files) {
    const QFileInfo info(file);
    // Folders and unreadable files count as missing; the first such entry is returned so the user
    // is told one name.
    if (!info.isFile() || !info.isReadable()) return file;
  }
  return {};
}

}  // namespace vtl::jobs
