#pragma once
// Encoders of a rasterised word art: PNG, JPEG (quality clamped to 30..100)
// and a BMP file image whose rows are the bitmap's own 32-bit rows.
#include <QByteArray>
#include <QImage>

namespace vtl::wordart {

// Output kinds of SaveToImageArray.
enum class RasterKind { Png = 0, Jpg = 1, Bmp = 2 };

constexpr int kMinJpegQuality = 30;
constexpr int kMaxJpegQuality = 100;
int ClampJpegQuality(int quality);

// PNG of `picture` with its alpha; empty when encoding fails.
QByteArray EncodePng(const QImage& picture);
// JPEG of `picture` at ClampJpegQuality(quality); any alpha must already be
// flattened onto a background. Empty when encoding fails.
QByteArray EncodeJpg(const QImage& picture, int quality);
// A BMP file image: "BM", the file size (pixel bytes + 54), two reserved
// zero words, the pixel offset 54, a 40-byte information header (width,
// positive height for bottom-up rows, 1 plane, 32 bits, no compression,
// the pixel byte count, no resolution, no palette), then the rows bottom-up
// as premultiplied blue, green, red, alpha.
QByteArray EncodeBmp(const QImage& picture);

}  // namespace vtl::wordart
