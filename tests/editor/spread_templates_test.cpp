// Spreads added with "自动选择模版填充页面": the album's own template pairs,
// taken in turn from where the spreads are added, laid out and named in the
// album file; blank spreads without the option.
#include "editor/spread_templates.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/page_strip.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vtl::editor {

// Lets gtest print a pair as "left | right" in failure messages. It lives in the pair's own
// namespace so argument-dependent lookup finds it.
void PrintTo(const SpreadTemplatePair& pair, std::ostream* out) {
  *out << pair.left.toStdString() << " | " << pair.right.toStdString();
}

namespace {

using Pair = SpreadTemplatePair;

// The record has one spread per pair, in order, and PageCount is set to match.
album::AlbumRecord recordOf(const std::vector<Pair>& spreads) {
  album::AlbumRecord record;
  for (const Pair& pair : spreads) {
    album::SpreadEntry entry;
    entry.TemplateLeft = pair.left;
    entry.TemplateRight = pair.right;
    record.Pages.push_back(entry);
  }
  record.PageCount = static_cast<int>(record.Pages.size());
  return record;
}

// Expects spreads 0 and 1 (cover and flyleaf) to be skipped, along with pairs where both names are
// empty and repeated pairs. The expected set keeps the order of first appearance, keeps {"c", ""}
// because one side is named, and counts {"b", "a"} as distinct from {"a", "b"}.
TEST(SpreadTemplates, TheSetIsTheInnerSpreadsPairsOnceEach) {
  const album::AlbumRecord record = recordOf({{"cover", "front"}, {"", "fly"}, {"a", "b"},
                                              {"c", ""}, {"a", "b"}, {"", ""}, {"b", "a"}});
  EXPECT_EQ(InnerTemplatePairs(record), (std::vector<Pair>{{"a", "b"}, {"c", ""}, {"b", "a"}}));
  EXPECT_TRUE(InnerTemplatePairs(recordOf({{"cover", "front"}, {"", "fly"}})).empty());
}

// The expected rule is that the n-th spread added after spread `after` takes the set entry after
// the pair at or nearest before `after`, counting on by n and wrapping round. For example, {3, 7}:
// spread 3 is {c, d}, set index 1, and (1 + 1 + 7) mod 3 = 0 gives {a, b}. After the flyleaf there
// is no pair before, so counting starts at index 0.
TEST(SpreadTemplates, AddedSpreadsTakeTheSetInTurnFromThePairBeforeThem) {
  const album::AlbumRecord record =
      recordOf({{"cover", "front"}, {"", "fly"}, {"a", "b"}, {"c", "d"}, {"e", "f"}, {"", ""}});
  const std::vector<Pair> set = InnerTemplatePairs(record);
  struct Case {
    int after, n;
    Pair expected;
  };
  const Case cases[] = {
      {1, 0, {"a", "b"}},  // after the flyleaf: the first pair
      {1, 1, {"c", "d"}},
      {2, 0, {"c", "d"}},
      {4, 0, {"a", "b"}},  // after the last pair: round again
      {4, 2, {"e", "f"}},
      {5, 0, {"a", "b"}},  // a blank spread: from the nearest pair before it
      {3, 7, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PairForAddedSpread(record, set, c.after, c.n), c.expected) << c.after << "/" << c.n;
  }
  // An empty set yields an empty pair for any position.
  EXPECT_EQ(PairForAddedSpread(record, {}, 2, 0), Pair());
}

class AddedSpreadTemplatesTest : public ::testing::Test {
 protected:
  // Points the app folder at a temporary one and writes templates T1, T2 and T3 with one, two and
  // three frames. It names spreads 2 and 3 so the album's set is {T1 | T2, T3 | T1}, then opens
  // the album through the facade with spread 3 selected, so added spreads go after it.
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    platform::setAppFolder(app.path());
    ASSERT_TRUE(platform::ensureAppFolderLayout());
    AlbumSession& s = album.session;
    ASSERT_TRUE(album.ok());
    // Templates of one, two and three photo frames.
    const QSize page(s.pageWidth(), s.pageHeight());
    const QList<QRect> boxes = {QRect(20, 20, 100, 80), QRect(150, 20, 100, 80),
                                QRect(280, 20, 100, 80)};
    for (int frames = 1; frames <= 3; ++frames) {
      const QString path = platform::appPath(QStringLiteral("data\\template\\T%1.tpt").arg(frames));
      // boxes.mid(0, frames) takes the first one, two or three boxes.
      ASSERT_TRUE(test::WriteTestTemplate(path, page, boxes.mid(0, frames)));
    }
    s.record.Pages[2].TemplateLeft = QStringLiteral("T1");
    s.record.Pages[2].TemplateRight = QStringLiteral("T2");
    s.record.Pages[3].TemplateLeft = QStringLiteral("T3");
    s.record.Pages[3].TemplateRight = QStringLiteral("T1");
    // openAlbum reads the album file, so the names set in memory must be saved first.
    ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
    ASSERT_TRUE(facade.selectSpread(3));
  }
  // Clears the prompter and app folder so later tests do not use this test's temporary folder.
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // Frames of each side of spread i as its page file holds it.
  std::pair<int, int> framesOnDisk(int i) const {
    // Reads the layer stream straight from the page file rather than the canvas, so it counts what
    // was saved. It returns {-1, -1} if the file cannot be read or decoded.
    QByteArray stream;
    if (!album::ReadPageLayerStream(album.session.pageFilePath(i), stream)) return {-1, -1};
    const auto image = canvas::decodeLayerStream(stream);
    if (!image) return {-1, -1};
    std::pair<int, int> sides{0, 0};
    for (int n = 1; n <= FrameCount(*image); ++n) {
      (ReadFrame(*image, n).number(kFrameSide) == 0 ? sides.first : sides.second) += 1;
    }
    return sides;
  }
  Pair pairOf(int i) const {
    const album::SpreadEntry& entry = album.session.record.Pages[i];
    return {entry.TemplateLeft, entry.TemplateRight};
  }

