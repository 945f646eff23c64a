/*
 * Blurs a grey-scale mask with three horizontal and vertical box passes. It then turns the result
 * into a premultiplied picture of one colour whose alpha is the blurred mask.
 */
#include "wordart/soft_shadow.h"

#include <algorithm>
#include <vector>

namespace vtl::wordart {

namespace {

// One box blur of `radius` along a line of `count` values `stride` apart;
// outside the picture counts as 0.
void boxLine(uchar* values, int count, int stride, int radius, std::vector<int>& scratch) {
  // The sums go to scratch first because writing back in place would change values that later
  // windows still subtract.
  scratch.assign(size_t(count), 0);
  const int window = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += values[i * stride];
  for (int i = 0; i < count; ++i) {
    const int in = i + radius;
    // The window at i spans i-radius to i+radius, and the sum is always divided by the full
    // window, so edges fade. With radius 1, the values 0, 255, 0 give 85 at each of the three
    // places.
    const int out = i - radius - 1;
    if (in < count) sum += values[in * stride];
    if (out >= 0) sum -= values[out * stride];
    scratch[size_t(i)] = sum;
  }
  for (int i = 0; i < count; ++i) values[i * stride] = uchar((scratch[size_t(i)] + window / 2) / window);
}

}  // namespace

QImage BlurredMask(const QImage& mask, int radius) {
  QImage out = mask.convertToFormat(QImage::Format_Grayscale8);
  if (radius <= 0 || out.isNull()) return out;
  // Three passes of a box a third as wide come close to a Gaussian.
  const int box = std::max(1, radius / 3);
  std::vector<int> scratch;
  const int stride = int(out.bytesPerLine());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height(); ++y) boxLine(out.scanLine(y), out.width(), 1, box, scratch);
    uchar* bits = out.bits();
    // Columns step by bytesPerLine, which may be larger than the width because rows can be padded.
    for (int x = 0; x < out.width(); ++x) boxLine(bits + x, out.height(), stride, box, scratch);
  }
  return out;
}

QImage ShadowOfMask(const QImage& mask, int radius, QRgb colour) {
  const QImage blurred = BlurredMask(mask, radius);
  QImage out(blurred.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    const uchar* a = blurred.constScanLine(y);
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int alpha = a[x];
      line[x] = qRgba(qRed(colour) * alpha / 255, qGreen(colour) * alpha / 255,
                      qBlue(colour) * alpha / 255, alpha);
    }
  }
  return out;
}

}  // namespace vtl::wordart
