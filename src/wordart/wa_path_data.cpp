/*
 * Converts between the form of points plus one type byte each and QPainterPath, splits the data
 * into figures or marker-delimited runs, checks well-formedness and computes tight bounds. A type
 * byte holds a kind under kPointTypeMask (start, line or Bézier) plus marker and close flags. A
 * Bézier is three consecutive Bézier points after its start point. Every range is half-open, from
 * first up to but not including end.
 */
#include "wordart/wa_path_data.h"

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

namespace {

std::uint8_t kindOf(std::uint8_t type) { return type & kPointTypeMask; }

// The parameters in (0, 1) where one coordinate of a cubic has an extreme.
void cubicExtremes(double p0, double p1, double p2, double p3, std::vector<double>& out) {
  // Derivative / 3: a t^2 + b t + c
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  auto keep = [&out](double t) {
    if (t > 0 && t < 1) out.push_back(t);
  };
  // With a near zero the derivative is linear and has one root, −c/b. Example: coordinates 0, 1,
  // 1, 0 give a = 0, b = −2 and c = 1, so t = 0.5.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) keep(-c / b);
    return;
  }
  // A negative discriminant means the derivative has no real zero. Only roots strictly inside (0,
  // 1) are kept, because the curve's end points are handled by the caller.
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double root = std::sqrt(disc);
  keep((-b + root) / (2 * a));
  keep((-b - root) / (2 * a));
}

QPointF cubicAt(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

}  // namespace

// Every start point opens a figure, and the first point opens one even without the start kind.
// Each range ends where the next begins. Example: types S L L S B B B give {0,3} and {3,7}. Empty
// data gives no figures.
std::vector<WAPointRange> FigureRanges(const WAPathData& data) {
  std::vector<WAPointRange> figures;
  const int count = data.size();
  for (int i = 0; i < count; ++i) {
    if (kindOf(data.types[i]) == kPointStart || figures.empty()) {
      if (!figures.empty()) figures.back().end = i;
      figures.push_back({i, count});
    }
  }
  return figures;
}

// Each marker point closes a range that includes it, and points after the last marker form a final
// range. Ranges ignore figure boundaries. Example: markers at 2 and 5 out of 8 points give {0,3},
// {3,6} and {6,8}.
std::vector<WAPointRange> MarkerRanges(const WAPathData& data) {
  std::vector<WAPointRange> ranges;
  const int count = data.size();
  int first = 0;
  for (int i = 0; i < count; ++i) {
    if (data.types[i] & kPointMarker) {
      ranges.push_back({first, i + 1});
      first = i + 1;
    }
  }
  if (first < count) ranges.push_back({first, count});
  return ranges;
}

bool IsWellFormed(const WAPathData& data) {
  if (data.points.size() != data.types.size()) return false;
  const int count = data.size();
  constexpr std::uint8_t kKnownBits = kPointTypeMask | kPointMarker | kPointClose;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t type = data.types[i];
    if (type & ~kKnownBits) return false;
    const std::uint8_t kind = kindOf(type);
    if (kind != kPointStart && kind != kPointLine && kind != kPointBezier) return false;
    if (!std::isfinite(data.points[i].x()) || !std::isfinite(data.points[i].y())) return false;
  }
  // Empty data passes this check. Otherwise the first point must be a start.
  if (count > 0 && kindOf(data.types[0]) != kPointStart) return false;
  for (int i = 0; i < count;) {
    const std::uint8_t kind = kindOf(data.types[i]);
    int last = i;  // the last point of this step
    if (kind == kPointBezier) {
      if (i + 2 >= count || kindOf(data.types[i + 1]) != kPointBezier ||
          kindOf(data.types[i + 2]) != kPointBezier) {
        return false;
      }
      // Only the end point of a Bézier may close its figure.
      if ((data.types[i] | data.types[i + 1]) & kPointClose) return false;
      last = i + 2;
    }
    // A close flag is allowed only on the last point of a figure, meaning the next point is a
    // start or there is none.
    const bool figureEnds = last + 1 >= count || kindOf(data.types[last + 1]) == kPointStart;
    if ((data.types[last] & kPointClose) && !figureEnds) return false;
    i = last + 1;
  }
  return true;
}

