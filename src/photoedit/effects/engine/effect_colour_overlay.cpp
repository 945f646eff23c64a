// Colour overlay: a layer of one colour laid over the picture with the
// strength as its opacity.
#include "photoedit/effects/engine/effect_job.h"

namespace vtl::photoedit::detail {

bool ColourOverlay(EffectJob& job) {
  const int weight = static_cast<int>(job.fraction(kSliderColourOverlay) * 256 + 0.5);
  const QRgb colour = job.settings.colour;
  const int layer[3] = {qBlue(colour), qGreen(colour), qRed(colour)};
  return ForEachRow(job, [&](const std::uint8_t* s, std::uint8_t* t, int width, int) {
    for (int x = 0; x < width; ++x, s += 4, t += 4) {
      for (int c = 0; c < 3; ++c) t[c] = Clamp8(s[c] + (((layer[c] - s[c]) * weight + 128) >> 8));
      t[3] = s[3];
    }
  });
}

}  // namespace vtl::photoedit::detail
