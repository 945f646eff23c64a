// Text between two guides: result codes, lines and bands, horizontal
// placement per alignment, character spacing, right-to-left lines and glyphs
// without width.
//
// Most cases lay out the letter "I", whose outline in Liberation Sans is a
// plain rectangle: its warped corners are exactly the corners of the
// quadrilateral the layout gives it.
#include "wordart/text_layout.h"

#include "wordart/wa_path_text.h"

#include "wa_path_test_support.h"

#include <algorithm>

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

const QString kFamily = QStringLiteral("Liberation Sans");
constexpr float kSize = 40;

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override { vtl::test::EnsureGuiApplication(); }

  // Horizontal guides from x = 0: the upper at y = 0, the lower at y = 100.
  static clsWApath straightGuides(float upperLength, float lowerLength) {
    clsWApath guides;
    guides.Append_Line(0, 0, upperLength, 0, true);
    guides.Append_Line(0, 100, lowerLength, 100, true);
    return guides;
  }

  static WALayoutSettings settings(int alignment) {
    WALayoutSettings s;
    s.fontFamily = kFamily;
    s.fontSize = kSize;
    s.alignment = alignment;
    s.lineSpacing = 0;
    return s;
  }

  // The glyph bounds of one line as the layout measures it.
  static std::vector<QRectF> glyphBoxes(const QString& line, const QString& family = kFamily) {
    std::vector<QRectF> boxes;
    const auto glyphs = TextGlyphOutlines(line, {0, 0}, family, kSize, 0);
    if (!glyphs) return boxes;
    for (const WAPathData& glyph : *glyphs) {
      boxes.push_back(glyph.empty() ? QRectF() : RangeBounds(glyph, {0, glyph.size()}));
    }
    return boxes;
  }

  static QRectF textBounds(const QString& line) {
    QRectF all;
    for (const QRectF& box : glyphBoxes(line)) {
      if (!box.isNull()) all = all.isNull() ? box : all.united(box);
    }
    return all;
  }

  // The corners of a laid-out "I": top-left, top-right, bottom-left, bottom-right.
  static std::array<QPointF, 4> corners(const clsWApath& output, int subPath) {
    const WAPathData glyph = output.ClonePath(subPath);
    std::vector<QPointF> points = glyph.points;
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
      return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    const QPointF top[2] = {points.front(), points[1]};
    const QPointF bottom[2] = {points[points.size() - 2], points.back()};
    return {top[0].x() < top[1].x() ? top[0] : top[1], top[0].x() < top[1].x() ? top[1] : top[0],
            bottom[0].x() < bottom[1].x() ? bottom[0] : bottom[1],
            bottom[0].x() < bottom[1].x() ? bottom[1] : bottom[0]};
  }
};

