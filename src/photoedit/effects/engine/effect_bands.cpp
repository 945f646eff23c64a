#include "photoedit/effects/engine/effect_bands.h"

#include "canvas/pixel_pool.h"

#include <QThread>

#include <algorithm>

namespace vtl::photoedit::detail {
namespace {

// About a quarter of a megapixel a band: short enough for a quick stop on a
// large photo, long enough that the hand-over costs nothing.
constexpr int kBandPixels = 1 << 18;
constexpr int kMinBandRows = 4;

}  // namespace

EffectBands::EffectBands(int width, int height, const EffectProgress& progress)
    : m_width(std::max(1, width)), m_height(std::max(0, height)), m_progress(progress) {}

bool EffectBands::run(const std::function<void(int, int)>& body, int halo, int from, int to) {
  if (stopped()) return false;
  if (m_height == 0) return true;
  const int rows = std::clamp(std::max(kBandPixels / m_width, halo), kMinBandRows, m_height);
  const int bandCount = (m_height + rows - 1) / rows;
  // Band 0 is the caller's, so that it reports (and can be told to stop)
  // however quickly the pool takes the rest.
  std::atomic<int> next{1};
  std::atomic<int> finished{0};
  const int workers = std::clamp(canvas::pixelPool().maxThreadCount(), 1, bandCount);
  canvas::runOnPixelPool(workers, [&](int worker) {
    for (bool callersFirst = worker == 0;; callersFirst = false) {
      if (stopped()) return;
      const int band = callersFirst ? 0 : next.fetch_add(1);
      if (band >= bandCount) return;
      const int first = band * rows;
      body(first, std::min(m_height, first + rows));
      const int done = finished.fetch_add(1) + 1;
      // Only the caller's thread talks to the caller.
      if (worker == 0 && m_progress) {
        const int percent = from + (to - from) * done / bandCount;
        if (!m_progress(percent)) m_stopped.store(true, std::memory_order_relaxed);
      }
    }
  });
  return !stopped();
}

}  // namespace vtl::photoedit::detail
