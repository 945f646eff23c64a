#include "platform/folder_swap.h"

#include "platform/file_mode.h"

#include "support/file_age.h"
#include "support/test_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vtl::platform {
namespace {

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(FolderSwap, TheNewFolderTakesThePlaceAndTheOldOneGoesLast) {
  test::TestFolder dir;
  dir.write(QStringLiteral("T/T.alb"), "old album");
  dir.write(QStringLiteral("T/page/1.pag"), "old page");
  const QString place = dir.path(QStringLiteral("T"));

  const QString build = MakeBuildFolder(place);
  ASSERT_FALSE(build.isEmpty());
  EXPECT_TRUE(isFolderSwapName(QFileInfo(build).fileName()));
  EXPECT_EQ(QFileInfo(build).absolutePath(), QFileInfo(place).absolutePath());
  // Not the owner's alone, as a temporary folder would be: it becomes the album.
  EXPECT_EQ(QFileInfo(build).permission(QFileDevice::ExeOther), !(processUmask() & S_IXOTH));
  QFile file(build + QStringLiteral("/T.alb"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("new album") == 9);
  file.close();
  ASSERT_TRUE(SwapFolderIn(build, place));
  EXPECT_EQ(dir.read(QStringLiteral("T/T.alb")), QByteArray("new album"));
  EXPECT_FALSE(QFileInfo::exists(place + QStringLiteral("/page")));
  EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("T")});

  // Nothing there yet: a plain rename.
  const QString fresh = dir.path(QStringLiteral("U"));
  const QString build2 = MakeBuildFolder(fresh);
  ASSERT_TRUE(SwapFolderIn(build2, fresh));
  EXPECT_EQ(entries(dir.path()), QStringList({QStringLiteral("T"), QStringLiteral("U")}));
}

TEST(FolderSwap, ALinkInThePlaceIsReplacedAsALinkAndWhatItPointsToIsKept) {
  test::TestFolder dir;
  dir.write(QStringLiteral("elsewhere/keep.txt"), "keep");
  ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("elsewhere")), dir.path(QStringLiteral("T"))));
  const QString build = MakeBuildFolder(dir.path(QStringLiteral("T")));
  ASSERT_TRUE(SwapFolderIn(build, dir.path(QStringLiteral("T"))));
  EXPECT_FALSE(QFileInfo(dir.path(QStringLiteral("T"))).isSymLink());
  EXPECT_EQ(dir.read(QStringLiteral("elsewhere/keep.txt")), QByteArray("keep"));
}

TEST(FolderSwap, TidyingMendsWhatAKilledReplacementLeft) {
  test::TestFolder dir;
  const auto make = [&](const QString& name, const QString& album) {
    dir.write(name + QStringLiteral("/") + album + QStringLiteral(".alb"), "album");
    return dir.path(name);
  };
  const QString gone = QString::number(test::kGoneProcess);
  const QString self = QString::number(QCoreApplication::applicationPid());
  // A build that never finished; another of this (live) process.
  const QString deadBuild = make(".vtl" + gone + "-new~aaaaaa", "A");
  const QString liveBuild = make(".vtl" + self + "-new~bbbbbb", "B");
  // An old album set aside whose place is empty: it goes back.
  const QString asideEmpty = make(".vtl" + gone + "-old~cccccc", "C");
  // One whose place holds the new album: the swap was done, it goes.
  const QString asideDone = make(".vtl" + gone + "-old~dddddd", "D");
  dir.write(QStringLiteral("D/D.alb"), "new album");
  // One that cannot tell where it belongs: kept.
  const QString asideUnknown = dir.path(".vtl" + gone + "-old~eeeeee");
  ASSERT_TRUE(QDir().mkpath(asideUnknown));
  // A fresh build of a gone process may be a pid reused a moment ago: kept.
  const QString freshBuild = make(".vtl" + gone + "-new~ffffff", "F");
  for (const QString& old : {deadBuild, liveBuild, asideEmpty, asideDone, asideUnknown}) {
    ASSERT_TRUE(test::backdate(old, 120));
  }

  TidyFolderSwaps(dir.path(), [](const QString& aside) {
    const QStringList albums = QDir(aside).entryList({QStringLiteral("*.alb")}, QDir::Files);
    return albums.size() == 1 ? QFileInfo(albums.front()).completeBaseName() : QString();
  });
  EXPECT_FALSE(QFileInfo::exists(deadBuild));
  EXPECT_TRUE(QFileInfo::exists(liveBuild));
  EXPECT_FALSE(QFileInfo::exists(asideEmpty));
  EXPECT_EQ(dir.read(QStringLiteral("C/C.alb")), QByteArray("album"));
  EXPECT_FALSE(QFileInfo::exists(asideDone));
  EXPECT_EQ(dir.read(QStringLiteral("D/D.alb")), QByteArray("new album"));
  EXPECT_TRUE(QFileInfo::exists(asideUnknown));
  EXPECT_TRUE(QFileInfo::exists(freshBuild));
}

}  // namespace
}  // namespace vtl::platform
