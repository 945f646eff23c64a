/*
 * Exercises the editor's frame tools against a FrameFixture session: hit testing, dropping photos
 * on frames or free space, zooming, turning and dragging frame contents, emptying frames, deleting
 * text items, the optimisation switches and double-click dispatch. Each test builds frames through
 * the fixture, calls one tool on f.s, then reads the result back through frame records, layer
 * rectangles, the selection and the current tool. Frames are numbered from 1, and 0 means no frame
 * both as an input and as a result. Tests that prompt swap in a scripted prompter for their scope,
 * so the questions shown can be answered and checked.
 */
#include "editor/frame_tools.h"
#include "editor/frame_photo.h"
#include "editor/page_guides.h"
#include "frame_fixture.h"
#include "platform/prompter.h"

#include <gtest/gtest.h>

using namespace vtl::editor;
using vtl::test::FrameFixture;
using vtl::test::quarterColours;

namespace {

// A photo frame on `side` holding `photo` (made at `size`), rendered.
int placedPhoto(FrameFixture& f, int side, const QRect& box, QSize size,
                const QString& photo = QStringLiteral("p.jpg")) {
  // Writes the photo file first so the drop can read it. The drop is checked with EXPECT rather
  // than ASSERT because gtest's ASSERT cannot be used in a function that returns a value, so a
  // failed drop still returns the frame number.
  f.writePhoto(photo, size);
  const int n = f.addPhotoFrame(side, box);
  EXPECT_TRUE(DropPhotoOnFrame(f.s, n, photo));
  return n;
}

// Installs its own scripted prompter for the object's lifetime. The destructor clears the global
// hook before the member prompter is destroyed, so nothing is left pointing at a dead prompter.
struct ScopedPrompter {
  vtl::platform::ScriptedPrompter prompter;
  ScopedPrompter() { vtl::platform::setPrompter(&prompter); }
  ~ScopedPrompter() { vtl::platform::setPrompter(nullptr); }
};

// True when the whole box lies inside the photo's rectangle, edges included. It checks that
// zooming out never leaves part of a covering frame's box bare.
bool covers(const QRect& photo, const QRect& box) { return photo.contains(box); }

}  // namespace

TEST(FrameAt, TheTopmostFrameUnderThePoint) {
  FrameFixture f;
  // A covering photo frame whose content spills 50 pixels past its box on each side, a text item
  // added above it, and a free photo frame (trailing 0) on the right page whose box and content
  // lie apart.
  const int covering = f.addFrame(kFrameKindPhoto, 0, QRect(100, 100, 200, 200), QRect(50, 50, 300, 300));
  const int text = f.addFrame(kFrameKindText, 0, QRect(0, 0, 1000, 800), QRect(150, 150, 50, 50));
  const int free = f.addFrame(kFrameKindPhoto, 1, QRect(1000, 0, 10, 10), QRect(1200, 200, 100, 100), 0);
  struct Case { QPoint point; int frame; };
  // (160, 160) falls in the text item, which was added last and wins. (299, 299) is the last pixel
  // of the 200-wide box starting at 100. (1250, 250) hits the free frame through its content,
  // while (1005, 5), inside its box but outside its content, finds nothing.
  const Case cases[] = {{{160, 160}, text},  {{120, 120}, covering}, {{299, 299}, covering},
                        {{60, 60}, 0},       // the photo sticks out of its box there
                        {{1250, 250}, free}, {{1005, 5}, 0}, {{5000, 5}, 0}};
  for (const Case& c : cases) EXPECT_EQ(FrameAt(f.s.canvas, c.point), c.frame) << c.point.x() << "," << c.point.y();
  // Hiding the text item's content layer lets the same point fall through to the covering frame
  // beneath it.
  f.s.canvas.setLayerVisible(ContentLayer(text), false);
  EXPECT_EQ(FrameAt(f.s.canvas, QPoint(160, 160)), covering);
}

