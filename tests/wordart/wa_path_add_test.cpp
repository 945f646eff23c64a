// Building figures: the add operations, markers as sub-path boundaries,
// figure continuation, Reset, Clear and ClonePath.
#include "wordart/wa_path.h"
#include "wordart/wa_path_text.h"

#include "wa_path_test_support.h"

#include <functional>
#include <string>
#include <vector>

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

// Copies each point's raw type byte into an int so the result compares with EXPECT_EQ against a
// brace list. Flag bits stay in the value, so an entry such as 3 | 0x80 must match bit for bit.
std::vector<int> kinds(const clsWApath& path) {
  std::vector<int> result;
  for (auto type : path.data().types) result.push_back(type);
  return result;
}

// One row of the table: a name for SCOPED_TRACE, the add under test, and the exact type list it
// must leave.
struct AddCase {
  std::string name;
  std::function<bool(clsWApath&)> add;
  std::vector<int> types;  // the point types the add leaves on an empty path
};

// Each case runs on a fresh path, so the listed types come from that add alone, and every add here
// must leave exactly one figure. The counts show one cubic segment per quarter turn: 90 degrees
// gives 1 + 3 points, 180 gives 1 + 6, and the full ellipse gives 1 + 12.
TEST(WAPathAdd, EachOperationBuildsItsPointsAndTypes) {
  const QPointF three[3] = {{0, 0}, {10, 0}, {10, 10}};
  // Seven points are a start plus two runs of three, which is the 1 + 3n shape a Bézier chain
  // needs.
  const QPointF chain[7] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}, {6, 0}};
  const std::vector<AddCase> cases = {
      {"line", [](clsWApath& p) { return p.Append_Line(0, 0, 5, 5); }, {0, 1}},
      {"lines", [&](clsWApath& p) { return p.Append_LinesPTR(three, 3); }, {0, 1, 1}},
      {"bezier", [](clsWApath& p) { return p.Append_Bezier(0, 0, 1, 1, 2, 1, 3, 0); }, {0, 3, 3, 3}},
      {"bezier chain", [&](clsWApath& p) { return p.Append_BeziersPTR(chain, 7); },
       {0, 3, 3, 3, 3, 3, 3}},
      {"curve", [&](clsWApath& p) { return p.Append_CurvePTR(three, 3, 0.5f); },
       {0, 3, 3, 3, 3, 3, 3}},
      {"quarter arc", [](clsWApath& p) { return p.Append_Arc(0, 0, 10, 10, 0, 90); }, {0, 3, 3, 3}},
      {"half arc", [](clsWApath& p) { return p.Append_Arc(0, 0, 10, 10, 180, 180); },
       {0, 3, 3, 3, 3, 3, 3}},
      {"ellipse", [](clsWApath& p) { return p.Append_Ellipse(0, 0, 10, 6); },
       {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 | 0x80}},
      {"pie", [](clsWApath& p) { return p.Append_Pie(0, 0, 10, 10, 0, 90); },
       {0, 1, 3, 3, 3 | 0x80}},
      {"polygon", [&](clsWApath& p) { return p.Append_PolygonPTR(three, 3); }, {0, 1, 1 | 0x80}},
      {"rectangle", [](clsWApath& p) { return p.Append_Rectangle(0, 0, 4, 3); },
       {0, 1, 1, 1 | 0x80}},
      {"two waves", [](clsWApath& p) { return p.Append_Wave(0, 0, 100, 0, 5, 2); },
       {0, 3, 3, 3, 3, 3, 3}},
  };
  // A failing check then names the case.
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsWApath path;
    EXPECT_FALSE(path.HasPath());
    ASSERT_TRUE(c.add(path));
    EXPECT_TRUE(path.HasPath());
    EXPECT_EQ(kinds(path), c.types);
    EXPECT_EQ(path.FigureCount(), 1);
  }
}

