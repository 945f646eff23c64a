#pragma once
// A word art in a box of its own size, as the text editor and `vtl wordart`
// prepare one: the text is measured, the box is the text's size plus three
// font sizes across and two down, and the style's guides are built in it.
#include "wordart/word_art.h"

#include <QSizeF>

#include <optional>

namespace vtl::wordart {

// Width (the widest line's right edge) and height (the lines' heights and
// the line spacing between them) of the caption set as plain text in the
// word art's font; nothing when no line has an outline.
std::optional<QSizeF> MeasureCaption(const cWordArt& art);

// Builds the guides of `style` in the box for the caption and gives the
// box, whole pixels; nothing when the caption cannot be measured or the
// style cannot be built.
std::optional<QSize> BuildStyleBox(cWordArt& art, int style);

}  // namespace vtl::wordart
