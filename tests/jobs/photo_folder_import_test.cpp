/*
 * Tests ImportFolderToPool, which fills the session's photo pool from a folder. Entries are
 * ordered by file date, captions come from file names, used marks come from the pages' UsedFiles,
 * and thumbnails are made on the way. Files over the size limit are listed but never decoded, a
 * cancel stops within one photo, and edited copies get a copy caption. It also checks that photos
 * copied by CopySelectedPhotos come back in copy order when the folder is imported again.
 */
#include "canvas/photo_decoder.h"
#include "jobs/photo_copy.h"
#include "jobs/photo_folder_import.h"
#include "jobs/photo_load.h"
#include "photo_fixture.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using namespace vtl::jobs;
using vtl::test::RecordingProgress;

namespace {

QStringList captions(const vtl::editor::PhotoPool& pool) {
  QStringList out;
  for (const auto& photo : pool.store) out << photo.caption;
  return out;
}

// Writes the photos in the order given, a little apart in time.
void writeInOrder(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    vtl::test::WritePhotoFile(folder + "/" + name,
                              {vtl::test::QuarterPicture(QSize(320, 240)), {}, {}});
    // The 15 ms pause gives each file a later date than the one before, so ordering by date
    // follows the order of the list.
    QThread::msleep(15);
  }
}

}  // namespace

TEST(ImportFolderToPool, ListsTheJpegsByDateWithCaptionsThumbnailsAndUsedMarks) {
  vtl::test::AlbumFixture album;
  ASSERT_TRUE(album.ok());
  auto& s = album.session;
  // A 32-character id followed by '_' is dropped from the caption, so id + "_a.jpg" is captioned
  // "a".
  const QString id = QString(32, QChar('e'));
  writeInOrder(s.imageFolder(), {"c.jpg", id + "_a.jpg", "b.JPG"});
  // notes.txt is skipped because it is not a .jpg file; bad.jpg is still listed even though it
  // cannot be decoded.
  album.folder.write("album/image/notes.txt", "not a photo");
  album.folder.write("album/image/bad.jpg", "not a photo either");
  // The "*c.jpg*" pattern in page 1 is what marks c.jpg as used.
  s.record.Pages[1].UsedFiles = "*c.jpg*";
  // Passing true for emptying clears this entry, which is why it does not appear among the four.
  s.pool.store.push_back({"/elsewhere/old.jpg", "old", "", {}});

  RecordingProgress progress;
  const FolderImportResult result = ImportFolderToPool(s, s.imageFolder(), true, progress);
  // The four are c, a, b and bad; notes.txt and the old entry do not count.
  EXPECT_EQ(result.added, 4);
  EXPECT_FALSE(result.cancelled);
  // bad.jpg was written last of all (by the fixture calls after the photos).
  EXPECT_EQ(captions(s.pool), QStringList({"c", "a", "b", "bad"})) << "emptied first, by date";
  EXPECT_EQ(s.pool.store[0].path, s.imageFolder() + "/c.jpg");
  EXPECT_TRUE(s.pool.store[0].used);
  EXPECT_FALSE(s.pool.store[1].used);
  // The 320x240 picture is fitted into a 160x120 thumbnail.
  EXPECT_EQ(s.pool.store[1].thumbnail.size(), QSize(160, 120));
  EXPECT_TRUE(s.pool.store[3].thumbnail.isNull()) << "listed, without a thumbnail";
  EXPECT_EQ(s.pool.store[0].dateText, FolderPhotoDateText(s.imageFolder() + "/c.jpg"));
  // c was written before a, so its date text sorts first.
  EXPECT_LT(s.pool.store[0].dateText, s.pool.store[1].dateText);
  EXPECT_EQ(s.pool.visible.size(), 4u);
  ASSERT_FALSE(progress.percents.empty());
  EXPECT_LE(progress.percents.front(), 10);
  EXPECT_EQ(progress.percents.back(), 100);

  // Without emptying: what is listed stays, nothing is listed twice.
  const FolderImportResult again = ImportFolderToPool(s, s.imageFolder(), false, progress);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(s.pool.store.size(), 4u);
}

