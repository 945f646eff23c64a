#pragma once
// Opens the text editor where the page editor asks for it: on a text item
// the canvas view wants edited (edit, for CanvasView::textEditRequested),
// and on the item "添加文字" has just added. The editor opens from the event
// loop, after the facade has finished announcing, never inside a signal.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::wordart::ui {

class TextEditorOpener : public QObject {
  Q_OBJECT

 public:
  // `viewScale` gives the page view's screen pixels per canvas pixel when
  // the editor opens (its zoom times its device pixel ratio).
  TextEditorOpener(QWidget* window, editor::EditorFacade& facade, std::function<double()> viewScale);

 public slots:
  void edit(int frame);

 signals:
  // The editor on `frame` closed; committed when "确定" wrote the item.
  void edited(int frame, bool committed);

 private:
  void open(int frame);

  QPointer<QWidget> m_window;
  editor::EditorFacade& m_facade;
  std::function<double()> m_viewScale;
  bool m_open = false;
};

}  // namespace vtl::wordart::ui
