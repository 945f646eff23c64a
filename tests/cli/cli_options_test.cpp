/*
 * Tests two argument-list helpers. TakeValueOption checks the argument at index i against a set of
 * option names, written either as "name value" or, when joined values are allowed, as
 * "name=value", and reports a name with no value through an out flag. TakeFlag removes every
 * occurrence of any given spelling from the list and returns whether any was there.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace vtl::cli {
namespace {

TEST(TakeValueOption, ReadsBothSpellingsAndMovesOntoTheValue) {
  const QStringList names = {QStringLiteral("--out"), QStringLiteral("--outline")};
  struct Case {
    QStringList args;
    bool joinedValue;
    bool found;
    const char* name;
    const char* value;
    qsizetype next;  // where i stands afterwards
    bool missing;
  };
  // Only the first "=" splits a joined value, so "--out=a=b" yields "a=b". With joinedValue false
  // the joined form is not matched at all, and "--outx" is not taken as "--out".
  const std::vector<Case> cases = {
      {{"--out", "dir"}, true, true, "--out", "dir", 1, false},
      {{"--out=dir"}, true, true, "--out", "dir", 0, false},
      {{"--out="}, true, true, "--out", "", 0, false},
      {{"--out=a=b"}, true, true, "--out", "a=b", 0, false},
      {{"--outline=red"}, true, true, "--outline", "red", 0, false},
      {{"--out", "--size"}, true, true, "--out", "--size", 1, false},  // a value may look like an option
      {{"--out"}, true, false, "", "", 0, true},
      {{"--out=dir"}, false, false, "", "", 0, false},
      {{"--outx=dir"}, true, false, "", "", 0, false},
      {{"-1"}, true, false, "", "", 0, false},
      {{"album.alb"}, true, false, "", "", 0, false},
  };
  for (const Case& c : cases) {
    qsizetype i = 0;
    // The flag starts opposite to the expected value, so the check below proves the call wrote it
    // in every case.
    bool missing = !c.missing;
    const auto option = TakeValueOption(c.args, i, names, &missing, c.joinedValue);
    const QString label = c.args.join(' ');
    ASSERT_EQ(option.has_value(), c.found) << qPrintable(label);
    EXPECT_EQ(missing, c.missing) << qPrintable(label);
    EXPECT_EQ(i, c.next) << qPrintable(label);
    if (option) {
      EXPECT_EQ(option->name, QString::fromLatin1(c.name)) << qPrintable(label);
      EXPECT_EQ(option->value, QString::fromLatin1(c.value)) << qPrintable(label);
    }
  }
}

TEST(TakeFlag, RemovesEverySpellingWhereverItStands) {
  QStringList args = {"-y", "album.alb", "--yes", "3", "-y"};
  EXPECT_TRUE(TakeFlag(args, {QStringLiteral("--yes"), QStringLiteral("-y")}));
  EXPECT_EQ(args, (QStringList{"album.alb", "3"}));
  EXPECT_FALSE(TakeFlag(args, {QStringLiteral("--json")}));
  EXPECT_EQ(args, (QStringList{"album.alb", "3"}));
}

}  // namespace
}  // namespace vtl::cli
