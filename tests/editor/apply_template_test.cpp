/*
 * Tests ApplyTemplate and DropTemplate, which load a template file's frames onto one side of the
 * spread shown in an AlbumSession. Each frame occupies three consecutive layers after the
 * background layer 0: box, content, box. Frame n's content is therefore layer 3n-1 and its record
 * is written through WriteFrame. WriteTwoFrameTemplate builds a 1000 x 800 template with two photo
 * frames. SessionFixture gives an album with 500 x 400 pages and a 1000 x 400 canvas holding
 * frames on both pages. Successful applications are expected to scale and shift the template
 * frames, move replaced photos into photoHolding, rebuild UsedFiles, reset the background and set
 * the tool. Damaged templates and bad arguments must leave every one of these untouched.
 */
#include "editor/apply_template.h"
#include "editor/frames.h"
#include "editor/used_files.h"

#include "canvas/layer_stream.h"
#include "canvas/layer_stream_signature.h"
#include "platform/prompter.h"
#include "support/test_folder.h"
#include "template/template_writer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

using namespace vtl;
using namespace vtl::editor;

namespace {

// Fills an 8 x 6 picture with one colour, so a copied pixel shows where a picture came from.
QImage SolidPicture(QColor colour, int width = 8, int height = 6) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

// Appends a frame whose content layer holds a picture at `content` and whose
// box layer is `box`; returns its number.
int AddTestFrame(canvas::LayeredImage& image, int side, int kind, const QString& reference,
                 QRect content, QRect box, QColor colour = Qt::red) {
  // AddFrame returns the three new layer indices; the outer two get the box rectangle and the
  // middle one the content and picture.
  const auto layers = AddFrame(image);
  image.setLayerRect(layers[0], box);
  image.setLayerRect(layers[1], content);
  image.setLayerPicture(layers[1], SolidPicture(colour));
  image.setLayerRect(layers[2], box);
  FrameRecord record;
  record.setNumber(kFrameKind, kind);
  record.setNumber(kFrameSide, side);
  record.setText(kFramePhotoRef, reference);
  // The content layer is the middle of three layers after layer 0: the first frame's layers are 1
  // to 3, so (2 + 1) / 3 = 1, and the second's are 4 to 6, so (5 + 1) / 3 = 2.
  const int n = (layers[1] + 1) / 3;
  WriteFrame(image, n, record);
  return n;
}

// A template of `width` x `height` with two frames: the first shows a
// decoration picture ("FILE=deco.png"), the second is empty. Their rectangles
// are chosen so that scaling by one half lands on halves.
QString WriteTwoFrameTemplate(const test::TestFolder& dir, int width = 1000, int height = 800) {
  canvas::LayeredImage image;
  image.newBlankImage(width, height);
  AddTestFrame(image, 0, kFrameKindPhoto, QStringLiteral("FILE=deco.png"), QRect(101, 3, 301, 5),
               QRect(99, 1, 305, 9), Qt::blue);
  // This frame's content rectangle lies outside its box; both are scaled independently.
  AddTestFrame(image, 0, kFrameKindPhoto, QString(), QRect(103, 7, 201, 11), QRect(600, 500, 400, 300));
  templates::TemplateHeader header;
  header.name = "Two";
  // The header gets the 7-byte preview "preview", whose position the damaged-template test relies
  // on.
  header.version = 3;
  header.frameCount = 2;
  const QString path = dir.path(QStringLiteral("two.tpt"));
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
  // returns a value.
  EXPECT_TRUE(templates::WriteTemplateFile(path, header, "preview", canvas::encodeLayerStream(image)));
  return path;
}

// An open album with 500 x 400 pages, showing inner spread 2, whose canvas
// holds a photo frame and a text item on the right page and a photo frame on
// the left page.
struct SessionFixture {
  AlbumSession s;
  // Frame numbers in the order added: rightPhoto 1, leftPhoto 2, rightText 3.
  int rightPhoto = 0, leftPhoto = 0, rightText = 0;

