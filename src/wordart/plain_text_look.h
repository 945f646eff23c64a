#pragma once
// The look of a plain text item, read back from its rich text: the record
// of a plain text keeps nothing else, so the text editor takes the family,
// size, bold, italic, colour and alignment from the text itself.
#include "wordart/text_item.h"

#include <QByteArray>

namespace vtl::wordart {

// Sets the family, size, bold, italic, text colour and alignment of
// `settings` to those of the first character and paragraph of `rtf`; what
// the rich text does not set keeps its value. False, with `settings`
// unchanged, when `rtf` is no rich text or holds no character.
bool ReadPlainTextLook(const QByteArray& rtf, TextItemSettings& settings);

}  // namespace vtl::wordart
