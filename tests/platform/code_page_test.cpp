/*
 * Checks the conversion between QString and the code page, which is GB18030 by default: byte
 * widths, round trips, invalid bytes and the refusal of unknown names.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(CodePage, ChineseTakesTwoBytesPerCharacterAndRoundTrips) {
  const QString name = QStringLiteral("我的相册 2026");
  const QByteArray bytes = toCodePage(name);
  // Four CJK characters at two bytes each, plus five bytes for " 2026", make 13.
  EXPECT_EQ(bytes.size(), 4 * 2 + 5);
  EXPECT_EQ(fromCodePage(bytes), name);
}

TEST(CodePage, EveryCharacterSurvivesBecauseGb18030CoversUnicode) {
  const QString text = QStringLiteral("Ünïcødé ✓ 😀 한국어");
  EXPECT_EQ(fromCodePage(toCodePage(text)), text);
}

TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
  const QString text = fromCodePage(QByteArray("ab\x81", 3));
  EXPECT_TRUE(text.startsWith(QStringLiteral("ab")));
  // The lone 0x81 byte becomes one replacement character, so there are three characters in all.
  EXPECT_EQ(text.size(), 3);
}

TEST(CodePage, UnknownCodePageIsRefusedAndTheOldOneKept) {
  EXPECT_FALSE(setCodePage(QStringLiteral("NO-SUCH-CODEPAGE")));
  EXPECT_EQ(codePage(), QStringLiteral("GB18030"));
}
