// clsWApath: building figures, markers, whole-path operations.
#include "wordart/wa_path.h"

#include "wordart/wa_path_shapes.h"
#include "wordart/wa_path_text.h"

#include <cmath>

namespace vtl::wordart {

namespace {

// True only when every value is finite. An empty list gives true.
bool finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Checks both coordinates of count points. A count of zero or less gives true.
bool finitePoints(const QPointF* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y())) return false;
  }
  return true;
}

// Every point gets `kind`, except the first, which becomes a start point. With `closed`, the last
// one also gets the close flag. No points give an empty figure.
WAPathData figureOf(const std::vector<QPointF>& points, std::uint8_t kind, bool closed) {
  WAPathData figure;
  figure.points = points;
  figure.types.assign(points.size(), kind);
  if (!figure.types.empty()) {
    figure.types.front() = kPointStart;
    if (closed) figure.types.back() |= kPointClose;
  }
  return figure;
}

}  // namespace

void clsWApath::ensurePath() { m_hasPath = true; }

// Every edit calls this, so handle() and the world transform are rebuilt on demand. Point tables
// survive only while m_cachePathPoints is set.
void clsWApath::changed() {
  m_painterPath.reset();
  m_worldTransform.reset();
  if (!m_cachePathPoints) m_tables.clear();
}

// A figure is open when there is data, no new figure was asked for (StartFigure, a marker, a close
// or a string), and its last point is not closed.
bool clsWApath::currentFigureOpen() const {
  return !m_newFigure && !m_data.empty() && !(m_data.types.back() & kPointClose);
}

// Continues the open figure, or starts a new one. For example, with an open figure ending at
// (5,5), appending lines (6,6)-(9,9) adds (6,6) and then (9,9) as line points. Starting at (5,5)
// instead would skip the repeated point.
void clsWApath::appendOpen(const std::vector<QPointF>& points, std::uint8_t kind) {
  if (points.empty()) return;
  if (currentFigureOpen()) {
    // Joined to the open figure by a straight segment unless it starts there.
    if (points.front() != m_data.points.back()) {
      m_data.points.push_back(points.front());
      m_data.types.push_back(kPointLine);
    }
  } else {
    m_data.points.push_back(points.front());
    m_data.types.push_back(kPointStart);
  }
  for (size_t i = 1; i < points.size(); ++i) {
    m_data.points.push_back(points[i]);
    m_data.types.push_back(kind);
  }
  m_newFigure = false;
}

// Appended as given, so the figure's own start and close flags keep it separate from what came
// before.
void clsWApath::appendFigure(const WAPathData& figure) {
  m_data.points.insert(m_data.points.end(), figure.points.begin(), figure.points.end());
  m_data.types.insert(m_data.types.end(), figure.types.begin(), figure.types.end());
  m_newFigure = false;
}

// The marker goes on the last point and forces the next add to start a new figure. This always
// returns true.
bool clsWApath::finishAdd(bool startNewMarker) {
  if (startNewMarker && !m_data.empty()) {
    m_data.types.back() |= kPointMarker;
    m_newFigure = true;
  }
  changed();
  return true;
}

