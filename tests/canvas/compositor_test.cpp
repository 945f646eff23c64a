// The compositor: a golden-image test of a small layered image, and the
// rules that the golden pictures cannot show on their own (area averaging,
// source rectangles, replacement pictures, clips, drawing objects).
//
// Golden pictures: tests/canvas/golden/compositor_scale_*.png. A render
// matches when no channel of any pixel differs by more than
// kGoldenMaxChannelDifference and the mean difference over all channels is at
// most kGoldenMeanDifference (room for Qt's blending to round differently on
// another CPU or Qt version; a real change of the compositor moves far more).
// After an intended change, regenerate them and look at them before
// committing:
//
//   VTL_UPDATE_GOLDEN=1 build/tests/test_canvas --gtest_filter='CompositorGolden.*'
#include "canvas/compositor.h"
#include "support/golden_picture.h"
#include "support/gui_application.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

using namespace vtl::canvas;

namespace {

constexpr int kGoldenMaxChannelDifference = 3;
constexpr double kGoldenMeanDifference = 0.25;

QImage solid(int width, int height, QColor color,
             QImage::Format format = QImage::Format_RGB32) {
  QImage picture(width, height, format);
  picture.fill(color);
  return picture;
}

// A one-pixel checkerboard of black and white.
QImage checkerboard(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = ((x + y) & 1) ? 0xffffffff : 0xff000000;
  }
  return picture;
}

// Smooth colour ramps: red across, green down, blue constant.
QImage gradient(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 90);
  }
  return picture;
}

int addLayer(LayeredImage& image, QRect rect, QImage picture, int transparency = 255,
             bool visible = true) {
  Layer layer;
  layer.left = rect.left();
  layer.top = rect.top();
  layer.width = rect.width();
  layer.height = rect.height();
  layer.picture = std::move(picture);
  layer.transparency = transparency;
  layer.visible = visible;
  return image.addLayer(layer);
}

// Channels of a pixel within `tolerance` of a colour.
::testing::AssertionResult near(QRgb pixel, QColor expected, int tolerance = 1) {
  if (std::abs(qRed(pixel) - expected.red()) <= tolerance &&
      std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
      std::abs(qBlue(pixel) - expected.blue()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel " << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel) << " is not "
         << expected.red() << "," << expected.green() << "," << expected.blue();
}

// The golden scene: 96 x 64 canvas pixels.
//  1 an opaque gradient picture of 160 x 100 reduced into 80 x 50;
//  2 a half-transparent blue layer (transparency 128);
//  3 a picture with alpha: an opaque orange disc on a transparent square,
//    with a half-transparent rim;
//  4 a hidden layer of solid red over everything (must not show);
//  5 a checkerboard-and-stripes layer clipped to a smaller rectangle.
constexpr int kClippedLayer = 5;
const QRect kClip(12, 40, 30, 18);

LayeredImage goldenScene() {
  LayeredImage image;
  image.newBlankImage(96, 64);
  image.setBackgroundColor(QStringLiteral("230,240,250"));
  addLayer(image, QRect(6, 4, 80, 50), gradient(160, 100));
  addLayer(image, QRect(40, 20, 40, 30), solid(40, 30, QColor(20, 40, 220)), 128);
  QImage disc(48, 48, QImage::Format_ARGB32_Premultiplied);
  disc.fill(Qt::transparent);
  {
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 128), 6));
    painter.setBrush(QColor(250, 140, 20));
    painter.drawEllipse(QRectF(5, 5, 38, 38));
  }
  addLayer(image, QRect(60, 8, 32, 32), disc);
  addLayer(image, QRect(0, 0, 96, 64), solid(96, 64, Qt::red), 255, /*visible=*/false);
  QImage stripes(64, 24, QImage::Format_RGB32);
  for (int y = 0; y < stripes.height(); ++y) {
    for (int x = 0; x < stripes.width(); ++x) {
      stripes.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(30, 160, 60) : qRgb(250, 250, 120));
    }
  }
  const int clipped = addLayer(image, QRect(4, 36, 64, 24), stripes);
  EXPECT_EQ(clipped, kClippedLayer);
  return image;
}

