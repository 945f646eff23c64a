#pragma once
// A spread's preview as the outputs show it: the page-flip and e-album pages,
// the upload file's pages and sample, the cover mock-ups. The page file's own
// preview shows the placeholders of empty frames, as the screen does; an
// output never shows them.
#include "editor/album_session.h"

#include <QByteArray>

namespace vtl::editor {

// The JPEG preview of spread `spread` for an output: the page file's preview
// as stored when the spread passed its check ("OK": no empty frame) or its
// layers hold no placeholder; otherwise the stored layers drawn again at the
// preview's scale without the empty frames. False (jpeg empty) when the page
// file's preview cannot be read or the drawing fails.
bool ReadOutputPreview(const AlbumSession& s, int spread, QByteArray& jpeg);

}  // namespace vtl::editor
