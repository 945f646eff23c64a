// The page strip: opening a spread by a click (the spread left is saved),
// the check colours, adding through the add-pages dialog and its setting,
// deleting with its questions, moving with real mouse drags and the
// insertion marker, and the previews following the spreads.
#include "editor/ui/page_strip_view.h"

#include "editor/frames.h"
#include "editor/models/page_strip_model.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/ui/add_pages_dialog.h"
#include "editor_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace vtl::editor::ui {
namespace {

class PageStripViewTest : public test::EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    strip = std::make_unique<PageStripView>(facade, model);
    show(*strip, QSize(1400, 260));
    ASSERT_TRUE(QTest::qWaitFor([this] { return allPicturesShown(); }, 10000));
  }
  void TearDown() override {
    strip.reset();
    EditorWindowTest::TearDown();
  }

  bool allPicturesShown() const {
    for (int row = 0; row < model.rowCount(); ++row) {
      if (strip->pictureOf(row).isNull()) return false;
    }
    return !strip->isDecoding();
  }
  QPoint centreOf(int row) const { return strip->view()->visualRect(model.index(row)).center(); }
  void click(int row) {
    QTest::mouseClick(strip->view()->viewport(), Qt::LeftButton, {}, centreOf(row));
    ASSERT_TRUE(idle());
  }
  // A press on `from`, moves in steps to `to` (viewport points), the release there.
  void drag(QPoint from, QPoint to, const std::function<void()>& beforeRelease = {}) {
    QWidget* viewport = strip->view()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 8,
                       viewport->mapToGlobal(from + (to - from) * step / 8), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    if (beforeRelease) beforeRelease();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    ASSERT_TRUE(idle());
  }
  // The left edge of spread `row`: the gap before it.
  QPoint gapBefore(int row) const {
    const QRect r = strip->view()->visualRect(model.index(row));
    return {r.left() + 3, r.center().y()};
  }
  QStringList pageFiles() const {
    QStringList files;
    for (const auto& entry : album.session.record.Pages) files << entry.PageFile;
    return files;
  }
  QColor cellColour(int row) const {
    const QRect r = strip->view()->visualRect(model.index(row));
    return colourAt(strip->view()->viewport(), r.topLeft() + QPoint(4, 4));
  }

  PageStripModel model{facade};
  std::unique_ptr<PageStripView> strip;
};

TEST_F(PageStripViewTest, AClickSavesTheSpreadLeftOpensThePickedOneAndRecolours) {
  click(2);
  ASSERT_EQ(album.session.currentSpread, 2);
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("photo1.jpg")));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(facade.isModified());
  const QImage blankPreview = strip->pictureOf(2);

  click(3);
  EXPECT_EQ(album.session.currentSpread, 3);
  EXPECT_FALSE(facade.isModified());
  // Spread 2's page file holds the template's two frames now.
  AlbumSession reread = album.session;
  ASSERT_TRUE(LoadPageFile(reread, album.session.pageFilePath(2)));
  EXPECT_EQ(FrameCount(reread.canvas), 2);
  // Green for the open spread, light grey for the others.
  EXPECT_EQ(cellColour(3), QColor(153, 204, 51));
  for (const int row : {0, 1, 2, 4, 5}) EXPECT_EQ(cellColour(row), QColor(245, 245, 245)) << row;
  // Spread 2's preview follows its page file, decoded off this thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return allPicturesShown() && strip->pictureOf(2) != blankPreview; },
                              10000));
  // Enter opens the spread the keyboard stands on.
  strip->view()->setFocus();
  strip->view()->setCurrentIndex(model.index(1));
  QTest::keyClick(strip->view(), Qt::Key_Return);
  ASSERT_TRUE(idle());
  EXPECT_EQ(album.session.currentSpread, 1);
}

