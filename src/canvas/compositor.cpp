#include "canvas/compositor.h"

#include <QPainter>

#include <cmath>

namespace vtl::canvas {

QImage RenderLayeredImage(const LayeredImage& image, const RenderRequest& request) {
  const QRect source = request.source.isEmpty() ? QRect(0, 0, image.width(), image.height())
                                                : request.source;
  const int outWidth = std::max(1, static_cast<int>(std::lround(source.width() * request.scale)));
  const int outHeight = std::max(1, static_cast<int>(std::lround(source.height() * request.scale)));
  QImage out(outWidth, outHeight, QImage::Format_RGB32);
  out.fill(image.backgroundColor());
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.scale(request.scale, request.scale);
  painter.translate(-source.topLeft());
  for (int i = 0; i < image.layerCount(); ++i) {
    const Layer& layer = image.layer(i);
    if (!layer.visible || layer.transparency <= 0 || layer.width <= 0 || layer.height <= 0) continue;
    const QSize outputSize(std::max(1, static_cast<int>(std::lround(layer.width * request.scale))),
                           std::max(1, static_cast<int>(std::lround(layer.height * request.scale))));
    QImage picture = request.pictureOf ? request.pictureOf(i, outputSize) : QImage();
    if (picture.isNull()) picture = layer.picture;
    if (picture.isNull()) continue;
    painter.save();
    if (request.clipOf) {
      if (const auto clip = request.clipOf(i)) painter.setClipRect(*clip);
    }
    painter.setOpacity(layer.transparency / 255.0);
    painter.drawImage(layer.rect(), picture);
    painter.restore();
  }
  return out;
}

}  // namespace vtl::canvas