TEST(DropPhoto, OnAPhotoFrame) {
  FrameFixture f;
  f.writePhoto("p.jpg", {600, 400});
  const int n = f.addPhotoFrame(1, QRect(1100, 100, 300, 200));
  ASSERT_TRUE(DropPhotoOnFrame(f.s, n, "p.jpg"));
  const FrameRecord r = f.record(n);
  EXPECT_EQ(r.number(kFrameHasPhoto), 1);
  EXPECT_EQ(r.photoReference(), QStringLiteral("FILE=p.jpg"));
  // The 600 x 400 photo has the same 3:2 shape as the 300 x 200 box, so filling the box leaves the
  // content rectangle equal to the box.
  EXPECT_EQ(f.content(n), QRect(1100, 100, 300, 200));
  EXPECT_FALSE(f.s.canvas.layer(ContentLayer(n)).picture.isNull());
  // A successful drop also selects the frame and switches the tool to MOVELAYER.
  EXPECT_EQ(f.s.selectedFrame, n);
  EXPECT_EQ(f.s.tool, QStringLiteral("MOVELAYER"));
}

TEST(DropPhoto, OnAFrameRefusedChangesNothing) {
  struct Case { const char* what; int spread; int side; int kind; const char* file; bool open; };
  const Case cases[] = {
      {"flyleaf left", 1, 0, kFrameKindPhoto, "p.jpg", true},
      {"text item", 2, 0, kFrameKindText, "p.jpg", true},
      {"missing photo", 2, 0, kFrameKindPhoto, "gone.jpg", true},
      {"path outside", 2, 0, kFrameKindPhoto, "../p.jpg", true},
      {"sub folder", 2, 0, kFrameKindPhoto, "sub/p.jpg", true},
      {"no album", 2, 0, kFrameKindPhoto, "p.jpg", false},
  };
  // Each case gets a fresh fixture and must be refused without a trace: record, picture, selection
  // and tool all stay as they were.
  for (const Case& c : cases) {
    FrameFixture f;
    f.writePhoto("p.jpg", {60, 40});
    f.s.currentSpread = c.spread;
    // Clearing the album name makes the "no album" case.
    if (!c.open) f.s.record.Name.clear();
    const int n = f.addFrame(c.kind, c.side, QRect(10, 10, 60, 40), QRect(10, 10, 60, 40));
    const FrameRecord before = f.record(n);
    EXPECT_FALSE(DropPhotoOnFrame(f.s, n, QString::fromUtf8(c.file))) << c.what;
    EXPECT_EQ(f.record(n), before) << c.what;
    EXPECT_TRUE(f.s.canvas.layer(ContentLayer(n)).picture.isNull()) << c.what;
    EXPECT_EQ(f.s.selectedFrame, 0) << c.what;
    EXPECT_TRUE(f.s.tool.isEmpty()) << c.what;
  }
  FrameFixture flyleaf;  // the flyleaf's right page takes photos
  flyleaf.s.currentSpread = 1;
  flyleaf.writePhoto("p.jpg", {60, 40});
  EXPECT_TRUE(DropPhotoOnFrame(flyleaf.s, flyleaf.addPhotoFrame(1, QRect(1010, 10, 60, 40)), "p.jpg"));
}