RenderRequest goldenRequest(double scale) {
  RenderRequest request;
  request.scale = scale;
  request.clipOf = [](int layer) -> std::optional<QRect> {
    if (layer == kClippedLayer) return kClip;
    return std::nullopt;
  };
  return request;
}

void checkGolden(double scale, const QString& name) {
  const QImage rendered = RenderLayeredImage(goldenScene(), goldenRequest(scale));
  ASSERT_FALSE(rendered.isNull());
  EXPECT_EQ(rendered.format(), QImage::Format_RGB32);
  EXPECT_EQ(rendered.size(), QSize(std::lround(96 * scale), std::lround(64 * scale)));
  const auto golden = vtl::test::CompareWithGolden(rendered, QStringLiteral("canvas/golden/") + name);
  ASSERT_TRUE(golden.error.isEmpty()) << golden.error.toStdString();
  if (golden.updated) return;
  const auto& d = golden.difference;
  EXPECT_LE(d.maxChannel, kGoldenMaxChannelDifference) << name.toStdString();
  EXPECT_LE(d.mean, kGoldenMeanDifference) << name.toStdString();
}

}  // namespace

TEST(CompositorGolden, SceneAtScaleOne) { checkGolden(1.0, QStringLiteral("compositor_scale_1.png")); }

TEST(CompositorGolden, SceneAtScaleOneHalf) {
  checkGolden(0.5, QStringLiteral("compositor_scale_0_5.png"));
}

// The rules behind the golden pictures, checked pixel by pixel.
TEST(Compositor, GoldenSceneFollowsTheLayerRules) {
  const QImage out = RenderLayeredImage(goldenScene(), goldenRequest(1.0));
  // Background where no layer is; the hidden red layer shows nowhere.
  EXPECT_TRUE(near(out.pixel(1, 1), QColor(230, 240, 250), 0));
  EXPECT_TRUE(near(out.pixel(94, 62), QColor(230, 240, 250), 0));
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      ASSERT_FALSE(qRed(p) > 240 && qGreen(p) < 20 && qBlue(p) < 20) << x << "," << y;
    }
  }
  // The gradient, reduced by half: its top-left is nearly black-red... and
  // its colours ramp smoothly.
  EXPECT_LT(qRed(out.pixel(7, 5)), 10);
  EXPECT_GT(qRed(out.pixel(38, 5)), qRed(out.pixel(20, 5)));
  // Half-transparent blue over the gradient's right part: blue mixed in.
  const QRgb mixed = out.pixel(45, 25);
  EXPECT_GT(qBlue(mixed), 140);
  EXPECT_LT(qBlue(mixed), 170);
  // The disc's centre is its own opaque orange; its transparent corner shows what lies below.
  EXPECT_TRUE(near(out.pixel(76, 24), QColor(250, 140, 20)));
  LayeredImage withoutDisc = goldenScene();
  withoutDisc.setLayerVisible(3, false);
  EXPECT_EQ(out.pixel(61, 9), RenderLayeredImage(withoutDisc, goldenRequest(1.0)).pixel(61, 9));
  // The clipped layer shows inside the clip only.
  EXPECT_TRUE(near(out.pixel(5, 56), QColor(230, 240, 250), 0));
  EXPECT_TRUE(near(out.pixel(50, 58), QColor(230, 240, 250), 0));
  const QRgb inside = out.pixel(14, 42);
  EXPECT_TRUE(near(inside, QColor(30, 160, 60)) || near(inside, QColor(250, 250, 120)));
}

