#include "wordart/ui/text_item_link.h"

#include "editor/editor_facade.h"
#include "editor/frame_record.h"
#include "editor/frames.h"

namespace vtl::wordart::ui {

TextItemLink::TextItemLink(editor::EditorFacade& facade, int frame, double viewScale, QObject* parent)
    : QObject(parent), m_facade(facade), m_frame(frame), m_viewScale(viewScale) {
  // After the facade's own follow-up work, not inside its announcement.
  connect(&m_facade, &editor::EditorFacade::busyChanged, this, [this](bool busy) {
    if (!busy) QMetaObject::invokeMethod(this, &TextItemLink::sendWaiting, Qt::QueuedConnection);
  });
  connect(&m_facade, &editor::EditorFacade::operationFinished, this, [this](const QString&, bool ok) {
    if (!m_endSent || !m_ending) return;
    const bool committed = *m_ending == Call::Commit;
    m_ending.reset();
    m_endSent = false;
    emit finished(committed, ok);
  });
}

void TextItemLink::preview(const TextEditorValues& values) {
  if (m_ending) return;
  m_waitingPreview = values;
  sendWaiting();
}

void TextItemLink::commit(const TextEditorValues& values) {
  if (m_ending) return;
  m_ending = Call::Commit;
  m_endingValues = values;
  m_waitingPreview.reset();  // the commit renders the final version itself
  sendWaiting();
}

void TextItemLink::cancel() {
  if (m_ending) return;
  m_ending = Call::Cancel;
  m_waitingPreview.reset();
  sendWaiting();
}

void TextItemLink::sendWaiting() {
  if (m_facade.isBusy() || m_endSent) return;
  if (m_ending) {
    m_endSent = true;
    // Inline, the facade has announced the end already when send returns.
    if (!send(*m_ending, m_endingValues) && m_ending) {
      const bool committed = *m_ending == Call::Commit;
      m_ending.reset();
      m_endSent = false;
      emit finished(committed, false);
    }
    return;
  }
  if (!m_waitingPreview) return;
  const TextEditorValues values = std::move(*m_waitingPreview);
  m_waitingPreview.reset();
  send(Call::Preview, values);
}

}  // namespace vtl::wordart::ui
