#pragma once
// A photo in its frame: the picture made from the photo file and the frame's
// settings, and its placement in the frame's content layer.
//
// The picture kept in the content layer (and so in the page file) is made for
// the screen: at most twice the layer's size in canvas pixels, enough for the
// view at 200 % zoom, and never more than the file has. The print render
// takes the photo again from the image folder at full resolution through
// PreparePhoto, so the kept picture never limits the print. A picture from a
// resource container is only known by its identifier once placed, so it is
// kept at print resolution as well (DisplayScale times the layer, when that is
// more than twice), again never more than the file has.
#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "editor/frame_record.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace vtl::editor {

// A picture placed from a resource container (".MRS") keeps the container's
// value 2 and value 3 in these record values ("V10", "V11"), beside its
// "ID=" reference. Value 1 is not used.
inline constexpr int kFrameResourceValue2 = 10;
inline constexpr int kFrameResourceValue3 = 11;

// The kept picture is this many times the layer's size in canvas pixels.
inline constexpr int kKeptPictureZoom = 2;

// The photo file, decoded and prepared as the record asks: turned by "V09"
// (counter-clockwise for a positive value), mirrored left to right by "V14",
// flipped top to bottom by "V15", then automatic colour levels ("V24" 1) and
// the skin-tone curve ("V26" 1), in this order. A path ending in ".MRS" (any
// letter case) is read as a resource container and its payload picture is
// used.
//
// `minSize` is the size wanted of the placed (turned) picture: the result
// covers it with the photo's aspect kept, reduced when the file is larger,
// never enlarged. An empty size asks for the whole file. The adjustments run
// on the reduced picture. A null picture when the file cannot be read.
// `caching` DontKeep leaves the decode out of the photo cache (one-off work).
QImage PreparePhoto(const QString& path, const FrameRecord& record, QSize minSize,
                    canvas::PhotoCaching caching = canvas::PhotoCaching::Keep);
// The size PreparePhoto(path, record, minSize) asks the photo decoder for.
QSize PreparedPhotoDecodeSize(const FrameRecord& record, QSize minSize);

// Loads the photo at `path` into frame `frame` and places it:
//  - "V18"/"V19" become the file's pixel size (as stored, before turning),
//    "V04" becomes 1; from a container, "V20" becomes "ID=" + its 32-character
//    identifier and "V10"/"V11" its value 2 and value 3;
//  - the target box is the frame layer's rectangle when "V05" is 1, otherwise
//    the content layer's current rectangle (either falls back to the other
//    when it is empty);
//  - a container picture is fitted inside the box, any other photo covers
//    it, aspect kept, sizes rounded; the picture is centred on the box;
//  - the record is written back.
// False, with nothing changed, for frame 0, an empty path, a missing frame, a
// file that cannot be decoded or a frame without any rectangle.
bool RenderFramePhoto(AlbumSession& s, int frame, const QString& path);

// The size RenderFramePhoto(s, frame, path) asks the photo decoder for, so
// that the photo can be decoded ahead; nothing when it would not decode the
// file through the photo cache (a resource container, a file that cannot be
// read, a missing frame or one without any rectangle).
std::optional<QSize> FramePhotoDecodeSize(const AlbumSession& s, int frame, const QString& path);

// The size of the photo as placed: "V18" x "V19", swapped when "V09" is an
// odd number of quarter turns. Zoom limits and the resolution warning compare
// the content layer against this size.
QSize OrientedPhotoSize(const FrameRecord& record);

// The native path of the frame's photo file in the album's image folder, or
// "" when the reference is not a "FILE=" reference or names anything but a
// plain file name (a record from a page file must not reach outside the
// image folder).
QString FramePhotoPath(const AlbumSession& s, const FrameRecord& record);
// True for a photo frame (kind 1) holding a photo ("V04" 1) whose file lies
// in the image folder.
bool FramePhotoFileExists(const AlbumSession& s, const FrameRecord& record);

}  // namespace vtl::editor