TEST_F(PageStripViewTest, TheScrollButtonsMoveTheStripBySpreads) {
  strip->resize(500, strip->height());  // fewer spreads than the album has fit
  QScrollBar* bar = strip->view()->horizontalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
  bar->setValue(0);
  QTest::mouseClick(strip->findChild<QToolButton*>(QStringLiteral("Right")), Qt::LeftButton);
  EXPECT_EQ(bar->value(), std::min(bar->maximum(), strip->view()->gridSize().width()));
  QTest::mouseClick(strip->findChild<QToolButton*>(QStringLiteral("Left")), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(PageStripViewTest, AddingIsRefusedOnTheCoverAndAtTheMaximum) {
  click(0);
  QTest::mouseClick(strip->addButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("封面和扉页之间不能加页")}));
  EXPECT_EQ(strip->addPagesDialog(), nullptr);

  // The maximum is told first, even on the cover.
  prompter.clear();
  album.session.record.MaxPage = album.session.record.PageCount;
  QTest::mouseClick(strip->addButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("相册页数已经达到最大数量")}));
  EXPECT_EQ(model.rowCount(), 6);
}

TEST_F(PageStripViewTest, TheAddPagesDialogAddsAfterTheOpenSpreadAndCanBeDeclinedForGood) {
  click(3);
  QTest::mouseClick(strip->addButton(), Qt::LeftButton);
  AddPagesDialog* dialog = strip->addPagesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增页面"));
  // 2 .. MaxPage - 2 x PageCount, the first chosen.
  ASSERT_EQ(dialog->pageCounts()->count(), 7);
  EXPECT_EQ(dialog->pageCounts()->itemText(0), QStringLiteral("2"));
  EXPECT_EQ(dialog->pageCounts()->itemText(6), QStringLiteral("8"));
  EXPECT_EQ(dialog->pageCounts()->currentIndex(), 0);
  EXPECT_EQ(dialog->autoTemplates()->text(), QStringLiteral("自动选择模版填充页面"));
  EXPECT_EQ(dialog->dontShowAgain()->text(), QStringLiteral("以后不再显示该提示"));

  // Cancel: nothing added.
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_EQ(strip->addPagesDialog(), nullptr);

  // Four pages are two spreads, after the open spread; not shown again.
  QTest::mouseClick(strip->addButton(), Qt::LeftButton);
  dialog = strip->addPagesDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->pageCounts()->setCurrentIndex(dialog->pageCounts()->findText(QStringLiteral("4")));
  QTest::mouseClick(dialog->dontShowAgain(), Qt::LeftButton);
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model.rowCount(), 8);
  EXPECT_EQ(pageFiles(), QStringList({"page\\1.pag", "page\\2.pag", "page\\3.pag", "page\\4.pag",
                                      "page\\7.pag", "page\\8.pag", "page\\5.pag", "page\\6.pag"}));
  EXPECT_EQ(album.session.currentSpread, 5);
  EXPECT_TRUE(AddPagesPromptHidden());
  EXPECT_EQ(model.index(7).data().toString(), QStringLiteral("13 | 14"));

  // From now on one spread, without the dialog.
  QTest::mouseClick(strip->addButton(), Qt::LeftButton);
  EXPECT_EQ(strip->addPagesDialog(), nullptr);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model.rowCount(), 9);
  EXPECT_EQ(album.session.currentSpread, 6);
  EXPECT_TRUE(prompter.texts().isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return allPicturesShown(); }, 10000));
}