TEST(Compositor, ReductionAveragesTheAreaEachPixelCovers) {
  // A one-pixel checkerboard: nearest neighbour gives black or white (or an
  // alternating pattern), plain bilinear samples a few pixels; an area
  // average is a uniform mid-grey.
  LayeredImage image;
  image.newBlankImage(256, 128);
  addLayer(image, QRect(0, 0, 256, 128), checkerboard(256, 128));
  for (const double scale : {0.5, 0.125, 0.3}) {
    RenderRequest request;
    request.scale = scale;
    const QImage out = RenderLayeredImage(image, request);
    ASSERT_EQ(out.size(), QSize(std::lround(256 * scale), std::lround(128 * scale)));
    // The last row and column may take a part of an output pixel at 0.3.
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) {
        const int tolerance = scale == 0.3 ? 20 : 1;
        ASSERT_TRUE(near(out.pixel(x, y), QColor(128, 128, 128), tolerance))
            << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
  // What nearest neighbour would have given: no grey at all.
  const QImage nearest = checkerboard(256, 128).scaled(32, 16, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation);
  EXPECT_FALSE(near(nearest.pixel(3, 3), QColor(128, 128, 128), 20));
}

TEST(Compositor, PictureLargerThanItsLayerIsAveragedAtScaleOne) {
  LayeredImage image;
  image.newBlankImage(40, 40);
  addLayer(image, QRect(4, 4, 32, 32), checkerboard(256, 256));
  const QImage out = RenderLayeredImage(image);
  for (int y = 4; y < 36; ++y) {
    for (int x = 4; x < 36; ++x) ASSERT_TRUE(near(out.pixel(x, y), QColor(128, 128, 128)));
  }
  EXPECT_TRUE(near(out.pixel(2, 2), Qt::white, 0));
}

TEST(Compositor, EnlargementIsSmooth) {
  LayeredImage image;
  image.newBlankImage(40, 40);
  QImage two(2, 1, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(0, 0, 0));
  two.setPixel(1, 0, qRgb(255, 255, 255));
  addLayer(image, QRect(0, 0, 40, 40), two);
  RenderRequest request;
  request.scale = 2;
  const QImage out = RenderLayeredImage(image, request);
  ASSERT_EQ(out.size(), QSize(80, 80));
  // Black at the left, white at the right, a ramp between.
  EXPECT_EQ(qRed(out.pixel(0, 10)), 0);
  EXPECT_EQ(qRed(out.pixel(79, 10)), 255);
  const int middle = qRed(out.pixel(40, 10));
  EXPECT_GT(middle, 100);
  EXPECT_LT(middle, 155);
  for (int x = 1; x < 80; ++x) EXPECT_GE(qRed(out.pixel(x, 10)), qRed(out.pixel(x - 1, 10)));
}

TEST(Compositor, TransparencyAndAlpha) {
  LayeredImage image;
  image.newBlankImage(30, 10);
  addLayer(image, QRect(0, 0, 10, 10), solid(10, 10, QColor(255, 0, 0)), 128);
  // Premultiplied half-transparent green: (0, 128, 0, 128).
  addLayer(image, QRect(10, 0, 10, 10),
           solid(10, 10, QColor(0, 255, 0, 128), QImage::Format_ARGB32_Premultiplied));
  // A non-premultiplied picture is drawn the same.
  addLayer(image, QRect(20, 0, 10, 10), solid(10, 10, QColor(0, 255, 0, 128), QImage::Format_ARGB32));
  for (const double scale : {1.0, 0.5}) {
    RenderRequest request;
    request.scale = scale;
    const QImage out = RenderLayeredImage(image, request);
    const auto at = [&](int x, int y) { return out.pixel(int(x * scale), int(y * scale)); };
    EXPECT_TRUE(near(at(4, 4), QColor(255, 127, 127), 2)) << scale;
    EXPECT_TRUE(near(at(14, 2), QColor(127, 255, 127), 2)) << scale;
    EXPECT_TRUE(near(at(24, 8), QColor(127, 255, 127), 2)) << scale;
  }
  // Transparency 0 draws nothing.
  image.setLayerTransparency(1, 0);
  EXPECT_TRUE(near(RenderLayeredImage(image).pixel(4, 4), Qt::white, 0));
}

TEST(Compositor, SourceRectangleIsExactlyThatPartOfTheWholeRender) {
  const LayeredImage image = goldenScene();
  for (const double scale : {1.0, 0.5, 0.37, 1.6}) {
    RenderRequest whole = goldenRequest(scale);
    const QImage full = RenderLayeredImage(image, whole);
    for (const QRect source : {QRect(10, 6, 30, 20), QRect(7, 5, 21, 13), QRect(50, 30, 46, 34)}) {
      RenderRequest part = goldenRequest(scale);
      part.source = source;
      const QImage out = RenderLayeredImage(image, part);
      ASSERT_EQ(out.size(), QSize(std::lround(source.width() * scale),
                                  std::lround(source.height() * scale)));
      const QPoint origin(int(std::floor(source.left() * scale + 0.5)),
                          int(std::floor(source.top() * scale + 0.5)));
      const QImage crop = full.copy(QRect(origin, out.size()));
      const auto d = vtl::test::ComparePictures(out, crop, 255);
      EXPECT_EQ(d.maxChannel, 0) << "scale " << scale << " source " << source.x() << ","
                                 << source.y();
    }
  }
}

TEST(Compositor, SourceBeyondTheImageShowsTheBackground) {
  LayeredImage image;
  image.newBlankImage(10, 10);
  image.setBackgroundColor(QStringLiteral("10,20,30"));
  addLayer(image, QRect(0, 0, 10, 10), solid(10, 10, QColor(200, 0, 0)));
  RenderRequest request;
  request.source = QRect(5, 5, 10, 10);
  const QImage out = RenderLayeredImage(image, request);
  ASSERT_EQ(out.size(), QSize(10, 10));
  EXPECT_TRUE(near(out.pixel(2, 2), QColor(200, 0, 0), 0));
  EXPECT_TRUE(near(out.pixel(7, 7), QColor(10, 20, 30), 0));
}

TEST(Compositor, PictureOfReplacesThePictureAndIsAskedOnlyForVisibleLayers) {
  LayeredImage image;
  image.newBlankImage(100, 50);
  const int shown = addLayer(image, QRect(10, 10, 40, 30), solid(4, 3, QColor(0, 0, 255)));
  const int hidden = addLayer(image, QRect(10, 10, 40, 30), solid(4, 3, Qt::red), 255, false);
  const int outside = addLayer(image, QRect(60, 10, 30, 30), solid(3, 3, Qt::red));
  const int clippedAway = addLayer(image, QRect(10, 10, 20, 20), solid(2, 2, Qt::red));
  QList<int> asked;
  QSize askedSize;
  RenderRequest request;
  request.scale = 0.5;
  request.source = QRect(0, 0, 55, 50);
  request.clipOf = [&](int layer) -> std::optional<QRect> {
    if (layer == clippedAway) return QRect(80, 0, 10, 10);
    return std::nullopt;
  };
  request.pictureOf = [&](int layer, QSize outputSize) {
    asked << layer;
    if (layer == shown) askedSize = outputSize;
    // The "full-resolution" picture: green, much larger than the layer's.
    return layer == shown ? solid(400, 300, QColor(0, 200, 0)) : QImage();
  };
  const QImage out = RenderLayeredImage(image, request);
  EXPECT_EQ(asked, QList<int>({0, shown}));  // not hidden, outside or clipped away
  EXPECT_EQ(askedSize, QSize(20, 15));
  EXPECT_TRUE(near(out.pixel(15, 12), QColor(0, 200, 0), 0));
  Q_UNUSED(hidden);
  Q_UNUSED(outside);
}

TEST(Compositor, PicturesFetchedInTheBackgroundGiveTheSameRender) {
  const LayeredImage image = goldenScene();
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background);
    RenderRequest request = goldenRequest(0.5);
    QList<int> asked;
    std::mutex mutex;
    request.pictureOf = [&](int layer, QSize outputSize) {
      {
        std::lock_guard lock(mutex);
        asked << layer;
      }
      // Layers 1 and 5 get other pictures; the rest keep theirs.
      if (layer == 1) return gradient(outputSize.width() * 3, outputSize.height() * 3).mirrored();
      if (layer == 5) return checkerboard(64, 24);
      return QImage();
    };
    request.pictureOfInBackground = background;
    const QImage out = RenderLayeredImage(image, request);
    request.pictureOfInBackground = false;
    EXPECT_EQ(vtl::test::ComparePictures(out, RenderLayeredImage(image, request), 255).maxChannel, 0);
    // Once per visible layer, in order (the hidden layer 4 is never asked).
    EXPECT_EQ(asked.mid(0, 5), QList<int>({0, 1, 2, 3, 5}));
  }
}

