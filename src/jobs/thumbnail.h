#pragma once
// Thumbnails of photo files for the photo-selection list and the photo pool.
// The EXIF thumbnail a camera stores serves when it is large enough for the
// thumbnail size asked; otherwise the JPEG is decoded at the smallest DCT
// scale that still covers that size (1/8 of a 12-megapixel photo is 500 x 375
// pixels, a sixty-fourth of the decode work) and scaled down from there.
// Safe to call from several threads at once.
#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <optional>

namespace vtl::jobs {

// The thumbnail size of the lists unless the user picks another.
constexpr int kThumbnailBox = 160;

// The pixel size of a JPEG held in memory, from its header; nothing when the
// bytes are not a JPEG.
std::optional<QSize> JpegPixelSize(QByteArrayView jpegBytes);

// `photoSize` fitted into a square of `box` pixels, keeping its aspect; never
// larger than the photo.
QSize FittedThumbnailSize(QSize photoSize, int box);

// The thumbnail of a JPEG of `photoSize` pixels held in `photoBytes`, at most
// `box` pixels on its longer side. `exifThumbnail` (the embedded thumbnail's
// JPEG bytes, may be empty) is used, cut to the photo's shape by FixThumbnail,
// when its longer side is at least the fitted size's. Null when neither can
// be decoded.
QImage MakeThumbnail(QByteArrayView photoBytes, QSize photoSize, QByteArrayView exifThumbnail,
                     int box = kThumbnailBox);

}  // namespace vtl::jobs
