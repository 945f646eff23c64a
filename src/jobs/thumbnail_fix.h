#pragma once
// Cameras store thumbnails in a fixed shape (often 160 x 120, with black bars
// for photos of another aspect) and some store them turned. A thumbnail is
// made to show the photo's own shape before it is listed.
#include "editor/album_session.h"

#include <QImage>
#include <QSize>

namespace vtl::jobs {

// `thumbnail` cut, centred, to the aspect of a photo of `fullSize`. When one
// of the two is landscape and the other portrait, the photo's width and height
// are taken swapped. A cut of fewer than 4 pixels, an empty size or a null
// thumbnail leaves the thumbnail as it is.
QImage FixThumbnail(const QImage& thumbnail, QSize fullSize);

// FixThumbnail for every photo of the pool's store, with the photo's size read
// from its file's header; photos whose header cannot be read are left as they are.
void FixThumbnails(editor::PhotoPool& pool);

}  // namespace vtl::jobs
