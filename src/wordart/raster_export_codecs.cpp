/*
 * Turns a rasterised image into file bytes. PNG and JPEG go through the canvas codecs, and BMP is
 * written here as a 54-byte header followed by raw 32-bit rows. Each encoder returns an empty
 * array for a null image or a failed write.
 */
#include "wordart/raster_export_codecs.h"

#include "canvas/layer_picture_codec.h"

#include <QtEndian>

#include <algorithm>

namespace vtl::wordart {

// For example, 10 becomes 30, 120 becomes 100 and 75 stays 75.
int ClampJpegQuality(int quality) { return std::clamp(quality, kMinJpegQuality, kMaxJpegQuality); }

QByteArray EncodePng(const QImage& picture) {
  QByteArray out;
  if (picture.isNull()) return out;
  // Qt's writer takes premultiplied pixels back to straight alpha itself.
  if (!canvas::appendPng(out, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))) {
    return {};
  }
  return out;
}

QByteArray EncodeJpg(const QImage& picture, int quality) {
  QByteArray out;
  if (picture.isNull()) return out;
  canvas::JpegCodec codec;
  // RGB32 drops the alpha channel, so the caller must already have filled a background.
  // RasterisePath does this for the JPEG kind.
  if (!codec.append(out, picture.convertToFormat(QImage::Format_RGB32), ClampJpegQuality(quality))) {
    return {};
  }
  return out;
}

namespace {

void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

}  // namespace

QByteArray EncodeBmp(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const qsizetype rowBytes = qsizetype(w) * 4;
  const qsizetype pixelBytes = rowBytes * h;
  // The header's size field has 32 bits, so a picture whose pixel bytes plus the header exceed it
  // gives no file rather than a wrapped size.
  if (pixelBytes + 54 > 0xffffffffLL) return {};
  QByteArray out(54 + pixelBytes, '\0');
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, quint32(pixelBytes + 54));
  put32(out, 10, 54);
  put32(out, 14, 40);
  put32(out, 18, quint32(w));
  put32(out, 22, quint32(h));
  put16(out, 26, 1);
  put16(out, 28, 32);
  put32(out, 30, 0);
  put32(out, 34, quint32(pixelBytes));
  for (int y = 0; y < h; ++y) {
    // Image row y goes to file row h - 1 - y, so the top row is stored last, as a positive height
    // requires. With h = 3, image row 0 starts at byte 54 + 2 * rowBytes.
    char* row = out.data() + 54 + qsizetype(h - 1 - y) * rowBytes;
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // The pixels come from a premultiplied image, so the colour bytes are written already
      // multiplied by alpha.
      row[x * 4 + 0] = char(qBlue(in[x]));
      row[x * 4 + 1] = char(qGreen(in[x]));
      row[x * 4 + 2] = char(qRed(in[x]));
      row[x * 4 + 3] = char(qAlpha(in[x]));
    }
  }
  return out;
}

}  // namespace vtl::wordart
