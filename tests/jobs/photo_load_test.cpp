/*
 * Tests the photo-selection jobs. This covers splitting the open-file dialog result and loading
 * photos into a PhotoSelection with captions, dates, info lines, thumbnails and header pixel
 * sizes. It also covers duplicates, refusing files with a message, cancelling, remaking thumbnails
 * at a new size or turned as shown, filling in thumbnails later, and expanding dropped folders.
 * The ThreePhotos fixture supplies the same three JPEGs to most of these tests.
 */
#include "jobs/photo_load.h"
#include "canvas/photo_decoder.h"
#include "photo_fixture.h"
#include "platform/path_text.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vtl::jobs;
using vtl::test::PhotoSpec;
using vtl::test::RecordingProgress;
using vtl::test::TestFolder;

namespace {

// The dialog result is the folder, then each name after a NUL, ending with a double NUL.
const QChar NUL(0);

QStringList captions(const PhotoSelection& selection) {
  QStringList out;
  for (const SelectedPhoto& photo : selection.photos()) out << photo.caption;
  return out;
}

// Three photos in one folder: b.jpg with an EXIF date and a stored thumbnail,
// a.jpg with a date only, c.jpg without EXIF.
struct ThreePhotos {
  TestFolder folder;
  QString a, b, c;
  ThreePhotos() {
    const QImage picture = vtl::test::QuarterPicture(QSize(640, 480));
    // a has a date only, b has a date and a 160x120 stored thumbnail, and c has no EXIF block.
    a = vtl::test::WritePhotoFile(folder.path("in/a.jpg"), {picture, "2021:03:04 05:06:07", {}});
    b = vtl::test::WritePhotoFile(folder.path("in/b.jpg"),
                                  {picture, "2020:01:02 03:04:05", picture.scaled(160, 120)});
    c = vtl::test::WritePhotoFile(folder.path("in/c.jpg"), {picture, {}, {}});
  }
  QString dialogResult() const {
    // The names are given in the order b, c, a, so a sorted list shows that sorting happened
    // rather than dialog order.
    return folder.path("in") + NUL + "b.jpg" + NUL + "c.jpg" + NUL + "a.jpg" + NUL + NUL;
  }
};

}  // namespace

TEST(SplitDialogResult, OnePathOrFolderAndNames) {
  struct Case { QString result; QStringList paths; bool several; };
  const Case cases[] = {
      {"/p/x.jpg", {"/p/x.jpg"}, false},
      {"/p/x.jpg" + QString(NUL), {"/p/x.jpg"}, false},
      {"/p" + QString(NUL) + "x.jpg" + NUL + "y.jpg", {"/p/x.jpg", "/p/y.jpg"}, true},
      {"/p/" + QString(NUL) + "x.jpg" + NUL + NUL, {"/p/x.jpg"}, true},
      {"", {}, false},
  };
  for (const Case& c : cases) {
    // The flag starts at the opposite of the expected value, so the test shows SplitDialogResult
    // sets it in both directions.
    bool several = !c.several;
    EXPECT_EQ(SplitDialogResult(c.result, &several), c.paths) << c.result.toStdString();
    EXPECT_EQ(several, c.several) << c.result.toStdString();
  }
}

