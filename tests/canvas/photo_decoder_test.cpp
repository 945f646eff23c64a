/*
 * Tests the photo decoder and its process-wide cache. It covers JPEG decoding at a reduced DCT
 * scale chosen from a requested minimum size, reading the size from the header alone, and null
 * results for damaged input. It also covers in-memory decoding that skips the cache, LRU eviction
 * under a byte budget, one decode shared between threads, and decode-ahead on a thread pool. Files
 * are built in a temporary folder from synthetic pictures, and the counters from photoCacheStats
 * are compared before and after each call. The fixture empties the cache around every test and
 * restores the budget, because the cache is global state that all tests share.
 */
#include "canvas/photo_decoder.h"

#include "canvas/photo_decode_ahead.h"

#include "canvas/layer_picture_codec.h"
#include "support/test_folder.h"

#include <QDateTime>
#include <QFile>
#include <QImageWriter>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vtl::canvas;
using vtl::test::TestFolder;

namespace {

// A picture with detail everywhere (so a JPEG of it is not trivially small).
QImage pattern(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // Format_RGB32 stores one 32-bit QRgb per pixel, so a scan line can be written as a QRgb
    // array.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Each channel is masked into 0..255 and changes with both x and y, which gives
      // high-frequency content that JPEG cannot compress away.
      row[x] = qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, ((x ^ y) * 5) & 0xff);
    }
  }
  return picture;
}

QByteArray jpegOf(const QImage& picture, int quality = 90) {
  JpegCodec codec;
  QByteArray bytes;
  // EXPECT is used rather than ASSERT because gtest's ASSERT can only be used in functions
  // returning void; a failed encode still returns whatever bytes were appended.
  EXPECT_TRUE(codec.append(bytes, picture, quality));
  return bytes;
}

QByteArray pngOf(const QImage& picture) {
  QByteArray bytes;
  EXPECT_TRUE(appendPng(bytes, picture));
  return bytes;
}

// The JPEG with `count` APP1 segments of `size` bytes each after its SOI, as
// cameras put EXIF blocks with thumbnails before the frame header.
QByteArray withAppSegments(const QByteArray& jpeg, int count, int size) {
  QByteArray segments;
  for (int i = 0; i < count; ++i) {
    // A JPEG segment length counts its own two length bytes, so a payload of size bytes is written
    // as size + 2, big-endian, in the next two bytes.
    const int length = size + 2;
    segments += char(0xff);
    segments += char(0xe1);
    segments += char(length >> 8);
    segments += char(length & 0xff);
    segments += QByteArray(size, char('x'));
  }
  // The first two bytes are the SOI marker; the new segments go right after it, ahead of every
  // other segment.
  return jpeg.left(2) + segments + jpeg.mid(2);
}

// The JPEG cut a few bytes after its start-of-scan marker: the header is
// whole, the picture data is not.
QByteArray cutAfterHeader(const QByteArray& jpeg) {
  const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
  // indexOf returns -1 when the marker is missing, and this check turns that into a test failure
  // instead of a silent cut at 39 bytes.
  EXPECT_GT(sos, 0);
  // Forty bytes past the marker keep the marker and the short scan header behind it, but almost
  // none of the compressed data.
  return jpeg.left(sos + 40);
}

class PhotoDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    // The cache is process-wide, so it is emptied first to make entry counts and byte totals start
    // from zero.
    clearPhotoCache();
  }
  void TearDown() override {
    // Some tests shrink the budget, and restoring 256 MiB keeps later tests from running with a
    // tiny cache.
    setPhotoCacheBudget(qint64(256) * 1024 * 1024);
    clearPhotoCache();
  }

  TestFolder folder;
};

}  // namespace

TEST(PhotoDecoderScale, SmallestDctScaleThatStillCovers) {
  const QSize photo(4000, 3000);
  // Each side divided by the denominator must still cover the request: 4000/8 = 500 and 3000/8 =
  // 375 cover 500x375, but 501 or 376 exceeds them, so 4 is the largest denominator that fits.
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(500, 375)), 8);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(501, 376)), 4);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(500, 376)), 4);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(1000, 750)), 4);
  // Both sides must cover the request: a width of 1001 needs 4000/2 = 2000, even though a height
  // of 10 alone would allow 8.
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(1001, 10)), 2);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(2000, 1500)), 2);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(2001, 1500)), 1);
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(4000, 3000)), 1);
  // A photo smaller than asked is decoded whole, never scaled up.
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(8000, 6000)), 1);
  // An empty request means the whole picture.
  EXPECT_EQ(jpegScaleDenominator(photo, QSize()), 1);
  // A zero side makes the request empty, so it is treated like QSize().
  EXPECT_EQ(jpegScaleDenominator(photo, QSize(0, 100)), 1);
  // Scaled sides round up: 4001 / 8 gives 501.
  EXPECT_EQ(jpegScaleDenominator(QSize(4001, 3001), QSize(501, 376)), 8);
}

