#pragma once
// Glyph outlines of a text, one per character cluster, for Append_String and
// the text layout. Needs a QGuiApplication (the font database); without one
// no family can be found.
#include "wordart/wa_path_data.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace vtl::wordart {

enum : int {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeout = 8,
};

// The installed family for a name: the name itself when installed (any
// case), else the metric-compatible Liberation family for the names the
// stored documents use (Arial, Times New Roman, Courier New), and Liberation
// Sans for the word-art default Tahoma. Empty when there is none.
QString ResolveFontFamily(const QString& family);

// One entry per character cluster of text, in text order (so a right-to-left
// line lists its first character rightmost), each placed as the text is set
// with its first line's top-left at topLeft. Lines break at CR LF or LF and
// line breaks give no entry. A blank cluster (a space) has an empty outline.
// None when the family cannot be found or the size is not positive.
std::optional<std::vector<WAPathData>> TextGlyphOutlines(const QString& text, QPointF topLeft,
                                                         const QString& family, double emSize,
                                                         int fontStyle);

}  // namespace vtl::wordart