TEST(LoadSelectedPhotos, SeveralFilesListEveryPhotoWithItsLines) {
  ThreePhotos photos;
  ASSERT_FALSE(photos.c.isEmpty());
  PhotoSelection selection;
  RecordingProgress progress;
  const PhotoLoadResult result = LoadSelectedPhotos(selection, photos.dialogResult(), progress);

  EXPECT_EQ(result.added, 3);
  EXPECT_FALSE(result.cancelled);
  EXPECT_TRUE(result.message().isEmpty());
  ASSERT_EQ(captions(selection), QStringList({"a.jpg", "b.jpg", "c.jpg"})) << "sorted by name";
  const auto& list = selection.photos();
  // The file's birth time is used where the file system records one, otherwise its modification
  // time, in the colon-separated form used for several files.
  const QString fileDate =
      QFileInfo(photos.c).birthTime().isValid()
          ? QFileInfo(photos.c).birthTime().toString("yyyy:MM:dd")
          : QFileInfo(photos.c).lastModified().toString("yyyy:MM:dd");
  EXPECT_EQ(list[0].dateText, "2021:03:04");
  EXPECT_EQ(list[1].dateText, "2020:01:02");
  EXPECT_EQ(list[2].dateText, fileDate) << "no EXIF: the file's creation date";
  for (const SelectedPhoto& photo : list) {
    // The info line is the date text, two spaces, then the formatted byte size.
    EXPECT_EQ(photo.info, photo.dateText + "  " +
                              vtl::platform::FormatByteSize(QFileInfo(photo.path).size()));
    EXPECT_EQ(photo.rotation, 0);
    // 640x480 fitted into a 160 box gives 160x120, and b's stored thumbnail already has that size.
    EXPECT_EQ(photo.thumbnail.size(), QSize(160, 120));
    EXPECT_EQ(vtl::test::QuarterLetters(photo.thumbnail), "RGBW");
    EXPECT_EQ(photo.pixelSize, QImage(photo.path).size()) << "from the header, for later thumbnails";
  }
  EXPECT_EQ(list[0].path, photos.a);
  EXPECT_EQ(selection.statusText(), "已选择照片 3 张");
  EXPECT_EQ(selection.rememberedFolder(), photos.folder.path("in"));
  EXPECT_EQ(selection.dialogStartFolder(), photos.folder.path("in"));
  ASSERT_FALSE(progress.captions.isEmpty());
  // The last caption ends with done/total, here 3/3.
  EXPECT_EQ(progress.captions.back(), " 正在读取照片,请稍候... （按ESC键可以中止）3/3");
  EXPECT_EQ(progress.percents.back(), 100);

  selection.setSortOrder(PhotoSortOrder::ByTime);
  EXPECT_EQ(captions(selection), QStringList({"b.jpg", "a.jpg", "c.jpg"}))
      << "2020, 2021, then the file written today";
}

TEST(LoadSelectedPhotos, OneFileTakesTheDashedDateOrNone) {
  ThreePhotos photos;
  PhotoSelection selection;
  RecordingProgress progress;
  // Each call passes a single path, so each photo gets the one-file date form.
  LoadSelectedPhotos(selection, photos.a, progress);
  LoadSelectedPhotos(selection, photos.c, progress);
  ASSERT_EQ(selection.count(), 2);
  EXPECT_EQ(selection.photos()[0].dateText, "2021-03-04");
  EXPECT_EQ(selection.photos()[1].dateText, "");
  // With no date, the info line begins with the two-space separator followed directly by the size.
  EXPECT_TRUE(selection.photos()[1].info.startsWith("  "));
}

TEST(LoadSelectedPhotos, TheSameFileIsListedOnce) {
  ThreePhotos photos;
  PhotoSelection selection;
  RecordingProgress progress;
  // a.jpg appears twice in one dialog result; the second copy counts as a duplicate, not as an
  // addition.
  const QString twice = photos.folder.path("in") + NUL + "a.jpg" + NUL + "a.jpg" + NUL + "b.jpg";
  PhotoLoadResult result = LoadSelectedPhotos(selection, twice, progress);
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(result.duplicates, 1);

  // A second dialog session, the same files spelt otherwise.
  const QString again = photos.folder.path("in/./") + NUL + "a.jpg" + NUL + "c.jpg";
  result = LoadSelectedPhotos(selection, again, progress);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(result.duplicates, 1);
  EXPECT_EQ(captions(selection), QStringList({"a.jpg", "b.jpg", "c.jpg"}));

  // Removed photos may be chosen again.
  selection.remove({0});
  // After removal a is no longer a duplicate, so it is added again.
  result = LoadSelectedPhotos(selection, photos.a, progress);
  EXPECT_EQ(result.added, 1);
}

TEST(LoadSelectedPhotos, NamesThatDifferInCaseAreTwoFilesHere) {
  TestFolder folder;
  const QImage picture = vtl::test::QuarterPicture(QSize(64, 48));
  vtl::test::WritePhotoFile(folder.path("Beach.jpg"), {picture, {}, {}});
  vtl::test::WritePhotoFile(folder.path("beach.jpg"), {picture.mirrored(), {}, {}});
  PhotoSelection selection;
  RecordingProgress progress;
  const PhotoLoadResult result = LoadSelectedPhotos(
      selection, folder.path() + NUL + "Beach.jpg" + NUL + "beach.jpg", progress);
  EXPECT_EQ(result.added, 2) << "a case-sensitive file system holds two photos";
}