TEST_F(PageStripViewTest, DeletingAsksAndKeepsCoverFlyleafAndMinimum) {
  const struct {
    int row;
    QString told;
  } refused[] = {{0, QStringLiteral("封底和封面不能删除")}, {1, QStringLiteral("扉页不能删除")}};
  for (const auto& c : refused) {
    prompter.clear();
    click(c.row);
    QTest::mouseClick(strip->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList({c.told})) << c.row;
  }

  // No keeps the spread; Yes deletes it and opens the one now at its place.
  prompter.clear();
  click(3);
  QTest::mouseClick(strip->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("确定要删除页面 5 和 6 吗?")}));
  EXPECT_EQ(model.rowCount(), 6);
  prompter.clear();
  prompter.answerQuestions({true});
  QTest::keyClick(strip->view(), Qt::Key_Delete);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_FALSE(QFileInfo::exists(album.session.albumFolder + QStringLiteral("/page/4.pag")));
  EXPECT_EQ(album.session.currentSpread, 3);
  EXPECT_EQ(cellColour(3), QColor(153, 204, 51));

  // The last spread deleted: the one before it opens.
  prompter.answerQuestions({true});
  click(4);
  QTest::mouseClick(strip->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(album.session.currentSpread, 3);

  // At the minimum nothing more goes.
  prompter.clear();
  QTest::mouseClick(strip->deleteButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("相册页数已经达到最小数量，不能再删除页面")}));
  EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(PageStripViewTest, DraggingMovesASpreadWhereTheMarkerShows) {
  const QStringList before = pageFiles();
  click(3);  // spread 3 open: it follows the move
  // Spread 5 dragged before spread 2.
  int marker = -2;
  drag(centreOf(5), gapBefore(2), [&] { marker = strip->view()->insertionPlace(); });
  EXPECT_EQ(marker, 2);
  EXPECT_EQ(pageFiles(), QStringList({before[0], before[1], before[5], before[2], before[3], before[4]}));
  EXPECT_EQ(album.session.currentSpread, 4);
  EXPECT_EQ(cellColour(4), QColor(153, 204, 51));
  EXPECT_EQ(strip->view()->insertionPlace(), -1);  // the marker is gone
  // The captions are renewed: the moved spread now carries pages 3 and 4.
  EXPECT_EQ(model.index(2).data().toString(), QStringLiteral("3 | 4"));
  EXPECT_EQ(model.index(2).data(PageStripModel::PageFileRole).toString(), before[5]);
  // The album file lists the new order.
  AlbumSession reread;
  EditorFacade other(reread);
  ASSERT_TRUE(other.openAlbum(album.session.albumFilePath()));
  EXPECT_EQ(reread.record.Pages[2].PageFile, before[5]);
}

TEST_F(PageStripViewTest, DropsThatMoveNothingShowNoMarker) {
  const QStringList before = pageFiles();
  const struct {
    int from;
    QPoint to;
    const char* why;
  } cases[] = {
      {3, gapBefore(1), "before the flyleaf"},
      {3, gapBefore(4), "just after itself"},
      {0, gapBefore(4), "the cover"},
      {1, gapBefore(4), "the flyleaf"},
  };
  for (const auto& c : cases) {
    int marker = -2;
    drag(centreOf(c.from), c.to, [&] { marker = strip->view()->insertionPlace(); });
    EXPECT_EQ(marker, -1) << c.why;
    EXPECT_EQ(pageFiles(), before) << c.why;
  }
  // Esc drops a drag under way.
  QWidget* viewport = strip->view()->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(5));
  QMouseEvent move(QEvent::MouseMove, gapBefore(2), viewport->mapToGlobal(gapBefore(2)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  ASSERT_EQ(strip->view()->insertionPlace(), 2);
  QTest::keyClick(strip->view(), Qt::Key_Escape);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, gapBefore(2));
  ASSERT_TRUE(idle());
  EXPECT_EQ(pageFiles(), before);
}

TEST_F(PageStripViewTest, AltArrowsMoveTheSpreadFromTheKeyboard) {
  const QStringList before = pageFiles();
  strip->view()->setFocus();
  strip->view()->setCurrentIndex(model.index(3));
  QTest::keyClick(strip->view(), Qt::Key_Right, Qt::AltModifier);
  ASSERT_TRUE(idle());
  EXPECT_EQ(pageFiles(), QStringList({before[0], before[1], before[2], before[4], before[3], before[5]}));
  // Spread 2 cannot go before the flyleaf.
  strip->view()->setCurrentIndex(model.index(2));
  QTest::keyClick(strip->view(), Qt::Key_Left, Qt::AltModifier);
  ASSERT_TRUE(idle());
  EXPECT_EQ(pageFiles()[2], before[2]);
}

}  // namespace
}  // namespace vtl::editor::ui
