#include "canvas/photo_decoder.h"

#include "canvas/layered_image.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace vtl::canvas {
namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr qint64 kDefaultBudget = qint64(256) * 1024 * 1024;
// First read of a JPEG header; grown fourfold while the header (after EXIF
// blocks with embedded thumbnails, ICC profiles...) is not complete.
constexpr qint64 kFirstHeaderRead = 16 * 1024;
// Headers remembered; the memo is simply emptied when it grows past this.
constexpr qsizetype kMaxHeaderMemo = 4096;
// QImageReader refuses pictures above this many megabytes: the largest
// picture a layer may hold, in 32-bit pixels.
constexpr int kAllocationLimitMb = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;

bool looksLikeJpeg(QByteArrayView bytes) {
  return bytes.size() >= 3 && static_cast<uchar>(bytes[0]) == 0xff &&
         static_cast<uchar>(bytes[1]) == 0xd8 && static_cast<uchar>(bytes[2]) == 0xff;
}

// One decompressor per thread: TurboJPEG handles are not thread-safe. A
// handle that failed is replaced: TurboJPEG 2.1 keeps a warning flag across
// calls, so the next good picture would be reported as failing too.
struct Decompressor {
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle) tjDestroy(handle);
  }
};

Decompressor& threadDecompressor() {
  thread_local Decompressor decompressor;
  return decompressor;
}

tjhandle decompressor() { return threadDecompressor().handle; }

void replaceDecompressor() {
  Decompressor& d = threadDecompressor();
  if (d.handle) tjDestroy(d.handle);
  d.handle = tjInitDecompress();
}

struct JpegHeader {
  QSize size;
  int colorspace = -1;
  // TurboJPEG converts every colour space to RGB but CMYK and YCCK; those go
  // through Qt's reader, whole.
  bool scalable() const { return colorspace != TJCS_CMYK && colorspace != TJCS_YCCK; }
};

std::optional<JpegHeader> readJpegHeader(QByteArrayView bytes) {
  tjhandle handle = decompressor();
  if (!handle || bytes.isEmpty()) return std::nullopt;
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                          &colorspace) != 0) {
    // A warning (e.g. stray bytes between segments) still reads the header
    // whole; an error (e.g. the data ends before the frame header) does not.
    const bool warning = tjGetErrorCode(handle) == TJERR_WARNING;
    replaceDecompressor();
    if (!warning) return std::nullopt;
  }
  if (width <= 0 || height <= 0) return std::nullopt;
  return JpegHeader{QSize(width, height), colorspace};
}

QImage toCanvasFormat(QImage picture) {
  if (picture.isNull()) return picture;
  picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
  return picture;
}

// The smallest size with `full`'s aspect that covers `minSize`, or `full`
// when that is not smaller.
QSize coveringSize(QSize full, QSize minSize) {
  if (minSize.isEmpty() || full.isEmpty()) return full;
  QSize size = full.scaled(minSize, Qt::KeepAspectRatioByExpanding);
  if (size.width() >= full.width() || size.height() >= full.height()) return full;
  return size.expandedTo(minSize);
}

// Reads through Qt's image plugins. Only vector formats are read at a
// smaller size: raster plugins would decode whole and then scale anyway.
QImage readWithQt(QImageReader& reader, QSize minSize, bool* scaled = nullptr) {
  reader.setAllocationLimit(kAllocationLimitMb);
  const QByteArray format = reader.format().toLower();
  const QSize full = reader.size();
  if (scaled) *scaled = false;
  if ((format == "svg" || format == "svgz") && full.isValid() &&
      reader.supportsOption(QImageIOHandler::ScaledSize)) {
    const QSize size = coveringSize(full, minSize);
    if (size != full) {
      reader.setScaledSize(size);
      if (scaled) *scaled = true;
    }
  }
  QImage picture;
  if (!reader.read(&picture)) return {};
  return toCanvasFormat(std::move(picture));
}

QImage readWithQt(QByteArrayView data, QSize minSize) {
  QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  return readWithQt(reader, minSize);
}

