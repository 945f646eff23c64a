#pragma once
// Filling the photo pool from a folder of photos (the OPENFOLDER job, and the
// album's image folder when an album is opened).
#include "editor/album_session.h"
#include "jobs/thumbnail.h"
#include "platform/progress.h"

#include <QString>

namespace vtl::jobs {

struct FolderImportResult {
  int added = 0;
  bool cancelled = false;
};

// The date text a folder import sorts by: the file's creation time (its
// modification time where the file system keeps none) as
// "yyyy-MM-dd HH:mm:ss.zzz", which sorts as the times do. Photos copied into
// an album therefore come back in the order they were copied.
QString FolderPhotoDateText(const QString& path);

// Empties the pool first when asked; lists the folder's "*.jpg" files (any
// letter case), progress i / (count + 1) x 10 while listing; sorts them by
// FolderPhotoDateText, ties by name; progress 10; then adds each to the pool
// in that order with its DisplayNameOfId caption, its date text, its
// thumbnail and its used mark, while Cancel is not pressed (progress up to
// 100). A file whose pixels cannot be read is listed without a thumbnail.
FolderImportResult ImportFolderToPool(editor::AlbumSession& session, const QString& folder,
                                      bool emptyPoolFirst, platform::Progress& progress,
                                      int thumbnailBox = kThumbnailBox);

// The folder's photos that the pool does not list yet added to it without
// thumbnails, in the import's order (no pixel is read). An album's own photos
// are all listed even when their import was cancelled. Returns how many.
int ListFolderRestInPool(editor::AlbumSession& session, const QString& folder);

}  // namespace vtl::jobs
