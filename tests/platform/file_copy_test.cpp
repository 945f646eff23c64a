/*
 * Tests the file helpers: copyFileAtomically copies bytes and the owner's execute bit and leaves
 * the target untouched on failure, copyFolderFiles merges one tree into another, canWriteInto
 * judges a path by its nearest existing folder, and nativeProgramName strips a Windows program
 * extension. Each test works in its own TestFolder.
 */
#include "platform/file_copy.h"

#include "platform/folder_access.h"
#include "platform/program_name.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

using test::TestFolder;

constexpr auto kExecutable = QFileDevice::ExeOwner;

TEST(FileCopy, CopiesBytesAndTheExecuteBit) {
  TestFolder dir;
  const QByteArray program("#!/bin/sh\necho hi\n");
  const QString source = dir.write(QStringLiteral("Viewer"), program);
  // The execute bit is set on the source only, so the check below shows the copy carried it over.
  // The data file was never marked and must arrive without it.
  ASSERT_TRUE(QFile::setPermissions(source, QFile::permissions(source) | kExecutable));
  const QString data = dir.write(QStringLiteral("Book.html"), "<html>");

  ASSERT_TRUE(copyFileAtomically(source, dir.path(QStringLiteral("旅行"))));
  EXPECT_EQ(dir.read(QStringLiteral("旅行")), program);
  EXPECT_TRUE(QFile::permissions(dir.path(QStringLiteral("旅行"))) & kExecutable);

  ASSERT_TRUE(copyFileAtomically(data, dir.path(QStringLiteral("index.html"))));
  EXPECT_FALSE(QFile::permissions(dir.path(QStringLiteral("index.html"))) & kExecutable);
}

TEST(FileCopy, AMissingSourceLeavesTheTargetAsItWas) {
  TestFolder dir;
  const QString target = dir.write(QStringLiteral("old"), "old bytes");
  QString error;
  EXPECT_FALSE(copyFileAtomically(dir.path(QStringLiteral("gone")), target, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("gone")));
  EXPECT_EQ(dir.read(QStringLiteral("old")), "old bytes");
  // Hidden entries are listed too, so a half-written temporary copy left beside the target would
  // make this list longer than the single old file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old"});
}

TEST(FileCopy, CopiesAFolderTreeKeepingOtherFilesAndSkippingLinks) {
  TestFolder dir;
  dir.write(QStringLiteral("from/player.js"), "js");
  dir.write(QStringLiteral("from/sub/deep.css"), "css");
  // The link points outside the copied tree, and copyFolderFiles must skip it rather than copy the
  // link or the bytes behind it.
  ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("outside")), dir.path(QStringLiteral("from/link"))));
  dir.write(QStringLiteral("outside"), "secret");
  dir.write(QStringLiteral("to/player.js"), "old js");
  dir.write(QStringLiteral("to/mine.txt"), "mine");

  ASSERT_TRUE(copyFolderFiles(dir.path(QStringLiteral("from")), dir.path(QStringLiteral("to"))));
  EXPECT_EQ(dir.read(QStringLiteral("to/player.js")), "js");
  EXPECT_EQ(dir.read(QStringLiteral("to/sub/deep.css")), "css");
  EXPECT_EQ(dir.read(QStringLiteral("to/mine.txt")), "mine");
  EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("to/link"))));
}

TEST(FolderAccess, AFolderOrItsFirstExistingParentMustBeAWritableFolder) {
  TestFolder dir;
  dir.write(QStringLiteral("a file"), "x");
  EXPECT_TRUE(canWriteInto(dir.path()));
  EXPECT_TRUE(canWriteInto(dir.path(QStringLiteral("not/yet/there"))));
  EXPECT_FALSE(canWriteInto(dir.path(QStringLiteral("a file"))));
  // A file anywhere on the path fails the check, whether it is the path itself or the first
  // existing parent of a missing one.
  EXPECT_FALSE(canWriteInto(dir.path(QStringLiteral("a file/below"))));
}

TEST(ProgramName, DropsTheWindowsExtensionOnly) {
  struct Case { const char* stored; const char* native; };
  // The .exe ending is dropped in any letter case, but only as the last extension of a name with
  // something before it. Other extensions such as .scr stay.
  for (const Case& c : {Case{"Viewer.exe", "Viewer"}, Case{"旅行相册.EXE", "旅行相册"},
                        Case{"vantorel.scr", "vantorel.scr"}, Case{".exe", ".exe"},
                        Case{"a.exe.txt", "a.exe.txt"}}) {
    EXPECT_EQ(nativeProgramName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.native)) << c.stored;
  }
}

}  // namespace
}  // namespace vtl::platform