TEST(ImportFolderToPool, APhotoOverTheSizeLimitStaysListedAndIsNeverDecoded) {
  vtl::test::AlbumFixture album;
  auto& s = album.session;
  const QByteArray jpeg =
      vtl::test::PhotoBytes({vtl::test::QuarterPicture(QSize(64, 48)), {}, {}});
  // WithClaimedSize makes the header claim 60000x60000, so the import can refuse the photo from
  // the header alone.
  const QString huge = album.folder.write(
      "album/image/huge.jpg", vtl::test::WithClaimedSize(jpeg, QSize(60000, 60000)));
  // If the decode counter stays unchanged, the oversize photo was never decoded.
  const qint64 decodes = vtl::canvas::photoCacheStats().decodes;

  RecordingProgress progress;
  EXPECT_EQ(ImportFolderToPool(s, s.imageFolder(), true, progress).added, 1);
  ASSERT_EQ(captions(s.pool), QStringList({"huge"}));
  EXPECT_TRUE(s.pool.store[0].thumbnail.isNull());
  EXPECT_EQ(vtl::canvas::photoCacheStats().decodes, decodes);
  // The refused file is left on disk.
  EXPECT_TRUE(QFileInfo::exists(huge));
}

TEST(ImportFolderToPool, CopiedPhotosComeBackInTheOrderTheyWereCopied) {
  vtl::test::AlbumFixture album;
  vtl::test::TestFolder sources;
  QStringList paths;
  for (const char* name : {"z.jpg", "m.jpg", "a.jpg"}) {
    paths << vtl::test::WritePhotoFile(sources.path(name),
                                       {vtl::test::QuarterPicture(QSize(64, 48 + paths.size())), {}, {}});
  }
  PhotoSelection selection;
  RecordingProgress progress;
  LoadSelectedPhotos(selection, paths, true, progress);
  // Sorted by name, the copy order becomes a, m, z, the reverse of the order the files were
  // written in.
  selection.setSortOrder(PhotoSortOrder::ByName);
  // Copies made within one millisecond would tie on their dates.
  struct Unhurried : RecordingProgress {
    void setPercent(int percent) override {
      // The 5 ms wait for each reported percent keeps the copies' file dates apart.
      QThread::msleep(5);
      RecordingProgress::setPercent(percent);
    }
  } unhurried;
  CopySelectedPhotos(selection, album.session, unhurried);
  const QStringList copied = captions(album.session.pool);
  ASSERT_EQ(copied, QStringList({"a", "m", "z"}));

  // A fresh import orders by file date, so copy order should come back unchanged.
  ImportFolderToPool(album.session, album.session.imageFolder(), true, progress);
  EXPECT_EQ(captions(album.session.pool), copied);
}

TEST(ImportFolderToPool, CancelStopsWithinOnePhoto) {
  vtl::test::AlbumFixture album;
  auto& s = album.session;
  for (int i = 0; i < 8; ++i) {
    vtl::test::WritePhotoFile(s.imageFolder() + QString("/p%1.jpg").arg(i),
                              {vtl::test::QuarterPicture(QSize(64, 48)), {}, {}});
  }
  // Listing and sorting report count + 1 percents, then one comes per photo.
  RecordingProgress progress(8 + 1 + 2);
  const FolderImportResult result = ImportFolderToPool(s, s.imageFolder(), true, progress);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(s.pool.store.size(), 2u);
}

TEST(ImportFolderToPool, AnEditedCopyIsCaptionedAsTheCopyOfItsPhoto) {
  vtl::test::AlbumFixture album;
  ASSERT_TRUE(album.ok());
  auto& s = album.session;
  writeInOrder(s.imageFolder(), {QString(32, QChar('a')) + "_sea.jpg",
                                 QString(32, QChar('b')) + "_sea.1.jpg"});
  RecordingProgress progress;
  ASSERT_EQ(ImportFolderToPool(s, s.imageFolder(), true, progress).added, 2);
  EXPECT_EQ(captions(s.pool), QStringList({"sea", "sea（编辑1）"}));
}
