// Each tool on a small photo: the picture keeps its size and changes the way
// the tool's name says.
#include "photoedit/effects/effect_tools.h"
#include "photoedit/effects/effect_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vtl::photoedit {
namespace {

using test::ChannelStats;
using test::EffectTestPhoto;
using test::FaceRect;
using test::MeanDifference;
using test::Stats;

// The picture is taken by value, so the caller's image is never changed and `ApplyEffect` works on
// this copy in place. A result other than Done is recorded as a failure, but the copy is still
// returned, so the check that follows still runs.
QImage Applied(EffectTool tool, const EffectSettings& settings, QImage picture = EffectTestPhoto()) {
  EXPECT_EQ(ApplyEffect(picture, tool, settings), EffectOutcome::Done);
  return picture;
}

// The largest difference between neighbours along one row: how sharp an edge is.
int SteepestStep(const QImage& picture, int y) {
  // Starting at 0 makes a one-pixel-wide row, or a flat row, report 0. For example, greys 10, 40
  // and 35 give steps of 30 and 5, so the result is 30.
  int steepest = 0;
  for (int x = 1; x < picture.width(); ++x) {
    steepest = std::max(steepest, std::abs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(x - 1, y))));
  }
  return steepest;
}

// One row of the parameterised test: the tool to run, how to change the settings, and what must
// hold afterwards.
struct ToolCase {
  const char* name;
  EffectTool tool;
  // A null `set` runs the tool at `DefaultEffectSettings()`; the test body checks for null before
  // calling it.
  std::function<void(EffectSettings&)> set;  // changes to the initial settings
  // Gets the untouched photo first and the result second. An ASSERT inside this lambda returns
  // only from the lambda.
  std::function<void(const QImage& before, const QImage& after)> check;
};

