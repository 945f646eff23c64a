// Beautify: skin is smoothed and brightened a little while edges (eyes,
// hair, outlines) stay sharp. The smoothing is a guided filter led by the
// luminance; a soft mask of skin colours (in the Cr/Cb plane) limits it to
// skin. Blended with the picture by the strength.
#include "photoedit/effects/engine/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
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
  // The filter's coefficients vary smoothly, so they are found on a copy
  // reduced by up to a third of the radius and read back with bilinear
  // interpolation: the cost no longer grows with the radius, and the edges
  // still come from the full picture, which guides the result.
  const int factor = std::max(1, (r + 1) / 3);
  const int smallRadius = std::max(1, static_cast<int>(std::lround(double(r) / factor)));
  const int halo = 2 * r + 2 * factor;
  return job.bands.run(
      [&](int first, int end) {
        // Most of a photo is not skin: a band without any is copied as it is.
        bool anySkin = false;
        for (int y = first; y < end && !anySkin; ++y) {
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          for (int x = 0; x < job.width() && !anySkin; ++x, s += 4) {
            anySkin = skinLikeness(s[2], s[1], s[0]) > 0.0f;
          }
        }
        if (!anySkin || strength <= 0.0f) {
          cv::Mat rows = job.target.rowRange(first, end);
          job.source.rowRange(first, end).copyTo(rows);
          return;
        }
        const HaloRows band = WithHalo(job.source, first, end, halo);
        cv::Mat reduced = band.rows;
        if (factor > 1) {
          const cv::Size size((band.rows.cols + factor - 1) / factor, (band.rows.rows + factor - 1) / factor);
          cv::resize(band.rows, reduced, size, 0, 0, cv::INTER_AREA);
        }
        cv::Mat pixels;
        reduced.convertTo(pixels, CV_32FC4);
        std::vector<cv::Mat> planes;
        cv::split(pixels, planes);
        const cv::Mat guide = planes[2] * 0.299f + planes[1] * 0.587f + planes[0] * 0.114f;
        const cv::Mat meanGuide = boxMean(guide, smallRadius);
        const cv::Mat varGuide = boxMean(guide.mul(guide), smallRadius) - meanGuide.mul(meanGuide);
        const cv::Mat denominator = varGuide + kEdgeVariance;
        // Per channel: smooth = a * guide + b, a and b averaged; blue, green, red.
        cv::Mat a[3], b[3];
        for (int c = 0; c < 3; ++c) {
          const cv::Mat meanP = boxMean(planes[c], smallRadius);
          const cv::Mat cov = boxMean(guide.mul(planes[c]), smallRadius) - meanGuide.mul(meanP);
          const cv::Mat slope = cov / denominator;
          a[c] = boxMean(slope, smallRadius);
          b[c] = boxMean(meanP - slope.mul(meanGuide), smallRadius);
        }
        const int lastColumn = pixels.cols - 1, lastRow = pixels.rows - 1;
        for (int y = first; y < end; ++y) {
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
          // The reduced row above and below this row, and the weight between them.
          const float sy = std::clamp((y - first + band.top + 0.5f) / factor - 0.5f, 0.0f, float(lastRow));
          const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, lastRow);
          const float wy = sy - y0;
          for (int x = 0; x < job.width(); ++x, s += 4, t += 4) {
            const float weight = strength * skinLikeness(s[2], s[1], s[0]);
            if (weight <= 0.0f) {
              std::memcpy(t, s, 4);
              continue;
            }
            const float sx = std::clamp((x + 0.5f) / factor - 0.5f, 0.0f, float(lastColumn));
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, lastColumn);
            const float wx = sx - x0;
            const auto at = [&](const cv::Mat& m) {
              const float* r0 = m.ptr<float>(y0);
              const float* r1 = m.ptr<float>(y1);
              const float top = r0[x0] + (r0[x1] - r0[x0]) * wx;
              const float bottom = r1[x0] + (r1[x1] - r1[x0]) * wx;
              return top + (bottom - top) * wy;
            };
            const float luma = 0.299f * s[2] + 0.587f * s[1] + 0.114f * s[0];
            for (int c = 0; c < 3; ++c) {
              const float smooth = at(a[c]) * luma + at(b[c]);
              t[c] = Clamp8(s[c] + (smooth + kSkinLift - s[c]) * weight);
            }
            t[3] = s[3];
          }
        }
      },
      halo);
}

}  // namespace vtl::photoedit::detail
