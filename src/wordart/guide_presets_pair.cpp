/*
 * Keeps the upper and lower guide as separate paths and merges them on demand into one path with
 * at most two open figures, the upper one first.
 */
#include "wordart/guide_presets_pair.h"

namespace vtl::wordart {

namespace {

// The figures of a guide joined into one open figure.
WAPathData asOneFigure(const WAPathData& data) {
  WAPathData joined = data;
  for (size_t i = 0; i < joined.types.size(); ++i) {
    std::uint8_t& type = joined.types[i];
    // Keeps only the bits that kPointTypeMask covers. After that, any figure start past the first
    // point becomes a line point, so a guide made of several figures is joined into one figure.
    type &= kPointTypeMask;
    if (i > 0 && type == kPointStart) type = kPointLine;
  }
  return joined;
}

}  // namespace

void WAGuidePair::ResetGuides() {
  m_upper.Reset(0);
  m_lower.Reset(0);
}

clsWApath WAGuidePair::Combined() const {
  clsWApath combined;
  combined.Reset(0);
  // A guide under 2 points adds no figure, so when the upper guide is empty the lower guide
  // becomes figure 1.
  if (m_upper.PointCount() >= 2) combined.Append_Path(asOneFigure(m_upper.data()), false, true);
  if (m_lower.PointCount() >= 2) combined.Append_Path(asOneFigure(m_lower.data()), false, true);
  return combined;
}

}  // namespace vtl::wordart
