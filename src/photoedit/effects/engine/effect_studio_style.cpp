// Studio style: a colour intensity balance of the midtones. The tone row
// gives the direction of the shift of red, green and blue (retro (v, 0, -v),
// warm yellow (0, v, -v), cool blue (-v, 0, v), cool green (-v, v, 0)); the
// shift is largest at mid grey and fades to nothing in the shadows and the
// highlights, and each pixel keeps its luminance.
#include "photoedit/effects/engine/effect_job.h"

#include <array>

namespace vtl::photoedit::detail {
namespace {

// Red, green, blue direction of each tone.
constexpr int kToneRows[kStudioToneCount][3] = {{1, 0, -1}, {0, 1, -1}, {-1, 0, 1}, {-1, 1, 0}};
// The shift of a channel at mid grey at full strength, in levels.
constexpr float kMaxShift = 60.0f;

}  // namespace

bool StudioStyle(EffectJob& job) {
  const float v = static_cast<float>(job.fraction(kSliderStudioStyle));
  const int* row = kToneRows[job.settings.tone];
  // The luminance change of the shift, taken off every channel alike.
  const float lumaShift = 0.299f * row[0] + 0.587f * row[1] + 0.114f * row[2];
  // Per luminance: the shift of blue, green, red.
  std::array<std::array<int, 3>, 256> shift{};
  for (int l = 0; l < 256; ++l) {
    const float midtone = 4.0f * l * (255 - l) / (255.0f * 255.0f);
    for (int c = 0; c < 3; ++c) {
      const float d = kMaxShift * v * midtone * (row[c] - lumaShift);
      shift[l][2 - c] = static_cast<int>(d >= 0 ? d + 0.5f : d - 0.5f);
    }
  }
  return ForEachRow(job, [&](const std::uint8_t* s, std::uint8_t* t, int width, int) {
    for (int x = 0; x < width; ++x, s += 4, t += 4) {
      const auto& d = shift[Luma(s[2], s[1], s[0])];
      for (int c = 0; c < 3; ++c) t[c] = Clamp8(s[c] + d[c]);
      t[3] = s[3];
    }
  });
}

}  // namespace vtl::photoedit::detail
