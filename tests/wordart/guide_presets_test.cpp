// The guide pair and the eight preset guide styles.
#include "wordart/guide_presets.h"

#include "wa_path_test_support.h"

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

// These are three points expected on a guide: its start, the point halfway along its length, and
// its end.
struct GuideShape {
  QPointF first, middle, last;  // middle: halfway along the guide
};

// A case gives the expected left and right indent of a style and the shapes of its upper and lower
// guides.
struct PresetCase {
  int style;
  float indent;
  GuideShape upper, lower;
};

// Each guide must be one figure. NavigatePath(distance, 1) gives the point at that distance along
// figure 1. The ends are checked to 1e-3 and the halfway point to 0.05.
void expectShape(const clsWApath& guide, const GuideShape& shape) {
  ASSERT_EQ(guide.FigureCount(), 1);
  EXPECT_TRUE(Near(*guide.NavigatePath(0, 1), shape.first, 1e-3));
  EXPECT_TRUE(Near(*guide.NavigatePath(guide.Length(1) / 2, 1), shape.middle, 0.05));
  EXPECT_TRUE(Near(*guide.NavigatePath(guide.Length(1), 1), shape.last, 1e-3));
}

// In a 400 x 160 box with font size 24, styles 0 to 3 give lines inset by the font size: y 24 and
// y 136 = 160 - 24, with x from 24 to 376. Styles 0 to 3 report zero indents, styles 4 to 6 report
// the font size, and style 7 reports half of it.
TEST(GuidePresets, EachStyleBuildsItsGuidesInTheBox) {
  // Box 400 x 160, font size 24.
  const float W = 400, H = 160, f = 24;
  const GuideShape topLine{{24, 24}, {200, 24}, {376, 24}};
  const GuideShape bottomLine{{24, 136}, {200, 136}, {376, 136}};
  const PresetCase cases[] = {
      {0, 0, topLine, bottomLine},
      {1, 0, topLine, bottomLine},
      {2, 0, topLine, bottomLine},  // one wave: through the chord's middle
      {3, 0, topLine, bottomLine},
      {4, f, {{0, 40}, {188, 0}, {376, 40}}, {{0, 152}, {188, 112}, {376, 152}}},
      {5, f, {{0, 40}, {188, 80}, {376, 40}}, {{0, 96}, {188, 136}, {376, 96}}},
      {6, f, {{24, 80}, {200, 20}, {376, 80}}, bottomLine},
      {7, f / 2, {{12, 80}, {200, 12}, {388, 80}}, {{12, 80}, {200, 148}, {388, 80}}},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.style);
    WAGuidePair guides;
    // This line must not survive, because the style replaces the upper guide rather than appending
    // to it.
    guides.AppendGuide_Line(true, 0, 0, 1, 1);  // replaced by the style
    const auto indents = ApplyGuidePreset(c.style, W, H, f, guides);
    ASSERT_TRUE(indents.has_value());
    EXPECT_EQ(indents->left, c.indent);
    EXPECT_EQ(indents->right, c.indent);
    expectShape(guides.Guide(true), c.upper);
    expectShape(guides.Guide(false), c.lower);
    EXPECT_TRUE(guides.UpperValid());
    EXPECT_TRUE(guides.LowerValid());
  }
}

// The crest is -f/2 rounded to even, and the first control point lies at f + 3 x crest. For f =
// 25, -12.5 becomes -12, giving y = -11. For f = 27, -13.5 becomes -14, giving -15. A guide of n
// waves holds 3n + 1 points.
TEST(GuidePresets, WaveStylesUseHalfTheFontSizeRoundedToEvenAsCrest) {
  const struct {
    int style;
    float f;
    int waves;
    double controlAbove;  // y of the first control point of the upper guide
  } cases[] = {
      {2, 24, 1, 24 + 3 * -12},
      {2, 25, 1, 25 + 3 * -12},  // -12.5 rounds to -12
      {3, 27, 2, 27 + 3 * -14},  // -13.5 rounds to -14
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    WAGuidePair guides;
    ASSERT_TRUE(ApplyGuidePreset(c.style, 400, 160, c.f, guides));
    const WAPathData& upper = guides.Guide(true).data();
    ASSERT_EQ(upper.size(), 3 * c.waves + 1);
    EXPECT_NEAR(upper.points[1].y(), c.controlAbove, 1e-9);
  }
}

// Styles -1 and 8 give no indents and leave the existing two-point line untouched.
TEST(GuidePresets, StylesOutsideTheRangeLeaveTheGuides) {
  for (int style : {-1, 8}) {
    WAGuidePair guides;
    guides.AppendGuide_Line(true, 0, 0, 10, 0);
    EXPECT_FALSE(ApplyGuidePreset(style, 400, 160, 24, guides).has_value());
    EXPECT_EQ(guides.Guide(true).PointCount(), 2);
  }
}

