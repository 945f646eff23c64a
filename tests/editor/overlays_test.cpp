/*
 * Checks the overlay state the editor computes for a spread. That covers each frame's caption,
 * caption area, outline and low-resolution flag, plus the tool box and tool buttons shown for the
 * selected frame. ComputeOverlays reads a fixture session, while IsLowResolution is tested alone
 * on hand-built records at display scale 2. The tooltip functions are compared with their expected
 * texts.
 */
#include "editor/overlays.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

using namespace vtl::editor;
using vtl::test::FrameFixture;

TEST(Overlays, CaptionsAndOutlines) {
  FrameFixture f;
  const int empty = f.addPhotoFrame(0, QRect(10, 20, 100, 80));
  const int photo = f.addPhotoFrame(0, QRect(200, 20, 100, 80));
  f.setValue(photo, kFrameHasPhoto, 1);
  const int text = f.addFrame(kFrameKindText, 1, QRect(1000, 0, 1000, 800), QRect(1100, 100, 60, 30));
  const int wordArt = f.addFrame(kFrameKindWordArt, 1, QRect(1000, 0, 1000, 800), QRect(1100, 200, 60, 30));
  // Two kind-0 frames: one with a 10 x 10 content, and a decoration whose content has no size.
  const int other = f.addFrame(0, 1, QRect(), QRect(1500, 500, 10, 10));
  const int decoration = f.addFrame(0, 0, QRect(), QRect(400, 400, 0, 0));
  // A text item that holds text ("V04" 1) shows it, not the caption.
  const int written = f.addFrame(kFrameKindWordArt, 1, QRect(1000, 0, 1000, 800), QRect(1100, 300, 60, 30));
  f.setValue(written, kFrameHasPhoto, 1);
  // A new text item while the text editor previews it: "V04" is still 0,
  // but the page shows the text.
  const int previewed =
      f.addFrame(kFrameKindText, 1, QRect(1000, 0, 1000, 800), QRect(1100, 400, 60, 30));
  QImage preview(60, 30, QImage::Format_ARGB32_Premultiplied);
  preview.fill(Qt::black);
  f.s.canvas.setLayerPicture(ContentLayer(previewed), preview);

  const OverlayState state = ComputeOverlays(f.s);
  ASSERT_EQ(state.frames.size(), 8u);
  const std::pair<int, QString> captions[] = {{empty, "拖入照片"}, {photo, ""}, {text, "双击编辑文字"},
                                              {wordArt, "双击编辑文字"}, {other, ""}, {decoration, ""},
                                              {written, ""}, {previewed, ""}};
  // Entries follow frame order, so frame n sits at index n - 1, and each caption area is the
  // frame's content.
  for (const auto& [n, caption] : captions) {
    EXPECT_EQ(state.frames[n - 1].frame, n);
    EXPECT_EQ(state.frames[n - 1].caption, caption) << n;
    EXPECT_EQ(state.frames[n - 1].captionArea, f.content(n));
  }
  // The outline is the content grown by 2 on every side, so (10, 20, 100, 80) becomes (8, 18, 104,
  // 84). Content with no size gets a null outline.
  EXPECT_EQ(state.frames[empty - 1].outline, QRect(8, 18, 104, 84));
  EXPECT_EQ(state.frames[text - 1].outline, QRect(1098, 98, 64, 34));
  EXPECT_TRUE(state.frames[decoration - 1].outline.isNull());
  // The warning anchor sits at the outline's top right: x 8 + 104 = 112, y 18.
  EXPECT_EQ(state.frames[empty - 1].warningAnchor, QPoint(112, 18));
  // Nothing is selected, so no tool box and no button shows.
  EXPECT_EQ(state.toolBox, ToolBox::None);
  for (bool visible : state.buttonVisible) EXPECT_FALSE(visible);
}

