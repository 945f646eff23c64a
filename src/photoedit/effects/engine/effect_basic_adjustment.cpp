// Basic adjustment: automatic colour levels, brightness, contrast, white
// balance and the skin-tone curve as one table per channel, then the
// saturation around each pixel's luminance, then mirror and flip. Every
// setting at its initial value leaves the picture as it is.
#include "editor/photo_adjust.h"
#include "photoedit/effects/engine/effect_job.h"

#include <array>

namespace vtl::photoedit::detail {
namespace {

// Levels added at brightness 100; gain at contrast 100; gain of red (and
// loss of blue) at white balance 100.
constexpr float kBrightnessLevels = 80.0f;
constexpr float kContrastGain = 1.5f;
constexpr float kWarmGain = 0.18f;

}  // namespace

bool BasicAdjustment(EffectJob& job) {
  const EffectSettings& s = job.settings;
  editor::ChannelTables levels{};  // red, green, blue
  for (auto& table : levels) {
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v);
  }
  if (s.autoColour) {
    // The levels of the whole picture (the same rule as the frames' automatic colour).
    QImage whole(job.source.data, job.width(), job.height(), static_cast<qsizetype>(job.source.step),
                 QImage::Format_RGB32);
    levels = editor::AutoColourLevelTables(whole);
  }
  const float brightness = kBrightnessLevels * s.slider[kSliderBrightness] / 100.0f;
  const float contrastValue = s.slider[kSliderContrast] / 100.0f;
  const float contrast = contrastValue >= 0 ? 1.0f + kContrastGain * contrastValue : 1.0f + contrastValue;
  const float warm = kWarmGain * s.slider[kSliderWhiteBalance] / 100.0f;
  const float gain[3] = {1.0f + warm, 1.0f, 1.0f - warm};  // red, green, blue
  const auto skinCurve = editor::SkinToneCurve();
  const float skin = s.skin / 100.0f;
  std::array<std::array<std::uint8_t, 256>, 3> table{};  // blue, green, red
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      float value = levels[c][v];
      value = (value + brightness - 128.0f) * contrast + 128.0f;
      value = std::clamp(value * gain[c], 0.0f, 255.0f);
      const int level = Clamp8(value);
      value += (skinCurve[level] - value) * skin;
      table[2 - c][v] = Clamp8(value);
    }
  }
  const int saturation = 256 + s.slider[kSliderSaturation] * 256 / 100;
  const int width = job.width(), height = job.height();
  return job.bands.run([&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const std::uint8_t* row = job.source.ptr<std::uint8_t>(s.flip ? height - 1 - y : y);
      std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
      for (int x = 0; x < width; ++x, t += 4) {
        const std::uint8_t* p = row + 4 * (s.mirror ? width - 1 - x : x);
        const int b = table[0][p[0]], g = table[1][p[1]], r = table[2][p[2]];
        const int l = Luma(r, g, b);
        t[0] = Clamp8(l + (((b - l) * saturation) >> 8));
        t[1] = Clamp8(l + (((g - l) * saturation) >> 8));
        t[2] = Clamp8(l + (((r - l) * saturation) >> 8));
        t[3] = p[3];
      }
    }
  });
}

}  // namespace vtl::photoedit::detail