  SessionFixture() {
    s.record.Name = QStringLiteral("海边");
    s.record.Width = 500;
    s.record.Height = 400;
    s.record.Pages.resize(3);
    s.record.PageCount = 3;
    // Spread 2 is an inner spread; the DropTemplate test below treats spreads 0 and 1 differently.
    s.currentSpread = 2;
    // Two 500-wide pages side by side; side 1 starts at x = 500.
    s.canvas.newBlankImage(1000, 400);
    // Refusals must leave this colour, and a successful apply replaces it with 255,255,255.
    s.canvas.setBackgroundColor(QStringLiteral("10,20,30"));
    rightPhoto = AddTestFrame(s.canvas, 1, kFrameKindPhoto, QStringLiteral("FILE=old.jpg"),
                              QRect(600, 20, 120, 90), QRect(610, 30, 100, 70));
    leftPhoto = AddTestFrame(s.canvas, 0, kFrameKindPhoto, QStringLiteral("FILE=left.jpg"),
                             QRect(10, 20, 120, 90), QRect(10, 20, 120, 90));
    // The text frame's box covers the whole right page.
    rightText = AddTestFrame(s.canvas, 1, kFrameKindText, QString(), QRect(700, 300, 50, 20),
                             QRect(500, 0, 500, 400));
  }
};

struct Geometry {
  int left, top, width, height;
};

// SCOPED_TRACE tags failures with the layer index; the ASSERT leaves only this helper, not the
// test.
void ExpectLayer(const canvas::LayeredImage& image, int index, Geometry g) {
  SCOPED_TRACE(index);
  ASSERT_TRUE(image.isLayer(index));
  EXPECT_EQ(image.layerRect(index), QRect(g.left, g.top, g.width, g.height));
}

}  // namespace

TEST(ApplyTemplate, ReplacesTheFramesOfOneSideWithScaledTemplateFrames) {
  test::TestFolder dir;
  const QString path = WriteTwoFrameTemplate(dir);
  SessionFixture f;
  // Selecting the left photo, frame 2, shows whether the selection is renumbered when frames
  // before it go.
  f.s.selectedFrame = f.leftPhoto;
  // Copies are taken before applying, because frame numbers and layer indices change.
  const canvas::Layer leftContent = f.s.canvas.layer(ContentLayer(f.leftPhoto));
  const canvas::Layer replacedPhoto = f.s.canvas.layer(ContentLayer(f.rightPhoto));

  // Side 1 without keeping frames removes both right-page frames, the photo and the text.
  ASSERT_TRUE(ApplyTemplate(f.s, path, 1, false));

  // The left page's frame is now frame 1, followed by the template's two frames.
  ASSERT_EQ(FrameCount(f.s.canvas), 3);
  // 10 = background layer + 3 frames x 3 layers.
  EXPECT_EQ(f.s.canvas.layerCount(), 10);
  EXPECT_EQ(ReadFrame(f.s.canvas, 1).photoReference(), QStringLiteral("FILE=left.jpg"));
  EXPECT_EQ(f.s.canvas.layer(ContentLayer(1)).rect(), leftContent.rect());
  EXPECT_EQ(f.s.selectedFrame, 1);  // the selection follows its frame down

  // Scaled by 500/1000 and 400/800, halves to even, moved onto the right page.
  ExpectLayer(f.s.canvas, 4, {500 + 50, 0, 152, 4});  // 99,1,305,9 -> 49.5,0.5,152.5,4.5
  ExpectLayer(f.s.canvas, 5, {500 + 50, 2, 150, 2});  // 101,3,301,5 -> 50.5,1.5,150.5,2.5
  // The second box 600,500,400,300 halves exactly to 300,250,200,150 before the 500 shift.
  ExpectLayer(f.s.canvas, 7, {500 + 300, 250, 200, 150});
  ExpectLayer(f.s.canvas, 8, {500 + 52, 4, 100, 6});  // 103,7,201,11 -> 51.5,3.5,100.5,5.5
  // Both template frames become photo frames on the right page.
  for (int n : {2, 3}) {
    EXPECT_EQ(ReadFrame(f.s.canvas, n).side(), 1) << n;
    EXPECT_EQ(ReadFrame(f.s.canvas, n).kind(), kFrameKindPhoto) << n;
  }
  EXPECT_EQ(ReadFrame(f.s.canvas, 2).photoReference(), QStringLiteral("FILE=deco.png"));
  // The pictures come along.
  const QColor copied = f.s.canvas.layer(5).picture.pixelColor(0, 0);  // JPEG in the template
  // A tolerance, because the picture went through JPEG in the template.
  EXPECT_TRUE(copied.blue() > 240 && copied.red() < 16 && copied.green() < 16) << copied.name().toStdString();

  // The replaced photo is kept with its rectangle and record; the text is not.
  ASSERT_EQ(f.s.photoHolding.layerCount(), 2);
  EXPECT_EQ(f.s.photoHolding.layer(1).rect(), replacedPhoto.rect());
  EXPECT_EQ(f.s.photoHolding.layer(1).name, replacedPhoto.name);
  EXPECT_EQ(f.s.photoHolding.layer(1).picture.pixelColor(0, 0), QColor(Qt::red));

  // One *name* per photo, in frame order: the kept left photo, then the template's decoration;
  // old.jpg has gone.
  EXPECT_EQ(f.s.record.Pages[2].UsedFiles, QStringLiteral("*left.jpg**deco.png*"));
  // The applied template resets the background to white.
  EXPECT_EQ(f.s.canvas.backgroundColorText(), QStringLiteral("255,255,255"));
  EXPECT_EQ(f.s.tool, QStringLiteral("MOVELAYER"));
}

