#pragma once
// The eight preset guide styles (0 to 7) of the text editor, built into a
// preview box of width W and height H for font size f.
#include "wordart/guide_presets_pair.h"

#include <optional>

namespace vtl::wordart {

struct WAGuideIndents {
  float left = 0;
  float right = 0;
};

constexpr int kGuidePresetCount = 8;

// Clears both guides and builds those of the style. Gives the indents the
// style asks for, or none for a style outside 0 to 7 (guides untouched) or
// when a guide cannot be built (for instance a box too small for the font).
std::optional<WAGuideIndents> ApplyGuidePreset(int style, float boxWidth, float boxHeight,
                                               float fontSize, WAGuidePair& guides);

}  // namespace vtl::wordart
