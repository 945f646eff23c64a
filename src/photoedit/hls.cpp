/*
 * Converts between red, green, blue bytes and hue, lightness and saturation with the hue in
 * sextants. RgbToHls picks the largest channel's sextant pair, giving hues from -1 to 5; HlsToRgb
 * walks those sextants back piecewise linearly.
 */
#include "photoedit/hls.h"

#include "platform/rounding.h"

#include <algorithm>

namespace vtl::photoedit {

Hls RgbToHls(int red, int green, int blue) {
  const double r = std::clamp(red, 0, 255) / 255.0;
  const double g = std::clamp(green, 0, 255) / 255.0;
  const double b = std::clamp(blue, 0, 255) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  Hls hls;
  hls.lightness = (max + min) / 2;
  if (max == min) return hls;  // a grey: no hue, no saturation
  const double span = max - min;
  // For pure red (1, 0, 0): lightness 0.5, span 1, saturation 1 / (1 + 0) = 1.
  hls.saturation = hls.lightness <= 0.5 ? span / (max + min) : span / (2 - max - min);
  // On a tie the earlier branch wins: yellow (255, 255, 0) takes the red branch, hue (1 - 0) / 1 =
  // 1.
  if (r == max) {
    hls.hue = (g - b) / span;
  } else if (g == max) {
    hls.hue = 2 + (b - r) / span;
  } else {
    hls.hue = 4 + (r - g) / span;
  }
  return hls;
}

QRgb HlsToRgb(double hue, double saturation, double lightness) {
  double r = lightness, g = lightness, b = lightness;
  if (saturation != 0) {
    // m1 is the smallest component and m2 the largest; lightness 0.5 with saturation 1 gives m1 =
    // 0, m2 = 1.
    const double m1 = lightness <= 0.5 ? (1 - saturation) * lightness
                                       : lightness - (1 - lightness) * saturation;
    const double m2 = 2 * lightness - m1;
    const double d = m2 - m1;
    const double h = hue;
    if (h < 0) {
      // At h = -1, blue = m1 + d = m2, the same magenta as h = 5.
      r = m2, g = m1, b = m1 - d * h;
    } else if (h < 1) {
      r = m2, g = m1 + d * h, b = m1;
    } else if (h < 2) {
      r = m1 + d * (2 - h), g = m2, b = m1;
    } else if (h < 3) {
      r = m1, g = m2, b = m1 + d * (h - 2);
    } else if (h < 4) {
      r = m1, g = m1 + d * (4 - h), b = m2;
    } else {
      r = m1 + d * (h - 4), g = m1, b = m2;
    }
  }
  // Inputs outside 0..1 would give components outside a byte.
  const auto byte = [](double v) { return std::clamp(platform::roundHalfEven(v * 255), 0, 255); };
  return qRgb(byte(r), byte(g), byte(b));
}

}  // namespace vtl::photoedit