TEST_F(PhotoDecoder, DecodesJpegAtTheDctScaleAsked) {
  const QString path = folder.write("big.jpg", jpegOf(pattern(4000, 3000)));
  // 4000x3000 at 1/8 gives exactly 500x375, so the result is the scaled decode itself, with no
  // further resize.
  const QImage eighth = decodePhoto(path, QSize(500, 375));
  EXPECT_EQ(eighth.size(), QSize(500, 375));
  EXPECT_EQ(eighth.format(), QImage::Format_RGB32);
  // One pixel more than an eighth in each side forces the quarter scale, 1000x750.
  const QImage quarter = decodePhoto(path, QSize(501, 376));
  EXPECT_EQ(quarter.size(), QSize(1000, 750));
  const QImage whole = decodePhoto(path);
  EXPECT_EQ(whole.size(), QSize(4000, 3000));
  // Every pixel of a decoded JPEG is opaque.
  for (int y = 0; y < quarter.height(); y += 37) {
    // Sampling every 37th row and 41st column keeps the check quick while still reaching across
    // the whole picture.
    for (int x = 0; x < quarter.width(); x += 41) ASSERT_EQ(qAlpha(quarter.pixel(x, y)), 255);
  }
}

TEST_F(PhotoDecoder, SecondRequestIsServedFromTheCache) {
  const QString path = folder.write("photo.jpg", jpegOf(pattern(800, 600)));
  const PhotoCacheStats before = photoCacheStats();
  // 800x600 at 1/2 is 400x300, and the next, smaller request is covered by it.
  const QImage first = decodePhoto(path, QSize(400, 300));
  const QImage second = decodePhoto(path, QSize(390, 290));
  const PhotoCacheStats after = photoCacheStats();
  ASSERT_EQ(first.size(), QSize(400, 300));
  // The very same pixels, not a second decode.
  EXPECT_EQ(second.cacheKey(), first.cacheKey());
  EXPECT_EQ(second.constBits(), first.constBits());
  // The first call makes one miss and one decode; the second call makes one hit.
  EXPECT_EQ(after.decodes - before.decodes, 1);
  EXPECT_EQ(after.misses - before.misses, 1);
  EXPECT_EQ(after.hits - before.hits, 1);
  EXPECT_EQ(after.entries, 1);
  // The cache charges the picture's own byte size, 400*300*4.
  EXPECT_EQ(after.bytes, first.sizeInBytes());
}

TEST_F(PhotoDecoder, SmallerRequestIsServedFromALargerDecode) {
  const QString path = folder.write("photo.jpg", jpegOf(pattern(800, 600)));
  // A null size decodes the whole picture, so 800x600 is cached.
  const QImage whole = decodePhoto(path);
  const qint64 decodes = photoCacheStats().decodes;
  const QImage small = decodePhoto(path, QSize(100, 75));
  EXPECT_EQ(photoCacheStats().decodes, decodes);
  // Larger than asked is allowed.
  EXPECT_EQ(small.cacheKey(), whole.cacheKey());
  // A larger request than what is cached decodes again.
  clearPhotoCache();
  // This caches an eighth-scale 100x75 picture, which cannot cover 300x200.
  decodePhoto(path, QSize(100, 75));
  const QImage larger = decodePhoto(path, QSize(300, 200));
  // 800/4 = 200 is under 300, so the quarter scale is too small and the half scale, 400x300, is
  // used.
  EXPECT_EQ(larger.size(), QSize(400, 300));
  // There is one decode for 100x75 and one for the larger request, both after the cache was
  // cleared.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 2);
}

TEST_F(PhotoDecoder, ChangedFileIsDecodedAgain) {
  const QString path = folder.write("photo.jpg", jpegOf(pattern(800, 600)));
  EXPECT_EQ(decodePhoto(path).size(), QSize(800, 600));
  // A different picture in the same file.
  folder.write("photo.jpg", jpegOf(pattern(640, 480)));
  // The cached 800x600 picture is not returned, because the change is noticed from the file
  // itself.
  EXPECT_EQ(decodePhoto(path).size(), QSize(640, 480));
  EXPECT_EQ(photoPixelSize(path), QSize(640, 480));
  // Same size in bytes, another modification time: decoded again too.
  const qint64 decodes = photoCacheStats().decodes;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Moving the time an hour back leaves the file's bytes untouched while its modification time
  // differs from the cached one.
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
  file.close();
  decodePhoto(path);
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);
  // The stale picture is gone from the cache.
  EXPECT_EQ(photoCacheStats().entries, 1);
}

