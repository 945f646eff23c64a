// Paint layers: the colour and opacity conversions with their clamps, the
// stored pen values, and what each kind of fill puts on the pixels.
#include "wordart/gdi_brush.h"

#include "word_art_test_support.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace vtl::wordart;
using vtl::wordart::testing::transparentCanvas;

namespace {

// Builds a path holding one rectangle. The top-left corner is (x, y), so the filled pixels run
// from x to x + w - 1 and from y to y + h - 1.
QPainterPath rectPath(double x, double y, double w, double h) {
  QPainterPath p;
  p.addRect(x, y, w, h);
  return p;
}

// Paints one brush onto a fresh transparent canvas, 100 x 60 unless given. Pixels the brush does
// not reach keep alpha 0, which later tests use to check what lies outside the path.
QImage paint(clsGDIbrush& brush, const QPainterPath& path, int w = 100, int h = 60) {
  QImage image = transparentCanvas(w, h);
  QPainter painter(&image);
  brush.Paint(painter, path);
  return image;
}

}  // namespace

// Colour numbers hold red in the low byte (0xBBGGRR). Opacity is a percentage. Its sign is
// dropped, anything above 100 counts as 100, and the result is scaled to 0..255 with halves
// rounded to even. For example, 30 gives 76.5, which becomes 76, and 10 gives 25.5, which becomes
// 26.
TEST(BrushColor, ColourNumberAndOpacityToArgb) {
  struct Case {
    qint64 color;
    double opacity;
    QRgb expected;
  } cases[] = {
      {0x0000ff, 100, qRgba(255, 0, 0, 255)},   // red is the low byte
      {0xff0000, 100, qRgba(0, 0, 255, 255)},   // blue the high byte
      {0x563412, 100, qRgba(0x12, 0x34, 0x56, 255)},
      {0x000000, 150, qRgba(0, 0, 0, 255)},     // outside the range: 100
      {0x000000, -101, qRgba(0, 0, 0, 255)},
      {0x000000, -50, qRgba(0, 0, 0, 128)},     // the sign is dropped; 127.5 rounds to 128
      {0x000000, -100, qRgba(0, 0, 0, 255)},
      {0x000000, 0, qRgba(0, 0, 0, 0)},
      {0x000000, 30, qRgba(0, 0, 0, 76)},       // 76.5: halves to even
      {0x000000, 10, qRgba(0, 0, 0, 26)},       // 25.5
  };
  // The colour and opacity are streamed so that a failing row can be told apart from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(ColorNumberToArgb(c.color, c.opacity), c.expected) << c.color << " " << c.opacity;
  }
}

// The alpha byte is dropped when going back to a colour number. Opacity is rounded back to a
// percentage: 128 is 50.2%, which becomes 50. A round trip of 37% passes through alpha 94 (36.9%)
// and returns 37.
TEST(BrushColor, ArgbBackToColourNumberAndOpacity) {
  EXPECT_EQ(ArgbToColorNumber(qRgba(0x12, 0x34, 0x56, 9)), 0x563412);
  EXPECT_EQ(ArgbToOpacity(qRgba(0, 0, 0, 255)), 100);
  EXPECT_EQ(ArgbToOpacity(qRgba(0, 0, 0, 128)), 50);
  EXPECT_EQ(ArgbToOpacity(qRgba(0, 0, 0, 0)), 0);
  EXPECT_EQ(ArgbToOpacity(ColorNumberToArgb(0, 37)), 37);
}

