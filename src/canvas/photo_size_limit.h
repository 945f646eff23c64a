#pragma once
// The largest photo the program takes in: 30,000 pixels on either side and
// 250 megapixels in all. A photo within both limits decodes at half size or
// smaller (the DCT scales the canvas asks for) within the pixels a layer may
// hold (kMaxPicturePixels), so it can be placed in any frame of the canvas; a
// larger one could be listed but never placed. The import checks the size the
// JPEG header states, never by decoding the picture.
#include <QSize>

namespace vtl::canvas {

inline constexpr int kMaxPhotoSide = 30'000;
inline constexpr qint64 kMaxPhotoPixels = 250'000'000;

// True when `size` is not empty and within both limits.
inline bool isPhotoSizeWithinLimit(QSize size) {
  return !size.isEmpty() && size.width() <= kMaxPhotoSide && size.height() <= kMaxPhotoSide &&
         qint64(size.width()) * size.height() <= kMaxPhotoPixels;
}

}  // namespace vtl::canvas
