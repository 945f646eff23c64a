// The photo pool: used marks and both counters after a photo is placed into
// a frame and after the frame is emptied, hiding used photos, placing by
// double-click, deleting the selected unused photos and clearing the unused
// ones with both answers, and what a drag carries.
#include "editor/ui/photo_pool_view.h"

#include "editor/drag_formats.h"
#include "editor/frames.h"
#include "editor/models/photo_pool_model.h"
#include "editor_window_fixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace vtl::editor::ui {
namespace {

const QColor kUsed(255, 128, 0);
const QColor kUnused(245, 245, 245);

class PhotoPoolViewTest : public test::EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    pool = std::make_unique<PhotoPoolView>(facade, model);
    show(*pool, QSize(500, 400));
    // A spread with the two-frame template open, frame 1 selected.
    ASSERT_TRUE(facade.selectSpread(2));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
    ASSERT_TRUE(idle());
    facade.selectFrame(1);
    // The list lays its items out in batches, after it is shown.
    ASSERT_TRUE(QTest::qWaitFor([this] { return laidOut(); }, 5000));
  }
  bool laidOut() const {
    const QRect last = pool->view()->visualRect(model.index(model.rowCount() - 1));
    return last.isValid() && last != pool->view()->visualRect(model.index(0));
  }
  void TearDown() override {
    pool.reset();
    EditorWindowTest::TearDown();
  }

  QPoint centreOf(int row) const { return pool->view()->visualRect(model.index(row)).center(); }
  // The mark colour over photo `row`'s thumbnail.
  QColor markColour(int row) const {
    const QRect r = pool->view()->visualRect(model.index(row));
    return colourAt(pool->view()->viewport(), QPoint(r.center().x(), r.top() + 6));
  }
  // As the window system delivers one: press, release, press-as-double-click, release.
  void doubleClick(int row) {
    QWidget* viewport = pool->view()->viewport();
    const QPoint at = centreOf(row);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  }
  QStringList captions() const {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) out << model.index(row).data().toString();
    return out;
  }
  void select(std::initializer_list<int> rows) {
    QItemSelectionModel* selection = pool->view()->selectionModel();
    selection->clearSelection();
    for (const int row : rows) selection->select(model.index(row), QItemSelectionModel::Select);
  }

  PhotoPoolModel model{facade};
  std::unique_ptr<PhotoPoolView> pool;
};

TEST_F(PhotoPoolViewTest, MarksAndCountersFollowAPlacedPhotoAndAnEmptiedFrame) {
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：0/3"));
  EXPECT_EQ(markColour(1), kUnused);
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("photo2.jpg")));
  ASSERT_TRUE(idle());
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：1/3"));
  EXPECT_EQ(pool->counter()->toolTip(), QStringLiteral("已用照片：1 张，总计：3 张"));
  EXPECT_EQ(markColour(1), kUsed);
  EXPECT_EQ(markColour(0), kUnused);
  EXPECT_EQ(markColour(2), kUnused);

  ASSERT_TRUE(facade.emptyFrame(1));
  ASSERT_TRUE(idle());
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：0/3"));
  EXPECT_EQ(pool->counter()->toolTip(), QStringLiteral("已用照片：0 张，总计：3 张"));
  EXPECT_EQ(markColour(1), kUnused);
}

TEST_F(PhotoPoolViewTest, ADoubleClickPlacesThePhotoIntoTheSelectedFrame) {
  doubleClick(2);
  ASSERT_TRUE(idle());
  EXPECT_EQ(PhotoOfFrame(ReadFrame(album.session.canvas, 1).photoReference(), QStringLiteral("FILE")),
            QStringLiteral("photo3.jpg"));
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：1/3"));
  EXPECT_EQ(markColour(2), kUsed);

  // Enter on a photo does the same, into the frame now selected.
  facade.selectFrame(2);
  pool->view()->setFocus();
  pool->view()->setCurrentIndex(model.index(0));
  QTest::keyClick(pool->view(), Qt::Key_Return);
  ASSERT_TRUE(idle());
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：2/3"));

  // Without a selected frame nothing is placed.
  facade.selectFrame(0);
  doubleClick(1);
  ASSERT_TRUE(idle());
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：2/3"));
}

