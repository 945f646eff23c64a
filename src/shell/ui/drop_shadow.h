#pragma once
// The soft drop shadow of our own frameless pop-ups (the text editor's style
// strip, tool pop-ups): the two strips of wordart::ComputeShadowStrips, right
// of and below the pop-up, painted with the constant alpha `transparency`.
// A pop-up inside another widget gets the strips as siblings stacked under
// it; a top-level pop-up gets them as small see-through windows, which need
// a compositing window manager to look right. Ordinary framed windows keep
// the window manager's own shadow and need none of this.
#include "wordart/shadow.h"

#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <array>

namespace vtl::shell::ui {

class DropShadow : public QObject {
  Q_OBJECT

 public:
  // Puts a shadow beside `popup`; it follows the pop-up's moves, size
  // changes and visibility and ends with it. The dialogs' depth 6 and
  // transparency 80 unless told otherwise.
  static DropShadow* Attach(QWidget* popup, int depth = wordart::kDialogShadowDepth,
                            int transparency = wordart::kDialogShadowTransparency,
                            QRgb colour = qRgb(0, 0, 0));

  ~DropShadow() override;

  // The right and the bottom strip (hidden while the pop-up is).
  QWidget* rightStrip() const { return m_strips[0]; }
  QWidget* bottomStrip() const { return m_strips[1]; }
  int depth() const { return m_depth; }
  int transparency() const { return m_transparency; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropShadow(QWidget* popup, int depth, int transparency, QRgb colour);
  void makeStrips();
  void follow();
  void place();

  QWidget* m_popup;
  int m_depth;
  int m_transparency;
  QRgb m_colour;
  // Strips beside a child pop-up belong to its parent, which may delete
  // them first.
  std::array<QPointer<QWidget>, 2> m_strips{};
  bool m_topLevel = false;
  bool m_following = false;
};

}  // namespace vtl::shell::ui