TEST_F(PhotoDecoder, SizeComesFromTheHeaderAlone) {
  const QByteArray jpeg = jpegOf(pattern(1200, 900));
  const QString whole = folder.write("whole.jpg", jpeg);
  // Only the header is intact: the size is known, the picture is not.
  const QString cut = folder.write("cut.jpg", cutAfterHeader(jpeg));
  // EXIF-like segments of 180 KiB before the frame header: the read grows.
  const QString exif = folder.write("exif.jpg", withAppSegments(jpeg, 3, 60000));
  const qint64 decodes = photoCacheStats().decodes;
  EXPECT_EQ(photoPixelSize(whole), QSize(1200, 900));
  EXPECT_EQ(photoPixelSize(cut), QSize(1200, 900));
  EXPECT_EQ(photoPixelSize(exif), QSize(1200, 900));
  // None of the three size reads counts as a decode.
  EXPECT_EQ(photoCacheStats().decodes, decodes);
  // The cut file still fails to decode, so a known size does not mean the picture can be decoded.
  EXPECT_TRUE(decodePhoto(cut).isNull());
  // 1200/4 = 300 and 900/4 = 225, so the quarter scale meets the request exactly despite the
  // leading segments.
  EXPECT_EQ(decodePhoto(exif, QSize(300, 225)).size(), QSize(300, 225));
}

