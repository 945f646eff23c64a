// The tool panel on the real widget: its buttons, captions and what each does
// to the album, the three options, the whole-album fill in the progress
// window, and "下一步，预览相册" saving before it asks for the preview.
#include "editor/ui/tool_panel_view.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/frames.h"
#include "editor/ui/album_check_window.h"
#include "platform/write_faults.h"
#include "tools_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QUndoView>

#include <gtest/gtest.h>

namespace vtl::editor::ui {
namespace {

class ToolPanelViewTest : public ToolsWindowTest {
 protected:
  void click(int index) {
    QPushButton* button = panel->toolButton(index);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled()) << index;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
  }
  void openSpread(int k) {
    ASSERT_TRUE(facade.selectSpread(k));
    ASSERT_TRUE(waitIdle());
  }
  std::vector<int> sides() const {
    std::vector<int> out;
    for (int n = 1; n <= FrameCount(album.session.canvas); ++n)
      out.push_back(ReadFrame(album.session.canvas, n).side());
    return out;
  }
  // On the box's indicator: a check box takes clicks on its indicator and caption only.
  static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
  void SetUp() override {
    ToolsWindowTest::SetUp();
    panel = std::make_unique<ToolPanelView>(facade, runner);
    panel->show();
  }
  void TearDown() override {
    panel.reset();
    platform::clearWriteFaults();
    ToolsWindowTest::TearDown();
  }
  std::unique_ptr<ToolPanelView> panel;
};

TEST_F(ToolPanelViewTest, ButtonsOptionsAndLabelsCarryTheirTexts) {
  const struct {
    int index;
    const char* caption;
  } buttons[] = {{0, "自动填充当前页面"}, {1, "适合操作区域视图"}, {2, "放大操作区域视图"},
                 {3, "添加文字"},         {4, "清空选中页面"},     {6, "交换左右页面"},
                 {7, "自动填充整本相册"}, {8, "编辑前面一页"},     {9, "编辑后面一页"}};
  for (const auto& b : buttons) {
    ASSERT_TRUE(panel->toolButton(b.index)) << b.index;
    EXPECT_EQ(panel->toolButton(b.index)->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(panel->toolButton(b.index)->objectName(), QStringLiteral("ToolButton%1").arg(b.index));
  }
  EXPECT_FALSE(panel->toolButton(5));
  EXPECT_EQ(panel->colourOption()->text(), QStringLiteral("自动优化色彩"));
  EXPECT_EQ(panel->colourOption()->toolTip(),
            QStringLiteral("自动对照片进行色彩优化（该选项只对设定之后拖入的照片有效）"));
  EXPECT_EQ(panel->skinOption()->text(), QStringLiteral("自动优化肤色"));
  EXPECT_EQ(panel->skinOption()->toolTip(),
            QStringLiteral("自动对照片进行肤色优化（该选项只对设定之后拖入的照片有效）"));
  EXPECT_EQ(panel->hideUsedOption()->text(), QStringLiteral("隐藏已经使用的照片"));
  EXPECT_EQ(panel->nextButton()->text(), QStringLiteral("下一步，预览相册"));
  EXPECT_EQ(panel->albumName()->text(), QStringLiteral("测试相册"));
  EXPECT_EQ(panel->pageCount()->text(), QStringLiteral("共 7 页，正在编辑第 1 / 4 个跨页"));
  EXPECT_EQ(panel->pictureCount()->text(), QStringLiteral("已用照片：0 张，总计：3 张"));
  EXPECT_EQ(panel->history()->stack(), facade.undoStack());
}

TEST_F(ToolPanelViewTest, EachButtonChangesTheAlbumThroughTheFacade) {
  QSignalSpy fit(panel.get(), &ToolPanelView::fitViewRequested);
  QSignalSpy zoom(panel.get(), &ToolPanelView::zoomInRequested);
  AlbumSession& s = album.session;

  // The cover: no previous spread; the next buttons walk on and stop at the end.
  EXPECT_FALSE(panel->toolButton(ToolPanelView::PreviousSpread)->isEnabled());
  click(ToolPanelView::NextSpread);
  click(ToolPanelView::NextSpread);
  EXPECT_EQ(s.currentSpread, 2);
  click(ToolPanelView::NextSpread);
  EXPECT_FALSE(panel->toolButton(ToolPanelView::NextSpread)->isEnabled());
  click(ToolPanelView::PreviousSpread);
  EXPECT_EQ(s.currentSpread, 2);
  EXPECT_EQ(panel->pageCount()->text(), QStringLiteral("共 7 页，正在编辑第 3 / 4 个跨页"));

  // Spread 2 holds two empty frames on its left page: filled from the pool.
  click(ToolPanelView::FillPage);
  EXPECT_EQ(UsedPhotoCount(s.pool), 2);
  EXPECT_EQ(panel->pictureCount()->text(), QStringLiteral("已用照片：2 张，总计：3 张"));
  EXPECT_EQ(facade.undoStack()->count(), 1);

  click(ToolPanelView::SwapPages);
  EXPECT_EQ(sides(), std::vector<int>({1, 1}));
  EXPECT_FALSE(facade.isModified());  // written at once

  // Clearing the selected (left) page asks first; the frames are on the right.
  prompter.answerQuestions({true});
  click(ToolPanelView::SwapPages);
  EXPECT_EQ(sides(), std::vector<int>({0, 0}));
  click(ToolPanelView::ClearPage);
  EXPECT_EQ(prompter.shown().back().text, QStringLiteral("确定要清空当前选择的页面吗?"));
  EXPECT_EQ(FrameCount(s.canvas), 0);
  EXPECT_EQ(UsedPhotoCount(s.pool), 0);
  // No: nothing changes.
  click(ToolPanelView::AddText);
  ASSERT_EQ(FrameCount(s.canvas), 1);
  EXPECT_EQ(ReadFrame(s.canvas, 1).kind(), kFrameKindText);
  prompter.answerQuestions({false});
  click(ToolPanelView::ClearPage);
  EXPECT_EQ(FrameCount(s.canvas), 1);

  // The view's zoom is the canvas's: the panel only asks for it.
  click(ToolPanelView::FitView);
  click(ToolPanelView::ZoomInView);
  EXPECT_EQ(fit.count(), 1);
  EXPECT_EQ(zoom.count(), 1);
  // Undo follows in the history list.
  EXPECT_GE(panel->history()->model()->rowCount(), 2);
}

TEST_F(ToolPanelViewTest, TheOptionsChangeTheSessionAndHidingUsedPhotosRenewsThePool) {
  AlbumSession& s = album.session;
  openSpread(2);
  click(ToolPanelView::FillPage);
  ASSERT_EQ(s.pool.visible.size(), 3u);

  tick(panel->colourOption());
  EXPECT_TRUE(s.options.autoColour);
  // The keyboard works as well.
  panel->skinOption()->setFocus();
  QTest::keyClick(panel->skinOption(), Qt::Key_Space);
  EXPECT_TRUE(s.options.autoSkin);
  tick(panel->hideUsedOption());
  EXPECT_TRUE(s.options.hideUsedPhotos);
  EXPECT_EQ(s.pool.visible.size(), 1u);
  tick(panel->hideUsedOption());
  EXPECT_FALSE(s.options.hideUsedPhotos);
  EXPECT_EQ(s.pool.visible.size(), 3u);
  EXPECT_TRUE(s.options.autoColour);
}

TEST_F(ToolPanelViewTest, FillingTheWholeAlbumRunsInTheProgressWindow) {
  bool sawWindow = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() &&
        QApplication::activeModalWidget()->objectName() == QStringLiteral("frmprograss")) {
      sawWindow = true;
    }
  });
  watch.start(5);
  // The click returns once the job has ended and its window closed.
  click(ToolPanelView::FillAlbum);
  watch.stop();
  EXPECT_TRUE(sawWindow);
  EXPECT_FALSE(QApplication::activeModalWidget());
  const AlbumSession& s = album.session;
  // Spreads 2 and 3 had two empty frames each; the pool had three photos.
  EXPECT_EQ(UsedPhotoCount(s.pool), 3);
  EXPECT_EQ(panel->pictureCount()->text(), QStringLiteral("已用照片：3 张，总计：3 张"));
  EXPECT_EQ(s.currentSpread, 0);
  // The job wrote the album file: the spreads' photo lists are in it.
  QByteArray bytes;
  QString xml;
  ASSERT_TRUE(album::ReadAlbumPart(s.albumFilePath(), QStringLiteral("XML"), bytes, xml));
  album::AlbumRecord written;
  ASSERT_TRUE(album::ReadAlbumInfo(xml, written));
  EXPECT_EQ(written.Pages[2].UsedFiles.count(QLatin1Char('*')), 4);
  EXPECT_EQ(written.Pages[3].UsedFiles.count(QLatin1Char('*')), 2);
  EXPECT_TRUE(panel->isEnabled());
}

