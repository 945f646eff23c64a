// Scaled layer pictures kept between renders: a render that uses them has
// exactly the bytes of one that resamples everything again (a budget of 0
// keeps nothing), a repeat render at the same scale resamples nothing, and a
// changed picture or another scale is never answered with an old scaled one.
#include "canvas/compositor.h"
#include "canvas/scaled_picture_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vtl::canvas;

namespace {

QImage noise(int width, int height, QImage::Format format, quint32 seed) {
  QImage picture(width, height, format);
  quint32 state = seed;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int alpha = format == QImage::Format_ARGB32_Premultiplied ? int(state >> 24) : 255;
      row[x] = qPremultiply(qRgba(int(state >> 8) & 0xff, int(state >> 16) & 0xff, (x + y) & 0xff, alpha));
    }
  }
  return picture;
}

void addLayer(LayeredImage& image, QRect rect, QImage picture, int transparency = 255) {
  Layer layer;
  layer.left = rect.left();
  layer.top = rect.top();
  layer.width = rect.width();
  layer.height = rect.height();
  layer.picture = std::move(picture);
  layer.transparency = transparency;
  image.addLayer(layer);
}

// Opaque, half-transparent, alpha and clipped layers, larger and smaller
// than their rectangles; a large one is resampled in bands.
LayeredImage scene() {
  LayeredImage image;
  image.newBlankImage(1200, 800);
  addLayer(image, QRect(0, 0, 1200, 800), noise(2400, 1600, QImage::Format_RGB32, 1));
  addLayer(image, QRect(100, 80, 500, 400), noise(640, 480, QImage::Format_RGB32, 2), 160);
  addLayer(image, QRect(650, 60, 400, 300), noise(300, 200, QImage::Format_ARGB32_Premultiplied, 3));
  addLayer(image, QRect(700, 400, 460, 360), noise(1000, 800, QImage::Format_RGB32, 4));
  return image;
}

struct RenderCase {
  const char* name;
  double scale;
  QRect source;
  bool clipLast;
};

const RenderCase kCases[] = {
    {"whole at 0.4", 0.4, QRect(), false},
    {"whole at 1", 1.0, QRect(), false},
    {"enlarged", 1.7, QRect(), false},
    {"a source rectangle", 0.8, QRect(300, 200, 600, 400), false},
    {"clipped", 0.5, QRect(), true},
};

RenderRequest requestOf(const RenderCase& c) {
  RenderRequest request;
  request.scale = c.scale;
  request.source = c.source;
  if (c.clipLast) {
    request.clipOf = [](int layer) -> std::optional<QRect> {
      if (layer == 4) return QRect(760, 450, 300, 200);
      return std::nullopt;
    };
  }
  return request;
}

bool sameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0) return false;
  }
  return true;
}

class ScaledPictureCache : public ::testing::Test {
 protected:
  void SetUp() override { clearScaledPictureCache(); }
  void TearDown() override {
    setScaledPictureCacheBudget(qint64(64) * 1024 * 1024);
    clearScaledPictureCache();
  }
};

TEST_F(ScaledPictureCache, RendersFromKeptPicturesHaveTheBytesOfFreshOnes) {
  const LayeredImage image = scene();
  for (const RenderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    setScaledPictureCacheBudget(0);
    const QImage fresh = RenderLayeredImage(image, requestOf(c));
    ASSERT_FALSE(fresh.isNull());
    EXPECT_EQ(scaledPictureCacheStats().entries, 0);

    setScaledPictureCacheBudget(qint64(64) * 1024 * 1024);
    clearScaledPictureCache();
    const QImage first = RenderLayeredImage(image, requestOf(c));
    const ScaledPictureCacheStats afterFirst = scaledPictureCacheStats();
    const QImage repeat = RenderLayeredImage(image, requestOf(c));
    const ScaledPictureCacheStats afterRepeat = scaledPictureCacheStats();

    EXPECT_TRUE(sameBytes(first, fresh));
    EXPECT_TRUE(sameBytes(repeat, fresh));
    EXPECT_GT(afterFirst.entries, 0);
    EXPECT_EQ(afterRepeat.misses, afterFirst.misses) << "the repeat resampled a layer";
    EXPECT_GT(afterRepeat.hits, afterFirst.hits);
  }
}

TEST_F(ScaledPictureCache, APartInsideTheKeptOneIsCutFromIt) {
  const LayeredImage image = scene();
  RenderRequest whole;
  whole.scale = 0.5;
  RenderLayeredImage(image, whole);
  const ScaledPictureCacheStats kept = scaledPictureCacheStats();

  RenderRequest part = whole;
  part.source = QRect(400, 300, 500, 300);
  const QImage cut = RenderLayeredImage(image, part);
  EXPECT_EQ(scaledPictureCacheStats().misses, kept.misses);

  setScaledPictureCacheBudget(0);
  EXPECT_TRUE(sameBytes(cut, RenderLayeredImage(image, part)));
}

TEST_F(ScaledPictureCache, AChangedPictureOrScaleIsResampledAgain) {
  LayeredImage image = scene();
  RenderRequest request;
  request.scale = 0.4;
  RenderLayeredImage(image, request);

  // A write to a picture changes its cache key.
  image.layer(2).picture.setPixel(5, 5, qRgb(1, 2, 3));
  const qint64 misses = scaledPictureCacheStats().misses;
  const QImage changed = RenderLayeredImage(image, request);
  EXPECT_EQ(scaledPictureCacheStats().misses, misses + 1);

  request.scale = 0.45;
  const QImage rescaled = RenderLayeredImage(image, request);
  EXPECT_GT(scaledPictureCacheStats().misses, misses + 1);

  setScaledPictureCacheBudget(0);
  EXPECT_TRUE(sameBytes(changed, RenderLayeredImage(image, RenderRequest{0.4})));
  EXPECT_TRUE(sameBytes(rescaled, RenderLayeredImage(image, RenderRequest{0.45})));
}

TEST_F(ScaledPictureCache, ReplacementPicturesAreNotKeptAndTheBudgetHolds) {
  const LayeredImage image = scene();
  RenderRequest request;
  request.scale = 0.4;
  request.pictureOf = [](int layer, QSize) {
    return layer == 4 ? noise(900, 700, QImage::Format_RGB32, 9) : QImage();
  };
  RenderLayeredImage(image, request);
  EXPECT_EQ(scaledPictureCacheStats().entries, 3);  // layers 1 to 3, not 4

  // A one-off render (a preview, print) keeps nothing of its own, and its
  // bytes are those of a render that keeps.
  clearScaledPictureCache();
  RenderRequest once{0.3};
  once.keepScaledPictures = false;
  const QImage onceImage = RenderLayeredImage(image, once);
  EXPECT_EQ(scaledPictureCacheStats().entries, 0);
  EXPECT_EQ(onceImage, RenderLayeredImage(image, RenderRequest{0.3}));
  clearScaledPictureCache();

  // A budget that holds about one render's parts of layers 2 to 4 (layer 1
  // is too large to keep under it): older scales' parts go first.
  const qint64 budget = qint64(220) * 176 * 4 * 4;
  setScaledPictureCacheBudget(budget);
  for (const double scale : {0.40, 0.41, 0.42, 0.43, 0.44}) {
    RenderLayeredImage(image, RenderRequest{scale});
    EXPECT_LE(scaledPictureCacheStats().bytes, budget);
  }
  const qint64 hits = scaledPictureCacheStats().hits;
  RenderLayeredImage(image, RenderRequest{0.44});
  EXPECT_EQ(scaledPictureCacheStats().hits, hits + 3);
}

}  // namespace
