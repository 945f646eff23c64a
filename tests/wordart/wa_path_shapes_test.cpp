// The shapes behind the add operations: arcs, cardinal splines and waves.
#include "wordart/wa_path_shapes.h"

#include "wa_path_test_support.h"

#include <cmath>

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

QPointF cubicAt(const std::vector<QPointF>& p, int first, double t) {
  const double u = 1 - t;
  return p[first] * (u * u * u) + p[first + 1] * (3 * t * u * u) + p[first + 2] * (3 * t * t * u) +
         p[first + 3] * (t * t * t);
}

TEST(WAPathShapes, ArcsRunClockwiseWithYDown) {
  const struct {
    double start, sweep;
    QPointF from, middle, to;
  } cases[] = {
      // Ellipse (0, 0, 200, 100): centre (100, 50).
      {180, 180, {0, 50}, {100, 0}, {200, 50}},     // the upper half, left to right (an arch)
      {180, -180, {0, 50}, {100, 100}, {200, 50}},  // the lower half (a valley)
      {-180, -180, {0, 50}, {100, 100}, {200, 50}},
      {0, 90, {200, 50}, {100 + 100 * M_SQRT1_2, 50 + 50 * M_SQRT1_2}, {100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.sweep);
    const std::vector<QPointF> arc = ArcBeziers(0, 0, 200, 100, c.start, c.sweep);
    ASSERT_EQ((arc.size() - 1) % 3, 0u);
    EXPECT_TRUE(Near(arc.front(), c.from));
    EXPECT_TRUE(Near(arc.back(), c.to));
    const int pieces = static_cast<int>(arc.size() - 1) / 3;
    const QPointF middle = pieces % 2 == 0 ? arc[3 * (pieces / 2)] : cubicAt(arc, 0, 0.5);
    EXPECT_TRUE(Near(middle, c.middle, 0.05));
  }
}

TEST(WAPathShapes, ArcPiecesStayOnTheEllipse) {
  const std::vector<QPointF> arc = ArcBeziers(-50, -50, 100, 100, 30, 300);
  EXPECT_EQ(arc.size(), 3u * 4 + 1);  // four pieces for 300 degrees
  for (size_t first = 0; first + 3 < arc.size(); first += 3) {
    for (double t = 0; t <= 1; t += 0.125) {
      const QPointF p = cubicAt(arc, static_cast<int>(first), t);
      EXPECT_NEAR(std::hypot(p.x(), p.y()), 50, 0.02);
    }
  }
  EXPECT_EQ(ArcBeziers(0, 0, 10, 10, 0, 720).size(), 13u);  // cut to one full turn
}

TEST(WAPathShapes, CardinalSplinePassesThroughItsPoints) {
  const std::vector<QPointF> points = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
  const std::vector<QPointF> chain = CardinalSplineBeziers(points, 0.5);
  ASSERT_EQ(chain.size(), 10u);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(chain[3 * i], points[i]);
  // The tangent at an inner point is parallel to the chord of its neighbours.
  EXPECT_TRUE(Near(chain[4] - chain[3], (points[2] - points[0]) * (0.5 / 3)));
  // Tension 0 gives straight segments.
  const std::vector<QPointF> straight = CardinalSplineBeziers(points, 0);
  EXPECT_EQ(straight[1], points[0]);
  EXPECT_EQ(straight[2], points[1]);
}

TEST(WAPathShapes, HorizontalWavePutsControlsAboveAndBelowTheChord) {
  const std::vector<QPointF> wave = WavePoints(0, 100, 200, 100, 5, 2);
  const std::vector<QPointF> expected = {{0, 100},   {50, 115},  {50, 85}, {100, 100},
                                         {150, 115}, {150, 85}, {200, 100}};
  ASSERT_EQ(wave.size(), expected.size());
  for (size_t i = 0; i < wave.size(); ++i) EXPECT_TRUE(Near(wave[i], expected[i])) << i;
}

TEST(WAPathShapes, VerticalWavePutsControlsLeftAndRightOfTheChord) {
  const std::vector<QPointF> wave = WavePoints(40, 0, 40, 90, -2, 1);
  const std::vector<QPointF> expected = {{40, 0}, {34, 45}, {46, 45}, {40, 90}};
  ASSERT_EQ(wave.size(), expected.size());
  for (size_t i = 0; i < wave.size(); ++i) EXPECT_TRUE(Near(wave[i], expected[i])) << i;
}

TEST(WAPathShapes, SlantedWavesStraddleTheChordAtEveryWave) {
  // Three waves on a slanted chord: each pair of controls sits 3a above and
  // below the chord at the middle of its own wave.
  const std::vector<QPointF> wave = WavePoints(0, 0, 300, 150, 4, 3);
  ASSERT_EQ(wave.size(), 10u);
  for (int i = 0; i < 3; ++i) {
    const double middleX = 50 + 100 * i;
    const double chordY = middleX / 2;
    EXPECT_TRUE(Near(wave[3 * i + 1], {middleX, chordY + 12}));
    EXPECT_TRUE(Near(wave[3 * i + 2], {middleX, chordY - 12}));
  }
  EXPECT_EQ(wave.back(), QPointF(300, 150));
  EXPECT_TRUE(WavePoints(0, 0, 1, 1, 3, 0).empty());
}

}  // namespace
