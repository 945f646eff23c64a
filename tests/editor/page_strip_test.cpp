/*
 * Tests spread navigation and editing on an album session. SelectSpread saves the open spread to
 * its page file and loads the picked one; Addpage and Subpage apply their refusals in a fixed
 * order; CanMoveSpread and MoveSpread reorder page entries together with the thumbnail strip; the
 * add-pages dialog adds several spreads at once. Tests run on AlbumFixture folders on disk, with a
 * ScriptedPrompter installed so each message box is recorded and each question gets a scripted
 * answer. Assertions read back page files, record entries and the prompter's log.
 */
#include "editor/page_strip.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "platform/app_folders.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using platform::ScriptedPrompter;
using test::AddTestFrame;
using test::AlbumFixture;

// Installs the scripted prompter before each test and removes it afterwards, so no later test is
// left pointing at this fixture's destroyed prompter.
class PageStripTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setPrompter(&prompter); }
  void TearDown() override { platform::setPrompter(nullptr); }
  std::vector<ScriptedPrompter::Shown> shown() const { return prompter.shown(); }
  ScriptedPrompter prompter;
};

// Returns the page-file names in record order; comparing them before and after a call shows
// whether a refused operation left the spreads untouched.
QStringList pageFiles(const AlbumSession& s) {
  QStringList names;
  for (const auto& entry : s.record.Pages) names << entry.PageFile;
  return names;
}

// Returns -1 when the page file cannot be read, so an unreadable file is told apart from a spread
// with zero frames.
int framesInFile(const QString& path) {
  QByteArray stream;
  if (!album::ReadPageLayerStream(path, stream)) return -1;
  return FrameCount(*canvas::decodeLayerStream(stream));
}

TEST_F(PageStripTest, SelectSpreadSavesTheOpenSpreadAndLoadsThePickedOne) {
  AlbumFixture album({.spreads = 5, .currentSpread = 2});
  AlbumSession& s = album.session;
  AddTestFrame(s.canvas, QRect(10, 10, 100, 100), 0, "a.jpg");
  // Spread 3 is given a stale check result so the test can see that loading it recomputes the
  // value.
  s.record.Pages[3].CheckResult = QStringLiteral("stale");

  ASSERT_TRUE(SelectSpread(s, 3));
  EXPECT_EQ(s.currentSpread, 3);
  // Spread 2's page file on disk now holds the frame added above, which shows that leaving a
  // spread saves it.
  EXPECT_EQ(framesInFile(s.pageFilePath(2)), 1);
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral(",空白页面"));
  EXPECT_EQ(FrameCount(s.canvas), 0);
  EXPECT_EQ(s.record.Pages[3].CheckResult, QStringLiteral(",空白页面"));
  // Spread k holds pages 2k - 1 and 2k, so spread 3 shows pages 5 and 6.
  EXPECT_EQ(PageNumberCaption(s), QStringLiteral("页码：5 | 6"));
  // Only the current spread's thumbnail gets the highlight colour; every other one keeps the plain
  // colour.
  EXPECT_EQ(ThumbnailColour(s, 3), QStringLiteral("153,204,51"));
  for (int i : {0, 1, 2, 4}) EXPECT_EQ(ThumbnailColour(s, i), QStringLiteral("245,245,245"));

  // Back again: the frame comes back from its page file.
  ASSERT_TRUE(SelectSpread(s, 2));
  EXPECT_EQ(FrameCount(s.canvas), 1);
  // The whole round trip shows no message box.
  EXPECT_TRUE(shown().empty());
}

TEST_F(PageStripTest, SelectSpreadDoesNothingForTheOpenSpreadOrWithoutAnAlbum) {
  AlbumFixture album({.spreads = 4, .currentSpread = 2});
  AlbumSession& s = album.session;
  AddTestFrame(s.canvas, QRect(10, 10, 100, 100), 0);
  // Page files are numbered from 1, so 3.pag belongs to spread 2; its bytes must stay unchanged to
  // prove that a refused select saves nothing.
  const QByteArray before = album.folder.read("album/page/3.pag");
  EXPECT_FALSE(SelectSpread(s, 2));
  // With 4 spreads the valid indices are 0 to 3, so 4 is out of range.
  EXPECT_FALSE(SelectSpread(s, 4));
  EXPECT_FALSE(SelectSpread(s, -1));
  // An empty album name counts as having no album open.
  s.record.Name.clear();
  EXPECT_FALSE(SelectSpread(s, 1));
  EXPECT_EQ(s.currentSpread, 2);
  EXPECT_EQ(FrameCount(s.canvas), 1);
  EXPECT_EQ(album.folder.read("album/page/3.pag"), before);
}

