// Photos dragged out of the pool with the mouse: a press and a move on a pool
// photo start a drag (never a selection rectangle), and what it carries,
// handed to the window as the window system hands a drag, drops into a photo
// frame, onto free space of a page, or onto the page strip, which takes none.
#include "editor/drag_formats.h"
#include "editor/frames.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"
#include "editor/ui/canvas_view.h"
#include "editor/ui/page_strip_view.h"
#include "editor/ui/photo_pool_view.h"
#include "editor_window_fixture.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QWindow>
#include <QVBoxLayout>

#include <memory>

namespace vtl::editor::ui {
namespace {

// The fixture's template: two photo frames on a page of 500 x 400.
const QRect kFirstFrame(20, 20, 200, 150);

class PoolDragTest : public test::EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    ASSERT_TRUE(facade.selectSpread(2));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
    ASSERT_TRUE(idle());
    // The main window's panels, side by side in one window.
    window = std::make_unique<QWidget>();
    pool = new PhotoPoolView(facade, poolModel);
    canvas = new CanvasView(facade);
    strip = new PageStripView(facade, stripModel);
    auto* top = new QHBoxLayout;
    top->addWidget(pool);
    top->addWidget(canvas, 1);
    auto* layout = new QVBoxLayout(window.get());
    layout->addLayout(top, 1);
    layout->addWidget(strip);
    pool->setFixedWidth(320);
    strip->setFixedHeight(220);
    show(*window, QSize(1300, 820));
    ASSERT_TRUE(QTest::qWaitFor([this] { return laidOut() && canvas->isPictureCurrent(); }, 5000));
  }
  void TearDown() override {
    window.reset();
    EditorWindowTest::TearDown();
  }

  bool laidOut() const {
    const QRect last = pool->view()->visualRect(poolModel.index(poolModel.rowCount() - 1));
    return last.isValid() && last != pool->view()->visualRect(poolModel.index(0));
  }
  QPoint poolCentreOf(int row) const {
    return pool->view()->visualRect(poolModel.index(row)).center();
  }
  QPoint onCanvas(QPoint canvasPoint) const { return canvas->viewPointOf(canvasPoint).toPoint(); }

  static void moveHeld(QWidget* widget, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }

  // A press on pool photo `row` and a move past the start distance, as a hand
  // makes them. The pool starts its drag; the offscreen platform ends it at
  // once, and what the drag carried is returned (null when none began).
  std::unique_ptr<QMimeData> pressAndMove(int row) {
    QWidget* source = pool->view()->viewport();
    const QPoint from = poolCentreOf(row);
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    moveHeld(source, from + QPoint(4, 0));
    moveHeld(source, from + QPoint(40, 10));
    QTest::mouseRelease(source, Qt::LeftButton, {}, from + QPoint(40, 10));
    // The drag is deleted later: it is still there.
    const auto* drag = pool->view()->findChild<QDrag*>();
    if (!drag || !drag->mimeData()) return nullptr;
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : drag->mimeData()->formats())
      copy->setData(format, drag->mimeData()->data(format));
    return copy;
  }

  // The drag over `target` at `to` and the drop there, as the window system
  // hands them to the window: the window finds the widget that takes drops.
  bool dropOn(const QMimeData* data, QWidget* target, QPoint to) {
    QWindow* handle = window->windowHandle();
    const QPointF at = target->mapTo(window.get(), to);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    if (!enter.isAccepted() || !move.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    return drop.isAccepted() && idle();
  }

  const AlbumSession& session() const { return facade.session(); }
  FrameRecord record(int frame) const { return ReadFrame(session().canvas, frame); }

  PhotoPoolModel poolModel{facade};
  PageStripModel stripModel{facade};
  std::unique_ptr<QWidget> window;
  PhotoPoolView* pool = nullptr;
  CanvasView* canvas = nullptr;
  PageStripView* strip = nullptr;
};

TEST_F(PoolDragTest, PressAndMoveOnAPoolPhotoDragsItAndDrawsNoSelectionRectangle) {
  const std::unique_ptr<QMimeData> data = pressAndMove(1);
  ASSERT_NE(data, nullptr) << "no drag began";
  EXPECT_EQ(DraggedPhotos(data.get()),
            QStringList({album.photoPath(QStringLiteral("photo2.jpg"))}));
  // Only the photo pressed is selected: no rectangle swept up the others.
  EXPECT_EQ(pool->selectedPaths(), DraggedPhotos(data.get()));
  EXPECT_EQ(record(1).number(kFrameHasPhoto), 0);
}

TEST_F(PoolDragTest, APhotoDroppedOnAFrameOrOnFreeSpaceIsPlacedAndTheStripTakesNone) {
  const int spreads = static_cast<int>(session().record.Pages.size());
  // Into the empty photo frame under the point.
  std::unique_ptr<QMimeData> data = pressAndMove(0);
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(dropOn(data.get(), canvas->viewport(), onCanvas(kFirstFrame.center())));
  EXPECT_EQ(record(1).number(kFrameHasPhoto), 1);
  EXPECT_EQ(record(1).photoReference(), QStringLiteral("FILE=photo1.jpg"));
  EXPECT_EQ(FrameCount(session().canvas), 2);

  // Onto free space of the right page: a new frame there, selected.
  data = pressAndMove(2);
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(dropOn(data.get(), canvas->viewport(), onCanvas(QPoint(750, 300))));
  ASSERT_EQ(FrameCount(session().canvas), 3);
  EXPECT_EQ(record(3).side(), 1);
  EXPECT_EQ(record(3).photoReference(), QStringLiteral("FILE=photo3.jpg"));
  EXPECT_EQ(session().selectedFrame, 3);
  EXPECT_TRUE(session().canvas.layerRect(ContentLayer(3)).contains(QPoint(750, 300)));
  EXPECT_TRUE(poolModel.index(0).data(PhotoPoolModel::UsedRole).toBool());
  EXPECT_TRUE(poolModel.index(2).data(PhotoPoolModel::UsedRole).toBool());

  // The strip takes no photo: the drop is refused and nothing changes.
  data = pressAndMove(1);
  ASSERT_NE(data, nullptr);
  const QString before = session().canvas.layer(ContentLayer(2)).name;
  const QRect spread = strip->view()->visualRect(stripModel.index(3));
  EXPECT_FALSE(dropOn(data.get(), strip->view()->viewport(), spread.center()));
  ASSERT_TRUE(idle());
  EXPECT_EQ(static_cast<int>(session().record.Pages.size()), spreads);
  EXPECT_EQ(session().currentSpread, 2);
  EXPECT_EQ(FrameCount(session().canvas), 3);
  EXPECT_EQ(session().canvas.layer(ContentLayer(2)).name, before);
  EXPECT_FALSE(poolModel.index(1).data(PhotoPoolModel::UsedRole).toBool());
}

}  // namespace
}  // namespace vtl::editor::ui
