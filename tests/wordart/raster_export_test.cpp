// Rasterising a path: the pixel rectangle through the world transform, the
// override transform used once, and layers that reach beyond the outline.
#include "wordart/raster_export.h"

#include "wordart/gdi_brush.h"
#include "wordart/word_art_paint.h"

#include "word_art_test_support.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;

namespace {

// The factory is registered before Brush is asked for a layer. The 30 x 30 square at (10, 20) gets
// a black solid "Fill".
clsWApath squarePath() {
  RegisterGDIbrushFactory();
  clsWApath path;
  path.Append_Rectangle(10, 20, 30, 30);
  path.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0x000000, 100);
  return path;
}

}  // namespace

// The square spans 10..40, and the raster rectangle adds a pixel on each side, giving (9, 19, 32,
// 32). Scaled by 2 about x 25, it spans -5..55, giving -6 and a width of 62. An empty path gives
// an empty rectangle and no bytes.
TEST(RasterExport, RectFollowsTheWorldTransform) {
  clsWApath path = squarePath();
  EXPECT_EQ(RasterRect(path, path.WorldTransform()), QRect(9, 19, 32, 32));
  path.SetScaleX(2);  // about the centre: 40 wide from x -5
  EXPECT_EQ(RasterRect(path, path.WorldTransform()), QRect(-6, 19, 62, 32));
  EXPECT_EQ(RasterisePath(path).size(), QSize(62, 32));
  EXPECT_TRUE(RasterRect(clsWApath(), QTransform()).isEmpty());
  clsWApath empty;
  EXPECT_TRUE(SaveToImageArray(empty, RasterKind::Png).isEmpty());
}

// The override scales by 2, giving 60 + 2 = 62 in each dimension. It is cleared by that one
// rasterising, so the next one uses the world transform again.
TEST(RasterExport, OverrideTransformIsUsedOnce) {
  clsWApath path = squarePath();
  path.OverrideWorldTransform(2, 0, 0, 2, 0, 0);
  EXPECT_EQ(RasterisePath(path).size(), QSize(62, 62));
  EXPECT_FALSE(path.HasOverrideTransform());
  EXPECT_EQ(RasterisePath(path).size(), QSize(32, 32));
}

// The 900 pixels of the square alone are inked. The rectangle grows for the 10-pixel pen and the
// layer offset by 4, so no ink touches the image border.
TEST(RasterExport, WidePensAndShiftedLayersAreNotCutOff) {
  clsWApath path = squarePath();
  path.Brush(QStringLiteral("Emboss"))->SetOutlineAttributes(0x0000ff, 100, 10);
  path.Brush(QStringLiteral("Shade"))->SetSolidFillAttributes(0x00ff00, 100);
  path.Brush(QStringLiteral("Shade"))->SetOffsets(4, 4);
  const QImage image = RasterisePath(path);
  ASSERT_FALSE(image.isNull());
  int edgeInk = 0, ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      ++ink;
      if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1) ++edgeInk;
    }
  }
  EXPECT_GT(ink, 900);
  EXPECT_EQ(edgeInk, 0);
}

// A background of -1 is drawn as white, at quality 10. 0x00ff00 is green in either byte order.
// JPEG loss is why the checks use thresholds.
TEST(RasterExport, JpegIsDrawnOverTheBackground) {
  clsWApath path = squarePath();
  const QImage white = QImage::fromData(SaveToImageArray(path, RasterKind::Jpg, -1, 10), "JPG");
  ASSERT_EQ(white.size(), QSize(32, 32));
  EXPECT_GT(qGreen(white.pixel(0, 0)), 230);
  EXPECT_LT(qGreen(white.pixel(16, 16)), 30);
  const QImage green =
      QImage::fromData(SaveToImageArray(path, RasterKind::Jpg, 0x00ff00, 100), "JPG");
  EXPECT_GT(qGreen(green.pixel(0, 0)), 200);  // pure green does not survive YCbCr exactly
  EXPECT_LT(qRed(green.pixel(0, 0)), 60);
}