// Both control points are the same point, taken at the given fraction of the chord and moved
// across it by the height. The chord (10, 50) to (110, 70) at 0.25 gives (35, 55), moved by -30 in
// y to (35, 25). A vertical chord moves in x instead: (40, 50) plus 12 gives (52, 50).
TEST(GuidePair, SplineHasBothControlPointsAtTheCrest) {
  WAGuidePair guides;
  ASSERT_TRUE(guides.AppendGuide_Spline(true, 10, 50, 110, 70, 0.25f, -30));
  const WAPathData& across = guides.Guide(true).data();
  ASSERT_EQ(across.size(), 4);
  EXPECT_TRUE(Near(across.points[1], {35, 25}));
  EXPECT_EQ(across.points[1], across.points[2]);

  ASSERT_TRUE(guides.AppendGuide_Spline(false, 40, 0, 40, 100, 0.5f, 12));  // vertical
  const WAPathData& down = guides.Guide(false).data();
  EXPECT_TRUE(Near(down.points[1], {52, 50}));
  EXPECT_EQ(down.points[1], down.points[2]);
}

// A zero width is refused and leaves both guides invalid. With false, the upper guide starts at
// the right middle (100, 25) and is at (50, 50) halfway along. The lower guide is at (50, 0)
// halfway along.
TEST(GuidePair, EllipseSplitAddsTheLowerHalfOnlyAfterTheUpper) {
  WAGuidePair guides;
  EXPECT_FALSE(guides.AppendGuide_EllipseSplit(0, 0, 0, 50, true));
  EXPECT_FALSE(guides.UpperValid());
  EXPECT_FALSE(guides.LowerValid());

  ASSERT_TRUE(guides.AppendGuide_EllipseSplit(0, 0, 100, 50, false));  // from the right end
  EXPECT_TRUE(Near(*guides.Guide(true).NavigatePath(0, 1), {100, 25}));
  EXPECT_TRUE(Near(*guides.Guide(true).NavigatePath(guides.Guide(true).Length(1) / 2, 1), {50, 50}, 0.05));
  EXPECT_TRUE(Near(*guides.Guide(false).NavigatePath(guides.Guide(false).Length(1) / 2, 1), {50, 0}, 0.05));
}

// The circle in the 100 box starts and ends at the left middle (0, 50) and is 100π long. The
// ellipse with false starts at the right middle (200, 50). The wave call with these arguments is
// refused.
TEST(GuidePair, CirclesAndEllipsesAreFullTurnsFromTheChosenSide) {
  WAGuidePair guides;
  ASSERT_TRUE(guides.AppendGuide_Circle(true, 0, 0, 100, true));
  ASSERT_TRUE(guides.AppendGuide_Ellipse(false, 0, 0, 200, 100, false));
  EXPECT_TRUE(Near(*guides.Guide(true).NavigatePath(0, 1), {0, 50}));
  EXPECT_TRUE(Near(*guides.Guide(true).NavigatePath(guides.Guide(true).Length(1), 1), {0, 50}));
  EXPECT_NEAR(guides.Guide(true).Length(1), 100 * M_PI, 0.1);
  EXPECT_TRUE(Near(*guides.Guide(false).NavigatePath(0, 1), {200, 50}));
  EXPECT_FALSE(guides.AppendGuide_Wave(true, 0, 0, 10, 0, 3, 0));  // at least one wave
}

// A line appended to a guide is joined to it. The upper guide is 50 + 10 (the join from (50, 0) to
// (50, 10)) + 50 = 110. Combined gives each guide as one figure, with the upper guide first
// whatever the order in which they were added.
TEST(GuidePair, CombinedPathHasTheUpperThenTheLowerGuideAsOneFigureEach) {
  WAGuidePair guides;
  guides.AppendGuide_Line(false, 0, 100, 50, 100);  // lower first: the order does not matter
  guides.AppendGuide_Line(true, 0, 0, 50, 0);
  guides.AppendGuide_Line(true, 50, 10, 100, 10);  // joined to the upper guide
  QPainterPath extra;
  extra.moveTo(100, 100);
  extra.lineTo(120, 100);
  // Passing false keeps the extra path as a second figure of the lower guide. Combined still joins
  // it: 50 + 50 for the join to (100, 100) + 20 = 120.
  ASSERT_TRUE(guides.AppendGuide_GDIpPath(false, extra, false));  // a second figure
  EXPECT_EQ(guides.Guide(false).FigureCount(), 2);

  const clsWApath combined = guides.Combined();
  ASSERT_EQ(combined.FigureCount(), 2);
  EXPECT_FLOAT_EQ(combined.Length(1), 50 + 10 + 50);
  EXPECT_FLOAT_EQ(combined.Length(2), 50 + 50 + 20);
  EXPECT_EQ(combined.NavigatePath(0, 2), QPointF(0, 100));

  // After a reset both guides are invalid and Combined has no figures.
  guides.ResetGuides();
  EXPECT_FALSE(guides.UpperValid());
  EXPECT_EQ(guides.Combined().FigureCount(), 0);
}

}  // namespace
