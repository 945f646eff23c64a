/*
 * Tests CopySelectedPhotos, which takes photos loaded into a PhotoSelection by LoadSelectedPhotos
 * and stores them in the album's image folder, then refreshes the album's photo pool. Each stored
 * file is named by the MD5 of its stored bytes, an underscore and the source's file name.
 * CopyFixture sets VTL_TEMP_FOLDER to a folder of its own for its lifetime, so that tests can
 * check nothing is left there. The tests cover byte-exact copies, repeated content, an upper-case
 * digest already on disk, turned photos, per-photo failures, an image folder that cannot be made,
 * cancelling, and an empty selection.
 */
#include "jobs/photo_copy.h"
#include "jobs/photo_digest.h"
#include "jobs/photo_load.h"
#include "photo_fixture.h"
#include "canvas/photo_decoder.h"
#include "editor/photo_pool.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vtl::jobs;
using vtl::test::RecordingProgress;
using vtl::test::TestFolder;

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty array, so comparing it with real content fails rather than
  // stopping the test.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString md5(const QByteArray& bytes) {
  // toHex gives lower-case hex, the form the stored names are expected to use; the upper-case test
  // converts it on purpose.
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QStringList imageFiles(const vtl::editor::AlbumSession& s) {
  // Sorted by name, so tests can compare against a sorted expected list whatever order the
  // directory returns.
  return QDir(s.imageFolder()).entryList(QDir::Files, QDir::Name);
}

// An album, a folder of source photos beside it and a temp folder of its own
// (to see that no "tp" file is left behind).
struct CopyFixture {
  vtl::test::AlbumFixture album;
  TestFolder sources;
  TestFolder temp;
  PhotoSelection selection;
  // Set here and unset in the destructor, so two fixtures must not be alive at the same time.
  CopyFixture() { qputenv("VTL_TEMP_FOLDER", temp.path().toLocal8Bit()); }
  ~CopyFixture() { qunsetenv("VTL_TEMP_FOLDER"); }

  QString photo(const QString& relative, QSize size = QSize(64, 48)) {
    // The embedded date and time are expected to come back in the pool as the date part only,
    // "2021:03:04".
    return vtl::test::WritePhotoFile(sources.path(relative),
                                     {vtl::test::QuarterPicture(size), "2021:03:04 05:06:07", {}});
  }
  void load(const QStringList& paths) {
    RecordingProgress progress;
    LoadSelectedPhotos(selection, paths, true, progress);
  }
  PhotoCopyResult copy(int cancelAfter = -1) {
    RecordingProgress progress(cancelAfter);
    return CopySelectedPhotos(selection, album.session, progress);
  }
};

}  // namespace

// With two photos the progress is reported once per photo, at 1 * 100 / 2 = 50 and 2 * 100 / 2 =
// 100. The pool lists entries in selection order, with the caption taken from the source's base
// name.
TEST(CopySelectedPhotos, StoresEachPhotoByteForByteUnderItsDigest) {
  CopyFixture f;
  ASSERT_TRUE(f.album.ok());
  const QString a = f.photo("a.jpg");
  const QString b = f.photo("b.jpg", QSize(80, 48));
  f.load({a, b});
  RecordingProgress progress;
  const PhotoCopyResult result = CopySelectedPhotos(f.selection, f.album.session, progress);

  EXPECT_EQ(result.stored, 2);
  EXPECT_TRUE(result.failures.isEmpty());
  const QString nameA = md5(readAll(a)) + "_a.jpg";
  const QString nameB = md5(readAll(b)) + "_b.jpg";
  QStringList expected{nameA, nameB};
  expected.sort();
  EXPECT_EQ(imageFiles(f.album.session), expected);
  EXPECT_EQ(readAll(f.album.session.imageFolder() + "/" + nameA), readAll(a));
  EXPECT_EQ(readAll(f.album.session.imageFolder() + "/" + nameB), readAll(b));
  EXPECT_EQ(progress.percents, std::vector<int>({50, 100}));

  const auto& store = f.album.session.pool.store;
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[0].path, f.album.session.imageFolder() + "/" + nameA) << "in list order";
  EXPECT_EQ(store[0].caption, "a");
  EXPECT_EQ(store[0].dateText, "2021:03:04");
  EXPECT_EQ(store[0].thumbnail.size(), QSize(64, 48));
  EXPECT_EQ(vtl::editor::PoolCounterText(f.album.session.pool), "已用：0/2") << "the pool was refreshed";
  EXPECT_TRUE(QDir(f.temp.path()).entryList(QDir::Files).isEmpty());
}

