#pragma once
// Laying a page template out on one side of the spread on the canvas.
#include "editor/album_session.h"

#include <QString>

namespace vtl::editor {

// Spread 1 is the flyleaf: its left side is the inside of the cover and takes
// nothing.
inline constexpr int kFlyleafSpread = 1;

// Shown, followed by the file name, when a template does not read whole.
inline constexpr char kDamagedTemplateMessage[] = "模版文件已损坏，不能使用：";

// Removes every frame whose side ("V23") is `side`, walking from the last
// frame to the first; the selection follows the frames that move down and is
// cleared when its frame goes. With `keepPhotos`, the content layer of each
// photo frame that holds a photo is first appended to the photo-holding
// canvas. Returns the number of frames removed.
int RemoveFramesOfSide(AlbumSession& s, int side, bool keepPhotos);

// Lays the template at `templatePath` out on `side` (0 left, 1 right) of the
// canvas. Unless `keepFrames`, the frames on that side go first; the photo of
// each such photo frame is kept as a layer (picture, rectangle and record) on
// the photo-holding canvas so it can be placed again. Each frame of the
// template then becomes three new layers with its side set to `side`, scaled
// from the template's size to the page size (halves to even) and moved onto
// the right page for side 1. The current spread's used-photo list is rebuilt
// from the whole canvas, the background becomes white and the tool
// "MOVELAYER".
// False, with nothing changed, when `side` is not 0 or 1, the page size is
// unknown, or the file is missing or not a template. The template is read
// whole first (templates::LoadTemplate): a damaged one changes nothing either
// and is reported through the prompter, kDamagedTemplateMessage + its file
// name, titled "错误". A template without layers (a layers section of size 0
// or shorter than 14 bytes) only clears the side.
bool ApplyTemplate(AlbumSession& s, const QString& templatePath, int side, bool keepFrames);

// A template dropped from the template browser onto `side`: applied in place
// of the frames there. Nothing happens (false) unless an album is open with a
// known page size and a spread on the canvas, nor on the left side of the
// flyleaf spread.
bool DropTemplate(AlbumSession& s, const QString& templatePath, int side);

}  // namespace vtl::editor
