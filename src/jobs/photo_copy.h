#pragma once
// Copying the selected photos into the open album (the COPYPICTURE work, and
// the copy step of CREATEALBUM and CREATEALBUMAUTO). Each photo is stored in
// the album's image folder as MD5 digest + "_" + source file name; content the
// folder already holds is not stored twice. A photo the user turned is
// re-encoded turned (JPEG quality 90) through a "tp" temporary file; one not
// turned, or turned by whole turns (a rotation that is a multiple of 360),
// is copied byte for byte. Every photo stored or found is listed once in the
// photo pool, which is refreshed at the end.
#include "editor/album_session.h"
#include "jobs/photo_selection.h"
#include "platform/progress.h"

#include <QStringList>

namespace vtl::jobs {

// The image option "JPEG_QUALITY" of a turned photo's copy.
constexpr int kRotatedJpegQuality = 90;

struct PhotoCopyResult {
  int stored = 0;          // new files written into the image folder
  int reused = 0;          // content the folder held already
  int addedToPool = 0;
  QStringList failures;    // "file name：reason", nothing stored for these
  bool cancelled = false;

  // The note for the user when some photos could not be copied; "" otherwise.
  QString message() const;
  static inline const QString kMessageTitle = QStringLiteral("错误");
};

// True when a photo turned by `rotation` degrees is stored as it is.
bool IsWholeTurn(int rotation);

// Copies every photo of `selection`, in list order, into the image folder of
// `session` (created when missing); progress (i + 1) / count x 100. Cancel
// stops within one photo; what was copied stays copied and listed.
PhotoCopyResult CopySelectedPhotos(const PhotoSelection& selection, editor::AlbumSession& session,
                                   platform::Progress& progress);

}  // namespace vtl::jobs
