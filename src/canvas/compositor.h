#pragma once
// The one compositor: a layered image drawn at any scale into a picture. The
// screen, the spread preview, the cover mock-up and the print picture all come
// from here, so what the user sees is what gets printed.
#include "canvas/layered_image.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

namespace vtl::canvas {

struct RenderRequest {
  // Output pixels per canvas pixel.
  double scale = 1.0;
  // The part of the image to draw, in canvas pixels; empty means all of it.
  QRect source;
  // Draw the drawing objects (on-screen guides) over the layers.
  bool drawObjects = false;
  // A rectangle (canvas pixels) a layer is clipped to, e.g. a photo to its
  // frame box; nothing means unclipped.
  std::function<std::optional<QRect>(int layer)> clipOf;
  // A picture to draw for a layer instead of its own, e.g. the photo at full
  // resolution for print; a null picture means "use the layer's". `outputSize`
  // is the layer's size in output pixels.
  std::function<QImage(int layer, QSize outputSize)> pictureOf;
};

// Draws every visible layer in order (layer 0 first) with its rectangle,
// transparency and alpha, reducing pictures with area averaging. The result
// is opaque (Format_RGB32), round(width x scale) by round(height x scale) of
// the source rectangle.
QImage RenderLayeredImage(const LayeredImage& image, const RenderRequest& request = {});

}  // namespace vtl::canvas
