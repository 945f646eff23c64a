#pragma once
// Control characters in names that come from outside (files the user picks,
// files found in a folder). A name holding one cannot be shown on one line;
// the import refuses such names, and what prints names escapes them.
#include <QString>

namespace vtl::platform {

// True when `text` holds a character below U+0020 or U+007F.
bool HasControlCharacter(const QString& text);

// `text` on one line: "\" becomes "\\", a newline "\n", a tab "\t", every
// other control character (as HasControlCharacter counts them) "\xHH"; the
// rest stays as it is. Tab-separated fields stay intact and the original
// can be read back without doubt.
QString EscapeControlCharacters(const QString& text);

}  // namespace vtl::platform
