#pragma once
// Painting a word-art path with its named layers, and its outline alone in
// XOR for rubber-band feedback.
#include "wordart/wa_path.h"

#include <QPainter>

namespace vtl::wordart {

// Quality of every word-art paint: high-quality bicubic interpolation (7),
// high-quality pixel offset (2) and high-quality smoothing (2), as Qt render
// hints: antialiasing and smooth picture transforms, pixel centres at half
// pixels (the raster engine's own rule).
constexpr int kInterpolationModeHighQualityBicubic = 7;
constexpr int kPixelOffsetModeHighQuality = 2;
constexpr int kSmoothingModeHighQuality = 2;
void SetWordArtQuality(QPainter& painter);

// Makes clsWApath::Brush(name) create clsGDIbrush layers for absent names.
void RegisterGDIbrushFactory();

// Paints `path` at (x, y) through its world transform with each layer in
// list order. The painter's own state is left as it was. False when there
// is nothing to paint (no path, no layer) or the painter is not active.
bool RenderPathLayers(QPainter& painter, const clsWApath& path, double x = 0, double y = 0);
// The path's outline in `color` with an XOR pen (drawing it twice restores
// the picture), through the world transform, at (x, y).
bool RenderOutline_XOR(QPainter& painter, const clsWApath& path, QRgb color, double x = 0,
                       double y = 0);

}  // namespace vtl::wordart
