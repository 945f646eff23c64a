/*
 * Undoes and redoes a whole-album fill as one step. FillSide::of captures the album's spread list,
 * strip previews, current spread and canvas on one side of the fill. AlbumFillCommand keeps both
 * sides with the shared journal and hands a side to its apply callback. RestoreFillSide puts that
 * side back into memory, and WriteFillSide then writes the journal's page bytes for that side and
 * saves the album file. The first redo is skipped because the fill already stands when the command
 * is pushed.
 */
#include "editor/commands/album_fill_command.h"

#include "editor/album_session.h"
#include "editor/spreads.h"
#include "platform/atomic_file.h"
#include "platform/prompter.h"

#include <QFile>

namespace vtl::editor {

AlbumFillCommand::AlbumFillCommand(const QString& text, std::shared_ptr<const FillJournal> journal,
                                   FillSide before, FillSide after, Apply apply)
    : QUndoCommand(text),
      m_journal(std::move(journal)),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_apply(std::move(apply)) {
  // The flags are set here rather than taken from the callers, so undo always puts back the
  // journal's before bytes and redo its after bytes.
  m_before.before = true;
  m_after.before = false;
}

void AlbumFillCommand::undo() { m_apply(m_journal, m_before); }

void AlbumFillCommand::redo() {
  // QUndoStack::push calls redo at once, and at that point the fill has already been done. This
  // first call only marks the push, and later redos replay the after side.
  if (!m_pushed) {
    m_pushed = true;
    return;
  }
  m_apply(m_journal, m_after);
}

FillSide FillSide::of(const AlbumSession& s, bool before, bool modified) {
  // The strip previews start empty and are filled below, one per strip item in strip order.
  FillSide side{before,        s.currentSpread, CanvasSnapshot::of(s), modified,
                s.currentPageUnreadable, s.record.Pages, {}};
  for (const StripItem& item : s.strip) side.stripPreviews.push_back(item.preview);
  return side;
}

void RestoreFillSide(AlbumSession& s, const FillSide& side) {
  // A fill changes no spread's place: the lists keep their lengths.
  if (side.pages.size() == s.record.Pages.size()) s.record.Pages = side.pages;
  // Previews are copied back only when the strip has as many items as when the side was taken,
  // pairing entry i with item i. On a mismatch the current previews stay.
  if (side.stripPreviews.size() == s.strip.size()) {
    for (size_t i = 0; i < s.strip.size(); ++i) s.strip[i].preview = side.stripPreviews[i];
  }
  // The spread index is set before the canvas is restored, because restoreInto writes the
  // used-photo list into the spread at currentSpread.
  s.currentSpread = side.currentSpread;
  side.canvas.restoreInto(s);
  s.currentPageUnreadable = side.pageUnreadable;
}

bool WriteFillSide(AlbumSession& s, const FillJournal& journal, bool before,
                   const std::function<bool(AlbumSession&)>& saveAlbumFile) {
  bool ok = true;
  for (const FilledSpread& filled : journal.spreads) {
    // An empty byte array means the spread had no page file on that side, so the file is removed.
    // A failed removal still counts as written when the file is gone anyway.
    const QByteArray& bytes = before ? filled.before : filled.after;
    const QString path = SafePageFilePath(s, filled.spread);
    // A spread without a usable path is skipped without a message and does not make the result
    // false.
    if (path.isEmpty()) continue;
    const bool written = bytes.isEmpty() ? (QFile::remove(path) || !QFile::exists(path))
                                         : platform::writeFileAtomically(path, bytes);
    if (!written) {
      platform::prompter().info(QStringLiteral("保存页面失败：") + path, QStringLiteral("错误"));
      ok = false;
    }
  }
  // The album file is saved even after a page write failed. The result is false if either failed.
  return saveAlbumFile(s) && ok;
}

}  // namespace vtl::editor