TEST_F(PageStripTest, SelectSpreadKeepsTheOpenSpreadWhenItCannotBeSaved) {
  AlbumFixture album({.spreads = 4, .currentSpread = 2});
  AlbumSession& s = album.session;
  AddTestFrame(s.canvas, QRect(10, 10, 100, 100), 0);
  // Removing the page folder makes the save of the open spread fail.
  ASSERT_TRUE(QDir(s.pageFolder()).removeRecursively());
  // The save fails, so the selection is refused: the spread stays open with its frame and one
  // error box is shown.
  EXPECT_FALSE(SelectSpread(s, 3));
  EXPECT_EQ(s.currentSpread, 2);
  EXPECT_EQ(FrameCount(s.canvas), 1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].title, QStringLiteral("错误"));
}

struct AddCase {
  const char* name;
  int spreads, maxPage, current;
  const char* message;  // "" when a spread is added
  // -1 for a refused add; otherwise the index the new spread takes, which is always just after the
  // current one.
  int newIndex;
};

TEST_F(PageStripTest, AddpageChecksInOrder) {
  // Rows 1 and 3 fix the order of the checks: the maximum is tested before the cover rule, and the
  // cover (spread 0) cannot take a new spread after it.
  const AddCase cases[] = {
      {"maximum is tested first, even on the cover", 5, 5, 0, "相册页数已经达到最大数量", -1},
      {"maximum exceeded", 6, 5, 3, "相册页数已经达到最大数量", -1},
      {"nothing between cover and flyleaf", 5, 6, 0, "封面和扉页之间不能加页", -1},
      {"on the flyleaf the new spread is 2", 5, 6, 1, "", 2},
      {"after an inner spread", 5, 6, 3, "", 4},
      {"after the last", 5, 6, 4, "", 5},
  };
  for (const AddCase& c : cases) {
    // The prompter outlives the rows, so its log is cleared for each row.
    prompter.clear();
    AlbumFixture album({.spreads = c.spreads, .maxPage = c.maxPage, .currentSpread = c.current});
    AlbumSession& s = album.session;
    const QStringList before = pageFiles(s);
    const bool added = Addpage(s);
    EXPECT_EQ(added, c.newIndex >= 0) << c.name;
    if (c.newIndex < 0) {
      ASSERT_EQ(shown().size(), 1u) << c.name;
      EXPECT_EQ(shown()[0].text, QString::fromUtf8(c.message)) << c.name;
      EXPECT_EQ(shown()[0].title, QStringLiteral("提示")) << c.name;
      EXPECT_EQ(shown()[0].kind, ScriptedPrompter::Shown::Info) << c.name;
      EXPECT_EQ(pageFiles(s), before) << c.name;
      EXPECT_EQ(s.currentSpread, c.current) << c.name;
    } else {
      EXPECT_TRUE(shown().empty()) << c.name;
      EXPECT_EQ(s.currentSpread, c.newIndex) << c.name;
      EXPECT_EQ(s.record.PageCount, c.spreads + 1) << c.name;
      // The new file is named after the new count (6.pag when there were 5 spreads), wherever the
      // spread is inserted; the record separates folder and name with a backslash.
      EXPECT_EQ(s.record.Pages[c.newIndex].PageFile,
                QStringLiteral("page\\%1.pag").arg(c.spreads + 1))
          << c.name;
      // The thumbnail strip grows with the record and keeps one item per spread.
      EXPECT_EQ(s.strip.size(), size_t(c.spreads + 1)) << c.name;
    }
  }
}