TEST_F(TextLayout, ResultCodes) {
  clsWApath onlyLower;
  onlyLower.Append_Line(0, 0, 0, 0, true);
  onlyLower.Append_Line(0, 100, 300, 100, true);
  clsWApath onlyUpper;
  onlyUpper.Append_Line(0, 0, 300, 0, true);
  const clsWApath good = straightGuides(300, 300);
  WALayoutSettings unknownFont = settings(0);
  unknownFont.fontFamily = "No Such Family Anywhere";

  const struct {
    const char* name;
    QString caption;
    const clsWApath* guides;
    WALayoutSettings settings;
    WALayoutResult expected;
  } cases[] = {
      {"upper guide of length 0", "I", &onlyLower, settings(0), kLayoutUpperGuideEmpty},
      {"no guides", "I", new clsWApath, settings(0), kLayoutUpperGuideEmpty},
      {"no lower guide", "I", &onlyUpper, settings(0), kLayoutLowerGuideEmpty},
      {"guides are checked before the text", "", &onlyUpper, settings(0), kLayoutLowerGuideEmpty},
      {"font without outlines", "I", &good, unknownFont, kLayoutNoOutlines},
      {"empty text", "", &good, settings(0), kLayoutNoText},
      {"only line breaks", "\r\n\r\n", &good, settings(0), kLayoutNoText},
      {"text", "I", &good, settings(0), kLayoutDone},
      {"only spaces", "   ", &good, settings(0), kLayoutDone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsWApath output;
    output.Append_Rectangle(0, 0, 1, 1);
    const WAPathData before = output.data();
    const WALayoutResult result = LayoutTextBetweenGuides(c.caption, c.settings, *c.guides, output);
    EXPECT_EQ(result, c.expected);
    if (result != kLayoutDone) {
      EXPECT_EQ(output.data().points, before.points);
    }
  }
}

TEST_F(TextLayout, CaptionLinesSplitAtCrLfAndTrailingEmptyLinesGo) {
  EXPECT_EQ(SplitCaptionLines("A\r\nB\r\n\r\n"), (QStringList{"A", "B"}));
  EXPECT_EQ(SplitCaptionLines("A\r\n\r\nB"), (QStringList{"A", "", "B"}));
  EXPECT_EQ(SplitCaptionLines("A\nB"), (QStringList{"A\nB"}));
  EXPECT_TRUE(SplitCaptionLines("").isEmpty());
}

TEST_F(TextLayout, HorizontalPlacementPerAlignment) {
  const QRectF glyph = glyphBoxes("I")[0];
  const QRectF text = textBounds("I");
  const double width = text.right();  // left + width, no indents or spacing
  const double L = 300;
  const struct {
    const char* name;
    int alignment;
    double left, right;  // of the laid-out glyph on the upper guide
  } cases[] = {
      {"left", kAlignLeft, glyph.left(), glyph.right()},
      {"right", kAlignRight, L - width + glyph.left(), L},
      {"centre", kAlignCentre, (L - width) / 2 + glyph.left(), (L - width) / 2 + glyph.right()},
      {"fit", kAlignFit, glyph.left() * L / width, L},
      {"fit wins over the side", kAlignFit | kAlignRight, glyph.left() * L / width, L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsWApath output;
    ASSERT_EQ(LayoutTextBetweenGuides("I", settings(c.alignment | kAlignFullHeight),
                                      straightGuides(L, L), output),
              kLayoutDone);
    ASSERT_EQ(output.MarkerCount(), 1);
    const auto q = corners(output, 1);
    EXPECT_NEAR(q[0].x(), c.left, 1e-3);
    EXPECT_NEAR(q[1].x(), c.right, 1e-3);
    EXPECT_NEAR(q[0].y(), 0, 1e-6);  // the full-height flag: from guide to guide
    EXPECT_NEAR(q[2].y(), 100, 1e-6);
  }
}

TEST_F(TextLayout, IndentsAreKeptFreeAtTheStartOfTheGuide) {
  WALayoutSettings s = settings(kAlignLeft | kAlignFullHeight);
  s.indentLeft = 25;
  s.indentRight = 7;
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("I", s, straightGuides(300, 300), output), kLayoutDone);
  EXPECT_NEAR(corners(output, 1)[0].x(), 25 + glyphBoxes("I")[0].left(), 1e-3);

  // Fitted, the indents scale with the line.
  s.alignment = kAlignFit | kAlignFullHeight;
  ASSERT_EQ(LayoutTextBetweenGuides("I", s, straightGuides(300, 300), output), kLayoutDone);
  const double width = textBounds("I").right() + 25 + 7;
  EXPECT_NEAR(corners(output, 1)[0].x(), (25 + glyphBoxes("I")[0].left()) * 300 / width, 1e-3);
  EXPECT_NEAR(corners(output, 1)[1].x(), 300 - 7 * 300 / width, 1e-3);
}

TEST_F(TextLayout, UnequalGuidesAdvanceInStep) {
  // Upper 300, lower 600: the shorter guide keeps the natural size and the
  // longer one the ratio, so every glyph sits at the same fraction of both.
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("I I", settings(kAlignLeft | kAlignFullHeight),
                                    straightGuides(300, 600), output),
            kLayoutDone);
  ASSERT_EQ(output.MarkerCount(), 2);
  for (int glyph = 1; glyph <= 2; ++glyph) {
    const auto q = corners(output, glyph);
    EXPECT_NEAR(q[0].x() / 300, q[2].x() / 600, 1e-6);
    EXPECT_NEAR(q[1].x() / 300, q[3].x() / 600, 1e-6);
  }
  EXPECT_NEAR(corners(output, 1)[0].x(), glyphBoxes("I")[0].left(), 1e-3);  // natural on the upper
}

