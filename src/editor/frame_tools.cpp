/*
 * Carries out the editing actions on the frames of the open album spread. These cover finding the
 * frame under a point, dropping a photo into a frame or onto free page space, and zooming,
 * rotating or dragging a photo in its content layer. They also cover emptying a frame, deleting a
 * text item, the colour and skin switches, and choosing what a double-click does. Each action
 * reads the frame record from the canvas, changes the record or the content layer's rectangle, and
 * writes it back. Changes that alter how the photo is prepared go through writeAndRender, which
 * puts the old record back when the photo cannot be rendered. A covering photo frame keeps its
 * content rectangle at least as large as the box and over it: growToCover runs first, then
 * keepCovering.
 */
#include "editor/frame_tools.h"

#include "canvas/photo_decoder.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/page_guides.h"
#include "platform/rounding.h"
#include "platform/stored_path.h"

#include <algorithm>

namespace vtl::editor {
namespace {

using platform::roundHalfEven;

// The spread whose left page takes no photos (see onFlyleafLeft).
constexpr int kFlyleafSpread = 1;
constexpr double kZoomStep = 0.005;       // of print enlargement, times DisplayScale
// A photo may be shown at most 1.4 times its file's pixels at print size.
constexpr double kMostEnlargement = 1.4;  // of the file's pixels
// The smallest side, in canvas pixels, that a free photo can be zoomed down to.
constexpr int kSmallestFreeSide = 40;

// A frame number is only valid while it is in range and its box layer exists.
bool isFrame(const canvas::LayeredImage& image, int n) {
  return n >= 1 && n <= FrameCount(image) && image.isLayer(BoxLayer(n));
}

bool isTextItem(const FrameRecord& record) {
  return record.kind() == kFrameKindText || record.kind() == kFrameKindWordArt;
}

bool onFlyleafLeft(const AlbumSession& s, int side) {
  return s.currentSpread == kFlyleafSpread && side == 0;
}

// Enlarges `r` (aspect of `photo` kept) until it is at least as wide and as
// high as `box`.
void growToCover(QRect& r, const QRect& box, QSize photo) {
  // Example: box 300x300, photo 400x300, r 100x100. Width becomes 300 and height 225. Height is
  // still short, so height becomes 300 and width 400, which covers the box. The second step can
  // widen r again after the first.
  if (r.width() < box.width()) {
    r.setWidth(box.width());
    r.setHeight(roundHalfEven(double(box.width()) * photo.height() / photo.width()));
  }
  if (r.height() < box.height()) {
    r.setHeight(box.height());
    r.setWidth(roundHalfEven(double(box.height()) * photo.width() / photo.height()));
  }
}

// Moves `r` so that no edge of `box` lies outside it (r is at least as large).
void keepCovering(QRect& r, const QRect& box) {
  // Left edge first, then right, then the same for top and bottom. This only leaves the box
  // covered when r is at least as large as the box.
  if (r.left() > box.left()) r.moveLeft(box.left());
  if (r.left() + r.width() < box.left() + box.width()) {
    r.moveLeft(box.left() + box.width() - r.width());
  }
  if (r.top() > box.top()) r.moveTop(box.top());
  if (r.top() + r.height() < box.top() + box.height()) {
    r.moveTop(box.top() + box.height() - r.height());
  }
}

// Keeps `r` inside [low, high] along one axis; the low edge wins when r does
// not fit.
int keptBetween(int start, int length, int low, int high) {
  // Example: start 90, length 20, range 0..100 gives 80. With length 120, high - length is -20, so
  // the result is 0.
  return std::max(low, std::min(start, high - length));
}

// The photo's size as placed, or an empty size when the record has none.
QSize placedPhotoSize(const FrameRecord& record) {
  const QSize photo = OrientedPhotoSize(record);
  // A record without a size in "V18"/"V19" gives an empty size, which callers treat as having no
  // photo.
  return (photo.width() > 0 && photo.height() > 0) ? photo : QSize();
}

// Writes `record` and renders the frame's photo from the image folder; puts
// the old record back when the photo cannot be read.
bool writeAndRender(AlbumSession& s, int n, const FrameRecord& before, const FrameRecord& record,
                    const QString& path) {
  // RenderFramePhoto places the photo from the record stored on the canvas, so the new values must
  // be written before it runs.
  WriteFrame(s.canvas, n, record);
  if (RenderFramePhoto(s, n, path)) return true;
  WriteFrame(s.canvas, n, before);
  return false;
}

bool setSwitch(AlbumSession& s, int n, int value, bool on) {
  if (!isFrame(s.canvas, n)) return false;
  const FrameRecord before = ReadFrame(s.canvas, n);
  // The switches need the photo file in the image folder, because rendering prepares the photo
  // again from that file.
  if (!FramePhotoFileExists(s, before)) return false;
  FrameRecord record = before;
  record.setNumber(value, on ? 1 : 0);
  return writeAndRender(s, n, before, record, FramePhotoPath(s, record));
}

}  // namespace

int FrameAt(const canvas::LayeredImage& image, QPoint canvasPoint) {
  for (int n = FrameCount(image); n >= 1; --n) {
    // The highest frame number is tested first, so it wins where frames overlap. Frames whose
    // content layer is hidden are never hit.
    if (!image.isLayer(BoxLayer(n)) || !image.layer(ContentLayer(n)).visible) continue;
    const FrameRecord record = ReadFrame(image, n);
    QRect area = image.layerRect(ContentLayer(n));
    const QRect box = image.layerRect(BoxLayer(n));
    // A covering photo frame is hit by its box, not by its photo, which may reach beyond the box.
    if (record.kind() == kFrameKindPhoto && record.number(kFrameCoversBox) == 1 && !box.isEmpty()) {
      area = box;
    }
    if (area.contains(canvasPoint)) return n;
  }
  return 0;
}

bool DropPhotoOnFrame(AlbumSession& s, int frame, const QString& photoFile) {
  // Only a plain file name is taken, so the path built below stays inside the image folder.
  if (!s.isOpen() || !isFrame(s.canvas, frame) || !platform::isPlainFileName(photoFile)) {
    return false;
  }
  const FrameRecord before = ReadFrame(s.canvas, frame);
  // Only photo frames take a drop, and never on the left page of the flyleaf spread.
  if (before.kind() != kFrameKindPhoto || onFlyleafLeft(s, before.side())) return false;
  FrameRecord record = before;
  record.setNumber(kFrameHasPhoto, 1);
  record.setText(kFramePhotoRef, QStringLiteral("FILE=") + photoFile);
  if (!writeAndRender(s, frame, before, record, s.imageFolder() + QLatin1Char('/') + photoFile)) {
    return false;
  }
  s.selectedFrame = frame;
  s.tool = QString::fromLatin1(kMoveLayerTool);
  return true;
}

int DropPhotoOnFreeSpace(AlbumSession& s, int side, QPoint canvasPoint, const QString& photoFile) {
  if (!s.isOpen() || (side != 0 && side != 1) || onFlyleafLeft(s, side)) return 0;
  if (!platform::isPlainFileName(photoFile)) return 0;
  const int pageW = s.pageWidth(), pageH = s.pageHeight();
  // Example: page 1000x800, photo 3000x2000, displayScale 2. Print scale is 0.5, the half-page
  // limits are 0.167 and 0.2, so the scale is 0.167 and the new frame is 500x333.
  if (pageW <= 0 || pageH <= 0) return 0;
  const QString path = s.imageFolder() + QLatin1Char('/') + photoFile;
  const auto photo = canvas::photoPixelSize(path);
  if (!photo || photo->isEmpty()) return 0;

  // Half the page at most, and never enlarged beyond print resolution.
  const double printScale = s.displayScale > 0 ? 1.0 / s.displayScale : 1.0;
  const double scale =
      std::min({pageW / 2.0 / photo->width(), pageH / 2.0 / photo->height(), printScale});
  const int w = std::clamp(roundHalfEven(photo->width() * scale), 1, pageW);
  const int h = std::clamp(roundHalfEven(photo->height() * scale), 1, pageH);
  // The right page begins one page width to the right of the left page.
  const int pageLeft = side * pageW;
  const int left =
      keptBetween(roundHalfEven(canvasPoint.x() - w / 2.0), w, pageLeft, pageLeft + pageW);
  const int top = keptBetween(roundHalfEven(canvasPoint.y() - h / 2.0), h, 0, pageH);
  const QRect start(left, top, w, h);

  AddFrame(s.canvas);
  // AddFrame appends the new frame, so it takes the highest number.
  const int n = FrameCount(s.canvas);
  s.canvas.setLayerRect(BoxLayer(n), start);
  s.canvas.setLayerRect(ContentLayer(n), start);
  FrameRecord record;
  record.setNumber(kFrameKind, kFrameKindPhoto);
  record.setNumber(kFrameCoversBox, 1);
  record.setNumber(kFrameNewFree, 255);
  record.setNumber(kFrameRotation, 0);
  record.setNumber(kFrameMirror, 0);
  record.setNumber(kFrameFlip, 0);
  record.setNumber(kFrameSide, side);
  record.setNumber(kFrameColourOpt, s.options.autoColour ? 1 : 0);
  record.setNumber(kFrameSkinOpt, s.options.autoSkin ? 1 : 0);
  for (int value : {25, 27, 28, 29, 42, 47}) record.setNumber(value, 0);
  record.setNumber(kFrameHasPhoto, 1);
  record.setText(kFramePhotoRef, QStringLiteral("FILE=") + photoFile);
  WriteFrame(s.canvas, n, record);
  // When the photo cannot be rendered, the new frame is removed, so a failed drop leaves no empty
  // frame.
  if (!RenderFramePhoto(s, n, path)) {
    RemoveFrame(s.canvas, n);
    return 0;
  }
  s.selectedFrame = n;
  s.tool = QString::fromLatin1(kMoveLayerTool);
  // The guides are refreshed because a frame was added.
  RefreshPageGuides(s);
  return n;
}

bool ZoomFramePhoto(AlbumSession& s, int n, bool in) {
  if (!isFrame(s.canvas, n) || s.displayScale <= 0) return false;
  const FrameRecord record = ReadFrame(s.canvas, n);
  const QSize photo = placedPhotoSize(record);
  if (record.number(kFrameHasPhoto) != 1 || photo.isEmpty()) return false;
  const double scale = s.displayScale;
  const QRect old = s.canvas.layerRect(ContentLayer(n));
  // The centre is kept, so the zoom acts about the photo's middle.
  const int centreX = roundHalfEven(old.left() + old.width() / 2.0);
  const int centreY = roundHalfEven(old.top() + old.height() / 2.0);

  // The larger of the two ratios is taken as the current enlargement; for a photo covering a box,
  // the wider one sets its scale.
  const double current =
      std::max(double(old.height()) / photo.height(), double(old.width()) / photo.width()) * scale;
  // Example: photo 1000x800, content 500x400, scale 2. Current is 1.0, factor 1.01, and the new
  // size is 505x404.
  const double factor = current + (in ? kZoomStep : -kZoomStep) * scale;
  int w = roundHalfEven(photo.width() * factor / scale);
  int h = roundHalfEven(photo.height() * factor / scale);
  // Each side is capped separately at kMostEnlargement times the file's pixels.
  if (w * scale > kMostEnlargement * photo.width()) {
    w = roundHalfEven(kMostEnlargement * photo.width() / scale);
  }
  if (h * scale > kMostEnlargement * photo.height()) {
    h = roundHalfEven(kMostEnlargement * photo.height() / scale);
  }

  const QRect box = s.canvas.layerRect(BoxLayer(n));
  QRect next;
  // A covering frame without a box has nothing to cover: it zooms like a free photo.
  if (record.number(kFrameCoversBox) != 1 || box.isEmpty()) {
    if (w < kSmallestFreeSide || h < kSmallestFreeSide) {
      // The shorter side becomes the floor; the other follows the photo.
      if (photo.width() <= photo.height()) {
        w = kSmallestFreeSide;
        // Example: photo 300x600 zoomed down to a width of 30 becomes 40x80.
        h = roundHalfEven(double(kSmallestFreeSide) * photo.height() / photo.width());
      } else {
        h = kSmallestFreeSide;
        w = roundHalfEven(double(kSmallestFreeSide) * photo.width() / photo.height());
      }
    }
    next = QRect(roundHalfEven(centreX - w / 2.0), roundHalfEven(centreY - h / 2.0), w, h);
  } else {
    // Only the size matters here; the origin is set again when the result is centred.
    QRect sized(0, 0, w, h);
    growToCover(sized, box, photo);
    next = QRect(roundHalfEven(centreX - sized.width() / 2.0),
                 roundHalfEven(centreY - sized.height() / 2.0), sized.width(), sized.height());
    // Centring can uncover a box edge, so the rectangle is moved back over the box.
    keepCovering(next, box);
  }
  // Returns false when the step changes nothing, such as at the enlargement cap.
  if (next == old) return false;
  s.canvas.setLayerRect(ContentLayer(n), next);
  return true;
}

bool RotateFramePhoto(AlbumSession& s, int n, int degrees) {
  if (!isFrame(s.canvas, n)) return false;
  const FrameRecord before = ReadFrame(s.canvas, n);
  if (!FramePhotoFileExists(s, before)) return false;
  FrameRecord record = before;
  // The remainder keeps its sign: -90 stays -90, and 270 + 180 gives 90.
  record.setNumber(kFrameRotation, (before.number(kFrameRotation) + degrees) % 360);
  return writeAndRender(s, n, before, record, FramePhotoPath(s, record));
}

bool DragSelectedFrame(AlbumSession& s, int dx, int dy, double zoom) {
  const int n = s.selectedFrame;
  // dx and dy are in screen pixels; dividing by the view zoom gives canvas pixels, so 30 at zoom
  // 1.5 moves the photo by 20.
  if (n == 0 || !isFrame(s.canvas, n) || zoom <= 0) return false;
  // Dragging works only with no tool chosen or with the move tool.
  if (!s.tool.isEmpty() && s.tool != QLatin1String(kMoveLayerTool)) return false;
  const FrameRecord record = ReadFrame(s.canvas, n);
  const QRect old = s.canvas.layerRect(ContentLayer(n));
  const QRect box = s.canvas.layerRect(BoxLayer(n));
  QRect next = old;
  next.moveTo(roundHalfEven(old.left() + dx / zoom), roundHalfEven(old.top() + dy / zoom));

  if (record.kind() == kFrameKindPhoto && record.number(kFrameCoversBox) == 1) {
    const QSize photo = placedPhotoSize(record);
    if (record.number(kFrameHasPhoto) != 1) return false;  // an empty frame stays put
    if (!box.isEmpty()) {
      // Without a stored photo size, the aspect of the current rectangle is kept.
      growToCover(next, box, photo.isEmpty() ? old.size() : photo);
      keepCovering(next, box);
    }
  } else if (isTextItem(record) && !box.isEmpty()) {
    // Example: with c = 10, an item on the left page keeps 10 from the box's left edge and 20 from
    // its right, the side of the fold; the right page mirrors this. It keeps 10 at the top and
    // bottom.
    const int c = GuideBandsOf(s).c;
    const bool right = record.side() == 1;
    const int leftMargin = right ? 2 * c : c;  // the fold lies left of the right page
    const int rightMargin = right ? c : 2 * c;
    next.moveLeft(keptBetween(next.left(), next.width(), box.left() + leftMargin,
                              box.left() + box.width() - rightMargin));
    next.moveTop(
        keptBetween(next.top(), next.height(), box.top() + c, box.top() + box.height() - c));
  }
  if (next == old) return false;
  s.canvas.setLayerRect(ContentLayer(n), next);
  return true;
}

bool EmptyFrame(AlbumSession& s, int n) {
  if (!isFrame(s.canvas, n)) return false;
  FrameRecord record = ReadFrame(s.canvas, n);
  if (record.kind() != kFrameKindPhoto) return false;
  record.setNumber(kFrameHasPhoto, 0);
  record.setNumber(kFramePhotoCleared, 0);
  record.setText(kFramePhotoRef, QString());
  WriteFrame(s.canvas, n, record);
  // The content layer's picture is cleared together with the record, so the empty frame shows
  // nothing.
  s.canvas.setLayerPicture(ContentLayer(n), QImage());
  return true;
}

platform::Question DeleteTextItemQuestion() {
  return {QStringLiteral("确定要删除选中文字吗？"), QStringLiteral("删除文字"), false};
}

bool RemoveSelectedTextItem(AlbumSession& s) {
  const int n = s.selectedFrame;
  // Only text and word-art items are removed this way; photo frames are left alone.
  if (n == 0 || !isFrame(s.canvas, n) || !isTextItem(ReadFrame(s.canvas, n))) return false;
  RemoveFrame(s.canvas, n);
  s.selectedFrame = 0;
  RefreshPageGuides(s);
  return true;
}

bool DeleteTextItem(AlbumSession& s) {
  const int n = s.selectedFrame;
  if (n == 0 || !isFrame(s.canvas, n)) return false;
  // The user confirms before removal; the kind of item is checked afterwards by
  // RemoveSelectedTextItem.
  if (!platform::ask(DeleteTextItemQuestion())) return false;
  return RemoveSelectedTextItem(s);
}

bool SetColourOptimisation(AlbumSession& s, int n, bool on) {
  return setSwitch(s, n, kFrameColourOpt, on);
}

bool SetSkinOptimisation(AlbumSession& s, int n, bool on) {
  return setSwitch(s, n, kFrameSkinOpt, on);
}

DoubleClickAction DoubleClickOnSelectedFrame(const AlbumSession& s) {
  DoubleClickAction action;
  const int n = s.selectedFrame;
  if (!isFrame(s.canvas, n)) return action;
  const FrameRecord record = ReadFrame(s.canvas, n);
  // A frame whose photo file exists opens the photo for editing before the text check. Anything
  // else keeps the action as constructed.
  if (FramePhotoFileExists(s, record)) {
    action.kind = DoubleClickAction::EditPhoto;
    action.photoPath = FramePhotoPath(s, record);
  } else if (isTextItem(record)) {
    action.kind = DoubleClickAction::EditText;
  }
  return action;
}

}  // namespace vtl::editor
