/*
 * Builds the point lists of arcs, cardinal splines and waves as Bézier chains: a start point
 * followed by three points (two controls and an end point) per cubic piece. The functions only
 * compute points from their arguments; callers put them into a path themselves.
 */
#include "wordart/wa_path_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtl::wordart {

std::vector<QPointF> ArcBeziers(double x, double y, double width, double height,
                                double startAngle, double sweepAngle) {
  sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
  const double rx = width / 2, ry = height / 2;
  const double cx = x + rx, cy = y + ry;
  // One piece per started 90 degrees: 90 gives 1, 91 gives 2, 360 gives 4. The 1e-9 stops rounding
  // noise on an exact multiple of 90 from adding a piece, and a zero sweep still gives one piece.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweepAngle) / 90.0 - 1e-9)));
  const double toRadians = std::numbers::pi / 180.0;
  const double step = sweepAngle / pieces * toRadians;
  // Cubic arc factor 4/3 tan(step/4), applied to the angle derivative of the ellipse at each end;
  // for a quarter turn it is about 0.5523.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&](double a) { return QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a)); };
  // The derivative of at() with respect to the angle, scaled per axis, so the controls follow an
  // ellipse as well as a circle.
  auto tangent = [&](double a) { return QPointF(-rx * std::sin(a), ry * std::cos(a)); };

  std::vector<QPointF> points;
  points.reserve(3 * pieces + 1);
  const double start = startAngle * toRadians;
  points.push_back(at(start));
  for (int i = 0; i < pieces; ++i) {
    const double a0 = start + i * step;
    // The last piece ends exactly at start + sweep, whatever the rounding.
    const double a1 = i + 1 == pieces ? start + sweepAngle * toRadians : a0 + step;
    const QPointF p0 = at(a0), p3 = at(a1);
    points.push_back(p0 + k * tangent(a0));
    points.push_back(p3 - k * tangent(a1));
    points.push_back(p3);
  }
  return points;
}

std::vector<QPointF> CardinalSplineBeziers(const std::vector<QPointF>& p, double tension) {
  std::vector<QPointF> points;
  const int n = static_cast<int>(p.size());
  if (n < 2) return points;
  // With tension 0 both controls fall on the end points and every piece is a straight segment.
  const double f = tension / 3.0;
  points.push_back(p[0]);
  for (int i = 0; i + 1 < n; ++i) {
    // At the ends the missing neighbour is the end point itself, so the first control of the first
    // piece is P0 + f * (P1 - P0).
    const QPointF& before = p[std::max(0, i - 1)];
    const QPointF& after = p[std::min(n - 1, i + 2)];
    points.push_back(p[i] + f * (p[i + 1] - before));
    points.push_back(p[i + 1] - f * (after - p[i]));
    points.push_back(p[i + 1]);
  }
  return points;
}

std::vector<QPointF> WavePoints(double x1, double y1, double x2, double y2, int crestHeight,
                                int waveCount) {
  std::vector<QPointF> points;
  if (waveCount < 1) return points;
  points.reserve(3 * waveCount + 1);
  const double dx = x2 - x1, dy = y2 - y1;
  const double step = 1.0 / waveCount, half = step / 2;
  const double a = crestHeight;
  // Only an exactly vertical chord puts the controls to either side in x; any other chord, however
  // steep, offsets them in y.
  const bool vertical = x1 == x2;
  points.emplace_back(x1, y1);
  for (int i = 1; i <= waveCount; ++i) {
    const double t = i * step;
    if (vertical) {
      const double middleY = y1 + (t - half) * dy;
      points.emplace_back(x1 + 3 * a, middleY);
      points.emplace_back(x1 - 3 * a, middleY);
    } else {
      // Controls sit at the middle of this wave's own span, so that on a
      // slanted chord every wave straddles the chord, not only the first.
      const QPointF middle(x1 + (t - half) * dx, y1 + (t - half) * dy);
      points.emplace_back(middle.x(), middle.y() + 3 * a);
      points.emplace_back(middle.x(), middle.y() - 3 * a);
    }
    points.emplace_back(x1 + t * dx, y1 + t * dy);
  }
  // The last point is set to the given end so that rounding in i * step cannot leave it slightly
  // off.
  points.back() = QPointF(x2, y2);
  return points;
}

}  // namespace vtl::wordart
