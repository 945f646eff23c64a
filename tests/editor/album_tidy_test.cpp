/*
 * Checks the tidying that ReadAlbum does when an album is opened. In the album folder and its page
 * and image folders, old ".vtl<pid>~" work files of a process that is gone are expected to go,
 * along with ".QGZshr" leftovers. Young files, this process's files, user files and ".damaged"
 * copies are expected to stay. OrphanPageFiles must name a page file that no spread lists, without
 * deleting it. The second test applies the same age and process rule to "tp<pid>_" files in the
 * folder named by VTL_TEMP_FOLDER, while a name without a process id stays.
 */
#include "editor/album_tidy.h"

#include "editor/album_open.h"
#include "editor/album_save.h"
#include "support/album_fixture.h"
#include "platform/temp_files.h"
#include "support/file_age.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

// Lists regular files including hidden ones, since the work files start with a dot, ordered by
// name.
QStringList files(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Orders an expected list so it can be compared with the name-ordered listing.
QStringList sorted(QStringList names) {
  names.sort();
  return names;
}

TEST(AlbumTidy, OpeningRemovesOnlyStaleWorkFilesAndNamesOrphanPages) {
  test::AlbumFixture album({.spreads = 3});
  AlbumSession& s = album.session;
  // The album file must exist before it can be reopened.
  ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
  // test::kGoneProcess serves as the id of a writer that is no longer running.
  const QString gone = QString::number(test::kGoneProcess);
  const QString self = QString::number(QCoreApplication::applicationPid());
  // Writes a file under the album folder and backdates it by the given age; ages of 120 count as
  // stale and 5 as too young.
  const auto put = [&](const QString& relative, int age) {
    const QString path = album.folder.write(QStringLiteral("album/") + relative, "left behind");
    EXPECT_TRUE(test::backdate(path, age)) << relative.toStdString();
  };
  put(".vtl" + gone + "~AbC123.tmp", 120);        // a killed writer's: goes
  put("page/.vtl" + gone + "~XyZ789.tmp", 120);   // beside a page: goes
  put("image/.vtl" + gone + "~Qwe456.tmp", 120);  // beside a photo: goes
  put("page/.vtl" + gone + "~Rty000.tmp", 5);     // too young: a reused id may be writing
  put("page/.vtl" + self + "~Uio111.tmp", 120);   // this process is alive: stays
  put("page/0.pag.QGZshr", 120);                  // an earlier writer's: goes
  put("notes.txt", 120);                          // the user's: stays
  put("page/11.pag", 120);                        // a page no spread lists: named, kept
  put("page/3.pag.damaged", 120);                 // kept aside by the editor: stays

  // A fresh session, so the tidying happens during opening and not through s.
  AlbumSession reopened;
  ASSERT_TRUE(ReadAlbum(reopened, s.albumFilePath(), nullptr));
  // Only the user's file and the album file itself remain beside the folders.
  EXPECT_EQ(files(s.albumFolder),
            QStringList({QStringLiteral("notes.txt"), s.record.Name + QStringLiteral(".alb")}));
  // The page folder keeps the young file, this process's file, the three listed pages, the orphan
  // and the damaged copy.
  EXPECT_EQ(files(s.pageFolder()),
            sorted({".vtl" + gone + "~Rty000.tmp", ".vtl" + self + "~Uio111.tmp",
                         QStringLiteral("1.pag"), QStringLiteral("11.pag"), QStringLiteral("2.pag"),
                         QStringLiteral("3.pag"), QStringLiteral("3.pag.damaged")}));
  // The image folder held only a stale work file.
  EXPECT_TRUE(files(s.imageFolder()).isEmpty());
  // The orphan is reported here but, as the listing above shows, not removed.
  EXPECT_EQ(OrphanPageFiles(reopened), QStringList{QStringLiteral("11.pag")});
}

TEST(AlbumTidy, StaleWorkFilesOfTheTempFolderGo) {
  test::TestFolder temp;
  // isNull tells an unset variable from an empty one, so the end of the test can restore either
  // state.
  const QByteArray previous = qgetenv("VTL_TEMP_FOLDER");
  qputenv("VTL_TEMP_FOLDER", QFile::encodeName(temp.path()));
  const QString gone = QString::number(test::kGoneProcess);
  // Two stale files of a gone process, and one name that carries no process id, all backdated.
  for (const QString& name : {"tp" + gone + "_aaaaaa.tmp", "tp" + gone + "_bbbbbb.tmp", QStringLiteral("tpx.tmp")}) {
    ASSERT_TRUE(test::backdate(temp.write(name, "work"), 120));
  }
  // Not backdated, so it counts as too young to remove.
  temp.write("tp" + gone + "_cccccc.tmp", "young");
  // Backdated below, yet it must stay because its process, this one, is alive.
  const platform::ScopedTempFile mine;  // this process's own, in use
  ASSERT_TRUE(mine.ok());
  ASSERT_TRUE(test::backdate(mine.path(), 120));

  test::AlbumFixture album;
  ASSERT_TRUE(SaveAlbumFile(album.session, album.session.albumFilePath()));
  AlbumSession reopened;
  ASSERT_TRUE(ReadAlbum(reopened, album.session.albumFilePath(), nullptr));
  // Only the young file, this process's own file and the name without an id are left.
  EXPECT_EQ(files(temp.path()), sorted({"tp" + gone + "_cccccc.tmp",
                                             QFileInfo(mine.path()).fileName(), QStringLiteral("tpx.tmp")}));
  if (previous.isNull()) {
    qunsetenv("VTL_TEMP_FOLDER");
  } else {
    qputenv("VTL_TEMP_FOLDER", previous);
  }
}

}  // namespace
}  // namespace vtl::editor