TEST_F(PhotoPoolViewTest, HidingUsedPhotosLeavesOnlyTheUnusedListed) {
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("photo1.jpg")));
  ASSERT_TRUE(idle());
  QTest::mouseClick(pool->hideUsedBox(), Qt::LeftButton, {}, QPoint(8, pool->hideUsedBox()->height() / 2));
  ASSERT_TRUE(idle());
  EXPECT_TRUE(album.session.options.hideUsedPhotos);
  EXPECT_EQ(captions(), QStringList({"photo2.jpg", "photo3.jpg"}));
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：1/3"));  // counts the whole pool

  // A photo placed while hidden leaves the list.
  ASSERT_TRUE(facade.dropPhoto(2, QStringLiteral("photo3.jpg")));
  ASSERT_TRUE(idle());
  EXPECT_EQ(captions(), QStringList({"photo2.jpg"}));

  QTest::mouseClick(pool->hideUsedBox(), Qt::LeftButton, {}, QPoint(8, pool->hideUsedBox()->height() / 2));
  ASSERT_TRUE(idle());
  EXPECT_EQ(captions(), QStringList({"photo1.jpg", "photo2.jpg", "photo3.jpg"}));
}

TEST_F(PhotoPoolViewTest, DeletingTheSelectionTakesOnlyTheUnusedPhotos) {
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("photo1.jpg")));
  ASSERT_TRUE(idle());
  const QString used = album.photoPath(QStringLiteral("photo1.jpg"));
  const QString unused = album.photoPath(QStringLiteral("photo2.jpg"));

  // Only the used photo selected: nothing goes, and the user is told.
  select({0});
  QTest::mouseClick(pool->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("只能删除还未使用过的照片")}));
  EXPECT_EQ(captions(), QStringList({"photo1.jpg", "photo2.jpg", "photo3.jpg"}));

  // Used and unused selected: the unused one goes, with its file.
  prompter.clear();
  select({0, 1});
  QTest::keyClick(pool->view(), Qt::Key_Delete);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_EQ(captions(), QStringList({"photo1.jpg", "photo3.jpg"}));
  EXPECT_FALSE(QFileInfo::exists(unused));
  EXPECT_TRUE(QFileInfo::exists(used));
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：1/2"));
}

TEST_F(PhotoPoolViewTest, ClearingAsksAndYesTakesEveryUnusedPhoto) {
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("photo3.jpg")));
  ASSERT_TRUE(idle());
  QTest::mouseClick(pool->clearButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("确定要清空所有未使用的照片吗?"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("清空照片"));
  EXPECT_EQ(model.rowCount(), 3);  // No is the default answer

  prompter.clear();
  prompter.answerQuestions({true});
  QTest::mouseClick(pool->clearButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(captions(), QStringList({"photo3.jpg"}));
  EXPECT_FALSE(QFileInfo::exists(album.photoPath(QStringLiteral("photo1.jpg"))));
  EXPECT_EQ(pool->counter()->text(), QStringLiteral("已用：1/1"));

  // Nothing unused is left: Yes clears nothing and says so.
  prompter.clear();
  prompter.answerQuestions({true});
  QTest::mouseClick(pool->clearButton(), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("确定要清空所有未使用的照片吗?"),
                                           QStringLiteral("只能清空还未使用过的照片")}));
  EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(PhotoPoolViewTest, ADragCarriesTheSelectedPhotosPathsAndAddAsksTheMainWindow) {
  EXPECT_EQ(pool->dragData(), nullptr);
  // Ctrl-clicks select several.
  QTest::mouseClick(pool->view()->viewport(), Qt::LeftButton, {}, centreOf(0));
  QTest::mouseClick(pool->view()->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(2));
  std::unique_ptr<QMimeData> data(pool->dragData());
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kPhotoMimeType)));
  EXPECT_EQ(DraggedPhotos(data.get()), QStringList({album.photoPath(QStringLiteral("photo1.jpg")),
                                                    album.photoPath(QStringLiteral("photo3.jpg"))}));
  EXPECT_TRUE(DraggedTemplate(data.get()).isEmpty());

  QSignalSpy asked(pool.get(), &PhotoPoolView::addPhotosRequested);
  QTest::mouseClick(pool->addButton(), Qt::LeftButton);
  EXPECT_EQ(asked.count(), 1);
  EXPECT_EQ(pool->view()->toolTip(), QStringLiteral("单击查看缩略图，双击或者拖入操作区放入照片"));
}

}  // namespace
}  // namespace vtl::editor::ui