TEST(DropPhoto, OnFreeSpaceMakesAFrameAroundTheDropPoint) {
  FrameFixture f;  // pages 1000 x 800, DisplayScale 2
  f.s.options.autoColour = true;
  f.writePhoto("wide.jpg", {1200, 800});
  f.writePhoto("small.jpg", {300, 200});
  struct Case { const char* file; QPoint point; QRect rect; };
  // Second case: centred on (1990, 790), the frame would reach past x 2000 and y 800. It is pushed
  // back to end at those edges, giving x 2000 - 500 = 1500 and y 800 - 333 = 467.
  const Case cases[] = {
      // half the page is 500 x 400: the width limits, 500 x 333, centred (233.5 -> 234)
      {"wide.jpg", {1500, 400}, {1250, 234, 500, 333}},
      {"wide.jpg", {1990, 790}, {1500, 467, 500, 333}},  // moved into the page
      {"wide.jpg", {10, 10}, {1000, 0, 500, 333}},       // a point off the side: still on it
      {"small.jpg", {1500, 400}, {1425, 350, 150, 100}},  // print size: 300 / 2 x 200 / 2
  };
  for (const Case& c : cases) {
    // Every drop here targets side 1, the right page, and makes a new frame.
    const int n = DropPhotoOnFreeSpace(f.s, 1, c.point, QString::fromUtf8(c.file));
    ASSERT_GT(n, 0) << c.file;
    EXPECT_EQ(f.s.canvas.layerRect(BoxLayer(n)), c.rect) << c.point.x();
    EXPECT_EQ(f.content(n), c.rect) << c.point.x();
    EXPECT_EQ(f.s.selectedFrame, n);
  }
  // Frame 1 is the first frame made, from wide.jpg at (1500, 400). Its record shows the values a
  // free-space drop writes, with the colour option taken from options.autoColour.
  const FrameRecord r = f.record(1);
  const std::pair<int, int> values[] = {{kFrameKind, 1},     {kFrameCoversBox, 1}, {kFrameNewFree, 255},
                                        {kFrameRotation, 0}, {kFrameMirror, 0},    {kFrameFlip, 0},
                                        {kFrameSide, 1},     {kFrameColourOpt, 1}, {kFrameSkinOpt, 0},
                                        {kFrameHasPhoto, 1}, {25, 0}, {27, 0}, {28, 0}, {29, 0},
                                        {42, 0},             {47, 0}};
  for (const auto& [value, expected] : values) EXPECT_EQ(r.number(value), expected) << "V" << value;
  EXPECT_EQ(r.photoReference(), QStringLiteral("FILE=wide.jpg"));
  EXPECT_EQ(f.s.tool, QStringLiteral("MOVELAYER"));
  // The guides know the right page is no longer empty.
  const auto& canvas = f.s.canvas;
  EXPECT_EQ(canvas.objectProperty(canvas.findObject("PageInfo1"), "VISIBLE"), "0");
  EXPECT_EQ(canvas.objectProperty(canvas.findObject("PageInfo0"), "VISIBLE"), "1");
}

TEST(DropPhoto, OnFreeSpaceRefused) {
  FrameFixture f;
  f.writePhoto("p.jpg", {600, 400});
  f.s.currentSpread = 1;
  // Spread 1 is the flyleaf, whose left page refuses drops. Side 2 is no page, and missing files
  // and names leading out of the image folder are refused as well.
  EXPECT_EQ(DropPhotoOnFreeSpace(f.s, 0, QPoint(500, 400), "p.jpg"), 0);  // flyleaf left
  EXPECT_EQ(DropPhotoOnFreeSpace(f.s, 2, QPoint(500, 400), "p.jpg"), 0);
  EXPECT_EQ(DropPhotoOnFreeSpace(f.s, 1, QPoint(1500, 400), "gone.jpg"), 0);
  EXPECT_EQ(DropPhotoOnFreeSpace(f.s, 1, QPoint(1500, 400), "../image/p.jpg"), 0);
  EXPECT_EQ(FrameCount(f.s.canvas), 0);  // nothing left behind
  EXPECT_TRUE(f.s.tool.isEmpty());
  EXPECT_EQ(DropPhotoOnFreeSpace(f.s, 1, QPoint(1500, 400), "p.jpg"), 1);  // flyleaf right
}

