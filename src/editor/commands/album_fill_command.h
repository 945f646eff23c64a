#pragma once
// A whole-album fill, undoable as one step: every page file it wrote, the
// spread list's entries and strip previews, and the spread on the canvas,
// before and after.
#include "editor/auto_fill.h"
#include "editor/commands/canvas_edit_command.h"

#include <QUndoCommand>

#include <functional>
#include <memory>

namespace vtl::editor {

// The album on one side of the fill.
struct FillSide {
  bool before = true;  // which bytes of the journal's page files to put back
  int currentSpread = -1;
  CanvasSnapshot canvas;
  bool modified = false;  // the canvas held edits its page file did not
  bool pageUnreadable = false;            // AlbumDocument::currentPageUnreadable
  std::vector<album::SpreadEntry> pages;  // the record's spread list
  std::vector<QByteArray> stripPreviews;

  // The album as it is now.
  static FillSide of(const AlbumSession& s, bool before, bool modified);
};

class AlbumFillCommand : public QUndoCommand {
 public:
  using Apply = std::function<void(const std::shared_ptr<const FillJournal>&, const FillSide&)>;
  // `apply` puts one side back (RestoreFillSide, then WriteFillSide where its
  // owner writes files) and announces it.
  AlbumFillCommand(const QString& text, std::shared_ptr<const FillJournal> journal, FillSide before,
                   FillSide after, Apply apply);

  void undo() override;
  // The first redo is the push: the fill is done already.
  void redo() override;

 private:
  std::shared_ptr<const FillJournal> m_journal;
  FillSide m_before;
  FillSide m_after;
  Apply m_apply;
  bool m_pushed = false;
};

// The side's spread list and strip previews, and its spread and canvas onto
// the canvas. Memory only.
void RestoreFillSide(AlbumSession& s, const FillSide& side);

// The side's page files written back (a spread that had none loses it), then
// the album file through `saveAlbumFile`. False when a write failed (told).
bool WriteFillSide(AlbumSession& s, const FillJournal& journal, bool before,
                   const std::function<bool(AlbumSession&)>& saveAlbumFile);

}  // namespace vtl::editor
