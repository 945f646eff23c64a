// Old photo: the luminance toned through a faded brown ramp (lifted blacks,
// creamy whites), the corners a little darker, blended with the picture by
// the strength.
#include "photoedit/effects/engine/effect_job.h"

#include <array>
#include <cmath>

namespace vtl::photoedit::detail {
namespace {

// Blue, green, red of the ramp for each luminance.
std::array<std::array<std::uint8_t, 3>, 256> sepiaRamp() {
  // luminance 0, 128, 255 -> faded black, brown, cream (red, green, blue)
  constexpr float stops[3][3] = {{28, 18, 8}, {168, 124, 78}, {252, 238, 205}};
  std::array<std::array<std::uint8_t, 3>, 256> ramp{};
  for (int v = 0; v < 256; ++v) {
    const int lower = v < 128 ? 0 : 1;
    const float t = lower == 0 ? v / 128.0f : (v - 128) / 127.0f;
    for (int c = 0; c < 3; ++c) {
      const float value = stops[lower][c] + (stops[lower + 1][c] - stops[lower][c]) * t;
      ramp[v][2 - c] = Clamp8(value);
    }
  }
  return ramp;
}

}  // namespace

bool OldPhoto(EffectJob& job) {
  static const auto ramp = sepiaRamp();
  const float strength = static_cast<float>(job.fraction(kSliderOldPhoto));
  const float cx = job.width() / 2.0f, cy = job.height() / 2.0f;
  const float reach = cx * cx + cy * cy;
  return ForEachRow(job, [&](const std::uint8_t* s, std::uint8_t* t, int width, int y) {
    const float dy2 = (y - cy) * (y - cy);
    for (int x = 0; x < width; ++x, s += 4, t += 4) {
      const auto& toned = ramp[Luma(s[2], s[1], s[0])];
      // Up to a quarter darker in the far corners.
      const float edge = ((x - cx) * (x - cx) + dy2) / reach;
      const float shade = 1.0f - 0.25f * edge * edge;
      for (int c = 0; c < 3; ++c) {
        t[c] = Clamp8(s[c] + (toned[c] * shade - s[c]) * strength);
      }
      t[3] = s[3];
    }
  });
}

}  // namespace vtl::photoedit::detail
