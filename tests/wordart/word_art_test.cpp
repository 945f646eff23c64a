// cWordArt: defaults and property rules, the status byte and the codes of
// Render, lazy layout, painting (layers, offsets, quality, XOR outlines and
// guides), hit test, bounds and placement.
#include "wordart/word_art.h"

#include "wordart/gdi_brush.h"
#include "wordart/word_art_paint.h"

#include "word_art_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vtl::wordart;
using vtl::test::EnsureGuiApplication;
using vtl::wordart::testing::transparentCanvas;

namespace {

const QString kSans = QStringLiteral("Liberation Sans");

// "HI" fitted between two straight guides at y 10 and y 60, x 10 to 210.
void setUpHi(cWordArt& art) {
  // Font and glyph work needs a GUI application, so one is made sure to exist before the font is
  // set.
  EnsureGuiApplication();
  art.SetFont(WAFont{kSans, 40, false, false});
  art.SetCaption(QStringLiteral("HI"));
  // The first argument picks the upper guide (true) or the lower one; both run 200 wide, 50 apart.
  art.AppendGuide_Line(true, 10, 10, 210, 10);
  art.AppendGuide_Line(false, 10, 60, 210, 60);
  // Brush with a new key adds a layer of that name, so the art gets one solid black layer at 100.
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0x000000, 100);
}

QImage render(cWordArt& art, double x = 0, double y = 0) {
  // A transparent canvas lets the inked area be found from alpha alone.
  QImage image = transparentCanvas(240, 90);
  QPainter painter(&image);
  EXPECT_EQ(art.Render(&painter, x, y), 0);
  return image;
}

// The rectangle of pixels with any alpha.
QRect paintedArea(const QImage& image) {
  // The area starts empty, and each inked pixel's 1-by-1 rectangle widens it. An image without ink
  // gives an empty rectangle.
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) area = area.united(QRect(x, y, 1, 1));
  return area;
}

// The first run of fully opaque pixels in a row: [first, end).
std::pair<int, int> firstInkRun(const QImage& image, int row) {
  int x = 0;
  while (x < image.width() && qAlpha(image.pixel(x, row)) < 255) ++x;
  const int first = x;
  while (x < image.width() && qAlpha(image.pixel(x, row)) == 255) ++x;
  // In a row without an opaque pixel both values equal the image width.
  return {first, x};
}

}  // namespace

TEST(WordArt, Defaults) {
  cWordArt art;
  EXPECT_EQ(art.Font().name, QStringLiteral("Tahoma"));
  EXPECT_EQ(art.Font().size, 24);
  EXPECT_FALSE(art.Font().bold || art.Font().italic);
  EXPECT_TRUE(art.Caption().isEmpty());
  EXPECT_EQ(art.LineSpacing(), 3);
  EXPECT_EQ(art.CharacterSpacing(), 0);
  EXPECT_EQ(art.Alignment(), 12);
  EXPECT_EQ(art.IndentLeft(), 0);
  EXPECT_EQ(art.IndentRight(), 0);
  EXPECT_EQ(art.Angle(), 0);
  EXPECT_EQ(art.ScaleX(), 1);
  EXPECT_EQ(art.ScaleY(), 1);
  // A new art has none of the text and guide status bits set.
  EXPECT_EQ(art.Status() & (kStatusTextSet | kStatusUpperGuideValid | kStatusLowerGuideValid), 0);
  EXPECT_EQ(art.BrushCount(), 0);
  // With nothing laid out, the bounds are an empty rectangle at the origin.
  EXPECT_EQ(art.GetBoundingRect(), QRectF(0, 0, 0, 0));
}

TEST(WordArt, DefaultFontLaysOut) {
  EnsureGuiApplication();
  cWordArt art;
  art.SetCaption(QStringLiteral("AB"));
  art.AppendGuide_Line(true, 0, 0, 100, 0);
  art.AppendGuide_Line(false, 0, 40, 100, 40);
  // Rebuild lays out at once and returns the same codes as Render, with 0 for success.
  EXPECT_EQ(art.Rebuild(), 0);
  EXPECT_GT(art.GetBoundingRect().width(), 50);
}