// Each call here must return false and write nothing, not even part of its points.
TEST(WAPathAdd, RefusedArgumentsLeaveThePathAsItWas) {
  // The points lie on one line; each case uses a count that the add refuses, e.g. five points are
  // not 1 + 3n for a chain and two are too few for a polygon.
  const QPointF points[5] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<std::string, std::function<bool(clsWApath&)>>> cases = {
      {"one-point polyline", [&](clsWApath& p) { return p.Append_LinesPTR(points, 1); }},
      {"null points", [](clsWApath& p) { return p.Append_LinesPTR(nullptr, 3); }},
      {"bezier chain of 5", [&](clsWApath& p) { return p.Append_BeziersPTR(points, 5); }},
      {"two-point polygon", [&](clsWApath& p) { return p.Append_PolygonPTR(points, 2); }},
      {"one-point curve", [&](clsWApath& p) { return p.Append_CurvePTR(points, 1, 0.5f); }},
      {"zero waves", [](clsWApath& p) { return p.Append_Wave(0, 0, 10, 0, 3, 0); }},
      {"empty rectangle", [](clsWApath& p) { return p.Append_Rectangle(0, 0, 0, 5); }},
      {"flat ellipse", [](clsWApath& p) { return p.Append_Ellipse(0, 0, 5, 0); }},
      {"NaN line", [nan](clsWApath& p) { return p.Append_Line(0, nan, 1, 1); }},
      {"path of one point", [](clsWApath& p) {
         // A path holding only a lone start point is too short to be appended.
         WAPathData one;
         one.points = {{1, 1}};
         one.types = {kPointStart};
         return p.Append_Path(one, false);
       }},
  };
  for (const auto& [name, add] : cases) {
    SCOPED_TRACE(name);
    clsWApath path;
    // A line is added first so that a partial write would show up against the snapshot.
    ASSERT_TRUE(path.Append_Line(7, 7, 8, 8));
    const WAPathData before = path.data();
    EXPECT_FALSE(add(path));
    EXPECT_EQ(path.data().points, before.points);
    EXPECT_EQ(path.data().types, before.types);
  }
}

// An open figure absorbs later open adds, while closed shapes and an explicit StartFigure begin
// new figures.
TEST(WAPathAdd, OpenAddsContinueTheOpenFigureAndShapesStartTheirOwn) {
  clsWApath path;
  ASSERT_TRUE(path.Append_Line(0, 0, 10, 0));
  ASSERT_TRUE(path.Append_Line(10, 0, 10, 10));  // starts where the figure ends: no joint
  ASSERT_TRUE(path.Append_Line(20, 10, 30, 10)); // starts elsewhere: joined by a line
  // The first line gives 0, 1. The second adds only its end point. The third adds a joint line to
  // (20, 10) and then its own end, so the total is five types.
  EXPECT_EQ(kinds(path), (std::vector<int>{0, 1, 1, 1, 1}));
  EXPECT_EQ(path.FigureCount(), 1);
  // The rectangle makes the second figure, and the line after it makes the third.
  ASSERT_TRUE(path.Append_Rectangle(0, 0, 1, 1));
  ASSERT_TRUE(path.Append_Line(50, 50, 60, 60));  // after a closed figure: a new one
  EXPECT_EQ(path.FigureCount(), 3);
  // Without this call the next line would continue the figure, because it starts at (60, 60),
  // where that figure ends.
  path.StartFigure();
  ASSERT_TRUE(path.Append_Line(60, 60, 70, 70));
  EXPECT_EQ(path.FigureCount(), 4);
}

// A marked add ends its figure even when the next add starts exactly where it stopped.
TEST(WAPathAdd, TheMarkerFlagEndsASubPathAndAFigure) {
  clsWApath path;
  ASSERT_TRUE(path.Append_Line(0, 0, 10, 0, true));
  ASSERT_TRUE(path.Append_Line(10, 0, 20, 0, true));
  ASSERT_TRUE(path.Append_Line(20, 0, 30, 5));
  // Each line starts at the previous end point, yet there are three figures because the first two
  // adds are marked.
  EXPECT_EQ(path.FigureCount(), 3);
  EXPECT_EQ(path.MarkerCount(), 3);  // two marked, and the rest after the last marker
  // Sub-paths are numbered from 1, so 2 is the second line: two points, starting at (10, 0) as a
  // start point.
  const WAPathData second = path.ClonePath(2);
  ASSERT_EQ(second.size(), 2);
  EXPECT_EQ(second.points[0], QPointF(10, 0));
  EXPECT_EQ(second.types[0] & kPointTypeMask, kPointStart);
  // There are only three sub-paths, so number 4 gives an empty result.
  EXPECT_TRUE(path.ClonePath(4).empty());
  // Zero selects the whole path: 2 + 2 + 2 points.
  EXPECT_EQ(path.ClonePath(0).size(), 6);

  // Dropping the markers makes the path one sub-path but leaves the three figures as they were.
  path.ClearMarkers();
  EXPECT_EQ(path.MarkerCount(), 1);
  EXPECT_EQ(path.FigureCount(), 3);
}

