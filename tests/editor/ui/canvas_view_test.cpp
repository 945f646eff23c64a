// The canvas view driven as a user drives it: real mouse, key and drop
// events on the widget, the facade working in background.
#include "editor/ui/canvas_view.h"

#include "canvas/layer_stream.h"
#include "editor/drag_formats.h"
#include "editor/editor_facade.h"
#include "editor/frame_record.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/overlays.h"
#include "editor/ui/canvas_tool_boxes.h"
#include "editor/ui/undo_actions.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace vtl::editor::ui {
namespace {

// A page of 500 x 400 canvas pixels; the template's one photo frame.
const QRect kTemplateFrame(100, 100, 200, 150);

// Where the view was painted.
class PaintLog : public QObject {
 public:
  // Union of every paint region the viewport received while this filter was installed; only its
  // bounding rectangle is checked later.
  QRegion painted;
  // Returning false lets each event go on to the viewport, so the log only watches and the view
  // still paints normally.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// Each test gets a fresh album of four spreads with spread 2 open, a one-frame template file, a
// 400 x 300 gradient photo, and an 1100 x 600 view that is shown and settled before the test body
// runs.
class CanvasViewTest : public ::testing::Test {
 protected:
  // The prompter is installed before the view exists, so any question the view asks goes to the
  // scripted answers; the view is built only after the work mode is set, and the wait for exposure
  // and idle makes every test start from a painted picture.
  void SetUp() override {
    ASSERT_TRUE(album.ok());
    platform::setPrompter(&prompter);
    templatePath = album.folder.path(QStringLiteral("one.tpt"));
    ASSERT_TRUE(test::WriteTestTemplate(templatePath, QSize(500, 400), {kTemplateFrame}));
    photo = album.writeGradientPhoto(QStringLiteral("a.jpg"), QSize(400, 300));
    ASSERT_FALSE(photo.isEmpty());
    // In the background mode edits finish asynchronously, which is why every helper below ends by
    // waiting with idle().
    facade.setWorkMode(EditorFacade::WorkMode::InBackground);
    view = std::make_unique<CanvasView>(facade);
    view->resize(1100, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(idle());
  }
  // The view is destroyed while the scripted prompter is still installed; only then is the global
  // prompter cleared.
  void TearDown() override {
    view.reset();
    platform::setPrompter(nullptr);
  }

  // The facade's work is done and the view shows its result.
  bool idle() {
    // Both the facade and the view must have caught up: a finished edit whose picture is not yet
    // repainted still counts as busy. Gives up after 10 s and returns false, which callers assert
    // on.
    return QTest::qWaitFor([&] { return !facade.isBusy() && view->isPictureCurrent(); }, 10000);
  }
  const AlbumSession& session() const { return facade.session(); }
  FrameRecord record(int frame) const { return ReadFrame(session().canvas, frame); }
  QRect content(int frame) const { return session().canvas.layerRect(ContentLayer(frame)); }
  // The whole canvas serialised to bytes, so a refused edit can be shown to change nothing and
  // undo or redo to restore the exact earlier state.
  QByteArray layers() const { return canvas::encodeLayerStream(session().canvas); }
  // Maps a canvas pixel to a viewport point, rounded, so tests can name places in canvas pixels
  // whatever the zoom or scroll.
  QPoint at(QPoint canvasPoint) const { return view->viewPointOf(canvasPoint).toPoint(); }

  // Enter, move and drop, as a drag from another window delivers them.
  bool drop(QMimeData* data, QPoint canvasPoint) {
    // The events only borrow the mime data; this owner deletes it on every return path, the early
    // ones included.
    std::unique_ptr<QMimeData> owned(data);
    const QPoint pos = at(canvasPoint);
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // A refused enter or move stops the sequence before a drop is sent, so false here means the
    // view refused the drag and the canvas was not touched.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    if (!move.isAccepted()) return false;
    QDropEvent dropped(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropped);
    // An accepted drop is not enough: the call also waits for the facade and the repaint, and
    // returns false on timeout.
    return dropped.isAccepted() && idle();
  }
  // With 500-pixel pages, x is 250 for the left page's centre (side 0) and 750 for the right
  // page's (side 1); y 40 lies above the template frame, whose top is 100, so the drop lands on
  // the page and not in a frame.
  bool dropTemplateOn(int side) { return drop(NewTemplateDrag(templatePath), QPoint(250 + 500 * side, 40)); }
  // The template's frame on the left page, holding the photo, selected.
  void photoFrameOnLeft() {
    ASSERT_TRUE(dropTemplateOn(0));
    ASSERT_TRUE(drop(NewPhotoDrag({photo}), kTemplateFrame.center()));
    ASSERT_EQ(session().selectedFrame, 1);
    ASSERT_TRUE(idle());
  }

  void press(QPoint canvasPoint) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(canvasPoint));
  }
  // A move with the left button held.
  void moveHeldTo(QPoint viewPoint) {
    // Built by hand so the move reports the left button as held (buttons) while no button changes
    // state (button), as a real drag delivers it.
    QMouseEvent move(QEvent::MouseMove, viewPoint, view->viewport()->mapToGlobal(viewPoint),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
  }
  // The path is cut into `steps` equal parts with integer division: by (-60, 0) in 3 steps moves
  // to -20, -40 and -60 before the release at start + by.
  void dragBy(QPoint from, QPoint by, int steps = 5) {
    const QPoint start = at(from);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i) moveHeldTo(start + by * i / steps);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start + by);
    ASSERT_TRUE(idle());
  }
  // A hidden button is reported with its index before any click is attempted.
  void click(int button) {
    QToolButton* b = view->toolButton(button);
    ASSERT_TRUE(b->isVisible()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(idle());
  }
  // Keys go to the view itself, not its viewport.
  void key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(view.get(), Qt::Key(key), modifiers);
    ASSERT_TRUE(idle());
  }

