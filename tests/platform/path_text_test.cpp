/*
 * Tests the string helpers that split stored backslash paths and native paths, format sizes,
 * colours and input-state words, list folder prefixes, create folders, and round halves to even.
 */
#include "platform/path_text.h"

#include "support/test_folder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(PathText, TrimTrailingBackslashTrimsOnlyWhenASeparatorIsDropped) {
  struct Case { const char* in; const char* out; };
  // Whitespace is trimmed only when one trailing separator, backslash or slash, is also dropped. A
  // path with no trailing separator comes back exactly as given.
  const Case cases[] = {
      {" C:\\A\\ ", "C:\\A"},
      {" C:\\A ", " C:\\A "},  // no trailing separator: returned untrimmed
      {"C:\\A\\\\", "C:\\A\\"},  // one separator only
      {"/home/me/", "/home/me"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimTrailingBackslash(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  }
}

TEST(PathText, NamesAndParentsOfStoredAndNativePaths) {
  struct Case { const char* path; const char* file; const char* base; const char* parent; };
  // A trailing separator is ignored when naming, and the base name stops at the first dot. A child
  // of the root has "/" as its parent, and a bare name has an empty parent.
  const Case cases[] = {
      {"page\\3.pag", "3.pag", "3", "page"},
      {"C:\\My Albums\\旅行\\旅行.alb", "旅行.alb", "旅行", "C:\\My Albums\\旅行"},
      {"C:\\A\\B\\", "B", "B", "C:\\A"},
      {"/home/me/a.tar.gz", "a.tar.gz", "a", "/home/me"},
      {"/home", "home", "home", "/"},
      {"plain", "plain", "plain", ""},
  };
  for (const Case& c : cases) {
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(FileNameOfPath(path), QString::fromUtf8(c.file)) << c.path;
    EXPECT_EQ(BaseNameOfPath(path), QString::fromUtf8(c.base)) << c.path;
    EXPECT_EQ(ParentOfPath(path), QString::fromUtf8(c.parent)) << c.path;
  }
}

TEST(PathText, FormatByteSizeSwitchesUnitsAtTheBoundaries) {
  struct Case { std::int64_t bytes; const char* text; };
  // Below 1024 bytes the count is shown plain. Below 1048576 it is KB with one decimal, so 1048575
  // shows as 1024.0 KB. From there on it is MB with two decimals, so 5767168 shows as 5.50 MB.
  const Case cases[] = {
      {0, "0 B"},          {1023, "1023 B"},       {1024, "1.0 KB"},
      {1280, "1.3 KB"},    {1048575, "1024.0 KB"}, {1048576, "1.00 MB"},
      {5767168, "5.50 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatByteSize(c.bytes), QString::fromLatin1(c.text));
}

TEST(PathText, DisplayNameOfIdDropsOnlyA32CharacterIdentifier) {
  const QString id32 = QStringLiteral("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(DisplayNameOfId(QStringLiteral("/x/") + id32 + QStringLiteral("_beach.jpg")),
            QStringLiteral("beach"));
  // "_" at position 32: not an identifier, the whole base name stays.
  const QString id31 = id32.left(31);
  EXPECT_EQ(DisplayNameOfId(id31 + QStringLiteral("_beach.jpg")), id31 + QStringLiteral("_beach"));
  EXPECT_EQ(DisplayNameOfId(QStringLiteral("IMG_0001.JPG")), QStringLiteral("IMG_0001"));
}

TEST(PathText, ColorToRgbTextTakesRedFromTheLowestByte) {
  EXPECT_EQ(ColorToRgbText(0), QStringLiteral("0,0,0"));
  EXPECT_EQ(ColorToRgbText(255), QStringLiteral("255,0,0"));
  // 0x123456 splits into the bytes 0x56, 0x34 and 0x12, read from low to high as red, green and
  // blue: 86,52,18.
  EXPECT_EQ(ColorToRgbText(0x123456), QStringLiteral("86,52,18"));
  EXPECT_EQ(ColorToRgbText(0xFFFFFF), QStringLiteral("255,255,255"));
}

TEST(PathText, ParseInputStateAddsShiftsAndTakesTheFirstButtonInOrder) {
  struct Case { const char* text; int shift; int button; };
  // Modifier values add up: CTRL+ALT gives 6 and all three give 7. Buttons are looked for in the
  // order LEFT, RIGHT, MIDDLE, so "MIDDLE RIGHT" yields RIGHT's 2.
  const Case cases[] = {
      {"", 0, 0},
      {"SHIFT", 1, 0},
      {"CTRL+ALT", 6, 0},
      {"SHIFT CTRL ALT MIDDLE", 7, 4},
      {"RIGHT LEFT", 0, 1},  // LEFT is looked for first
      {"MIDDLE RIGHT", 0, 2},
  };
  for (const Case& c : cases) {
    const InputState s = ParseInputState(QString::fromLatin1(c.text));
    EXPECT_EQ(s.shift, c.shift) << c.text;
    EXPECT_EQ(s.button, c.button) << c.text;
  }
}

TEST(PathText, UncPathsWalkOnlyTheFoldersBelowTheShare) {
  // For a UNC path the server and the share are never listed on their own. A drive path starts at
  // the drive, and a trailing separator adds no empty level.
  EXPECT_EQ(FolderPrefixesOfPath(QStringLiteral("\\\\server\\share\\a\\b")),
            (QStringList{QStringLiteral("\\\\server\\share\\a"),
                         QStringLiteral("\\\\server\\share\\a\\b")}));
  EXPECT_EQ(FolderPrefixesOfPath(QStringLiteral("C:\\A\\B\\")),
            (QStringList{QStringLiteral("C:"), QStringLiteral("C:\\A"), QStringLiteral("C:\\A\\B")}));
  // An absolute native path keeps its root.
  EXPECT_EQ(FolderPrefixesOfPath(QStringLiteral("/tmp/a")),
            (QStringList{QStringLiteral("/tmp"), QStringLiteral("/tmp/a")}));
}

TEST(PathText, EnsureFolderPathCreatesEveryMissingLevel) {
  vtl::test::TestFolder dir;
  const QString deep = dir.path(QStringLiteral("a/b/c"));
  EXPECT_TRUE(EnsureFolderPath(deep + QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(EnsureFolderPath(deep));  // existing: nothing to do
  // A file in the way stops the walk; the caller sees the folder is missing.
  dir.write(QStringLiteral("file"), "x");
  EXPECT_FALSE(EnsureFolderPath(dir.path(QStringLiteral("file/sub"))));
}

#include "platform/rounding.h"

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  // 2.5 goes down to 2 and -2.5 goes up to -2 because 2 is even. 2.51 is not a half and rounds to
  // 3.
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.51), 3);
  EXPECT_EQ(roundHalfEven(-0.4), 0);
}