// Each name must be unique and use only letters, digits and underscores, because
// `INSTANTIATE_TEST_SUITE_P` turns it into the test's name.
const ToolCase kToolCases[] = {
    {"BlackWhiteHasEqualChannels", EffectTool::BlackWhite, nullptr,
     [](const QImage&, const QImage& after) {
       for (int y = 0; y < after.height(); ++y) {
         for (int x = 0; x < after.width(); ++x) {
           const QRgb p = after.pixel(x, y);
           // Stops at the first pixel whose channels differ and prints its x,y.
           ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
         }
       }
     }},
    {"OldPhotoIsWarmAndFaded", EffectTool::OldPhoto, nullptr,
     [](const QImage& before, const QImage& after) {
       const ChannelStats s = Stats(after);
       // `mean[0..2]` are used as red, green and blue. A warm cast here means red is above green
       // and green is above blue, each by more than 10.
       EXPECT_GT(s.mean[0], s.mean[1] + 10);
       EXPECT_GT(s.mean[1], s.mean[2] + 10);
       // The saturated blue patch is no longer blue.
       const QRgb blue = after.pixel(after.width() * 90 / 100, after.height() * 20 / 100);
       EXPECT_GT(qRed(blue), qBlue(blue));
     }},
    {"FilmGrainRoughensFlatAreasAndKeepsTheTone", EffectTool::FilmGrain, nullptr,
     [](const QImage& before, const QImage& after) {
       // The top 8 rows, starting at 30 % of the width and 30 % wide. `QRect::bottom()` and
       // `right()` are inclusive, hence the `<=` in the loops. The x loop starts one column in, so
       // both pixels of each pair lie inside the rectangle.
       const QRect flat(before.width() * 30 / 100, 0, before.width() * 30 / 100, 8);
       double roughBefore = 0, roughAfter = 0;
       for (int y = flat.top(); y <= flat.bottom(); ++y) {
         for (int x = flat.left() + 1; x <= flat.right(); ++x) {
           roughBefore += std::abs(qGray(before.pixel(x, y)) - qGray(before.pixel(x - 1, y)));
           roughAfter += std::abs(qGray(after.pixel(x, y)) - qGray(after.pixel(x - 1, y)));
         }
       }
       // The grain must add on average more than 2 grey levels per pixel of the rectangle. For a
       // 60 × 8 rectangle that is more than 960 over the before total.
       EXPECT_GT(roughAfter, roughBefore + 2.0 * flat.width() * flat.height());
       EXPECT_NEAR(Stats(after).luma(), Stats(before).luma(), 3.0);
     }},
    {"SlideFilmGivesBluishShadowsAndYellowHighlights", EffectTool::SlideFilm,
     [](EffectSettings& s) { s.slider[kSliderSlideFilm] = 100; },
     [](const QImage&, const QImage& after) {
       // The dark figure: blue above red; the bright face: red above blue.
       const QRgb shadow = after.pixel(after.width() * 15 / 100, after.height() * 70 / 100);
       // The shadow point is at 15 % across and 70 % down, which is where the tests expect the
       // dark figure.
       EXPECT_GT(qBlue(shadow), qRed(shadow) + 20);
       const ChannelStats face = Stats(after, FaceRect(after));
       EXPECT_GT(face.mean[0], face.mean[2] + 60);
     }},
    {"OilPaintingEvensOutTextureAndKeepsEdges", EffectTool::OilPainting, nullptr,
     [](const QImage& before, const QImage& after) {
       // Trims 4 pixels from each side, so the face's outline is left out. A 40 × 40 face becomes
       // 32 × 32.
       const QRect face = FaceRect(before).adjusted(4, 4, -4, -4);
       EXPECT_LT(Stats(after, face).deviation[1], Stats(before, face).deviation[1] / 2);
       const int row = before.height() * 70 / 100;  // through the dark figure
       // The integer arithmetic floors: a step of 100 before needs at least 75 after, and a step
       // of 3 needs only 2.
       EXPECT_GE(SteepestStep(after, row), SteepestStep(before, row) * 3 / 4);
     }},
    {"ColourOverlayMovesTowardsTheColour", EffectTool::ColourOverlay,
     [](EffectSettings& s) { s.colour = qRgb(0, 255, 0); s.slider[kSliderColourOverlay] = 50; },
     [](const QImage& before, const QImage& after) {
       const ChannelStats b = Stats(before), a = Stats(after);
       // A half blend towards (0, 255, 0): a green mean of 100 should become 177.5, and red,
       // blended with 0, halves.
       EXPECT_NEAR(a.mean[1], (b.mean[1] + 255) / 2, 1.0);
       EXPECT_NEAR(a.mean[0], b.mean[0] / 2, 1.0);
     }},
    {"SketchIsPaperWithDarkLines", EffectTool::Sketch, nullptr,
     [](const QImage& before, const QImage& after) {
       // Flat sky goes almost white; the figure's outline stays dark.
       const ChannelStats sky = Stats(after, QRect(before.width() * 30 / 100, 2, 20, 6));
       // A 20 × 6 area from row 2, in the same flat band the film-grain case uses.
       EXPECT_GT(sky.luma(), 235);
       int darkest = 255;
       const int row = before.height() * 70 / 100;
       // Only the left half is scanned, which holds the figure at 15 % across.
       for (int x = 0; x < before.width() / 2; ++x) darkest = std::min(darkest, qGray(after.pixel(x, row)));
       EXPECT_LT(darkest, 170);
       const QRgb p = after.pixel(before.width() / 2, 3);
       // One pixel in the middle of the top rows must be pure grey, so the sketch carries no
       // colour there.
       EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
     }},
    {"ImpressionistPaintsStrokesOfNearbyColours", EffectTool::Impressionist, nullptr,
     [](const QImage& before, const QImage& after) {
       // Shows that the picture changed at all; the later checks show how.
       EXPECT_GT(MeanDifference(before, after), 1.0);
       // Inside the red patch the paint is red.
       const QRgb red = after.pixel(before.width() * 76 / 100, before.height() * 22 / 100);
       EXPECT_GT(qRed(red), 150);
       EXPECT_LT(qBlue(red), 80);
       // Stroke colours come from the picture: the mean colour hardly moves.
       EXPECT_NEAR(Stats(after).luma(), Stats(before).luma(), 6.0);
     }},
    {"BeautifySmoothsSkinOnly", EffectTool::Beautify,
     [](EffectSettings& s) { s.slider[kSliderBeautify] = 100; },
     [](const QImage& before, const QImage& after) {
       const QRect face = FaceRect(before);
       EXPECT_LT(Stats(after, face).deviation[1], Stats(before, face).deviation[1] / 2);
       // The blue patch is not skin.
       const QRect blue(before.width() * 86 / 100, before.height() * 12 / 100, 8, 12);
       // `copy` crops both pictures to the blue patch. A mean difference under 0.5 means the patch
       // is practically untouched.
       EXPECT_LT(MeanDifference(before.copy(blue), after.copy(blue)), 0.5);
     }},
    {"SoftFocusSoftensEdgesWithoutDarkening", EffectTool::SoftFocus, nullptr,
     [](const QImage& before, const QImage& after) {
       const int row = before.height() * 70 / 100;
       EXPECT_LT(SteepestStep(after, row), SteepestStep(before, row) * 3 / 4);
       // Softening may lower the mean luma by at most 0.5.
       EXPECT_GE(Stats(after).luma(), Stats(before).luma() - 0.5);
     }},
    {"BrightnessRaisesTheMean", EffectTool::BasicAdjustment,
     [](EffectSettings& s) { s.slider[kSliderBrightness] = 30; },
     [](const QImage& before, const QImage& after) {
       EXPECT_GT(Stats(after).luma(), Stats(before).luma() + 15);
     }},
    {"ContrastSpreadsTheTones", EffectTool::BasicAdjustment,
     [](EffectSettings& s) { s.slider[kSliderContrast] = 50; },
     [](const QImage& before, const QImage& after) {
       // The green channel's spread must grow by more than 30 %.
       EXPECT_GT(Stats(after).deviation[1], Stats(before).deviation[1] * 1.3);
     }},
    {"SaturationDownToGrey", EffectTool::BasicAdjustment,
     [](EffectSettings& s) { s.slider[kSliderSaturation] = -100; },
     [](const QImage&, const QImage& after) {
       const QRgb red = after.pixel(after.width() * 76 / 100, after.height() * 20 / 100);
       // Sampled at 76 % across and 20 % down, inside the red patch. At saturation -100, red and
       // blue may differ by only 1 from rounding.
       EXPECT_LE(std::abs(qRed(red) - qBlue(red)), 1);
     }},
    {"WhiteBalanceWarmsTheColours", EffectTool::BasicAdjustment,
     [](EffectSettings& s) { s.slider[kSliderWhiteBalance] = 60; },
     [](const QImage& before, const QImage& after) {
       const ChannelStats b = Stats(before), a = Stats(after);
       // The red-minus-blue gap of the means must widen by more than 15.
       EXPECT_GT(a.mean[0] - a.mean[2], b.mean[0] - b.mean[2] + 15);
     }},
    {"SkinOptimisationLiftsTheMidDarkTones", EffectTool::BasicAdjustment,
     [](EffectSettings& s) { s.skin = 100; },
     [](const QImage& before, const QImage& after) {
       const QPoint figure(before.width() * 15 / 100, before.height() * 70 / 100);
       // The figure's point must get lighter, and the whole picture must gain at least 3 in mean
       // luma.
       EXPECT_GT(qGray(after.pixel(figure)), qGray(before.pixel(figure)));
       EXPECT_GE(Stats(after).luma(), Stats(before).luma() + 3);
     }},
    {"MirrorReversesRows", EffectTool::BasicAdjustment, [](EffectSettings& s) { s.mirror = true; },
     [](const QImage& before, const QImage& after) {
       // `mirrored(true, false)` is the left-right mirror of the photo.
       EXPECT_TRUE(test::SamePixels(after, before.mirrored(true, false)));
     }},
    {"FlipReversesColumns", EffectTool::BasicAdjustment, [](EffectSettings& s) { s.flip = true; },
     [](const QImage& before, const QImage& after) {
       // `mirrored(false, true)` is the top-bottom mirror of the photo.
       EXPECT_TRUE(test::SamePixels(after, before.mirrored(false, true)));
     }},
};

