#include "wordart/ui/text_item_link.h"

#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/text_item_edit.h"

namespace vtl::wordart::ui {

TextItemLink::TextItemLink(editor::EditorFacade& facade, int frame, double viewScale, QObject* parent)
    : QObject(parent), m_facade(facade), m_frame(frame), m_viewScale(viewScale > 0 ? viewScale : 1.0) {
  // After the facade's own follow-up work, not inside its announcement.
  connect(&m_facade, &editor::EditorFacade::busyChanged, this, [this](bool busy) {
    if (!busy) QMetaObject::invokeMethod(this, &TextItemLink::sendWaiting, Qt::QueuedConnection);
  });
  connect(&m_facade, &editor::EditorFacade::operationFinished, this, [this](const QString& name, bool ok) {
    if (!m_endSent || !m_ending) return;
    const char* ending =
        *m_ending == Call::Commit ? editor::kCommitTextOperation : editor::kCancelTextOperation;
    if (name == QString::fromUtf8(ending)) end(ok);
  });
}

TextItemSettings TextItemLink::load() const {
  const editor::AlbumSession& s = m_facade.session();
  if (!editor::IsEmptyTextItem(s, m_frame)) return ReadTextItemSettings(editor::ReadFrame(s.canvas, m_frame));
  // A new item: the editor's own start values, in the font used last or
  // else in a font that writes Chinese.
  TextItemSettings settings;
  settings.fontFamily = DefaultTextFontFamily();
  settings.wordArt = editor::ReadFrame(s.canvas, m_frame).kind() == editor::kFrameKindWordArt;
  if (const auto font = m_facade.lastTextFont()) {
    settings.fontFamily = font->family;
    settings.fontSize = font->size;
  }
  return settings;
}

void TextItemLink::preview(const TextItemSettings& settings) {
  if (m_ending) return;
  m_waitingPreview = settings;
  sendWaiting();
}

void TextItemLink::commit(const TextItemSettings& settings) {
  if (m_ending) return;
  m_ending = Call::Commit;
  m_endingSettings = settings;
  m_waitingPreview.reset();  // the commit renders the final version itself
  sendWaiting();
}

void TextItemLink::cancel() {
  if (m_ending) return;
  m_ending = Call::Cancel;
  m_waitingPreview.reset();
  sendWaiting();
}

void TextItemLink::end(bool ok) {
  const bool committed = *m_ending == Call::Commit;
  m_ending.reset();
  m_endSent = false;
  emit finished(committed, ok);
}

// The facade calls, all of them.
void TextItemLink::sendWaiting() {
  if (m_facade.isBusy() || m_endSent) return;
  if (m_ending) {
    m_endSent = true;
    const bool started = *m_ending == Call::Commit ? m_facade.commitTextItem(m_frame, m_endingSettings)
                                                   : m_facade.cancelTextItem(m_frame);
    // A cancel ends inside its call; a refused call ends here.
    if (!started && m_ending && m_endSent) end(false);
    return;
  }
  if (!m_waitingPreview) return;
  const TextItemSettings settings = std::move(*m_waitingPreview);
  m_waitingPreview.reset();
  m_facade.previewTextItem(m_frame, settings, m_viewScale);
}

}  // namespace vtl::wordart::ui