TEST_F(TextLayout, ALineLongerThanAGuideIsFittedToIt) {
  const double width = textBounds("IIIIIIII").right();
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("IIIIIIII", settings(kAlignCentre | kAlignFullHeight),
                                    straightGuides(50, 400), output),
            kLayoutDone);
  const auto last = corners(output, 8);
  EXPECT_NEAR(last[1].x(), 50, 1e-3);
  EXPECT_NEAR(last[3].x(), 400, 1e-3);
  EXPECT_NEAR(corners(output, 1)[0].x(), glyphBoxes("I")[0].left() * 50 / width, 1e-3);
}

TEST_F(TextLayout, SpacesOnlyAdvanceAndCountForTheSpacing) {
  const std::vector<QRectF> boxes = glyphBoxes("I I");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[1].isNull());  // the space has no outline

  WALayoutSettings s = settings(kAlignLeft | kAlignFullHeight);
  s.characterSpacing = 2;
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("I I", s, straightGuides(300, 300), output), kLayoutDone);
  ASSERT_EQ(output.MarkerCount(), 2);
  // Glyph i is moved by (2i - 1) * spacing, the space being glyph 2.
  EXPECT_NEAR(corners(output, 1)[0].x(), boxes[0].left() + 1 * 2, 1e-3);
  EXPECT_NEAR(corners(output, 2)[0].x(), boxes[2].left() + 5 * 2, 1e-3);
}

TEST_F(TextLayout, RightToLeftLinesCountTheSpacingFromTheOtherEnd) {
  // Two Hebrew letters: the first one is set rightmost. With spacing the
  // gap between them must widen by 2 * spacing, as it does left to right.
  const QString hebrew = QString::fromUtf8("\u05D0\u05D1");
  const QString family = QStringLiteral("DejaVu Sans");
  const std::vector<QRectF> boxes = glyphBoxes(hebrew, family);
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_GT(boxes[0].left(), boxes[1].left()) << "not set right to left";

  auto gapWith = [&](int spacing) {
    WALayoutSettings s = settings(kAlignLeft | kAlignFullHeight);
    s.fontFamily = family;
    s.characterSpacing = spacing;
    clsWApath output;
    EXPECT_EQ(LayoutTextBetweenGuides(hebrew, s, straightGuides(400, 400), output), kLayoutDone);
    const QRectF first = output.GetBoundingBox(1), second = output.GetBoundingBox(2);
    return first.left() - second.right();
  };
  EXPECT_NEAR(gapWith(3) - gapWith(0), 2 * 3, 1e-3);

  // The same spacing left to right.
  const std::vector<QRectF> latin = glyphBoxes("II");
  WALayoutSettings s = settings(kAlignLeft | kAlignFullHeight);
  s.characterSpacing = 3;
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("II", s, straightGuides(400, 400), output), kLayoutDone);
  EXPECT_NEAR(corners(output, 2)[0].x() - corners(output, 1)[1].x(),
              latin[1].left() - latin[0].right() + 2 * 3, 1e-3);
}

TEST_F(TextLayout, GlyphsKeepTheirOwnHeightUnlessTheFullHeightFlagIsSet) {
  // "Ig": the line's height H is the bottom of the descender of g; "I" ends
  // on the baseline and so ends at baseline / H of the band.
  const std::vector<QRectF> boxes = glyphBoxes("Ig");
  const double lineTop = std::min(boxes[0].top(), boxes[1].top());
  const double H = std::max(boxes[0].bottom(), boxes[1].bottom());
  clsWApath own, full;
  ASSERT_EQ(LayoutTextBetweenGuides("Ig", settings(kAlignLeft), straightGuides(300, 300), own),
            kLayoutDone);
  ASSERT_EQ(LayoutTextBetweenGuides("Ig", settings(kAlignLeft | kAlignFullHeight),
                                    straightGuides(300, 300), full),
            kLayoutDone);
  const auto i = corners(own, 1);
  EXPECT_NEAR(i[0].y(), 100 * (boxes[0].top() - lineTop) / H, 1e-3);
  EXPECT_NEAR(i[2].y(), 100 * boxes[0].bottom() / H, 1e-3);
  EXPECT_LT(i[2].y(), 99);
  EXPECT_NEAR(full.GetBoundingBox(1).bottom(), 100, 1e-3);
  EXPECT_NEAR(full.GetBoundingBox(2).top(), 0, 1e-3);
}

