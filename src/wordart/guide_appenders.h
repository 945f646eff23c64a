#pragma once
// The guide operations, written once for everything that holds a pair of
// guides: the guide pair itself and the word art (which renews its status
// after each). `Holder` provides
//   clsWApath& guidePath(bool topGuide);  // the upper or the lower guide
//   bool guideChanged(bool ok);           // called once per operation; its result is returned
#include "wordart/wa_path.h"

#include <QPainterPath>
#include <QPointF>

namespace vtl::wordart {

template <typename Holder>
class GuideAppenders {
 public:
  // Each guide operation adds to the upper guide (topGuide true) or the lower
  // one and reports success. Angles in degrees, clockwise with y down.
  bool AppendGuide_Line(bool topGuide, float x1, float y1, float x2, float y2) {
    return done(path(topGuide).Append_Line(x1, y1, x2, y2));
  }
  bool AppendGuide_Bezier(bool topGuide, float x1, float y1, float cx1, float cy1, float cx2,
                          float cy2, float x2, float y2) {
    return done(path(topGuide).Append_Bezier(x1, y1, cx1, cy1, cx2, cy2, x2, y2));
  }
  bool AppendGuide_Arc(bool topGuide, float x, float y, float width, float height,
                       float startAngle, float arcAngle) {
    return done(path(topGuide).Append_Arc(x, y, width, height, startAngle, arcAngle));
  }
  // A full turn starting at the left (180°) or the right (0°).
  bool AppendGuide_Circle(bool topGuide, float x, float y, float diameter, bool startLeft) {
    return AppendGuide_Ellipse(topGuide, x, y, diameter, diameter, startLeft);
  }
  bool AppendGuide_Ellipse(bool topGuide, float x, float y, float width, float height,
                           bool startLeft) {
    return done(path(topGuide).Append_Arc(x, y, width, height, startLeft ? 180.0f : 0.0f, 360.0f));
  }
  // The half with sweep +180° to the upper guide and, only when that worked,
  // the half with sweep -180° from the same start to the lower guide.
  bool AppendGuide_EllipseSplit(float x, float y, float width, float height, bool startLeft) {
    const float start = startLeft ? 180.0f : 0.0f;
    if (!path(true).Append_Arc(x, y, width, height, start, 180.0f)) return done(false);
    return done(path(false).Append_Arc(x, y, width, height, start, -180.0f));
  }
  // Another path of at least 2 points; join continues the guide's open figure.
  bool AppendGuide_GDIpPath(bool topGuide, const QPainterPath& other, bool join) {
    return done(path(topGuide).Append_Path(other, join));
  }
  // waveCount must be at least 1.
  bool AppendGuide_Wave(bool topGuide, float x1, float y1, float x2, float y2, int crestHeight,
                        int waveCount) {
    return done(path(topGuide).Append_Wave(x1, y1, x2, y2, crestHeight, waveCount));
  }
  // One cubic from (x1, y1) to (x2, y2) with both control points at C: with
  // x1 != x2, C = (x1 + (x2 - x1) t, y1 + o + (y2 - y1) t); with x1 == x2,
  // C = (x1 + o, y1 + (y2 - y1) t).
  bool AppendGuide_Spline(bool topGuide, float x1, float y1, float x2, float y2,
                          float crestPosition, float crestHeight) {
    const double t = crestPosition, o = crestHeight;
    const QPointF crest = x1 != x2 ? QPointF(x1 + (x2 - x1) * t, y1 + o + (y2 - y1) * t)
                                   : QPointF(x1 + o, y1 + (y2 - y1) * t);
    const QPointF points[4] = {{x1, y1}, crest, crest, {x2, y2}};
    return done(path(topGuide).Append_BeziersPTR(points, 4));
  }

 private:
  clsWApath& path(bool topGuide) { return static_cast<Holder*>(this)->guidePath(topGuide); }
  bool done(bool ok) { return static_cast<Holder*>(this)->guideChanged(ok); }
};

}  // namespace vtl::wordart
