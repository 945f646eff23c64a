/*
 * Checks reserveNumberedTempFile, which creates an empty file named tp, then an uppercase hex
 * number, then ".tmp", and returns its path. It returns an empty string when no file can be made.
 * One test has four threads reserve 200 names each and expects 800 distinct files; the other fills
 * every number but one.
 */
#include "platform/temp_files.h"

#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vtl::platform {
namespace {

TEST(ReserveNumberedTempFile, MakesEmptyTpHexFilesUniqueAcrossThreads) {
  test::TestFolder folder;
  std::vector<QStringList> made(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) made[t] << reserveNumberedTempFile(folder.path());
    });
  }
  for (std::thread& t : threads) t.join();
  // The pattern admits tp1.tmp through tpFFFF.tmp, with no leading zero.
  const QRegularExpression name(QStringLiteral("^tp[1-9A-F][0-9A-F]{0,3}\\.tmp$"));
  QSet<QString> unique;
  for (const QStringList& list : made) {
    for (const QString& path : list) {
      ASSERT_FALSE(path.isEmpty());
      const QFileInfo info(path);
      EXPECT_EQ(info.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
      EXPECT_TRUE(name.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
      EXPECT_EQ(info.size(), 0);
      unique.insert(path);
    }
  }
  // Four threads times 200 calls; the folder count confirms each reservation left a real file.
  EXPECT_EQ(unique.size(), 800);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 800);
}

TEST(ReserveNumberedTempFile, NeverTakesAnExistingNameAndFailsWhereNoFileCanBeMade) {
  test::TestFolder folder;
  // Every name but one is taken: that one is found.
  for (int n = 1; n <= 0xFFFF; ++n) {
    if (n == 0x1A2) continue;
    const QString path = folder.path(QStringLiteral("tp") + QString::number(n, 16).toUpper() +
                                     QStringLiteral(".tmp"));
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)) << n;
  }
  EXPECT_EQ(QFileInfo(reserveNumberedTempFile(folder.path())).fileName(), "tp1A2.tmp");
  // With all 65535 numbers taken, the next call returns empty rather than reusing a name.
  EXPECT_TRUE(reserveNumberedTempFile(folder.path()).isEmpty());
  // A folder that does not exist also yields an empty string.
  EXPECT_TRUE(reserveNumberedTempFile(folder.path("missing")).isEmpty());
}

}  // namespace
}  // namespace vtl::platform
