/*
 * Keeps scaled layer pictures in one function-local Cache guarded by a single mutex, and every
 * public function holds that mutex for its whole body. Entries sit in an unsorted vector that is
 * searched linearly by (picture key, scaled size). A counter stamped on each hit and insert orders
 * them for least-recently-used eviction whenever the byte total goes over the budget.
 */
#include "canvas/scaled_picture_cache.h"

#include <mutex>
#include <vector>

namespace vtl::canvas {
namespace {

constexpr qint64 kDefaultBudget = qint64(64) * 1024 * 1024;

struct Entry {
  qint64 pictureKey = 0;
  QSize scaledSize;
  QRect part;
  QImage scaled;
  quint64 lastUse = 0;
};

struct Cache {
  std::mutex mutex;
  std::vector<Entry> entries;
  qint64 bytes = 0;
  qint64 budget = kDefaultBudget;
  quint64 clock = 0;
  qint64 hits = 0;
  qint64 misses = 0;

  // Callers hold the mutex.
  std::vector<Entry>::iterator find(qint64 key, QSize size) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->pictureKey == key && it->scaledSize == size) return it;
    }
    return entries.end();
  }
  void erase(std::vector<Entry>::iterator it) {
    bytes -= it->scaled.sizeInBytes();
    entries.erase(it);
  }
  void evictToBudget() {
    while (bytes > budget && !entries.empty()) {
      auto oldest = entries.begin();
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->lastUse < oldest->lastUse) oldest = it;
      }
      erase(oldest);
    }
  }
};

Cache& cache() {
  static Cache instance;
  return instance;
}

}  // namespace

QImage findScaledPicture(qint64 pictureKey, QSize scaledSize, const QRect& part, QRect* cachedPart) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  const auto it = c.find(pictureKey, scaledSize);
  // Finding the entry is not enough: its rectangle must contain the requested one. For example,
  // cached (0,0 800x600) against a requested (700,0 200x600) is a miss, because columns 800 to 899
  // are not held.
  if (it == c.entries.end() || !it->part.contains(part)) {
    ++c.misses;
    return {};
  }
  ++c.hits;
  it->lastUse = ++c.clock;
  *cachedPart = it->part;
  return it->scaled;
}

void keepScaledPicture(qint64 pictureKey, QSize scaledSize, const QRect& part, const QImage& scaled) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // The old entry for the key is dropped first, even when the new image is then refused, so there
  // is at most one entry per (key, size).
  if (const auto it = c.find(pictureKey, scaledSize); it != c.entries.end()) c.erase(it);
  // Null images and images over a quarter of the budget are not stored. With the 64 MiB default
  // the limit is 16 MiB, so a 2048x2048 picture at 4 bytes per pixel is exactly 16 MiB and is
  // still kept.
  if (scaled.isNull() || scaled.sizeInBytes() * 4 > c.budget) return;
  c.entries.push_back({pictureKey, scaledSize, part, scaled, ++c.clock});
  c.bytes += scaled.sizeInBytes();
  c.evictToBudget();
}

bool isScaledPictureKept(qint64 bytes) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return bytes * 4 <= c.budget;
}

void setScaledPictureCacheBudget(qint64 bytes) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // A negative budget clamps to 0. Eviction then drops every entry, and keep refuses every
  // non-null image.
  c.budget = std::max<qint64>(0, bytes);
  c.evictToBudget();
}

qint64 scaledPictureCacheBudget() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return c.budget;
}

void clearScaledPictureCache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // The clock is not reset; lastUse stamps only need to order the entries.
  c.entries.clear();
  c.bytes = 0;
}

ScaledPictureCacheStats scaledPictureCacheStats() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  return {c.hits, c.misses, c.bytes, static_cast<int>(c.entries.size())};
}

}  // namespace vtl::canvas
