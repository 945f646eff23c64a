#pragma once
// Layer pictures already scaled to their size on the output, kept between
// renders: a repaint at the same zoom then only composites. An entry is known
// by the picture's QImage::cacheKey() (which changes with any write to the
// picture) and the size the whole picture is scaled to, and holds the part of
// the scaled picture that was visible, exactly the pixels the resampler gives
// there. Thread-safe; least recently used entries go first once the byte
// budget is exceeded.
#include <QImage>
#include <QRect>
#include <QSize>

namespace vtl::canvas {

// The cached scaled picture of (pictureKey, scaledSize), when it covers
// `part` (a rectangle of the whole scaled picture); `*cachedPart` is then the
// rectangle it holds. A null image otherwise.
QImage findScaledPicture(qint64 pictureKey, QSize scaledSize, const QRect& part, QRect* cachedPart);
// Keeps `scaled`, the rectangle `part` of the whole scaled picture, in place
// of what (pictureKey, scaledSize) held before.
void keepScaledPicture(qint64 pictureKey, QSize scaledSize, const QRect& part, const QImage& scaled);
// True when a scaled part of `bytes` is worth keeping: at most a quarter of
// the budget, so print-sized layers do not push out what the screen needs.
bool isScaledPictureKept(qint64 bytes);

// The budget (64 MiB unless set); a smaller one evicts at once.
void setScaledPictureCacheBudget(qint64 bytes);
qint64 scaledPictureCacheBudget();
void clearScaledPictureCache();

// Counters since the program started (they survive clearScaledPictureCache),
// for tests and benchmarks.
struct ScaledPictureCacheStats {
  qint64 hits = 0;
  qint64 misses = 0;
  qint64 bytes = 0;  // of the entries kept now
  int entries = 0;
};
ScaledPictureCacheStats scaledPictureCacheStats();

}  // namespace vtl::canvas