TEST_F(PageStripTest, SubpageRefusesCoverFlyleafAndTheMinimum) {
  struct Case {
    int k, spreads, minPage;
    const char* message;
  };
  // Rows 3 and 4 show that the cover rule is tested before the minimum, and that removing at
  // exactly the minimum count is refused.
  const Case cases[] = {
      {0, 6, 3, "封底和封面不能删除"},
      {1, 6, 3, "扉页不能删除"},
      {0, 3, 3, "封底和封面不能删除"},  // cover first, even at the minimum
      {3, 4, 4, "相册页数已经达到最小数量，不能再删除页面"},
      {2, 4, 5, "相册页数已经达到最小数量，不能再删除页面"},
  };
  for (const Case& c : cases) {
    prompter.clear();
    AlbumFixture album({.spreads = c.spreads, .minPage = c.minPage, .currentSpread = c.k});
    AlbumSession& s = album.session;
    EXPECT_FALSE(Subpage(s, c.k));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(s.record.PageCount, c.spreads);
  }
}

TEST_F(PageStripTest, SubpageAsksAboutTheTwoPagesOfTheSpread) {
  AlbumFixture album({.spreads = 6, .minPage = 3, .currentSpread = 3});
  AlbumSession& s = album.session;
  // Answers are used in order: the first Subpage call gets No, the second gets Yes.
  prompter.answerQuestions({false, true});
  EXPECT_FALSE(Subpage(s, 3));
  EXPECT_EQ(s.record.PageCount, 6);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].kind, ScriptedPrompter::Shown::Question);
  // The question names both pages of spread 3, 5 and 6, since spread k holds pages 2k - 1 and 2k.
  EXPECT_EQ(shown()[0].text, QStringLiteral("确定要删除页面 5 和 6 吗?"));
  EXPECT_EQ(shown()[0].title, QStringLiteral("提示"));

  EXPECT_TRUE(Subpage(s, 3));
  EXPECT_EQ(s.record.PageCount, 5);
  // 4.pag, the removed spread's file, is deleted from disk.
  EXPECT_FALSE(QFileInfo::exists(s.pageFolder() + "/4.pag"));
  EXPECT_EQ(s.currentSpread, 3);
  // The current index stays 3 and now holds the entry that used to follow, whose file is still
  // 5.pag; files are not renumbered.
  EXPECT_EQ(s.record.Pages[3].PageFile, QStringLiteral("page\\5.pag"));
}

TEST_F(PageStripTest, DeletingTheLastSpreadSelectsTheOneBefore) {
  AlbumFixture album({.spreads = 5, .minPage = 3, .currentSpread = 4});
  AlbumSession& s = album.session;
  prompter.answerQuestions({true});
  ASSERT_TRUE(Subpage(s, 4));
  EXPECT_EQ(s.currentSpread, 3);
  EXPECT_EQ(PageNumberCaption(s), QStringLiteral("页码：5 | 6"));
  // The thumbnail strip shrinks with the record.
  EXPECT_EQ(s.strip.size(), 4u);
}

TEST(MoveSpread, RuleForMovesAndTheInsertionMarker) {
  // from, to, allowed (6 spreads)
  const std::tuple<int, int, bool> cases[] = {
      {3, 5, true},  {5, 2, true},  {2, 6, true},  // to 6: after the last
      {3, 3, false}, {3, 4, false},                // before or just after itself
      {3, 1, false}, {3, 0, false},                // before or between cover and flyleaf
      {0, 3, false}, {1, 4, false},                // the cover and the flyleaf stay
      {3, 7, false}, {6, 2, false},                // out of range
  };
  // The target is an insertion position among the 6 spreads: 6 means after the last; a target
  // equal to from or from + 1 would not move anything; targets 0 and 1 and sources 0 and 1 are
  // refused, keeping the cover and flyleaf in place.
  for (const auto& [from, to, allowed] : cases) {
    EXPECT_EQ(CanMoveSpread(from, to, 6), allowed) << from << "->" << to;
  }
}

