// The facade calls of TextItemLink, in one place.
#include "editor/editor_facade.h"
#include "editor/frame_record.h"
#include "editor/frames.h"
#include "wordart/ui/text_item_link.h"

namespace vtl::wordart::ui {

// Reads the frame record and sets only the panel, from the frame kind. Word-art frames get the
// word-art panel, and every other field keeps the TextEditorValues defaults.
TextEditorValues TextItemLink::load() const {
  TextEditorValues v;
  const editor::FrameRecord record = editor::ReadFrame(m_facade.session().canvas, m_frame);
  v.panel = record.kind() == editor::kFrameKindWordArt ? TextPanel::WordArt : TextPanel::Plain;
  return v;
}

bool TextItemLink::send(Call, const TextEditorValues&) { return false; }

}  // namespace vtl::wordart::ui