TEST(ZoomFramePhoto, ZoomingInStopsAt1Point4TimesTheFile) {
  FrameFixture f;  // DisplayScale 2
  const QRect box(100, 100, 400, 320);
  const int n = placedPhoto(f, 0, box, {1000, 800});
  ASSERT_EQ(f.content(n), box);
  // The photo starts fitted to the 400-wide box. At display scale 2 its 1000-pixel width prints at
  // 500, and the limit of 1.4 x 500 = 700 is reached after (700 - 400) / 5 = 60 steps.
  int steps = 0;
  while (ZoomFramePhoto(f.s, n, true)) ASSERT_LT(++steps, 1000);
  EXPECT_EQ(steps, 60);  // five canvas pixels of width a step
  EXPECT_EQ(f.content(n), QRect(-50, -20, 700, 560));  // 1.4 x 1000 / 2, centred on (300, 260)
}

TEST(ZoomFramePhoto, ZoomingOutACoveringPhotoNeverUncoversTheBox) {
  FrameFixture f;
  const QRect box(100, 100, 400, 320);
  const int n = placedPhoto(f, 0, box, {1000, 800});
  // Thirty steps in make the photo 400 + 30 x 5 = 550 wide, larger than the box, so there is room
  // to drag it.
  for (int i = 0; i < 30; ++i) ZoomFramePhoto(f.s, n, true);
  f.s.selectedFrame = n;
  ASSERT_TRUE(DragSelectedFrame(f.s, 1000, -1000, 1.0));  // pushed into a corner
  // The drag right and up stops with the photo's left edge on the box's left edge at 100 and its
  // bottom on the box's bottom at 100 + 320 = 420.
  EXPECT_EQ(f.content(n).topLeft(), QPoint(100, 420 - f.content(n).height()));
  int steps = 0;
  // Zooming out from this corner must shift the photo so that it covers the box after every step,
  // and it must end exactly on the box.
  while (ZoomFramePhoto(f.s, n, false)) {
    ASSERT_TRUE(covers(f.content(n), box)) << steps;
    ASSERT_LT(++steps, 1000);
  }
  EXPECT_EQ(f.content(n), box);
}

TEST(ZoomFramePhoto, AFreePhotoStopsAt40PixelsOnItsShorterSide) {
  struct Case { QSize photo; QSize smallest; };
  // Forty pixels on the shorter side: 1000 x 800 shrinks to 50 x 40, 800 x 1000 to 40 x 50, and a
  // square to 40 x 40.
  const Case cases[] = {{{1000, 800}, {50, 40}}, {{800, 1000}, {40, 50}}, {{500, 500}, {40, 40}}};
  for (const Case& c : cases) {
    FrameFixture f;
    f.writePhoto("p.jpg", c.photo);
    const int n = f.addFrame(kFrameKindPhoto, 0, QRect(0, 0, 1000, 800), QRect(200, 200, 200, 200), 0);
    ASSERT_TRUE(DropPhotoOnFrame(f.s, n, "p.jpg"));
    const QPoint centre = f.content(n).center();
    int steps = 0;
    while (ZoomFramePhoto(f.s, n, false)) ASSERT_LT(++steps, 1000);
    EXPECT_EQ(f.content(n).size(), c.smallest) << c.photo.width();
    EXPECT_LE((f.content(n).center() - centre).manhattanLength(), 2);  // stays where it was
    // Zooming back in still works from the smallest size.
    EXPECT_TRUE(ZoomFramePhoto(f.s, n, true));
  }
}

TEST(ZoomFramePhoto, ATurnedPhotoKeepsItsTurnedShape) {
  FrameFixture f;
  f.writePhoto("p.jpg", {1000, 800});
  const QRect box(100, 100, 320, 400);
  const int n = f.addPhotoFrame(0, box);
  // The rotation is set before the drop, so the 1000 x 800 photo fills the portrait 320 x 400 box
  // on its side, and the zoom limit uses the turned sizes.
  f.setValue(n, kFrameRotation, 90);
  ASSERT_TRUE(DropPhotoOnFrame(f.s, n, "p.jpg"));
  ASSERT_EQ(f.content(n), box);
  while (ZoomFramePhoto(f.s, n, true)) {}
  EXPECT_EQ(f.content(n).size(), QSize(560, 700));  // 1.4 x 800 / 2 by 1.4 x 1000 / 2
}

