/*
 * Finds and escapes C0 control characters and DEL in names, so that the names print on one line.
 */
#include "platform/control_characters.h"

#include <algorithm>

namespace vtl::platform {
namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

}  // namespace

bool HasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(), isControl);
}

QString EscapeControlCharacters(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // The backslash is doubled, so a literal \x1b typed in a name cannot be confused with an
    // escaped control character. For example, U+001B becomes \x1b.
    if (c == QLatin1Char('\\')) {
      out += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('\n')) {
      out += QStringLiteral("\\n");
    } else if (c == QLatin1Char('\t')) {
      out += QStringLiteral("\\t");
    } else if (isControl(c)) {
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vtl::platform
