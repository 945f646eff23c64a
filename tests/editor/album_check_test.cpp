/*
 * Tests CheckAlbum, which returns a row (caption, check text, spread index) for each spread whose
 * check text is not "OK", and passed only when no row is left. It appends "图片不存在" when a spread's
 * UsedFiles names a photo missing from the album folder, and writes that back into the stored
 * CheckResult. It marks page files that cannot be read with kDamagedPageFileCheck. The open spread
 * is judged from the canvas. ClickCheckRow saves the open spread before opening the row's spread.
 */
#include "editor/album_check.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream_signature.h"
#include "editor/album_open.h"
#include "editor/frame_tools.h"
#include "editor/page_strip.h"
#include "editor/pool_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

using AlbumCheckTest = test::PoolFixture;

// Compares only the caption, text and spread of each row, in order, after requiring equal counts.
void expectRows(const AlbumCheck& check, const std::vector<AlbumCheckRow>& rows) {
  ASSERT_EQ(check.rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(check.rows[i].caption, rows[i].caption) << i;
    EXPECT_EQ(check.rows[i].text, rows[i].text) << i;
    EXPECT_EQ(check.rows[i].spread, rows[i].spread) << i;
  }
}

TEST_F(AlbumCheckTest, MissingPhotosAreAddedToTheCheckTextOnce) {
  album.writePhoto(QStringLiteral("a.jpg"), QSize(8, 8));
  // With -1 no spread is open, so every spread is judged from its record and its page file.
  s.currentSpread = -1;
  const struct {
    const char* check;
    const char* used;
  } spreads[] = {
      {"OK", "*a.jpg*"},
      {"OK", "*a.jpg**gone.jpg**gone2.jpg*"},
      {"空白图框", "*gone.jpg*"},
      {",空白页面", ""},
      {"OK", "*../image/a.jpg*"},  // not a plain name, so not a photo of the folder
  };
  for (int k = 0; k < 5; ++k) {
    s.record.Pages[k].CheckResult = QString::fromUtf8(spreads[k].check);
    s.record.Pages[k].UsedFiles = QString::fromUtf8(spreads[k].used);
  }
  // Spread 0 gets no row. Two missing photos on spread 1 add the text only once. On spread 2 it is
  // joined to the stored text with a comma. Spread 4's path is not a plain name, so it counts as
  // missing although a.jpg exists.
  const std::vector<AlbumCheckRow> rows = {{"扉页 | 2", "图片不存在", 1},
                                           {"3 | 4", "空白图框,图片不存在", 2},
                                           {"5 | 6", ",空白页面", 3},
                                           {"7 | 8", "图片不存在", 4}};
  for (int run = 0; run < 2; ++run) {  // a second check adds nothing twice
    const AlbumCheck check = CheckAlbum(s);
    EXPECT_FALSE(check.passed);
    expectRows(check, rows);
    // The added text is stored in the record. The second run finds it already there and does not
    // append it again.
    EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("空白图框,图片不存在"));
  }

  // The photos are back: so are the texts the spreads had.
  album.writePhoto(QStringLiteral("gone.jpg"), QSize(8, 8));
  album.writePhoto(QStringLiteral("gone2.jpg"), QSize(8, 8));
  const AlbumCheck again = CheckAlbum(s);
  // With the photos back, the added text is removed and spreads 1 and 2 return to their earlier
  // texts. Spread 4's path still names no photo of the folder.
  expectRows(again, {{"3 | 4", "空白图框", 2}, {"5 | 6", ",空白页面", 3}, {"7 | 8", "图片不存在", 4}});
  EXPECT_EQ(s.record.Pages[1].CheckResult, QStringLiteral("OK"));
}

TEST_F(AlbumCheckTest, AnAlbumWithEverySpreadOkPasses) {
  album.writePhoto(QStringLiteral("a.jpg"), QSize(8, 8));
  s.currentSpread = -1;
  for (album::SpreadEntry& entry : s.record.Pages) entry.CheckResult = QStringLiteral("OK");
  s.record.Pages[3].UsedFiles = QStringLiteral("*a.jpg*");
  const AlbumCheck check = CheckAlbum(s);
  EXPECT_TRUE(check.passed);
  EXPECT_TRUE(check.rows.empty());
  // A passing check shows nothing through the prompter.
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_EQ(AlbumCheckHeader(),
            QStringLiteral("您的相册有以下问题需要解决\n单击项目可以跳转到相关页面，直接进行修改"));
}

