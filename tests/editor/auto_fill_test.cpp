/*
 * Tests AutoFillSpreads, which goes through the album's spreads in order. It puts unused pool
 * photos into empty photo frames, saves each changed page file and returns counts, a cancellation
 * flag or an error. PoolFixture supplies the session s, the album folder, the prompter and
 * helpers. saved(i) reads spread i's page file back, and framePhotos lists each frame's photo,
 * with "" for an empty photo frame and "-" for a text frame. The fixture opens spread 1, so the
 * open canvas must be saved before the walk and kept. A failed save must stop the walk, be
 * reported once and leave later spreads untouched.
 */
#include "editor/auto_fill.h"

#include "editor/page_strip.h"
#include "editor/pool_fixture.h"
#include "support/jpeg_header.h"
#include "support/write_fault.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace vtl;
using namespace vtl::editor;

namespace {

// Records every percentage; asks to cancel from the given check on.
class RecordingProgress : public platform::Progress {
 public:
  // A negative cancelAtCheck never cancels.
  explicit RecordingProgress(int cancelAtCheck = -1) : m_cancelAt(cancelAtCheck) {}
  void setPercent(int percent) override { percents.push_back(percent); }
  // Counts each check; with 2, the first two checks say no and the third says yes.
  bool cancelRequested() const override { return m_cancelAt >= 0 && ++m_checks > m_cancelAt; }
  std::vector<int> percents;

 private:
  int m_cancelAt;
  // Mutable, because cancelRequested is const yet counts calls.
  mutable int m_checks = 0;
};

class AutoFillTest : public test::PoolFixture {
 protected:
  // Spreads 0, 2 and 3 have empty photo frames, spread 1 is complete and
  // spread 4 has no frame at all. Spread 1 is left open.
  void SetUp() override {
    test::PoolFixture::SetUp();
    // x.jpg fills spread 1's only frame, so that spread is complete.
    album.writePhoto(QStringLiteral("x.jpg"), QSize(8, 8));
    // Frames are given as side and photo name, with an optional kind.
    writeSpread(0, {{0, ""}, {1, ""}});
    writeSpread(1, {{1, "x.jpg"}});
    writeSpread(2, {{0, ""}, {1, "", kFrameKindText}, {1, ""}});
    writeSpread(3, {{0, ""}});
    writeSpread(4, {});
    // Open spread 1, so the fill must save the open canvas first.
    ASSERT_TRUE(OpenSpread(s, 1));
  }
};

TEST_F(AutoFillTest, FillsSpreadsInOrderUntilThePhotosRunOut) {
  // Four photos for five empty photo frames, so spread 3's frame stays empty.
  addPhotos({"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"});
  // An edit of the open spread that must not be lost on the way.
  test::AddTestFrame(s.canvas, QRect(320, 100, 40, 40), 1, {}, {}, {}, kFrameKindText);
  RecordingProgress progress;

  const AutoFillResult result = AutoFillSpreads(s, &progress);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.cancelled);
  // Spreads 0 and 2 received photos; spread 1 had no empty frame.
  EXPECT_EQ(result.spreadsFilled, 2);
  EXPECT_EQ(result.framesFilled, 4);
  EXPECT_EQ(framePhotos(saved(0)), QStringList({"p1.jpg", "p2.jpg"}));
  EXPECT_EQ(framePhotos(saved(1)), QStringList({"x.jpg", "-"}));
  EXPECT_EQ(framePhotos(saved(2)), QStringList({"p3.jpg", "-", "p4.jpg"}));
  EXPECT_EQ(framePhotos(saved(3)), QStringList({""}));  // no photo was left
  EXPECT_EQ(s.record.Pages[0].UsedFiles, QStringLiteral("*p1.jpg**p2.jpg*"));
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("OK"));
  EXPECT_EQ(s.record.Pages[3].CheckResult, QStringLiteral("空白图框,空白页面"));
  // Steps of 100 / 5 spreads = 20; no further percentage is reported once the photos run out at
  // spread 2.
  EXPECT_EQ(progress.percents, std::vector<int>({0, 20, 40}));
  // The fill ends showing the first spread.
  EXPECT_EQ(s.currentSpread, 0);
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"p1.jpg", "p2.jpg"}));
  // Used count over pool size.
  EXPECT_EQ(editor::PoolCounterText(s.pool), QStringLiteral("已用：4/4"));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AutoFillTest, CancelStopsBeforeTheNextSpreadAndShowsTheFirst) {
  addPhotos({"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"});
  RecordingProgress progress(/*cancelAtCheck=*/2);  // after spreads 0 and 1

  const AutoFillResult result = AutoFillSpreads(s, &progress);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.cancelled);
  // Only spread 0's two frames; spread 1 had nothing to fill.
  EXPECT_EQ(result.framesFilled, 2);
  EXPECT_EQ(framePhotos(saved(0)), QStringList({"p1.jpg", "p2.jpg"}));
  // Spread 2 stays empty because the cancel comes before it.
  EXPECT_EQ(framePhotos(saved(2)), QStringList({"", "-", ""}));
  EXPECT_EQ(progress.percents, std::vector<int>({0, 20}));
  EXPECT_EQ(s.currentSpread, 0);
}