TEST_F(ToolPanelViewTest, NextSavesTheSpreadAndTheAlbumThenAsksForThePreview) {
  AlbumSession& s = album.session;
  openSpread(2);
  click(ToolPanelView::AddText);
  ASSERT_TRUE(facade.isModified());
  QSignalSpy preview(panel.get(), &ToolPanelView::previewRequested);

  // A save that fails leads nowhere.
  platform::injectWriteFault(platform::WriteStep::Create, 1);
  QTest::mouseClick(panel->nextButton(), Qt::LeftButton);
  ASSERT_TRUE(waitIdle());
  QTest::qWait(50);
  EXPECT_EQ(preview.count(), 0);
  EXPECT_TRUE(facade.isModified());
  platform::clearWriteFaults();
  prompter.clear();

  panel->nextButton()->setFocus();
  QTest::keyClick(panel->nextButton(), Qt::Key_Space);
  ASSERT_TRUE(preview.wait(10000));
  EXPECT_FALSE(facade.isModified());
  QByteArray bytes;
  QString xml;
  ASSERT_TRUE(album::ReadAlbumPart(s.albumFilePath(), QStringLiteral("XML"), bytes, xml));
  album::AlbumRecord written;
  ASSERT_TRUE(album::ReadAlbumInfo(xml, written));
  EXPECT_EQ(written.Pages[2].CheckResult, s.record.Pages[2].CheckResult);
  EXPECT_EQ(preview.count(), 1);
}

TEST_F(ToolPanelViewTest, TheCheckButtonOpensTheCheckWindow) {
  QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
  ASSERT_TRUE(panel->checkWindow());
  EXPECT_TRUE(panel->checkWindow()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->checkWindow()->hasResult(); }, 10000));
  // The blank cover, the blank flyleaf and the two spreads with empty frames.
  EXPECT_EQ(panel->checkWindow()->list()->topLevelItemCount(), 4);
}

}  // namespace
}  // namespace vtl::editor::ui
