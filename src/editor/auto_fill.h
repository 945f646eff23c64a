#pragma once
// Filling the whole album from the photo pool: every spread that has not
// passed its check gets its empty photo frames filled with unused photos, in
// spread order, and is saved to its page file.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vtl::editor {

struct AutoFillResult {
  bool ok = true;          // false when a page file could not be saved
  bool cancelled = false;  // stopped by the progress's cancel
  int spreadsFilled = 0;   // spreads that got at least one photo
  int framesFilled = 0;
  QString error;           // what went wrong when !ok, as shown to the user
};

// A page file a fill wrote: its bytes as the fill found them (empty: there
// was no file) and as it left them.
struct FilledSpread {
  int spread = -1;
  QByteArray before;
  QByteArray after;
};

// Every spread whose page file a fill changed, in the order written.
struct FillJournal {
  std::vector<FilledSpread> spreads;
};

// Saves the open spread first (it is about to leave the canvas). Then for
// each spread i in order, while not cancelled: stops when the pool has no
// unused photo left; when the spread's page file exists and its check text
// is not "OK", opens it, fills its empty frames (FillEmptyFrames) and saves it
// when a frame was filled; reports round(i / PageCount x 100). A page file
// that cannot be read is passed over (never saved over). Spread 0 is opened
// at the end. A failed save stops at once: the spread stays open with its
// photos, the save's message has been shown and the result says so. The
// album file is the caller's to write. The page files it changed are kept,
// before and after, in s.fillJournal (replacing an older one), so the editor
// can undo the fill as one step.
AutoFillResult AutoFillSpreads(AlbumSession& s, platform::Progress* progress);

}  // namespace vtl::editor