TEST(Overlays, LowResolutionWarning) {
  // DisplayScale 2: a 1000 x 800 photo prints 1:1 at 500 x 400 canvas pixels;
  // the warning starts above 1.85 times: (W + 4) x 2 / 1000 > 1.85, W > 921.
  struct Case { QSize photo; int rotation; QSize content; bool warned; };
  const Case cases[] = {
      {{1000, 800}, 0, {921, 736}, false},  // 925 x 2 / 1000 = 1.85 exactly: not above
      {{1000, 800}, 0, {922, 700}, true},
      {{1000, 800}, 0, {900, 737}, true},   // the height alone: 741 x 2 / 800 = 1.8525
      {{1000, 800}, 0, {500, 400}, false},
      {{1000, 800}, 90, {736, 921}, false},  // turned: compared with 800 x 1000
      {{1000, 800}, 90, {737, 900}, true},
      {{0, 0}, 0, {2000, 2000}, false},    // no size known: no warning
  };
  for (const Case& c : cases) {
    FrameRecord r;
    r.setNumber(kFrameKind, kFrameKindPhoto);
    r.setNumber(kFrameHasPhoto, 1);
    r.setNumber(kFramePhotoWidth, c.photo.width());
    r.setNumber(kFramePhotoHeight, c.photo.height());
    r.setNumber(kFrameRotation, c.rotation);
    // The last argument is the display scale.
    EXPECT_EQ(IsLowResolution(r, QRect(QPoint(0, 0), c.content), 2.0), c.warned)
        << c.content.width() << "x" << c.content.height() << " turned " << c.rotation;
  }
  // Without kFrameHasPhoto the record is not flagged, though a 10 x 10 photo shown at 500 x 500
  // would be far above 1.85.
  FrameRecord empty;
  empty.setNumber(kFrameKind, kFrameKindPhoto);
  empty.setNumber(kFramePhotoWidth, 10);
  empty.setNumber(kFramePhotoHeight, 10);
  EXPECT_FALSE(IsLowResolution(empty, QRect(0, 0, 500, 500), 2.0));  // no photo in it

  FrameFixture f;
  // The 922 x 700 frame matches the second case above, so ComputeOverlays flags it too.
  const int n = f.addPhotoFrame(0, QRect(0, 0, 922, 700));
  f.setValue(n, kFrameHasPhoto, 1);
  f.setValue(n, kFramePhotoWidth, 1000);
  f.setValue(n, kFramePhotoHeight, 800);
  EXPECT_TRUE(ComputeOverlays(f.s).frames[0].lowResolution);
  EXPECT_EQ(LowResolutionTooltip(),
            QStringLiteral("图片精度低，可能会影响相册输出品质（但不影响屏保和电子相册清晰度）"));
}

TEST(Overlays, TheToolBoxOfTheSelectedFrame) {
  FrameFixture f;
  const int photo = f.addPhotoFrame(0, QRect(0, 0, 100, 100));
  const int text = f.addFrame(kFrameKindText, 1, QRect(1000, 0, 1000, 800), QRect(1100, 100, 60, 30));
  struct Case { int frame; int colour, skin; ToolBox box; std::vector<int> buttons; };
  // In these cases a photo frame shows buttons 0, 1, 2, 3, 5 and 6. A colour value of 1 shows
  // button 4 instead of 9, and a skin value of 1 shows 10 instead of 11. A text item shows only 7
  // and 8.
  const Case cases[] = {
      {photo, 0, 0, ToolBox::Photo, {0, 1, 2, 3, 5, 6, 9, 11}},
      {photo, 1, 0, ToolBox::Photo, {0, 1, 2, 3, 4, 5, 6, 11}},
      {photo, 0, 1, ToolBox::Photo, {0, 1, 2, 3, 5, 6, 9, 10}},
      {photo, 1, 1, ToolBox::Photo, {0, 1, 2, 3, 4, 5, 6, 10}},
      {text, 0, 0, ToolBox::Text, {7, 8}},
      {0, 0, 0, ToolBox::None, {}},
  };
  for (const Case& c : cases) {
    // The photo frame's switches are set every round, even when another frame is selected.
    f.setValue(photo, kFrameColourOpt, c.colour);
    f.setValue(photo, kFrameSkinOpt, c.skin);
    f.s.selectedFrame = c.frame;
    const OverlayState state = ComputeOverlays(f.s);
    EXPECT_EQ(state.toolBox, c.box) << c.frame;
    std::vector<int> visible;
    for (int i = 0; i < kToolButtonCount; ++i) {
      if (state.buttonVisible[i]) visible.push_back(i);
    }
    EXPECT_EQ(visible, c.buttons) << c.frame << " " << c.colour << c.skin;
  }
}

TEST(Overlays, ToolButtonTooltips) {
  const char* expected[] = {"放大照片", "缩小照片", "左转90度", "右转90度", "选中照片已启用色彩优化",
                            "清空图框", "编辑照片", "删除文字", "编辑文字", "选中照片还未启用色彩优化",
                            "选中照片已启用肤色优化", "选中照片还未启用肤色优化"};
  for (int i = 0; i < kToolButtonCount; ++i) EXPECT_EQ(ToolButtonTooltip(i), QString::fromUtf8(expected[i])) << i;
  // Indexes outside the table give an empty string.
  EXPECT_EQ(ToolButtonTooltip(-1), QString());
  EXPECT_EQ(ToolButtonTooltip(12), QString());
}