TEST(Compositor, ClipOfLimitsALayerToItsRectangle) {
  LayeredImage image;
  image.newBlankImage(40, 40);
  const int layer = addLayer(image, QRect(0, 0, 40, 40), gradient(80, 80));
  for (const double scale : {1.0, 0.5}) {
    RenderRequest request;
    request.scale = scale;
    request.clipOf = [&](int index) -> std::optional<QRect> {
      if (index == layer) return QRect(10, 10, 20, 10);
      return std::nullopt;
    };
    const QImage clipped = RenderLayeredImage(image, request);
    request.clipOf = nullptr;
    const QImage whole = RenderLayeredImage(image, request);
    const QRect clipOut(int(10 * scale), int(10 * scale), int(20 * scale), int(10 * scale));
    for (int y = 0; y < clipped.height(); ++y) {
      for (int x = 0; x < clipped.width(); ++x) {
        if (clipOut.contains(x, y)) {
          // Inside the clip the layer is the same as unclipped: no shift.
          ASSERT_EQ(clipped.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        } else {
          ASSERT_TRUE(near(clipped.pixel(x, y), Qt::white, 0)) << x << "," << y;
        }
      }
    }
  }
}

TEST(Compositor, RejectsBadScales) {
  LayeredImage image;
  image.newBlankImage(10, 10);
  for (const double scale : {0.0, -1.0, std::nan("")}) {
    RenderRequest request;
    request.scale = scale;
    EXPECT_TRUE(RenderLayeredImage(image, request).isNull()) << scale;
  }
}

namespace {

LayeredImage objectScene() {
  LayeredImage image;
  image.newBlankImage(200, 100);
  const int box = image.createObject(QStringLiteral("Box"));
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"KIND", "2"}, {"LEFT", "20"}, {"TOP", "20"}, {"WIDTH", "60"}, {"HEIGHT", "40"},
           {"PENCOLOR", "255,0,0"}, {"PENWIDTH", "4"}, {"PENSTYLE", "0"}, {"BRUSHSTYLE", "0"},
           {"BRUSHCOLOR", "0,0,255"}, {"TRANSPARENCY", "255"}, {"VISIBLE", "1"}}) {
    image.setObjectProperty(box, QString::fromLatin1(key), QString::fromLatin1(value));
  }
  return image;
}

