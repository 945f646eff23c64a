/*
 * Finds the pixel rectangle that a transformed path and its brush layers cover, then paints each
 * layer into an image of that size and hands the image to an encoder. RasterisePath takes the
 * transform from the path once and passes the same one to RasterRect and to the painter, so the
 * bounds and the drawing agree. SaveToImageArray gives a background only for JPEG.
 */
#include "wordart/raster_export.h"

#include "wordart/gdi_brush.h"
#include "wordart/word_art_paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

namespace {

// How far the layers draw beyond the outline, in path units.
double layerReach(const clsWApath& path) {
  double reach = 0;
  for (int i = 0; i < path.BrushCount(); ++i) {
    const WABrushPtr layer = path.Brushes().BrushAt(i);
    if (!layer) continue;
    // A layer reaches as far as its larger offset on either axis, plus half its outline width,
    // taken as at least 1. For example, offset (3, -5) with a pen of width 4 reaches 5 + 2 = 7.
    double r = std::max(std::fabs(layer->OffsetX), std::fabs(layer->OffsetY));
    if (layer->HasOutline()) r += std::max(layer->OutlineHandle().widthF(), 1.0) / 2;
    reach = std::max(reach, r);
  }
  return reach;
}

QRgb backgroundArgb(qint64 color) {
  // A negative colour number gives opaque white. Any other number is converted, and its alpha byte
  // is forced to fully opaque.
  return color < 0 ? qRgb(255, 255, 255) : (ColorNumberToArgb(color, 100) | 0xff000000u);
}

}  // namespace

QRect RasterRect(const clsWApath& path, const QTransform& transform) {
  if (!path.HasPath() || path.PointCount() == 0) return {};
  const double reach = layerReach(path);
  const QRectF bounds = path.GetBoundingBox(0).adjusted(-reach, -reach, reach, reach);
  QRectF area;
  // The four corners are mapped rather than the box, so a rotated or sheared transform still gives
  // a rectangle that holds the whole shape. toAlignedRect then rounds outwards to whole pixels.
  for (const QPointF corner :
       {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
    const QPointF p = transform.map(corner);
    const QRectF widened(p.x() - 1, p.y() - 1, 2, 2);
    area = area.isNull() ? widened : area.united(widened);
  }
  return area.toAlignedRect();
}

QImage RasterisePath(clsWApath& path, std::optional<qint64> background) {
  const QTransform transform = path.TakeRasterTransform();
  const QRect rect = RasterRect(path, transform);
  // Nothing to draw, or a rectangle that collapsed to no pixels, gives a null image, which every
  // encoder turns into an empty array.
  if (rect.isEmpty()) return {};
  QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(background ? QColor::fromRgba(backgroundArgb(*background)) : QColor(Qt::transparent));
  QPainter painter(&image);
  SetWordArtQuality(painter);
  // The translate is set first, and the path transform is combined on top of it. Path units are
  // mapped by the transform and then shifted, so the rectangle's top-left lands on pixel (0, 0).
  painter.translate(-rect.topLeft());
  painter.setWorldTransform(transform, true);
  const QPainterPath& shape = path.handle();
  for (int i = 0; i < path.BrushCount(); ++i) {
    // Layers are painted in index order, so a later layer covers an earlier one. Null slots are
    // skipped.
    if (const WABrushPtr layer = path.Brushes().BrushAt(i)) layer->Paint(painter, shape);
  }
  return image;
}

QByteArray SaveToImageArray(clsWApath& path, RasterKind kind, qint64 backgroundColor, int quality) {
  switch (kind) {
    case RasterKind::Png: return EncodePng(RasterisePath(path));
    case RasterKind::Jpg: return EncodeJpg(RasterisePath(path, backgroundColor), quality);
    case RasterKind::Bmp: return EncodeBmp(RasterisePath(path));
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

}  // namespace vtl::wordart