bool clsWApath::Append_Arc(float x, float y, float width, float height, float startAngle,
                           float sweepAngle, bool startNewMarker) {
  if (!finite({x, y, width, height, startAngle, sweepAngle}) || width <= 0 || height <= 0) {
    return false;
  }
  ensurePath();
  appendOpen(ArcBeziers(x, y, width, height, startAngle, sweepAngle), kPointBezier);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                              float y4, bool startNewMarker) {
  const QPointF points[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  return Append_BeziersPTR(points, 4, startNewMarker);
}

bool clsWApath::Append_BeziersPTR(const QPointF* points, int count, bool startNewMarker) {
  // Bezier counts must be 1 + 3n: 4 and 7 pass, but 5 fails because (5 - 1) % 3 is 1.
  if (!points || count < 4 || (count - 1) % 3 != 0 || !finitePoints(points, count)) return false;
  ensurePath();
  appendOpen(std::vector<QPointF>(points, points + count), kPointBezier);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_CurvePTR(const QPointF* points, int count, float tension,
                                bool startNewMarker) {
  if (!points || count < 2 || !std::isfinite(tension) || !finitePoints(points, count)) return false;
  ensurePath();
  // The points go through the curve as a cardinal spline, converted to Bezier points with
  // `tension`.
  appendOpen(CardinalSplineBeziers(std::vector<QPointF>(points, points + count), tension),
             kPointBezier);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Ellipse(float x, float y, float width, float height, bool startNewMarker) {
  if (!finite({x, y, width, height}) || width <= 0 || height <= 0) return false;
  ensurePath();
  // A closed figure of its own, never joined to an open one.
  WAPathData figure = figureOf(ArcBeziers(x, y, width, height, 0, 360), kPointBezier, true);
  // A full turn ends where it starts.
  figure.points.back() = figure.points.front();
  appendFigure(figure);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Line(float x1, float y1, float x2, float y2, bool startNewMarker) {
  const QPointF points[2] = {{x1, y1}, {x2, y2}};
  return Append_LinesPTR(points, 2, startNewMarker);
}

bool clsWApath::Append_LinesPTR(const QPointF* points, int count, bool startNewMarker) {
  if (!points || count < 2 || !finitePoints(points, count)) return false;
  ensurePath();
  appendOpen(std::vector<QPointF>(points, points + count), kPointLine);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Path(const WAPathData& other, bool connect, bool startNewMarker) {
  // `other` needs at least 2 points and must pass IsWellFormed, so the first figure range below
  // exists.
  if (other.size() < 2 || !IsWellFormed(other)) return false;
  ensurePath();
  WAPathData copy = other;
  // The copy's markers are dropped, so only the marker finishAdd places is kept.
  for (auto& type : copy.types) type &= static_cast<std::uint8_t>(~kPointMarker);
  if (connect && currentFigureOpen()) {
    // The first figure continues the open one.
    const std::vector<WAPointRange> figures = FigureRanges(copy);
    const WAPointRange first = figures.front();
    if (copy.points.front() != m_data.points.back()) {
      m_data.points.push_back(copy.points.front());
      // The joining point keeps the close flag of the first figure's start point.
      m_data.types.push_back(static_cast<std::uint8_t>(kPointLine | (copy.types.front() & kPointClose)));
    }
    // first.end is exclusive, so this takes the rest of the first figure after its start point.
    m_data.points.insert(m_data.points.end(), copy.points.begin() + 1, copy.points.begin() + first.end);
    m_data.types.insert(m_data.types.end(), copy.types.begin() + 1, copy.types.begin() + first.end);
    // The joined figure is removed, and whatever remains is appended as separate figures.
    copy.points.erase(copy.points.begin(), copy.points.begin() + first.end);
    copy.types.erase(copy.types.begin(), copy.types.begin() + first.end);
  }
  appendFigure(copy);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Path(const QPainterPath& other, bool connect, bool startNewMarker) {
  return Append_Path(FromPainterPath(other), connect, startNewMarker);
}

bool clsWApath::Append_Pie(float x, float y, float width, float height, float startAngle,
                           float sweepAngle, bool startNewMarker) {
  if (!finite({x, y, width, height, startAngle, sweepAngle}) || width <= 0 || height <= 0) {
    return false;
  }
  ensurePath();
  const std::vector<QPointF> arc = ArcBeziers(x, y, width, height, startAngle, sweepAngle);
  WAPathData figure;
  // A pie starts at the centre, draws a line to the arc's start, follows the arc and closes back
  // to the centre.
  figure.points.emplace_back(x + width / 2.0, y + height / 2.0);
  figure.types.push_back(kPointStart);
  figure.points.push_back(arc.front());
  figure.types.push_back(kPointLine);
  for (size_t i = 1; i < arc.size(); ++i) {
    figure.points.push_back(arc[i]);
    figure.types.push_back(kPointBezier);
  }
  figure.types.back() |= kPointClose;
  appendFigure(figure);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_PolygonPTR(const QPointF* points, int count, bool startNewMarker) {
  // A polygon needs at least 3 points and is always closed.
  if (!points || count < 3 || !finitePoints(points, count)) return false;
  ensurePath();
  appendFigure(figureOf(std::vector<QPointF>(points, points + count), kPointLine, true));
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Rectangle(float x, float y, float width, float height, bool startNewMarker) {
  if (!finite({x, y, width, height}) || width <= 0 || height <= 0) return false;
  ensurePath();
  const std::vector<QPointF> corners = {
      {x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  appendFigure(figureOf(corners, kPointLine, true));
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_Wave(float x1, float y1, float x2, float y2, int crestHeight, int waveCount,
                            bool startNewMarker) {
  // Only the end points and the wave count are checked; crestHeight passes through unchecked.
  if (!finite({x1, y1, x2, y2}) || waveCount < 1) return false;
  ensurePath();
  appendOpen(WavePoints(x1, y1, x2, y2, crestHeight, waveCount), kPointBezier);
  return finishAdd(startNewMarker);
}

bool clsWApath::Append_String(float x, float y, const QString& text, const QString& fontFamily,
                              float emSize, int fontStyle, bool startNewMarker) {
  if (text.isEmpty() || !finite({x, y})) return false;
  // Only the low four bits of fontStyle reach the glyph outlines. A failed outline returns before
  // ensurePath, so the path state is unchanged.
  const auto glyphs = TextGlyphOutlines(text, QPointF(x, y), fontFamily, emSize, fontStyle & 0x0F);
  if (!glyphs) return false;
  ensurePath();
  for (const WAPathData& glyph : *glyphs) {
    if (glyph.empty()) continue;
    appendFigure(glyph);
    // A marker on each glyph's last point makes every glyph its own marker range.
    if (startNewMarker) m_data.types.back() |= kPointMarker;
  }
  m_newFigure = true;
  changed();
  return true;
}

bool clsWApath::ClosePath(bool closeAll) {
  if (!m_hasPath || m_data.empty()) return false;
  if (closeAll) {
    for (const WAPointRange& figure : FigureRanges(m_data)) {
      // Ranges are end-exclusive, so end - 1 is the figure's last point. Single-point figures stay
      // unclosed.
      if (figure.size() > 1) m_data.types[figure.end - 1] |= kPointClose;
    }
  } else {
    const std::vector<WAPointRange> figures = FigureRanges(m_data);
    if (figures.back().size() > 1) m_data.types.back() |= kPointClose;
  }
  m_newFigure = true;
  changed();
  return true;
}

void clsWApath::StartFigure() { m_newFigure = true; }

// Fill type 0 gives alternate, and any other value gives winding. Unlike Clear, this keeps the
// path marked as present and keeps the override, the cache flag and the brushes, while also
// resetting angle and scale.
void clsWApath::Reset(int fillType) {
  m_data = WAPathData{};
  m_data.fillMode = fillType == 0 ? WAFillMode::Alternate : WAFillMode::Winding;
  m_hasPath = true;
  m_newFigure = true;
  m_tables.clear();
  m_painterPath.reset();
  m_worldTransform.reset();
  m_angle = 0;
  m_scaleX = m_scaleY = 1;
}

void clsWApath::Clear() {
  m_data = WAPathData{};
  m_hasPath = false;
  m_newFigure = true;
  m_tables.clear();
  m_painterPath.reset();
  m_worldTransform.reset();
  m_override.reset();
  m_cachePathPoints = false;
  m_brushes.Clear();
}

WAPathData clsWApath::ClonePath(int subPathIndex, bool transformed) const {
  WAPathData copy;
  // Zero or below copies the whole path. Otherwise the index is 1-based over marker ranges, and an
  // index past the last range returns an empty path.
  if (subPathIndex <= 0) {
    copy = m_data;
  } else {
    const std::vector<WAPointRange> ranges = MarkerRanges(m_data);
    if (subPathIndex > static_cast<int>(ranges.size())) return WAPathData{};
    copy = ExtractRange(m_data, ranges[subPathIndex - 1]);
  }
  copy.fillMode = m_data.fillMode;
  if (transformed) {
    // Each point is mapped through the current world transform, with the same transform for all
    // points.
    const QTransform transform = WorldTransform();
    for (QPointF& point : copy.points) point = transform.map(point);
  }
  return copy;
}

void clsWApath::ClearMarkers() {
  for (auto& type : m_data.types) type &= static_cast<std::uint8_t>(~kPointMarker);
  changed();
}

int clsWApath::MarkerCount() const { return static_cast<int>(MarkerRanges(m_data).size()); }

int clsWApath::FigureCount() const { return static_cast<int>(FigureRanges(m_data).size()); }

const QPainterPath& clsWApath::handle() const {
  // Built lazily from m_data and kept until the next changed(), Reset or Clear.
  if (!m_painterPath) m_painterPath = ToPainterPath(m_data);
  return *m_painterPath;
}

}  // namespace vtl::wordart