  platform::ScriptedPrompter prompter;
  test::AlbumFixture album{{.spreads = 4, .currentSpread = 2}};
  // Built on album.session, so it must be declared after `album`; the view, declared after it,
  // refers to this facade.
  EditorFacade facade{album.session};
  std::unique_ptr<CanvasView> view;
  QString templatePath;
  QString photo;
};

TEST_F(CanvasViewTest, TemplateGoesToTheSideUnderThePointAndNeverOnTheFlyleafLeft) {
  ASSERT_TRUE(dropTemplateOn(1));
  ASSERT_EQ(FrameCount(session().canvas), 1);
  EXPECT_EQ(record(1).side(), 1);
  // The right page starts at canvas x 500, so the frame's left edge is 500 + 100 = 600.
  EXPECT_EQ(content(1).left(), 500 + kTemplateFrame.left());
  ASSERT_TRUE(dropTemplateOn(0));
  ASSERT_EQ(FrameCount(session().canvas), 2);
  // The second template adds frame 2, and that is the frame found on the left page.
  EXPECT_EQ(FindFrameOnSide(session().canvas, 0), 2);

  ASSERT_TRUE(facade.selectSpread(1));
  ASSERT_TRUE(idle());
  ASSERT_EQ(session().currentSpread, 1);
  const QByteArray before = layers();
  // On spread 1 the left page refuses the template: the drop helper returns false and the
  // serialised layers stay byte for byte the same.
  EXPECT_FALSE(dropTemplateOn(0));
  EXPECT_EQ(layers(), before);
  EXPECT_TRUE(dropTemplateOn(1));
  EXPECT_EQ(FindFrameOnSide(session().canvas, 1), 1);
}

TEST_F(CanvasViewTest, PhotoGoesIntoTheFrameUnderThePointOrMakesAFreeFrame) {
  ASSERT_TRUE(dropTemplateOn(0));
  ASSERT_TRUE(drop(NewPhotoDrag({photo}), kTemplateFrame.center()));
  EXPECT_EQ(record(1).number(kFrameHasPhoto), 1);
  // The record's text field 20 holds the photo's file name without its folder.
  EXPECT_EQ(record(1).text(20), QStringLiteral("FILE=a.jpg"));
  EXPECT_EQ(session().tool, QLatin1String(kMoveLayerTool));
  EXPECT_EQ(view->toolBoxes()->photoBox()->isVisible(), true);

  // Free space takes the tool panel's options as the session holds them.
  album.session.options.autoColour = true;
  // (750, 200) is on the right page and outside any frame, so a new free frame 2 is made there and
  // selected, and its content covers the drop point.
  ASSERT_TRUE(drop(NewPhotoDrag({photo}), QPoint(750, 200)));
  ASSERT_EQ(FrameCount(session().canvas), 2);
  EXPECT_EQ(session().selectedFrame, 2);
  EXPECT_EQ(record(2).side(), 1);
  EXPECT_EQ(record(2).number(kFrameColourOpt), 1);
  EXPECT_EQ(record(2).number(kFrameSkinOpt), 0);
  EXPECT_TRUE(content(2).contains(QPoint(750, 200)));
  // The colour switch shows as on for it.
  EXPECT_TRUE(view->toolButton(kButtonColourOn)->isVisible());
  EXPECT_FALSE(view->toolButton(kButtonColourOff)->isVisible());
}

