// How a tool runs: sizes at a zoom, stopping, picture formats, the sliders'
// texts and ranges.
#include "photoedit/effects/effect_tools.h"
#include "photoedit/effects/effect_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vtl::photoedit {
namespace {

using test::EffectTestPhoto;
using test::MeanDifference;
using test::SamePixels;

// All twelve tools in strip order. The captions test maps index i to the i-th caption, and index
// 12 is one past the end.
constexpr EffectTool kAllTools[] = {
    EffectTool::BlackWhite,    EffectTool::OldPhoto,      EffectTool::FilmGrain,
    EffectTool::StudioStyle,   EffectTool::SlideFilm,     EffectTool::OilPainting,
    EffectTool::ColourOverlay, EffectTool::Sketch,        EffectTool::Impressionist,
    EffectTool::Beautify,      EffectTool::BasicAdjustment, EffectTool::SoftFocus};

// A size set in the preview of a half-size copy and the same size applied
// with the view's zoom of 0.5 on the full picture look alike once brought to
// one scale, and clearly unlike the size applied without the zoom.
TEST(SizeAtZoom, PreviewOnAHalfCopyMatchesTheFullPictureAtZoomHalf) {
  // The tools whose slider sets a size, each paired with that slider's index.
  const struct {
    EffectTool tool;
    int slider;
  } sized[] = {{EffectTool::OilPainting, kSliderOilPainting}, {EffectTool::SoftFocus, kSliderSoftFocus}};
  const QImage full = EffectTestPhoto(480, 320);
  // A half-size copy, as a preview would show it. The same smooth scaling later brings the
  // full-size results down to this size.
  const QImage half = full.scaled(full.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (const auto& [tool, slider] : sized) {
    SCOPED_TRACE(EffectToolCaption(tool).toStdString());
    EffectSettings settings = DefaultEffectSettings();
    settings.slider[slider] = 5;
    QImage preview = half;
    // Preview: size 5 on the half copy at zoom 1.
    ASSERT_EQ(ApplyEffect(preview, tool, settings, 1.0), EffectOutcome::Done);
    QImage applied = full;
    // Full picture at zoom 0.5: the size becomes 5 / 0.5 = 10 pixels, which matches 5 on the half
    // copy.
    ASSERT_EQ(ApplyEffect(applied, tool, settings, 0.5), EffectOutcome::Done);
    QImage unzoomed = full;
    // Full picture at size 5 with no zoom: relative to the picture, the effect is half as large as
    // in the preview.
    ASSERT_EQ(ApplyEffect(unzoomed, tool, settings, 1.0), EffectOutcome::Done);
    const auto toHalf = [&](const QImage& p) {
      return p.scaled(half.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const double zoomed = MeanDifference(preview, toHalf(applied));
    const double plain = MeanDifference(preview, toHalf(unzoomed));
    // The mean channel difference must be under 4 levels and at least 30% smaller than without the
    // zoom.
    EXPECT_LT(zoomed, 4.0);
    EXPECT_LT(zoomed, plain * 0.7);
  }
}

// The size is divided by the zoom, rounded half to even and kept at least 1. A zoom of zero or
// below counts as 1, and the result is capped: 20 at a zoom of 1e-9 gives 400.
TEST(SizeAtZoom, DividesByTheZoomAndRounds) {
  EXPECT_EQ(EffectSizeAtZoom(5, 0.5), 10);
  EXPECT_EQ(EffectSizeAtZoom(5, 1.0), 5);
  EXPECT_EQ(EffectSizeAtZoom(5, 2.0), 2);   // 2.5 to the even neighbour
  EXPECT_EQ(EffectSizeAtZoom(7, 2.0), 4);   // 3.5 likewise
  EXPECT_EQ(EffectSizeAtZoom(1, 4.0), 1);   // never below one pixel
  EXPECT_EQ(EffectSizeAtZoom(5, 0.0), 5);   // no zoom counts as 1
  EXPECT_EQ(EffectSizeAtZoom(5, -1.0), 5);
  EXPECT_EQ(EffectSizeAtZoom(20, 1e-9), 400);  // a tiny zoom is capped
}

// A picture tall enough for many bands (a band is about a quarter of a megapixel).
const QImage& BandedPhoto() {
  // Built once. 1000 x 4000 is four megapixels, about sixteen bands by the estimate above.
  static const QImage photo = EffectTestPhoto(1000, 4000);
  return photo;
}

TEST(Stop, AStopAfterTheFirstBandLeavesThePictureAsItWas) {
  const QImage original = BandedPhoto();
  for (EffectTool tool : kAllTools) {
    SCOPED_TRACE(EffectToolCaption(tool).toStdString());
    QImage picture = original;
    EffectSettings settings = DefaultEffectSettings();
    settings.slider[kSliderBrightness] = 20;  // so that every tool changes something
    int calls = 0;
    // The callback gets a percent and returns whether to go on; returning false on its first call
    // asks for a stop.
    const auto outcome = ApplyEffect(picture, tool, settings, 1.0, [&](int) {
      ++calls;
      return false;
    });
    EXPECT_EQ(outcome, EffectOutcome::Stopped);
    // Asked once, after the first band of the calling thread, and not again.
    EXPECT_EQ(calls, 1);
    // Although one band was already processed, the picture must come back unchanged.
    EXPECT_TRUE(SamePixels(picture, original));
  }
}

TEST(Stop, AStopLaterInTheRunLeavesThePictureAsItWasAndProgressOnlyGrows) {
  const QImage original = BandedPhoto();
  QImage picture = original;
  std::vector<int> percents;
  const auto outcome = ApplyEffect(picture, EffectTool::OilPainting, DefaultEffectSettings(), 1.0,
                                   [&](int percent) {
                                     percents.push_back(percent);
                                     // Returns true on the first two calls and false on the third.
                                     return percents.size() < 3;
                                   });
  EXPECT_EQ(outcome, EffectOutcome::Stopped);
  // Not asked again once told to stop.
  ASSERT_EQ(percents.size(), 3u);
  // Percents never go back, and the third report shows more progress than the first.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_GT(percents.back(), percents.front());
  EXPECT_TRUE(SamePixels(picture, original));
}

TEST(Progress, ARunThatGoesOnReportsGrowingPercentsAndFinishes) {
  QImage picture = BandedPhoto();
  std::vector<int> percents;
  const auto outcome = ApplyEffect(picture, EffectTool::Sketch, DefaultEffectSettings(), 1.0,
                                   [&](int percent) {
                                     percents.push_back(percent);
                                     return true;
                                   });
  EXPECT_EQ(outcome, EffectOutcome::Done);
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  // Percents stay within 0 to 100.
  EXPECT_GE(percents.front(), 0);
  EXPECT_LE(percents.back(), 100);
  // A run that goes to the end does change the picture.
  EXPECT_FALSE(SamePixels(picture, BandedPhoto()));
}

TEST(Formats, AlphaIsKeptAndOtherFormatsComeBackIn32Bits) {
  QImage withAlpha = EffectTestPhoto().convertToFormat(QImage::Format_ARGB32);
  // Row 5 is partly transparent; the rest of the converted photo stays opaque.
  for (int x = 0; x < withAlpha.width(); ++x) withAlpha.setPixel(x, 5, qRgba(10, 200, 30, 77));
  const QImage rgb888 = EffectTestPhoto().convertToFormat(QImage::Format_RGB888);
  for (EffectTool tool : kAllTools) {
    SCOPED_TRACE(EffectToolCaption(tool).toStdString());
    QImage picture = withAlpha;
    ASSERT_EQ(ApplyEffect(picture, tool, DefaultEffectSettings()), EffectOutcome::Done);
    ASSERT_EQ(picture.format(), QImage::Format_ARGB32);
    // Alpha passes through every effect unchanged: 77 on row 5 and 255 elsewhere.
    EXPECT_EQ(qAlpha(picture.pixel(3, 5)), 77);
    EXPECT_EQ(qAlpha(picture.pixel(3, 40)), 255);
    QImage other = rgb888;
    // RGB888 input comes back as RGB32 of the same size.
    ASSERT_EQ(ApplyEffect(other, tool, DefaultEffectSettings()), EffectOutcome::Done);
    EXPECT_EQ(other.format(), QImage::Format_RGB32);
    EXPECT_EQ(other.size(), rgb888.size());
  }
  QImage none;
  // A null picture changes nothing and still reports Done.
  EXPECT_EQ(ApplyEffect(none, EffectTool::Sketch, DefaultEffectSettings()), EffectOutcome::Done);
  EXPECT_TRUE(none.isNull());
}

TEST(Sliders, ValuesOutsideTheRangeAreTakenToItsEnds) {
  const QImage photo = EffectTestPhoto();
  EffectSettings over = DefaultEffectSettings();
  // 900 and -3 must give the same pixels as the range ends 100 and 1, so out-of-range values are
  // clamped.
  over.slider[kSliderOldPhoto] = 900;
  over.slider[kSliderOilPainting] = -3;
  EffectSettings ends = DefaultEffectSettings();
  ends.slider[kSliderOldPhoto] = 100;
  ends.slider[kSliderOilPainting] = 1;
  for (EffectTool tool : {EffectTool::OldPhoto, EffectTool::OilPainting}) {
    QImage a = photo, b = photo;
    ApplyEffect(a, tool, over);
    ApplyEffect(b, tool, ends);
    EXPECT_TRUE(SamePixels(a, b)) << EffectToolCaption(tool).toStdString();
  }
}

TEST(Sliders, RangesCaptionsAndValueTexts) {
  // Each slider must have a non-empty range, an initial value inside it and a caption, and
  // DefaultEffectSettings must start at that initial value.
  for (int i = 0; i < kEffectSliderCount; ++i) {
    const SliderRange r = EffectSliderRange(i);
    EXPECT_LT(r.minimum, r.maximum) << i;
    EXPECT_TRUE(r.minimum <= r.initial && r.initial <= r.maximum) << i;
    EXPECT_FALSE(EffectSliderCaption(i).isEmpty()) << i;
    EXPECT_EQ(DefaultEffectSettings().slider[i], r.initial) << i;
  }
  EXPECT_EQ(EffectSliderRange(15).maximum, 0);
  EXPECT_EQ(EffectSliderCaption(kSliderBrightness), QStringLiteral("亮度"));
  EXPECT_EQ(EffectSliderCaption(kSliderWhiteBalance), QStringLiteral("白平衡"));
  EXPECT_EQ(EffectSliderCaption(kSliderOldPhoto), QStringLiteral("程度"));
  EXPECT_EQ(EffectSliderValueText(kSliderBrightness, -50), QStringLiteral("-50%"));
  EXPECT_EQ(EffectSliderValueText(kSliderOilPainting, 5), QStringLiteral("25%"));
  EXPECT_EQ(EffectSliderValueText(kSliderOldPhoto, 100), QStringLiteral("100%"));
  // Every slider belongs to exactly one tool's panel.
  std::vector<int> owners(kEffectSliderCount, 0);
  // Tallies the panels that list each slider index.
  for (EffectTool tool : kAllTools) {
    for (int s : EffectToolControls(tool).sliders) ++owners[s];
  }
  for (int i = 0; i < kEffectSliderCount; ++i) EXPECT_EQ(owners[i], 1) << i;
  // Besides sliders, three tools carry an extra control: a tone choice, a colour, and the
  // adjustment set.
  EXPECT_TRUE(EffectToolControls(EffectTool::StudioStyle).tone);
  EXPECT_TRUE(EffectToolControls(EffectTool::ColourOverlay).colour);
  EXPECT_TRUE(EffectToolControls(EffectTool::BasicAdjustment).adjustments);
}

TEST(Tools, CaptionsInStripOrder) {
  const QStringList expected = {"黑白效果", "旧照片", "胶片颗粒", "影楼风格", "反转片", "油画",
                                "色彩叠加", "素描",   "印象画",   "美容",     "基本调整", "柔光镜"};
  // The enum value is the strip position, from 0 to 11.
  for (int i = 0; i < kEffectToolCount; ++i) {
    EXPECT_EQ(EffectToolCaption(static_cast<EffectTool>(i)), expected[i]) << i;
  }
  // One past the last tool yields an empty caption.
  EXPECT_TRUE(EffectToolCaption(static_cast<EffectTool>(12)).isEmpty());
  // The tone choices, in their order.
  EXPECT_EQ(EffectToneCaptions(), (QStringList{"复古", "暖黄", "冷蓝", "冷绿"}));
}

}  // namespace
}  // namespace vtl::photoedit
