/*
 * Holds the effect tools' fixed data: slider ranges and captions, the controls each tool shows,
 * the default settings and the size-at-zoom rule. ApplyEffect clamps every setting to its range
 * and then passes the work to the engine from effect_engine, which does all the pixel work.
 */
#include "photoedit/effects/effect_tools.h"

#include "photoedit/effects/effect_engine.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace vtl::photoedit {
namespace {

// minimum, maximum, initial of "Slider" 0 to 14.
constexpr SliderRange kSliderRanges[kEffectSliderCount] = {
    {-100, 100, 0},  // 0 brightness
    {-100, 100, 0},  // 1 contrast
    {-100, 100, 0},  // 2 saturation
    {-100, 100, 0},  // 3 white balance: below 0 cooler, above warmer
    {0, 100, 60},    // 4 beautify strength
    {1, 20, 4},      // 5 oil painting brush size, pixels
    {0, 100, 100},   // 6 black and white strength
    {0, 100, 80},    // 7 old photo strength
    {1, 10, 2},      // 8 film grain size, pixels
    {0, 100, 40},    // 9 studio style strength
    {0, 100, 70},    // 10 slide film strength
    {0, 100, 35},    // 11 colour overlay strength
    {0, 100, 100},   // 12 sketch strength
    {2, 30, 6},      // 13 impressionist brush size, pixels
    {1, 40, 8},      // 14 soft focus blur size, pixels
};

// This check guards every index into kSliderRanges.
bool validSlider(int slider) { return slider >= 0 && slider < kEffectSliderCount; }

}  // namespace

SliderRange EffectSliderRange(int slider) {
  return validSlider(slider) ? kSliderRanges[slider] : SliderRange{0, 0, 0};
}

QString EffectSliderCaption(int slider) {
  switch (slider) {
    case kSliderBrightness: return QStringLiteral("亮度");
    case kSliderContrast: return QStringLiteral("对比度");
    case kSliderSaturation: return QStringLiteral("饱和度");
    case kSliderWhiteBalance: return QStringLiteral("白平衡");
    case kSliderImpressionist:
    case kSliderSoftFocus: return QStringLiteral("大小");
    // All other valid sliders share one caption; an invalid index gives an empty string.
    default: return validSlider(slider) ? QStringLiteral("程度") : QString();
  }
}

bool EffectSliderIsSize(int slider) {
  return slider == kSliderOilPainting || slider == kSliderFilmGrain ||
         slider == kSliderImpressionist || slider == kSliderSoftFocus;
}

QString EffectSliderValueText(int slider, int value) {
  const int maximum = EffectSliderRange(slider).maximum;
  // Brightness -50 of 100 gives "-50%" and oil painting 4 of 20 gives "20%"; soft focus 1 of 40 is
  // 2.5, which half-even rounding makes "2%". Only an invalid slider has maximum 0, and it gives
  // "0%".
  const int percent = maximum == 0 ? 0 : platform::roundHalfEven(100.0 * value / maximum);
  return QString::number(percent) + QLatin1Char('%');
}

SliderRange EffectSkinRange() { return {0, 100, 0}; }

QString EffectToolCaption(EffectTool tool) {
  // The array is indexed by the EffectTool value, so its order must follow the enum.
  static const char* const captions[kEffectToolCount] = {
      "黑白效果", "旧照片", "胶片颗粒", "影楼风格", "反转片", "油画",
      "色彩叠加", "素描",   "印象画",   "美容",     "基本调整", "柔光镜"};
  const int index = static_cast<int>(tool);
  if (index < 0 || index >= kEffectToolCount) return {};
  return QString::fromUtf8(captions[index]);
}

QStringList EffectToneCaptions() {
  return {QStringLiteral("复古"), QStringLiteral("暖黄"), QStringLiteral("冷蓝"),
          QStringLiteral("冷绿")};
}

EffectControls EffectToolControls(EffectTool tool) {
  EffectControls c;
  // There is no default case, so a value outside the enum gets empty controls.
  switch (tool) {
    case EffectTool::BlackWhite: c.sliders = {kSliderBlackWhite}; break;
    case EffectTool::OldPhoto: c.sliders = {kSliderOldPhoto}; break;
    case EffectTool::FilmGrain: c.sliders = {kSliderFilmGrain}; break;
    case EffectTool::StudioStyle:
      c.sliders = {kSliderStudioStyle};
      c.tone = true;
      break;
    case EffectTool::SlideFilm: c.sliders = {kSliderSlideFilm}; break;
    case EffectTool::OilPainting: c.sliders = {kSliderOilPainting}; break;
    case EffectTool::ColourOverlay:
      c.sliders = {kSliderColourOverlay};
      c.colour = true;
      break;
    case EffectTool::Sketch: c.sliders = {kSliderSketch}; break;
    case EffectTool::Impressionist: c.sliders = {kSliderImpressionist}; break;
    case EffectTool::Beautify: c.sliders = {kSliderBeautify}; break;
    case EffectTool::BasicAdjustment:
      c.sliders = {kSliderBrightness, kSliderContrast, kSliderSaturation, kSliderWhiteBalance};
      c.adjustments = true;
      break;
    case EffectTool::SoftFocus: c.sliders = {kSliderSoftFocus}; break;
  }
  return c;
}

EffectSettings DefaultEffectSettings() {
  EffectSettings s;
  for (int i = 0; i < kEffectSliderCount; ++i) s.slider[i] = kSliderRanges[i].initial;
  // The tone, skin and check boxes keep the values given in the EffectSettings declaration.
  s.colour = qRgb(255, 150, 50);
  return s;
}

int EffectSizeAtZoom(int value, double sizeZoom) {
  // NaN fails the "> 0" test and infinity fails the isfinite test; both count as zoom 1.
  if (!(sizeZoom > 0) || !std::isfinite(sizeZoom)) sizeZoom = 1;
  const double size = value / sizeZoom;
  // For example, value 20 at zoom 0.04 is 500, which is held at 400.
  if (!(size < kMaxEffectSize)) return kMaxEffectSize;
  // Value 1 at zoom 4 is 0.25, which rounds to 0 and is raised to 1.
  return std::max(1, platform::roundHalfEven(size));
}

EffectOutcome ApplyEffect(QImage& picture, EffectTool tool, const EffectSettings& settings,
                          double sizeZoom, const EffectProgress& progress) {
  if (picture.isNull()) return EffectOutcome::Done;
  const EffectEngine engine = effectEngine();
  // Stopping here happens before any change, so the picture is untouched.
  if (!engine) return EffectOutcome::Stopped;  // no pixel work to be had: left as it was

  EffectSettings clamped = settings;
  for (int i = 0; i < kEffectSliderCount; ++i) {
    // Each slider is clamped to its own table range, for example brightness 150 becomes 100.
    clamped.slider[i] = std::clamp(settings.slider[i], kSliderRanges[i].minimum, kSliderRanges[i].maximum);
  }
  // Tones run from 0 to kStudioToneCount − 1, so 7 becomes 3.
  clamped.tone = std::clamp(settings.tone, 0, kStudioToneCount - 1);
  clamped.skin = std::clamp(settings.skin, EffectSkinRange().minimum, EffectSkinRange().maximum);
  // The same zoom rule as EffectSizeAtZoom, so the engine always gets a positive, finite zoom.
  if (!(sizeZoom > 0) || !std::isfinite(sizeZoom)) sizeZoom = 1;
  return engine(picture, tool, clamped, sizeZoom, progress);
}

}  // namespace vtl::photoedit