TEST_F(CanvasViewTest, DraggingACoveringPhotoPansItAndItStaysCoveringItsBox) {
  photoFrameOnLeft();
  // Zoomed in, the photo is larger than its box and can be panned.
  for (int i = 0; i < 8; ++i) QTest::mouseClick(view->toolButton(0), Qt::LeftButton);
  ASSERT_TRUE(idle());
  const QRect box = session().canvas.layerRect(BoxLayer(1));
  const QRect zoomed = content(1);
  ASSERT_GT(zoomed.width(), box.width());
  const int steps = facade.undoStack()->count();

  // Each move paints only the box again (and the marks just around it),
  // from the pictures the view keeps.
  const QPoint start = at(box.center());
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
  // What the press asked for (focus, marks) is painted before the moves.
  QTest::qWait(50);
  ASSERT_TRUE(idle());
  PaintLog paints;
  view->viewport()->installEventFilter(&paints);
  // Three moves of 2 view pixels each to the left; the release point matches the last move, 6
  // pixels left.
  for (int i = 1; i <= 3; ++i) {
    moveHeldTo(start - QPoint(2 * i, 0));
    ASSERT_TRUE(idle());
  }
  view->viewport()->removeEventFilter(&paints);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start - QPoint(6, 0));
  ASSERT_TRUE(idle());
  ASSERT_FALSE(paints.painted.isEmpty());
  // QRect::bottomRight is inclusive, so one pixel is added to map the box's outer corner; the box
  // on screen, grown by 8 pixels on each side, must hold everything painted.
  EXPECT_TRUE(QRect(at(box.topLeft()), at(box.bottomRight() + QPoint(1, 1)))
                  .adjusted(-8, -8, 8, 8)
                  .contains(paints.painted.boundingRect()))
      << paints.painted.boundingRect().x() << "," << paints.painted.boundingRect().width();
  EXPECT_EQ(content(1).size(), zoomed.size());
  EXPECT_LT(content(1).left(), zoomed.left());
  // Press, moves and release together push exactly one undo step.
  EXPECT_EQ(facade.undoStack()->count(), steps + 1) << "one drag, one undo step";

  // Far past the edge: it stops where its left edge meets the box's.
  dragBy(box.center(), QPoint(600, 400), 6);
  EXPECT_EQ(content(1).left(), box.left());
  EXPECT_EQ(content(1).top(), box.top());
  EXPECT_TRUE(content(1).contains(box));
  EXPECT_EQ(facade.undoStack()->count(), steps + 2);
  EXPECT_TRUE(view->isPictureCurrent());
}

