#include "wordart/ui/open_text_editor.h"

#include "editor/editor_facade.h"
#include "editor/text_item_edit.h"

#include "wordart/ui/text_edit_window.h"
#include "wordart/ui/text_item_link.h"

namespace vtl::wordart::ui {

bool OpenTextEditor(QWidget* parent, editor::EditorFacade& facade, int frame, double viewScale) {
  // Only a text item, and only while the album is the editor's.
  if (facade.isBusy() || !editor::IsTextItem(facade.session(), frame)) return false;
  TextItemLink link(facade, frame, viewScale);
  TextEditWindow window(link, parent);
  return window.exec() == QDialog::Accepted;
}

}  // namespace vtl::wordart::ui