// The figures occupy points 0–1 and 2–3, so closing only the current figure flags index 3. Closing
// every figure then also flags index 1.
TEST(WAPathAdd, ClosePathClosesTheCurrentOrEveryOpenFigure) {
  clsWApath path;
  EXPECT_FALSE(path.ClosePath(false));  // nothing to close
  ASSERT_TRUE(path.Append_Line(0, 0, 10, 0, true));
  ASSERT_TRUE(path.Append_Line(0, 5, 10, 5, true));
  ASSERT_TRUE(path.ClosePath(false));
  EXPECT_FALSE(path.data().types[1] & kPointClose);
  EXPECT_TRUE(path.data().types[3] & kPointClose);
  ASSERT_TRUE(path.ClosePath(true));
  EXPECT_TRUE(path.data().types[1] & kPointClose);
}

// The source path holds a marked line and a rectangle, which are two figures and six points.
TEST(WAPathAdd, AppendPathCopiesFiguresAndCanConnect) {
  clsWApath other;
  other.Append_Line(100, 0, 110, 0, true);
  other.Append_Rectangle(0, 0, 2, 2);

  clsWApath separate;
  separate.Append_Line(0, 0, 10, 0);
  ASSERT_TRUE(separate.Append_Path(other.data(), false));
  // The line plus the two copied figures make three.
  EXPECT_EQ(separate.FigureCount(), 3);
  EXPECT_EQ(separate.MarkerCount(), 1);  // markers of the other path are not copied

  clsWApath connected;
  connected.Append_Line(0, 0, 10, 0);
  // Connecting folds the other path's first figure into the open line, leaving two figures. No
  // joint point is added: the count stays 2 + 2 + 4, and (100, 0) follows directly at index 2.
  ASSERT_TRUE(connected.Append_Path(other.data(), true));
  EXPECT_EQ(connected.FigureCount(), 2);
  EXPECT_EQ(kinds(connected).size(), 2u + 2u + 4u);
  EXPECT_EQ(connected.data().points[2], QPointF(100, 0));
}

// Reset(1) empties the points but still reports a path, selects Winding fill, and returns angle
// and scale to their defaults; Reset(0) selects Alternate. The Qt handle's fill rule follows the
// mode.
TEST(WAPathAdd, ResetKeepsThePathEmptyWithItsFillModeAndClearDropsEverything) {
  clsWApath path;
  path.Append_Rectangle(0, 0, 5, 5);
  path.SetAngle(30);
  path.SetScaleX(2);
  path.SetCachePathPoints(true);
  path.Reset(1);
  EXPECT_TRUE(path.HasPath());
  EXPECT_EQ(path.PointCount(), 0);
  EXPECT_EQ(path.FillMode(), WAFillMode::Winding);
  EXPECT_EQ(path.Angle(), 0);
  EXPECT_EQ(path.ScaleX(), 1);
  EXPECT_EQ(path.handle().fillRule(), Qt::WindingFill);
  path.Reset(0);
  EXPECT_EQ(path.FillMode(), WAFillMode::Alternate);

  // Clear, unlike Reset, also drops the override transform and the point-cache flag, and leaves no
  // path at all.
  path.Append_Line(0, 0, 1, 1);
  path.OverrideWorldTransform(2, 0, 0, 2, 0, 0);
  path.Clear();
  EXPECT_FALSE(path.HasPath());
  EXPECT_EQ(path.PointCount(), 0);
  EXPECT_FALSE(path.HasOverrideTransform());
  EXPECT_FALSE(path.CachePathPoints());
}

// Turning 90 degrees about (5, 0) takes (0, 0), offset (-5, 0), to (0, -5) plus the centre, which
// is (5, -5). It takes (10, 0) to (5, 5).
TEST(WAPathAdd, ClonePathTransformedAppliesTheWorldTransform) {
  clsWApath path;
  path.Append_Line(0, 0, 10, 0);
  path.SetAngle(90);  // about the centre (5, 0)
  const WAPathData turned = path.ClonePath(0, true);
  EXPECT_TRUE(Near(turned.points[0], {5, -5}));
  EXPECT_TRUE(Near(turned.points[1], {5, 5}));
  EXPECT_EQ(path.data().points[0], QPointF(0, 0));  // the path itself is untouched
}

// The handle spans both figures: the rectangle contains (5, 5), and the bounds run from the
// rectangle's corner to the line's end at x = 30.
TEST(WAPathAdd, HandleIsTheQtPathOfTheFigures) {
  clsWApath path;
  path.Append_Rectangle(0, 0, 10, 10);
  path.Append_Line(20, 0, 30, 0);
  const QPainterPath& qt = path.handle();
  EXPECT_TRUE(qt.contains(QPointF(5, 5)));
  EXPECT_EQ(qt.boundingRect(), QRectF(0, 0, 30, 10));
}

