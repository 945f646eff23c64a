#pragma once
// Point lists of the shapes the add operations build. Angles are in degrees,
// measured clockwise from the positive x axis with y pointing down; a point at
// angle a of the ellipse in (x, y, width, height) is
// (cx + width/2 * cos a, cy + height/2 * sin a).
#include <QPointF>

#include <vector>

namespace vtl::wordart {

// A Bézier chain (start point, then three points per piece) along the arc,
// one piece per started quarter turn. Sweeps beyond a full turn are cut to
// one full turn.
std::vector<QPointF> ArcBeziers(double x, double y, double width, double height,
                                double startAngle, double sweepAngle);

// A Bézier chain through every point of a cardinal spline: the control
// points of the piece from P[i] to P[i+1] are P[i] + tension/3 * (P[i+1] -
// P[i-1]) and P[i+1] - tension/3 * (P[i+2] - P[i]), the ends repeated.
std::vector<QPointF> CardinalSplineBeziers(const std::vector<QPointF>& points, double tension);

// The 3 * waveCount + 1 points of a wave from (x1, y1) to (x2, y2) with crest
// height a: one S-shaped period per wave with both control points at the
// middle of its span, 3a to either side of the chord (left and right of a
// vertical chord). waveCount must be at least 1.
std::vector<QPointF> WavePoints(double x1, double y1, double x2, double y2, int crestHeight,
                                int waveCount);

}  // namespace vtl::wordart