TEST(ApplyTemplate, ToTheLeftSideKeepsTheRightPageAndDoesNotShift) {
  test::TestFolder dir;
  const QString path = WriteTwoFrameTemplate(dir);
  SessionFixture f;
  ASSERT_TRUE(ApplyTemplate(f.s, path, 0, false));
  // 3 frames - 1 left photo + 2 from the template = 4; the right page's frames keep numbers 1 and
  // 2.
  ASSERT_EQ(FrameCount(f.s.canvas), 4);
  EXPECT_EQ(ReadFrame(f.s.canvas, 1).photoReference(), QStringLiteral("FILE=old.jpg"));
  EXPECT_EQ(ReadFrame(f.s.canvas, 2).kind(), kFrameKindText);
  // The first template content 101,3,301,5 halves to 50,2,150,2 with no shift on the left page.
  ExpectLayer(f.s.canvas, ContentLayer(3), {50, 2, 150, 2});
  EXPECT_EQ(ReadFrame(f.s.canvas, 3).side(), 0);
  EXPECT_EQ(f.s.record.Pages[2].UsedFiles, QStringLiteral("*old.jpg**deco.png*"));
  // The held photo is the replaced left one.
  EXPECT_EQ(f.s.photoHolding.layerCount(), 2);  // the left photo
}

TEST(ApplyTemplate, KeepFramesAddsBesideTheFramesThere) {
  test::TestFolder dir;
  const QString path = WriteTwoFrameTemplate(dir);
  SessionFixture f;
  const QList<canvas::Layer> before = f.s.canvas.layers();
  // A stale list, so the result shows that UsedFiles is rebuilt from the canvas.
  f.s.record.Pages[2].UsedFiles = QStringLiteral("*left.jpg*");

  ASSERT_TRUE(ApplyTemplate(f.s, path, 1, true));

  // Keeping frames: 3 existing + 2 from the template = 5.
  ASSERT_EQ(FrameCount(f.s.canvas), 5);
  // Layers 1 onward are unchanged; the template's frames are appended after them.
  for (int i = 1; i < before.size(); ++i) {
    EXPECT_EQ(f.s.canvas.layer(i).name, before[i].name) << i;
    EXPECT_EQ(f.s.canvas.layer(i).rect(), before[i].rect()) << i;
  }
  ExpectLayer(f.s.canvas, ContentLayer(4), {550, 2, 150, 2});
  // Nothing was replaced, so nothing is held.
  EXPECT_EQ(f.s.photoHolding.layerCount(), 1);
  // Rebuilt from the canvas: the kept photos are listed once.
  EXPECT_EQ(f.s.record.Pages[2].UsedFiles, QStringLiteral("*old.jpg**left.jpg**deco.png*"));
}