void setProperties(LayeredImage& image, int index,
                   std::initializer_list<std::pair<const char*, const char*>> properties) {
  for (const auto& [key, value] : properties) {
    image.setObjectProperty(index, QString::fromLatin1(key), QString::fromUtf8(value));
  }
}

}  // namespace

TEST(CompositorObjects, RectangleWithPenAndBrush) {
  LayeredImage image = objectScene();
  RenderRequest request;
  request.drawObjects = true;
  const QImage out = RenderLayeredImage(image, request);
  EXPECT_TRUE(near(out.pixel(50, 40), QColor(0, 0, 255), 0));   // fill
  EXPECT_TRUE(near(out.pixel(20, 40), QColor(255, 0, 0), 0));   // left edge, pen centred on it
  EXPECT_TRUE(near(out.pixel(50, 21), QColor(255, 0, 0), 0));   // top edge
  EXPECT_TRUE(near(out.pixel(10, 10), Qt::white, 0));           // outside
  EXPECT_TRUE(near(out.pixel(150, 50), Qt::white, 0));

  // Without drawObjects (previews, prints) nothing is drawn.
  const QImage plain = RenderLayeredImage(image);
  EXPECT_TRUE(near(plain.pixel(50, 40), Qt::white, 0));

  // No brush: the inside stays as it was.
  setProperties(image, 0, {{"BRUSHSTYLE", "1"}});
  EXPECT_TRUE(near(RenderLayeredImage(image, request).pixel(50, 40), Qt::white, 0));

  // Inside-frame pen (6): wholly inside the rectangle.
  setProperties(image, 0, {{"PENSTYLE", "6"}});
  const QImage inside = RenderLayeredImage(image, request);
  EXPECT_TRUE(near(inside.pixel(19, 40), Qt::white, 0));
  EXPECT_TRUE(near(inside.pixel(21, 40), QColor(255, 0, 0), 0));

  // No pen (5).
  setProperties(image, 0, {{"PENSTYLE", "5"}, {"BRUSHSTYLE", "0"}});
  const QImage noPen = RenderLayeredImage(image, request);
  EXPECT_TRUE(near(noPen.pixel(21, 40), QColor(0, 0, 255), 0));

  // Half-transparent.
  setProperties(image, 0, {{"TRANSPARENCY", "128"}});
  EXPECT_TRUE(near(RenderLayeredImage(image, request).pixel(50, 40), QColor(127, 127, 255), 2));
}