TEST(MoveSpread, EntriesAndTheCurrentSpreadFollow) {
  struct Case {
    int from, to, current;
    const char* order;  // page-file numbers after the move
    int expectedCurrent;
  };
  // Removing the entry first shifts later ones down, so when s < t it lands at t - 1 (2 to 5 puts
  // file 3 at index 4); when t < s it lands at t itself.
  const Case cases[] = {
      {2, 5, 2, "1 2 4 5 3 6 7", 4},  // s < t: the moved one was current
      {2, 5, 3, "1 2 4 5 3 6 7", 2},  // between s and t: down by one
      {2, 5, 5, "1 2 4 5 3 6 7", 5},  // at t: stays
      {2, 5, 1, "1 2 4 5 3 6 7", 1},
      {5, 2, 5, "1 2 6 3 4 5 7", 2},  // t < s: the moved one was current
      {5, 2, 2, "1 2 6 3 4 5 7", 3},  // from t up to s - 1: up by one
      {5, 2, 4, "1 2 6 3 4 5 7", 5},
      {5, 2, 6, "1 2 6 3 4 5 7", 6},
      {3, 7, 6, "1 2 3 5 6 7 4", 5},  // to the end
  };
  for (const Case& c : cases) {
    AlbumFixture album({.spreads = 7, .currentSpread = c.current});
    AlbumSession& s = album.session;
    // Each preview holds the 1-based file number of its entry, so the strip order can be compared
    // with the record order.
    for (int i = 0; i < 7; ++i) s.strip[i].preview = QByteArray::number(i + 1);
    int saves = 0;
    // The save callback counts its calls and always reports success; each accepted move must save
    // exactly once.
    ASSERT_TRUE(MoveSpread(s, c.from, c.to, [&saves](AlbumSession&) { return ++saves > 0; }));
    QStringList order, previews;
    // mid(5) drops the folder prefix and section drops the extension, so "page\3.pag" becomes "3".
    for (const auto& entry : s.record.Pages) order << entry.PageFile.mid(5).section('.', 0, 0);
    for (const auto& item : s.strip) previews << QString::fromLatin1(item.preview);
    EXPECT_EQ(order.join(' '), QString::fromLatin1(c.order)) << c.from << "->" << c.to;
    EXPECT_EQ(previews, order) << "the thumbnails move with their entries";
    EXPECT_EQ(s.currentSpread, c.expectedCurrent) << c.from << "->" << c.to << " @" << c.current;
    EXPECT_EQ(saves, 1);
  }
}

TEST(MoveSpread, RefusedMovesChangeNothing) {
  AlbumFixture album({.spreads = 6, .currentSpread = 3});
  AlbumSession& s = album.session;
  const auto pages = s.record.Pages;
  int saves = 0;
  // These cover a target just after itself, the same place, between cover and flyleaf, moving the
  // cover and moving the flyleaf.
  for (const auto& [from, to] : {std::pair{3, 4}, {3, 3}, {4, 1}, {0, 4}, {1, 3}}) {
    EXPECT_FALSE(MoveSpread(s, from, to, [&saves](AlbumSession&) { return ++saves > 0; }));
  }
  EXPECT_EQ(s.record.Pages, pages);
  EXPECT_EQ(s.currentSpread, 3);
  // Refused moves never call the save callback.
  EXPECT_EQ(saves, 0);
}

// Redirects XDG_CONFIG_HOME to a test folder, so the "don't show again" setting is written there,
// and restores the previous value afterwards; the base prompter is installed first and removed
// last.
class AddPagesTest : public PageStripTest {
 protected:
  void SetUp() override {
    PageStripTest::SetUp();
    previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", previousConfig);
    PageStripTest::TearDown();
  }
  test::TestFolder config;
  QByteArray previousConfig;
};

TEST_F(AddPagesTest, DialogListsPageCountsFromTwo) {
  AlbumFixture album({.spreads = 5, .maxPage = 14});
  const AddPagesDialog dialog = MakeAddPagesDialog(album.session);
  EXPECT_EQ(dialog.title, QStringLiteral("新增页面"));
  EXPECT_EQ(dialog.text, QStringLiteral("您的相册还可以再添加页数，是否要继续加页"));
  // Choices start at 2 pages, and the first one is preselected.
  EXPECT_EQ(dialog.pageCounts, QList<int>({2, 3, 4}));
  EXPECT_EQ(dialog.selected, 0);

  AlbumFixture full({.spreads = 5, .maxPage = 11});
  // When no more pages fit, the list of choices is empty.
  EXPECT_TRUE(MakeAddPagesDialog(full.session).pageCounts.isEmpty());
}