// A template whose layer stream is empty or too short still counts as applied: the side is cleared
// and nothing is added, leaving the background plus the left frame (4 layers).
TEST(ApplyTemplate, ATemplateWithoutLoadableLayersOnlyClearsTheSide) {
  test::TestFolder dir;
  templates::TemplateHeader header;
  header.version = 3;
  const struct {
    const char* name;
    QByteArray layers;
  } cases[] = {
      {"none", QByteArray()},
      {"13 bytes", QByteArray(13, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.path(QStringLiteral("short.tpt"));
    ASSERT_TRUE(templates::WriteTemplateFile(path, header, "p", c.layers));
    SessionFixture f;
    ASSERT_TRUE(ApplyTemplate(f.s, path, 1, false));
    ASSERT_EQ(FrameCount(f.s.canvas), 1);
    EXPECT_EQ(f.s.canvas.layerCount(), 4);
    EXPECT_EQ(ReadFrame(f.s.canvas, 1).photoReference(), QStringLiteral("FILE=left.jpg"));
    EXPECT_EQ(f.s.record.Pages[2].UsedFiles, QStringLiteral("*left.jpg*"));
    EXPECT_EQ(f.s.photoHolding.layerCount(), 2);
    EXPECT_EQ(f.s.tool, QStringLiteral("MOVELAYER"));
  }
}

TEST(ApplyTemplate, ADamagedTemplateChangesNothingAndIsReported) {
  test::TestFolder dir;
  const QByteArray good = dir.read(QFileInfo(WriteTwoFrameTemplate(dir)).fileName());
  // The preview's 4-byte size sits at 76, and the preview bytes start at 80.
  constexpr qint64 previewSizeAt = 76;
  const qint64 layersSizeAt = 80 + 7;  // behind the 7-byte preview "preview"
  ASSERT_EQ(good.mid(80, 7), QByteArray("preview"));
  // The layers' size field is 4 bytes, so the stream takes everything after offset 87 + 4.
  const int layersSize = int(good.size() - layersSizeAt - 4);
  // Overwrites the 4 bytes at an offset with a little-endian value.
  const auto patched = [&good](qint64 offset, int value) {
    return QByteArray(good).replace(offset, 4, test::le32(value));
  };
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"negative layers size", patched(layersSizeAt, -1823269043)},
      {"layers size past the end", patched(layersSizeAt, layersSize + 1)},
      {"cut in the layers", good.left(good.size() / 2)},
      {"cut in the header", good.left(40)},
      {"negative preview size", patched(previewSizeAt, -7)},
      {"preview size past the end", patched(previewSizeAt, int(good.size()))},
      {"layers that do not decode",
       good.left(layersSizeAt) + test::le32(25) + canvas::layerStreamSignature() +
           QByteArray("not a stream")},
  };
  platform::ScriptedPrompter prompter;
  // Shared by all cases and reset at the end.
  platform::setPrompter(&prompter);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so the count below covers only this case's two drops.
    prompter.clear();
    const QString path = dir.write(QStringLiteral("bad.tpt"), c.bytes);
    SessionFixture f;
    f.s.record.Pages[2].UsedFiles = QStringLiteral("*old.jpg**left.jpg*");
    f.s.selectedFrame = f.rightPhoto;
    // The encoded stream allows a byte-exact comparison after the failed drops.
    const QByteArray before = canvas::encodeLayerStream(f.s.canvas);

    // Both sides are tried; each failure reports once, hence two prompts.
    for (int side : {0, 1}) EXPECT_FALSE(DropTemplate(f.s, path, side));
    EXPECT_EQ(canvas::encodeLayerStream(f.s.canvas), before);
    EXPECT_EQ(f.s.photoHolding.layerCount(), 1);
    EXPECT_EQ(f.s.record.Pages[2].UsedFiles, QStringLiteral("*old.jpg**left.jpg*"));
    EXPECT_EQ(f.s.selectedFrame, f.rightPhoto);
    // A failed drop leaves the tool unset.
    EXPECT_TRUE(f.s.tool.isEmpty());
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("模版文件已损坏，不能使用：bad.tpt"));
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
  }
  platform::setPrompter(nullptr);
}

