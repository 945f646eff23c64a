// Film grain: grey grain laid over the picture. The grain is random noise on
// a grid of the grain size, smoothly interpolated between grid points, so
// that a larger size gives coarser grain; it is strongest in the midtones, as
// on film. The noise depends only on the position, so bands join seamlessly.
#include "photoedit/effects/engine/effect_job.h"

#include <cmath>
#include <vector>

namespace vtl::photoedit::detail {
namespace {

// Standard deviation of the grain at mid grey, in levels.
constexpr float kGrainLevels = 16.0f;

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// Roughly normal noise of standard deviation 1 for grid point (x, y).
float gridNoise(int x, int y) {
  const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ mix(static_cast<std::uint32_t>(y) + 0x632BE5ABU));
  // The sum of three uniform values, centred and scaled.
  const float sum = (h & 0x3FF) + ((h >> 10) & 0x3FF) + ((h >> 20) & 0x3FF);
  return (sum / 1023.0f - 1.5f) * 2.0f;
}

}  // namespace

bool FilmGrain(EffectJob& job) {
  const int size = job.size(kSliderFilmGrain);
  const int columns = job.width() / size + 2;
  std::vector<float> midtone(256);
  for (int l = 0; l < 256; ++l) midtone[l] = kGrainLevels * (0.35f + 0.65f * 4.0f * l * (255 - l) / (255.0f * 255.0f));
  return job.bands.run([&](int first, int end) {
    std::vector<float> upper(columns), lower(columns), row(columns);
    for (int y = first; y < end; ++y) {
      const int gy = y / size;
      const float fy = float(y % size) / size;
      for (int gx = 0; gx < columns; ++gx) {
        upper[gx] = gridNoise(gx, gy);
        lower[gx] = gridNoise(gx, gy + 1);
        row[gx] = upper[gx] + (lower[gx] - upper[gx]) * fy;
      }
      const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
      std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
      for (int x = 0; x < job.width(); ++x, s += 4, t += 4) {
        const int gx = x / size;
        const float fx = float(x % size) / size;
        const float noise = row[gx] + (row[gx + 1] - row[gx]) * fx;
        const float grain = noise * midtone[Luma(s[2], s[1], s[0])];
        for (int c = 0; c < 3; ++c) t[c] = Clamp8(s[c] + grain);
        t[3] = s[3];
      }
    }
  });
}

}  // namespace vtl::photoedit::detail