TEST_F(PhotoDecoder, PngPath) {
  QImage withAlpha(64, 48, QImage::Format_ARGB32);
  withAlpha.fill(QColor(10, 200, 30, 128));
  const QString alphaPath = folder.write("alpha.png", pngOf(withAlpha));
  const QString opaquePath = folder.write("opaque.png", pngOf(pattern(64, 48)));
  EXPECT_EQ(photoPixelSize(alphaPath), QSize(64, 48));
  const qint64 decodes = photoCacheStats().decodes;
  const QImage alpha = decodePhoto(alphaPath, QSize(16, 12));
  // Raster formats other than JPEG are decoded whole.
  EXPECT_EQ(alpha.size(), QSize(64, 48));
  // A picture with alpha comes back premultiplied, while an opaque one comes back as RGB32, as
  // shown below.
  EXPECT_EQ(alpha.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(qAlpha(alpha.pixel(3, 3)), 128);
  const QImage opaque = decodePhoto(opaquePath);
  EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
  // PNG is lossless, so the decoded pixel equals the source pixel exactly.
  EXPECT_EQ(opaque.pixel(5, 7), pattern(64, 48).pixel(5, 7));
  EXPECT_EQ(decodePhoto(opaquePath).cacheKey(), opaque.cacheKey());
  // There is one decode per file; the repeated opaque request adds none.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 2);
}

TEST_F(PhotoDecoder, DamagedFilesGiveNullPictures) {
  const QByteArray jpeg = jpegOf(pattern(640, 480));
  const QString truncated = folder.write("truncated.jpg", jpeg.left(jpeg.size() / 2));
  const QString noise = folder.write("noise.jpg", QByteArray("\xff\xd8\xff", 3) + QByteArray(5000, '\x5a'));
  const QString text = folder.write("text.jpg", QByteArray("not a picture at all"));
  const QString empty = folder.write("empty.jpg", QByteArray());
  QByteArray damaged = jpeg;
  const qsizetype sos = damaged.indexOf(QByteArray("\xff\xda", 2));
  // Starting 200 bytes past the marker leaves the headers whole, so only the compressed data is
  // damaged.
  for (qsizetype i = sos + 200; i < sos + 260; ++i) damaged[i] = char(0xff);  // markers in the data
  const QString corrupt = folder.write("corrupt.jpg", damaged);
  for (const QString& path : {truncated, noise, text, empty, corrupt}) {
    EXPECT_TRUE(decodePhoto(path).isNull()) << path.toStdString();
    // Both the whole decode and the scaled decode must fail.
    EXPECT_TRUE(decodePhoto(path, QSize(80, 60)).isNull()) << path.toStdString();
  }
  EXPECT_FALSE(photoPixelSize(text).has_value());
  EXPECT_FALSE(photoPixelSize(empty).has_value());
  EXPECT_FALSE(photoPixelSize(noise).has_value());
  EXPECT_TRUE(decodePhoto(folder.path("missing.jpg")).isNull());
  EXPECT_FALSE(photoPixelSize(folder.path("missing.jpg")).has_value());
  // decodePhotoData takes bytes already in memory, and half a JPEG gives a null picture there too.
  EXPECT_TRUE(decodePhotoData(jpeg.left(jpeg.size() / 2)).isNull());
  EXPECT_TRUE(decodePhotoData(QByteArray()).isNull());
}

TEST_F(PhotoDecoder, HarmlessWarningsStillDecode) {
  // Stray bytes between two segments ("extraneous bytes before marker"):
  // common in real photos and no damage to the pixels.
  const QByteArray jpeg = jpegOf(pattern(320, 240));
  const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
  // The four inserted bytes sit just before the start-of-scan marker, between two segments and
  // outside any segment's declared length.
  const QByteArray stray = jpeg.left(sos) + QByteArray("junk") + jpeg.mid(sos);
  const QImage picture = decodePhotoData(stray);
  EXPECT_EQ(picture.size(), QSize(320, 240));
}

TEST_F(PhotoDecoder, DataInMemoryIsDecodedAtScaleAndNotCached) {
  const QByteArray jpeg = jpegOf(pattern(1600, 1200));
  const PhotoCacheStats before = photoCacheStats();
  // 1600/4 = 400 and 1200/4 = 300, so data in memory gets the same DCT scaling as a file.
  const QImage quarter = decodePhotoData(jpeg, QSize(400, 300));
  EXPECT_EQ(quarter.size(), QSize(400, 300));
  EXPECT_EQ(quarter.format(), QImage::Format_RGB32);
  EXPECT_EQ(decodePhotoData(jpeg).size(), QSize(1600, 1200));
  EXPECT_EQ(decodePhotoData(pngOf(pattern(30, 20))).size(), QSize(30, 20));
  const PhotoCacheStats after = photoCacheStats();
  EXPECT_EQ(after.entries, before.entries);
  // No cache lookup happens for data in memory, neither a hit nor a miss.
  EXPECT_EQ(after.hits + after.misses, before.hits + before.misses);
  // There are three decodes: the scaled JPEG, the whole JPEG and the PNG.
  EXPECT_EQ(after.decodes, before.decodes + 3);
}

TEST_F(PhotoDecoder, LeastRecentlyUsedPicturesLeaveFirst) {
  const QString a = folder.write("a.jpg", jpegOf(pattern(400, 300)));
  const QString b = folder.write("b.jpg", jpegOf(pattern(400, 300)));
  const QString c = folder.write("c.jpg", jpegOf(pattern(400, 300)));
  // This is the byte size of one 400x300 RGB32 picture at 4 bytes per pixel, so the budget holds
  // exactly two.
  const qint64 one = qint64(400) * 300 * 4;
  setPhotoCacheBudget(2 * one);
  decodePhoto(a);
  decodePhoto(b);
  // This hit refreshes a's recency, so b becomes the least recently used entry.
  decodePhoto(a);  // a is now more recent than b
  const qint64 evictions = photoCacheStats().evictions;
  decodePhoto(c);  // b goes
  EXPECT_EQ(photoCacheStats().evictions, evictions + 1);
  EXPECT_EQ(photoCacheStats().entries, 2);
  EXPECT_LE(photoCacheStats().bytes, 2 * one);
  const qint64 decodes = photoCacheStats().decodes;
  decodePhoto(a);
  decodePhoto(c);
  // a and c are both hits.
  EXPECT_EQ(photoCacheStats().decodes, decodes);
  decodePhoto(b);
  // b was evicted, so it must be decoded again.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);
  // A picture larger than the whole budget is returned but not kept.
  setPhotoCacheBudget(one / 2);
  // Lowering the budget evicts at once, since not even a single picture fits any more.
  EXPECT_EQ(photoCacheStats().entries, 0);
  EXPECT_FALSE(decodePhoto(a).isNull());
  EXPECT_EQ(photoCacheStats().entries, 0);
}

TEST_F(PhotoDecoder, ThreadsShareTheCacheSafely) {
  std::vector<QString> paths;
  for (int i = 0; i < 4; ++i) {
    // Widths 320, 336, 352 and 368 give four distinct files.
    paths.push_back(folder.write(QStringLiteral("p%1.jpg").arg(i), jpegOf(pattern(320 + 16 * i, 240))));
  }
  std::vector<std::thread> threads;
  // Each thread counts in its own slot, so the counters need no locking.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 4; ++i) {
          // Request widths cycle through 0, 60 and 120 at height 100. A zero width means the whole
          // 240-high picture. For 60 and 120, 240/4 = 60 falls short, so half scale gives height
          // 120; every answer should reach 100.
          const QImage picture = decodePhoto(paths[(i + t) % 4], QSize(round % 3 * 60, 100));
          if (picture.isNull() || picture.height() < 100) ++failures[t];
        }
        // One thread empties the cache midway while the others are still reading and filling it.
        if (round == 10 && t == 0) clearPhotoCache();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const int failed : failures) EXPECT_EQ(failed, 0);
}