TEST(ZoomFramePhoto, OnlyForAFrameHoldingAPhoto) {
  FrameFixture f;
  const int empty = f.addPhotoFrame(0, QRect(0, 0, 100, 100));
  const int text = f.addFrame(kFrameKindText, 0, QRect(0, 0, 1000, 800), QRect(10, 10, 50, 50));
  EXPECT_FALSE(ZoomFramePhoto(f.s, empty, true));
  EXPECT_FALSE(ZoomFramePhoto(f.s, text, true));
  // Frame number 9 does not exist.
  EXPECT_FALSE(ZoomFramePhoto(f.s, 9, true));
}

TEST(RotateFramePhoto, TheRemainderKeepsItsSign) {
  FrameFixture f;
  const int n = placedPhoto(f, 0, QRect(0, 0, 300, 200), {600, 400});
  // Resets the rotation to 0, applies each turn (each must succeed) and returns the stored
  // rotation, so every sequence starts from the same state.
  auto turnsAfter = [&](std::initializer_list<int> steps) {
    f.setValue(n, kFrameRotation, 0);
    for (int degrees : steps) EXPECT_TRUE(RotateFramePhoto(f.s, n, degrees));
    return f.record(n).number(kFrameRotation);
  };
  EXPECT_EQ(turnsAfter({-90}), -90);  // rotate right once
  EXPECT_EQ(turnsAfter({90}), 90);    // rotate left once
  EXPECT_EQ(turnsAfter({90, 90, 90, 90}), 0);
  // Three right turns give -270 rather than 90: the remainder keeps the sign of the turns.
  EXPECT_EQ(turnsAfter({-90, -90, -90}), -270);
  EXPECT_EQ(turnsAfter({-90, -90, -90, -90}), 0);
  EXPECT_EQ(turnsAfter({-90, 90}), 0);
  // After one right turn, the rendered picture must match the quarter pattern the fixture reports
  // for a photo turned right.
  turnsAfter({-90});
  EXPECT_EQ(quarterColours(f.s.canvas.layer(ContentLayer(n)).picture), "BRWG");  // turned right
}

TEST(RotateFramePhoto, OnlyWhenThePhotoFileExists) {
  FrameFixture f;
  const int n = placedPhoto(f, 0, QRect(0, 0, 300, 200), {600, 400});
  // With the file removed, the turn is refused and the record is left unchanged. Empty frames and
  // word art are refused too.
  QFile::remove(f.imagePath("p.jpg"));
  const FrameRecord before = f.record(n);
  EXPECT_FALSE(RotateFramePhoto(f.s, n, 90));
  EXPECT_EQ(f.record(n), before);
  const int empty = f.addPhotoFrame(0, QRect(0, 0, 100, 100));
  EXPECT_FALSE(RotateFramePhoto(f.s, empty, 90));
  const int text = f.addFrame(kFrameKindWordArt, 0, QRect(0, 0, 1000, 800), QRect(10, 10, 50, 50));
  EXPECT_FALSE(RotateFramePhoto(f.s, text, 90));
}

