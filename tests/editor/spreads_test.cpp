/*
 * Tests of the operations that add, delete and build spreads. Each one must keep the page files on
 * disk, the record's Pages and PageCount, the strip, currentSpread and the canvas in step.
 * AddSpread and DeleteSpread take an optional album-file saver. The tests use it to check that the
 * album file stops listing a page before that page is removed, and that a failed save or write
 * leaves everything as it was. The fixture installs a ScriptedPrompter so error messages are
 * recorded rather than shown.
 */
#include "editor/spreads.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using test::AddTestFrame;
using test::AlbumFixture;

// shown() on the scripted prompter lists the messages that were raised; TearDown uninstalls it.
class SpreadsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setPrompter(&prompter); }
  void TearDown() override { platform::setPrompter(nullptr); }
  platform::ScriptedPrompter prompter;
};

// Marks spread i's page file with i frames, so a loaded canvas shows which
// spread it came from.
void markSpreads(AlbumSession& s) {
  // Spread i gets i tiny frames 20 apart. Whichever file ends up on the canvas, FrameCount then
  // tells which original spread it is.
  for (int i = 0; i < s.record.PageCount; ++i) {
    canvas::LayeredImage image;
    image.newBlankImage(2 * s.pageWidth(), s.pageHeight());
    for (int f = 0; f < i; ++f) AddTestFrame(image, QRect(10 + 20 * f, 10, 15, 15), 0, "x.jpg");
    ASSERT_TRUE(album::WritePageFile(s.pageFilePath(i), "jpeg", canvas::encodeLayerStream(image)));
  }
}

// The names as the record stores them, relative and with backslashes, e.g. "page\\3.pag".
QStringList pageFiles(const AlbumSession& s) {
  QStringList names;
  for (const auto& entry : s.record.Pages) names << entry.PageFile;
  return names;
}

// The strip's captions, one per item: they follow the item's place.
QStringList captions(const AlbumSession& s) {
  // SpreadCaption depends only on the index, so after an insert or delete the expected captions
  // renumber from the front.
  QStringList out;
  for (int i = 0; i < static_cast<int>(s.strip.size()); ++i) out << album::SpreadCaption(i);
  return out;
}

// The fixture's spreads use 1.pag and 2.pag, so the next number is 3. After deleting 2.pag the gap
// at 2 is reused. Numbers are taken from the record, not the disk: once 1.pag, 2.pag and 3.pag are
// all listed, deleting 1.pag's file still gives 4.
TEST_F(SpreadsTest, PageFileNumbersFillTheFirstGap) {
  AlbumFixture album({.spreads = 2, .currentSpread = 1});
  AlbumSession& s = album.session;
  EXPECT_EQ(NextPageFileNumber(s), 3);
  ASSERT_TRUE(AddSpread(s));
  EXPECT_EQ(s.record.Pages[2].PageFile, QStringLiteral("page\\3.pag"));
  ASSERT_TRUE(DeleteSpread(s, 1));  // page\2.pag
  EXPECT_FALSE(QFileInfo::exists(s.pageFolder() + "/2.pag"));
  EXPECT_EQ(NextPageFileNumber(s), 2);
  ASSERT_TRUE(AddSpread(s));
  EXPECT_TRUE(pageFiles(s).contains(QStringLiteral("page\\2.pag")));

  // A spread whose file is missing still owns its number.
  QFile::remove(s.pageFolder() + "/1.pag");
  EXPECT_EQ(NextPageFileNumber(s), 4);
}

