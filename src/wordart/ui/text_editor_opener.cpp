/*
 * Opens the text editor on a frame, either through edit() or after a successful "添加文字" on the
 * frame that is now selected. edit() queues open() on the event loop. open() allows one editor at
 * a time, takes the view scale (1.0 without a callback), runs OpenTextEditor until it closes and
 * then emits edited.
 */
#include "wordart/ui/text_editor_opener.h"

#include "editor/editor_facade.h"
#include "wordart/ui/open_text_editor.h"

#include <QWidget>

namespace vtl::wordart::ui {

TextEditorOpener::TextEditorOpener(QWidget* window, editor::EditorFacade& facade,
                                   std::function<double()> viewScale)
    : QObject(window), m_window(window), m_facade(facade), m_viewScale(std::move(viewScale)) {
  connect(&m_facade, &editor::EditorFacade::operationFinished, this, [this](const QString& name, bool ok) {
    // The item added is the selected frame.
    if (ok && name == QStringLiteral("添加文字")) edit(m_facade.session().selectedFrame);
  });
}

void TextEditorOpener::edit(int frame) {
  QMetaObject::invokeMethod(this, [this, frame] { open(frame); }, Qt::QueuedConnection);
}

void TextEditorOpener::open(int frame) {
  // Frames below 1 and requests made while an editor is open are dropped.
  if (m_open || frame < 1) return;  // one editor at a time
  m_open = true;
  const double scale = m_viewScale ? m_viewScale() : 1.0;
  const bool committed = OpenTextEditor(m_window, m_facade, frame, scale);
  m_open = false;
  emit edited(frame, committed);
}

}  // namespace vtl::wordart::ui
