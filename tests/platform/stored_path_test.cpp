/*
 * Checks the helpers that map stored paths, written with backslashes, onto the native tree. They
 * cover separator conversion, lookups that match existing entries in any letter case, and creation
 * of the app folder layout, which reuses folders already present in another case. They also cover
 * the test for a plain file name. The layout test sets the app folder globally through
 * setAppFolder and clears it at the end.
 */
#include "platform/app_folders.h"
#include "platform/stored_path.h"

#include "support/test_folder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(StoredPath, ConvertsBetweenStoredAndNativeSeparators) {
  EXPECT_EQ(nativeFromStored(QStringLiteral("page\\3.pag")), QStringLiteral("page/3.pag"));
  EXPECT_EQ(storedFromNative(QStringLiteral("page/3.pag")), QStringLiteral("page\\3.pag"));
}

TEST(StoredPath, LookupsInsideTheTreeIgnoreCase) {
  vtl::test::TestFolder dir;
  dir.write(QStringLiteral("Data/Album/7.abm"), "x");
  EXPECT_EQ(resolveInFolder(dir.path(), QStringLiteral("data\\album\\7.ABM")),
            dir.path(QStringLiteral("Data/Album/7.abm")));
  // A missing tail is kept as written below the last existing folder.
  EXPECT_EQ(resolveInFolder(dir.path(), QStringLiteral("data\\ALBUM\\new\\8.abm")),
            dir.path(QStringLiteral("Data/Album/new/8.abm")));
  // resolveCaseInsensitive takes an absolute path rather than a stored one, and also returns the
  // spelling found on disk.
  EXPECT_EQ(resolveCaseInsensitive(dir.path(), dir.path(QStringLiteral("DATA/album/7.abm"))),
            dir.path(QStringLiteral("Data/Album/7.abm")));
}

TEST(StoredPath, LayoutFoldersAreCreatedOnceWhateverTheirCase) {
  vtl::test::TestFolder dir;
  dir.write(QStringLiteral("data/album/keep.abm"), "x");  // an older tree, other case
  setAppFolder(dir.path());
  ASSERT_TRUE(ensureAppFolderLayout());
  EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("data/album/keep.abm"))).exists());
  // No second "Data" folder appears beside the existing "data", so the layout check matched
  // case-insensitively.
  EXPECT_FALSE(QFileInfo(dir.path(QStringLiteral("Data"))).exists());
  EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("data/template"))).isDir());
  EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("My Albums"))).isDir());
  // A stored path in another case comes back with the spelling found on disk.
  EXPECT_EQ(appPath(QStringLiteral("Data\\Album\\keep.abm")),
            dir.path(QStringLiteral("data/album/keep.abm")));
  // Clearing the global folder keeps later tests from resolving into this temporary tree.
  setAppFolder(QString());
}

TEST(StoredPath, PlainFileNamesRejectEveryWayOutOfAFolder) {
  for (const char* good : {"a", "旅行 2026", "x.tpt", "a.b"}) {
    EXPECT_TRUE(isPlainFileName(QString::fromUtf8(good))) << good;
  }
  // Besides separators, dots and drive forms, a blank-only name and even an inner "..", as in
  // "a..b", are refused, while "a.b" passes.
  for (const char* bad : {"", " ", ".", "..", "a/b", "a\\b", "../x", "C:x", "/etc", "a..b"}) {
    EXPECT_FALSE(isPlainFileName(QString::fromUtf8(bad))) << bad;
  }
}
