/*
 * Checks the tool panel's spread edits on a four-spread album with 500 by 400 pages that opens on
 * spread 2: swapping page sides, clearing one side, adding a text item and stepping between
 * spreads. Prompts go through a ScriptedPrompter, whose scripted answers drive the clear
 * confirmation. Saved reloads a spread from its page file into a copy of the session, so a test
 * can tell what was written to disk apart from what is only in memory.
 */
#include "editor/tool_panel.h"

#include "editor/frames.h"
#include "editor/page_file.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace vtl;
using namespace vtl::editor;

namespace {

class ToolPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(album.ok());
    platform::setPrompter(&prompter);
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  // The spread as its page file holds it now.
  canvas::LayeredImage Saved(int spread) {
    // A copy of the session is loaded, so the session under test keeps its own canvas.
    AlbumSession other = s;
    EXPECT_TRUE(LoadPageFile(other, s.pageFilePath(spread)));
    return other.canvas;
  }

  // Pages 500 wide put the right page's left edge at x = 500, which the swap and add tests rely
  // on.
  test::AlbumFixture album{{.pageWidth = 500, .pageHeight = 400, .spreads = 4, .currentSpread = 2}};
  AlbumSession& s = album.session;
  platform::ScriptedPrompter prompter;
};

}  // namespace

TEST_F(ToolPanelTest, SwappingMovesEveryFrameToTheOtherPageAndBack) {
  const QImage red = test::SolidImage(QSize(4, 4), Qt::red);
  const int left = test::AddTestFrame(s.canvas, QRect(10, 20, 100, 80), 0, QStringLiteral("a.jpg"), red);
  const int right = test::AddTestFrame(s.canvas, QRect(700, 30, 50, 60), 1);
  s.canvas.setLayerRect(ContentLayer(left), QRect(5, 15, 110, 90));  // a photo larger than its box
  const canvas::LayeredImage before = s.canvas;

  ASSERT_TRUE(SwapPageSides(s));
  EXPECT_EQ(ReadFrame(s.canvas, left).side(), 1);
  EXPECT_EQ(ReadFrame(s.canvas, right).side(), 0);
  for (int layer : FrameLayers(left)) {
    // Every layer of the frame moves by one page width, 500, not just its box.
    EXPECT_EQ(s.canvas.layerRect(layer), before.layerRect(layer).translated(500, 0)) << layer;
  }
  // The left box at x 10 moves to 510; the right box at 700 moves to 700 - 500 = 200.
  EXPECT_EQ(s.canvas.layerRect(BoxLayer(left)), QRect(510, 20, 100, 80));
  EXPECT_EQ(s.canvas.layerRect(BoxLayer(right)), QRect(200, 30, 50, 60));
  EXPECT_EQ(ReadFrame(s.canvas, left).photoReference(), QStringLiteral("FILE=a.jpg"));
  EXPECT_EQ(s.canvas.backgroundColorText(), before.backgroundColorText());

  // Saved: the page file holds the swapped spread.
  const canvas::LayeredImage saved = Saved(2);
  EXPECT_EQ(saved.layerRect(BoxLayer(left)), QRect(510, 20, 100, 80));
  EXPECT_EQ(ReadFrame(saved, left).side(), 1);

  // Swapping a second time gives back every layer's rect and name, checked from layer 1 on.
  ASSERT_TRUE(SwapPageSides(s));
  for (int i = 1; i < before.layerCount(); ++i) {
    EXPECT_EQ(s.canvas.layerRect(i), before.layerRect(i)) << i;
    EXPECT_EQ(s.canvas.layerName(i), before.layerName(i)) << i;
  }
}

TEST_F(ToolPanelTest, SwappingDoesNothingOnTheFlyleafSpread) {
  // Spread 1's page file is loaded into the session so that the flyleaf spread is the one being
  // edited.
  ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(1)));
  s.currentSpread = 1;
  test::AddTestFrame(s.canvas, QRect(600, 20, 100, 80), 1);
  // The page file's bytes are kept so the test can show that a refused swap writes nothing.
  const QByteArray file = album.folder.read(QStringLiteral("album/page/2.pag"));
  // The swap is refused, and the frame keeps its side and its box.
  EXPECT_FALSE(SwapPageSides(s));
  EXPECT_EQ(ReadFrame(s.canvas, 1).side(), 1);
  EXPECT_EQ(s.canvas.layerRect(BoxLayer(1)), QRect(600, 20, 100, 80));
  EXPECT_EQ(album.folder.read(QStringLiteral("album/page/2.pag")), file);
}