// With spread 2 open among four, the new blank spread goes to index 3 with the next free file,
// 5.pag, and is opened. The blank canvas is 1000 x 400 with one white layer, and the strip's
// preview must equal the one stored in the new page file.
TEST_F(SpreadsTest, AddSpreadSavesTheOpenSpreadAndInsertsABlankOneAfterIt) {
  AlbumFixture album({.spreads = 4, .currentSpread = 2});
  AlbumSession& s = album.session;
  AddTestFrame(s.canvas, QRect(10, 10, 100, 100), 0, "a.jpg");
  ASSERT_TRUE(AddSpread(s));

  EXPECT_EQ(s.record.PageCount, 5);
  EXPECT_EQ(s.record.Pages.size(), 5u);
  EXPECT_EQ(s.currentSpread, 3);
  EXPECT_EQ(pageFiles(s), QStringList({"page\\1.pag", "page\\2.pag", "page\\3.pag", "page\\5.pag",
                                       "page\\4.pag"}));
  EXPECT_EQ(captions(s), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6", "7 | 8"}));
  EXPECT_EQ(s.canvas.layerCount(), 1);
  EXPECT_EQ(s.canvas.width(), 1000);
  EXPECT_EQ(s.canvas.height(), 400);
  EXPECT_EQ(s.canvas.backgroundColorText(), QStringLiteral("255,255,255"));
  EXPECT_TRUE(s.record.Pages[3].UsedFiles.isEmpty());
  EXPECT_EQ(s.record.Pages[3].CheckResult, QStringLiteral(",空白页面"));
  QByteArray preview;
  ASSERT_TRUE(album::ReadPagePreview(s.pageFilePath(3), preview));
  EXPECT_EQ(s.strip[3].preview, preview);

  // The spread left behind was saved with its frame.
  QByteArray stream;
  // The frame drawn on the canvas must have been written to spread 2's own file before the new
  // spread was opened.
  ASSERT_TRUE(album::ReadPageLayerStream(s.pageFilePath(2), stream));
  EXPECT_EQ(FrameCount(*canvas::decodeLayerStream(stream)), 1);
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral(",空白页面"));
}

// With no spread open (-1), the new spread goes at the end and becomes current.
TEST_F(SpreadsTest, AddSpreadWithNoOpenSpreadAppends) {
  AlbumFixture album({.spreads = 3, .currentSpread = -1});
  AlbumSession& s = album.session;
  ASSERT_TRUE(AddSpread(s));
  EXPECT_EQ(s.currentSpread, 3);
  EXPECT_EQ(s.record.Pages[3].PageFile, QStringLiteral("page\\4.pag"));
  EXPECT_EQ(s.strip.size(), 4u);
}

// With the page folder gone the new page cannot be written. AddSpread fails, leaves the record,
// strip and current spread as they were, and shows exactly one message, titled "错误".
TEST_F(SpreadsTest, AddSpreadThatCannotBeSavedLeavesTheAlbumAsItWas) {
  AlbumFixture album({.spreads = 3, .currentSpread = -1});
  AlbumSession& s = album.session;
  const auto pages = s.record.Pages;
  ASSERT_TRUE(QDir(s.pageFolder()).removeRecursively());
  EXPECT_FALSE(AddSpread(s));
  EXPECT_EQ(s.record.Pages, pages);
  EXPECT_EQ(s.record.PageCount, 3);
  EXPECT_EQ(s.strip.size(), 3u);
  EXPECT_EQ(s.currentSpread, -1);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
}