TEST_F(AutoFillTest, SpreadsWithoutAPageFileArePassedOver) {
  addPhotos({"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"});
  // Spread 2 loses its page file and must be skipped, not recreated.
  ASSERT_TRUE(QFile::remove(s.pageFilePath(2)));

  const AutoFillResult result = AutoFillSpreads(s, nullptr);
  EXPECT_TRUE(result.ok);
  // 2 in spread 0 + 1 in spread 3; p3 goes to spread 3 because spread 2 is skipped.
  EXPECT_EQ(result.framesFilled, 3);
  EXPECT_FALSE(QFileInfo::exists(s.pageFilePath(2)));
  EXPECT_EQ(framePhotos(saved(3)), QStringList({"p3.jpg"}));
  EXPECT_EQ(editor::PoolCounterText(s.pool), QStringLiteral("已用：3/6"));
}

TEST_F(AutoFillTest, APhotoTooLargeToPlaceIsPassedOver) {
  addPhotos({"p1.jpg", "p2.jpg", "p3.jpg"});
  // Put into the image folder by hand: a small file whose header claims 60000 x 60000.
  QFile file(album.photoPath(QStringLiteral("p2.jpg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Only the header is changed, so the file stays small while claiming 60000 x 60000.
  const QByteArray huge = test::WithClaimedSize(file.readAll(), QSize(60000, 60000));
  file.close();
  ASSERT_FALSE(huge.isEmpty());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(huge), huge.size());
  file.close();

  const AutoFillResult result = AutoFillSpreads(s, nullptr);
  EXPECT_TRUE(result.ok);
  // p2 is skipped and p3 takes its frame.
  EXPECT_EQ(framePhotos(saved(0)), QStringList({"p1.jpg", "p3.jpg"}));
  EXPECT_FALSE(s.record.Pages[2].UsedFiles.contains(QStringLiteral("p2.jpg")));
}

TEST_F(AutoFillTest, AFailedSaveStopsTheFillAndIsReported) {
  addPhotos({"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"});
  // Spread 2's page cannot be replaced (a full disk, say): the open spread
  // is saved twice and spread 0 once before it.
  const QString pagePath = s.pageFilePath(2);
  const QString pageName = QFileInfo(pagePath).fileName();
  const QByteArray before = album.folder.read(QStringLiteral("album/page/") + pageName);
  // The third rename fails with ENOSPC, which by the comment above is spread 2's save.
  const test::WriteFault fault(platform::WriteStep::Rename, 3, ENOSPC);

  const AutoFillResult result = AutoFillSpreads(s, nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, QStringLiteral("保存页面失败：") + pagePath);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("保存页面失败：") + pagePath);
  // The filled spread stays open, nothing after it is touched.
  EXPECT_EQ(s.currentSpread, 2);
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"p3.jpg", "-", "p4.jpg"}));
  // The rename never happened, so the old page file is intact.
  EXPECT_EQ(album.folder.read(QStringLiteral("album/page/") + pageName), before);
  EXPECT_EQ(framePhotos(saved(3)), QStringList({""}));
  EXPECT_EQ(framePhotos(saved(0)), QStringList({"p1.jpg", "p2.jpg"}));
}

TEST_F(AutoFillTest, AFailedSaveOfTheOpenSpreadFillsNothing) {
  addPhotos({"p1.jpg"});
  // Saving the open spread 1 fails before any spread is filled.
  s.record.Pages[1].PageFile = QStringLiteral("gone\\2.pag");  // a folder that is not there

  const AutoFillResult result = AutoFillSpreads(s, nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.framesFilled, 0);
  // The open spread stays open.
  EXPECT_EQ(s.currentSpread, 1);
  EXPECT_EQ(framePhotos(saved(0)), QStringList({"", ""}));
  EXPECT_EQ(prompter.shown().size(), 1u);
}

}  // namespace
