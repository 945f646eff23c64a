#pragma once
// What the user does to a frame of the spread: finding the frame under the
// mouse, dropping photos, zooming, turning and panning the photo, moving text
// items, emptying a frame, deleting a text item, the colour and skin-tone
// switches and the double-click. Each operation changes the session's canvas
// and records; the window only redraws.
#include "platform/user_decision.h"
#include "editor/album_session.h"

#include <QPoint>
#include <QString>

namespace vtl::editor {

// The tool the editor switches to after a drop.
inline constexpr char kMoveLayerTool[] = "MOVELAYER";

// The topmost frame whose area holds the point, 0 when none does. A photo
// frame kept covering its box ("V05" 1) is hit inside its frame box only (the
// photo sticking out is clipped away); any other frame inside its content
// layer. Frames whose content layer is hidden are passed over.
int FrameAt(const canvas::LayeredImage& image, QPoint canvasPoint);

// A photo from the pool dropped on photo frame `frame`: "V04" 1 and the
// reference "FILE=" + photoFile are written, the photo is rendered into the
// frame, the frame becomes selected and the tool "MOVELAYER". `photoFile` is
// a plain file name inside the album's image folder. False, with nothing
// changed, when no album is open, the frame is not a photo frame, it lies on
// the flyleaf's left page, the name is not a plain file name or the photo
// cannot be read.
bool DropPhotoOnFrame(AlbumSession& s, int frame, const QString& photoFile);

// A photo dropped on free space of `side`: a new frame ("V02" 1, "V05" 1,
// "V08" 255, "V09" 0, "V14" 0, "V15" 0, "V23" side, "V24"/"V26" from the
// tool-panel options, "V25" "V27" "V28" "V29" "V42" "V47" 0) whose box and
// content start as the photo fitted into half the page's width and height,
// never larger than the photo at print resolution (file pixels /
// DisplayScale), centred on the drop point and moved into the page. The new
// frame becomes selected, the tool "MOVELAYER" and the guides are refreshed.
// Returns the new frame's number; 0 (nothing added) for the flyleaf's left
// page, a side other than 0 or 1, no open album, a name that is not a plain
// file name or a photo that cannot be read.
int DropPhotoOnFreeSpace(AlbumSession& s, int side, QPoint canvasPoint, const QString& photoFile);

// One zoom step of the photo in frame n (a frame holding a photo), in or
// out, by 0.005 x DisplayScale of print enlargement, centred on the photo's
// centre: at most 1.4 times the file's pixels; a free photo ("V05" not 1) no
// smaller than 40 pixels on either side; a covering photo never smaller than
// its frame box and moved so that it still covers it. The photo's pixel size
// is taken as placed (turned by "V09"). True when the rectangle changed.
bool ZoomFramePhoto(AlbumSession& s, int n, bool in);

// Adds `degrees` to "V09" (remainder of 360 with the dividend's sign: -90
// stays -90) and renders the photo again. Only for a photo frame holding a
// photo whose file lies in the image folder; false otherwise or when the
// photo cannot be read (then nothing changes).
bool RotateFramePhoto(AlbumSession& s, int n, int degrees);

// The mouse moved by (dx, dy) screen pixels with the button held, at a view
// zoom of `zoom` (percentage / 100), with the tool "MOVELAYER" or none:
//  - a covering photo ("V05" 1) is panned inside its box and kept covering
//    it; an empty covering frame does not move;
//  - a text item (kind 2 or 5) moves and stays inside its frame box, c
//    (one centimetre) from the outer and top and bottom edges, 2c from the
//    edge at the fold;
//  - any other frame moves without limits.
// False when nothing moved; with no frame selected the view scrolls instead,
// so false.
bool DragSelectedFrame(AlbumSession& s, int dx, int dy, double zoom);

// Takes the photo out of photo frame n: "V04" 0, "V16" 0, reference "", the
// content layer's picture cleared (its rectangle stays). False for anything
// but a photo frame.
bool EmptyFrame(AlbumSession& s, int n);

// The question before the selected text item goes: "确定要删除选中文字吗？"
// ("删除文字", No by default).
platform::Question DeleteTextItemQuestion();
// The selected frame, when it is a text item (kind 2 or 5): its three layers
// go, no frame is selected and the guides are refreshed. True when deleted.
bool RemoveSelectedTextItem(AlbumSession& s);
// For a front end without a facade: when a frame is selected,
// DeleteTextItemQuestion is asked and on Yes RemoveSelectedTextItem runs.
// Nothing is asked when no frame is selected.
bool DeleteTextItem(AlbumSession& s);

// The colour ("V24") and skin-tone ("V26") switches of photo frame n: the
// value set, the record written, the photo rendered again. Only for a photo
// frame whose photo file lies in the image folder; false (and nothing
// changed) otherwise.
bool SetColourOptimisation(AlbumSession& s, int n, bool on);
bool SetSkinOptimisation(AlbumSession& s, int n, bool on);

// What a double-click on the selected frame opens.
struct DoubleClickAction {
  enum Kind { None, EditPhoto, EditText };
  Kind kind = None;
  QString photoPath;  // for EditPhoto: the photo file in the image folder
};
// A photo frame whose photo file lies in the image folder opens the photo
// editor on that file; a text item (kind 2 or 5) the text editor; anything
// else nothing.
DoubleClickAction DoubleClickOnSelectedFrame(const AlbumSession& s);

}  // namespace vtl::editor