TEST_F(TextLayout, LinesShareTheBandWithTheirGaps) {
  const double H = glyphBoxes("I")[0].bottom();
  const double gap = 10;
  WALayoutSettings s = settings(kAlignLeft | kAlignFullHeight);
  s.lineSpacing = static_cast<int>(gap);
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("I\r\nI", s, straightGuides(300, 300), output), kLayoutDone);
  ASSERT_EQ(output.MarkerCount(), 2);
  const double T = 2 * H + gap;
  // Laid out from the last line to the first: sub-path 1 is the lower line.
  EXPECT_NEAR(corners(output, 1)[0].y(), 100 * (H + gap) / T, 1e-3);
  EXPECT_NEAR(corners(output, 1)[2].y(), 100, 1e-3);
  EXPECT_NEAR(corners(output, 2)[0].y(), 0, 1e-3);
  EXPECT_NEAR(corners(output, 2)[2].y(), 100 * H / T, 1e-3);

  // A line of spaces has no outlines but still takes its place.
  ASSERT_EQ(LayoutTextBetweenGuides("I\r\n   ", s, straightGuides(300, 300), output), kLayoutDone);
  ASSERT_EQ(output.MarkerCount(), 1);
  EXPECT_NEAR(corners(output, 1)[2].y(), 100 * H / T, 1e-3);
}

TEST_F(TextLayout, GlyphsFollowCurvedGuides) {
  clsWApath guides;
  guides.Append_Arc(0, 0, 400, 200, 180, 180, true);    // an arch, top at (200, 0)
  guides.Append_Arc(0, 100, 400, 200, 180, 180, true);  // the same, 100 lower
  clsWApath output;
  ASSERT_EQ(LayoutTextBetweenGuides("IIIII", settings(kAlignFit | kAlignFullHeight), guides, output),
            kLayoutDone);
  ASSERT_EQ(output.MarkerCount(), 5);
  for (int glyph = 1; glyph <= 5; ++glyph) {
    // Every corner lies on its guide: (x - 200)^2 / 200^2 + (y - c)^2 / 100^2 = 1.
    const auto q = corners(output, glyph);
    for (int k = 0; k < 4; ++k) {
      const QPointF p = q[k];
      const double centreY = k < 2 ? 100 : 200;
      const double onEllipse = std::pow((p.x() - 200) / 200, 2) + std::pow((p.y() - centreY) / 100, 2);
      EXPECT_NEAR(onEllipse, 1, 2e-3) << glyph << " corner " << k;
    }
  }
  // Fitted: glyph 3 spans its share of the arc, measured along it.
  const std::vector<QRectF> boxes = glyphBoxes("IIIII");
  const double scale = guides.Length(1) / textBounds("IIIII").right();
  const auto middle = corners(output, 3);
  EXPECT_TRUE(Near(middle[0], *guides.NavigatePath(boxes[2].left() * scale, 1), 1e-3));
  EXPECT_TRUE(Near(middle[1], *guides.NavigatePath(boxes[2].right() * scale, 1), 1e-3));
}

TEST_F(TextLayout, OutputTakesTheGuideTransformAndKeepsItsOwnSettings) {
  clsWApath guides = straightGuides(300, 300);
  guides.SetAngle(15);
  guides.SetScaleX(2);
  guides.SetScaleY(0.5f);
  clsWApath output;
  output.OverrideWorldTransform(1, 0, 0, 1, 3, 3);
  ASSERT_EQ(LayoutTextBetweenGuides("I", settings(kAlignLeft), guides, output), kLayoutDone);
  EXPECT_EQ(output.Angle(), 15);
  EXPECT_EQ(output.ScaleX(), 2);
  EXPECT_EQ(output.ScaleY(), 0.5f);
  EXPECT_TRUE(output.HasOverrideTransform());
  EXPECT_EQ(output.FillMode(), WAFillMode::Winding);
}

}  // namespace
