// Soft focus: a blurred copy laid over the picture, lightening where the blur
// is brighter, so highlights bloom softly while the shapes stay in place.
#include "photoedit/effects/engine/effect_blur.h"
#include "photoedit/effects/engine/effect_job.h"

namespace vtl::photoedit::detail {
namespace {

constexpr float kBlurOpacity = 0.6f;

}  // namespace

bool SoftFocus(EffectJob& job) {
  const double sigma = job.size(kSliderSoftFocus);
  return job.bands.run(
      [&](int first, int end) {
        const cv::Mat blurred = BlurBand(job.source, first, end, sigma);
        for (int y = first; y < end; ++y) {
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          const std::uint8_t* b = blurred.ptr<std::uint8_t>(y - first);
          std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
          for (int x = 0; x < job.width(); ++x, s += 4, b += 4, t += 4) {
            for (int c = 0; c < 3; ++c) {
              const int glow = std::max(s[c], b[c]);
              t[c] = Clamp8(s[c] + (glow - s[c]) * kBlurOpacity * 0.5f + (b[c] - s[c]) * kBlurOpacity * 0.5f);
            }
            t[3] = s[3];
          }
        }
      },
      BlurCostlyHalo(sigma));
}

}  // namespace vtl::photoedit::detail