// An empty fixture; `GetParam()` hands each test its `ToolCase`.
class ToolDirection : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolDirection, ChangesThePictureAsNamedAndKeepsItsSize) {
  const ToolCase& c = GetParam();
  EffectSettings settings = DefaultEffectSettings();
  // Settings are changed before the run, because `Applied` reads them only once.
  if (c.set) c.set(settings);
  const QImage before = EffectTestPhoto();
  const QImage after = Applied(c.tool, settings, before);
  // Size and format are asserted before `check`, which reads the same coordinates in both pictures
  // and would otherwise index outside one of them.
  ASSERT_EQ(after.size(), before.size());
  ASSERT_EQ(after.format(), QImage::Format_RGB32);
  c.check(before, after);
}

// The generator returns the case's `name`, so a failure reports, for example,
// `Effects/ToolDirection.ChangesThePictureAsNamedAndKeepsItsSize/SketchIsPaperWithDarkLines`.
INSTANTIATE_TEST_SUITE_P(Effects, ToolDirection, testing::ValuesIn(kToolCases),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// Studio style: the midtones move along the tone's row, and each pixel keeps
// its luminance.
TEST(StudioStyle, ShiftsMidtonesAlongTheToneRowAndKeepsLuminance) {
  // red, green, blue directions of "复古", "暖黄", "冷蓝", "冷绿"
  const int rows[kStudioToneCount][3] = {{1, 0, -1}, {0, 1, -1}, {-1, 0, 1}, {-1, 1, 0}};
  // Each tone runs on a flat 16 × 16 grey of 128, so any pixel stands for all of them.
  for (int tone = 0; tone < kStudioToneCount; ++tone) {
    SCOPED_TRACE(tone);
    QImage grey(16, 16, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    EffectSettings settings = DefaultEffectSettings();
    settings.tone = tone;
    settings.slider[kSliderStudioStyle] = 100;
    const QImage after = Applied(EffectTool::StudioStyle, settings, grey);
    const QRgb p = after.pixel(8, 8);
    const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // For tone 0, with row {1, 0, -1}, red must exceed green and blue by more than 20, and
        // green must exceed blue by more than 20. Channels with equal entries are not compared.
        if (rows[tone][i] > rows[tone][j]) {
          EXPECT_GT(c[i], c[j] + 20) << i << " over " << j;
        }
      }
    }
    // Luminance with the 0.299/0.587/0.114 weights must stay within 1.5 of the grey's 128.
    EXPECT_NEAR(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2], 128.0, 1.5);
  }
  // Black and white have no midtones to move.
  QImage ends(2, 1, QImage::Format_RGB32);
  ends.setPixel(0, 0, qRgb(0, 0, 0));
  ends.setPixel(1, 0, qRgb(255, 255, 255));
  // The tone is left at its initial value; at full strength the two end pixels must still come
  // back unchanged.
  EffectSettings settings = DefaultEffectSettings();
  settings.slider[kSliderStudioStyle] = 100;
  EXPECT_TRUE(test::SamePixels(Applied(EffectTool::StudioStyle, settings, ends), ends));
}