TEST(ApplyTemplate, RefusedWithoutChangeForMissingFilesNonTemplatesAndBadArguments) {
  test::TestFolder dir;
  const QString good = WriteTwoFrameTemplate(dir);
  // Starts with TPLX followed by zeros.
  const QString notTemplate = dir.write(QStringLiteral("x.tpt"), QByteArray("TPLX") + QByteArray(100, '\0'));
  struct Case {
    const char* name;
    QString path;
    int side;
    int pageWidth;
  };
  const Case cases[] = {
      {"missing", dir.path(QStringLiteral("missing.tpt")), 1, 500},
      {"folder", dir.path(), 1, 500},
      {"not a template", notTemplate, 1, 500},
      {"side 2", good, 2, 500},
      {"no page size", good, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    // Overrides the fixture's page width, so a width of 0 means no page size.
    f.s.record.Width = c.pageWidth;
    const QList<canvas::Layer> before = f.s.canvas.layers();
    EXPECT_FALSE(ApplyTemplate(f.s, c.path, c.side, false));
    ASSERT_EQ(f.s.canvas.layerCount(), before.size());
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(f.s.canvas.layer(i).name, before[i].name);
    EXPECT_EQ(f.s.canvas.backgroundColorText(), QStringLiteral("10,20,30"));
    EXPECT_EQ(f.s.photoHolding.layerCount(), 1);
    EXPECT_TRUE(f.s.tool.isEmpty());
  }
}

TEST(DropTemplate, NeedsAnOpenAlbumAndRefusesTheFlyleafsLeftSide) {
  test::TestFolder dir;
  const QString path = WriteTwoFrameTemplate(dir);
  struct Case {
    const char* name;
    QString albumName;
    int pageHeight;
    int spread;
    int side;
    bool applied;
  };
  const Case cases[] = {
      {"inner spread", QStringLiteral("a"), 400, 2, 0, true},
      {"flyleaf right", QStringLiteral("a"), 400, 1, 1, true},
      {"flyleaf left", QStringLiteral("a"), 400, 1, 0, false},
      {"cover left", QStringLiteral("a"), 400, 0, 0, true},
      {"no album", QString(), 400, 2, 0, false},
      {"no page size", QStringLiteral("a"), 0, 2, 0, false},
      {"no spread shown", QStringLiteral("a"), 400, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.s.record.Name = c.albumName;
    f.s.record.Height = c.pageHeight;
    f.s.currentSpread = c.spread;
    const int before = f.s.canvas.layerCount();
    EXPECT_EQ(DropTemplate(f.s, path, c.side), c.applied);
    EXPECT_EQ(f.s.tool == QStringLiteral("MOVELAYER"), c.applied);
    // Side 0 loses one frame, side 1 two; the template brings two.
    const int expected = !c.applied ? before : before + (c.side == 0 ? 3 : 0);
    EXPECT_EQ(f.s.canvas.layerCount(), expected);
  }
}

TEST(ApplyTemplate, FarOutGeometryOfATemplateDoesNotWrapAround) {
  test::TestFolder dir;
  canvas::LayeredImage image;
  image.newBlankImage(100, 100);  // scaled up five times onto a 500 x 400 page
  // The content's left edge and height are near the int limit, so scaling them by the
  // page/template ratio cannot fit in int.
  AddTestFrame(image, 0, kFrameKindPhoto, QString(), QRect(2'000'000'000, 10, 10, 2'000'000'000),
               QRect(0, 0, 10, 10));
  templates::TemplateHeader header;
  header.version = 3;
  const QString path = dir.path(QStringLiteral("far.tpt"));
  const QByteArray stream = canvas::encodeLayerStream(image);
  ASSERT_FALSE(stream.isEmpty());
  ASSERT_TRUE(templates::WriteTemplateFile(path, header, "p", stream));

  SessionFixture f;
  ASSERT_TRUE(ApplyTemplate(f.s, path, 1, false));
  // The last frame is the template's.
  const QRect content = f.s.canvas.layerRect(ContentLayer(FrameCount(f.s.canvas)));
  // A wrapped value would come out negative; the result must stay right of the page edge with a
  // positive height.
  EXPECT_GT(content.left(), 500);
  EXPECT_GT(content.height(), 0);
}
