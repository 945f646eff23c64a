/*
 * Turns the canvas's layered image into one flat picture through the compositor. FrameClipRects
 * reads each frame record once and gives a clip per layer. spreadRequest wraps that list in a
 * render request, and RenderSpread may add a picture source that prepares each photo frame's
 * picture again from its file. The request's callbacks hold references to the clip and photo
 * vectors, so those vectors must outlive the render call, as the locals here do.
 */
#include "editor/spread_render.h"

#include "canvas/compositor.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"

#include <QFileInfo>

#include <QRect>

#include <optional>
#include <vector>

namespace vtl::editor {

// A frame is empty only when it is a photo frame and its reference yields neither a FILE nor an ID
// entry; frames of other kinds never count.
bool IsEmptyPhotoFrame(const FrameRecord& record) {
  const QString reference = record.photoReference();
  return record.kind() == kFrameKindPhoto &&
         PhotoOfFrame(reference, QStringLiteral("FILE")).isEmpty() &&
         PhotoOfFrame(reference, QStringLiteral("ID")).isEmpty();
}

std::vector<std::optional<QRect>> FrameClipRects(const canvas::LayeredImage& image,
                                                 Placeholders placeholders) {
  std::vector<std::optional<QRect>> clips(image.layerCount());
  const int frames = FrameCount(image);
  // Frames are read from 1 up while their box layer exists: the first missing box ends the walk
  // even when FrameCount is higher.
  for (int n = 1; n <= frames && image.isLayer(BoxLayer(n)); ++n) {
    const FrameRecord record = ReadFrame(image, n);
    if (placeholders == Placeholders::Omitted && IsEmptyPhotoFrame(record)) {
      // An empty rectangle: nothing of the frame is drawn.
      for (const int layer : FrameLayers(n)) clips[layer] = QRect();
    } else if (record.kind() == kFrameKindPhoto && record.number(kFrameCoversBox) == 1) {
      // Only the content layer gets the box as its clip; the frame's other layers keep no clip.
      clips[ContentLayer(n)] = image.layerRect(BoxLayer(n));
    }
  }
  return clips;
}

bool HoldsPlaceholder(const canvas::LayeredImage& image) {
  const int frames = FrameCount(image);
  for (int n = 1; n <= frames && image.isLayer(BoxLayer(n)); ++n) {
    if (!IsEmptyPhotoFrame(ReadFrame(image, n))) continue;
    for (const int layer : FrameLayers(n)) {
      const canvas::Layer& l = image.layer(layer);
      // A placeholder counts only when it would actually show: its layer is visible, its
      // transparency is above zero and it holds a picture.
      if (l.visible && l.transparency > 0 && !l.picture.isNull()) return true;
    }
  }
  return false;
}

namespace {

canvas::RenderRequest spreadRequest(const std::vector<std::optional<QRect>>& clips, double scale) {
  canvas::RenderRequest request;
  request.scale = scale;
  request.drawObjects = false;
  // A preview, a print picture, an export: drawn once, nothing worth keeping.
  request.keepScaledPictures = false;
  // The lambda keeps a reference to the caller's clips, so the request is valid only while that
  // vector lives; a layer outside it gets no clip.
  request.clipOf = [&clips](int layer) -> std::optional<QRect> {
    return layer >= 0 && layer < static_cast<int>(clips.size()) ? clips[layer] : std::nullopt;
  };
  return request;
}

}  // namespace

QImage RenderStoredSpread(const canvas::LayeredImage& image, double scale,
                          Placeholders placeholders) {
  const std::vector<std::optional<QRect>> clips = FrameClipRects(image, placeholders);
  return canvas::RenderLayeredImage(image, spreadRequest(clips, scale));
}

QImage RenderSpread(const AlbumSession& s, double scale, bool fullResolutionPhotos,
                    Placeholders placeholders, canvas::PhotoCaching photoCaching) {
  const canvas::LayeredImage& image = s.canvas;
  // Frame records are parsed once here, not once per layer drawn.
  const std::vector<std::optional<QRect>> clips = FrameClipRects(image, placeholders);
  struct PrintPhoto {
    QString path;
    FrameRecord record;
  };
  // Indexed by layer number. It is empty when photos are not prepared again, which also skips the
  // loop below and leaves pictureOf unset.
  std::vector<std::optional<PrintPhoto>> photos(fullResolutionPhotos ? image.layerCount() : 0);
  const int frames = fullResolutionPhotos ? FrameCount(image) : 0;
  for (int n = 1; n <= frames && image.isLayer(BoxLayer(n)); ++n) {
    const FrameRecord record = ReadFrame(image, n);
    if (record.kind() != kFrameKindPhoto) continue;
    const QString path = FramePhotoPath(s, record);
    // A frame with no path, or whose file is missing, gets no entry, so its stored picture is
    // drawn.
    if (!path.isEmpty() && QFileInfo(path).isFile()) photos[ContentLayer(n)] = {path, record};
  }

  canvas::RenderRequest request = spreadRequest(clips, scale);
  if (fullResolutionPhotos) {
    // A file that cannot be decoded gives a null picture: the stored one is drawn.
    request.pictureOf = [&photos, photoCaching](int layer, QSize outputSize) -> QImage {
      if (layer < 0 || layer >= static_cast<int>(photos.size()) || !photos[layer]) return {};
      return PreparePhoto(photos[layer]->path, photos[layer]->record, outputSize, photoCaching);
    };
  }
  return canvas::RenderLayeredImage(image, request);
}

}  // namespace vtl::editor
