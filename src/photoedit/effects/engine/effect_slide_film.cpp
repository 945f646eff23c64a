// Slide film: the look of colour film cross-processed, made by one curve per
// channel: red and green get a strong S curve, blue is squeezed into a narrow
// raised range (bluish shadows, yellow highlights). Blended with the picture
// by the strength.
#include "photoedit/effects/engine/effect_job.h"

#include <array>
#include <cmath>

namespace vtl::photoedit::detail {
namespace {

// An S curve through (0, 0), (128, 128), (255, 255) of the given steepness.
float sCurve(int v, float steepness) {
  const float x = v / 255.0f;
  const auto sigmoid = [steepness](float t) { return 1.0f / (1.0f + std::exp(-steepness * (t - 0.5f))); };
  const float low = sigmoid(0.0f), high = sigmoid(1.0f);
  return 255.0f * (sigmoid(x) - low) / (high - low);
}

}  // namespace

bool SlideFilm(EffectJob& job) {
  const float strength = static_cast<float>(job.fraction(kSliderSlideFilm));
  std::array<std::array<std::uint8_t, 256>, 3> curve{};  // blue, green, red
  for (int v = 0; v < 256; ++v) {
    const float red = sCurve(v, 7.0f);
    const float green = 8.0f + 0.94f * sCurve(v, 5.5f);
    const float blue = 45.0f + 0.62f * v;
    const float cross[3] = {blue, green, red};
    for (int c = 0; c < 3; ++c) curve[c][v] = Clamp8(v + (cross[c] - v) * strength);
  }
  return ForEachRow(job, [&](const std::uint8_t* s, std::uint8_t* t, int width, int) {
    for (int x = 0; x < width; ++x, s += 4, t += 4) {
      for (int c = 0; c < 3; ++c) t[c] = curve[c][s[c]];
      t[3] = s[3];
    }
  });
}

}  // namespace vtl::photoedit::detail
