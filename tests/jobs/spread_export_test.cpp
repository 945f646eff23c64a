/*
 * Tests ExportSpreads, which renders each spread of an AlbumFixture session into a picture file in
 * a given folder, named by SpreadPictureName. It reports one item per spread, holding its index,
 * size and outcome. The cases cover the two export sizes, a damaged page that is skipped,
 * cancellation between spreads, and a write failure that stops the run.
 */
#include "jobs/spread_export.h"

#include "editor/spreads.h"
#include "support/album_fixture.h"
#include "support/cancel_after.h"
#include "support/write_fault.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

using test::AlbumFixture;
using test::CancelAfter;

// Creates the album folder's out subfolder and returns it as the export target.
QString outFolder(const AlbumFixture& album) {
  const QString dir = album.folder.path(QStringLiteral("out"));
  QDir().mkpath(dir);
  return dir;
}

TEST(SpreadPictureName, HasAsManyDigitsAsTheLastSpreadNeedsAndAtLeastTwo) {
  struct Case { int index; int count; const char* name; };
  // Digits follow the count: with 100 spreads the last index, 99, needs two; with 101 spreads it
  // needs three; and zero spreads still get two.
  for (const Case& c : {Case{0, 0, "spread-00.jpg"}, Case{3, 4, "spread-03.jpg"},
                        Case{99, 100, "spread-99.jpg"}, Case{5, 101, "spread-005.jpg"}}) {
    EXPECT_EQ(SpreadPictureName(c.index, c.count), QString::fromLatin1(c.name)) << c.index;
  }
}

TEST(ExportSpreads, WritesEverySpreadAtPreviewOrPrintSize) {
  struct Case { SpreadExportSize size; double displayScale; QSize picture; };
  // The same three-spread album at display scale 2.0 gives 1000x400 at Preview and 2000x800 at
  // Print.
  for (const Case& c : {Case{SpreadExportSize::Preview, 2.0, QSize(1000, 400)},
                        Case{SpreadExportSize::Print, 2.0, QSize(2000, 800)}}) {
    AlbumFixture album({.displayScale = c.displayScale, .spreads = 3});
    ASSERT_TRUE(album.ok());
    platform::Progress progress;
    const QString out = outFolder(album);
    const SpreadExportResult r = ExportSpreads(album.session, out, c.size, progress);
    EXPECT_FALSE(r.cancelled);
    ASSERT_EQ(r.items.size(), 3u);
    EXPECT_EQ(r.count(SpreadExportOutcome::Written), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.items[i].spread, i);
      EXPECT_EQ(r.items[i].size, c.picture);
      const QImage written(QDir(out).filePath(SpreadPictureName(i, 3)));
      EXPECT_EQ(written.size(), c.picture) << i;
    }
  }
}

TEST(ExportSpreads, SkipsAndReportsADamagedPageAndWritesTheOthers) {
  AlbumFixture album({.spreads = 3});
  ASSERT_TRUE(album.ok());
  editor::AlbumSession& s = album.session;
  // Overwrites spread 1's page file with bytes that do not load as a page.
  const QString page = editor::SafePageFilePath(s, 1);
  {
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("ALB\xff\xff\xff\x7f damaged");
  }
  // The damaged bytes are kept so the end of the test can show the file was not rewritten.
  const QByteArray damaged = [&] {
    QFile f(page);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  std::vector<int> heard;
  platform::Progress progress;
  const QString out = outFolder(album);
  const SpreadExportResult r =
      ExportSpreads(s, out, SpreadExportSize::Preview, progress,
                    [&](const SpreadExportItem& item, int count) {
                      EXPECT_EQ(count, 3);
                      heard.push_back(item.spread);
                    });
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[0].outcome, SpreadExportOutcome::Written);
  EXPECT_EQ(r.items[1].outcome, SpreadExportOutcome::PageUnreadable);
  EXPECT_EQ(r.items[2].outcome, SpreadExportOutcome::Written);
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(QFile::exists(QDir(out).filePath("spread-00.jpg")));
  // The unreadable spread leaves no picture, and the spreads after it are still written.
  EXPECT_FALSE(QFile::exists(QDir(out).filePath("spread-01.jpg")));
  EXPECT_TRUE(QFile::exists(QDir(out).filePath("spread-02.jpg")));
  // Rendering changes nothing: the damaged page is left as it was.
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), damaged);
}

TEST(ExportSpreads, CancelStopsBeforeTheNextSpread) {
  AlbumFixture album({.spreads = 4});
  ASSERT_TRUE(album.ok());
  // With CancelAfter(2) the run ends after two items: spread-01 exists and spread-02 is never
  // written.
  CancelAfter progress(2);
  const QString out = outFolder(album);
  const SpreadExportResult r =
      ExportSpreads(album.session, out, SpreadExportSize::Preview, progress);
  EXPECT_TRUE(r.cancelled);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_TRUE(QFile::exists(QDir(out).filePath("spread-01.jpg")));
  EXPECT_FALSE(QFile::exists(QDir(out).filePath("spread-02.jpg")));
}

TEST(ExportSpreads, StopsAtAPictureThatCannotBeWritten) {
  AlbumFixture album({.spreads = 3});
  ASSERT_TRUE(album.ok());
  platform::Progress progress;
  const QString out = outFolder(album);
  SpreadExportResult r;
  {
    // The guard injects a fault at the rename step of a picture write while it is in scope.
    test::WriteFault fault(platform::WriteStep::Rename, 1);
    r = ExportSpreads(album.session, out, SpreadExportSize::Preview, progress);
  }
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].outcome, SpreadExportOutcome::WriteFailed);
  // The run stops at the first item, and the failed rename leaves no picture under the final name.
  EXPECT_FALSE(QFile::exists(QDir(out).filePath("spread-00.jpg")));
}

}  // namespace
}  // namespace vtl::jobs
