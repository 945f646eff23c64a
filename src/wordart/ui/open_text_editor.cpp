#include "wordart/ui/open_text_editor.h"

#include "wordart/ui/text_edit_window.h"
#include "wordart/ui/text_item_link.h"

namespace vtl::wordart::ui {

bool OpenTextEditor(QWidget* parent, editor::EditorFacade& facade, int frame, double viewScale) {
  TextItemLink link(facade, frame, viewScale);
  TextEditWindow window(link, parent);
  return window.exec() == QDialog::Accepted;
}

}  // namespace vtl::wordart::ui