TEST_F(ToolPanelTest, ClearingTheRightPageKeepsTheLeftPagesFrames) {
  test::AddTestFrame(s.canvas, QRect(600, 20, 100, 80), 1, QStringLiteral("r1.jpg"));
  test::AddTestFrame(s.canvas, QRect(10, 20, 100, 80), 0, QStringLiteral("l1.jpg"));
  // A text frame with no photo on the right page, which is cleared along with the photo frames.
  test::AddTestFrame(s.canvas, QRect(700, 200, 100, 80), 1, QString(), {}, {}, kFrameKindText);
  test::AddTestFrame(s.canvas, QRect(200, 20, 100, 80), 0, QStringLiteral("l2.jpg"));
  test::AddTestFrame(s.canvas, QRect(800, 20, 100, 80), 1, QStringLiteral("r2.jpg"));
  // Each used file is wrapped in asterisks; the clear is expected to drop r1 and r2 from this
  // list.
  s.record.Pages[2].UsedFiles = QStringLiteral("*r1.jpg**l1.jpg**l2.jpg**r2.jpg*");
  s.selectedSide = 1;
  // Frame 4 is l2, the last left-side frame, so the selection has to follow it when frames are
  // renumbered.
  s.selectedFrame = 4;
  // One yes answer for the confirmation question.
  prompter.answerQuestions({true});

  ASSERT_TRUE(ClearPageSide(s));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("确定要清空当前选择的页面吗?"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("清空页面"));

  // The three right-side frames go, the text frame among them, and the two left ones are
  // renumbered 1 and 2 in their old order.
  ASSERT_EQ(FrameCount(s.canvas), 2);
  EXPECT_EQ(ReadFrame(s.canvas, 1).photoReference(), QStringLiteral("FILE=l1.jpg"));
  EXPECT_EQ(ReadFrame(s.canvas, 2).photoReference(), QStringLiteral("FILE=l2.jpg"));
  EXPECT_EQ(s.selectedFrame, 2);  // l2 moved down from 4
  EXPECT_EQ(s.record.Pages[2].UsedFiles, QStringLiteral("*l1.jpg**l2.jpg*"));
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral(",空白页面"));  // saved: the check ran
  // The page file on disk also holds only the two frames.
  EXPECT_EQ(FrameCount(Saved(2)), 2);
}

TEST_F(ToolPanelTest, ClearingAnsweredNoChangesNothing) {
  test::AddTestFrame(s.canvas, QRect(600, 20, 100, 80), 1, QStringLiteral("r1.jpg"));
  s.record.Pages[2].UsedFiles = QStringLiteral("*r1.jpg*");
  s.selectedSide = 1;
  // The page file's bytes are kept so the test can show that a No answer writes nothing.
  const QByteArray file = album.folder.read(QStringLiteral("album/page/3.pag"));
  prompter.answerQuestions({false});

  // Answering No returns false after the one question and changes neither the frames nor the used
  // files.
  EXPECT_FALSE(ClearPageSide(s));
  EXPECT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(FrameCount(s.canvas), 1);
  EXPECT_EQ(s.record.Pages[2].UsedFiles, QStringLiteral("*r1.jpg*"));
  EXPECT_EQ(album.folder.read(QStringLiteral("album/page/3.pag")), file);
}

TEST_F(ToolPanelTest, AddTextItemOnTheSelectedSide) {
  test::AddTestFrame(s.canvas, QRect(10, 20, 100, 80), 0, QStringLiteral("l1.jpg"));
  s.selectedSide = 1;
  // The new frame takes the next number after the one existing frame, 2, and becomes the selected
  // frame.
  ASSERT_EQ(AddTextItem(s), 2);
  EXPECT_EQ(s.selectedFrame, 2);
  EXPECT_EQ(FrameCount(s.canvas), 2);
  const FrameRecord record = ReadFrame(s.canvas, 2);
  EXPECT_EQ(record.kind(), kFrameKindText);
  EXPECT_EQ(record.side(), 1);
  EXPECT_EQ(record.text(kFrameText2), QString());
  EXPECT_EQ(record.photoReference(), QString());
  // The box covers the whole right page: from x 500, 500 wide and 400 high.
  EXPECT_EQ(s.canvas.layerRect(BoxLayer(2)), QRect(500, 0, 500, 400));
}

TEST_F(ToolPanelTest, AddTextItemRefusedOnTheFlyleafsLeftSide) {
  // Spread 1 is the flyleaf spread, whose left side takes no text item.
  s.currentSpread = 1;
  s.selectedSide = 0;
  // A result of 0 means refused: no layer is added and nothing is selected.
  EXPECT_EQ(AddTextItem(s), 0);
  EXPECT_EQ(s.canvas.layerCount(), 1);
  EXPECT_EQ(s.selectedFrame, 0);

  // The right side of the same spread is allowed, and its frame is numbered 1 with the full
  // right-page box.
  s.selectedSide = 1;
  EXPECT_EQ(AddTextItem(s), 1);
  EXPECT_EQ(s.canvas.layerRect(BoxLayer(1)), QRect(500, 0, 500, 400));
}

TEST_F(ToolPanelTest, PreviousAndNextSpreadStopAtTheEnds) {
  test::AddTestFrame(s.canvas, QRect(600, 20, 100, 80), 1);  // an edit on spread 2
  ASSERT_TRUE(EditNextSpread(s));
  EXPECT_EQ(s.currentSpread, 3);
  EXPECT_EQ(FrameCount(Saved(2)), 1);  // the spread left was saved
  EXPECT_FALSE(EditNextSpread(s));     // spread 3 is the last
  EXPECT_EQ(s.currentSpread, 3);

  // Going back from spread 3 reaches 2, 1 and 0 in turn.
  for (int expected : {2, 1, 0}) {
    ASSERT_TRUE(EditPreviousSpread(s));
    EXPECT_EQ(s.currentSpread, expected);
  }
  // Spread 0 has no frames in this fixture.
  EXPECT_EQ(FrameCount(s.canvas), 0);
  EXPECT_FALSE(EditPreviousSpread(s));
  EXPECT_EQ(s.currentSpread, 0);
}

TEST_F(ToolPanelTest, APageFileNameLeadingOutTheAlbumIsNotWritten) {
  // A page file name with a parent step written with a backslash.
  s.record.Pages[2].PageFile = QStringLiteral("..\\outside.pag");
  test::AddTestFrame(s.canvas, QRect(10, 20, 100, 80), 0);
  // The swap fails because the page file cannot be saved, and nothing is written one level above
  // the album folder.
  EXPECT_FALSE(SwapPageSides(s));
  EXPECT_FALSE(QFileInfo::exists(album.folder.path(QStringLiteral("outside.pag"))));
  // The user is told once, under the title 错误.
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
}
