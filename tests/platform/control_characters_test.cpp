/*
 * Checks, from a table of text, expected flag and expected escape, which strings count as holding
 * control characters and how they are escaped onto one line.
 */
#include "platform/control_characters.h"

#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(ControlCharacters, FoundAndEscapedOnOneLine) {
  struct Case {
    QString text;
    bool control;
    const char* escaped;
  };
  // Line feed and tab get letter escapes. Carriage return, ESC, NUL and DEL get two-digit hex. The
  // empty string passes unchanged.
  const Case cases[] = {
      {QStringLiteral("海边 1.jpg"), false, "海边 1.jpg"},
      {QStringLiteral("a\nb.jpg"), true, "a\\nb.jpg"},
      {QStringLiteral("a\tb"), true, "a\\tb"},
      {QStringLiteral("a\\nb"), false, "a\\\\nb"},  // a backslash is doubled, so \n is unambiguous
      {QStringLiteral("\r\x1b") + QChar(0) + QChar(0x7f), true, "\\x0d\\x1b\\x00\\x7f"},
      {QStringLiteral("~") + QChar(0xa0), false, "~\u00a0"},  // U+007E and U+00A0 are no control characters
      {QString(), false, ""},
  };
  for (const Case& c : cases) {
    // The expected escape names each failing case in the output.
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(HasControlCharacter(c.text), c.control);
    EXPECT_EQ(EscapeControlCharacters(c.text), QString::fromUtf8(c.escaped));
  }
}