// A warning that means the pixels are not what the file was meant to hold:
// a truncated file or damaged entropy-coded data. Extraneous bytes before a
// marker and a bad ICC marker are common in real photos and harmless.
bool isDamageWarning(const char* message) {
  if (!message) return true;
  const QByteArray text(message);
  if (text.contains("extraneous bytes") || text.contains("ICC")) return false;
  return text.contains("Premature end") || text.contains("Corrupt JPEG data");
}

// Counts a pixel decode in the cache's statistics.
void countDecode();

// Decodes a JPEG at 1/denominator (1, 2, 4, 8) into Format_RGB32, or a null
// image when the data is damaged, truncated or not a JPEG.
QImage decodeJpeg(QByteArrayView data, int denominator) {
  const std::optional<JpegHeader> header = readJpegHeader(data);
  if (!header) return {};
  if (!header->scalable()) return readWithQt(data, QSize());
  const tjscalingfactor factor{1, denominator};
  const int width = TJSCALED(header->size.width(), factor);
  const int height = TJSCALED(header->size.height(), factor);
  if (qint64(width) * height > kMaxPicturePixels) return {};
  QImage picture(width, height, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  countDecode();
  tjhandle handle = decompressor();
  // An alpha pixel format makes TurboJPEG write 0xff into the fourth byte, as
  // Format_RGB32 needs.
  const int pixelFormat = kLittleEndian ? TJPF_BGRA : TJPF_ARGB;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto length = static_cast<unsigned long>(data.size());
  const auto decode = [&](int flags) {
    return tjDecompress2(handle, bytes, length, picture.bits(), width,
                         static_cast<int>(picture.bytesPerLine()), height, pixelFormat,
                         flags | TJFLAG_LIMITSCANS);
  };
  const auto harmless = [&] {
    const bool ok = tjGetErrorCode(handle) == TJERR_WARNING && !isDamageWarning(tjGetErrorStr2(handle));
    replaceDecompressor();
    handle = decompressor();
    return ok && handle;
  };
  // Stop at the first warning; when it is a harmless one, decode again to the end.
  if (decode(TJFLAG_STOPONWARNING) == 0) return picture;
  if (!harmless()) return {};
  if (decode(0) == 0) return picture;
  if (!harmless()) return {};
  return picture;
}

// What identifies a file's content: the canonical path, the size and the
// modification time. Any change of the file changes the stamp.
struct FileStamp {
  QString path;
  qint64 size = -1;
  qint64 modified = 0;

  bool valid() const { return !path.isEmpty(); }
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty()) return {};
  return {canonical, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

struct FileHeader {
  bool readable = false;  // a picture the decoder may try
  bool jpeg = false;
  JpegHeader jpegHeader;  // for JPEG files
  QSize size;             // invalid when the format does not tell
};

FileHeader readFileHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray head = file.read(kFirstHeaderRead);
  if (looksLikeJpeg(head)) {
    FileHeader header;
    header.jpeg = true;
    for (qint64 want = kFirstHeaderRead;;) {
      if (const auto jpegHeader = readJpegHeader(head)) {
        header.readable = true;
        header.jpegHeader = *jpegHeader;
        header.size = jpegHeader->size;
        return header;
      }
      if (file.atEnd()) return header;  // no complete header in the whole file
      want *= 4;
      const QByteArray more = file.read(want - head.size());
      if (more.isEmpty()) return header;
      head += more;
    }
  }
  file.seek(0);
  QImageReader reader(&file);
  if (!reader.canRead()) return {};
  FileHeader header;
  header.readable = true;
  header.size = reader.size();
  return header;
}

struct CacheEntry {
  FileStamp stamp;
  int denominator = 1;
  QImage picture;
  qint64 bytes = 0;
  quint64 lastUse = 0;
};

struct HeaderMemo {
  FileStamp stamp;
  FileHeader header;
};

class PhotoCache {
 public:
  std::mutex mutex;
  std::vector<CacheEntry> entries;
  QHash<QString, HeaderMemo> headers;
  qint64 bytes = 0;
  qint64 budget = kDefaultBudget;
  quint64 clock = 0;
  PhotoCacheStats stats;
  // Pictures being decoded for the cache right now, and the signal that one
  // has ended: a second request for the same picture waits for it rather than
  // decoding the file again (a decode ahead and its consumer often meet).
  std::vector<std::pair<FileStamp, int>> decoding;
  std::condition_variable decodeEnded;

  bool isDecoding(const FileStamp& stamp, int denominator) const {
    return std::find(decoding.begin(), decoding.end(), std::pair(stamp, denominator)) !=
           decoding.end();
  }

  // Callers hold the mutex.
  void evictToBudget(const CacheEntry* keep = nullptr) {
    while (bytes > budget && !entries.empty()) {
      auto oldest = entries.end();
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (&*it == keep) continue;
        if (oldest == entries.end() || it->lastUse < oldest->lastUse) oldest = it;
      }
      if (oldest == entries.end()) break;
      bytes -= oldest->bytes;
      entries.erase(oldest);
      ++stats.evictions;
    }
  }

  // The cached picture of `stamp` that is the smallest still at least as
  // large as a decode at 1/denominator, or a null image.
  QImage find(const FileStamp& stamp, int denominator) {
    CacheEntry* best = nullptr;
    for (CacheEntry& entry : entries) {
      if (entry.stamp == stamp && entry.denominator <= denominator &&
          (!best || entry.denominator > best->denominator)) {
        best = &entry;
      }
    }
    if (!best) return {};
    best->lastUse = ++clock;
    return best->picture;
  }

  QImage insert(const FileStamp& stamp, int denominator, const QImage& picture) {
    // Pictures of an older version of the same file are stale.
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->stamp.path == stamp.path && !(it->stamp == stamp)) {
        bytes -= it->bytes;
        it = entries.erase(it);
      } else {
        ++it;
      }
    }
    for (CacheEntry& entry : entries) {
      // Another thread decoded the same picture meanwhile: share its pixels.
      if (entry.stamp == stamp && entry.denominator == denominator) {
        entry.lastUse = ++clock;
        return entry.picture;
      }
    }
    const qint64 size = picture.sizeInBytes();
    if (size > budget) return picture;
    entries.push_back({stamp, denominator, picture, size, ++clock});
    bytes += size;
    evictToBudget(&entries.back());
    return picture;
  }
};

