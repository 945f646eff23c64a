#pragma once
// Decoding photos for the canvas. JPEG files are decoded at the smallest DCT
// scale (1/8, 1/4, 1/2, 1/1) whose result still covers the size asked for:
// the main speed lever for spreads, previews and thumbnails. Decoded pictures
// are kept in a small cache keyed by file and scale, so re-rendering a spread
// does not decode its photos again.
//
// Every function here is thread-safe: the cache is guarded by one mutex that
// is never held while a file is read or decoded, and each thread keeps its own
// TurboJPEG decompressor.
// A request for a picture that another thread is decoding for the cache waits
// for that decode instead of repeating it: photos can be decoded ahead on a
// thread pool (PhotoDecodeAhead) and asked for as usual.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace vtl::canvas {

// Pixel size of a picture file, read from its header; nothing when the file
// is missing or not a picture. A JPEG costs a read of its first bytes (more
// only when its metadata segments are larger), never a decode.
std::optional<QSize> photoPixelSize(const QString& path);

// The picture of `path`, at least `minSize` in both directions where the file
// is that large (an empty minSize, e.g. a zero or negative side, means full
// size). The result may be larger than asked; it is never scaled up. Null
// when the file cannot be decoded, is damaged or truncated.
// JPEGs come back as Format_RGB32; other formats as Format_RGB32 or, when
// they have alpha, Format_ARGB32_Premultiplied (the compositor's formats).
// With PhotoCaching::DontKeep a cached picture still answers, but a new
// decode is not kept: for one-off work such as a print render, whose large
// decodes would only push out what the screen needs.
enum class PhotoCaching { Keep, DontKeep };
QImage decodePhoto(const QString& path, QSize minSize = QSize(),
                   PhotoCaching caching = PhotoCaching::Keep);

// What decodePhoto(path, minSize) would answer from the cache, without
// reading or decoding the file (one look at its size and date); a null image
// when the cache does not hold it. For a caller that must not wait, e.g. the
// picture loader on the user-interface thread.
QImage cachedPhoto(const QString& path, QSize minSize = QSize());

// The same for a picture held in memory (e.g. a resource container's payload);
// not cached.
QImage decodePhotoData(const QByteArray& data, QSize minSize = QSize());

// Drops every cached picture (tests; and when memory is short).
void clearPhotoCache();

// The DCT scale denominator (8, 4, 2 or 1) decodePhoto uses for a JPEG of
// `fileSize` asked for `minSize`: the largest whose result, each side rounded
// up, still covers minSize in both directions; 1 for an empty minSize or when
// even the whole picture is smaller than asked.
int jpegScaleDenominator(QSize fileSize, QSize minSize);

// The cache's byte budget (256 MiB unless set). Least recently used pictures
// go first when a new one would exceed it; a picture larger than the budget
// is returned without being kept. Setting a smaller budget evicts at once.
void setPhotoCacheBudget(qint64 bytes);
qint64 photoCacheBudget();

// Counters since the program started (they survive clearPhotoCache), for
// tests and benchmarks.
struct PhotoCacheStats {
  qint64 hits = 0;      // decodePhoto answered from the cache
  qint64 misses = 0;    // decodePhoto had to decode
  qint64 decodes = 0;   // pixel decodes of any kind (files and in-memory data)
  qint64 evictions = 0; // pictures dropped to stay within the budget
  qint64 bytes = 0;     // bytes of the pictures cached now
  int entries = 0;      // pictures cached now
};
PhotoCacheStats photoCacheStats();

}  // namespace vtl::canvas
