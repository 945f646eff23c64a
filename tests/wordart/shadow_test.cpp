// Dialog shadow strips: placement, the integer fall-off of the alphas, the
// premultiplied colour and the cleared outer corner.
#include "wordart/shadow.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;

TEST(Shadow, StripsSitRightAndBelowTheForm) {
  const ShadowStrips s = ComputeShadowStrips(QRect(100, 50, 40, 30), 7, qRgb(0, 0, 0), false);
  EXPECT_EQ(s.rightRect, QRect(140, 57, 7, 30));
  EXPECT_EQ(s.bottomRect, QRect(107, 80, 33, 7));
  EXPECT_EQ(s.right.pixels.size(), 7 * 30 * 4);
  EXPECT_EQ(s.bottom.pixels.size(), 33 * 7 * 4);
}

TEST(Shadow, RightStripAlphas) {
  // D = 4, H = 10; rows counted from the bottom as stored.
  const ShadowStrips s = ComputeShadowStrips(QRect(0, 0, 20, 10), 4, qRgb(0, 0, 0), false);
  struct Case {
    int x, row, alpha;
  } cases[] = {
      {0, 5, 255},              // middle rows at full strength next to the form
      {1, 5, 255 * 3 / 4},      // 191
      {3, 5, 255 / 4},          // 63
      {0, 0, 0},                // first row: strength 0
      {0, 1, 63},               // 1 x 255 / 4
      {1, 2, 127 * 3 / 4},      // strength 127, times 3 / 4 = 95
      {0, 9, 63},               // last row: (10 - 9) x 255 / 4
      {0, 6, 255},              // (10 - 6) x 255 / 4 = 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.right.alphaAt(c.x, c.row), c.alpha) << c.x << "," << c.row;
  }
}

TEST(Shadow, BottomStripFadesAwayFromTheForm) {
  const ShadowStrips s = ComputeShadowStrips(QRect(0, 0, 20, 10), 4, qRgb(0, 0, 0), false);
  // Top row (row 3 from the bottom) lies against the form.
  EXPECT_EQ(s.bottom.alphaAt(10, 3), 255 * 3 / 4);
  EXPECT_EQ(s.bottom.alphaAt(10, 0), 0);
  EXPECT_EQ(s.bottom.alphaAt(1, 3), (255 / 4) * 3 / 4);  // first columns fade in
  EXPECT_EQ(s.bottom.alphaAt(0, 3), 0);
}

TEST(Shadow, ColourIsPremultipliedWithIntegerDivisions) {
  const ShadowStrips s = ComputeShadowStrips(QRect(0, 0, 20, 10), 4, qRgb(200, 100, 51), false);
  const auto* p = reinterpret_cast<const quint8*>(s.right.pixels.constData()) + (5 * 4 + 1) * 4;
  // alpha 191: blue 51 x 191 / 255 = 38, green 74, red 149.
  EXPECT_EQ(p[0], 38);
  EXPECT_EQ(p[1], 74);
  EXPECT_EQ(p[2], 149);
  EXPECT_EQ(p[3], 191);
  const QImage image = s.right.toImage();
  // Row 5 from the bottom is row 4 of the top-down picture.
  EXPECT_EQ(reinterpret_cast<const QRgb*>(image.constScanLine(4))[1], qRgba(149, 74, 38, 191));
}

TEST(Shadow, OuterTopCornerIsCleared) {
  const QRect form(0, 0, 40, 30);
  const ShadowStrips plain = ComputeShadowStrips(form, 7, qRgb(0, 0, 0), false);
  const ShadowStrips clipped = ComputeShadowStrips(form, 7, qRgb(0, 0, 0), true);
  const int cleared[] = {5, 3, 2, 1, 1, 0};
  int changed = 0;
  for (int i = 0; i < 6; ++i) {
    const int row = 30 - 1 - i;  // the top row first
    for (int x = 0; x < 7; ++x) {
      const bool outer = x >= 7 - cleared[i];
      if (outer) {
        EXPECT_EQ(clipped.right.alphaAt(x, row), 0) << x << "," << row;
        if (plain.right.alphaAt(x, row) != 0) ++changed;
      } else {
        EXPECT_EQ(clipped.right.alphaAt(x, row), plain.right.alphaAt(x, row)) << x << "," << row;
      }
    }
  }
  EXPECT_GT(changed, 6);
  EXPECT_EQ(clipped.bottom.pixels, plain.bottom.pixels);
}

TEST(Shadow, DegenerateSizesGiveNoStripInsteadOfDividingByZero) {
  EXPECT_TRUE(ComputeShadowStrips(QRect(0, 0, 40, 30), 0, 0, true).right.isEmpty());
  EXPECT_TRUE(ComputeShadowStrips(QRect(0, 0, 40, 30), -3, 0, false).bottom.isEmpty());
  const ShadowStrips narrow = ComputeShadowStrips(QRect(0, 0, 5, 3), 7, 0, true);
  EXPECT_TRUE(narrow.bottom.isEmpty());  // W - D < 1
  EXPECT_EQ(narrow.right.height, 3);     // the corner rule stays inside the strip
}

TEST(Shadow, ObjectDefaultsAndColour) {
  clsShadow shadow;
  EXPECT_EQ(shadow.Depth, 7);
  EXPECT_EQ(shadow.Transparency, 140);
  shadow.Color = 0x0000ff;  // red
  EXPECT_EQ(shadow.Strips(QRect(0, 0, 20, 20)).right.toImage().pixel(0, 10), qRgb(255, 0, 0));
  shadow.Color = -2147483633;  // a system colour
  const auto strips = shadow.Strips(QRect(0, 0, 20, 20), false, [](qint64) { return qRgb(0, 255, 0); });
  EXPECT_EQ(strips.right.toImage().pixel(0, 10), qRgb(0, 255, 0));
}