TEST(AlbumCheckText, IsShownWithoutEmptyItems) {
  const std::pair<const char*, const char*> cases[] = {
      {",空白页面", "空白页面"},
      {"空白图框,空白页面", "空白图框,空白页面"},
      {",空白页面,图片不存在", "空白页面,图片不存在"},
      {"图片不存在", "图片不存在"},
      {"OK", "OK"},
      {"", ""},
  };
  // CheckTextForDisplay drops empty items of the comma-separated list, such as the leading one in
  // ",空白页面". Text without empty items is returned as stored.
  for (const auto& [stored, shown] : cases)
    EXPECT_EQ(CheckTextForDisplay(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;
}

TEST_F(AlbumCheckTest, TheOpenSpreadIsCheckedAsTheCanvasShowsIt) {
  album.writePhoto(QStringLiteral("a.jpg"), QSize(8, 8));
  album.writePhoto(QStringLiteral("b.jpg"), QSize(8, 8));
  for (album::SpreadEntry& entry : s.record.Pages) entry.CheckResult = QStringLiteral("OK");
  writeSpread(2, {{0, "a.jpg"}, {1, "b.jpg"}});
  ASSERT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("OK"));

  // The change is on the canvas only. The check still reports the emptied frame and rewrites
  // UsedFiles to list just a.jpg.
  ASSERT_TRUE(EmptyFrame(s, 2));  // not saved yet
  const AlbumCheck check = CheckAlbum(s);
  EXPECT_FALSE(check.passed);
  expectRows(check, {{"3 | 4", "空白图框", 2}});
  EXPECT_EQ(s.record.Pages[2].UsedFiles, QStringLiteral("*a.jpg*"));
}

TEST_F(AlbumCheckTest, PageFilesThatCannotBeReadAreDamaged) {
  s.currentSpread = -1;
  for (album::SpreadEntry& entry : s.record.Pages) entry.CheckResult = QStringLiteral("OK");
  QByteArray preview;
  // Spread 2's preview is kept so its page file can be rebuilt as a readable container. The layer
  // stream inside is only the signature followed by junk.
  ASSERT_TRUE(album::ReadPagePreview(s.pageFilePath(2), preview));
  {
    QFile half(s.pageFilePath(1));
    // Halving page 1's file leaves a container that cannot be read.
    ASSERT_TRUE(half.resize(half.size() / 2));
  }
  // The container reads; the layer stream in it does not decode.
  ASSERT_TRUE(album::WritePageFile(s.pageFilePath(2), preview,
                                   canvas::layerStreamSignature() + QByteArray("not a stream")));
  // A missing page file is reported as damaged too, and that text is stored in the record.
  ASSERT_TRUE(QFile::remove(s.pageFilePath(4)));

  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  const AlbumCheck check = CheckAlbum(s);
  EXPECT_FALSE(check.passed);
  expectRows(check, {{"扉页 | 2", damaged, 1}, {"3 | 4", damaged, 2}, {"7 | 8", damaged, 4}});
  EXPECT_EQ(s.record.Pages[4].CheckResult, damaged);

  // Readable again: the spread gets the text of its page (blank here).
  ASSERT_TRUE(QFile::copy(s.pageFilePath(0), s.pageFilePath(4)));
  const AlbumCheck again = CheckAlbum(s);
  expectRows(again, {{"扉页 | 2", damaged, 1}, {"3 | 4", damaged, 2}, {"7 | 8", ",空白页面", 4}});
}

TEST_F(AlbumCheckTest, TheOpenSpreadWhosePageCouldNotBeReadIsDamagedUntilSaved) {
  album.writePhoto(QStringLiteral("a.jpg"), QSize(8, 8));
  for (album::SpreadEntry& entry : s.record.Pages) entry.CheckResult = QStringLiteral("OK");
  writeSpread(2, {{0, "a.jpg"}, {1, "a.jpg"}});
  {
    QFile page(s.pageFilePath(2));
    // Cutting 16 bytes off the end makes the page unreadable, so OpenSpread returns false and
    // leaves the canvas blank.
    ASSERT_TRUE(page.resize(page.size() - 16));
  }
  s.currentSpread = 0;
  ASSERT_FALSE(OpenSpread(s, 2));  // shown blank

  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  // The blank canvas would otherwise pass as an ordinary blank spread. Because its page could not
  // be read, it is still reported as damaged.
  expectRows(CheckAlbum(s), {{"3 | 4", damaged, 2}});
  // Once saved, the blank spread is a readable page like any other.
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  expectRows(CheckAlbum(s), {{"3 | 4", ",空白页面", 2}});
}

TEST_F(AlbumCheckTest, ClickingARowOpensItsSpreadAfterSavingTheOpenOne) {
  album.writePhoto(QStringLiteral("a.jpg"), QSize(8, 8));
  writeSpread(1, {{1, ""}});
  writeSpread(3, {{0, "a.jpg"}, {1, "a.jpg"}});
  // Adds a frame to the open spread's canvas without saving it.
  test::AddTestFrame(s.canvas, QRect(40, 40, 20, 20), 0);  // an edit not saved yet
  const AlbumCheck check = CheckAlbum(s);
  ASSERT_FALSE(check.passed);
  ASSERT_EQ(check.rows[1].spread, 1);

  ASSERT_TRUE(ClickCheckRow(s, check.rows[1]));
  EXPECT_EQ(s.currentSpread, 1);
  EXPECT_EQ(FrameCount(s.canvas), 1);
  // Spread 3 was written with two frames. Three in its page file shows the unsaved frame was saved
  // before spread 1 opened.
  EXPECT_EQ(FrameCount(saved(3)), 3);  // the edit reached the page file

  EXPECT_FALSE(ClickCheckRow(s, check.rows[1]));  // already open
  // Tags -1 and 5 lie outside the album's spreads, so nothing opens and the current spread stays
  // 1.
  for (int tag : {-1, 5}) {
    EXPECT_FALSE(ClickCheckRow(s, {QString(), QString(), tag})) << tag;
    EXPECT_EQ(s.currentSpread, 1);
  }
}

}  // namespace
