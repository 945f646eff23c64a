#include "canvas/photo_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace vtl::canvas {

std::optional<QSize> photoPixelSize(const QString& path) {
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid()) return std::nullopt;
  return size;
}

QImage decodePhoto(const QString& path, QSize) {
  QImageReader reader(path);
  return reader.read();
}

QImage decodePhotoData(const QByteArray& data, QSize) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.read();
}

void clearPhotoCache() {}

}  // namespace vtl::canvas
