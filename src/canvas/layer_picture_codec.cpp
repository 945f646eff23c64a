#include "canvas/layer_picture_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <turbojpeg.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace vtl::canvas {
namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The TurboJPEG pixel format that reads `format` in place, or -1.
int turboPixelFormat(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines.
      return kLittleEndian ? TJPF_BGRX : TJPF_XRGB;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return TJPF_RGBX;
    case QImage::Format_RGB888:
      return TJPF_RGB;
    case QImage::Format_BGR888:
      return TJPF_BGR;
    case QImage::Format_Grayscale8:
      return TJPF_GRAY;
    default:
      return -1;
  }
}

bool anyAlphaBelow255(const QImage& picture, int alphaByte) {
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const uchar* pixel = picture.constScanLine(y) + alphaByte;
    for (int x = 0; x < width; ++x, pixel += 4) {
      if (*pixel != 0xff) return true;
    }
  }
  return false;
}

// True when every pixel has alpha 255 (always for formats without alpha).
// `picture` must be in a format preparePicture returns.
bool isOpaque(const QImage& picture) {
  switch (picture.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return !anyAlphaBelow255(picture, kLittleEndian ? 3 : 0);
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return !anyAlphaBelow255(picture, 3);
    default:
      return !picture.hasAlphaChannel();
  }
}

}  // namespace

const char* pictureEncodingName(PictureEncoding encoding) {
  switch (encoding) {
    case PictureEncoding::Jpeg:
      return "jpeg";
    case PictureEncoding::Png:
      return "png";
    case PictureEncoding::None:
      break;
  }
  return "none";
}

PreparedPicture preparePicture(const QImage& picture) {
  if (picture.isNull()) return {};
  PreparedPicture prepared{picture, PictureEncoding::Jpeg};
  if (turboPixelFormat(picture.format()) < 0) {
    prepared.image = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  }
  if (!isOpaque(prepared.image)) prepared.encoding = PictureEncoding::Png;
  return prepared;
}

bool appendPng(QByteArray& out, const QImage& picture) {
  const qsizetype start = out.size();
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) {
    buffer.close();
    out.truncate(start);
    return false;
  }
  return true;
}

JpegCodec::~JpegCodec() {
  if (m_compressor) tjDestroy(m_compressor);
  if (m_decompressor) tjDestroy(m_decompressor);
}

bool JpegCodec::append(QByteArray& out, const QImage& picture, int quality) {
  const int pixelFormat = turboPixelFormat(picture.format());
  if (pixelFormat < 0 || picture.isNull()) return false;
  if (!m_compressor) m_compressor = tjInitCompress();
  if (!m_compressor) return false;
  const int subsampling = pixelFormat == TJPF_GRAY ? TJSAMP_GRAY : TJSAMP_420;
  unsigned char* jpeg = nullptr;  // TurboJPEG grows its own buffer as needed
  unsigned long jpegSize = 0;
  const int rc = tjCompress2(m_compressor, picture.constBits(), picture.width(),
                             static_cast<int>(picture.bytesPerLine()), picture.height(),
                             pixelFormat, &jpeg, &jpegSize, subsampling, quality, 0);
  const bool ok = rc == 0 && jpeg != nullptr;
  if (ok) out.append(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(jpegSize));
  tjFree(jpeg);
  return ok;
}

QImage JpegCodec::decode(QByteArrayView data, QSize size) {
  if (data.isEmpty() || size.isEmpty()) return {};
  if (!m_decompressor) m_decompressor = tjInitDecompress();
  if (!m_decompressor) return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto length = static_cast<unsigned long>(data.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(m_decompressor, bytes, length, &width, &height, &subsampling,
                          &colorspace) != 0 ||
      QSize(width, height) != size) {
    return {};
  }
  QImage picture(size, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  // Alpha formats make TurboJPEG write 0xff into the fourth byte, as RGB32 needs.
  const int pixelFormat = kLittleEndian ? TJPF_BGRA : TJPF_ARGB;
  // Damaged data or a scan bomb ends the decode instead of giving a guessed picture.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(m_decompressor, bytes, length, picture.bits(), width,
                    static_cast<int>(picture.bytesPerLine()), height, pixelFormat, flags) != 0) {
    return {};
  }
  return picture;
}

QImage decodePng(QByteArrayView data, QSize size) {
  if (data.isEmpty() || size.isEmpty()) return {};
  QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "png");
  if (reader.size() != size) return {};
  // A picture of the size and format being read is filled in place (Qt
  // reuses it), so the caller's size check, not Qt's global allocation
  // limit, decides what is read: whatever the encoder wrote comes back.
  QImage picture;
  if (reader.imageFormat() != QImage::Format_Invalid) picture = QImage(size, reader.imageFormat());
  if (!reader.read(&picture) || picture.size() != size) return {};
  picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
  return picture;
}

}  // namespace vtl::canvas