TEST_F(CanvasViewTest, AutomationItemsSayWhatEachFrameAndPageIsAndWhereItShows) {
  const auto items = [&] {
    QVariantMap byName;
    // Items are keyed by their "name" field; QVariantMap keeps its keys sorted, which fixes the
    // order the key lists below compare against.
    for (const QVariant& item : view->property("automationItems").toList())
      byName.insert(item.toMap().value("name").toString(), item);
    return byName;
  };
  // Maps the canvas rectangle's top-left and its outer bottom-right corner, takes one pixel off to
  // make an inclusive QRect, then moves it by the viewport's offset, since the items are given in
  // the view's coordinates.
  const auto expectedRect = [&](QRect canvasRect) {
    const QPoint offset = view->viewport()->geometry().topLeft();
    return QRect(at(canvasRect.topLeft()), at(canvasRect.topLeft() + QPoint(canvasRect.width(),
                                                                            canvasRect.height())) -
                                               QPoint(1, 1))
        .translated(offset);
  };
  // Each edge may differ by one pixel, allowing for rounding in the mapping.
  const auto near = [](QRect a, QRect b) {
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
  };
  QVariantMap now = items();
  ASSERT_EQ(now.keys(), QStringList({"page0", "page1"}));
  EXPECT_TRUE(now["page0"].toMap()["empty"].toBool());
  // Page 1 is the right page, canvas rectangle (500, 0, 500, 400).
  EXPECT_TRUE(near(now["page1"].toMap()["rect"].toRect(), expectedRect(QRect(500, 0, 500, 400))));

  ASSERT_TRUE(dropTemplateOn(0));
  now = items();
  ASSERT_EQ(now.keys(), QStringList({"frame1", "page0", "page1"}));
  QVariantMap frame = now["frame1"].toMap();
  EXPECT_EQ(frame["kind"].toString(), "photo");
  EXPECT_TRUE(frame["empty"].toBool());
  EXPECT_TRUE(frame["visible"].toBool());
  EXPECT_TRUE(near(frame["rect"].toRect(), expectedRect(kTemplateFrame)))
      << frame["rect"].toRect().x() << "," << frame["rect"].toRect().width();
  EXPECT_FALSE(now["page0"].toMap()["empty"].toBool());
  EXPECT_TRUE(now["page1"].toMap()["empty"].toBool());

  ASSERT_TRUE(drop(NewPhotoDrag({photo}), kTemplateFrame.center()));
  frame = items()["frame1"].toMap();
  EXPECT_FALSE(frame["empty"].toBool());
  EXPECT_EQ(frame["photo"].toString(), "a.jpg");
  // A zoom moves the frame on the screen: the items follow at the next paint.
  view->zoomIn();
  ASSERT_TRUE(idle());
  const auto shownRect = [&] { return items()["frame1"].toMap()["rect"].toRect(); };
  // The items refresh at the next paint, so the rectangle is polled until it matches the zoomed
  // mapping instead of being read once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return near(shownRect(), expectedRect(kTemplateFrame)); }, 5000));
  EXPECT_GT(items()["frame1"].toMap()["rect"].toRect().width(), frame["rect"].toRect().width());
}

TEST_F(CanvasViewTest, DraggingFreeSpaceScrollsTheView) {
  // At zoom 2 the canvas overflows the view; starting the scroll bar at its middle leaves room to
  // scroll.
  view->setZoom(2.0);
  ASSERT_TRUE(idle());
  QScrollBar* bar = view->horizontalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int was = bar->value();
  const QByteArray before = layers();
  // (450, 300) is on the left page below the template frame, so dragging left by 60 view pixels
  // scrolls 60 to the right and leaves the layers unchanged.
  dragBy(QPoint(450, 300), QPoint(-60, 0), 3);
  EXPECT_EQ(bar->value(), was + 60);
  EXPECT_EQ(layers(), before);
}

