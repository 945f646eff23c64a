/*
 * Warps each caption line into its band between two guide figures. Every line is measured first,
 * because the band needs the largest glyph bottom over all lines. placeLine then gives each line a
 * scale and start per guide. Each glyph's rectangle is mapped onto the quad between points on the
 * upper and lower guides at two fractions of the band. The warped glyphs collect in a scratch path
 * that replaces the output's figures only after all lines are done.
 */
#include "wordart/text_layout.h"

#include "wordart/wa_path_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vtl::wordart {

namespace {

struct GlyphBox {
  WAPathData outline;
  QRectF bounds;  // empty for a glyph without outline
};

struct LaidLine {
  std::vector<GlyphBox> glyphs;
  double width = 0;  // text extent plus indents and spacing allowances
  double top = 0;    // smallest glyph top
  double bottom = 0; // largest glyph bottom, the line's height
  bool hasOutline = false;
  bool rightToLeft = false;
};

// A line runs right to left when its first glyph with an outline lies to the
// right of its last one.
bool runsRightToLeft(const std::vector<GlyphBox>& glyphs) {
  const GlyphBox* first = nullptr;
  const GlyphBox* last = nullptr;
  for (const GlyphBox& glyph : glyphs) {
    if (glyph.outline.empty()) continue;
    if (!first) first = &glyph;
    last = &glyph;
  }
  // This needs two distinct outlined glyphs, so a line with a single visible glyph counts as left
  // to right.
  return first && last && first != last && first->bounds.left() > last->bounds.left();
}

std::optional<LaidLine> measureLine(const QString& text, const WALayoutSettings& settings) {
  LaidLine line;
  // An empty line is a valid result with no glyphs, no outline and width 0, not a failure.
  if (text.isEmpty()) return line;
  const auto glyphs = TextGlyphOutlines(text, QPointF(0, 0), settings.fontFamily,
                                        settings.fontSize, settings.fontStyle & (kFontBold | kFontItalic));
  if (!glyphs) return std::nullopt;
  QRectF textBounds;
  double top = std::numeric_limits<double>::max();
  double bottom = std::numeric_limits<double>::lowest();
  for (const WAPathData& outline : *glyphs) {
    GlyphBox box{outline, {}};
    if (!outline.empty()) {
      box.bounds = RangeBounds(outline, {0, outline.size()});
      textBounds = line.hasOutline ? textBounds.united(box.bounds) : box.bounds;
      top = std::min(top, box.bounds.top());
      bottom = std::max(bottom, box.bounds.bottom());
      line.hasOutline = true;
    }
    line.glyphs.push_back(std::move(box));
  }
  if (line.hasOutline) {
    line.top = top;
    line.bottom = bottom;
  }
  const double count = static_cast<double>(line.glyphs.size());
  // Width runs from the origin to the text's right edge, plus both indents and one spacing
  // allowance on each side of every glyph. For example, right edge 100, indents 5 and 5, spacing 2
  // and 10 glyphs give 100 + 10 + 40 = 150.
  line.width = textBounds.left() + textBounds.width() + settings.indentLeft + settings.indentRight +
               2.0 * settings.characterSpacing * count;
  line.rightToLeft = runsRightToLeft(line.glyphs);
  return line;
}

struct GuidePlacement {
  double scale = 1;
  double start = 0;
};

// Scale and start of a line on both guides.
void placeLine(const LaidLine& line, double lengthUpper, double lengthLower,
               const WALayoutSettings& settings, GuidePlacement& upper, GuidePlacement& lower) {
  const double width = line.width;
  const bool fit = settings.alignment & kAlignFit;
  // Natural size is used only when fit is off and the line fits both guides; otherwise each
  // guide's length covers the whole line.
  if (!fit && lengthUpper >= width && lengthLower >= width) {
    // Natural size on the shorter guide; the longer one advances in step.
    const double shorter = std::min(lengthUpper, lengthLower);
    // The shorter guide gets scale 1: upper 300 and lower 200 give upper scale 1.5 and lower scale
    // 1.
    upper.scale = lengthUpper / shorter;
    lower.scale = lengthLower / shorter;
    for (auto [placement, length] : {std::pair{&upper, lengthUpper}, std::pair{&lower, lengthLower}}) {
      const double s = placement->scale;
      switch (settings.alignment & kAlignSideMask) {
        case kAlignRight:
          // This puts the text's right edge plus right indent and spacing at the guide's end.
          // Lower length 200, width 150 and no left indent give start 50.
          placement->start = length - (width - settings.indentLeft) * s;
          break;
        case kAlignCentre:
          placement->start =
              (length - (width - settings.indentLeft - settings.indentRight) * s) / 2;
          break;
        default:
          placement->start = settings.indentLeft * s;
          break;
      }
    }
    return;
  }
  // The stretch or squeeze branch: width 150 on a guide of 300 gives scale 2.
  upper.scale = lengthUpper / width;
  lower.scale = lengthLower / width;
  upper.start = settings.indentLeft * upper.scale;
  lower.start = settings.indentLeft * lower.scale;
}

QPointF along(const clsWApath& guides, int figure, double distance) {
  // Both guides have a positive length here, so a point always exists.
  return guides.NavigatePath(static_cast<float>(distance), figure, false).value_or(QPointF());
}

}  // namespace

