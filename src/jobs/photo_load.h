#pragma once
// Loading the photos chosen in the file dialog into the selection list (the
// OPENPHOTO and ADDPHOTO jobs). Files are read on the photo thread pool and
// listed in the order chosen; Cancel (Esc) keeps the photos listed so far.
#include "jobs/photo_selection.h"
#include "platform/progress.h"

#include <QString>
#include <QStringList>

namespace vtl::jobs {

// The file dialog's result: one full path, or a folder followed by file
// names, separated by NUL characters. Each name is joined to the folder.
// `severalFiles` tells which form it was.
QStringList SplitDialogResult(const QString& result, bool* severalFiles = nullptr);

// Files and folders dropped on the list (local paths, in the order given):
// a file stays as it is, a folder gives its "*.jpg" files by name. Whatever
// is not a JPEG photo is refused by the load, with its name.
QStringList DroppedPhotoPaths(const QStringList& localPaths);

struct PhotoLoadResult {
  int added = 0;
  int duplicates = 0;       // already listed, skipped
  QStringList unreadable;   // "file name：reason", not listed; the name escaped
                            // (platform::EscapeControlCharacters) to stay on its line
  bool cancelled = false;

  // The note for the user when some files could not be listed; "" otherwise.
  QString message() const;
  static inline const QString kMessageTitle = QStringLiteral("提示");
};

// Lists every file of the dialog's result that is not listed yet: caption,
// date text, info line, rotation 0 and thumbnail (of the selection's
// thumbnail size). The progress caption reads " 正在读取照片,请稍候... （按ESC键可以中止）"
// + running number + "/" + total. Afterwards the folder of the first file is
// remembered, the list re-sorted by its order. Files that are missing, are
// not JPEG photos, are over the photo size limit (canvas/photo_size_limit.h),
// cannot be decoded for their thumbnail, or whose names hold control
// characters are not listed but named in the result: none could be placed,
// or shown on one line.
//
// With ThumbnailMaking::Later the photos are listed without thumbnails (and a file
// is not refused for pixels that do not decode): a window lists them at once
// and fills the thumbnails in as a background loader makes them
// (PhotoSelection::takeThumbnail).
enum class ThumbnailMaking { Now, Later };
PhotoLoadResult LoadSelectedPhotos(PhotoSelection& selection, const QString& dialogResult,
                                   platform::Progress& progress,
                                   ThumbnailMaking thumbnails = ThumbnailMaking::Now);
// The same for paths given one by one (e.g. on a command line); `severalFiles`
// chooses the date form as the dialog's two forms do.
PhotoLoadResult LoadSelectedPhotos(PhotoSelection& selection, const QStringList& paths,
                                   bool severalFiles, platform::Progress& progress,
                                   ThumbnailMaking thumbnails = ThumbnailMaking::Now);

// Toolbar button 0: sets the list's thumbnail size to `box` and makes the
// thumbnails of the listed photos again at that size, turned by each photo's
// rotation. Cancel keeps those made so far; false then.
bool ApplyThumbnailSize(PhotoSelection& selection, int box, platform::Progress& progress);

// Makes the thumbnails still missing (listed with ThumbnailMaking::Later,
// not made yet), turned by each photo's rotation, so that the copy hands
// every photo to the pool with its picture. Photos whose pixels do not decode
// stay without one. False when Cancel stopped it.
bool MakeMissingThumbnails(PhotoSelection& selection, platform::Progress& progress);

}  // namespace vtl::jobs
