#pragma once
// The soft drop shadow of dialog windows: two strips, one along the right
// edge and one along the bottom edge of a window, as 32-bit premultiplied
// BGRA pixels. Computing them is pure; showing them beside a real window is
// the window layer's job.
#include <QByteArray>
#include <QImage>
#include <QRect>

#include <functional>

namespace vtl::wordart {

// One strip as its bitmap holds it: width x height pixels of 4 bytes (blue,
// green, red, alpha; colour premultiplied by alpha), rows stored bottom-up.
struct ShadowStrip {
  int width = 0;
  int height = 0;
  QByteArray pixels;

  bool isEmpty() const { return width <= 0 || height <= 0; }
  // The alpha of column x in row y, y counted from the bottom as stored.
  int alphaAt(int x, int rowFromBottom) const;
  // The strip top-down as a premultiplied ARGB picture.
  QImage toImage() const;
};

struct ShadowStrips {
  QRect rightRect;  // where the right strip goes, in screen pixels
  ShadowStrip right;
  QRect bottomRect;
  ShadowStrip bottom;
};

// The strips of a window at `form` (left, top, width, height) for a shadow
// of `depth` pixels in colour `rgb` (alpha ignored). Right strip at
// (L + W, T + D), D x H; bottom strip at (L + D, T + H), (W - D) x D. Alphas
// fall off linearly with integer divisions; with `clipOuterTopCorner` the
// 12 outermost pixels at the right strip's top are cleared (5, 3, 2, 1, 1
// from the top row down), to fit windows with rounded corners. A depth
// below 1 gives no strips; a window narrower than the depth no bottom strip.
ShadowStrips ComputeShadowStrips(const QRect& form, int depth, QRgb rgb, bool clipOuterTopCorner);

class clsShadow {
 public:
  // A colour number; a negative value names a system colour, which
  // `systemColor` resolves (black when it is not given).
  qint64 Color = 0;
  int Depth = 7;
  int Transparency = 140;  // constant alpha of the shadow windows, 0..255

  ShadowStrips Strips(const QRect& form, bool clipOuterTopCorner = false,
                      const std::function<QRgb(qint64)>& systemColor = {}) const;
};

// The main window and the dialogs with a shadow use these.
constexpr int kDialogShadowDepth = 6;
constexpr int kDialogShadowTransparency = 80;

}  // namespace vtl::wordart