// Each case deletes one of five marked spreads. The spread now at the deleted place is opened, or
// the new last one if the last was deleted. For example, {4, 2}: the open spread 4 is saved under
// its own file, spread 3 slides into index 2 and is opened, and the canvas shows its 3 frames.
TEST_F(SpreadsTest, DeleteSpreadOpensTheSpreadNowAtItsPlaceOrTheNewLast) {
  struct Case {
    int current, deleted;
    int expectedCurrent;
    int expectedFrames;  // which spread's file is on the canvas (see markSpreads)
  };
  const Case cases[] = {
      {3, 3, 3, 4},  // the open spread: the next one takes its place
      {4, 4, 3, 3},  // the last: the one before
      // Another spread than the open one: the open one is saved under its own
      // file (it moved down with its entry), then spread k is opened.
      {4, 2, 2, 3},
      {2, 4, 3, 3},
  };
  for (const Case& c : cases) {
    AlbumFixture album({.spreads = 5, .currentSpread = -1});
    AlbumSession& s = album.session;
    markSpreads(s);
    // Loads the spread and sets currentSpread, as opening it would, so the marker count on the
    // canvas shows which spread is open.
    ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(c.current)));
    s.currentSpread = c.current;
    const QString deletedFile = s.pageFilePath(c.deleted);
    QStringList expectedFiles = pageFiles(s);
    expectedFiles.removeAt(c.deleted);

    ASSERT_TRUE(DeleteSpread(s, c.deleted));
    EXPECT_FALSE(QFileInfo::exists(deletedFile));
    EXPECT_EQ(pageFiles(s), expectedFiles);
    EXPECT_EQ(s.record.PageCount, 4);
    EXPECT_EQ(captions(s), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6"}));
    EXPECT_EQ(s.currentSpread, c.expectedCurrent) << c.current << "/" << c.deleted;
    EXPECT_EQ(FrameCount(s.canvas), c.expectedFrames) << c.current << "/" << c.deleted;
    // Every remaining spread still holds its own content.
    for (int i = 0; i < 4; ++i) {
      QByteArray stream;
      ASSERT_TRUE(album::ReadPageLayerStream(s.pageFilePath(i), stream));
      // File N.pag was spread N - 1 when marked and so holds N - 1 frames. "page\\N.pag".mid(5)
      // leaves "N.pag".
      const int marker = pageFiles(s)[i].mid(5).section('.', 0, 0).toInt() - 1;
      EXPECT_EQ(FrameCount(*canvas::decodeLayerStream(stream)), marker) << i;
    }
  }
}

