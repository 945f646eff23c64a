#pragma once
// Opens the text editor on text item `frame` of the open spread, modally.
// The canvas view's double-click on a text item and the tool panel's
// "添加文字" (after facade.addTextItem() selected the new item) come here.
// `viewScale` is the on-screen zoom of the canvas (1.0 = 100 %); the
// previews are rendered at it and the commit at page resolution. Returns
// true when the item was committed ("确定"), false when it was cancelled, or
// (without a window) when `frame` is not a text item or the facade is busy.
class QWidget;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::wordart::ui {

bool OpenTextEditor(QWidget* parent, editor::EditorFacade& facade, int frame, double viewScale);

}  // namespace vtl::wordart::ui