class WAPathString : public ::testing::Test {
 protected:
  // Font outlines need a Qt GUI application to exist before any text is added.
  void SetUp() override { vtl::test::EnsureGuiApplication(); }
};

// With markers on, each glyph that has an outline becomes its own sub-path, read back through
// GetBoundingBox from 1.
TEST_F(WAPathString, EachGlyphWithAnOutlineIsOneSubPath) {
  clsWApath path;
  ASSERT_TRUE(path.Append_String(0, 0, "ab c", "Liberation Sans", 40, 0, true));
  EXPECT_EQ(path.MarkerCount(), 3);  // the space has no outline
  const QRectF a = path.GetBoundingBox(1), b = path.GetBoundingBox(2), c = path.GetBoundingBox(3);
  // Glyph a ends before b begins, allowing one unit of slack.
  EXPECT_LT(a.right(), b.left() + 1);
  EXPECT_GT(c.left() - b.right(), 5);  // the space still advances
  EXPECT_GT(a.top(), 0);               // set from the top of the line, not the baseline
  EXPECT_LT(a.bottom(), 40);

  clsWApath unmarked;
  ASSERT_TRUE(unmarked.Append_String(0, 0, "ab", "Liberation Sans", 40, 0, false));
  // Without markers the whole string is a single sub-path.
  EXPECT_EQ(unmarked.MarkerCount(), 1);
}

// The height ratio must equal 30.5 / 20 within 1e-3, so a fractional em size is not rounded.
TEST_F(WAPathString, TheEmSizeScalesTheOutlineExactly) {
  clsWApath small, large;
  ASSERT_TRUE(small.Append_String(0, 0, "H", "Liberation Sans", 20, 0));
  ASSERT_TRUE(large.Append_String(0, 0, "H", "Liberation Sans", 30.5f, 0));
  EXPECT_NEAR(large.RawHeight() / small.RawHeight(), 30.5 / 20, 1e-3);
}

// Style 1 widens the stroke, and style 4 reaches lower than the plain glyph.
TEST_F(WAPathString, StylesChangeTheOutline) {
  clsWApath plain, bold, underlined;
  plain.Append_String(0, 0, "l", "Liberation Serif", 40, 0);
  bold.Append_String(0, 0, "l", "Liberation Serif", 40, 1);
  underlined.Append_String(0, 0, "l", "Liberation Serif", 40, 4);
  EXPECT_GT(bold.RawWidth(), plain.RawWidth());
  EXPECT_GT(underlined.RawTop() + underlined.RawHeight(), plain.RawTop() + plain.RawHeight());
}

TEST_F(WAPathString, ALigatureIsAddedOnceForTheClustersItJoins) {
  // DejaVu Sans sets "ffi" as one glyph; it must not be added per character.
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    SCOPED_TRACE(family);
    clsWApath path;
    ASSERT_TRUE(path.Append_String(0, 0, "ffi", family, 40, 0, true));
    // Every pair of sub-paths is compared; two identical boxes would mean one glyph was added
    // twice.
    for (int a = 1; a <= path.MarkerCount(); ++a) {
      for (int b = a + 1; b <= path.MarkerCount(); ++b) {
        EXPECT_NE(path.GetBoundingBox(a), path.GetBoundingBox(b)) << a << " and " << b;
      }
    }
  }
}

// A zero em size is refused as well, and after the three failures the path is still empty.
TEST_F(WAPathString, EmptyTextOrUnknownFamilyAddsNothing) {
  clsWApath path;
  EXPECT_FALSE(path.Append_String(0, 0, "", "Liberation Sans", 20, 0));
  EXPECT_FALSE(path.Append_String(0, 0, "abc", "No Such Family Anywhere", 20, 0));
  EXPECT_FALSE(path.Append_String(0, 0, "abc", "Liberation Sans", 0, 0));
  EXPECT_FALSE(path.HasPath());
  // The names stored documents use resolve to their metric-compatible family.
  EXPECT_TRUE(path.Append_String(0, 0, "abc", "Arial", 20, 0));
  // Known names match without regard to case, and an unknown name resolves to an empty string.
  EXPECT_EQ(ResolveFontFamily("times new roman"), "Liberation Serif");
  EXPECT_EQ(ResolveFontFamily("Tahoma"), "Liberation Sans");
  EXPECT_EQ(ResolveFontFamily("liberation mono"), "liberation mono");
  EXPECT_TRUE(ResolveFontFamily("No Such Family Anywhere").isEmpty());
}

}  // namespace
