#pragma once
// The picker's colour model: hue, lightness and saturation with the hue in
// sextants. The hue is not wrapped: it runs from -1 to 5, and -1 and 5 are
// both magenta (0 red, 1 yellow, 2 green, 3 cyan, 4 blue).
#include <QRgb>

namespace vtl::photoedit {

struct Hls {
  double hue = 0;         // sextants, -1 ... 5
  double saturation = 0;  // 0 ... 1
  double lightness = 0;   // 0 ... 1
};

// Red, green and blue 0..255 (values outside are clamped).
Hls RgbToHls(int red, int green, int blue);
inline Hls RgbToHls(QRgb rgb) { return RgbToHls(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Each component x 255, rounded halves to even; opaque. A hue outside -1..5
// falls into the outer sextants, as the field's columns do.
QRgb HlsToRgb(double hue, double saturation, double lightness);
inline QRgb HlsToRgb(const Hls& hls) { return HlsToRgb(hls.hue, hls.saturation, hls.lightness); }

}  // namespace vtl::photoedit
