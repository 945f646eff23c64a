// The rules return what they would tell or ask, with the exact texts; nothing
// is shown until a front end shows it.
#include "editor/frame_tools.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/tool_panel.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using platform::Notice;
using platform::Question;

// Title of the notices these rules return.
const QString kNoticeTitle = QStringLiteral("提示");

class DecisionsTest : public ::testing::Test {
 protected:
  // Any message actually shown would be recorded; the tests expect none.
  void SetUp() override { platform::setPrompter(&prompter); }
  void TearDown() override { platform::setPrompter(nullptr); }
  platform::ScriptedPrompter prompter;
};

TEST_F(DecisionsTest, SpreadRulesSayWhyTheyRefuseAndWhatTheyAsk) {
  // Five spreads with the maximum already reached, showing the cover.
  test::AlbumFixture album({.spreads = 5, .maxPage = 5, .minPage = 5, .currentSpread = 0});
  AlbumSession& s = album.session;
  // The maximum is checked before the spread position.
  EXPECT_EQ(AddpageRefusal(s), (Notice{QStringLiteral("相册页数已经达到最大数量"), kNoticeTitle}));
  s.record.MaxPage = 20;
  // With room left, adding is still refused on spread 0.
  EXPECT_EQ(AddpageRefusal(s), (Notice{QStringLiteral("封面和扉页之间不能加页"), kNoticeTitle}));
  s.currentSpread = 2;
  EXPECT_EQ(AddpageRefusal(s), std::nullopt);

  const struct {
    int spread;
    int minPage;
    std::optional<Notice> refusal;
  } cases[] = {
      {0, 3, Notice{QStringLiteral("封底和封面不能删除"), kNoticeTitle}},
      {1, 3, Notice{QStringLiteral("扉页不能删除"), kNoticeTitle}},
      {3, 5, Notice{QStringLiteral("相册页数已经达到最小数量，不能再删除页面"), kNoticeTitle}},
      {3, 3, std::nullopt},
  };
  // Spread 0 is the cover pair and spread 1 the flyleaf; spread 3 is refused only when MinPage is
  // 5.
  for (const auto& c : cases) {
    s.record.MinPage = c.minPage;
    EXPECT_EQ(SubpageRefusal(s, c.spread), c.refusal) << c.spread;
  }
  // Spread 3 holds pages 2 x 3 - 1 = 5 and 6.
  EXPECT_EQ(SubpageQuestion(3), (Question{QStringLiteral("确定要删除页面 5 和 6 吗?"), kNoticeTitle, false}));
  EXPECT_EQ(ClearPageSideQuestion(),
            (Question{QStringLiteral("确定要清空当前选择的页面吗?"), QStringLiteral("清空页面"), false}));
  EXPECT_EQ(DeleteTextItemQuestion(),
            (Question{QStringLiteral("确定要删除选中文字吗？"), QStringLiteral("删除文字"), false}));
  EXPECT_EQ(ClearUnusedPhotosQuestion(),
            (Question{QStringLiteral("确定要清空所有未使用的照片吗?"), QStringLiteral("清空照片"), false}));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DecisionsTest, PhotoRemovalReturnsItsNoticesInOrder) {
  test::AlbumFixture album;
  AlbumSession& s = album.session;
  // Nothing unused: the note, nothing removed.
  PhotoRemoval none = RemoveAllUnusedPhotos(s);
  EXPECT_EQ(none.removed, 0);
  EXPECT_EQ(none.notices, (std::vector<Notice>{{QStringLiteral("只能清空还未使用过的照片"), kNoticeTitle}}));
  none = RemoveSelectedUnusedPhotos(s);
  EXPECT_EQ(none.notices, (std::vector<Notice>{{QStringLiteral("只能删除还未使用过的照片"), kNoticeTitle}}));

  // Two unused photos, one of which cannot be deleted (its name is a folder).
  for (const char* name : {"a.jpg", "b.jpg"}) {
    PoolPhoto photo;
    photo.path = album.writePhoto(QString::fromUtf8(name), QSize(8, 8));
    ASSERT_TRUE(AddPhotoToPool(s, photo));
  }
  // b.jpg becomes a non-empty folder, so deleting it fails.
  ASSERT_TRUE(QFile::remove(album.photoPath(QStringLiteral("b.jpg"))));
  ASSERT_TRUE(QDir().mkpath(album.photoPath(QStringLiteral("b.jpg")) + QStringLiteral("/held")));
  const PhotoRemoval some = RemoveAllUnusedPhotos(s);
  // a.jpg is removed; b.jpg's failure becomes an error notice naming its path.
  EXPECT_EQ(some.removed, 1);
  EXPECT_EQ(some.notices, (std::vector<Notice>{{QStringLiteral("删除照片失败：") +
                                                    album.photoPath(QStringLiteral("b.jpg")),
                                                QStringLiteral("错误")}}));
  // The photo that could not be deleted stays in the pool.
  EXPECT_EQ(s.pool.store.size(), 1u);
  EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace vtl::editor