TEST_F(CanvasViewTest, ZoomButtonsStopAtTheLimitsAndAHeldButtonIsOneStep) {
  photoFrameOnLeft();
  const QRect box = session().canvas.layerRect(BoxLayer(1));
  // Zooming out a covering photo never uncovers its box.
  QTest::mouseClick(view->toolButton(1), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(content(1).contains(box));

  // Held: a step at once, the next after 800 ms, then every 200 ms.
  const int steps = facade.undoStack()->count();
  const int width = content(1).width();
  // 400 ms after the press one step has been taken; holding another 900 ms passes the 800 ms mark,
  // so the width grows again; the whole hold is one undo step.
  QTest::mousePress(view->toolButton(0), Qt::LeftButton);
  QTest::qWait(400);
  ASSERT_TRUE(idle());
  const int afterFirst = content(1).width();
  EXPECT_GT(afterFirst, width);
  QTest::qWait(900);
  QTest::mouseRelease(view->toolButton(0), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_GT(content(1).width(), afterFirst);
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);

  // At most 1.4 times the photo's pixels (display scale 1).
  const int limit = qRound(1.4 * 400);
  // Capped at 200 clicks so a view that never reaches the limit fails instead of looping forever.
  for (int i = 0; i < 200 && content(1).width() < limit; ++i) {
    QTest::mouseClick(view->toolButton(0), Qt::LeftButton);
    ASSERT_TRUE(idle());
  }
  EXPECT_EQ(content(1).width(), limit);
  // One more click at the limit leaves the width at 560.
  QTest::mouseClick(view->toolButton(0), Qt::LeftButton);
  ASSERT_TRUE(idle());
  EXPECT_EQ(content(1).width(), limit);
}

TEST_F(CanvasViewTest, RotateAndTheOptimisationPairs) {
  photoFrameOnLeft();
  click(2);
  // Field 9 reads 90 after button 2; two clicks of button 3 then take it to -90.
  EXPECT_EQ(record(1).number(9), 90);
  click(3);
  click(3);
  EXPECT_EQ(record(1).number(9), -90);

  // Each pair names the button shown while the option is off, the one shown while it is on, and
  // the record field that holds the option.
  struct Pair {
    int off, on, value;
  };
  for (const Pair& pair : {Pair{kButtonColourOff, kButtonColourOn, kFrameColourOpt},
                           Pair{kButtonSkinOff, kButtonSkinOn, kFrameSkinOpt}}) {
    SCOPED_TRACE(pair.value);
    EXPECT_FALSE(view->toolButton(pair.on)->isVisible());
    click(pair.off);
    EXPECT_EQ(record(1).number(pair.value), 1);
    EXPECT_TRUE(view->toolButton(pair.on)->isVisible());
    EXPECT_FALSE(view->toolButton(pair.off)->isVisible());
    click(pair.on);
    EXPECT_EQ(record(1).number(pair.value), 0);
    EXPECT_TRUE(view->toolButton(pair.off)->isVisible());
  }
  // Each edit has its own undo text.
  EXPECT_EQ(facade.undoStack()->text(facade.undoStack()->index() - 1), QStringLiteral("自动优化肤色"));
}

TEST_F(CanvasViewTest, DeleteTextAsksAndOnlyYesDeletes) {
  // The new text item becomes the selected frame; its number is taken from the session.
  ASSERT_EQ(facade.addTextItem(), -1);
  ASSERT_TRUE(idle());
  const int text = session().selectedFrame;
  ASSERT_GT(text, 0);
  ASSERT_TRUE(view->toolBoxes()->textBox()->isVisible());
  const QByteArray before = layers();

  // The first question gets No: one prompt is shown with the expected text and title, and the
  // layers stay unchanged.
  prompter.answerQuestions({false});
  click(7);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown().back().text, QStringLiteral("确定要删除选中文字吗？"));
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("删除文字"));
  EXPECT_EQ(layers(), before);

  // The Delete key asks the same question.
  prompter.answerQuestions({true});
  key(Qt::Key_Delete);
  EXPECT_EQ(prompter.shown().size(), 2u);
  // One frame fewer than the text item's number, with nothing selected and the text tool box
  // hidden afterwards.
  EXPECT_EQ(FrameCount(session().canvas), text - 1);
  EXPECT_EQ(session().selectedFrame, 0);
  EXPECT_FALSE(view->toolBoxes()->textBox()->isVisible());
}

