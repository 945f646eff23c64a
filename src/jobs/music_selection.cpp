#include "jobs/music_selection.h"

#include "jobs/photo_load.h"
#include "platform/prompter.h"

#include <QFileInfo>

namespace vtl::jobs {

QStringList MusicFilesOfDialogResult(const QString& dialogResult) {
  // The photo dialog returns the same two forms.
  return SplitDialogResult(dialogResult);
}

QStringList AskForEAlbumMusic(const QString& startFolder) {
  platform::Prompter& ask = platform::prompter();
  if (!ask.question(QString::fromUtf8(kMusicQuestion), QStringLiteral("提示"), false)) return {};
  // A prompter that answers in the file dialog's one-text form (a folder and
  // names after NULs) is read as the dialog's result.
  QStringList chosen;
  for (const QString& answer : ask.chooseFiles(QString::fromUtf8(kChooseMusicTitle),
                                               QString::fromUtf8(kMusicFilter), startFolder)) {
    chosen << MusicFilesOfDialogResult(answer);
  }
  return chosen;
}

QString FirstMissingMusicFile(const QStringList& files) {
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) return file;
  }
  return {};
}

}  // namespace vtl::jobs
