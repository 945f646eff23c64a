#pragma once
// The two tool boxes over the canvas: the photo tool box (buttons 0-6, 9-11)
// and the text tool box (7, 8). One indexed group of buttons, named
// "ToolButton0" ... "ToolButton11"; of each on/off pair only the button that
// matches the frame is shown. The boxes go beside the selected frame.
#include "editor/overlays.h"

#include <QFrame>
#include <QRect>

#include <array>

class QToolButton;

namespace vtl::editor::ui {

class CanvasToolBoxes : public QObject {
  Q_OBJECT

 public:
  // Both boxes are children of `host` (the view's viewport), hidden.
  explicit CanvasToolBoxes(QWidget* host);

  QToolButton* button(int index) const { return m_buttons.at(index); }
  QFrame* photoBox() const { return m_photoBox; }
  QFrame* textBox() const { return m_textBox; }

  // Shows the box `state` asks for with its visible buttons, below the
  // frame's rectangle `frame` (view coordinates), or above it when there is
  // no room below, kept inside the host; hides the other box.
  void place(const OverlayState& state, const QRect& frame);
  void hideAll();

 signals:
  void clicked(int index);
  // Buttons 0 and 1 repeat while held: pressed and released come apart.
  void pressed(int index);
  void released(int index);

 private:
  QFrame* newBox(const char* name);

  QWidget* m_host;
  QFrame* m_photoBox;
  QFrame* m_textBox;
  std::array<QToolButton*, kToolButtonCount> m_buttons{};
};

}  // namespace vtl::editor::ui
