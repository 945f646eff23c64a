#pragma once
// Filling the whole album from the photo pool: every spread that has not
// passed its check gets its empty photo frames filled with unused photos, in
// spread order, and is saved to its page file.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QString>

namespace vtl::editor {

struct AutoFillResult {
  bool ok = true;          // false when a page file could not be saved
  bool cancelled = false;  // stopped by the progress's cancel
  int spreadsFilled = 0;   // spreads that got at least one photo
  int framesFilled = 0;
  QString error;           // what went wrong when !ok, as shown to the user
};

// Saves the open spread first (it is about to leave the canvas). Then for
// each spread i in order, while not cancelled: stops when the pool has no
// unused photo left; when the spread's page file exists and its check text
// is not "OK", opens it, fills its empty frames (FillEmptyFrames) and saves it
// when a frame was filled; reports round(i / PageCount x 100). A page file
// that cannot be read is passed over (never saved over). Spread 0 is opened
// at the end. A failed save stops at once: the spread stays open with its
// photos, the save's message has been shown and the result says so. The
// album file is the caller's to write.
AutoFillResult AutoFillSpreads(AlbumSession& s, platform::Progress* progress);

}  // namespace vtl::editor