QStringList SplitCaptionLines(const QString& caption) {
  // Only CR LF separates lines, so a lone LF stays inside a line and empty lines in the middle are
  // kept. An empty caption ends with no lines.
  QStringList lines = caption.split(QLatin1String("\r\n"));
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

WALayoutResult LayoutTextBetweenGuides(const QString& caption, const WALayoutSettings& settings,
                                       const clsWApath& guides, clsWApath& output) {
  const QStringList lines = SplitCaptionLines(caption);
  const double lengthUpper = guides.Length(1);
  const double lengthLower = guides.Length(2);
  if (!(lengthUpper > 0)) return kLayoutUpperGuideEmpty;
  if (!(lengthLower > 0)) return kLayoutLowerGuideEmpty;

  std::vector<LaidLine> laid(lines.size());
  double lineHeight = 0;
  // A line the font cannot outline aborts the layout. Outlined lines raise lineHeight to their
  // largest bottom, measured from the outline origin.
  for (qsizetype k = lines.size() - 1; k >= 0; --k) {
    auto measured = measureLine(lines[k], settings);
    if (!measured) return kLayoutNoOutlines;
    laid[k] = std::move(*measured);
    if (laid[k].hasOutline) lineHeight = std::max(lineHeight, laid[k].bottom);
  }
  if (lines.isEmpty()) return kLayoutNoText;

  const double gap = settings.lineSpacing;
  const int lineCount = static_cast<int>(lines.size());
  // Band height in line units: 3 lines of height 20 with gap 3 give 3 × 20 + 3 × 2 = 66.
  const double band = lineCount * lineHeight + gap * (lineCount - 1);

  clsWApath result;
  result.Reset(1);
  for (int k = lineCount - 1; k >= 0; --k) {
    const LaidLine& line = laid[k];
    // A line without outlines (only spaces) only takes its place in the band.
    if (!line.hasOutline || !(line.width > 0) || !(band > 0)) continue;
    GuidePlacement upper, lower;
    placeLine(line, lengthUpper, lengthLower, settings, upper, lower);

    const int count = static_cast<int>(line.glyphs.size());
    for (int i = 1; i <= count; ++i) {
      const GlyphBox& glyph = line.glyphs[i - 1];
      const QRectF& box = glyph.bounds;
      // Glyphs without width (spaces) only advance the position; one without
      // height has no area to warp.
      if (glyph.outline.empty() || !(box.width() > 0) || !(box.height() > 0)) continue;
      double s = 0;
      // Only a positive spacing shifts glyphs. With 1-based i, left-to-right glyphs move by
      // spacing × (2i − 1) and right-to-left ones by spacing × (2(count − i) + 1). Count 3 and
      // spacing 2 give 2, 6, 10 or 10, 6, 2.
      if (settings.characterSpacing > 0) {
        s = settings.characterSpacing * (line.rightToLeft ? 2.0 * (count - i) + 1 : 2.0 * i - 1);
      }
      const double x = box.left(), y = box.top(), w = box.width(), h = box.height();
      const double startUpper = (x + s) * upper.scale + upper.start;
      const double startLower = (x + s) * lower.scale + lower.start;
      const QPointF p0 = along(guides, 1, startUpper);
      const QPointF p1 = along(guides, 1, startUpper + w * upper.scale);
      const QPointF p2 = along(guides, 2, startLower);
      const QPointF p3 = along(guides, 2, startLower + w * lower.scale);

      // t0 and t1 are the glyph's top and bottom as fractions of the band, from the upper guide
      // (0) to the lower (1). Line k's slot starts at k × (lineHeight + gap).
      double t0, t1;
      if (settings.alignment & kAlignFullHeight) {
        t0 = k * (lineHeight + gap) / band;
        t1 = ((k + 1) * lineHeight + k * gap) / band;
      } else {
        t0 = (y - line.top + k * (lineHeight + gap)) / band;
        t1 = ((k + 1) * lineHeight + k * gap - (lineHeight - (y + h))) / band;
      }
      const QPointF destination[4] = {p0 + t0 * (p2 - p0), p1 + t0 * (p3 - p1),
                                      p0 + t1 * (p2 - p0), p1 + t1 * (p3 - p1)};
      const QPointF source[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
      clsWApath warped;
      warped.ImportPath(glyph.outline);
      // A glyph squeezed to a line or point by the guides has no quad to
      // warp onto and is left out.
      if (!warped.WarpPath_PTR(source, destination, 1, 1)) continue;
      result.Append_Path(warped.data(), false, true);
    }
  }

  output.ImportPath(result.data());
  output.SetAngle(guides.Angle());
  output.SetScaleX(guides.ScaleX());
  output.SetScaleY(guides.ScaleY());
  return kLayoutDone;
}

}  // namespace vtl::wordart
