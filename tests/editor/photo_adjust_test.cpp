/*
 * Tests the photo adjustments. Quarter turns, mirroring and flipping are checked through the
 * colours of a test picture's four quarters; arbitrary angles are rounded to whole quarter turns.
 * Automatic colour levels stretch each channel on its own, with a clip at each end. The skin-tone
 * curve keeps fixed points and is applied to every channel. All pictures are built in memory, so
 * each expected value follows from the input pixels.
 */
#include "editor/photo_adjust.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

using namespace vtl::editor;
using vtl::test::FrameFixture;
using vtl::test::quarterColours;

TEST(PhotoAdjust, TurnsMirrorsAndFlips) {
  const QImage picture = FrameFixture::quarters(QSize(40, 20));
  // The four letters give the quarters in the order top-left, top-right, bottom-left,
  // bottom-right.
  ASSERT_EQ(quarterColours(picture), "RGBW");
  struct Case { int degrees; const char* quarters; QSize size; };
  // Positive angles turn to the left; 450 and -270 act like 90, and an odd number of quarter turns
  // swaps width and height.
  const Case turns[] = {
      {0, "RGBW", {40, 20}},   {90, "GWRB", {20, 40}},  // left: the right side comes to the top
      {-90, "BRWG", {20, 40}}, {270, "BRWG", {20, 40}}, {-270, "GWRB", {20, 40}},
      {180, "WBGR", {40, 20}}, {360, "RGBW", {40, 20}}, {450, "GWRB", {20, 40}},
  };
  for (const Case& c : turns) {
    const QImage turned = RotatePhoto(picture, c.degrees);
    EXPECT_EQ(turned.size(), c.size) << c.degrees;
    EXPECT_EQ(quarterColours(turned), c.quarters) << c.degrees;
  }
  // Mirroring swaps left and right (RG over BW becomes GR over WB); flipping swaps top and bottom.
  EXPECT_EQ(quarterColours(MirrorPhoto(picture)), "GRWB");
  EXPECT_EQ(quarterColours(FlipPhoto(picture)), "BWRG");
}

TEST(PhotoAdjust, AnglesBetweenQuarterTurnsGoToTheNearestOne) {
  struct Case { int degrees, quarters; };
  // Exact halves go to the even count: 45 is 0.5 turns and gives 0, 135 (1.5) gives 2, 225 (2.5)
  // gives 2 and 315 (3.5) rounds to 4, which is 0. Negative angles are brought into 0..3, so -90
  // gives 3.
  const Case cases[] = {{0, 0}, {44, 0}, {45, 0}, {46, 1}, {135, 2}, {-90, 3}, {-45, 0},
                        {-135, 2}, {225, 2}, {315, 0}, {720, 0}, {-360, 0}};
  for (const Case& c : cases) EXPECT_EQ(QuarterTurns(c.degrees), c.quarters) << c.degrees;
}

namespace {

// Builds a one-row picture from runs of equal grey values, in the order given; its width is the
// sum of the counts.
QImage greyPicture(const std::vector<std::pair<int, int>>& valueCounts) {
  int total = 0;
  for (const auto& [value, count] : valueCounts) total += count;
  QImage picture(total, 1, QImage::Format_RGB32);
  int x = 0;
  for (const auto& [value, count] : valueCounts) {
    for (int i = 0; i < count; ++i) picture.setPixel(x++, 0, qRgb(value, value, value));
  }
  return picture;
}

}  // namespace

TEST(PhotoAdjust, ColourLevelsStretchALowContrastPictureToTheFullRange) {
  // Each channel has its own range: red 100..150, green 60..90, blue 200..210.
  QImage picture(256, 8, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Integer division puts x = 0 at the low end of each range and x = 255 at the high end, for
      // example red 100 + 255 * 50 / 255 = 150.
      picture.setPixel(x, y, qRgb(100 + x * 50 / 255, 60 + x * 30 / 255, 200 + x * 10 / 255));
    }
  }
  const QImage out = AutoColourLevels(picture);
  for (int channel = 0; channel < 3; ++channel) {
    auto value = [&](int x) {
      const QRgb p = out.pixel(x, 0);
      return channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
    };
    EXPECT_EQ(value(0), 0) << channel;
    EXPECT_EQ(value(255), 255) << channel;
    // ASSERT stops at the first fall, instead of reporting up to 255 failures.
    for (int x = 1; x < 256; ++x) ASSERT_GE(value(x), value(x - 1)) << channel << " at " << x;
  }
}