TEST_F(AddPagesTest, OneSpreadPerTwoPages) {
  const std::pair<int, int> cases[] = {{2, 1}, {3, 2}, {4, 2}, {5, 3}, {0, 0}};
  // A spread holds two pages, so pages / 2 is rounded up: 5 pages need 3 spreads and 0 pages need
  // none.
  for (const auto& [pages, spreads] : cases) EXPECT_EQ(SpreadsForPages(pages), spreads) << pages;
}

TEST_F(AddPagesTest, ConfirmingAddsSpreadsAfterTheOpenOneUpToTheMaximum) {
  AlbumFixture album({.spreads = 4, .maxPage = 20, .currentSpread = 2});
  AlbumSession& s = album.session;
  AddPagesDialog dialog = MakeAddPagesDialog(s);
  // 5 pages need 3 spreads, which go in after the open spread 2, at 3 to 5, with new files 5 to 7;
  // the old 4.pag moves to the end.
  dialog.selected = dialog.pageCounts.indexOf(5);
  EXPECT_EQ(ConfirmAddPages(s, dialog), 3);
  EXPECT_EQ(pageFiles(s), QStringList({"page\\1.pag", "page\\2.pag", "page\\3.pag", "page\\5.pag",
                                       "page\\6.pag", "page\\7.pag", "page\\4.pag"}));
  // The last spread added becomes the current one.
  EXPECT_EQ(s.currentSpread, 5);
  EXPECT_FALSE(AddPagesPromptHidden());

  AlbumFixture nearFull({.spreads = 4, .maxPage = 5, .currentSpread = 2});
  // The same dialog is reused, still asking for 5 pages (3 spreads), but only 1 fits under a
  // maximum of 5.
  dialog.dontShowAgain = true;
  EXPECT_EQ(ConfirmAddPages(nearFull.session, dialog), 1);
  EXPECT_EQ(nearFull.session.record.PageCount, 5);
  EXPECT_TRUE(AddPagesPromptHidden());
  // Ticking the option writes the setting to an ini file under the redirected config folder.
  EXPECT_TRUE(QFileInfo::exists(config.path("Folimora/Folimora.ini")));
  EXPECT_TRUE(shown().empty());
}

// Confirming applies the same cover rule as Addpage: nothing is added and the same message is
// shown.
TEST_F(AddPagesTest, ConfirmingOnTheCoverAddsNothing) {
  AlbumFixture album({.spreads = 4, .maxPage = 20, .currentSpread = 0});
  AddPagesDialog dialog = MakeAddPagesDialog(album.session);
  EXPECT_EQ(ConfirmAddPages(album.session, dialog), 0);
  EXPECT_EQ(album.session.record.PageCount, 4);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, QStringLiteral("封面和扉页之间不能加页"));
}

}  // namespace
}  // namespace vtl::editor

namespace vtl::editor {

TEST(PageStripDamaged, ADamagedPageFileIsKeptAsideBeforeItsSpreadIsSavedBlank) {
  AlbumFixture album({.spreads = 4, .currentSpread = 0});
  ASSERT_TRUE(album.ok());
  // This test has no fixture class, so it installs its own prompter and removes it at the end.
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  AlbumSession& s = album.session;
  const QString path = s.pageFilePath(2);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("ALB garbage that is no page");
  file.close();

  EXPECT_TRUE(SelectSpread(s, 2));  // shown blank: the file could not be read
  EXPECT_EQ(s.currentSpread, 2);
  EXPECT_TRUE(SelectSpread(s, 3));  // leaving saves spread 2
  // Before the spread is saved blank, the unreadable bytes are copied beside the page file with
  // ".damaged" appended to its name.
  QFile kept(path + QStringLiteral(".damaged"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("ALB garbage that is no page"));
  // Zero frames, as opposed to -1, shows that the new file can be read.
  EXPECT_EQ(framesInFile(path), 0);  // a sound blank spread now stands in its place
  platform::setPrompter(nullptr);
}

}  // namespace vtl::editor
