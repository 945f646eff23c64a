/*
 * Paints a clsWApath either layer by layer with the word-art render hints or as a bare XOR outline
 * that a second identical paint erases; both check their inputs before touching the painter and
 * wrap every change in save and restore.
 */
#include "wordart/word_art_paint.h"

#include "wordart/gdi_brush.h"

#include <memory>

namespace vtl::wordart {

void SetWordArtQuality(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void RegisterGDIbrushFactory() {
  SetBrushFactory([]() -> WABrushPtr { return std::make_shared<clsGDIbrush>(); });
}

bool RenderPathLayers(QPainter& painter, const clsWApath& path, double x, double y) {
  // Returning before save() leaves the painter untouched when there is nothing to paint.
  if (!painter.isActive() || !path.HasPath() || path.PointCount() == 0 || path.BrushCount() == 0) {
    return false;
  }
  const QPainterPath& shape = path.handle();
  painter.save();
  SetWordArtQuality(painter);
  painter.translate(x, y);
  // Combined with the translation, so path coordinates go through the path's own transform first
  // and are then shifted by (x, y).
  painter.setWorldTransform(path.WorldTransform(), true);
  for (int i = 0; i < path.BrushCount(); ++i) {
    if (const WABrushPtr layer = path.Brushes().BrushAt(i)) layer->Paint(painter, shape);
  }
  painter.restore();
  return true;
}

bool RenderOutline_XOR(QPainter& painter, const clsWApath& path, QRgb color, double x, double y) {
  if (!painter.isActive() || !path.HasPath() || path.PointCount() < 2) return false;
  painter.save();
  // Antialiased XOR would not undo itself exactly.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.translate(x, y);
  painter.setWorldTransform(path.WorldTransform(), true);
  painter.setBrush(Qt::NoBrush);
  // Width 0 is a cosmetic one-pixel pen, which the world transform does not scale.
  painter.setPen(QPen(QColor::fromRgb(color), 0));
  painter.drawPath(path.handle());
  painter.restore();
  return true;
}

}  // namespace vtl::wordart