TEST(WordArt, PropertyRules) {
  cWordArt art;
  art.SetCaption(QStringLiteral("\r\n\r\nAB"));
  // Leading CR LF pairs are removed. A caption that ends up empty also clears kStatusTextSet.
  EXPECT_EQ(art.Caption(), QStringLiteral("AB"));
  EXPECT_TRUE(art.Status() & kStatusTextSet);
  art.SetCaption(QStringLiteral("\nAB\r\nCD"));  // only CR LF pairs are dropped
  EXPECT_EQ(art.Caption(), QStringLiteral("\nAB\r\nCD"));
  art.SetCaption(QStringLiteral("\r\n"));
  EXPECT_TRUE(art.Caption().isEmpty());
  EXPECT_FALSE(art.Status() & kStatusTextSet);

  art.SetLineSpacing(8);
  // Negative values are refused and the earlier value stays; the same holds for character spacing
  // and alignment.
  art.SetLineSpacing(-1);
  EXPECT_EQ(art.LineSpacing(), 8);
  art.SetCharacterSpacing(2);
  art.SetCharacterSpacing(-2);
  EXPECT_EQ(art.CharacterSpacing(), 2);
  // Alignment is stored as given: 16 | 2 is 18.
  art.SetAlignment(16 | 2);
  art.SetAlignment(-4);
  EXPECT_EQ(art.Alignment(), 18);
  art.SetIndentLeft(2.5f);  // whole numbers, halves to even
  art.SetIndentRight(3.5f);
  EXPECT_EQ(art.IndentLeft(), 2);
  EXPECT_EQ(art.IndentRight(), 4);
  art.SetAngle(725);
  EXPECT_EQ(art.Angle(), 5);
  art.SetFont(WAFont{kSans, 30, true, false});
  // An empty optional resets the font to the default WAFont.
  art.SetFont(std::nullopt);
  EXPECT_EQ(art.Font(), WAFont{});
}

TEST(WordArt, RenderReportsTheFirstMissingPiece) {
  EnsureGuiApplication();
  struct Case {
    bool text, upper, lower;
    int code;
  } cases[] = {
      {false, false, false, 2}, {true, true, false, 2}, {true, false, true, 1},
      {false, true, true, 4},   {true, true, true, 0},
  };
  for (const Case& c : cases) {
    cWordArt art;
    art.SetFont(WAFont{kSans, 20, false, false});
    if (c.text) art.SetCaption(QStringLiteral("AB"));
    if (c.upper) art.AppendGuide_Line(true, 0, 0, 100, 0);
    if (c.lower) art.AppendGuide_Line(false, 0, 40, 100, 40);
    QImage image = transparentCanvas(10, 10);
    QPainter painter(&image);
    EXPECT_EQ(art.Render(&painter), c.code) << c.text << c.upper << c.lower;
  }
}

TEST(WordArt, RenderReportsLayoutAndDeviceFailures) {
  EnsureGuiApplication();
  QImage image = transparentCanvas(10, 10);
  QPainter painter(&image);
  {
    cWordArt art;
    setUpHi(art);
    // A null painter, or one that is not painting on a device, gives kRenderBadDevice.
    EXPECT_EQ(art.Render(nullptr), kRenderBadDevice);
    QPainter idle;  // not painting on anything
    EXPECT_EQ(art.Render(&idle), kRenderBadDevice);
    EXPECT_EQ(art.Render(&painter), 0);
  }
  {
    cWordArt art;  // an upper guide of length 0
    setUpHi(art);
    art.ResetGuides();
    // A zero-length guide counts as missing, so this case reports the upper guide's code 1 and the
    // next case reports 2.
    art.AppendGuide_Line(true, 5, 5, 5, 5);
    art.AppendGuide_Line(false, 0, 40, 100, 40);
    EXPECT_EQ(art.Render(&painter), 1);
  }
  {
    cWordArt art;  // a lower guide of length 0
    setUpHi(art);
    art.ResetGuides();
    art.AppendGuide_Line(true, 0, 0, 100, 0);
    art.AppendGuide_Line(false, 5, 5, 5, 5);
    EXPECT_EQ(art.Render(&painter), 2);
  }
  {
    cWordArt art;
    setUpHi(art);
    art.SetFont(WAFont{QStringLiteral("No Such Family Here"), 20, false, false});
    // A family that cannot be found fails the layout with code 3.
    EXPECT_EQ(art.Render(&painter), 3);
  }
}

