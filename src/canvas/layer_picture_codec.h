#pragma once
// Picture encodings of the layered-image stream: JPEG (TurboJPEG) for opaque
// pictures, PNG (Qt's writer) where any pixel is not fully opaque. Encoders
// append to the caller's buffer and read the picture's own pixels where its
// format allows, so a stream is written without a second copy of a picture.
#include "canvas/layered_image.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace vtl::canvas {

// "none", "jpeg" or "png".
const char* pictureEncodingName(PictureEncoding encoding);

// A picture the encoders take as it is: `picture` itself when its format is
// one of theirs, otherwise converted once (RGB32, or ARGB32 premultiplied
// when the format has alpha). With the encoding the stream gives it.
struct PreparedPicture {
  QImage image;
  PictureEncoding encoding = PictureEncoding::None;
};
PreparedPicture preparePicture(const QImage& picture);

// Appends `picture` (as returned by preparePicture) encoded; false when the
// encoder failed, with `out` as it was.
bool appendPng(QByteArray& out, const QImage& picture);

// One TurboJPEG compressor and decompressor, created on first use and reused
// for every layer of a stream. Not copyable; one per thread.
class JpegCodec {
 public:
  JpegCodec() = default;
  JpegCodec(const JpegCodec&) = delete;
  JpegCodec& operator=(const JpegCodec&) = delete;
  ~JpegCodec();

  // Appends `picture` (as returned by preparePicture) as a baseline JPEG,
  // 4:2:0 (grayscale for Format_Grayscale8). False when the encoder failed.
  bool append(QByteArray& out, const QImage& picture, int quality);
  // A Format_RGB32 picture, or a null image unless `data` is a JPEG of
  // exactly `size` that decodes without a warning.
  QImage decode(QByteArrayView data, QSize size);

 private:
  void* m_compressor = nullptr;
  void* m_decompressor = nullptr;
};

// A Format_ARGB32_Premultiplied picture (Format_RGB32 when the PNG has no
// alpha), or a null image unless `data` is a PNG of exactly `size`.
QImage decodePng(QByteArrayView data, QSize size);

}  // namespace vtl::canvas