// A Bézier kind with fewer than three points left is drawn as lines through the else branch. A
// close flag on a step's last point closes the sub-path after that step.
QPainterPath ToPainterPath(const WAPathData& data) {
  QPainterPath path;
  path.setFillRule(data.fillMode == WAFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  const int count = data.size();
  for (int i = 0; i < count;) {
    const std::uint8_t kind = kindOf(data.types[i]);
    int last = i;
    if (kind == kPointStart) {
      path.moveTo(data.points[i]);
    } else if (kind == kPointBezier && i + 2 < count) {
      path.cubicTo(data.points[i], data.points[i + 1], data.points[i + 2]);
      last = i + 2;
    } else {
      path.lineTo(data.points[i]);
    }
    if (data.types[last] & kPointClose) path.closeSubpath();
    i = last + 1;
  }
  return path;
}

// Qt stores a curve as a CurveToElement followed by two CurveToDataElements, and each becomes one
// Bézier point. When a figure ends on its own start point, a final line point is dropped and the
// new last point gets the close flag. Example: moveTo(0,0), lineTo(10,0), lineTo(0,0) gives S(0,0)
// and L(10,0), with L closed. The size test keeps a lone start point from being flagged.
WAPathData FromPainterPath(const QPainterPath& path) {
  WAPathData data;
  data.fillMode = path.fillRule() == Qt::WindingFill ? WAFillMode::Winding : WAFillMode::Alternate;
  const int count = path.elementCount();
  int figureStart = -1;
  auto finishFigure = [&data, &figureStart]() {
    if (figureStart < 0) return;
    const int last = data.size() - 1;
    if (last > figureStart && data.points[last] == data.points[figureStart]) {
      if (kindOf(data.types[last]) == kPointLine) {
        data.points.pop_back();
        data.types.pop_back();
      }
      if (data.size() - 1 > figureStart) data.types.back() |= kPointClose;
    }
    figureStart = -1;
  };
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element element = path.elementAt(i);
    switch (element.type) {
      case QPainterPath::MoveToElement:
        finishFigure();
        figureStart = data.size();
        data.points.emplace_back(element.x, element.y);
        data.types.push_back(kPointStart);
        break;
      case QPainterPath::LineToElement:
        data.points.emplace_back(element.x, element.y);
        data.types.push_back(kPointLine);
        break;
      case QPainterPath::CurveToElement:
      case QPainterPath::CurveToDataElement:
        data.points.emplace_back(element.x, element.y);
        data.types.push_back(kPointBezier);
        break;
    }
  }
  finishFigure();
  return data;
}

// Curves are bounded by their points where the derivative is zero, plus their end points, never by
// control points. Example: y values 0, 1, 1, 0 reach only 0.75, at t = 0.5. A Bézier kind at the
// range start, or without two more points, counts as a plain point.
QRectF RangeBounds(const WAPathData& data, WAPointRange range) {
  if (range.empty()) return {};
  double left = data.points[range.first].x(), right = left;
  double top = data.points[range.first].y(), bottom = top;
  auto include = [&](const QPointF& p) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  };
  std::vector<double> extremes;
  for (int i = range.first; i < range.end; ++i) {
    if (kindOf(data.types[i]) == kPointBezier && i > range.first && i + 2 < range.end) {
      const QPointF &p0 = data.points[i - 1], &p1 = data.points[i], &p2 = data.points[i + 1],
                    &p3 = data.points[i + 2];
      extremes.clear();
      cubicExtremes(p0.x(), p1.x(), p2.x(), p3.x(), extremes);
      cubicExtremes(p0.y(), p1.y(), p2.y(), p3.y(), extremes);
      for (double t : extremes) include(cubicAt(p0, p1, p2, p3, t));
      include(p3);
      i += 2;
      continue;
    }
    include(data.points[i]);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

WAPathData ExtractRange(const WAPathData& data, WAPointRange range) {
  WAPathData part;
  part.fillMode = data.fillMode;
  if (range.empty()) return part;
  // A range that begins inside a figure keeps its first segment: the point
  // before it becomes the start.
  const bool inside = range.first > 0 && kindOf(data.types[range.first]) != kPointStart;
  // When the range begins inside a figure and its first point is a Bézier, the prepended point
  // supplies that curve's start.
  if (inside) {
    part.points.push_back(data.points[range.first - 1]);
    part.types.push_back(kPointStart);
  }
  part.points.insert(part.points.end(), data.points.begin() + range.first,
                     data.points.begin() + range.end);
  part.types.insert(part.types.end(), data.types.begin() + range.first,
                    data.types.begin() + range.end);
  // Only when nothing was prepended, the first type is forced to a start. It keeps its marker flag
  // and drops any close flag.
  if (!inside) part.types.front() = static_cast<std::uint8_t>(kPointStart | (part.types.front() & kPointMarker));
  return part;
}

}  // namespace vtl::wordart
