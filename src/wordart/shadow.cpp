/*
 * Builds the right and bottom shadow strips of a window as bottom-up premultiplied BGRA bitmaps
 * whose alpha fades linearly away from the window. It also converts a strip to a top-down QImage.
 * clsShadow turns its colour number into an RGB value and hands it, with its depth, to
 * ComputeShadowStrips.
 */
#include "wordart/shadow.h"

#include <algorithm>

namespace vtl::wordart {

int ShadowStrip::alphaAt(int x, int rowFromBottom) const {
  if (x < 0 || x >= width || rowFromBottom < 0 || rowFromBottom >= height) return 0;
  // Byte 3 of each 4-byte pixel is alpha; any point outside the strip reads as 0.
  return static_cast<quint8>(pixels[(qsizetype(rowFromBottom) * width + x) * 4 + 3]);
}

QImage ShadowStrip::toImage() const {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    // Image row y comes from stored row height-1-y, since strips keep their rows bottom-up.
    const char* row = pixels.constData() + qsizetype(height - 1 - y) * width * 4;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const quint8*>(row + x * 4);
      out[x] = qRgba(p[2], p[1], p[0], p[3]);
    }
  }
  return image;
}

namespace {

ShadowStrip blankStrip(int width, int height) {
  ShadowStrip strip;
  if (width <= 0 || height <= 0) return strip;
  strip.width = width;
  strip.height = height;
  strip.pixels = QByteArray(qsizetype(width) * height * 4, '\0');
  return strip;
}

void setPixel(ShadowStrip& strip, int x, int rowFromBottom, int alpha, QRgb rgb) {
  auto* p = reinterpret_cast<quint8*>(strip.pixels.data()) +
            (qsizetype(rowFromBottom) * strip.width + x) * 4;
  // Each channel is premultiplied by alpha with integer division, so an alpha of 0 zeroes the
  // whole pixel.
  p[0] = static_cast<quint8>(qBlue(rgb) * alpha / 255);
  p[1] = static_cast<quint8>(qGreen(rgb) * alpha / 255);
  p[2] = static_cast<quint8>(qRed(rgb) * alpha / 255);
  p[3] = static_cast<quint8>(alpha);
}

}  // namespace

ShadowStrips ComputeShadowStrips(const QRect& form, int depth, QRgb rgb, bool clipOuterTopCorner) {
  ShadowStrips s;
  const int d = depth, w = form.width(), h = form.height();
  // A depth of 0 would divide by zero; no shadow then.
  if (d < 1 || w <= 0 || h <= 0) return s;

  s.rightRect = QRect(form.left() + w, form.top() + d, d, h);
  s.right = blankStrip(d, h);
  for (int y = 0; y < h; ++y) {  // y counted from the bottom row
    // Strength rises over the bottom d rows, falls over the top d rows and is 255 in between; with
    // d = 7, row 3 gets 3*255/7 = 109 and the top row gets 255/7 = 36.
    const int strength = y < d ? y * 255 / d : (y >= h - d ? (h - y) * 255 / d : 255);
    // Alpha also fades across the strip: in row 3, column 0 keeps 109 and column 6 gets 109*1/7 =
    // 15.
    for (int x = 0; x < d; ++x) setPixel(s.right, x, y, strength * (d - x) / d, rgb);
  }
  if (clipOuterTopCorner) {
    static constexpr int cleared[] = {5, 3, 2, 1, 1};
    for (int i = 0; i < 5 && i < h; ++i) {
      for (int k = 0; k < cleared[i] && k < d; ++k) setPixel(s.right, d - 1 - k, h - 1 - i, 0, rgb);
    }
  }

  if (w - d > 0) {
    s.bottomRect = QRect(form.left() + d, form.top() + h, w - d, d);
    s.bottom = blankStrip(w - d, d);
    for (int x = 0; x < w - d; ++x) {
      const int strength = x < d ? x * 255 / d : 255;
      // Row 0 is the bottom, so alpha grows toward the window edge: the bottom row is 0 and the
      // row nearest the window is strength*(d-1)/d.
      for (int y = 0; y < d; ++y) setPixel(s.bottom, x, y, strength * y / d, rgb);
    }
  }
  return s;
}

ShadowStrips clsShadow::Strips(const QRect& form, bool clipOuterTopCorner,
                               const std::function<QRgb(qint64)>& systemColor) const {
  QRgb rgb = qRgb(0, 0, 0);
  // A non-negative colour is a Windows colour number: the low byte is red, the next is green, then
  // blue.
  if (Color >= 0) {
    const auto c = static_cast<quint32>(Color);
    rgb = qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
  } else if (systemColor) {
    rgb = systemColor(Color);
  }
  return ComputeShadowStrips(form, Depth, rgb, clipOuterTopCorner);
}

}  // namespace vtl::wordart
