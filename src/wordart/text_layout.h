#pragma once
// Text between two guides: every line of a text fills its band between the
// upper guide (figure 1 of the guide path) and the lower guide (figure 2),
// each glyph warped from its own rectangle onto the quadrilateral that the
// guides give it.
#include "wordart/wa_path.h"

#include <QString>

namespace vtl::wordart {

// Alignment flags: bits 0-1 pick left (0), right (1) or centre (2).
enum : int {
  kAlignLeft = 0,
  kAlignRight = 1,
  kAlignCentre = 2,
  kAlignSideMask = 3,
  kAlignFit = 4,         // scale every line to the guide length
  kAlignFullHeight = 16, // every glyph fills the full height of its line
};

struct WALayoutSettings {
  QString fontFamily;
  float fontSize = 24;       // em size in drawing units
  int fontStyle = 0;         // bold 1, italic 2 (other bits are not laid out)
  int lineSpacing = 3;       // gap between lines in the band
  int characterSpacing = 0;  // extra allowance on both sides of each glyph
  int alignment = 12;
  float indentLeft = 0;
  float indentRight = 0;
};

// Result codes, as the renderer reports them.
enum WALayoutResult : int {
  kLayoutDone = 0,
  kLayoutUpperGuideEmpty = 1,  // the upper guide has length 0
  kLayoutLowerGuideEmpty = 2,  // the lower guide has length 0
  kLayoutNoOutlines = 3,       // the font cannot turn the text into outlines
  kLayoutNoText = 4,           // no line holds text
};

// Lines of a caption: split at CR LF, trailing empty lines dropped.
QStringList SplitCaptionLines(const QString& caption);

// Lays the caption out between the guides into output, whose figures are
// replaced (its brushes and override transform stay) and which takes Angle
// and the scales from the guide path. Each glyph becomes one marked
// sub-path. On any result but kLayoutDone output is left as it was.
WALayoutResult LayoutTextBetweenGuides(const QString& caption, const WALayoutSettings& settings,
                                       const clsWApath& guides, clsWApath& output);

}  // namespace vtl::wordart
