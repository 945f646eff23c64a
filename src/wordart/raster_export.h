#pragma once
// Rasterising a word-art path into a picture file image.
#include "wordart/raster_export_codecs.h"
#include "wordart/wa_path.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace vtl::wordart {

// The pixel rectangle a path is rasterised into: the corners of its bounds
// through `transform`, each widened by one pixel, and further by what its
// layers draw beyond the outline (half the widest pen, the largest offset)
// so that no outline or shifted layer is cut off. Empty without points.
QRect RasterRect(const clsWApath& path, const QTransform& transform);

// The path with its layers drawn into a picture of RasterRect's size, over
// `background` (a colour number; nothing means transparent). Uses the
// override transform once when one is set, else the world transform.
QImage RasterisePath(clsWApath& path, std::optional<qint64> background = std::nullopt);

// SaveToImageArray: the file image of the rasterised path. PNG and BMP keep
// the transparency; JPEG is drawn over `backgroundColor` (white when
// negative) at `quality` clamped to 30..100. Empty when there is nothing to
// rasterise or encoding fails.
QByteArray SaveToImageArray(clsWApath& path, RasterKind kind, qint64 backgroundColor = -1,
                            int quality = 90);

}  // namespace vtl::wordart
