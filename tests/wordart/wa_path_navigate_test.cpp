// Arc length and the point at a distance along a figure.
#include "wordart/wa_path.h"

#include "wa_path_test_support.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

// A quarter circle of radius 100 about (0, 0) as one cubic, from (100, 0) to (0, 100).
clsWApath quarterCircle() {
  clsWApath path;
  const double k = 100 * 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
  path.Append_Bezier(100, 0, 100, k, k, 100, 0, 100);
  return path;
}

TEST(WAPathNavigate, LengthsOfStraightAndCurvedFigures) {
  clsWApath path;
  path.Append_Line(0, 0, 30, 40, true);           // figure 1: 50
  const QPointF corner[3] = {{0, 0}, {10, 0}, {10, 10}};
  path.Append_LinesPTR(corner, 3, true);          // figure 2: 20
  path.Append_Rectangle(0, 0, 10, 5);             // figure 3: the segments between its points
  EXPECT_FLOAT_EQ(path.Length(1), 50);
  EXPECT_FLOAT_EQ(path.Length(2), 20);
  EXPECT_FLOAT_EQ(path.Length(3), 25);
  EXPECT_EQ(path.Length(0), 0);  // figures count from 1
  EXPECT_EQ(path.Length(4), 0);
  EXPECT_NEAR(quarterCircle().Length(1), 100 * std::numbers::pi / 2, 0.1);
}

TEST(WAPathNavigate, EndPointsAreExact) {
  clsWApath path = quarterCircle();
  const float length = path.Length(1);
  const struct {
    float distance;
    QPointF expected;
  } cases[] = {
      {0, {100, 0}},
      {-5, {100, 0}},
      {-std::numeric_limits<float>::infinity(), {100, 0}},
      {length, {0, 100}},
      {length + 100, {0, 100}},
      {std::numeric_limits<float>::infinity(), {0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    const auto point = path.NavigatePath(c.distance, 1);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(*point, c.expected);  // exactly, not nearly
  }
}

TEST(WAPathNavigate, PointsInsideFiguresLieAtTheirDistance) {
  clsWApath path;
  const QPointF corner[3] = {{0, 0}, {10, 0}, {10, 10}};
  path.Append_LinesPTR(corner, 3);
  EXPECT_TRUE(Near(*path.NavigatePath(5, 1), {5, 0}));
  EXPECT_TRUE(Near(*path.NavigatePath(10, 1), {10, 0}));  // a segment's full length stays in it
  EXPECT_TRUE(Near(*path.NavigatePath(15, 1), {10, 5}));

  // Halfway along a symmetric curve is its middle, B(0.5).
  clsWApath arch;
  arch.Append_Bezier(0, 0, 0, 10, 10, 10, 10, 0);
  EXPECT_TRUE(Near(*arch.NavigatePath(arch.Length(1) / 2, 1), {5, 7.5}, 1e-3));

  // Along the quarter circle every point stays on the circle.
  const clsWApath circle = quarterCircle();
  for (float d = 1; d < circle.Length(1); d += 7.3f) {
    const QPointF p = *circle.NavigatePath(d, 1);
    EXPECT_NEAR(std::hypot(p.x(), p.y()), 100, 0.03);
  }
}

TEST(WAPathNavigate, NoPointOnAMissingOrZeroLengthFigure) {
  clsWApath path;
  EXPECT_FALSE(path.NavigatePath(0, 1).has_value());
  path.Append_Line(5, 5, 5, 5, true);
  EXPECT_EQ(path.Length(1), 0);
  EXPECT_FALSE(path.NavigatePath(0, 1).has_value());
  EXPECT_FALSE(path.GetFirstDisplayPoint(1).has_value());
  path.Append_Line(0, 0, 1, 0);
  EXPECT_FALSE(path.NavigatePath(0, 3).has_value());
  EXPECT_FALSE(path.NavigatePath(0, 0).has_value());
  EXPECT_FALSE(path.NavigatePath(std::numeric_limits<float>::quiet_NaN(), 2).has_value());
}

TEST(WAPathNavigate, MeasurementStepHasItsAcceptedRange) {
  const struct {
    float step;
    float kept;
  } cases[] = {
      {0.0005f, 0.02f}, {0.6f, 0.02f}, {0.0f, 0.02f}, {-0.1f, 0.02f},
      {std::numeric_limits<float>::quiet_NaN(), 0.02f},
      {0.5f, 0.5f},     {0.001f, 0.001f}, {0.1f, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    clsWApath path;
    path.SetCurveMeasurementPrecision(c.step);
    EXPECT_EQ(path.CurveMeasurementPrecision(), c.kept);
  }
}

TEST(WAPathNavigate, AChangedStepDiscardsTheLengthTables) {
  clsWApath path = quarterCircle();
  const float fine = path.Length(1);
  path.SetCurveMeasurementPrecision(0.5f);  // two chords of 45 degrees
  EXPECT_NEAR(path.Length(1), 4 * 100 * std::sin(std::numbers::pi / 8), 0.05);
  EXPECT_LT(path.Length(1), fine - 3);
}

TEST(WAPathNavigate, StepsThatDoNotDivideOneStayContinuousAtTheSegmentEnd) {
  // 1 / 0.3 rounds to 3 samples at t = 0.3, 0.6 and 1; just before the end
  // the point must be just before the end, not back at t = 0.9.
  for (float step : {0.3f, 0.007f, 0.02f, 0.5f}) {
    SCOPED_TRACE(step);
    clsWApath path;
    path.SetCurveMeasurementPrecision(step);
    path.Append_Line(0, 0, 10, 0);
    for (float d : {0.5f, 3.3f, 6.1f, 9.9f}) EXPECT_TRUE(Near(*path.NavigatePath(d, 1), {d, 0}));
  }
}

TEST(WAPathNavigate, TablesFollowEditsUnlessCachePathPointsIsOn) {
  clsWApath path;
  path.Append_Line(0, 0, 10, 0);
  EXPECT_FLOAT_EQ(path.Length(1), 10);
  path.Append_Line(10, 0, 20, 0);  // continues figure 1
  EXPECT_FLOAT_EQ(path.Length(1), 20);

  path.SetCachePathPoints(true);
  path.Append_Line(20, 0, 30, 0);
  EXPECT_FLOAT_EQ(path.Length(1), 20);  // the kept table
  path.SetCachePathPoints(false);
  path.Offset(0, 0);
  EXPECT_FLOAT_EQ(path.Length(1), 30);
}

TEST(WAPathNavigate, TransformedPointsAndDisplayPoints) {
  clsWApath path;
  path.Append_Line(0, 0, 10, 0);
  path.SetAngle(90);  // about the centre of the bounds, (5, 0)
  EXPECT_TRUE(Near(*path.NavigatePath(0, 1, true), {5, -5}));
  EXPECT_TRUE(Near(*path.NavigatePath(2, 1, false), {2, 0}));
  EXPECT_TRUE(Near(*path.GetFirstDisplayPoint(1), {5, -5}));
  EXPECT_TRUE(Near(*path.GetLastDisplayPoint(1), {5, 5}));
}

}  // namespace