// Accepted texts are unsigned decimals, signed decimals read as 32-bit values, "&H" hex with an
// optional trailing "&", and "0x" hex with spaces around it. The signed value -16776961 is 2^32 -
// 16776961 = 0xFF0000FF. Rejected texts are the empty text, words, 2^32, nine hex digits, and
// values below the signed 32-bit minimum.
TEST(BrushColor, ArgbFromText) {
  EXPECT_EQ(ArgbFromText(QStringLiteral("4278190335")), QRgb(0xff0000ff));
  EXPECT_EQ(ArgbFromText(QStringLiteral("-16776961")), QRgb(0xff0000ff));  // signed reading
  EXPECT_EQ(ArgbFromText(QStringLiteral("&H80FF0000")), QRgb(0x80ff0000));
  EXPECT_EQ(ArgbFromText(QStringLiteral("&H80FF0000&")), QRgb(0x80ff0000));
  EXPECT_EQ(ArgbFromText(QStringLiteral(" 0x00ffffff ")), QRgb(0x00ffffff));
  for (const char* bad : {"", "red", "4294967296", "&H1FF0000FF", "-2147483649"}) {
    EXPECT_FALSE(ArgbFromText(QString::fromLatin1(bad)).has_value()) << bad;
  }
}

// A new brush has no solid fill. Setting one makes the gradient style kSolidFill. Unparsable text
// returns false and keeps the earlier colour. RemoveFill leaves kind None and a Qt::NoBrush
// handle.
TEST(Brush, SolidFillAttributesRoundTrip) {
  clsGDIbrush b;
  EXPECT_FALSE(b.GetSolidFillAttributes().has_value());
  b.SetSolidFillAttributes(0x336699, 40);
  const auto a = b.GetSolidFillAttributes();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->color, 0x336699);
  EXPECT_EQ(a->opacity, 40);
  EXPECT_EQ(b.GradientStyle(), kSolidFill);
  EXPECT_FALSE(b.SetSolidFillAttributes(QStringLiteral("x")));
  EXPECT_EQ(b.GetSolidFillAttributes()->color, 0x336699);  // unchanged by a bad text
  b.RemoveFill();
  EXPECT_EQ(b.Kind(), FillKind::None);
  EXPECT_EQ(b.FillHandle().style(), Qt::NoBrush);
}

// Each case is stored into a fresh brush. Widths below 1 become 0. Dash style 4 and cap 3 are
// kept, while dash 5, cap 4 and -1 for either are stored as 0.
TEST(Brush, OutlineValuesAreClampedWhenStored) {
  struct Case {
    double width;
    int dash, cap;
    double storedWidth;
    int storedDash, storedCap;
  } cases[] = {
      {0.5, 1, 2, 0, 1, 2},   // below 1 stores 0
      {1.0, 4, 3, 1, 4, 3},
      {2.5, 5, 4, 2.5, 0, 0}, // out-of-range dash style and cap become 0
      {3, -1, -1, 3, 0, 0},
  };
  for (const Case& c : cases) {
    clsGDIbrush b;
    b.SetOutlineAttributes(0x0000ff, 100, c.width, c.dash, c.cap);
    const auto o = b.GetOutlineAttributes();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->thickness, c.storedWidth);
    EXPECT_EQ(o->dashStyle, c.storedDash);
    EXPECT_EQ(o->dashCap, c.storedCap);
    EXPECT_EQ(o->color.color, 0x0000ff);
  }
  // The pen handle turns dash style 1 into Qt::DashLine and cap 2 into Qt::RoundCap. Removing the
  // outline gives Qt::NoPen and clears the stored attributes.
  clsGDIbrush b;
  b.SetOutlineAttributes(0, 100, 2, 1, 2);
  EXPECT_EQ(b.OutlineHandle().style(), Qt::DashLine);
  EXPECT_EQ(b.OutlineHandle().capStyle(), Qt::RoundCap);
  b.RemoveOutline();
  EXPECT_EQ(b.OutlineHandle().style(), Qt::NoPen);
  EXPECT_FALSE(b.GetOutlineAttributes());
}

// The text overload copies colour 1 into an empty colour 2. Setting gradient colours selects the
// horizontal style. Style 7 is ignored and the vertical style stays. kSolidFill switches the kind
// to Solid.
TEST(Brush, GradientColoursAndStyles) {
  clsGDIbrush b;
  ASSERT_TRUE(b.SetGradientAttributes(QStringLiteral("&HFFFF0000"), QString()));
  EXPECT_EQ(b.Color2(), b.Color1());  // a missing colour 2 takes colour 1
  EXPECT_EQ(b.GradientStyle(), kGradientHorizontal);
  b.SetGradientAttributes(0x0000ff, 100, 0xff0000, 50);
  const auto g = b.GetGradientAttributes();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->primary.color, 0x0000ff);
  EXPECT_EQ(g->gradient.opacity, 50);
  b.SetGradientStyle(kGradientVertical);
  EXPECT_EQ(b.GradientStyle(), kGradientVertical);
  b.SetGradientStyle(7);  // not a style
  EXPECT_EQ(b.GradientStyle(), kGradientVertical);
  b.SetGradientStyle(kSolidFill);
  EXPECT_EQ(b.Kind(), FillKind::Solid);
}