TEST_F(CanvasViewTest, EveryKindOfEditUndoesAndRedoesToTheSameLayers) {
  // Both actions are parented to the view and go with it.
  QAction* undo = NewUndoAction(facade, view.get());
  QAction* redo = NewRedoAction(facade, view.get());
  struct Edit {
    const char* text;
    std::function<void()> run;
  };
  // The edits run in order on one album, each on top of the previous one's redone state; the final
  // photo drop lands on the right page outside any frame.
  const std::vector<Edit> edits = {
      {"放置模版", [&] { ASSERT_TRUE(dropTemplateOn(0)); }},
      {"放置照片", [&] { ASSERT_TRUE(drop(NewPhotoDrag({photo}), kTemplateFrame.center())); }},
      {"缩放照片", [&] { click(0); }},
      {"移动照片", [&] { dragBy(kTemplateFrame.center(), QPoint(-3, -2), 2); }},
      {"移动照片", [&] { key(Qt::Key_Down, Qt::ShiftModifier); }},
      {"旋转照片", [&] { click(2); }},
      {"自动优化色彩", [&] { click(kButtonColourOff); }},
      {"清空图框", [&] { click(5); }},
      {"放置照片", [&] { ASSERT_TRUE(drop(NewPhotoDrag({photo}), QPoint(760, 200))); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.text);
    const QByteArray before = layers();
    const int index = facade.undoStack()->index();
    // Each edit must change the layers and push exactly one step with the expected text; undo must
    // then restore the earlier bytes and redo the later ones.
    edit.run();
    const QByteArray after = layers();
    ASSERT_NE(after, before);
    ASSERT_EQ(facade.undoStack()->index(), index + 1);
    EXPECT_EQ(facade.undoStack()->text(index), QString::fromUtf8(edit.text));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_TRUE(idle());
    EXPECT_EQ(layers(), before);
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    ASSERT_TRUE(idle());
    EXPECT_EQ(layers(), after);
  }
}

TEST_F(CanvasViewTest, KeyboardNudgesDeletesChangesSpreadAndZooms) {
  photoFrameOnLeft();
  dragBy(kTemplateFrame.center(), QPoint(0, 0), 1);
  // Four clicks of button 0 make the photo larger than its box, so the nudges below are not
  // stopped by the box's edges.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(view->toolButton(0), Qt::LeftButton);
  ASSERT_TRUE(idle());
  const QRect was = content(1);
  key(Qt::Key_Left);
  // An arrow key moves the photo by one canvas pixel.
  EXPECT_EQ(content(1).topLeft(), was.topLeft() + QPoint(-1, 0));
  const int steps = facade.undoStack()->count();
  // A held arrow: repeated presses, one release, one undo step.
  for (int i = 0; i < 3; ++i) {
    // The second and third presses are marked as auto-repeat; with one release the three presses
    // give +3, from -1 to +2, as one undo step.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 0);
    QApplication::sendEvent(view.get(), &repeat);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &release);
  ASSERT_TRUE(idle());
  EXPECT_EQ(content(1).topLeft(), was.topLeft() + QPoint(2, 0));
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);

  // With a photo frame selected, Delete empties the frame and asks nothing, unlike deleting text.
  key(Qt::Key_Delete);
  EXPECT_EQ(record(1).number(kFrameHasPhoto), 0);
  EXPECT_TRUE(prompter.shown().empty()) << "emptying a frame asks nothing";

  const double fit = view->zoom();
  key(Qt::Key_Plus, Qt::ControlModifier);
  // Ctrl+Plus multiplies the zoom by 1.25 and leaves fitting mode; two Ctrl+Minus then reach fit /
  // 1.25.
  EXPECT_NEAR(view->zoom(), fit * 1.25, 1e-9);
  EXPECT_FALSE(view->isFitting());
  key(Qt::Key_Minus, Qt::ControlModifier);
  key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(view->zoom(), fit / 1.25, 1e-9);
  // Forty and sixty presses go past either end, so the zoom must rest exactly on kMaxZoom and
  // kMinZoom.
  for (int i = 0; i < 40; ++i) QTest::keyClick(view.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(view->zoom(), CanvasView::kMaxZoom);
  for (int i = 0; i < 60; ++i) QTest::keyClick(view.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(view->zoom(), CanvasView::kMinZoom);
  // Ctrl+0 returns to fitting and to the zoom measured before.
  key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(view->isFitting());
  EXPECT_NEAR(view->zoom(), fit, 1e-9);

  // Starting from spread 2, PageDown reaches 3 and two PageUp presses reach 1.
  key(Qt::Key_PageDown);
  EXPECT_EQ(session().currentSpread, 3);
  key(Qt::Key_PageUp);
  key(Qt::Key_PageUp);
  EXPECT_EQ(session().currentSpread, 1);
}

TEST_F(CanvasViewTest, LowResolutionWarningHasItsTooltipAndDoubleClickAsksForTheEditor) {
  // A 100 x 80 photo in the 200 x 150 frame is flagged as low resolution.
  const QString small = album.writePhoto(QStringLiteral("small.jpg"), QSize(100, 80));
  ASSERT_TRUE(dropTemplateOn(0));
  ASSERT_TRUE(drop(NewPhotoDrag({small}), kTemplateFrame.center()));
  const OverlayState overlays = ComputeOverlays(session());
  ASSERT_TRUE(overlays.frames.at(0).lowResolution);

  // The warning sits inside the top-right corner of what the frame shows:
  // the covering photo inside its box.
  const QRect box = session().canvas.layerRect(BoxLayer(1));
  // 12 view pixels left of and below the box's top-right corner, where the warning is drawn.
  const QPoint warning = at(box.topRight()) + QPoint(-12, 12);
  const QPoint elsewhere = at(box.center());
  QHelpEvent help(QEvent::ToolTip, warning, view->viewport()->mapToGlobal(warning));
  QApplication::sendEvent(view->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), LowResolutionTooltip());
  QToolTip::hideText();
  QHelpEvent away(QEvent::ToolTip, elsewhere, view->viewport()->mapToGlobal(elsewhere));
  QApplication::sendEvent(view->viewport(), &away);
  // Away from the warning the help event is left unaccepted.
  EXPECT_FALSE(away.isAccepted()) << "no tooltip away from the warning";

  QSignalSpy photoEdit(view.get(), &CanvasView::photoEditRequested);
  // A double click in the frame emits the request once, carrying frame number 1.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(kTemplateFrame.center()));
  ASSERT_EQ(photoEdit.count(), 1);
  EXPECT_EQ(photoEdit.at(0).at(0).toInt(), 1);
}

}  // namespace
}  // namespace vtl::editor::ui