TEST(LoadSelectedPhotos, FilesThatAreNotPhotosAreNamedNotListed) {
  ThreePhotos photos;
  photos.folder.write("in/notes.jpg", "just text");
  PhotoSelection selection;
  RecordingProgress progress;
  const PhotoLoadResult result = LoadSelectedPhotos(
      selection, photos.folder.path("in") + NUL + "a.jpg" + NUL + "notes.jpg" + NUL + "gone.jpg",
      progress);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(result.unreadable,
            QStringList({"notes.jpg：不是 JPEG 照片", "gone.jpg：无法打开文件"}));
  EXPECT_TRUE(result.message().contains("notes.jpg"));
  EXPECT_TRUE(result.message().contains("gone.jpg"));
  // A refused path is not recorded, so choosing it again is not treated as a duplicate.
  EXPECT_FALSE(selection.isDuplicate(photos.folder.path("in/gone.jpg")));
}

TEST(LoadSelectedPhotos, PhotosThatCouldNeverBePlacedOrShownOnALineAreNamedNotListed) {
  TestFolder folder;
  const QByteArray jpeg = vtl::test::PhotoBytes({vtl::test::QuarterPicture(QSize(640, 480)), {}, {}});
  const QByteArray huge = vtl::test::WithClaimedSize(jpeg, QSize(60000, 60000));
  ASSERT_FALSE(huge.isEmpty());
  struct Case {
    QString name;
    QByteArray bytes;
    QString listed;  // in the message
  };
  const Case cases[] = {
      {"good.jpg", jpeg, {}},
      {"huge.jpg", huge, "huge.jpg：照片太大（60000 x 60000 像素）"},
      {"cut.jpg", jpeg.left(jpeg.size() / 2), "cut.jpg：照片数据已损坏"},
      {"new\nline.jpg", jpeg, "new\\nline.jpg：文件名含有控制字符"},
      {"tab\there.jpg", jpeg, "tab\\there.jpg：文件名含有控制字符"},
      {"notes.jpg", "just text", "notes.jpg：不是 JPEG 照片"},
  };
  QString dialog = folder.path();
  QStringList listed;
  for (const Case& c : cases) {
    folder.write(c.name, c.bytes);
    dialog += NUL + c.name;
    if (!c.listed.isEmpty()) listed << c.listed;
  }
  PhotoSelection selection;
  RecordingProgress progress;
  const PhotoLoadResult result = LoadSelectedPhotos(selection, dialog, progress);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(captions(selection), QStringList({"good.jpg"}));
  EXPECT_EQ(result.unreadable, listed);
  // The message is a heading line followed by each refused entry on its own line, in dialog order.
  EXPECT_EQ(result.message(), "以下文件不是可以读取的 JPEG 照片，未加入列表：\n" + listed.join('\n'));

  // The size is the header's: the huge picture is never decoded.
  const qint64 decodes = vtl::canvas::photoCacheStats().decodes;
  // The size check reads only the header, so the decode counter stays unchanged.
  EXPECT_EQ(LoadSelectedPhotos(selection, folder.path("huge.jpg"), progress).added, 0);
  EXPECT_EQ(vtl::canvas::photoCacheStats().decodes, decodes);
}

TEST(LoadSelectedPhotos, CancelKeepsThePhotosLoadedSoFar) {
  TestFolder folder;
  QString result = folder.path();
  for (int i = 0; i < 12; ++i) {
    // Zero-padded names (p00 to p11) keep name order the same as number order.
    const QString name = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
    vtl::test::WritePhotoFile(folder.path(name),
                              {vtl::test::QuarterPicture(QSize(400 + i * 16, 300)), {}, {}});
    result += NUL + name;
  }
  PhotoSelection selection;
  RecordingProgress progress(2);  // Esc after the second photo
  const PhotoLoadResult loaded = LoadSelectedPhotos(selection, result, progress);
  EXPECT_TRUE(loaded.cancelled);
  // The two photos loaded before the cancel stay, along with the status text and the remembered
  // folder.
  EXPECT_EQ(loaded.added, 2);
  EXPECT_EQ(captions(selection), QStringList({"p00.jpg", "p01.jpg"}));
  EXPECT_EQ(selection.statusText(), "已选择照片 2 张");
  EXPECT_EQ(selection.rememberedFolder(), folder.path());
}

