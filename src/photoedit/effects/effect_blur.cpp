#include "photoedit/effects/effect_blur.h"

#include "photoedit/effects/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace vtl::photoedit::detail {
namespace {

// Above this sigma the blur runs on a reduced copy.
constexpr double kDirectSigma = 3.0;

}  // namespace

int BlurHalo(double sigma) { return static_cast<int>(std::ceil(3 * sigma)) + 2; }

cv::Mat BlurBand(const cv::Mat& source, int first, int end, double sigma) {
  const HaloRows band = WithHalo(source, first, end, BlurHalo(sigma));
  cv::Mat blurred;
  if (sigma <= kDirectSigma) {
    cv::GaussianBlur(band.rows, blurred, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
  } else {
    // Reduce by a whole factor so that the reduced blur keeps a sigma of at
    // least 2 pixels; the averaging of the reduction is part of the blur.
    const int factor = std::max(2, static_cast<int>(sigma / 2));
    const cv::Size reduced((band.rows.cols + factor - 1) / factor, (band.rows.rows + factor - 1) / factor);
    cv::Mat small;
    cv::resize(band.rows, small, reduced, 0, 0, cv::INTER_AREA);
    const double rest = std::sqrt(std::max(0.25, sigma * sigma - factor * factor / 3.0)) / factor;
    cv::GaussianBlur(small, small, cv::Size(), rest, rest, cv::BORDER_REPLICATE);
    cv::resize(small, blurred, band.rows.size(), 0, 0, cv::INTER_LINEAR);
  }
  return blurred.rowRange(band.top, band.top + (end - first));
}

}  // namespace vtl::photoedit::detail
