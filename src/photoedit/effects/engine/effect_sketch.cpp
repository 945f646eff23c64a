// Sketch: a pencil drawing of the picture. The luminance is "colour dodged"
// by its own blurred negative: flat areas go white and only the edges, where
// the picture changes, stay as grey pencil lines. A gentle curve darkens the
// lines. Blended with the picture by the strength.
#include "photoedit/effects/engine/effect_blur.h"
#include "photoedit/effects/engine/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>

namespace vtl::photoedit::detail {
namespace {

// The width of the lines at a view scale of 1, as a blur sigma.
constexpr double kLineSigma = 6.0;

}  // namespace

bool Sketch(EffectJob& job) {
  const float strength = static_cast<float>(job.fraction(kSliderSketch));
  const double sigma = job.pixels(kLineSigma);
  std::array<std::uint8_t, 256> pencil{};
  for (int v = 0; v < 256; ++v) pencil[v] = Clamp8(255.0f * std::pow(v / 255.0f, 2.2f));
  return job.bands.run(
      [&](int first, int end) {
        const HaloRows band = WithHalo(job.source, first, end, BlurHalo(sigma));
        cv::Mat negative;
        cv::cvtColor(band.rows, negative, cv::COLOR_BGRA2GRAY);
        cv::bitwise_not(negative, negative);
        const cv::Mat blurred = BlurBand(negative, band.top, band.top + (end - first), sigma);
        for (int y = first; y < end; ++y) {
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          const std::uint8_t* n = negative.ptr<std::uint8_t>(y - first + band.top);
          const std::uint8_t* b = blurred.ptr<std::uint8_t>(y - first);
          std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
          for (int x = 0; x < job.width(); ++x, s += 4, t += 4) {
            const int gray = 255 - n[x];
            const int dodged = b[x] >= 255 ? 255 : std::min(255, gray * 255 / (255 - b[x]));
            const int line = pencil[dodged];
            for (int c = 0; c < 3; ++c) t[c] = Clamp8(s[c] + (line - s[c]) * strength);
            t[3] = s[3];
          }
        }
      },
      BlurCostlyHalo(sigma));
}

}  // namespace vtl::photoedit::detail
