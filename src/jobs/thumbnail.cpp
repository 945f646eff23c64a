/*
 * Reads a JPEG's pixel size from its header with TurboJPEG and builds list thumbnails.
 * FittedThumbnailSize turns a photo size and a box into the target size. MakeThumbnail first tries
 * the embedded EXIF thumbnail, cut to the photo's shape by FixThumbnail. Otherwise it decodes the
 * whole photo toward that size, then scales the chosen image to exactly the fitted size.
 */
#include "jobs/thumbnail.h"

#include "canvas/photo_decoder.h"
#include "jobs/thumbnail_fix.h"

#include <turbojpeg.h>

namespace vtl::jobs {
namespace {

// TurboJPEG handles are not thread-safe: one per thread.
struct HeaderReader {
  // Null when TurboJPEG cannot make a handle; JpegPixelSize then returns nothing.
  tjhandle handle = tjInitDecompress();
  ~HeaderReader() {
    if (handle) tjDestroy(handle);
  }
};

QImage scaledToFit(const QImage& picture, QSize size) {
  if (picture.size() == size) return picture;
  // Aspect is ignored so the result is exactly `size`. The EXIF branch passes a size fitted from
  // the image's own shape.
  return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

std::optional<QSize> JpegPixelSize(QByteArrayView jpegBytes) {
  // Fewer than 4 bytes cannot hold both a JPEG start and end marker, so TurboJPEG is not called.
  if (jpegBytes.size() < 4) return std::nullopt;
  // Each calling thread builds its own reader on first use; it is destroyed when the thread exits.
  thread_local HeaderReader reader;
  if (!reader.handle) return std::nullopt;
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(reader.handle, reinterpret_cast<const unsigned char*>(jpegBytes.data()),
                          static_cast<unsigned long>(jpegBytes.size()), &width, &height,
                          &subsampling, &colorspace) != 0) {
    // A warning still reads the header whole; an error does not. Either way
    // the handle keeps its error state, so it is replaced.
    const bool warning = tjGetErrorCode(reader.handle) == TJERR_WARNING;
    // The replacement handle may itself be null; the next call then returns nothing at the handle
    // check.
    tjDestroy(reader.handle);
    reader.handle = tjInitDecompress();
    if (!warning) return std::nullopt;
  }
  // Catches a warning read that left width or height at zero.
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

QSize FittedThumbnailSize(QSize photoSize, int box) {
  if (photoSize.isEmpty() || box <= 0) return {};
  // Never enlarged: a 120 x 90 photo with box 160 stays 120 x 90.
  if (photoSize.width() <= box && photoSize.height() <= box) return photoSize;
  // A 4000 x 3000 photo in box 160 becomes 160 x 120. expandedTo keeps a 10000 x 20 photo from
  // scaling to zero height (160 x 1).
  return photoSize.scaled(box, box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage MakeThumbnail(QByteArrayView photoBytes, QSize photoSize, QByteArrayView exifThumbnail,
                     int box) {
  const QSize fitted = FittedThumbnailSize(photoSize, box);
  if (fitted.isEmpty()) return {};
  if (!exifThumbnail.isEmpty()) {
    const QImage stored = FixThumbnail(canvas::decodePhotoData(QByteArray::fromRawData(exifThumbnail.data(), exifThumbnail.size())), photoSize);
    // A 160 x 120 EXIF image serves box 160 for a 4000 x 3000 photo, but not box 200, whose fitted
    // longer side is 200.
    if (!stored.isNull() && std::max(stored.width(), stored.height()) >=
                                std::max(fitted.width(), fitted.height())) {
      return scaledToFit(stored, FittedThumbnailSize(stored.size(), box));
    }
  }
  const QImage decoded = canvas::decodePhotoData(QByteArray::fromRawData(photoBytes.data(), photoBytes.size()), fitted);
  if (decoded.isNull()) return {};
  return scaledToFit(decoded, fitted);
}

}  // namespace vtl::jobs
