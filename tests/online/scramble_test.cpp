// The login scramble against values worked out by hand from the rule written
// down in docs/formats.md (an independent implementation of that text), so
// that the desktop program and the service host cannot drift apart together.
#include "online/scramble.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

const QString kKey = QString::fromLatin1(kDefaultScrambleKey);

TEST(ScrambleSeed, KnownKeys) {
  EXPECT_EQ(ScrambleSeed(kKey), 413744774);
  EXPECT_EQ(ScrambleSeed(QString()), 0);
  // The first character is shifted by 0 twice: it cancels itself.
  EXPECT_EQ(ScrambleSeed(QStringLiteral("a")), 0);
  // Two-byte characters count with their code-page code as a signed value.
  EXPECT_EQ(ScrambleSeed(QStringLiteral("相册")), 159731840);
}

TEST(ScrambleGenerator, FirstShiftsUnderTheDefaultKey) {
  ScrambleGenerator generator;
  generator.reseed(ScrambleSeed(kKey));
  const int expected[] = {66, 19, 58, 22, 76, 93, 29, 42};
  for (const int shift : expected) EXPECT_EQ(generator.nextShift(), shift);
}

TEST(ScrambleGenerator, StaysInside24BitsAndBelowOne) {
  ScrambleGenerator generator;
  generator.reseed(-1);
  for (int i = 0; i < 100000; ++i) {
    const double value = generator.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    ASSERT_LT(generator.state(), 1u << 24);
  }
}

TEST(ScrambleGenerator, ResetGivesTheSameSequence) {
  ScrambleGenerator a;
  a.reseed(12345);
  const int first = a.nextShift();
  a.nextShift();
  a.reset();
  a.reseed(12345);
  EXPECT_EQ(a.nextShift(), first);
}

struct ScrambleCase {
  const char* key;
  const char* plain;  // UTF-8
  const char* scrambled;
};

class ScrambleTable : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTable, ScramblesAndUnscrambles) {
  const ScrambleCase& c = GetParam();
  const QString key = QString::fromUtf8(c.key);
  const QString plain = QString::fromUtf8(c.plain);
  const QString scrambled = QString::fromUtf8(c.scrambled);
  EXPECT_EQ(ScrambleText(key, plain), scrambled);
  EXPECT_EQ(UnscrambleText(key, scrambled), plain);
  EXPECT_EQ(ScrambleText(key, plain).size(), plain.size());
}

INSTANTIATE_TEST_SUITE_P(
    KnownPairs, ScrambleTable,
    ::testing::Values(ScrambleCase{kDefaultScrambleKey, "u=alice&p=secret", "XP<#Va#PD44n:w)_"},
                      // Chinese passes unchanged and draws nothing: what follows is
                      // scrambled as if it were absent (compare the next case).
                      ScrambleCase{kDefaultScrambleKey, "u=张三&p=pw 1", "XP张三`'*n5Jd"},
                      ScrambleCase{kDefaultScrambleKey, "u=&p=pw 1", "XP`'*n5Jd"},
                      ScrambleCase{kDefaultScrambleKey, "", ""},
                      // 126 and 32 wrap inside the range; control characters stay.
                      ScrambleCase{kDefaultScrambleKey, "~ !\x1f\t", "a3[\x1f\t"},
                      ScrambleCase{"other", "u=alice&p=secret", "zona]5s8zjE@@eJ*"}));

TEST(Scramble, EveryPrintableCharacterRoundTrips) {
  QString all;
  for (char16_t c = 0; c < 200; ++c) all.append(QChar(c));
  all += QStringLiteral("相册书😀");
  const QString scrambled = ScrambleText(kKey, all);
  for (qsizetype i = 0; i < all.size(); ++i) {
    const char16_t c = all[i].unicode();
    if (c >= 32 && c <= 126) {
      EXPECT_GE(scrambled[i].unicode(), 32);
      EXPECT_LE(scrambled[i].unicode(), 126);
    } else {
      EXPECT_EQ(scrambled[i], all[i]);
    }
  }
  EXPECT_EQ(UnscrambleText(kKey, scrambled), all);
  EXPECT_NE(UnscrambleText(QStringLiteral("another key"), scrambled), all);
}

}  // namespace
}  // namespace vtl::online
