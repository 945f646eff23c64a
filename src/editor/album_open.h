#pragma once
// Opening an album file into the session: the record from its document, the
// album folder, the page strip with every spread's preview, the first spread
// on the canvas.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QString>

namespace vtl::editor {

// Where a long operation reports how far it is; the progress window and the
// `vtl` commands implement it.
using ProgressSink = platform::Progress;

// Check text of a spread whose page file cannot be read.
inline constexpr char kDamagedPageFileCheck[] = "页面文件已损坏";

// The stored page file name an entry keeps inside the album folder. A name
// that holds the album folder's path, or any absolute name, becomes
// "page\" + its file name, so an album folder that was moved still finds its
// pages; a name climbing out with ".." is treated the same, so a document
// cannot point the editor at files outside its album. "" when no plain file
// name is left.
QString RebasePageFile(const QString& stored, const QString& albumFolder);

// Opens the album file `path` into `s`. Nothing changes and false comes back
// when the file is not an album file or its document does not load. Otherwise
// the strip and the canvas are cleared, the record is read (PhotoCount keeps
// its value), the display scale set to the smaller of RealPixelHeight / 500
// and RealPixelWidth / 500 (the rule the album's canvas size was made by, so
// it matches RealPixelWidth / Width up to rounding; 1 when the document has
// no pixel size), the album folder taken from the file's folder, and every spread is added to the strip with its caption, reporting
// progress. A spread whose page file cannot be read stays in the album: the
// strip shows a plain grey picture and its check text becomes
// kDamagedPageFileCheck. Finally the first spread is shown and the caption
// "相册名：" + name reported. `progress` may be null.
bool ReadAlbum(AlbumSession& s, const QString& path, ProgressSink* progress);

}  // namespace vtl::editor