TEST(CompositorObjects, DashedPenLeavesGaps) {
  LayeredImage image = objectScene();
  setProperties(image, 0, {{"PENSTYLE", "1"}, {"BRUSHSTYLE", "1"}, {"PENWIDTH", "1"}});
  RenderRequest request;
  request.drawObjects = true;
  const QImage out = RenderLayeredImage(image, request);
  int red = 0, white = 0;
  for (int x = 22; x < 78; ++x) {
    const QRgb p = out.pixel(x, 20);
    if (near(p, QColor(255, 0, 0), 60)) ++red;
    if (near(p, Qt::white, 60)) ++white;
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(white, 5);
}

TEST(CompositorObjects, HiddenAndUnknownObjectsAreNotDrawn) {
  LayeredImage image = objectScene();
  setProperties(image, 0, {{"VISIBLE", "0"}});
  const int other = image.createObject(QStringLiteral("Other"));
  setProperties(image, other, {{"KIND", "9"}, {"LEFT", "0"}, {"TOP", "0"}, {"WIDTH", "200"},
                               {"HEIGHT", "100"}, {"BRUSHSTYLE", "0"}, {"BRUSHCOLOR", "0,0,0"}});
  RenderRequest request;
  request.drawObjects = true;
  const QImage out = RenderLayeredImage(image, request);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) ASSERT_TRUE(near(out.pixel(x, y), Qt::white, 0));
  }
}

TEST(CompositorObjects, TextBoxDrawsItsTextInsideItsRectangle) {
  vtl::test::EnsureGuiApplication();
  LayeredImage image;
  image.newBlankImage(400, 200);
  const int hint = image.createObject(QStringLiteral("PageInfo0"));
  setProperties(image, hint,
                {{"KIND", "6"}, {"LEFT", "100"}, {"TOP", "50"}, {"WIDTH", "200"}, {"HEIGHT", "100"},
                 {"PENCOLOR", "100,100,100"}, {"BRUSHCOLOR", "240,240,240"}, {"TRANSPARENCY", "255"},
                 {"PENSTYLE", "6"}, {"BRUSHSTYLE", "0"}, {"PENWIDTH", "1"}, {"FONTHEIGHT", "16"},
                 {"FONTBOLD", "1"}, {"TEXTALIGN", "2"}, {"FONTQUALITY", "0"}, {"FONTUNDERLINE", "1"},
                 {"TEXT", "Blank page: drag a template here"}, {"VISIBLE", "1"}});
  RenderRequest request;
  request.drawObjects = true;
  const QImage out = RenderLayeredImage(image, request);
  int dark = 0;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      const bool inside = QRect(100, 50, 200, 100).contains(x, y);
      if (!inside) {
        ASSERT_TRUE(near(p, Qt::white, 0)) << x << "," << y;
      } else if (QRect(102, 52, 196, 96).contains(x, y) && qGreen(p) < 200) {
        ++dark;  // text pixels, well inside the frame line
      }
    }
  }
  EXPECT_GT(dark, 50);
  EXPECT_TRUE(near(out.pixel(101, 52), QColor(240, 240, 240), 0));  // fill
  EXPECT_TRUE(near(out.pixel(100, 52), QColor(100, 100, 100), 0));  // frame line

  // The same text right-aligned lands further right.
  const auto inkCentre = [](const QImage& picture) {
    qint64 sum = 0, count = 0;
    for (int y = 52; y < 148; ++y) {
      for (int x = 102; x < 298; ++x) {
        if (qGreen(picture.pixel(x, y)) < 200) {
          sum += x;
          ++count;
        }
      }
    }
    return count ? double(sum) / count : 0.0;
  };
  setProperties(image, hint, {{"TEXT", "Hint"}, {"TEXTALIGN", "0"}});
  const double left = inkCentre(RenderLayeredImage(image, request));
  setProperties(image, hint, {{"TEXTALIGN", "1"}});
  const double right = inkCentre(RenderLayeredImage(image, request));
  EXPECT_LT(left, 160);
  EXPECT_GT(right, 240);
}