PhotoCache& cache() {
  static PhotoCache instance;
  return instance;
}

// Marks a picture as being decoded for the cache while it lives; whichever
// way the decode ends, its waiters then look again. Made with the mutex held,
// so that no two threads claim the same picture.
class DecodeClaim {
 public:
  DecodeClaim(PhotoCache& c, const FileStamp& stamp, int denominator)
      : m_cache(c), m_key(stamp, denominator) {
    c.decoding.push_back(m_key);
  }
  ~DecodeClaim() {
    {
      std::lock_guard lock(m_cache.mutex);
      auto& d = m_cache.decoding;
      d.erase(std::find(d.begin(), d.end(), m_key));
    }
    m_cache.decodeEnded.notify_all();
  }
  DecodeClaim(const DecodeClaim&) = delete;
  DecodeClaim& operator=(const DecodeClaim&) = delete;

 private:
  PhotoCache& m_cache;
  std::pair<FileStamp, int> m_key;
};

void countDecode() {
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  ++c.stats.decodes;
}

FileHeader headerOf(const FileStamp& stamp) {
  PhotoCache& c = cache();
  {
    std::lock_guard lock(c.mutex);
    const auto it = c.headers.constFind(stamp.path);
    if (it != c.headers.constEnd() && it->stamp == stamp) return it->header;
  }
  const FileHeader header = readFileHeader(stamp.path);
  std::lock_guard lock(c.mutex);
  if (c.headers.size() >= kMaxHeaderMemo) c.headers.clear();
  c.headers.insert(stamp.path, HeaderMemo{stamp, header});
  return header;
}

}  // namespace

