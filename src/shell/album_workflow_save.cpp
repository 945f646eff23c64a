/*
 * Saves the spread on the canvas to its page file and then the album file, reporting the first
 * problem; the open-album save and the close-with-save path are built on that single routine.
 */
#include "shell/album_workflow_save.h"

#include "editor/album_save.h"
#include "editor/page_file.h"
#include "editor/spreads.h"
#include "platform/prompter.h"

namespace vtl::shell {

AlbumSaveResult SaveAlbumTo(editor::AlbumSession& s, const QString& albumFile,
                            PageSaveFailure onPageFailure) {
  AlbumSaveResult page = AlbumSaveResult::Saved;
  const int current = s.currentSpread;
  // An empty strip or an index outside the record's pages means there is no spread to save, so
  // only the album file is written.
  if (!s.strip.empty() && current >= 0 && current < static_cast<int>(s.record.Pages.size())) {
    const QString path = editor::SafePageFilePath(s, current);
    if (path.isEmpty()) {
      page = AlbumSaveResult::NoPageFile;
    } else if (!editor::SavePageFile(s, path)) {
      page = AlbumSaveResult::PageFailed;
    }
  }
  if (page != AlbumSaveResult::Saved && onPageFailure == PageSaveFailure::Stop) return page;
  // With StillSaveAlbum the album file is written even after a page problem, yet that page problem
  // stays the result, so PageFailed outranks AlbumFailed.
  const bool album = editor::SaveAlbumFile(s, albumFile);
  if (page != AlbumSaveResult::Saved) return page;
  return album ? AlbumSaveResult::Saved : AlbumSaveResult::AlbumFailed;
}

bool SaveOpenAlbum(editor::AlbumSession& s) {
  if (!s.isOpen()) return true;
  return SaveAlbumTo(s, s.albumFilePath(), PageSaveFailure::StillSaveAlbum) ==
         AlbumSaveResult::Saved;
}

QString JobRunningExitQuestion(const QString& jobTitle) {
  // The %1 placeholder takes the job's title.
  return QStringLiteral("“%1”正在进行中。\n要取消它，等它停下后保存相册并退出沐朗乐软件吗?").arg(jobTitle);
}

bool CloseWithSave(editor::AlbumSession& s, bool quietExit) {
  if (!quietExit && !platform::prompter().question(QString::fromUtf8(kExitQuestion),
                                                   QString::fromUtf8(kExitTitle), false)) {
    return false;
  }
  // The savers have told the user about a failure; leaving then would lose
  // the edits, so only a quiet exit (the updater's) ends regardless.
  return SaveOpenAlbum(s) || quietExit;
}

}  // namespace vtl::shell