TEST(WordArt, LayoutIsLazyAndAFailedRebuildKeepsTheOutline) {
  cWordArt art;
  setUpHi(art);
  // Setters only mark kStatusRebuild, and the layout waits for a call that needs it, such as
  // GetBoundingRect.
  EXPECT_TRUE(art.Status() & kStatusRebuild);
  const QRectF first = art.GetBoundingRect();  // lays out
  EXPECT_FALSE(art.Status() & kStatusRebuild);
  const int points = art.Outline().PointCount();
  EXPECT_GT(points, 8);
  art.SetLineSpacing(5);
  EXPECT_TRUE(art.Status() & kStatusRebuild);
  art.SetFont(WAFont{QStringLiteral("No Such Family Here"), 20, false, false});
  EXPECT_EQ(art.Rebuild(), 3);
  // A failed rebuild keeps the last good outline and leaves the flag set.
  EXPECT_EQ(art.Outline().PointCount(), points);
  EXPECT_TRUE(art.Status() & kStatusRebuild);  // tried again next time
  art.SetFont(WAFont{kSans, 40, false, false});
  // With one line, the spacing change leaves the layout as it was, so the good font gives the
  // first bounds again.
  EXPECT_EQ(art.GetBoundingRect(), first);
}

TEST(WordArt, TextFillsTheBandBetweenTheGuides) {
  cWordArt art;
  setUpHi(art);
  const QRect area = paintedArea(render(art));
  // Fitted: the line (the H's left bearing included, scaled with it) runs to
  // the end of the guides; H and I fill the band from top to bottom.
  EXPECT_GT(area.left(), 10);
  EXPECT_LT(area.left(), 40);
  // Ink from top 10 to bottom 59 and up to pixel 209 fills the band from y 10 to 60 up to the
  // guides' end at 210.
  EXPECT_NEAR(area.right(), 209, 1);
  EXPECT_NEAR(area.top(), 10, 1);
  EXPECT_NEAR(area.bottom(), 59, 1);
  const QRectF box = art.GetBoundingRect();
  EXPECT_NEAR(box.left(), area.left(), 1);
  EXPECT_NEAR(box.right(), 210, 0.5);
  EXPECT_NEAR(box.top(), 10, 0.5);
  EXPECT_NEAR(box.height(), 50, 0.5);
}

TEST(WordArt, BoldAndItalicReachTheOutlines) {
  auto ink = [](cWordArt& art) {
    const QImage image = render(art);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y));
    return n;
  };
  cWordArt art;
  setUpHi(art);
  const int regular = ink(art);
  art.SetFont(WAFont{kSans, 40, true, false});
  // Summed alpha must grow by more than a tenth, computed in whole numbers.
  EXPECT_GT(ink(art), regular * 11 / 10);  // heavier stems
  art.SetFont(WAFont{kSans, 40, false, true});
  const QImage slanted = render(art);
  art.SetFont(WAFont{kSans, 40, false, false});
  EXPECT_NE(slanted, render(art));
}

TEST(WordArt, RenderAtAPositionAndWithALayerOffset) {
  cWordArt art;
  setUpHi(art);
  const QImage atOrigin = render(art);
  const QImage shifted = render(art, 7, 5);
  // The origin (7, 5) shifts the whole picture by exactly that amount.
  EXPECT_EQ(shifted.copy(7, 5, 200, 80), atOrigin.copy(0, 0, 200, 80));
  // A layer with offset (3, 3) is drawn shifted; the image is otherwise the same.
  art.Brush(QStringLiteral("Fill"))->SetOffsets(3, 3);
  const QImage offset = render(art);
  EXPECT_EQ(offset.copy(3, 3, 200, 80), atOrigin.copy(0, 0, 200, 80));
}

TEST(WordArt, LayersPaintInListOrder) {
  cWordArt art;
  setUpHi(art);
  // Colours are read as 0xBBGGRR, so 0x0000ff is red and 0xff0000 is blue.
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0x0000ff, 100);  // red
  art.Brush(QStringLiteral("Top"))->SetSolidFillAttributes(0xff0000, 100);   // blue
  // Row 35 crosses the H's left stem, and the stem's middle pixel is inked by both layers.
  const auto stem = firstInkRun(render(art), 35);                            // the H's stem
  const QPoint inside((stem.first + stem.second) / 2, 35);
  // The later Top layer paints over Fill, so the pixel shows blue.
  EXPECT_EQ(render(art).pixel(inside), qRgb(0, 0, 255));
  // True moves Top to the front of the list, which paints it first, under Fill.
  ASSERT_TRUE(art.BrushZOrder(QStringLiteral("Top"), true));
  EXPECT_EQ(art.BrushKeys(), (QStringList{QStringLiteral("Top"), QStringLiteral("Fill")}));
  EXPECT_EQ(render(art).pixel(inside), qRgb(255, 0, 0));
}

