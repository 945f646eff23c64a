#include "shell/album_workflow_save.h"

#include "editor/album_save.h"
#include "editor/page_file.h"
#include "editor/spreads.h"
#include "platform/prompter.h"

namespace vtl::shell {

bool SaveOpenAlbum(editor::AlbumSession& s) {
  if (!s.isOpen()) return true;
  bool ok = true;
  const int current = s.currentSpread;
  if (!s.strip.empty() && current >= 0 && current < static_cast<int>(s.record.Pages.size())) {
    const QString page = editor::SafePageFilePath(s, current);
    ok = !page.isEmpty() && editor::SavePageFile(s, page);
  }
  // The album file is written even when the spread could not be: it holds
  // every other spread's state.
  return editor::SaveAlbumFile(s, s.albumFilePath()) && ok;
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
