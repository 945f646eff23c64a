#include "photoedit/effects/engine/effect_blur.h"

#include "photoedit/effects/engine/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vtl::photoedit::detail {
namespace {

// Above this sigma the blur runs on a reduced copy.
constexpr double kDirectSigma = 3.0;

}  // namespace

int BlurHalo(double sigma) { return static_cast<int>(std::ceil(3 * sigma)) + 2; }

int BlurCostlyHalo(double sigma) { return sigma <= kDirectSigma ? BlurHalo(sigma) : 0; }

namespace {

// Rows first..end of `small` enlarged `factor` times by bilinear
// interpolation, `width` pixels wide (8-bit, any number of channels).
cv::Mat enlargeRows(const cv::Mat& small, int factor, int width, int first, int end) {
  const int channels = small.channels();
  cv::Mat out(end - first, width, small.type());
  std::vector<int> x0(width), x1(width), wx(width);
  for (int x = 0; x < width; ++x) {
    const float sx = std::clamp((x + 0.5f) / factor - 0.5f, 0.0f, float(small.cols - 1));
    x0[x] = static_cast<int>(sx) * channels;
    x1[x] = std::min(static_cast<int>(sx) + 1, small.cols - 1) * channels;
    wx[x] = static_cast<int>((sx - static_cast<int>(sx)) * 256);
  }
  for (int y = first; y < end; ++y) {
    const float sy = std::clamp((y + 0.5f) / factor - 0.5f, 0.0f, float(small.rows - 1));
    const std::uint8_t* r0 = small.ptr<std::uint8_t>(static_cast<int>(sy));
    const std::uint8_t* r1 = small.ptr<std::uint8_t>(std::min(static_cast<int>(sy) + 1, small.rows - 1));
    const int wy = static_cast<int>((sy - static_cast<int>(sy)) * 256);
    std::uint8_t* o = out.ptr<std::uint8_t>(y - first);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const int top = r0[x0[x] + c] * 256 + (r0[x1[x] + c] - r0[x0[x] + c]) * wx[x];
        const int bottom = r1[x0[x] + c] * 256 + (r1[x1[x] + c] - r1[x0[x] + c]) * wx[x];
        o[x * channels + c] = static_cast<std::uint8_t>((top * 256 + (bottom - top) * wy + 32768) >> 16);
      }
    }
  }
  return out;
}

}  // namespace

cv::Mat BlurBand(const cv::Mat& source, int first, int end, double sigma) {
  const HaloRows band = WithHalo(source, first, end, BlurHalo(sigma));
  if (sigma <= kDirectSigma) {
    cv::Mat blurred;
    cv::GaussianBlur(band.rows, blurred, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    return blurred.rowRange(band.top, band.top + (end - first));
  }
  // Reduce by a whole factor so that the reduced blur keeps a sigma of at
  // least 2 pixels; the averaging of the reduction is part of the blur. Only
  // the band's own rows are enlarged again.
  const int factor = std::max(2, static_cast<int>(sigma / 2));
  const cv::Size reduced((band.rows.cols + factor - 1) / factor, (band.rows.rows + factor - 1) / factor);
  cv::Mat small;
  cv::resize(band.rows, small, reduced, 0, 0, cv::INTER_AREA);
  const double rest = std::sqrt(std::max(0.25, sigma * sigma - factor * factor / 3.0)) / factor;
  cv::GaussianBlur(small, small, cv::Size(), rest, rest, cv::BORDER_REPLICATE);
  return enlargeRows(small, factor, band.rows.cols, band.top, band.top + (end - first));
}

}  // namespace vtl::photoedit::detail