TEST(DragSelectedFrame, EachKindOfFrameMovesByItsRule) {
  // c = 50 canvas pixels (Res 254, DisplayScale 2).
  struct Case {
    const char* what;
    int kind, side, covers;
    bool photo;
    QRect box, content;
    int dx, dy;
    double zoom;
    QRect expected;
  };
  // Covering frames clamp the photo so it still covers the box. Text and word art stay on their
  // page, c = 50 from the outer edges and 2c = 100 from the fold at x 1000. A free photo moves
  // without any limit.
  const QRect left(0, 0, 1000, 800), right(1000, 0, 1000, 800);
  // "pan": the drag of 40, -20 at zoom 2 moves the content 20, -10, and a drag of 3 gives 1.5,
  // which lands on 2. "pan stops at the box": 500, -500 would put the left edge at 550 and the
  // bottom at -40, so they stop at 100 and 420, giving y 420 - 400 = 20. "text, fold": 800 + 100 =
  // 900 is 100 short of the fold, and 700 + 50 = 750 is 50 short of the bottom.
  const Case cases[] = {
      {"pan", 1, 0, 1, true, {100, 100, 400, 320}, {50, 60, 500, 400}, 40, -20, 2.0, {70, 50, 500, 400}},
      {"pan halves to even", 1, 0, 1, true, {100, 100, 400, 320}, {50, 60, 500, 400}, 3, 0, 2.0, {52, 60, 500, 400}},
      {"pan stops at the box", 1, 0, 1, true, {100, 100, 400, 320}, {50, 60, 500, 400}, 500, -500, 1.0, {100, 20, 500, 400}},
      {"too small: grown to the box", 1, 0, 1, true, {100, 100, 400, 320}, {150, 150, 200, 160}, 0, 0, 1.0, {100, 100, 400, 320}},
      {"text, outer edge", 2, 0, 1, false, left, {200, 200, 100, 50}, -1000, -1000, 1.0, {50, 50, 100, 50}},
      {"text, fold", 2, 0, 1, false, left, {200, 200, 100, 50}, 2000, 2000, 1.0, {800, 700, 100, 50}},
      {"word art, fold", 5, 1, 1, false, right, {1500, 200, 100, 50}, -1000, 0, 1.0, {1100, 200, 100, 50}},
      {"word art, outer edge", 5, 1, 1, false, right, {1500, 200, 100, 50}, 1000, 0, 1.0, {1850, 200, 100, 50}},
      {"text, inside", 2, 1, 1, false, right, {1500, 200, 100, 50}, 30, 30, 3.0, {1510, 210, 100, 50}},
      {"free photo", 1, 0, 0, true, {0, 0, 10, 10}, {100, 100, 80, 60}, -3000, 5000, 1.0, {-2900, 5100, 80, 60}},
  };
  for (const Case& c : cases) {
    FrameFixture f;
    f.s.tool = QStringLiteral("MOVELAYER");
    const int n = f.addFrame(c.kind, c.side, c.box, c.content, c.covers);
    // Marks the frame as holding a 1000 x 800 photo. An empty covering frame would not move at
    // all, as NothingMoves shows.
    if (c.photo) {
      f.setValue(n, kFrameHasPhoto, 1);
      f.setValue(n, kFramePhotoWidth, 1000);
      f.setValue(n, kFramePhotoHeight, 800);
    }
    f.s.selectedFrame = n;
    DragSelectedFrame(f.s, c.dx, c.dy, c.zoom);
    EXPECT_EQ(f.content(n), c.expected) << c.what;
  }
}

TEST(DragSelectedFrame, NothingMoves) {
  FrameFixture f;
  const int empty = f.addPhotoFrame(0, QRect(100, 100, 400, 320));
  const int text = f.addFrame(kFrameKindText, 0, QRect(0, 0, 1000, 800), QRect(200, 200, 100, 50));
  EXPECT_FALSE(DragSelectedFrame(f.s, 10, 10, 1.0));  // no frame selected: the view scrolls
  f.s.selectedFrame = empty;
  EXPECT_FALSE(DragSelectedFrame(f.s, 10, 10, 1.0));  // an empty covering frame stays
  EXPECT_EQ(f.content(empty), QRect(100, 100, 400, 320));
  f.s.selectedFrame = text;
  EXPECT_TRUE(DragSelectedFrame(f.s, 10, 10, 1.0));  // no tool counts as "MOVELAYER"
  f.s.tool = QStringLiteral("ZOOM");
  EXPECT_FALSE(DragSelectedFrame(f.s, 10, 10, 1.0));
  f.s.tool = QStringLiteral("MOVELAYER");
  // A zoom of 0 is refused.
  EXPECT_FALSE(DragSelectedFrame(f.s, 10, 10, 0.0));
  // Only the one accepted drag, at zoom 1 with no tool set, moved the text, by 10, 10.
  EXPECT_EQ(f.content(text), QRect(210, 210, 100, 50));
}

