#pragma once
// An edit of the spread on the canvas, undoable: the canvas (and the
// photo-holding canvas, and the spread's used-photo list) before and after.
// Layers share their pictures until one is written, so a snapshot of the
// whole spread costs little more than its frame records.
#include "canvas/layered_image.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace vtl::editor {

struct AlbumSession;

// What an edit changes, taken whole.
struct CanvasSnapshot {
  canvas::LayeredImage canvas;
  canvas::LayeredImage photoHolding;
  QString usedFiles;  // the open spread's used-photo list
  int selectedFrame = 0;

  static CanvasSnapshot of(const AlbumSession& s);
  void restoreInto(AlbumSession& s) const;
  // Nothing was changed between the two: the same layers with the same
  // pictures (shared, not compared pixel by pixel), objects and lists.
  bool sameAs(const CanvasSnapshot& other) const;
};

// Edits that merge while they go on: one drag, one held zoom button.
enum class CanvasEditKind { Other = 0, Drag = 1, Zoom = 2 };

class CanvasEditCommand : public QUndoCommand {
 public:
  // `applied` is told after undo and redo, with the frame the edit touched
  // (0 for the whole spread), so the owner can announce the change.
  CanvasEditCommand(AlbumSession& session, const QString& text, CanvasEditKind kind, int frame,
                    CanvasSnapshot before, CanvasSnapshot after, std::function<void(int)> applied);

  void undo() override;
  // The first redo is the push: the edit is on the canvas already.
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;
  // The drag or held button this command gathers has ended: the next step,
  // even of the same kind and frame, is an undo step of its own.
  void closeMerging() { m_closed = true; }

 private:
  AlbumSession& m_session;
  CanvasEditKind m_kind;
  int m_frame;
  CanvasSnapshot m_before;
  CanvasSnapshot m_after;
  std::function<void(int)> m_applied;
  bool m_pushed = false;
  bool m_closed = false;
};

}  // namespace vtl::editor