TEST(ApplyThumbnailSize, MakesTheThumbnailsAgainTurnedAsShown) {
  ThreePhotos photos;
  PhotoSelection selection;
  RecordingProgress progress;
  LoadSelectedPhotos(selection, photos.dialogResult(), progress);
  selection.rotate({1}, 90);
  // Deleting c's file shows what happens when a thumbnail cannot be remade.
  QFile::remove(photos.c);
  // The call still returns true even though c's file is gone.
  EXPECT_TRUE(ApplyThumbnailSize(selection, 320, progress));
  EXPECT_EQ(selection.thumbnailBox(), 320);
  const auto& list = selection.photos();
  // 640x480 fitted into the 320 box gives 320x240.
  EXPECT_EQ(list[0].thumbnail.size(), QSize(320, 240));
  EXPECT_EQ(list[1].thumbnail.size(), QSize(240, 320))
      << "b's stored 160-pixel thumbnail is too small now: decoded, then turned";
  EXPECT_EQ(vtl::test::QuarterLetters(list[1].thumbnail), "GWRB");
  EXPECT_EQ(list[2].thumbnail.size(), QSize(160, 120)) << "file gone: the old thumbnail stays";
}

TEST(LoadSelectedPhotos, ThumbnailsLaterListsEveryPhotoAtOnceAndTakesThemAsTheyCome) {
  ThreePhotos photos;
  PhotoSelection selection;
  RecordingProgress progress;
  const PhotoLoadResult result =
      LoadSelectedPhotos(selection, photos.dialogResult(), progress, ThumbnailMaking::Later);
  EXPECT_EQ(result.added, 3);
  ASSERT_EQ(captions(selection), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  for (const SelectedPhoto& photo : selection.photos()) {
    EXPECT_TRUE(photo.thumbnail.isNull()) << photo.caption.toStdString();
    EXPECT_FALSE(photo.info.isEmpty());
  }

  selection.rotate({1}, 90);
  const QImage big = vtl::test::QuarterPicture(QSize(640, 480));
  // takeThumbnail returns the index of the photo it matched, here 1; a 640x480 picture fitted into
  // the 160 box gives 160x120, which becomes 120x160 after the quarter turn.
  EXPECT_EQ(selection.takeThumbnail(photos.b, big), 1);
  EXPECT_EQ(selection.photos()[1].thumbnail.size(), QSize(120, 160)) << "fitted, then turned";
  EXPECT_EQ(vtl::test::QuarterLetters(selection.photos()[1].thumbnail), "GWRB");
  EXPECT_EQ(selection.takeThumbnail(photos.a, QImage()), -1) << "a null picture is no thumbnail";
  selection.remove({0});
  EXPECT_EQ(selection.takeThumbnail(photos.a, big), -1) << "removed meanwhile";
}

TEST(MakeMissingThumbnails, MakesOnlyTheMissingOnesTurnedAsShown) {
  ThreePhotos photos;
  PhotoSelection selection;
  RecordingProgress progress;
  LoadSelectedPhotos(selection, photos.dialogResult(), progress, ThumbnailMaking::Later);
  const QImage given(QSize(7, 5), QImage::Format_RGB32);
  // A thumbnail that is already set is left alone by MakeMissingThumbnails.
  selection.setThumbnail(0, given);
  selection.rotate({1}, 90);
  EXPECT_TRUE(MakeMissingThumbnails(selection, progress));
  EXPECT_EQ(selection.photos()[0].thumbnail.size(), QSize(7, 5)) << "there already: kept";
  // b's thumbnail is made from the file and turned by its 90-degree rotation.
  EXPECT_EQ(selection.photos()[1].thumbnail.size(), QSize(120, 160));
  EXPECT_EQ(vtl::test::QuarterLetters(selection.photos()[1].thumbnail), "GWRB");
  EXPECT_EQ(selection.photos()[2].thumbnail.size(), QSize(160, 120));
}

TEST(DroppedPhotoPaths, FilesStayFoldersGiveTheirJpegsByName) {
  ThreePhotos photos;
  const QString loose = vtl::test::WritePhotoFile(
      photos.folder.path("other/z.jpg"), {vtl::test::QuarterPicture(QSize(64, 48)), {}, {}});
  QFile text(photos.folder.path("in/notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();
  // A dropped file stays as given and in first place. A dropped folder gives its JPEGs sorted by
  // name (a, b, c), and notes.txt is skipped, so there are 4 paths.
  const QStringList paths = DroppedPhotoPaths({loose, photos.folder.path("in")});
  ASSERT_EQ(paths.size(), 4);
  EXPECT_EQ(paths[0], loose);
  EXPECT_EQ(vtl::platform::FileNameOfPath(paths[1]), "a.jpg");
  EXPECT_EQ(vtl::platform::FileNameOfPath(paths[3]), "c.jpg");
  EXPECT_TRUE(DroppedPhotoPaths({photos.folder.path("missing")}).size() == 1)
      << "a missing path is left for the load to refuse by name";
}