TEST(EmptyFrame, TakesThePhotoOut) {
  FrameFixture f;
  const int n = placedPhoto(f, 0, QRect(0, 0, 300, 200), {600, 400});
  // A nonzero cleared marker is set so the test can show that emptying resets it to 0.
  f.setValue(n, kFramePhotoCleared, 7);
  const QRect rect = f.content(n);
  ASSERT_TRUE(EmptyFrame(f.s, n));
  const FrameRecord r = f.record(n);
  EXPECT_EQ(r.number(kFrameHasPhoto), 0);
  EXPECT_EQ(r.number(kFramePhotoCleared), 0);
  EXPECT_EQ(r.photoReference(), QString());
  EXPECT_TRUE(f.s.canvas.layer(ContentLayer(n)).picture.isNull());
  // Emptying keeps the content rectangle where it was.
  EXPECT_EQ(f.content(n), rect);
  const int text = f.addFrame(kFrameKindText, 0, QRect(0, 0, 1000, 800), QRect(10, 10, 50, 50));
  EXPECT_FALSE(EmptyFrame(f.s, text));
}

TEST(DeleteTextItem, AsksThenDeletesOnlyTextItems) {
  struct Case { int kind; bool answer; bool deleted; };
  // The question is shown in every case, even for a photo frame. Only text and word art are
  // removed, and only on a yes.
  const Case cases[] = {{kFrameKindPhoto, true, false}, {kFrameKindText, false, false},
                        {kFrameKindText, true, true},   {kFrameKindWordArt, true, true}};
  for (const Case& c : cases) {
    FrameFixture f;
    ScopedPrompter p;
    p.prompter.answerQuestions({c.answer});
    const int n = f.addFrame(c.kind, 0, QRect(0, 0, 1000, 800), QRect(10, 10, 50, 50));
    // A second frame is added after the one under test. When the first is deleted, this one is
    // renumbered to frame 1.
    f.addFrame(kFrameKindPhoto, 1, QRect(1000, 0, 100, 100), QRect(1000, 0, 100, 100));
    f.s.selectedFrame = n;
    EXPECT_EQ(DeleteTextItem(f.s), c.deleted) << c.kind;
    ASSERT_EQ(p.prompter.shown().size(), 1u);
    EXPECT_EQ(p.prompter.shown()[0].kind, vtl::platform::ScriptedPrompter::Shown::Question);
    EXPECT_EQ(p.prompter.shown()[0].text, QStringLiteral("确定要删除选中文字吗？"));
    EXPECT_EQ(p.prompter.shown()[0].title, QStringLiteral("删除文字"));
    EXPECT_EQ(FrameCount(f.s.canvas), c.deleted ? 1 : 2);
    // A deletion clears the selection; a refusal keeps it.
    EXPECT_EQ(f.s.selectedFrame, c.deleted ? 0 : n);
    // When deleted, the photo frame above has moved down to frame 1.
    EXPECT_EQ(f.record(1).side(), c.deleted ? 1 : 0);
  }
  FrameFixture none;
  ScopedPrompter p;
  // With nothing selected, no question is asked.
  EXPECT_FALSE(DeleteTextItem(none.s));
  EXPECT_TRUE(p.prompter.shown().empty());
}