int jpegScaleDenominator(QSize fileSize, QSize minSize) {
  if (minSize.isEmpty() || fileSize.isEmpty()) return 1;
  for (const int denominator : {8, 4, 2}) {
    const tjscalingfactor factor{1, denominator};
    if (TJSCALED(fileSize.width(), factor) >= minSize.width() &&
        TJSCALED(fileSize.height(), factor) >= minSize.height()) {
      return denominator;
    }
  }
  return 1;
}

std::optional<QSize> photoPixelSize(const QString& path) {
  const FileStamp stamp = stampOf(path);
  if (!stamp.valid()) return std::nullopt;
  const FileHeader header = headerOf(stamp);
  if (!header.readable || !header.size.isValid() || header.size.isEmpty()) return std::nullopt;
  return header.size;
}

QImage decodePhoto(const QString& path, QSize minSize, PhotoCaching caching) {
  const FileStamp stamp = stampOf(path);
  if (!stamp.valid()) return {};
  const FileHeader header = headerOf(stamp);
  if (!header.readable) return {};
  const bool scalableJpeg = header.jpeg && header.jpegHeader.scalable();
  const int denominator = scalableJpeg ? jpegScaleDenominator(header.size, minSize) : 1;

  PhotoCache& c = cache();
  bool keep = caching == PhotoCaching::Keep;
  std::optional<DecodeClaim> claim;
  {
    std::unique_lock lock(c.mutex);
    for (;;) {
      const QImage cached = c.find(stamp, denominator);
      if (!cached.isNull()) {
        ++c.stats.hits;
        return cached;
      }
      if (!c.isDecoding(stamp, denominator)) break;
      // When that decode is not kept after all, the loop ends here and decodes.
      c.decodeEnded.wait(lock);
    }
    ++c.stats.misses;
    if (keep) claim.emplace(c, stamp, denominator);
  }

  QImage picture;
  if (header.jpeg) {
    QFile file(stamp.path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    picture = decodeJpeg(data, denominator);
  } else {
    QImageReader reader(stamp.path);
    bool scaled = false;
    countDecode();
    picture = readWithQt(reader, minSize, &scaled);
    // A vector picture rendered small is no answer to a later, larger request.
    keep = keep && !scaled;
  }
  if (picture.isNull() || !keep) return picture;
  std::lock_guard lock(c.mutex);
  return c.insert(stamp, denominator, picture);
}

QImage cachedPhoto(const QString& path, QSize minSize) {
  const FileStamp stamp = stampOf(path);
  if (!stamp.valid()) return {};
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  const auto memo = c.headers.constFind(stamp.path);
  if (memo == c.headers.constEnd() || !(memo->stamp == stamp) || !memo->header.readable) return {};
  const FileHeader& header = memo->header;
  const bool scalableJpeg = header.jpeg && header.jpegHeader.scalable();
  const QImage cached = c.find(stamp, scalableJpeg ? jpegScaleDenominator(header.size, minSize) : 1);
  if (!cached.isNull()) ++c.stats.hits;
  return cached;
}

QImage decodePhotoData(const QByteArray& data, QSize minSize) {
  if (looksLikeJpeg(data)) {
    const std::optional<JpegHeader> header = readJpegHeader(data);
    if (!header) return {};
    return decodeJpeg(data, header->scalable() ? jpegScaleDenominator(header->size, minSize) : 1);
  }
  countDecode();
  return readWithQt(data, minSize);
}

void clearPhotoCache() {
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
  c.headers.clear();
  c.bytes = 0;
}

void setPhotoCacheBudget(qint64 bytes) {
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  c.budget = std::max<qint64>(0, bytes);
  c.evictToBudget();
}

qint64 photoCacheBudget() {
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  return c.budget;
}

PhotoCacheStats photoCacheStats() {
  PhotoCache& c = cache();
  std::lock_guard lock(c.mutex);
  PhotoCacheStats stats = c.stats;
  stats.bytes = c.bytes;
  stats.entries = static_cast<int>(c.entries.size());
  return stats;
}

}  // namespace vtl::canvas
