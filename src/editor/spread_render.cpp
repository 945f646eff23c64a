#include "editor/spread_render.h"

#include "canvas/compositor.h"
#include "editor/frames.h"

#include <QRect>

#include <optional>
#include <vector>

namespace vtl::editor {

QImage RenderSpread(const AlbumSession& s, double scale, bool fullResolutionPhotos) {
  const canvas::LayeredImage& image = s.canvas;
  // Frame records are parsed once here, not once per layer drawn.
  std::vector<std::optional<QRect>> clips(image.layerCount());
  const int frames = FrameCount(image);
  for (int n = 1; n <= frames; ++n) {
    if (!image.isLayer(BoxLayer(n))) break;
    const FrameRecord record = ReadFrame(image, n);
    if (record.kind() != kFrameKindPhoto) continue;
    if (record.number(kFrameCoversBox) == 1) clips[ContentLayer(n)] = image.layerRect(BoxLayer(n));
  }
  (void)fullResolutionPhotos;

  canvas::RenderRequest request;
  request.scale = scale;
  request.drawObjects = false;
  request.clipOf = [&clips](int layer) -> std::optional<QRect> {
    return layer >= 0 && layer < static_cast<int>(clips.size()) ? clips[layer] : std::nullopt;
  };
  return canvas::RenderLayeredImage(image, request);
}

}  // namespace vtl::editor
