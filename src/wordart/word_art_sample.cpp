/*
 * Measures a word art's caption from its glyph outlines, then sizes a box around it and builds the
 * chosen guide style in that box.
 */
#include "wordart/word_art_sample.h"

#include "wordart/text_layout.h"
#include "wordart/wa_path_text.h"

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

std::optional<QSizeF> MeasureCaption(const cWordArt& art) {
  const WAFont& font = art.Font();
  const int style = (font.bold ? kFontBold : 0) | (font.italic ? kFontItalic : 0);
  const QStringList lines = SplitCaptionLines(art.Caption());
  double width = 0, lineHeight = 0;
  bool any = false;
  for (const QString& line : lines) {
    // Each line is laid out at the origin, so a glyph's right and bottom edges give width and
    // height measured from 0.
    const auto glyphs = TextGlyphOutlines(line, QPointF(0, 0), font.name, font.size, style);
    if (!glyphs) return std::nullopt;
    for (const WAPathData& glyph : *glyphs) {
      if (glyph.empty()) continue;
      const QRectF b = RangeBounds(glyph, {0, glyph.size()});
      width = std::max(width, b.right());
      lineHeight = std::max(lineHeight, b.bottom());
      any = true;
    }
  }
  if (!any) return std::nullopt;
  const double n = double(lines.size());
  // Every line counts as tall as the tallest one: two lines of height 20 with spacing 3 give 2*20
  // + 3*1 = 43.
  return QSizeF(width, n * lineHeight + art.LineSpacing() * (n - 1));
}

std::optional<QSize> BuildStyleBox(cWordArt& art, int style) {
  const auto text = MeasureCaption(art);
  if (!text) return std::nullopt;
  const double f = art.Font().size;
  // For text 100 by 43 at font size 24, the box is 100 + 72 = 172 by 43 + 48 = 91.
  const QSize box(int(std::ceil(text->width() + 3 * f)), int(std::ceil(text->height() + 2 * f)));
  if (!art.ApplyGuideStyle(style, float(box.width()), float(box.height()))) return std::nullopt;
  return box;
}

}  // namespace vtl::wordart
