#pragma once
// The two guides of a word art: the upper and the lower curve between which
// every line of text is laid out. Each guide is a path of its own, so that
// the two can be built in any order; Combined() gives the guide path that the
// layout reads (figure 1 the upper guide, figure 2 the lower one).
#include "wordart/wa_path.h"

namespace vtl::wordart {

class WAGuidePair {
 public:
  // Each guide operation adds to the upper guide (topGuide true) or the lower
  // one and reports success. Angles in degrees, clockwise with y down.
  bool AppendGuide_Line(bool topGuide, float x1, float y1, float x2, float y2);
  bool AppendGuide_Bezier(bool topGuide, float x1, float y1, float cx1, float cy1, float cx2,
                          float cy2, float x2, float y2);
  bool AppendGuide_Arc(bool topGuide, float x, float y, float width, float height,
                       float startAngle, float arcAngle);
  // A full turn starting at the left (180°) or the right (0°).
  bool AppendGuide_Circle(bool topGuide, float x, float y, float diameter, bool startLeft);
  bool AppendGuide_Ellipse(bool topGuide, float x, float y, float width, float height,
                           bool startLeft);
  // The half with sweep +180° to the upper guide and, only when that worked,
  // the half with sweep -180° from the same start to the lower guide.
  bool AppendGuide_EllipseSplit(float x, float y, float width, float height, bool startLeft);
  // Another path of at least 2 points; join continues the guide's open figure.
  bool AppendGuide_GDIpPath(bool topGuide, const QPainterPath& path, bool join);
  // waveCount must be at least 1.
  bool AppendGuide_Wave(bool topGuide, float x1, float y1, float x2, float y2, int crestHeight,
                        int waveCount);
  // One cubic from (x1, y1) to (x2, y2) with both control points at C: with
  // x1 != x2, C = (x1 + (x2 - x1) t, y1 + o + (y2 - y1) t); with x1 == x2,
  // C = (x1 + o, y1 + (y2 - y1) t).
  bool AppendGuide_Spline(bool topGuide, float x1, float y1, float x2, float y2,
                          float crestPosition, float crestHeight);

  void ResetGuides();
  const clsWApath& Guide(bool topGuide) const { return topGuide ? m_upper : m_lower; }
  // A guide is valid once it holds at least 2 points.
  bool UpperValid() const { return m_upper.PointCount() >= 2; }
  bool LowerValid() const { return m_lower.PointCount() >= 2; }
  // Figure 1 the upper guide, figure 2 the lower one, each joined into one
  // figure; empty guides give no figure.
  clsWApath Combined() const;

 private:
  clsWApath& guide(bool topGuide) { return topGuide ? m_upper : m_lower; }
  clsWApath m_upper;
  clsWApath m_lower;
};

}  // namespace vtl::wordart
