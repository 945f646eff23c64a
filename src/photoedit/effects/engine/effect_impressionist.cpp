// Impressionist: the picture repainted with short brush strokes of the brush
// size. One stroke starts in every cell of a grid of that size, at a random
// place inside it; it takes the colour under its centre (a little varied, as
// paint is) and lies along the edges of the picture there, or at a slant
// where the picture is flat. Every pixel shows the topmost stroke that
// covers it. Strokes depend only on their cell, so bands join seamlessly.
#include "photoedit/effects/engine/effect_job.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vtl::photoedit::detail {
namespace {

struct Stroke {
  float x, y;        // centre
  float cosA, sinA;  // direction
  std::uint8_t colour[3];
  float order;       // 0 to 1: higher lies on top
};

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x21f0aaadU;
  h ^= h >> 15;
  h *= 0x735a2d97U;
  h ^= h >> 15;
  return h;
}

std::uint32_t cellHash(int cx, int cy, std::uint32_t salt) {
  return mix(static_cast<std::uint32_t>(cx) * 0x9E3779B1U ^ mix(static_cast<std::uint32_t>(cy) ^ salt));
}

float unit(std::uint32_t h) { return (h & 0xFFFFFF) / float(0x1000000); }

int lumaAt(const cv::Mat& source, int x, int y) {
  x = std::clamp(x, 0, source.cols - 1);
  y = std::clamp(y, 0, source.rows - 1);
  const std::uint8_t* p = source.ptr<std::uint8_t>(y) + 4 * x;
  return Luma(p[2], p[1], p[0]);
}

Stroke makeStroke(const cv::Mat& source, int cx, int cy, int cell) {
  Stroke s;
  s.x = (cx + unit(cellHash(cx, cy, 1))) * cell;
  s.y = (cy + unit(cellHash(cx, cy, 2))) * cell;
  const int x = std::clamp(static_cast<int>(s.x), 0, source.cols - 1);
  const int y = std::clamp(static_cast<int>(s.y), 0, source.rows - 1);
  const int step = std::max(1, cell / 2);
  const float gx = float(lumaAt(source, x + step, y) - lumaAt(source, x - step, y));
  const float gy = float(lumaAt(source, x, y + step) - lumaAt(source, x, y - step));
  float angle;
  if (gx * gx + gy * gy > 12.0f * 12.0f) {
    angle = std::atan2(gy, gx) + std::numbers::pi_v<float> / 2;  // along the edge
  } else {
    angle = std::numbers::pi_v<float> / 4 + (unit(cellHash(cx, cy, 3)) - 0.5f) * 0.9f;
  }
  s.cosA = std::cos(angle);
  s.sinA = std::sin(angle);
  // The colour under the stroke: its centre and four points around it.
  int sum[3] = {0, 0, 0};
  const int offsets[5][2] = {{0, 0}, {step / 2, 0}, {-step / 2, 0}, {0, step / 2}, {0, -step / 2}};
  for (const auto& o : offsets) {
    const int px = std::clamp(x + o[0], 0, source.cols - 1);
    const int py = std::clamp(y + o[1], 0, source.rows - 1);
    const std::uint8_t* p = source.ptr<std::uint8_t>(py) + 4 * px;
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
  }
  const int shade = static_cast<int>((unit(cellHash(cx, cy, 4)) - 0.5f) * 16.0f);
  for (int c = 0; c < 3; ++c) s.colour[c] = Clamp8(sum[c] / 5 + shade);
  s.order = unit(cellHash(cx, cy, 5));
  return s;
}

}  // namespace

bool Impressionist(EffectJob& job) {
  const int cell = std::max(2, job.size(kSliderImpressionist));
  // Half length and half width of a stroke.
  const float along = 1.25f * cell, across = 0.45f * cell;
  const int cellColumns = (job.width() + cell - 1) / cell;
  return job.bands.run([&](int first, int end) {
    // The strokes of the cell rows this band touches, one row of cells above
    // and below included; the direction is kept divided by the stroke's half
    // length and half width, so that the stroke is the unit circle.
    const int firstCellRow = first / cell - 1;
    const int lastCellRow = (end - 1) / cell + 1;
    const int stride = cellColumns + 2;
    std::vector<Stroke> strokes(static_cast<size_t>(stride) * (lastCellRow - firstCellRow + 1));
    std::vector<float> axes(strokes.size() * 4);  // cos/along, sin/along, cos/across, sin/across
    for (int cy = firstCellRow; cy <= lastCellRow; ++cy) {
      for (int cx = -1; cx <= cellColumns; ++cx) {
        const size_t i = static_cast<size_t>(cy - firstCellRow) * stride + cx + 1;
        strokes[i] = makeStroke(job.source, cx, cy, cell);
        axes[4 * i] = strokes[i].cosA / along;
        axes[4 * i + 1] = strokes[i].sinA / along;
        axes[4 * i + 2] = strokes[i].cosA / across;
        axes[4 * i + 3] = strokes[i].sinA / across;
      }
    }
    // Once strokes are ten pixels wide or more, which stroke shows is decided
    // for blocks of 2 x 2 pixels: a step that small cannot be seen at their
    // edges, and it quarters the work.
    const int step = cell >= 12 ? 2 : 1;
    for (int y = first; y < end; y += step) {
      const int rows = std::min(step, end - y);
      const float centreY = y + (rows - 1) * 0.5f;
      const int cy = static_cast<int>(centreY) / cell;
      for (int x = 0; x < job.width(); x += step) {
        const int columns = std::min(step, job.width() - x);
        const float centreX = x + (columns - 1) * 0.5f;
        const int cx = static_cast<int>(centreX) / cell;
        // The topmost stroke that covers the block (score 1 + its order), or
        // else the nearest (score minus its distance).
        const Stroke* best = nullptr;
        float bestScore = -1e30f;
        for (int dy = -1; dy <= 1; ++dy) {
          const size_t row = static_cast<size_t>(cy + dy - firstCellRow) * stride + cx;
          for (int dx = 0; dx < 3; ++dx) {
            const size_t i = row + dx;
            const Stroke& k = strokes[i];
            const float* a = &axes[4 * i];
            const float px = centreX - k.x, py = centreY - k.y;
            const float u = px * a[0] + py * a[1];
            const float v = py * a[2] - px * a[3];
            const float d = u * u + v * v;
            const float score = d <= 1.0f ? 1.0f + k.order : -d;
            if (score > bestScore) {
              bestScore = score;
              best = &k;
            }
          }
        }
        for (int by = y; by < y + rows; ++by) {
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(by) + 4 * x;
          std::uint8_t* t = job.target.ptr<std::uint8_t>(by) + 4 * x;
          for (int bx = 0; bx < columns; ++bx, s += 4, t += 4) {
            t[0] = best->colour[0];
            t[1] = best->colour[1];
            t[2] = best->colour[2];
            t[3] = s[3];
          }
        }
      }
    }
  });
}

}  // namespace vtl::photoedit::detail