// The box covers x 40..89 and y 10..49, so the far probes sit at 89 and 49. The thresholds leave
// room for the blending at a gradient's ends. The probe at (20, 30) lies left of the box.
TEST(BrushPaint, LinearGradientsFitThePathBounds) {
  // Red to blue over a box at x 40..90, y 10..50: each style runs from its
  // start corner of the box, whatever the box's position.
  struct Case {
    int style;
    QPoint red, blue;
  } cases[] = {
      {kGradientHorizontal, {40, 30}, {89, 30}},
      {kGradientVertical, {65, 10}, {65, 49}},
      {kGradientForwardDiagonal, {40, 10}, {89, 49}},
      {kGradientBackwardDiagonal, {89, 10}, {40, 49}},
  };
  for (const Case& c : cases) {
    clsGDIbrush b;
    b.SetGradientAttributes(0x0000ff, 100, 0xff0000, 100);
    b.SetGradientStyle(c.style);
    const QImage out = paint(b, rectPath(40, 10, 50, 40));
    EXPECT_GT(qRed(out.pixel(c.red)), 235) << c.style;
    EXPECT_LT(qBlue(out.pixel(c.red)), 20) << c.style;
    EXPECT_GT(qBlue(out.pixel(c.blue)), 235) << c.style;
    EXPECT_LT(qRed(out.pixel(c.blue)), 20) << c.style;
    EXPECT_EQ(qAlpha(out.pixel(20, 30)), 0) << "outside the path";
  }
}

// For the path style, colour 1 (white) is at the box centre (50, 30) and colour 2 (black) is at
// its corners. Along the centre row, brightness falls towards the edge, so x 30 is lighter than x
// 12.
TEST(BrushPaint, PathGradientRunsFromCentreToTheBoxCorners) {
  clsGDIbrush b;
  b.SetGradientAttributes(0xffffff, 100, 0x000000, 100);
  b.SetGradientStyle(kGradientPath);
  const QImage out = paint(b, rectPath(10, 10, 80, 40));
  EXPECT_GT(qRed(out.pixel(50, 30)), 245);   // centre: colour 1
  EXPECT_LT(qRed(out.pixel(10, 10)), 15);    // corner: colour 2
  EXPECT_LT(qRed(out.pixel(89, 49)), 15);
  EXPECT_GT(qRed(out.pixel(30, 30)), qRed(out.pixel(12, 30)));
}

// A style equal to kHatchStyleCount is refused, so styles run below it. Style 0 draws horizontal
// red lines on white. Every pixel of column 20 is opaque because the background fills the gaps.
// Over the 40 rows, more than 2 are red and more than 20 are white.
TEST(BrushPaint, HatchHasItsBackgroundAndLines) {
  clsGDIbrush b;
  EXPECT_FALSE(b.SetHatchBrushAttributes(kHatchStyleCount, 0, 100, 0xffffff, 100));
  ASSERT_TRUE(b.SetHatchBrushAttributes(0, 0x0000ff, 100, 0xffffff, 100));  // horizontal lines
  const auto h = b.GetHatchBrushAttributes();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->fore.color, 0x0000ff);
  EXPECT_EQ(h->back.color, 0xffffff);
  const QImage out = paint(b, rectPath(0, 0, 40, 40));
  int red = 0, white = 0;
  for (int y = 0; y < 40; ++y) {
    const QRgb p = out.pixel(20, y);
    EXPECT_EQ(qAlpha(p), 255);
    if (p == qRgb(255, 0, 0)) ++red;
    if (p == qRgb(255, 255, 255)) ++white;
  }
  EXPECT_GT(red, 2);
  EXPECT_GT(white, 20);
  // Horizontal lines: a row is all one colour.
  for (int y = 0; y < 40; ++y) EXPECT_EQ(out.pixel(3, y), out.pixel(30, y)) << y;
}

