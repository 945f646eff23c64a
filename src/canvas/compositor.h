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
  // is the layer's size in output pixels. Called only for layers of which
  // something is visible, in layer order, at most once per layer, one call at
  // a time.
  std::function<QImage(int layer, QSize outputSize)> pictureOf;
  // Lets pictureOf run on the pixel pool: the next layer's picture is then
  // fetched while the current one is drawn (a print render decodes the next
  // photo while it scales the last). Only for a pictureOf that is safe to call
  // from another thread (decodePhoto is); clipOf always runs on the caller's.
  bool pictureOfInBackground = false;
  // Keep each layer's scaled picture for the next render at this scale (a
  // view repainted at the same zoom then only composites). Off for one-off
  // renders (a spread's preview, print, export), whose scaled pictures
  // would only push out the view's.
  bool keepScaledPictures = true;
  // Leave what no layer covers transparent (Format_ARGB32_Premultiplied)
  // instead of filling it with the background colour: a view draws the
  // layers above a moving one as such a picture over the rest.
  bool transparent = false;
};

// Draws every visible layer in order (layer 0 first) with its rectangle,
// transparency and alpha, reducing pictures with area averaging. The result
// is opaque (Format_RGB32; with `transparent`, Format_ARGB32_Premultiplied),
// round(width x scale) by round(height x scale) of the source rectangle;
// what lies outside the image has the background colour (is clear). Null for a scale that is not positive and finite, or when the
// output picture cannot be allocated.
//
// Geometry: canvas coordinate c lands on the output pixel edge
// floor(c x scale + 1/2) of one grid shared by every render at that scale,
// and every rectangle (layer, clip, source) is mapped edge by edge. So a
// render of a source rectangle is exactly that part of the whole render, and
// neighbouring layers and tiles meet without gaps. A layer's picture is
// scaled once to its output rectangle (area averaging where reduced, bilinear
// where enlarged), only where it is visible, and drawn without further
// scaling; a picture already of that size is drawn as it is. The scaled part
// of a layer's own picture is kept between renders (scaled_picture_cache.h),
// so a repaint at the same scale does not resample it again; pictures from
// pictureOf are not kept.
//
// Drawing objects: "KIND" 2 is a rectangle ("LEFT", "TOP", "WIDTH",
// "HEIGHT"; "PENCOLOR" "r,g,b", "PENWIDTH", "PENSTYLE" 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside the frame; "BRUSHSTYLE" 0 fill
// with "BRUSHCOLOR", 1 none; "TRANSPARENCY" 0..255 for the whole object);
// "KIND" 6 is a text box: the same plus "TEXT" in the pen colour, Liberation
// Sans of "FONTHEIGHT" canvas pixels, "FONTBOLD", "FONTUNDERLINE", "TEXTALIGN"
// 0 left, 1 right, 2 centre, word-wrapped and centred vertically. "VISIBLE"
// "0" hides an object. Texts need a QGuiApplication (fonts); without one they
// are left out.
QImage RenderLayeredImage(const LayeredImage& image, const RenderRequest& request = {});

}  // namespace vtl::canvas