TEST(OptimisationSwitches, SetTheValueAndRenderAgain) {
  FrameFixture f;
  QImage dull(60, 40, QImage::Format_RGB32);
  // A low-contrast gradient: red runs from 100 to 100 + 59 / 2 = 129 across the 60 columns,
  // leaving colour optimisation room to stretch it.
  for (int x = 0; x < 60; ++x) {
    for (int y = 0; y < 40; ++y) dull.setPixel(x, y, qRgb(100 + x / 2, 120, 90 + x / 3));
  }
  FrameFixture::savePicture(dull, f.imagePath("dull.jpg"), "JPG");
  const int n = f.addPhotoFrame(0, QRect(0, 0, 60, 40));
  ASSERT_TRUE(DropPhotoOnFrame(f.s, n, "dull.jpg"));
  const QImage plain = f.s.canvas.layer(ContentLayer(n)).picture;

  ASSERT_TRUE(SetColourOptimisation(f.s, n, true));
  EXPECT_EQ(f.record(n).number(kFrameColourOpt), 1);
  // Column 0 holds the darkest red, and after colour optimisation it drops to 10 or below.
  EXPECT_LE(qRed(f.s.canvas.layer(ContentLayer(n)).picture.pixel(0, 20)), 10);
  ASSERT_TRUE(SetSkinOptimisation(f.s, n, true));
  EXPECT_EQ(f.record(n).number(kFrameSkinOpt), 1);
  ASSERT_TRUE(SetColourOptimisation(f.s, n, false));
  ASSERT_TRUE(SetSkinOptimisation(f.s, n, false));
  EXPECT_EQ(f.record(n).number(kFrameColourOpt), 0);
  // With both switches off again, the render equals the first plain one.
  EXPECT_EQ(f.s.canvas.layer(ContentLayer(n)).picture, plain);

  // With the photo file gone, both switches fail and the record stays as it was.
  QFile::remove(f.imagePath("dull.jpg"));
  const FrameRecord before = f.record(n);
  EXPECT_FALSE(SetColourOptimisation(f.s, n, true));
  EXPECT_FALSE(SetSkinOptimisation(f.s, n, true));
  EXPECT_EQ(f.record(n), before);
}

TEST(DoubleClick, OpensTheEditorThatFits) {
  FrameFixture f;
  const int photo = placedPhoto(f, 0, QRect(0, 0, 300, 200), {600, 400});
  const int gone = placedPhoto(f, 0, QRect(0, 300, 300, 200), {600, 400}, "gone.jpg");
  QFile::remove(f.imagePath("gone.jpg"));
  const int empty = f.addPhotoFrame(1, QRect(1000, 0, 100, 100));
  const int text = f.addFrame(kFrameKindText, 1, QRect(1000, 0, 1000, 800), QRect(1100, 100, 50, 50));
  const int wordArt = f.addFrame(kFrameKindWordArt, 1, QRect(1000, 0, 1000, 800), QRect(1100, 200, 50, 50));
  const int outside = placedPhoto(f, 1, QRect(1500, 0, 300, 200), {60, 40}, "q.jpg");
  FrameRecord r = f.record(outside);
  r.setText(kFramePhotoRef, "FILE=../q.jpg");  // a page file pointing out of the folder
  WriteFrame(f.s.canvas, outside, r);
  // album/q.jpg is written so that a file exists outside the image folder. Double-clicking the
  // frame that points there must still give None.
  f.folder.write("album/q.jpg", "x");

  struct Case { int frame; DoubleClickAction::Kind kind; QString path; };
  // Only a photo whose file exists gives EditPhoto, with its full path. Text and word art give
  // EditText with no path, and everything else gives None.
  const Case cases[] = {{photo, DoubleClickAction::EditPhoto, f.imagePath("p.jpg")},
                        {gone, DoubleClickAction::None, {}},
                        {empty, DoubleClickAction::None, {}},
                        {text, DoubleClickAction::EditText, {}},
                        {wordArt, DoubleClickAction::EditText, {}},
                        {outside, DoubleClickAction::None, {}},
                        {0, DoubleClickAction::None, {}}};
  for (const Case& c : cases) {
    f.s.selectedFrame = c.frame;
    const DoubleClickAction action = DoubleClickOnSelectedFrame(f.s);
    EXPECT_EQ(action.kind, c.kind) << c.frame;
    EXPECT_EQ(action.photoPath, c.path) << c.frame;
  }
}
