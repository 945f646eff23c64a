#pragma once
// Decoding photos for the canvas. JPEG files are decoded at the smallest DCT
// scale (1/8, 1/4, 1/2, 1/1) whose result still covers the size asked for:
// the main speed lever for spreads, previews and thumbnails. Decoded pictures
// are kept in a small cache keyed by file and scale, so re-rendering a spread
// does not decode its photos again.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace vtl::canvas {

// Pixel size of a picture file, read from its header; nothing when the file
// is missing or not a picture.
std::optional<QSize> photoPixelSize(const QString& path);

// The picture of `path`, at least `minSize` in both directions where the file
// is that large (an empty minSize means full size). The result may be larger
// than asked; it is never scaled up. Null when the file cannot be decoded.
QImage decodePhoto(const QString& path, QSize minSize = QSize());

// The same for a picture held in memory (e.g. a resource container's payload);
// not cached.
QImage decodePhotoData(const QByteArray& data, QSize minSize = QSize());

// Drops every cached picture (tests; and when memory is short).
void clearPhotoCache();

}  // namespace vtl::canvas