// The texture is 2 x 1 pixels. Tiling repeats it, so x 2 is red again. FlipX mirrors every second
// copy, so x 2 is green and x 3 is red. Clamp leaves pixels beyond the picture at 0, which is
// transparent. A null image and wrap mode 5 are refused.
TEST(BrushPaint, TextureWrapModes) {
  // A 2 x 1 texture: red then green.
  QImage texture(2, 1, QImage::Format_ARGB32);
  texture.setPixel(0, 0, qRgb(255, 0, 0));
  texture.setPixel(1, 0, qRgb(0, 255, 0));
  clsGDIbrush b;
  EXPECT_FALSE(b.SetTextureBrush(QImage(), kWrapTile));
  EXPECT_FALSE(b.SetTextureBrush(texture, 5));
  struct Case {
    int wrap;
    QRgb atX2, atX3;
  } cases[] = {
      {kWrapTile, qRgb(255, 0, 0), qRgb(0, 255, 0)},
      {kWrapTileFlipX, qRgb(0, 255, 0), qRgb(255, 0, 0)},  // the mirror image follows
      {kWrapClamp, 0, 0},                                   // nothing beyond the picture
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(b.SetTextureBrush(texture, c.wrap));
    const QImage out = paint(b, rectPath(0, 0, 8, 4), 8, 4);
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 0, 0)) << c.wrap;
    EXPECT_EQ(out.pixel(2, 0), c.atX2) << c.wrap;
    EXPECT_EQ(out.pixel(3, 0), c.atX3) << c.wrap;
  }
  // GetTextureBrush returns the stored picture and writes the current wrap mode, the last one set
  // (clamp), through the pointer.
  int wrap = -1;
  EXPECT_EQ(b.GetTextureBrush(&wrap).size(), QSize(2, 1));
  EXPECT_EQ(wrap, kWrapClamp);
}

// The offset moves only the blue brush, to 13..22, while red stays at 10..19. Blue is painted
// second, so it covers red where they overlap, and red shows only up to 12.
TEST(BrushPaint, OffsetShiftsOnlyItsOwnLayer) {
  const QPainterPath square = rectPath(10, 10, 10, 10);
  clsGDIbrush below, above;
  below.SetSolidFillAttributes(0x0000ff, 100);  // red, in place
  above.SetSolidFillAttributes(0xff0000, 100);  // blue, shifted by (3, 3)
  above.SetOffsets(3, 3);
  QImage out = transparentCanvas(40, 40);
  {
    QPainter painter(&out);
    below.Paint(painter, square);
    above.Paint(painter, square);
  }
  EXPECT_EQ(out.pixel(10, 10), qRgb(255, 0, 0));  // only the red layer reaches here
  EXPECT_EQ(out.pixel(12, 12), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(13, 13), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(22, 22), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(out.pixel(23, 23)), 0);
  EXPECT_EQ(qAlpha(out.pixel(9, 9)), 0);
}

// The 4-pixel pen is centred on the edge at x 20 and covers x 18..21. So 19 and 21 are black, and
// 21 lies on top of the fill. Pixel 17 stays empty and the centre stays white.
TEST(BrushPaint, OutlineAroundTheFill) {
  clsGDIbrush b;
  b.SetSolidFillAttributes(0xffffff, 100);
  b.SetOutlineAttributes(qint64(0x000000), 100, 4);
  const QImage out = paint(b, rectPath(20, 20, 20, 20));
  EXPECT_EQ(out.pixel(30, 30), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(19, 30), qRgb(0, 0, 0));  // the pen straddles the edge
  EXPECT_EQ(out.pixel(21, 30), qRgb(0, 0, 0));
  EXPECT_EQ(qAlpha(out.pixel(17, 30)), 0);
}