TEST(PhotoAdjust, ColourLevelsClipHalfAPercentAtEachEnd) {
  // 1000 pixels: a few outliers at 0 and 255 around values 100..150.
  auto stretchedLowAndHigh = [](int outliers, int blackClip) {
    // With 3 outliers at each end, rest is 994, split into 497 pixels at 100 and 497 at 150.
    const int rest = 1000 - 2 * outliers;
    const QImage picture = greyPicture({{0, outliers}, {100, rest / 2}, {150, rest - rest / 2},
                                        {255, outliers}});
    const ChannelTables tables = AutoColourLevelTables(picture, blackClip, blackClip);
    // Returns where grey values 100 and 150 land in the first channel's table; the picture is
    // grey, so every channel sees the same values.
    return std::pair<int, int>(tables[0][100], tables[0][150]);
  };
  // 3 of 1000 (0.3 %) lie within the clip of 0.5 %: 100..150 becomes 0..255.
  EXPECT_EQ(stretchedLowAndHigh(3, kAutoLevelsBlackClip), std::make_pair(0, 255));
  // 6 of 1000 (0.6 %) are more than the clip: the outliers keep the range.
  EXPECT_EQ(stretchedLowAndHigh(6, kAutoLevelsBlackClip), std::make_pair(100, 150));
  // Without a clip the outliers count.
  EXPECT_EQ(stretchedLowAndHigh(3, 0), std::make_pair(100, 150));
}

TEST(PhotoAdjust, ColourLevelsLeaveAFlatChannelAlone) {
  const QImage flat = greyPicture({{128, 50}});
  // With only one value the channel has no range to stretch, so it keeps its value.
  EXPECT_EQ(AutoColourLevels(flat).pixel(10, 0), qRgb(128, 128, 128));
  // A null image gives back a null image.
  EXPECT_TRUE(AutoColourLevels(QImage()).isNull());
}

TEST(PhotoAdjust, SkinCurveKeepsItsFixedPointsAndNeverFalls) {
  const auto curve = SkinToneCurve();
  EXPECT_EQ(curve[0], 0);
  EXPECT_EQ(curve[kSkinCurveAt], kSkinCurveLift);
  EXPECT_EQ(curve[255], 255);
  int largestStep = 0;
  for (int v = 1; v < 256; ++v) {
    ASSERT_GE(curve[v], curve[v - 1]) << v;
    ASSERT_GE(curve[v], v) << v;  // it lifts, never darkens
    largestStep = std::max(largestStep, curve[v] - curve[v - 1]);
  }
  EXPECT_LE(largestStep, 2);  // smooth: no jumps
  // Other parameters: a steep curve stays monotone; a point outside the
  // range gives the identity.
  const auto steep = SkinToneCurve(250, 20);
  for (int v = 1; v < 256; ++v) ASSERT_GE(steep[v], steep[v - 1]) << v;
  EXPECT_EQ(steep[20], 250);
  // A point at 0 is the case the comment above calls outside the range: the curve is the identity.
  const auto identity = SkinToneCurve(130, 0);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(identity[v], v);
}

TEST(PhotoAdjust, SkinToneIsAppliedAlikeToEveryChannelAndKeepsAlpha) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(100, 0, 255, 77));
  picture.setPixel(1, 0, qRgba(50, 100, 200, 255));
  const auto curve = SkinToneCurve();
  const QImage out = ApplySkinTone(picture);
  // The same curve maps 100 to 130 in red and leaves 0 and 255 unchanged, and alpha 77 is kept.
  EXPECT_EQ(out.pixel(0, 0), qRgba(130, 0, 255, 77));
  // Green 100 becomes 130 just like red in the first pixel, showing one curve serves every
  // channel.
  EXPECT_EQ(out.pixel(1, 0), qRgba(curve[50], 130, curve[200], 255));
}
