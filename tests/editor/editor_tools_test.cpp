// What the tool panel and the check window ask of the engine: the check's
// progress and cancel, and the facade's options and album check.
#include "editor/album_check.h"
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "editor/photo_pool.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/cancel_after.h"
#include "support/gui_application.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

class Percents : public platform::Progress {
 public:
  void setPercent(int percent) override { seen.push_back(percent); }
  std::vector<int> seen;
};

class EditorToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    ASSERT_TRUE(album.ok());
    AlbumSession& s = album.session;
    templatePath = album.folder.path(QStringLiteral("two.tpt"));
    ASSERT_TRUE(test::WriteTestTemplate(templatePath, QSize(s.pageWidth(), s.pageHeight()),
                                        {QRect(20, 20, 200, 150), QRect(250, 20, 200, 150)}));
    for (const char* name : {"a.jpg", "b.jpg"}) {
      PoolPhoto photo;
      photo.path = album.writePhoto(QString::fromUtf8(name), QSize(64, 48));
      AddPhotoToPool(s, photo);
    }
    for (album::SpreadEntry& entry : s.record.Pages) entry.CheckResult = QStringLiteral("OK");
    ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  test::AlbumFixture album{{.spreads = 12, .minPage = 3}};
  platform::ScriptedPrompter prompter;
  EditorFacade facade{album.session};
  QString templatePath;
};

TEST_F(EditorToolsTest, TheCheckReportsItsProgressAndStopsWhenCancelled) {
  AlbumSession& s = album.session;
  s.record.Pages[5].CheckResult = QStringLiteral("空白图框");
  s.record.Pages[7].UsedFiles = QStringLiteral("*gone.jpg*");

  test::CancelAfter stopAtOnce(0);
  const AlbumCheck stopped = CheckAlbum(s, &stopAtOnce);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.passed);
  EXPECT_TRUE(stopped.rows.empty());
  EXPECT_EQ(s.record.Pages[7].CheckResult, QStringLiteral("OK"));  // not reached

  Percents percents;
  const AlbumCheck check = CheckAlbum(s, &percents);
  EXPECT_FALSE(check.cancelled);
  ASSERT_FALSE(percents.seen.empty());
  EXPECT_TRUE(std::is_sorted(percents.seen.begin(), percents.seen.end()));
  EXPECT_EQ(percents.seen.back(), 100);
  ASSERT_GE(check.rows.size(), 2u);
  // The open spread 0 is blank; 5 keeps its finding, 7 lost its photo.
  std::vector<int> spreads;
  for (const AlbumCheckRow& row : check.rows) spreads.push_back(row.spread);
  EXPECT_EQ(spreads, std::vector<int>({0, 5, 7}));
  EXPECT_EQ(check.rows[2].text, QStringLiteral("图片不存在"));
}

TEST_F(EditorToolsTest, TheFacadeChecksTheAlbumAndAnnouncesTheSpreadsWhoseTextChanged) {
  AlbumSession& s = album.session;
  s.record.Pages[3].UsedFiles = QStringLiteral("*gone.jpg*");
  QSignalSpy changed(&facade, &EditorFacade::spreadChanged);
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  std::vector<AlbumCheck> checks;
  QObject::connect(&facade, &EditorFacade::albumChecked, [&](const AlbumCheck& c) { checks.push_back(c); });

  ASSERT_TRUE(facade.checkAlbum(std::make_shared<Percents>()));
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_FALSE(checks[0].passed);
  ASSERT_EQ(checks[0].rows.size(), 2u);
  EXPECT_EQ(checks[0].rows[1].spread, 3);
  QList<int> announced;
  for (const QList<QVariant>& call : changed) announced << call.at(0).toInt();
  // The blank open spread was listed before; only spread 3's text changed.
  EXPECT_EQ(checks[0].rows[0].spread, 0);
  EXPECT_EQ(announced, QList<int>({3}));
  EXPECT_EQ(finished.last(), QVariantList({QString::fromUtf8(kCheckAlbumOperation), true}));

  // A cancelled check is reported as failed, with a cancelled result.
  auto stop = std::make_shared<test::CancelAfter>(0);
  EXPECT_FALSE(facade.checkAlbum(stop));
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_TRUE(checks[1].cancelled);

  facade.setBusy(true);
  EXPECT_FALSE(facade.checkAlbum());
  facade.setBusy(false);
}

TEST_F(EditorToolsTest, OptionsAreTheSessionsAndHidingUsedPhotosRenewsThePool) {
  AlbumSession& s = album.session;
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  ASSERT_EQ(s.pool.visible.size(), 2u);
  QSignalSpy pool(&facade, &EditorFacade::poolChanged);
  QSignalSpy told(&facade, &EditorFacade::optionsChanged);

  EditorOptions colour;
  colour.autoColour = true;
  ASSERT_TRUE(facade.setOptions(colour));
  EXPECT_TRUE(s.options.autoColour);
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(pool.count(), 0);  // the list did not change

  EditorOptions hide = colour;
  hide.autoSkin = true;
  hide.hideUsedPhotos = true;
  ASSERT_TRUE(facade.setOptions(hide));
  EXPECT_TRUE(s.options.autoSkin);
  EXPECT_EQ(pool.count(), 1);
  ASSERT_EQ(s.pool.visible.size(), 1u);
  EXPECT_TRUE(s.pool.store[s.pool.visible[0]].path.endsWith(QStringLiteral("b.jpg")));

  // A new frame takes the options as they are now.
  const int placed = facade.dropPhotoOnFreeSpace(1, QPoint(s.pageWidth() + 100, 300), QStringLiteral("b.jpg"));
  ASSERT_GT(placed, 0);
  const FrameRecord record = ReadFrame(s.canvas, placed);
  EXPECT_EQ(record.number(kFrameColourOpt), 1);
  EXPECT_EQ(record.number(kFrameSkinOpt), 1);

  facade.setBusy(true);
  EXPECT_FALSE(facade.setOptions({}));
  EXPECT_TRUE(s.options.hideUsedPhotos);
  facade.setBusy(false);
}

}  // namespace
}  // namespace vtl::editor
