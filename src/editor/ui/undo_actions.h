#pragma once
// Undo and redo of the canvas edits for a menu or toolbar ("撤销" Ctrl+Z,
// "重做" Ctrl+Shift+Z). They act only while the facade is idle: its worker
// may have the session while an edit runs.
#include <QAction>

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::editor::ui {

QAction* NewUndoAction(EditorFacade& facade, QObject* parent);
QAction* NewRedoAction(EditorFacade& facade, QObject* parent);

}  // namespace vtl::editor::ui