TEST_F(SpreadsTest, TheAlbumFileStopsListingASpreadBeforeItsPageGoes) {
  AlbumFixture album({.spreads = 5, .currentSpread = 4});
  AlbumSession& s = album.session;
  const QString deletedFile = s.pageFilePath(2);
  QStringList listedWhenSaved;
  bool pageThereWhenSaved = false;
  // The saver runs between the removal from the record and the removal of the file. At that moment
  // the deleted spread's page, 3.pag, must still exist but no longer be listed.
  ASSERT_TRUE(DeleteSpread(s, 2, [&](AlbumSession& a) {
    listedWhenSaved = pageFiles(a);
    pageThereWhenSaved = QFileInfo::exists(deletedFile);
    return true;
  }));
  EXPECT_TRUE(pageThereWhenSaved);
  EXPECT_FALSE(listedWhenSaved.contains(QStringLiteral("page\\3.pag")));
  EXPECT_FALSE(QFileInfo::exists(deletedFile));

  // An album file that cannot be written: the spread stays, page and all.
  const auto pages = s.record.Pages;
  const int current = s.currentSpread;
  // A saver that fails makes DeleteSpread return false, with the record, strip, captions, current
  // spread and page file all unchanged.
  EXPECT_FALSE(DeleteSpread(s, 2, [](AlbumSession&) { return false; }));
  EXPECT_EQ(s.record.Pages, pages);
  EXPECT_EQ(s.record.PageCount, 4);
  EXPECT_EQ(s.strip.size(), 4u);
  EXPECT_EQ(s.currentSpread, current);
  EXPECT_EQ(captions(s), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6"}));
  EXPECT_TRUE(QFileInfo::exists(s.pageFilePath(2)));
}

TEST_F(SpreadsTest, AnAddedSpreadTheAlbumFileCannotListLeavesNoPageBehind) {
  AlbumFixture album({.spreads = 3, .currentSpread = 1});
  AlbumSession& s = album.session;
  const QStringList listed = pageFiles(s);
  const QStringList before = QDir(s.pageFolder()).entryList(QDir::Files, QDir::Name);
  bool newPageWritten = false;
  // The new page file exists by the time the saver runs. When the saver fails, that file is
  // removed again, so the folder listing, record, strip and open spread match what they were
  // before.
  EXPECT_FALSE(AddSpread(s, [&](AlbumSession& a) {
    newPageWritten = QFileInfo::exists(a.pageFilePath(a.currentSpread));
    return false;
  }));
  EXPECT_TRUE(newPageWritten);
  EXPECT_EQ(QDir(s.pageFolder()).entryList(QDir::Files, QDir::Name), before);
  EXPECT_EQ(pageFiles(s), listed);
  EXPECT_EQ(s.strip.size(), 3u);
  EXPECT_EQ(s.currentSpread, 1);
}

TEST_F(SpreadsTest, PageFileNamesOutsideTheAlbumFolderAreNeverTouched) {
  AlbumFixture album({.spreads = 4, .currentSpread = -1});
  AlbumSession& s = album.session;
  // A record entry is pointed at a file one level above the page folder.
  const QString outside = album.folder.write("precious.pag", "keep me");
  s.record.Pages[3].PageFile = QStringLiteral("..\\precious.pag");
  // SafePageFilePath returns an empty path for a name that leaves the page folder, and a folder
  // path with "/" for a normal one. DeleteSpread must then leave the outside file untouched.
  EXPECT_TRUE(SafePageFilePath(s, 3).isEmpty());
  EXPECT_EQ(SafePageFilePath(s, 2), s.pageFolder() + "/3.pag");
  ASSERT_TRUE(DeleteSpread(s, 3));
  EXPECT_EQ(album.folder.read("precious.pag"), QByteArray("keep me"));
}

// Records every percent reported and answers cancelRequested from the cancel flag.
class RecordingProgress : public BuildProgress {
 public:
  void setPercent(int percent) override { percents.push_back(percent); }
  bool cancelRequested() const override { return cancel; }
  std::vector<int> percents;
  bool cancel = false;
};

// BuildAlbumSpreads is given a folder with a trailing slash and stores it without one. It creates
// the image, page and upload subfolders and grows Pages to PageCount while keeping existing
// entries' fields. It numbers files from 0.pag and calls the fill once per spread. Progress is
// reported as i * 100 / 4 before each spread, and spread 0 is left open with its one filled frame.
TEST_F(SpreadsTest, BuildAlbumSpreadsWritesOnePageFilePerSpread) {
  AlbumFixture album({.spreads = 0, .currentSpread = -1});
  AlbumSession& s = album.session;
  s.record.PageCount = 4;
  s.record.Pages.resize(2);
  s.record.Pages[1].TemplateLeft = QStringLiteral("kept");
  const QString folder = album.folder.path("new album");
  RecordingProgress progress;
  int fills = 0;
  ASSERT_TRUE(BuildAlbumSpreads(
      s, folder + "/", {}, true,
      [&fills](AlbumSession& session) {
        ++fills;
        AddTestFrame(session.canvas, QRect(10, 10, 50, 50), 0);
      },
      &progress));
  EXPECT_EQ(s.albumFolder, folder);
  for (const char* sub : {"image", "page", "upload"}) {
    EXPECT_TRUE(QFileInfo(folder + "/" + sub).isDir()) << sub;
  }
  EXPECT_EQ(s.record.Pages.size(), 4u);
  EXPECT_EQ(s.record.Pages[1].TemplateLeft, QStringLiteral("kept"));
  EXPECT_EQ(pageFiles(s),
            QStringList({"page\\0.pag", "page\\1.pag", "page\\2.pag", "page\\3.pag"}));
  for (int i = 0; i < 4; ++i) {
    QByteArray preview;
    ASSERT_TRUE(album::ReadPagePreview(folder + QStringLiteral("/page/%1.pag").arg(i), preview));
    EXPECT_EQ(s.strip[i].preview, preview);
    // The check text is asserted as it stands for each spread, whose only frame holds no photo.
    EXPECT_EQ(s.record.Pages[i].CheckResult, QStringLiteral("空白图框,空白页面"));
  }
  EXPECT_EQ(captions(s), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6"}));
  EXPECT_EQ(progress.percents, std::vector<int>({0, 25, 50, 75}));
  EXPECT_EQ(fills, 4);
  EXPECT_EQ(s.currentSpread, 0);
  EXPECT_EQ(FrameCount(s.canvas), 1);
}

// Cancelling stops the fill calls, but all three page files are still written and PageCount is
// kept.
TEST_F(SpreadsTest, BuildAlbumSpreadsStopsFillingWhenCancelled) {
  AlbumFixture album({.spreads = 0, .currentSpread = -1});
  AlbumSession& s = album.session;
  s.record.PageCount = 3;
  RecordingProgress progress;
  progress.cancel = true;
  int fills = 0;
  ASSERT_TRUE(BuildAlbumSpreads(
      s, album.folder.path("b"), {}, false, [&fills](AlbumSession&) { ++fills; }, &progress));
  EXPECT_EQ(fills, 0);
  EXPECT_EQ(s.record.PageCount, 3);  // the spreads are still written
  EXPECT_TRUE(QFileInfo::exists(album.folder.path("b/page/2.pag")));
}

// Counts a page file's frames on one side (0 left, 1 right). It returns -1 when the file cannot be
// read.
int framesOnSide(const QString& pageFile, int side) {
  QByteArray stream;
  if (!album::ReadPageLayerStream(pageFile, stream)) return -1;
  const auto image = canvas::decodeLayerStream(stream);
  int count = 0;
  for (int n = 1; n <= FrameCount(*image); ++n) count += ReadFrame(*image, n).side() == side;
  return count;
}

// Templates are used two per spread, left then right: spread i takes entries 2i and 2i + 1. "one"
// has one box and "two" has two, so the five templates give {1, 2}, {2, 1} and {1, 0}. With cancel
// requested, no template is applied, but blank page files are still written.
TEST_F(SpreadsTest, BuildAlbumSpreadsAppliesTwoTemplatesPerSpread) {
  AlbumFixture album({.spreads = 0, .currentSpread = -1});
  AlbumSession& s = album.session;
  s.record.PageCount = 3;
  const QString one = album.folder.path("one.tpt");
  const QString two = album.folder.path("two.tpt");
  ASSERT_TRUE(test::WriteTestTemplate(one, QSize(250, 200), {QRect(10, 10, 100, 100)}));
  ASSERT_TRUE(test::WriteTestTemplate(two, QSize(250, 200),
                                      {QRect(10, 10, 50, 50), QRect(100, 100, 50, 50)}));
  const QString folder = album.folder.path("built");
  // Five templates for three spreads: the last right page gets none.
  ASSERT_TRUE(BuildAlbumSpreads(s, folder, {one, two, two, one, one}, true, {}, nullptr));
  const int expected[3][2] = {{1, 2}, {2, 1}, {1, 0}};
  for (int i = 0; i < 3; ++i) {
    const QString file = folder + QStringLiteral("/page/%1.pag").arg(i);
    EXPECT_EQ(framesOnSide(file, 0), expected[i][0]) << i;
    EXPECT_EQ(framesOnSide(file, 1), expected[i][1]) << i;
  }
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("空白图框,空白页面"));
  EXPECT_EQ(FrameCount(s.canvas), 3);  // spread 0 is open

  // Cancelled: blank spreads, still one page file each.
  RecordingProgress cancelled;
  cancelled.cancel = true;
  ASSERT_TRUE(
      BuildAlbumSpreads(s, album.folder.path("cancelled"), {one, two}, true, {}, &cancelled));
  EXPECT_EQ(framesOnSide(album.folder.path("cancelled/page/0.pag"), 0), 0);
  EXPECT_EQ(s.record.PageCount, 3);
}

}  // namespace
}  // namespace vtl::editor
