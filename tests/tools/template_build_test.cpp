/*
 * Builds a template file from a generated three-photo source and checks what comes out. The
 * header, the JPEG preview and the layer stream must read back with the frames, boxes and caption
 * style that the source describes. Building the same source twice must give identical bytes.
 * Applying the built template to an album must put every frame on the right page, clear of the
 * guide bands, and the template's first photo frame must take a dropped photo. A font that is not
 * installed must fail the build, name the source line and write no file. A separate test checks
 * the gradient and paper backgrounds.
 */
#include "authoring/page_drawing.h"
#include "authoring/page_geometry.h"
#include "authoring/template_build.h"
#include "authoring/template_layout.h"

#include "canvas/layer_stream.h"
#include "editor/apply_template.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/page_guides.h"
#include "platform/prompter.h"
#include "platform/rounding.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "template/template_file.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

using namespace vtl;
using namespace vtl::authoring;

namespace {

// Each test gets its own temporary folder, and the three-photo source is written into it before
// any build.
class TemplateBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build checks fonts, and those checks need the GUI application, so it exists before any
    // source is built.
    test::EnsureGuiApplication();
    source = folder.write("L3-row.tpl", test::ToolTemplateSource(3));
    target = folder.path("out/L3-row.tpt");
  }

  // Turns the build's error text into a test failure but still returns the result, so callers can
  // stop with ASSERT_TRUE.
  bool build() {
    SourceError error;
    const bool ok = BuildTemplateFile(source, target, error);
    if (!ok) ADD_FAILURE() << error.text().toStdString();
    return ok;
  }

  test::TestFolder folder;
  QString source;
  QString target;
};

