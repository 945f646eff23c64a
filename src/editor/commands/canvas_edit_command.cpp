/*
 * Snapshots and restores what a canvas edit changes, and wraps two snapshots in an undo command.
 * CanvasSnapshot::of copies the canvas, the photo-holding image, the selection and the open
 * spread's used-photo list. restoreInto writes them back, so the session's currentSpread must
 * already point at the spread the snapshot came from. CanvasEditCommand restores its before or
 * after snapshot and then calls its applied callback. Commands of a mergeable kind on the same
 * frame fold into one until closeMerging is called.
 */
#include "editor/commands/canvas_edit_command.h"

#include "editor/album_session.h"

namespace vtl::editor {

CanvasSnapshot CanvasSnapshot::of(const AlbumSession& s) {
  CanvasSnapshot snapshot{s.canvas, s.photoHolding, QString(), s.selectedFrame};
  // With no open spread (index -1 or past the list), the used-photo list stays empty, and
  // restoreInto likewise leaves the spreads alone.
  if (s.currentSpread >= 0 && s.currentSpread < static_cast<int>(s.record.Pages.size())) {
    snapshot.usedFiles = s.record.Pages[s.currentSpread].UsedFiles;
  }
  return snapshot;
}

void CanvasSnapshot::restoreInto(AlbumSession& s) const {
  s.canvas = canvas;
  s.photoHolding = photoHolding;
  s.selectedFrame = selectedFrame;
  if (s.currentSpread >= 0 && s.currentSpread < static_cast<int>(s.record.Pages.size())) {
    s.record.Pages[s.currentSpread].UsedFiles = usedFiles;
  }
}

namespace {

// Pictures are compared by cacheKey, which is shared by copies of one picture. Two pictures with
// equal pixels but separate data count as different, and so does a copy once it has been written.
bool sameImage(const canvas::LayeredImage& a, const canvas::LayeredImage& b) {
  if (a.layerCount() != b.layerCount() || a.backgroundColor() != b.backgroundColor() ||
      a.objects() != b.objects()) {
    return false;
  }
  for (int i = 0; i < a.layerCount(); ++i) {
    const canvas::Layer& x = a.layer(i);
    const canvas::Layer& y = b.layer(i);
    if (x.name != y.name || x.rect() != y.rect() || x.visible != y.visible ||
        x.transparency != y.transparency || x.picture.cacheKey() != y.picture.cacheKey()) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CanvasSnapshot::sameAs(const CanvasSnapshot& other) const {
  return selectedFrame == other.selectedFrame && usedFiles == other.usedFiles &&
         sameImage(canvas, other.canvas) && sameImage(photoHolding, other.photoHolding);
}

CanvasEditCommand::CanvasEditCommand(AlbumSession& session, const QString& text,
                                     CanvasEditKind kind, int frame, CanvasSnapshot before,
                                     CanvasSnapshot after, std::function<void(int)> applied)
    : QUndoCommand(text),
      m_session(session),
      m_kind(kind),
      m_frame(frame),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_applied(std::move(applied)) {}

void CanvasEditCommand::undo() {
  m_before.restoreInto(m_session);
  if (m_applied) m_applied(m_frame);
}

void CanvasEditCommand::redo() {
  // The stack's push calls redo at once, while the edit is already on the canvas. Only later redos
  // restore the after snapshot and announce it.
  if (!m_pushed) {
    m_pushed = true;
    return;
  }
  m_after.restoreInto(m_session);
  if (m_applied) m_applied(m_frame);
}

// QUndoStack merges only commands whose ids are equal and not -1. Other returns -1 and never
// merges, while Drag (1) and Zoom (2) merge only with their own kind.
int CanvasEditCommand::id() const { return m_kind == CanvasEditKind::Other ? -1 : static_cast<int>(m_kind); }

bool CanvasEditCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const CanvasEditCommand*>(other);
  // Merging keeps this command's before snapshot and takes the newer command's after snapshot, so
  // a whole drag undoes to where it started. A closed command refuses, which makes the next step
  // an undo step of its own.
  if (m_closed || !next || next->m_kind != m_kind || next->m_frame != m_frame) return false;
  m_after = next->m_after;
  return true;
}

}  // namespace vtl::editor