TEST(WordArt, PaintsAtWordArtQualityAndLeavesThePainterAsItWas) {
  cWordArt art;
  setUpHi(art);
  QImage image = transparentCanvas(240, 90);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  ASSERT_EQ(art.Render(&painter), 0);
  // Render leaves the painter's antialiasing hint and transform as it found them, even though its
  // own drawing is smoothed.
  EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
  EXPECT_TRUE(painter.transform().isIdentity());
  painter.end();
  int partial = 0;  // smoothed edges leave partly covered pixels
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255) ++partial;
  EXPECT_GT(partial, 20);
}

TEST(WordArt, XorOutlineAndGuidesUndoThemselves) {
  cWordArt art;
  setUpHi(art);
  QImage image(240, 90, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QImage blank = image.copy();
  QPainter painter(&image);
  // In XOR mode the outline is drawn in the given white, which turns white pixels on it black, and
  // pixels off the outline keep their colour.
  ASSERT_EQ(art.Render(&painter, 0, 0, true, qRgb(255, 255, 255)), 0);
  painter.end();
  EXPECT_NE(image, blank);
  EXPECT_EQ(image.pixel(120, 75), blank.pixel(120, 75));  // below the text: untouched
  painter.begin(&image);
  // The same outline drawn a second time cancels the first; the guides are then drawn once on top.
  art.Render(&painter, 0, 0, true, qRgb(255, 255, 255));
  ASSERT_TRUE(art.RenderGuides(&painter, 0, 0, qRgb(255, 255, 255), true));
  painter.end();
  // White XOR white is 0, so the upper guide at y 10 shows black.
  EXPECT_EQ(image.pixel(100, 10), qRgb(0, 0, 0));  // white XOR white
  painter.begin(&image);
  // A second guide pass undoes the first, which leaves the image as blank as it started.
  art.RenderGuides(&painter, 0, 0, qRgb(255, 255, 255), true);
  painter.end();
  EXPECT_EQ(image, blank);
}

TEST(WordArt, GuidesDrawnThroughATemporaryLayer) {
  cWordArt art;
  setUpHi(art);
  QImage image(240, 90, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Without XOR the guides are painted through a temporary Outline layer. Antialiasing blends the
  // line's pixels, so only bounds are checked.
  ASSERT_TRUE(art.RenderGuides(&painter, 0, 0, qRgb(0, 0, 255), false));
  painter.end();
  EXPECT_GT(qBlue(image.pixel(100, 10)), 200);
  EXPECT_LT(qRed(image.pixel(100, 10)), 160);
  EXPECT_GT(qBlue(image.pixel(100, 60)), 200);
  // The middle of the band stays white because only the guides are drawn.
  EXPECT_EQ(image.pixel(100, 35), qRgb(255, 255, 255));
  EXPECT_EQ(art.BrushKeys(), QStringList{QStringLiteral("Fill")});  // no "Outline" left behind
  cWordArt bare;
  // An art without guides has nothing to draw and returns false.
  EXPECT_FALSE(bare.RenderGuides(&painter, 0, 0, 0, false));
}

TEST(WordArt, HitTestOnThePaintedText) {
  cWordArt art;
  setUpHi(art);
  const QImage image = render(art);
  const auto stem = firstInkRun(image, 20);  // the H's left stem above its bar
  // This guards against a row without ink, where the end equals the width.
  ASSERT_LT(stem.second, image.width());
  // IsPathPoint tests the laid-out outline in the coordinates Render draws in.
  EXPECT_TRUE(art.IsPathPoint((stem.first + stem.second) / 2.0, 20));
  EXPECT_FALSE(art.IsPathPoint(stem.second + 4, 20));  // between the stems
  EXPECT_FALSE(art.IsPathPoint(stem.first - 4, 20));
  EXPECT_FALSE(art.IsPathPoint(100, 75));              // below the band
  cWordArt empty;
  EXPECT_FALSE(empty.IsPathPoint(100, 35));
}

TEST(WordArt, OffsetAndMoveAccumulateAcrossLayouts) {
  cWordArt art;
  setUpHi(art);
  const QRectF start = art.GetBoundingRect();
  art.Offset(10, 5);
  art.Offset(-3, 1);
  // Offsets add up: (10, 5) + (-3, 1) = (7, 6).
  EXPECT_EQ(art.GetBoundingRect(), start.translated(7, 6));
  // Setting the caption forces a new layout, and that layout keeps the accumulated offset.
  art.SetCaption(QStringLiteral("HI"));  // laid out again: the position stays
  EXPECT_EQ(art.GetBoundingRect().topLeft(), start.topLeft() + QPointF(7, 6));
  // Move places the bounds' top left at the point, and this placement also survives the relayout
  // that SetLineSpacing triggers.
  art.Move(100, 50);
  EXPECT_NEAR(art.GetBoundingRect().left(), 100, 1e-3);
  EXPECT_NEAR(art.GetBoundingRect().top(), 50, 1e-3);
  art.SetLineSpacing(9);
  EXPECT_NEAR(art.GetBoundingRect().left(), 100, 1e-3);
  // The H's left stem starts at the left bound 100, and row 75 lies inside the moved band from 50
  // to 100, so x 102 hits and x 98 misses.
  EXPECT_TRUE(art.IsPathPoint(102, 75));  // the H's stem moved along
  EXPECT_FALSE(art.IsPathPoint(98, 75));
}

TEST(WordArt, RotationTurnsTheBoundingBox) {
  cWordArt art;
  setUpHi(art);
  const QRectF flat = art.GetBoundingRect();
  art.SetAngle(90);
  const QRectF turned = art.GetBoundingRect();
  EXPECT_NEAR(turned.width(), flat.height(), 0.5);
  EXPECT_NEAR(turned.height(), flat.width(), 0.5);
  // The turn is about the bounds' own centre, so the centre x stays where it was.
  EXPECT_NEAR(turned.center().x(), flat.center().x(), 0.5);  // about its own centre
  // The corners are those of the turned text box, starting with the text's own top left.
  const auto corners = art.GetBoundingPoints_PTR();
  // The top-left corner of the text, turned a quarter clockwise, is top right.
  EXPECT_NEAR(corners[0].x(), turned.right(), 0.5);
  EXPECT_NEAR(corners[0].y(), turned.top(), 0.5);
}

TEST(WordArt, GuideStyles) {
  cWordArt art;
  setUpHi(art);
  const QRectF before = art.GetBoundingRect();
  // Style 8 is out of range: the call fails and changes nothing.
  EXPECT_FALSE(art.ApplyGuideStyle(8, 200, 80));
  EXPECT_EQ(art.GetBoundingRect(), before);  // the old guides stay
  ASSERT_TRUE(art.ApplyGuideStyle(4, 300, 120));
  // For a 300 by 120 box, style 4 sets both indents to 40, style 7 sets them to half that, and
  // style 0 clears them.
  EXPECT_EQ(art.IndentLeft(), 40);  // f, f
  EXPECT_EQ(art.IndentRight(), 40);
  ASSERT_TRUE(art.ApplyGuideStyle(7, 300, 120));
  EXPECT_EQ(art.IndentLeft(), 20);  // f/2
  ASSERT_TRUE(art.ApplyGuideStyle(0, 300, 120));
  EXPECT_EQ(art.IndentLeft(), 0);
  // After the style change the art lays out without error.
  EXPECT_EQ(art.Rebuild(), 0);
}

TEST(WordArt, SavesPictures) {
  cWordArt art;
  setUpHi(art);
  const QImage png = QImage::fromData(art.SaveAsPNG(), "PNG");
  ASSERT_FALSE(png.isNull());
  // The text's box, each corner widened by one pixel.
  const QSize size = art.GetBoundingRect().adjusted(-1, -1, 1, 1).toAlignedRect().size();
  EXPECT_EQ(png.size(), size);
  // PNG keeps alpha, so the corner outside the text is clear.
  EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
  const QByteArray bmp = art.SaveAsBMP();
  ASSERT_TRUE(bmp.startsWith("BM"));
  // An uncompressed 32-bit BMP holds its 54 bytes of file and info headers plus 4 bytes per pixel.
  EXPECT_EQ(bmp.size(), 54 + size.width() * size.height() * 4);
  // JPEG has no alpha, so the background is filled: -1 gives white and 0x0000ff gives red, both
  // checked loosely because of lossy compression.
  const QImage jpg = QImage::fromData(art.SaveAsJPG(-1, 90), "JPG");
  ASSERT_EQ(jpg.size(), png.size());
  EXPECT_GT(qRed(jpg.pixel(0, 0)), 245);  // white where no text is
  const QImage red = QImage::fromData(art.SaveAsJPG(0x0000ff, 90), "JPG");
  EXPECT_GT(qRed(red.pixel(0, 0)), 230);
  EXPECT_LT(qGreen(red.pixel(0, 0)), 25);
  cWordArt empty;
  // An art with nothing to draw saves no bytes.
  EXPECT_TRUE(empty.SaveAsPNG().isEmpty());
}