TEST_F(TemplateBuildTest, TheTemplateReadsBackWithItsHeaderPreviewAndFrames) {
  ASSERT_TRUE(build());
  templates::TemplateHeader header;
  ASSERT_TRUE(templates::ReadTemplateHeader(target, header));
  EXPECT_EQ(header.displayName(), "测试");
  EXPECT_EQ(header.version, 3);
  EXPECT_EQ(header.kind, 0);
  EXPECT_EQ(header.frameCount, 3);  // photo frames only

  QByteArray preview;
  ASSERT_TRUE(templates::ReadTemplateSection(target, "PRE", preview));
  const QImage picture = QImage::fromData(preview, "JPEG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), kPreviewSide);  // landscape: the width is the longer side

  QByteArray stream;
  ASSERT_TRUE(templates::ReadTemplateLayerStream(target, stream));
  const auto image = canvas::decodeLayerStream(stream);
  ASSERT_TRUE(image);
  // Background, rule, three photos, caption.
  ASSERT_EQ(editor::FrameCount(*image), 6);
  // 19 is 6 × 3 + 1, which fits the three-layers-per-frame numbering that later checks use, such
  // as layer n × 3 − 2 for frame n.
  ASSERT_EQ(image->layerCount(), 19);
  // Expected kinds in frame order: the two decorations share one kind, the three photos a second
  // and the caption a third. Side 0 holds before the template is applied anywhere.
  const int kinds[] = {0, 0, 1, 1, 1, 2};
  for (int n = 1; n <= 6; ++n) {
    const editor::FrameRecord record = editor::ReadFrame(*image, n);
    EXPECT_EQ(record.kind(), kinds[n - 1]) << "frame " << n;
    EXPECT_EQ(record.side(), 0);
  }
  // A photo frame: covering its box, empty, the box where the source says.
  const double px = 50 / 25.4;
  // Frame 3 is the first photo, and its box comes from ToolTemplateSource with i = 0: rect 20 30
  // 35 100.
  const editor::FrameRecord photo = editor::ReadFrame(*image, 3);
  EXPECT_EQ(photo.number(editor::kFrameCoversBox), 1);
  EXPECT_EQ(photo.number(editor::kFrameHasPhoto), 0);
  EXPECT_EQ(photo.photoReference(), "");
  EXPECT_EQ(image->layerRect(editor::BoxLayer(3)), ToPixels({20, 30, 35, 100}, px));
  EXPECT_EQ(image->layerRect(editor::ContentLayer(3)), image->layerRect(editor::BoxLayer(3)));
  // The layer two below the box must enclose the box, not merely touch it.
  EXPECT_TRUE(image->layerRect(editor::BoxLayer(3) - 2).contains(image->layerRect(editor::BoxLayer(3))));
  // A decoration: picture in the lowest layer, nothing to select, nothing to fill.
  const editor::FrameRecord background = editor::ReadFrame(*image, 1);
  EXPECT_EQ(background.number(editor::kFrameHasPhoto), 1);
  // The background has no content area to click or fill, while layer 1 spans the whole image.
  EXPECT_TRUE(image->layerRect(editor::ContentLayer(1)).isEmpty());
  EXPECT_EQ(image->layerRect(1), QRect(0, 0, image->width(), image->height()));
  // The caption keeps its text and style for the text editor.
  const editor::FrameRecord caption = editor::ReadFrame(*image, 6);
  EXPECT_EQ(caption.number(editor::kFrameHasPhoto), 1);
  EXPECT_TRUE(caption.text(editor::kFrameText2).startsWith("{\\rtf1"));
  EXPECT_TRUE(caption.text(editor::kFrameText2).contains("\\u25105?"));  // 我
  EXPECT_EQ(caption.text(editor::kFrameFontName), "Noto Serif CJK SC");
  // 18 matches the source's "size 18" line.
  EXPECT_EQ(caption.number(31), 18);
  EXPECT_EQ(caption.number(35), 2);
  // The source's colour 90,80,70 packed with red in the lowest byte: 90 + 20480 + 4587520 =
  // 4608090.
  EXPECT_EQ(caption.number(36), 90 + 256 * 80 + 65536 * 70);
  EXPECT_FALSE(image->layer(editor::ContentLayer(6)).picture.isNull());
  // The caption's box spans the whole image, not the 20 150 180 16 rectangle of its source block.
  EXPECT_EQ(image->layerRect(editor::BoxLayer(6)), QRect(0, 0, image->width(), image->height()));
}

TEST_F(TemplateBuildTest, TheSameSourceGivesTheSameBytes) {
  ASSERT_TRUE(build());
  const QByteArray first = folder.read("out/L3-row.tpt");
  // Removing the first output means the second comparison reads a file that the second build
  // wrote.
  ASSERT_TRUE(QFile::remove(target));
  ASSERT_TRUE(build());
  EXPECT_FALSE(first.isEmpty());
  EXPECT_EQ(folder.read("out/L3-row.tpt"), first);
}

TEST_F(TemplateBuildTest, AppliesToASpreadAndTakesPhotos) {
  ASSERT_TRUE(build());
  // The album takes its canvas size, resolution and display scale from page geometry 0, the same
  // figures the template was laid out for.
  const PageGeometry page = *PageGeometryOf(0);
  test::AlbumFixture album({.pageWidth = page.canvasWidth, .pageHeight = page.canvasHeight,
                            .res = page.res, .displayScale = page.displayScale});
  ASSERT_TRUE(album.ok());
  editor::AlbumSession& s = album.session;
  platform::ScriptedPrompter prompter;
  // The scripted prompter catches any question ApplyTemplate asks, and an empty shown() proves
  // that none was asked. It is unset straight after so that later tests start without it.
  platform::setPrompter(&prompter);
  ASSERT_TRUE(editor::ApplyTemplate(s, target, 1, false));
  platform::setPrompter(nullptr);
  EXPECT_TRUE(prompter.shown().empty());
  ASSERT_EQ(editor::FrameCount(s.canvas), 6);

  // Every photo frame and the caption lie on the right page, clear of the
  // fold band and the trim band the guides draw.
  const editor::GuideBands bands = editor::GuideBandsOf(s);
  // Trim band worked through: with b = 10, roundHalfEven(10 / 2 − 2) = 3, plus 10 gives 13. With b
  // = 9, 2.5 rounds half-even to 2, giving 11.
  const int trim = platform::roundHalfEven(bands.b / 2.0 - 2) + bands.b;
  // The right page runs from x = canvasWidth to 2 × canvasWidth − 1. The safe box cuts c pixels
  // from each side and trim pixels from the top and bottom, with both corners inclusive.
  const QRect safe(QPoint(page.canvasWidth + bands.c, trim),
                   QPoint(2 * page.canvasWidth - bands.c - 1, page.canvasHeight - trim - 1));
  for (int n = 1; n <= 6; ++n) {
    const editor::FrameRecord record = editor::ReadFrame(s.canvas, n);
    EXPECT_EQ(record.side(), 1);
    if (record.kind() == editor::kFrameKindPhoto) {
      // Photo frames are judged by layer n × 3 − 2 and the caption by its content layer, since the
      // caption's box covers the whole page.
      EXPECT_TRUE(safe.contains(s.canvas.layerRect(n * 3 - 2))) << "frame " << n;
    }
    if (record.kind() == editor::kFrameKindText) {
      EXPECT_TRUE(safe.contains(s.canvas.layerRect(editor::ContentLayer(n)))) << "frame " << n;
    }
  }
  // A click beside the photos selects nothing (the background is no frame to
  // select); a click in a photo frame selects it.
  EXPECT_EQ(editor::FrameAt(s.canvas, QPoint(page.canvasWidth + 5, 5)), 0);
  const QRect box = s.canvas.layerRect(editor::BoxLayer(3));
  EXPECT_EQ(editor::FrameAt(s.canvas, box.center()), 3);

  album.writePhoto("a.jpg", QSize(600, 900));
  // The 600 × 900 photo must exist in the album before the drop. Afterwards the content layer must
  // cover the whole box, and the frame must record "FILE=" plus the file name.
  ASSERT_TRUE(editor::DropPhotoOnFrame(s, 3, "a.jpg"));
  const QRect content = s.canvas.layerRect(editor::ContentLayer(3));
  EXPECT_TRUE(content.contains(box)) << "the photo covers its frame";
  EXPECT_EQ(editor::ReadFrame(s.canvas, 3).photoReference(), "FILE=a.jpg");
}

TEST_F(TemplateBuildTest, AFontThatIsNotInstalledNamesTheLine) {
  QByteArray text = test::ToolTemplateSource(1);
  text.replace("font Noto Serif CJK SC", "font No Such Family Anywhere");
  source = folder.write("L1.tpl", text);
  SourceError error;
  EXPECT_FALSE(BuildTemplateFile(source, target, error));
  EXPECT_EQ(error.line, 13);  // the [text] block
  EXPECT_TRUE(error.message.contains("is not installed")) << error.text().toStdString();
  // A failed build writes no output file.
  EXPECT_FALSE(QFile::exists(target));
}

TEST(PageDrawingTest, BackgroundsFillThePageAndPaperIsCalm) {
  const QSize size(300, 200);
  Background gradient;
  gradient.kind = Background::Kind::Gradient;
  gradient.first = QColor(255, 255, 255);
  gradient.second = QColor(0, 0, 0);
  const QImage blend = DrawBackground(gradient, size);
  ASSERT_EQ(blend.size(), size);
  // Rows 2 and 197 of 200 are sampled, near the ends of the blend but off the edge rows.
  EXPECT_GT(qGray(blend.pixel(150, 2)), 240);   // top: the first colour
  EXPECT_LT(qGray(blend.pixel(150, 197)), 15);  // bottom: the second

  // Only red is checked. The mean stays within 2 of the base 240, and the largest difference from
  // 240 is above 0 and below 40.
  const QImage paper = DrawPaper(QColor(240, 235, 225), 8, 1, size);
  double sum = 0;
  int spread = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int red = qRed(paper.pixel(x, y));
      sum += red;
      spread = std::max(spread, std::abs(red - 240));
    }
  }
  EXPECT_NEAR(sum / (size.width() * size.height()), 240, 2);
  EXPECT_GT(spread, 0);   // it has grain
  EXPECT_LT(spread, 40);  // and stays calm
  // The same arguments give an identical image, while changing the third argument from 1 to 2
  // changes the pixels.
  EXPECT_EQ(DrawPaper(QColor(240, 235, 225), 8, 1, size), paper);
  EXPECT_NE(DrawPaper(QColor(240, 235, 225), 8, 2, size), paper);
}

}  // namespace
