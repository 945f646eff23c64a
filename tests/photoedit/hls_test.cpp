// The picker's HLS model: hue in unwrapped sextants, components rounded
// halves to even, and every colour surviving the round trip.
#include "photoedit/hls.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vtl::photoedit;

TEST(Hls, RgbToHlsExamples) {
  struct Case {
    int r, g, b;
    double hue, saturation, lightness;
  } cases[] = {
      {255, 0, 0, 0, 1, 0.5},              // red
      {255, 0, 255, -1, 1, 0.5},           // magenta: the hue is not wrapped to 5
      {128, 128, 128, 0, 0, 128 / 255.0},  // grey: no hue, no saturation
      {255, 255, 0, 1, 1, 0.5},
      {0, 255, 0, 2, 1, 0.5},
      {0, 255, 255, 3, 1, 0.5},
      {0, 0, 255, 4, 1, 0.5},
      {0, 0, 0, 0, 0, 0},
      {255, 255, 255, 0, 0, 1},
      {255, 128, 128, 0, 1, 383 / 510.0},  // light: S over 2 - max - min
      {64, 0, 32, -0.5, 1, 32 / 255.0},    // dark: S over max + min
  };
  for (const Case& c : cases) {
    const Hls hls = RgbToHls(c.r, c.g, c.b);
    EXPECT_NEAR(hls.hue, c.hue, 1e-12) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(hls.saturation, c.saturation, 1e-12) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(hls.lightness, c.lightness, 1e-12) << c.r << "," << c.g << "," << c.b;
  }
  EXPECT_NEAR(RgbToHls(128, 128, 128).lightness, 0.502, 0.0005);
}

TEST(Hls, HlsToRgbBySextant) {
  struct Case {
    double hue, saturation, lightness;
    QRgb rgb;
  } cases[] = {
      {5, 1, 0.5, qRgb(255, 0, 255)},    // both ends of the hue are magenta
      {-1, 1, 0.5, qRgb(255, 0, 255)},
      {0, 1, 0.5, qRgb(255, 0, 0)},
      {1, 1, 0.5, qRgb(255, 255, 0)},
      {2, 1, 0.5, qRgb(0, 255, 0)},
      {3, 1, 0.5, qRgb(0, 255, 255)},
      {4, 1, 0.5, qRgb(0, 0, 255)},
      {-0.5, 1, 0.5, qRgb(255, 0, 128)},  // 127.5 rounds to the even 128
      {2.5, 1, 0.25, qRgb(0, 128, 64)},   // m2 = 0.5: 127.5 -> 128, 63.75 -> 64
      {0, 0, 0.75, qRgb(191, 191, 191)},  // no saturation: grey of L
      {3, 0.5, 0.75, qRgb(159, 223, 223)},  // light: m1 = L - (1 - L) S
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HlsToRgb(c.hue, c.saturation, c.lightness), c.rgb)
        << c.hue << "," << c.saturation << "," << c.lightness;
  }
}

TEST(Hls, ComponentsRoundHalvesToEven) {
  // A grey of lightness (k + 0.5) / 255 lies exactly between two bytes.
  struct Case {
    double halfway;
    int rounded;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {254.5, 254}};
  for (const Case& c : cases) {
    EXPECT_EQ(qRed(HlsToRgb(0, 0, c.halfway / 255)), c.rounded) << c.halfway;
  }
}

TEST(Hls, EveryColourSurvivesTheRoundTrip) {
  int worst = 0;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const QRgb back = HlsToRgb(RgbToHls(r, g, b));
        const int off = std::max({std::abs(qRed(back) - r), std::abs(qGreen(back) - g),
                                  std::abs(qBlue(back) - b)});
        worst = std::max(worst, off);
      }
    }
  }
  EXPECT_LE(worst, 1);
}
