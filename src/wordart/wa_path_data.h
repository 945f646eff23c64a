#pragma once
// The point list behind a word-art path: points with one type byte each, the
// model the stored path data and every word-art operation work on. A figure
// starts at a point of type kPointStart; a marker bit ends a sub-path; a close
// bit on the last point of a figure closes it.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

namespace vtl::wordart {

enum : std::uint8_t {
  kPointStart = 0x00,
  kPointLine = 0x01,
  kPointBezier = 0x03,
  kPointTypeMask = 0x07,
  kPointMarker = 0x20,
  kPointClose = 0x80,
};

enum class WAFillMode { Alternate = 0, Winding = 1 };

// A half-open range [first, end) of point indices.
struct WAPointRange {
  int first = 0;
  int end = 0;
  int size() const { return end - first; }
  bool empty() const { return end <= first; }
};

struct WAPathData {
  std::vector<QPointF> points;
  std::vector<std::uint8_t> types;
  WAFillMode fillMode = WAFillMode::Alternate;

  int size() const { return static_cast<int>(points.size()); }
  bool empty() const { return points.empty(); }
};

// Figures in order (start-point delimited).
std::vector<WAPointRange> FigureRanges(const WAPathData& data);
// Sub-paths in order: each ends at a point carrying the marker bit, the last
// one at the end of the data. An empty path has none.
std::vector<WAPointRange> MarkerRanges(const WAPathData& data);

// Whether the types form a valid path: starts at kPointStart, Bézier points
// come in runs of three after a start or end point, only known bits are set,
// every coordinate is finite.
bool IsWellFormed(const WAPathData& data);

// The Qt path of the data (closed figures closed, same fill rule).
QPainterPath ToPainterPath(const WAPathData& data);
// The data of a Qt path. A sub-path that returns to its start is marked
// closed, and a final straight segment back to the start is dropped because
// the close bit stands for it.
WAPathData FromPainterPath(const QPainterPath& path);

// Tight bounds of the points in [range) (curves by their extremes, not their
// control points). An empty range gives an empty rectangle.
QRectF RangeBounds(const WAPathData& data, WAPointRange range);

// The copy of [range) as a path of its own: the first point becomes a start
// point when the range begins inside a figure.
WAPathData ExtractRange(const WAPathData& data, WAPointRange range);

}  // namespace vtl::wordart
