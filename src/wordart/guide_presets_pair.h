#pragma once
// The two guides of a word art: the upper and the lower curve between which
// every line of text is laid out. Each guide is a path of its own, so that
// the two can be built in any order; Combined() gives the guide path that the
// layout reads (figure 1 the upper guide, figure 2 the lower one).
#include "wordart/guide_appenders.h"
#include "wordart/wa_path.h"

namespace vtl::wordart {

class WAGuidePair : public GuideAppenders<WAGuidePair> {
 public:
  // What GuideAppenders builds on (the word art reaches its guides through it).
  clsWApath& guidePath(bool topGuide) { return topGuide ? m_upper : m_lower; }
  static bool guideChanged(bool ok) { return ok; }

  void ResetGuides();
  const clsWApath& Guide(bool topGuide) const { return topGuide ? m_upper : m_lower; }
  // A guide is valid once it holds at least 2 points.
  bool UpperValid() const { return m_upper.PointCount() >= 2; }
  bool LowerValid() const { return m_lower.PointCount() >= 2; }
  // Figure 1 the upper guide, figure 2 the lower one, each joined into one
  // figure; empty guides give no figure.
  clsWApath Combined() const;

 private:
  clsWApath m_upper;
  clsWApath m_lower;
};

}  // namespace vtl::wordart