  // Members are built in declaration order: the fixture's album comes before the facade built on
  // album.session.
  test::TestFolder app;
  test::AlbumFixture album{{.spreads = 5, .maxPage = 20, .minPage = 3}};
  platform::ScriptedPrompter prompter;
  EditorFacade facade{album.session};
};

// Adding three spreads at once should emit spreadsInserted once and operationFinished once, with a
// second argument of true.
TEST_F(AddedSpreadTemplatesTest, TickedTheNewSpreadsCarryTheAlbumsTemplatesInOneOperation) {
  QSignalSpy inserted(&facade, &EditorFacade::spreadsInserted);
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  ASSERT_TRUE(facade.addSpreads(3, true));
  EXPECT_EQ(inserted.count(), 1);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(finished[0][1].toBool());

  // After spread 3 (T3 | T1) the set goes on with T1 | T2, then round again.
  const std::pair<int, int> expectedFrames[] = {{1, 2}, {3, 1}, {1, 2}};
  const Pair expectedPairs[] = {{"T1", "T2"}, {"T3", "T1"}, {"T1", "T2"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pairOf(4 + k), expectedPairs[k]) << k;
    EXPECT_EQ(framesOnDisk(4 + k), expectedFrames[k]) << k;
  }
  // What the album file lists is what was laid out.
  AlbumSession reread;
  EditorFacade other(reread);
  ASSERT_TRUE(other.openAlbum(album.session.albumFilePath()));
  ASSERT_EQ(reread.record.PageCount, 8);
  EXPECT_EQ(reread.record.Pages[5].TemplateLeft, QStringLiteral("T3"));
  EXPECT_EQ(reread.record.Pages[5].TemplateRight, QStringLiteral("T1"));
  // No prompt should have been shown during the whole operation.
  EXPECT_TRUE(prompter.texts().isEmpty());
}

// Unticked, the two new spreads after spread 3 are blank on disk and carry no template names.
TEST_F(AddedSpreadTemplatesTest, UntickedOrWithoutASetTheNewSpreadsAreBlank) {
  ASSERT_TRUE(facade.addSpreads(2, false));
  for (int i : {4, 5}) {
    EXPECT_EQ(framesOnDisk(i), std::make_pair(0, 0)) << i;
    EXPECT_EQ(pairOf(i), Pair()) << i;
  }
  // A template file gone: its page stays blank and is not named.
  ASSERT_TRUE(QFile::remove(platform::appPath(QStringLiteral("data\\template\\T2.tpt"))));
  ASSERT_TRUE(facade.selectSpread(3));
  ASSERT_TRUE(facade.addSpreads(1, true));
  EXPECT_EQ(framesOnDisk(4), std::make_pair(1, 0));
  EXPECT_EQ(pairOf(4), Pair({"T1", ""}));
}

// One spread is added per call, after the one selected. The autoTemplates option alone decides
// whether it is laid out from the set (T1 | T2: one and two frames) or left blank.
TEST_F(AddedSpreadTemplatesTest, TheDialogsOptionDecides) {
  AddPagesDialog dialog = MakeAddPagesDialog(album.session);
  dialog.selected = dialog.pageCounts.indexOf(2);
  dialog.autoTemplates = true;
  ASSERT_EQ(ConfirmAddPages(album.session, dialog), 1);
  EXPECT_EQ(framesOnDisk(4), std::make_pair(1, 2));
  dialog.autoTemplates = false;
  ASSERT_EQ(ConfirmAddPages(album.session, dialog), 1);
  EXPECT_EQ(framesOnDisk(5), std::make_pair(0, 0));
}

}  // namespace
}  // namespace vtl::editor
