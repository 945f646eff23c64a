#pragma once
// Writing the open album's album file (".alb"): its cover thumbnail and its
// AlbumInfo document.
#include "editor/album_session.h"

#include <QString>

namespace vtl::editor {

// Writes the album file of `s` to `path`, atomically: the thumbnail drawn by
// DrawAlbumCover (mode 2, no black background, output kind 2; no thumbnail
// when the album has no readable cover) and BuildAlbumInfoXml(s.record).
// A failed write leaves the file as it was, tells the user
// ("保存相册失败：" + path, titled "错误") and returns false.
bool SaveAlbumFile(AlbumSession& s, const QString& path);

}  // namespace vtl::editor
