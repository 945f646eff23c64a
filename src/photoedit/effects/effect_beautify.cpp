// Beautify: skin is smoothed and brightened a little while edges (eyes,
// hair, outlines) stay sharp. The smoothing is a guided filter led by the
// luminance; a soft mask of skin colours (in the Cr/Cb plane) limits it to
// skin. Blended with the picture by the strength.
#include "photoedit/effects/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace vtl::photoedit::detail {
namespace {

// Smoothing radius at a view scale of 1, and how strong an edge must be to be
// kept (as a luminance variance in levels squared).
constexpr double kRadius = 5.0;
constexpr float kEdgeVariance = 18.0f * 18.0f;
constexpr float kSkinLift = 10.0f;

// How much a colour looks like skin, 0 to 1: inside the usual Cr/Cb box, with
// soft edges.
float skinLikeness(int r, int g, int b) {
  const float cr = 128.0f + 0.5f * r - 0.4187f * g - 0.0813f * b;
  const float cb = 128.0f - 0.1687f * r - 0.3313f * g + 0.5f * b;
  const auto ramp = [](float v, float low, float high, float soft) {
    const float in = std::min(v - low, high - v);
    return std::clamp(in / soft + 0.5f, 0.0f, 1.0f);
  };
  return ramp(cr, 135.0f, 175.0f, 8.0f) * ramp(cb, 80.0f, 128.0f, 8.0f);
}

cv::Mat boxMean(const cv::Mat& m, int r) {
  cv::Mat mean;
  cv::boxFilter(m, mean, CV_32F, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), true,
                cv::BORDER_REPLICATE);
  return mean;
}

}  // namespace

bool Beautify(EffectJob& job) {
  const float strength = static_cast<float>(job.fraction(kSliderBeautify));
  const int r = std::max(1, static_cast<int>(std::lround(job.pixels(kRadius))));
  return job.bands.run(
      [&](int first, int end) {
        const HaloRows band = WithHalo(job.source, first, end, 2 * r);
        cv::Mat pixels;
        band.rows.convertTo(pixels, CV_32FC4);
        std::vector<cv::Mat> planes;
        cv::split(pixels, planes);
        const cv::Mat guide = planes[2] * 0.299f + planes[1] * 0.587f + planes[0] * 0.114f;
        const cv::Mat meanGuide = boxMean(guide, r);
        const cv::Mat varGuide = boxMean(guide.mul(guide), r) - meanGuide.mul(meanGuide);
        const cv::Mat denominator = varGuide + kEdgeVariance;
        cv::Mat smooth[3];
        for (int c = 0; c < 3; ++c) {
          const cv::Mat meanP = boxMean(planes[c], r);
          const cv::Mat cov = boxMean(guide.mul(planes[c]), r) - meanGuide.mul(meanP);
          const cv::Mat a = cov / denominator;
          const cv::Mat b = meanP - a.mul(meanGuide);
          smooth[c] = boxMean(a, r).mul(guide) + boxMean(b, r);
        }
        for (int y = first; y < end; ++y) {
          const int by = y - first + band.top;
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
          const float* sm[3] = {smooth[0].ptr<float>(by), smooth[1].ptr<float>(by), smooth[2].ptr<float>(by)};
          for (int x = 0; x < job.width(); ++x, s += 4, t += 4) {
            const float weight = strength * skinLikeness(s[2], s[1], s[0]);
            for (int c = 0; c < 3; ++c) {
              t[c] = Clamp8(s[c] + (sm[c][x] + kSkinLift - s[c]) * weight);
            }
            t[3] = s[3];
          }
        }
      },
      2 * r);
}

}  // namespace vtl::photoedit::detail
