/*
 * Makes the undo and redo actions over the facade's undo stack; one helper builds both, which
 * differ only in caption, object name, shortcuts and the stack direction they test and run.
 */
#include "editor/ui/undo_actions.h"

#include "editor/editor_facade.h"

#include <QKeySequence>
#include <QUndoStack>

namespace vtl::editor::ui {
namespace {

QAction* newStackAction(EditorFacade& facade, QObject* parent, bool redo) {
  auto* action = new QAction(redo ? QStringLiteral("重做") : QStringLiteral("撤销"), parent);
  action->setObjectName(redo ? QStringLiteral("RedoAction") : QStringLiteral("UndoAction"));
  // Redo answers both keys people bring from other programs.
  action->setShortcuts(redo ? QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                  QKeySequence(QStringLiteral("Ctrl+Y"))}
                            : QList<QKeySequence>{QKeySequence(QKeySequence::Undo)});
  QUndoStack* stack = facade.undoStack();
  // Enabled only while the facade is idle and the stack has a step in this direction; rechecked on
  // index, clean-state and busy changes.
  const auto renew = [action, stack, &facade, redo] {
    action->setEnabled(!facade.isBusy() && (redo ? stack->canRedo() : stack->canUndo()));
  };
  QObject::connect(stack, &QUndoStack::indexChanged, action, renew);
  QObject::connect(stack, &QUndoStack::cleanChanged, action, renew);
  QObject::connect(&facade, &EditorFacade::busyChanged, action, renew);
  QObject::connect(action, &QAction::triggered, action, [stack, &facade, redo] {
    // The trigger tests busy again itself, rather than relying on the enabled state alone.
    if (facade.isBusy()) return;
    redo ? stack->redo() : stack->undo();
  });
  renew();
  return action;
}

}  // namespace

QAction* NewUndoAction(EditorFacade& facade, QObject* parent) {
  return newStackAction(facade, parent, false);
}

QAction* NewRedoAction(EditorFacade& facade, QObject* parent) {
  return newStackAction(facade, parent, true);
}

}  // namespace vtl::editor::ui
