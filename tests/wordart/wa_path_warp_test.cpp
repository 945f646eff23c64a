// Warping a path from one quadrilateral onto another.
#include "wordart/wa_path_warp.h"

#include "wordart/wa_path.h"

#include "wa_path_test_support.h"

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

// Source square (0..10) and a destination trapezoid, in the order TL, TR, BL, BR.
const QPointF kSquare[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
const QPointF kTrapezoid[4] = {{20, 0}, {80, 10}, {0, 50}, {100, 40}};

void reorderToClockwise(const QPointF* tlTrBlBr, QPointF* tlTrBrBl) {
  tlTrBrBl[0] = tlTrBlBr[0];
  tlTrBrBl[1] = tlTrBlBr[1];
  tlTrBrBl[2] = tlTrBlBr[3];
  tlTrBrBl[3] = tlTrBlBr[2];
}

TEST(WAPathWarp, BothStylesMapTheCornersInBothPointOrders) {
  for (int style : {0, 1}) {
    for (int order : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " order " << order);
      QPointF source[4], destination[4];
      if (order == 1) {
        std::copy(kSquare, kSquare + 4, source);
        std::copy(kTrapezoid, kTrapezoid + 4, destination);
      } else {
        reorderToClockwise(kSquare, source);
        reorderToClockwise(kTrapezoid, destination);
      }
      clsWApath path;
      path.Append_LinesPTR(kSquare, 4);
      ASSERT_TRUE(path.WarpPath_PTR(source, destination, style, order));
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(path.data().points[i], kTrapezoid[i], 1e-6));
      EXPECT_EQ(path.FillMode(), WAFillMode::Winding);
    }
  }
}

TEST(WAPathWarp, PerspectiveKeepsLinesStraightAndBilinearDoesNot) {
  // The diagonal's middle: perspective maps it onto the destination's
  // diagonal, bilinear onto the average of the corners.
  const QPointF middle(5, 5);
  const auto perspective = WAWarpMapping::Solve(QuadInOrder(kSquare, 1), QuadInOrder(kTrapezoid, 1), 1);
  const auto bilinear = WAWarpMapping::Solve(QuadInOrder(kSquare, 1), QuadInOrder(kTrapezoid, 1), 0);
  ASSERT_TRUE(perspective && bilinear);
  EXPECT_TRUE(Near(*bilinear->map(middle), (kTrapezoid[0] + kTrapezoid[1] + kTrapezoid[2] + kTrapezoid[3]) / 4));
  const QPointF p = *perspective->map(middle);
  // On the line from TL (20, 0) to BR (100, 40) and on the line from TR to BL.
  EXPECT_NEAR((p.x() - 20) * 40 - (p.y() - 0) * 80, 0, 1e-6);
  EXPECT_NEAR((p.x() - 80) * 40 - (p.y() - 10) * -80, 0, 1e-6);
}

TEST(WAPathWarp, TypesAndMarkersSurviveAWarp) {
  clsWApath path;
  path.Append_Bezier(0, 0, 3, 5, 7, 5, 10, 0, true);
  path.Append_Rectangle(2, 2, 3, 3, true);
  const auto types = path.data().types;
  ASSERT_TRUE(path.WarpPath_PTR(kSquare, kTrapezoid, 1, 1));
  EXPECT_EQ(path.data().types, types);
  EXPECT_EQ(path.MarkerCount(), 2);
}

TEST(WAPathWarp, SingularSystemsFailAndChangeNothing) {
  const QPointF collinear[4] = {{0, 0}, {5, 0}, {10, 0}, {15, 0}};
  const QPointF repeated[4] = {{0, 0}, {0, 0}, {0, 10}, {10, 10}};
  const struct {
    const char* name;
    const QPointF* source;
    const QPointF* destination;
    int style;
  } cases[] = {
      {"collinear source, perspective", collinear, kTrapezoid, 1},
      {"collinear source, bilinear", collinear, kTrapezoid, 0},
      {"repeated corner, perspective", repeated, kTrapezoid, 1},
      {"repeated corner, bilinear", repeated, kTrapezoid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsWApath path;
    path.Append_Rectangle(1, 1, 2, 2);
    const WAPathData before = path.data();
    EXPECT_FALSE(path.WarpPath_PTR(c.source, c.destination, c.style, 1));
    EXPECT_EQ(path.data().points, before.points);
    EXPECT_EQ(path.FillMode(), WAFillMode::Alternate);
  }
}

TEST(WAPathWarp, APointOnTheVanishingLineRefusesTheWarp) {
  // The destination's edges narrow towards (10, 20), which the line at
  // infinity maps to; the source line y = -10 goes to infinity.
  const QPointF narrowing[4] = {{0, 0}, {20, 0}, {5, 10}, {15, 10}};
  clsWApath path;
  path.Append_Line(0, 0, 4, -10);
  const WAPathData before = path.data();
  EXPECT_FALSE(path.WarpPath_PTR(kSquare, narrowing, 1, 1));
  EXPECT_EQ(path.data().points, before.points);
}

TEST(WAPathWarp, EmptyPathCannotBeWarped) {
  clsWApath path;
  EXPECT_FALSE(path.WarpPath_PTR(kSquare, kTrapezoid, 1, 1));
}

TEST(WAPathWarp, GaussianEliminationSolvesAndDetectsSingularity) {
  // 2x + y = 5, x + 3y = 10 -> x = 1, y = 3; needs a row swap when the first pivot is 0.
  const auto solved = SolveLinearSystem({0, 1, 2, 1}, {3, 5}, 2);
  ASSERT_TRUE(solved);
  EXPECT_NEAR((*solved)[0], 1, 1e-12);
  EXPECT_NEAR((*solved)[1], 3, 1e-12);
  EXPECT_FALSE(SolveLinearSystem({1, 2, 2, 4}, {1, 2}, 2));        // dependent rows
  EXPECT_FALSE(SolveLinearSystem({1, 2, 3}, {1, 2}, 2));           // wrong size
  EXPECT_FALSE(SolveLinearSystem({1, 0, 0, NAN}, {1, 2}, 2));      // not a number
}

}  // namespace