// Every tool with a strength leaves the picture as it is at strength 0, and
// the basic adjustment at its initial settings does too.
TEST(Strength, ZeroLeavesThePictureUnchanged) {
  // Each tool is paired with the index of its strength slider.
  const std::pair<EffectTool, int> strengths[] = {
      {EffectTool::BlackWhite, kSliderBlackWhite},   {EffectTool::OldPhoto, kSliderOldPhoto},
      {EffectTool::StudioStyle, kSliderStudioStyle}, {EffectTool::SlideFilm, kSliderSlideFilm},
      {EffectTool::ColourOverlay, kSliderColourOverlay}, {EffectTool::Sketch, kSliderSketch},
      {EffectTool::Beautify, kSliderBeautify}};
  const QImage photo = EffectTestPhoto();
  for (const auto& [tool, slider] : strengths) {
    SCOPED_TRACE(EffectToolCaption(tool).toStdString());
    // Checks that 0 lies within the slider's range, so the setting below is a real one.
    ASSERT_EQ(EffectSliderRange(slider).minimum, 0);
    EffectSettings settings = DefaultEffectSettings();
    settings.slider[slider] = 0;
    EXPECT_TRUE(test::SamePixels(Applied(tool, settings, photo), photo));
    // and the initial strength does change it
    EXPECT_FALSE(test::SamePixels(Applied(tool, DefaultEffectSettings(), photo), photo));
  }
  // The basic adjustment has no strength; at its initial settings it changes nothing.
  EXPECT_TRUE(test::SamePixels(Applied(EffectTool::BasicAdjustment, DefaultEffectSettings(), photo), photo));
}

TEST(BasicAdjustment, MirrorTwiceAndFlipTwiceGiveThePictureBack) {
  const QImage photo = EffectTestPhoto();
  EffectSettings settings = DefaultEffectSettings();
  settings.mirror = true;
  settings.flip = true;
  // The inner result is the picture for the outer run: mirror and flip applied twice cancel out.
  QImage twice = Applied(EffectTool::BasicAdjustment, settings, Applied(EffectTool::BasicAdjustment, settings, photo));
  EXPECT_TRUE(test::SamePixels(twice, photo));
  // A single run must differ from the photo, so the round trip is not passing just because nothing
  // happened.
  EXPECT_FALSE(test::SamePixels(Applied(EffectTool::BasicAdjustment, settings, photo), photo));
}

TEST(BasicAdjustment, AutomaticColourStretchesADullPicture) {
  QImage dull(64, 32, QImage::Format_RGB32);
  for (int y = 0; y < dull.height(); ++y) {
    // Red runs 90–153 across, green 80–111 across, and blue 100–131 down: each channel is a narrow
    // ramp.
    for (int x = 0; x < dull.width(); ++x) dull.setPixel(x, y, qRgb(90 + x, 80 + x / 2, 100 + y));
  }
  EffectSettings settings = DefaultEffectSettings();
  settings.autoColour = true;
  const QImage after = Applied(EffectTool::BasicAdjustment, settings, dull);
  const ChannelStats b = Stats(dull), a = Stats(after);
  // Automatic colour must more than double each channel's spread.
  for (int c = 0; c < 3; ++c) EXPECT_GT(a.deviation[c], b.deviation[c] * 2) << c;
}

}  // namespace
}  // namespace vtl::photoedit
