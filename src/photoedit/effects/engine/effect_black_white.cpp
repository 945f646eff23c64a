// Black and white: every pixel to its luminance, blended with the colour
// picture by the strength (at full strength the three channels are equal).
#include "photoedit/effects/engine/effect_job.h"

namespace vtl::photoedit::detail {

bool BlackWhite(EffectJob& job) {
  const int weight = static_cast<int>(job.fraction(kSliderBlackWhite) * 256 + 0.5);
  return ForEachRow(job, [weight](const std::uint8_t* s, std::uint8_t* t, int width, int) {
    for (int x = 0; x < width; ++x, s += 4, t += 4) {
      const int gray = Luma(s[2], s[1], s[0]);
      for (int c = 0; c < 3; ++c) t[c] = Clamp8(s[c] + (((gray - s[c]) * weight + 128) >> 8));
      t[3] = s[3];
    }
  });
}

}  // namespace vtl::photoedit::detail
