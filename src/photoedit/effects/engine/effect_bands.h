#pragma once
// How the tools run: the picture is cut into bands of rows that the pixel
// pool's threads take one at a time. The caller's own thread reports progress
// after each band it finishes and asks whether to go on; the other threads
// look at the stop flag before each band, so a stop comes within one band.
#include "photoedit/effects/effect_tools.h"

#include <atomic>
#include <functional>

namespace vtl::photoedit::detail {

class EffectBands {
 public:
  EffectBands(int width, int height, const EffectProgress& progress);

  // Runs body(firstRow, endRow) over bands covering every row, as the part
  // from..to (percent) of the whole run. `halo`: rows each band works on
  // above and below its own; bands are made at least that high so that this
  // costs at most three times the band. False once stopped.
  bool run(const std::function<void(int firstRow, int endRow)>& body, int halo = 0, int from = 0,
           int to = 100);

  bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }

 private:
  int m_width, m_height;
  const EffectProgress& m_progress;
  std::atomic<bool> m_stopped{false};
};

}  // namespace vtl::photoedit::detail
