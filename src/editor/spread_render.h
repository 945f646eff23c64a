#pragma once
// The spread on the canvas as one flat picture: the page-file preview, the
// page-flip pages and the print picture all come from here.
#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "editor/frame_record.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace vtl::editor {

// What an empty photo frame shows. Its placeholder (the template's grey
// picture) is a sign for the screen: the canvas and the page file's preview,
// which the page strip shows. Every output (print picture, PDF, page-flip and
// e-album pages, upload file) leaves the whole frame out, so the page shows
// what lies beneath it.
enum class Placeholders { Drawn, Omitted };

// A photo frame that holds no photo: its pictures are the placeholder.
bool IsEmptyPhotoFrame(const FrameRecord& record);

// The canvas drawn at `scale` (output pixels per canvas pixel) without the
// on-screen guides. The content layer of a photo frame whose photo covers its
// box ("V05" 1) is clipped to the frame box (layer 3n). With
// `fullResolutionPhotos` (print) each photo frame's picture is prepared again
// from its file in the image folder at the size the layer takes in the
// output; a missing file keeps the picture stored in the layer.
// Per layer, the rectangle the compositor clips it to: the frame box (layer
// 3n) for the content layer of a photo frame whose photo covers it ("V05" 1),
// nothing for every other layer. With Placeholders::Omitted the three layers
// of each empty photo frame are clipped to nothing.
std::vector<std::optional<QRect>> FrameClipRects(const canvas::LayeredImage& image,
                                                 Placeholders placeholders = Placeholders::Drawn);

// Some empty photo frame of `image` has a picture that would be drawn.
bool HoldsPlaceholder(const canvas::LayeredImage& image);

// `photoCaching` DontKeep: the full-resolution decodes of a one-off print are
// not kept in the photo cache, where they would only push out the screen's.
QImage RenderSpread(const AlbumSession& s, double scale, bool fullResolutionPhotos,
                    Placeholders placeholders,
                    canvas::PhotoCaching photoCaching = canvas::PhotoCaching::Keep);

// A stored spread (no photo taken again from its file) drawn at `scale`.
QImage RenderStoredSpread(const canvas::LayeredImage& image, double scale,
                          Placeholders placeholders);

}  // namespace vtl::editor