TEST_F(PhotoDecoder, DontKeepUsesTheCacheButDoesNotFillIt) {
  const QString path = folder.write("photo.jpg", jpegOf(pattern(800, 600)));
  // DontKeep still returns the full picture but adds no entry.
  EXPECT_EQ(decodePhoto(path, QSize(), PhotoCaching::DontKeep).size(), QSize(800, 600));
  EXPECT_EQ(photoCacheStats().entries, 0);
  const QImage kept = decodePhoto(path, QSize(200, 150));
  EXPECT_EQ(photoCacheStats().entries, 1);
  const qint64 decodes = photoCacheStats().decodes;
  // The cached 200x150 picture covers 100x75, so the DontKeep request is answered from it without
  // a decode.
  EXPECT_EQ(decodePhoto(path, QSize(100, 75), PhotoCaching::DontKeep).cacheKey(), kept.cacheKey());
  EXPECT_EQ(photoCacheStats().decodes, decodes);
}

TEST_F(PhotoDecoder, ConcurrentRequestsForOnePictureDecodeItOnce) {
  // Large enough that the threads meet while the first is still decoding.
  const QString path = folder.write("photo.jpg", jpegOf(pattern(2400, 1800)));
  const qint64 decodes = photoCacheStats().decodes;
  std::vector<qint64> keys(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread writes only its own slot of keys.
    threads.emplace_back([&, t] { keys[t] = decodePhoto(path, QSize(1200, 900)).cacheKey(); });
  }
  for (std::thread& thread : threads) thread.join();
  // Only one of the four threads decodes; the others take its result, so all keys match.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);
  for (const qint64 key : keys) EXPECT_EQ(key, keys[0]);
}

TEST_F(PhotoDecoder, WaiterDecodesItselfWhenTheFirstDecodeIsNotKept) {
  const QString path = folder.write("photo.jpg", jpegOf(pattern(2400, 1800)));
  // Nothing fits the budget: no request can be answered from another's decode.
  setPhotoCacheBudget(0);
  const qint64 decodes = photoCacheStats().decodes;
  std::vector<QSize> sizes(3);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] { sizes[t] = decodePhoto(path, QSize(600, 450)).size(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const QSize size : sizes) EXPECT_EQ(size, QSize(600, 450));
  // Each thread decodes once, at 2400/4 by 1800/4.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 3);
}

TEST_F(PhotoDecoder, DecodesAheadLandInTheCacheAndDroppedOnesNeverRun) {
  const QString a = folder.write("a.jpg", jpegOf(pattern(800, 600)));
  const QString b = folder.write("b.jpg", jpegOf(pattern(640, 480)));
  QThreadPool pool;
  // With a single thread, one blocking task below keeps every later decode from starting.
  pool.setMaxThreadCount(1);
  const qint64 decodes = photoCacheStats().decodes;
  {
    PhotoDecodeAhead ahead(&pool);
    ahead.add(a, QSize(200, 150));
    // Waiting before the PhotoDecodeAhead is destroyed makes sure the decode finishes, whatever
    // destruction does with pending work.
    pool.waitForDone();
  }
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);
  const qint64 hits = photoCacheStats().hits;
  EXPECT_EQ(decodePhoto(a, QSize(200, 150)).size(), QSize(200, 150));
  // The decode ahead stored a 200x150 picture, so this request is a hit.
  EXPECT_EQ(photoCacheStats().hits, hits + 1);

  // The pool's only thread is held, so nothing added below has started when
  // Cancel comes.
  QSemaphore release;
  // The task blocks on the semaphore until it is released below, which occupies the pool's only
  // thread.
  pool.start([&release] { release.acquire(); });
  {
    PhotoDecodeAhead ahead(&pool);
    ahead.add(b, QSize());
    ahead.add(a, QSize());
    // The drop happens while both added decodes are still queued behind the blocking task.
    ahead.dropPending();
    release.release();
  }
  // Neither dropped request decoded, so the count still holds only the earlier decode of a.
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);
}
