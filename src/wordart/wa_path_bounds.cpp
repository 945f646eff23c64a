// clsWApath: bounds, placement and hit testing.
#include "wordart/wa_path.h"

#include <cmath>

namespace vtl::wordart {

namespace {

constexpr double kOutlineFlatness = 3.0;

// Perpendicular distance from p to the infinite line through a and b, as the cross product divided
// by the line's length. When a equals b it falls back to the distance from a. Example: p (0,3), a
// (0,0), b (4,0): |4·(0−3) − 0| / 4 = 3.
double distanceToLine(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  if (length == 0) return std::hypot(p.x() - a.x(), p.y() - a.y());
  return std::abs(d.x() * (a.y() - p.y()) - d.y() * (a.x() - p.x())) / length;
}

// Splits the curve at t = 0.5 until both control points lie within the flatness of the chord, or
// 16 levels deep. It appends only end points, so the caller must already have added p0.
void flattenCubic(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                  int depth, QPolygonF& out) {
  if (depth >= 16 || std::max(distanceToLine(p1, p0, p3), distanceToLine(p2, p0, p3)) <= kOutlineFlatness) {
    out << p3;
    return;
  }
  // a, b and c are first-level midpoints, d and e the second level, and m is the curve's point at
  // t = 0.5. (p0, a, d, m) and (m, e, c, p3) are the two halves.
  const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
  const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
  flattenCubic(p0, a, d, m, depth + 1, out);
  flattenCubic(m, e, c, p3, depth + 1, out);
}

// The filled outline of the data: curves flattened at the outline flatness,
// every figure closed, overlaps merged under the winding rule.
QPainterPath filledOutline(const WAPathData& data) {
  // Uses the winding rule whatever the data's own fill mode, so that simplified() merges
  // overlapping figures into one non-overlapping outline.
  QPainterPath flat;
  flat.setFillRule(Qt::WindingFill);
  for (const WAPointRange& figure : FigureRanges(data)) {
    QPolygonF polygon;
    polygon << data.points[figure.first];
    // A Bézier step takes the previous point as its start and uses three points. A Bézier kind
    // with fewer than three points left in the figure is added as plain polygon points.
    for (int i = figure.first + 1; i < figure.end;) {
      if ((data.types[i] & kPointTypeMask) == kPointBezier && i + 2 < figure.end) {
        flattenCubic(data.points[i - 1], data.points[i], data.points[i + 1], data.points[i + 2], 0,
                     polygon);
        i += 3;
      } else {
        polygon << data.points[i];
        i += 1;
      }
    }
    // Every figure is closed, so an open stroke such as a single line still counts as an area.
    flat.addPolygon(polygon);
    flat.closeSubpath();
  }
  return flat.simplified();
}

}  // namespace

// A negative index is clamped to 0, so -1 also means the whole path. The world transform is
// already applied in the clone when requested, and curves are bounded by the curve itself rather
// than by their control points.
QRectF clsWApath::GetBoundingBox(int subPathIndex, bool outline, bool transformed) const {
  const WAPathData part = ClonePath(std::max(0, subPathIndex), transformed);
  if (part.empty()) return {};
  if (outline) return filledOutline(part).boundingRect();
  return RangeBounds(part, {0, part.size()});
}

// Zero or a negative figure gives the whole path. A figure beyond the count gives an empty
// rectangle, so the Raw getters then return 0.
QRectF clsWApath::figureBounds(int figure) const {
  if (figure <= 0) return RangeBounds(m_data, {0, m_data.size()});
  const std::vector<WAPointRange> figures = FigureRanges(m_data);
  if (figure > static_cast<int>(figures.size())) return {};
  return RangeBounds(m_data, figures[figure - 1]);
}

float clsWApath::RawLeft(int figure) const { return static_cast<float>(figureBounds(figure).left()); }
float clsWApath::RawTop(int figure) const { return static_cast<float>(figureBounds(figure).top()); }
float clsWApath::RawWidth(int figure) const { return static_cast<float>(figureBounds(figure).width()); }
float clsWApath::RawHeight(int figure) const { return static_cast<float>(figureBounds(figure).height()); }

// Left and top ignore the world transform. Width and height are only multiplied by the scales,
// without the rotation.
float clsWApath::DisplayLeft() const { return RawLeft(0); }
float clsWApath::DisplayTop() const { return RawTop(0); }
float clsWApath::DisplayWidth() const { return RawWidth(0) * m_scaleX; }
float clsWApath::DisplayHeight() const { return RawHeight(0) * m_scaleY; }

// An empty path or a non-finite shift is refused before any point moves. Otherwise every point is
// shifted and changed() is called.
bool clsWApath::Offset(float dx, float dy) {
  if (m_data.empty() || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  const QPointF shift(dx, dy);
  for (QPointF& point : m_data.points) point += shift;
  changed();
  return true;
}

// The anchor comes from the bounds before the world transform. Example: bounds left 10, top 20,
// width 30, height 40, moved to (0,0), give an offset of (−10,−20). With onCentre the anchor is
// (25,40), giving (−25,−40).
bool clsWApath::Move(float x, float y, bool onCentre) {
  if (m_data.empty()) return false;
  const QRectF bounds = RangeBounds(m_data, {0, m_data.size()});
  const QPointF anchor = onCentre ? bounds.center() : bounds.topLeft();
  return Offset(static_cast<float>(x - anchor.x()), static_cast<float>(y - anchor.y()));
}

// The painter path is mapped through the world transform, and contains() then follows that path's
// fill rule.
bool clsWApath::IsMouseOverPath(float x, float y) const {
  if (m_data.empty()) return false;
  return WorldTransform().map(handle()).contains(QPointF(x, y));
}

}  // namespace vtl::wordart