// The same bytes are loaded three times: from two folders under the same name and once under
// another name. One file is stored and the other two count as reused. Running the copy again
// stores nothing new and leaves the folder and the pool as they were.
TEST(CopySelectedPhotos, SameContentIsStoredAndListedOnce) {
  CopyFixture f;
  const QString a = f.photo("one/a.jpg");
  QDir().mkpath(f.sources.path("two"));
  ASSERT_TRUE(QFile::copy(a, f.sources.path("two/a.jpg")));
  ASSERT_TRUE(QFile::copy(a, f.sources.path("two/renamed.jpg")));
  f.load({a, f.sources.path("two/a.jpg"), f.sources.path("two/renamed.jpg")});
  ASSERT_EQ(f.selection.count(), 3);

  PhotoCopyResult result = f.copy();
  EXPECT_EQ(result.stored, 1);
  EXPECT_EQ(result.reused, 2);
  const QStringList files = imageFiles(f.album.session);
  ASSERT_EQ(files.size(), 1);
  ASSERT_EQ(f.album.session.pool.store.size(), 1u);
  EXPECT_TRUE(QFile::exists(f.album.session.pool.store[0].path))
      << "the pool lists the file that is there, whatever name the copy had";

  // COPYPICTURE again with the same list: nothing new.
  result = f.copy();
  EXPECT_EQ(result.stored, 0);
  EXPECT_EQ(imageFiles(f.album.session), files);
  EXPECT_EQ(f.album.session.pool.store.size(), 1u);
}

// A file already in the folder whose name starts with the upper-case digest is reused instead of
// being copied. Its own name gives the caption "old", not the source's "a".
TEST(CopySelectedPhotos, ExistingDigestInUpperCaseIsFound) {
  CopyFixture f;
  const QString a = f.photo("a.jpg");
  const QString stored = md5(readAll(a)).toUpper() + "_old.jpg";
  ASSERT_TRUE(QFile::copy(a, f.album.session.imageFolder() + "/" + stored));
  f.load({a});
  const PhotoCopyResult result = f.copy();
  EXPECT_EQ(result.reused, 1);
  EXPECT_EQ(imageFiles(f.album.session), QStringList({stored}));
  ASSERT_EQ(f.album.session.pool.store.size(), 1u);
  EXPECT_EQ(f.album.session.pool.store[0].caption, "old");
}

// The turns add up. 90 and -90 swap the 64 x 48 size to 48 x 64, and 180 keeps the size but moves
// the quarters. Totals of 0 and 360 store the source bytes unchanged. Any other total re-encodes
// the photo, so the name must use the digest of the stored bytes, not of the source.
TEST(CopySelectedPhotos, TurnedPhotosAreStoredTurned) {
  struct Case { std::vector<int> turns; QSize size; const char* quarters; bool sameBytes; };
  const Case cases[] = {
      {{90}, {48, 64}, "GWRB", false},
      {{90, 90}, {64, 48}, "WBGR", false},        // stored turned by 180
      {{-90}, {48, 64}, "BRWG", false},
      {{90, -90}, {64, 48}, "RGBW", true},        // back to 0: copied as it is
      {{90, 90, 90, 90}, {64, 48}, "RGBW", true}, // a whole turn: copied as it is
  };
  for (const Case& c : cases) {
    CopyFixture f;
    const QString a = f.photo("a.jpg");
    f.load({a});
    // Each call turns entry 0 of the selection once more by the given degrees.
    for (int turn : c.turns) f.selection.rotate({0}, turn);
    const PhotoCopyResult result = f.copy();
    ASSERT_EQ(result.stored, 1) << c.turns.size();
    const QString stored = f.album.session.imageFolder() + "/" + imageFiles(f.album.session)[0];
    const QByteArray bytes = readAll(stored);
    EXPECT_EQ(bytes == readAll(a), c.sameBytes) << c.quarters;
    EXPECT_TRUE(stored.endsWith(md5(bytes) + "_a.jpg")) << "named by the stored content";
    const QImage picture = vtl::canvas::decodePhotoData(bytes);
    EXPECT_EQ(picture.size(), c.size) << c.quarters;
    EXPECT_EQ(vtl::test::QuarterLetters(picture), c.quarters);
    EXPECT_EQ(vtl::test::QuarterLetters(f.album.session.pool.store[0].thumbnail), c.quarters)
        << "the pool shows the turned thumbnail";
    EXPECT_TRUE(QDir(f.temp.path()).entryList(QDir::Files).isEmpty()) << "no tp file left";
  }
}

