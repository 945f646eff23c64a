#include "wordart/guide_presets.h"

#include "platform/rounding.h"

namespace vtl::wordart {

std::optional<WAGuideIndents> ApplyGuidePreset(int style, float W, float H, float f,
                                               WAGuidePair& guides) {
  if (style < 0 || style >= kGuidePresetCount) return std::nullopt;
  guides.ResetGuides();
  const int crest = vtl::platform::roundHalfEven(-f / 2.0);
  bool built = false;
  WAGuideIndents indents;
  switch (style) {
    case 0:
    case 1:
      built = guides.AppendGuide_Line(true, f, f, W - f, f) &&
              guides.AppendGuide_Line(false, f, H - f, W - f, H - f);
      break;
    case 2:
      built = guides.AppendGuide_Wave(true, f, f, W - f, f, crest, 1) &&
              guides.AppendGuide_Wave(false, f, H - f, W - f, H - f, crest, 1);
      break;
    case 3:
      built = guides.AppendGuide_Wave(true, f, f, W - f, f, crest, 2) &&
              guides.AppendGuide_Line(false, f, H - f, W - f, H - f);
      break;
    case 4:  // an arch
      indents = {f, f};
      built = guides.AppendGuide_Arc(true, 0, 0, W - f, H / 2, 180, 180) &&
              guides.AppendGuide_Arc(false, 0, H - 2 * f, W - f, H / 2, 180, 180);
      break;
    case 5:  // a valley
      indents = {f, f};
      // The lower valley is moved down only until its lowest point is at
      // H - f; moved as far as the arch's it would hang out of the box.
      built = guides.AppendGuide_Arc(true, 0, 0, W - f, H / 2, -180, -180) &&
              guides.AppendGuide_Arc(false, 0, H / 2 - f, W - f, H / 2, -180, -180);
      break;
    case 6:  // a bulge towards the top over a straight base
      indents = {f, f};
      built = guides.AppendGuide_Spline(true, f, H / 2, W - f, H / 2, 0.5f, -H / 2) &&
              guides.AppendGuide_Line(false, f, H - f, W - f, H - f);
      break;
    case 7:  // the two halves of an ellipse inset by half the font size
      indents = {f / 2, f / 2};
      built = guides.AppendGuide_EllipseSplit(f / 2, f / 2, W - f, H - f, true);
      break;
  }
  if (!built) return std::nullopt;
  return indents;
}

}  // namespace vtl::wordart
