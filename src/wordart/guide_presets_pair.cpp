#include "wordart/guide_presets_pair.h"

namespace vtl::wordart {

namespace {

// The figures of a guide joined into one open figure.
WAPathData asOneFigure(const WAPathData& data) {
  WAPathData joined = data;
  for (size_t i = 0; i < joined.types.size(); ++i) {
    std::uint8_t& type = joined.types[i];
    type &= kPointTypeMask;
    if (i > 0 && type == kPointStart) type = kPointLine;
  }
  return joined;
}

}  // namespace

bool WAGuidePair::AppendGuide_Line(bool topGuide, float x1, float y1, float x2, float y2) {
  return guide(topGuide).Append_Line(x1, y1, x2, y2);
}

bool WAGuidePair::AppendGuide_Bezier(bool topGuide, float x1, float y1, float cx1, float cy1,
                                     float cx2, float cy2, float x2, float y2) {
  return guide(topGuide).Append_Bezier(x1, y1, cx1, cy1, cx2, cy2, x2, y2);
}

bool WAGuidePair::AppendGuide_Arc(bool topGuide, float x, float y, float width, float height,
                                  float startAngle, float arcAngle) {
  return guide(topGuide).Append_Arc(x, y, width, height, startAngle, arcAngle);
}

bool WAGuidePair::AppendGuide_Circle(bool topGuide, float x, float y, float diameter,
                                     bool startLeft) {
  return guide(topGuide).Append_Arc(x, y, diameter, diameter, startLeft ? 180.0f : 0.0f, 360.0f);
}

bool WAGuidePair::AppendGuide_Ellipse(bool topGuide, float x, float y, float width, float height,
                                      bool startLeft) {
  return guide(topGuide).Append_Arc(x, y, width, height, startLeft ? 180.0f : 0.0f, 360.0f);
}

bool WAGuidePair::AppendGuide_EllipseSplit(float x, float y, float width, float height,
                                           bool startLeft) {
  const float start = startLeft ? 180.0f : 0.0f;
  if (!m_upper.Append_Arc(x, y, width, height, start, 180.0f)) return false;
  return m_lower.Append_Arc(x, y, width, height, start, -180.0f);
}

bool WAGuidePair::AppendGuide_GDIpPath(bool topGuide, const QPainterPath& path, bool join) {
  return guide(topGuide).Append_Path(path, join);
}

bool WAGuidePair::AppendGuide_Wave(bool topGuide, float x1, float y1, float x2, float y2,
                                   int crestHeight, int waveCount) {
  return guide(topGuide).Append_Wave(x1, y1, x2, y2, crestHeight, waveCount);
}

bool WAGuidePair::AppendGuide_Spline(bool topGuide, float x1, float y1, float x2, float y2,
                                     float crestPosition, float crestHeight) {
  const double t = crestPosition, o = crestHeight;
  const QPointF crest = x1 != x2 ? QPointF(x1 + (x2 - x1) * t, y1 + o + (y2 - y1) * t)
                                 : QPointF(x1 + o, y1 + (y2 - y1) * t);
  const QPointF points[4] = {{x1, y1}, crest, crest, {x2, y2}};
  return guide(topGuide).Append_BeziersPTR(points, 4);
}

void WAGuidePair::ResetGuides() {
  m_upper.Reset(0);
  m_lower.Reset(0);
}

clsWApath WAGuidePair::Combined() const {
  clsWApath combined;
  combined.Reset(0);
  if (m_upper.PointCount() >= 2) combined.Append_Path(asOneFigure(m_upper.data()), false, true);
  if (m_lower.PointCount() >= 2) combined.Append_Path(asOneFigure(m_lower.data()), false, true);
  return combined;
}

}  // namespace vtl::wordart