// b is deleted after it was chosen. c is overwritten with text and was set to turn, so it cannot
// be decoded for turning. a is still stored, and each failure names the file and its reason in
// selection order.
TEST(CopySelectedPhotos, FailuresAreReportedAndTheRestIsCopied) {
  CopyFixture f;
  const QString a = f.photo("a.jpg");
  const QString b = f.photo("b.jpg", QSize(80, 48));
  const QString c = f.photo("c.jpg", QSize(96, 48));
  f.load({a, b, c});
  f.selection.rotate({2}, 90);
  ASSERT_TRUE(QFile::remove(b));          // gone since it was chosen
  QFile damaged(c);                        // no longer a picture: cannot be turned
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("text");
  damaged.close();

  const PhotoCopyResult result = f.copy();
  EXPECT_EQ(result.stored, 1);
  EXPECT_EQ(result.failures, QStringList({"b.jpg：无法读取源文件", "c.jpg：照片无法解码，不能旋转"}));
  EXPECT_TRUE(result.message().startsWith("以下照片未能复制到相册："));
  EXPECT_EQ(f.album.session.pool.store.size(), 1u);
}

// A plain file at the image folder's path stops the folder from being made. The single failure
// names that folder, nothing is stored, and the pool stays empty.
TEST(CopySelectedPhotos, AnImageFolderThatCannotBeMadeIsReported) {
  CopyFixture f;
  f.load({f.photo("a.jpg")});
  QDir(f.album.session.imageFolder()).removeRecursively();
  f.album.folder.write("album/image", "a file where the folder should be");
  const PhotoCopyResult result = f.copy();
  EXPECT_EQ(result.stored, 0);
  ASSERT_EQ(result.failures.size(), 1);
  EXPECT_TRUE(result.failures[0].contains(f.album.session.imageFolder()));
  EXPECT_TRUE(f.album.session.pool.store.empty());
}

// With a cancel after three steps, exactly the first three photos of the list are stored and
// pooled, and no temporary file remains.
TEST(CopySelectedPhotos, CancelStopsWithinOnePhoto) {
  CopyFixture f;
  QStringList paths;
  for (int i = 0; i < 10; ++i) paths << f.photo(QString("p%1.jpg").arg(i), QSize(64 + 8 * i, 48));
  f.load(paths);
  const PhotoCopyResult result = f.copy(3);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.stored, 3);
  EXPECT_EQ(imageFiles(f.album.session).size(), 3);
  const auto& store = f.album.session.pool.store;
  ASSERT_EQ(store.size(), 3u);
  EXPECT_EQ(store[0].caption + store[1].caption + store[2].caption, "p0p1p2")
      << "the first photos of the list, in its order";
  EXPECT_TRUE(QDir(f.temp.path()).entryList(QDir::Files).isEmpty());
}

// The image folder is removed first to show that an empty selection neither recreates it nor
// reports any progress.
TEST(CopySelectedPhotos, EmptySelectionDoesNothing) {
  CopyFixture f;
  QDir(f.album.session.imageFolder()).removeRecursively();
  RecordingProgress progress;
  const PhotoCopyResult result = CopySelectedPhotos(f.selection, f.album.session, progress);
  EXPECT_EQ(result.stored, 0);
  EXPECT_TRUE(progress.percents.empty());
  EXPECT_FALSE(QFileInfo::exists(f.album.session.imageFolder()));
}
