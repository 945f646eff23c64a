/*
 * Runs every editing operation on the album session, either inline or on a single-thread worker,
 * and keeps the undo history and the modified flag. Each operation checks mayChange and hands a
 * work function to perform. The finish function then runs on the calling thread, pushes any undo
 * command and emits the signals the views follow. Drags, zooms and text steps that arrive while
 * work runs are kept and run after it. When setBusy(false) hands the session back, an album fill
 * done by an outside job becomes one AlbumFillCommand.
 */
#include "editor/editor_facade.h"

#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/apply_template.h"
#include "editor/edited_photo.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/page_guides.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/spreads.h"
#include "editor/text_item_edit.h"
#include "editor/tool_panel.h"
#include "platform/prompter.h"
#include "platform/user_decision.h"

#include <QMetaObject>
#include <QStringList>
#include <QSet>

#include <utility>

namespace vtl::editor {

EditorFacade::EditorFacade(AlbumSession& session, QObject* parent)
    : QObject(parent), m_session(session) {
  // With one thread, work runs on the session one job at a time, in the order the jobs were
  // started.
  m_worker.setMaxThreadCount(1);
  m_worker.setObjectName(QStringLiteral("editor"));
}

// Queued work still uses m_session and this object, so destruction waits for it to finish.
EditorFacade::~EditorFacade() { m_worker.waitForDone(); }

// Nothing may change while an outside job holds the session (m_busy) or the worker is running
// (m_working).
bool EditorFacade::mayChange() const { return !m_busy && !m_working; }

namespace {

// The guides follow every change of the spread on the canvas (its hints on
// empty pages, the bands), and a spread opened gets them; the rules that
// open or change a spread leave this to their caller.
bool withGuides(AlbumSession& s, bool changed) {
  if (changed && s.isOpen() && s.currentSpread >= 0) RefreshPageGuides(s);
  return changed;
}

}  // namespace

void EditorFacade::setModified(bool modified) {
  // Emits only on a real change.
  if (m_modified == modified) return;
  m_modified = modified;
  emit modifiedChanged(modified);
}

void EditorFacade::newHistory() {
  m_undo.clear();
  m_textEdit.reset();  // its snapshot belongs to the history that ended
}

void EditorFacade::renewPool() {
  RefreshPhotoPool(m_session);
  emit poolChanged();
}

bool EditorFacade::saveAlbumFile(AlbumSession& s) {
  // Saves to the path the album was opened from. Before any album is opened, the session's own
  // path is used.
  return SaveAlbumFile(s, m_albumFile.isEmpty() ? s.albumFilePath() : m_albumFile);
}

void EditorFacade::spreadSaved() {
  setModified(false);
  if (m_session.currentSpread >= 0) emit spreadChanged(m_session.currentSpread);
}

void EditorFacade::setWorking(bool working) {
  if (m_working == working) return;
  // busyChanged follows isBusy rather than this flag alone, and it is emitted only when isBusy's
  // answer flips.
  const bool wasBusy = isBusy();
  m_working = working;
  if (isBusy() != wasBusy) emit busyChanged(isBusy());
}

void EditorFacade::setBusy(bool busy) {
  if (m_busy == busy) return;
  if (busy) {
    // Entering busy records the album's folder, name and full state. takeBackFromJob later uses
    // them to tell whether the job left the same album and what it changed.
    m_held = Held{m_session.albumFolder, m_session.record.Name,
                  FillSide::of(m_session, true, m_modified)};
  }
  const bool wasBusy = isBusy();
  m_busy = busy;
  if (isBusy() != wasBusy) emit busyChanged(isBusy());
  if (busy) return;
  takeBackFromJob();
  // The job may have replaced everything: the views start again.
  emit albumOpened();
  if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
  emit poolChanged();
}

void EditorFacade::takeBackFromJob() {
  // Both the journal and the held state are taken out of their members, so each is used once.
  const std::shared_ptr<FillJournal> fill = std::exchange(m_session.fillJournal, nullptr);
  const std::optional<Held> held = std::exchange(m_held, std::nullopt);
  const bool sameAlbum = held && m_session.isOpen() && held->albumFolder == m_session.albumFolder &&
                         held->albumName == m_session.record.Name;
  if (sameAlbum) {
    const FillSide& before = held->album;
    // A preview, an export, photos added: the history stays.
    if (before.currentSpread == m_session.currentSpread && before.pages == m_session.record.Pages &&
        before.canvas.sameAs(CanvasSnapshot::of(m_session))) {
      return;
    }
    // The held state is the before side, and the album as it is now is the after side. That after
    // side was written by the job, so the album counts as unmodified.
    if (fill) {
      // The fill saved the spread it found and opened another from its file.
      m_undo.push(new AlbumFillCommand(
          QString::fromUtf8(kFillAlbumOperation), fill, before,
          FillSide::of(m_session, false, false),
          [this](const std::shared_ptr<const FillJournal>& journal, const FillSide& side) {
            applyFillSide(journal, side);
          }));
      m_textEdit.reset();  // its snapshot belongs to the spread left
      setModified(false);
      return;
    }
  }
  // This is reached for another album, no held state, or changes made without a journal. The old
  // history no longer matches the session, so it is dropped.
  newHistory();
  setModified(false);
}

void EditorFacade::applyFillSide(const std::shared_ptr<const FillJournal>& journal,
                                 const FillSide& side) {
  // Memory at once, so the views show the side now; the files follow on the
  // worker, as every write does.
  const int shown = m_session.currentSpread;
  // Memory is restored before any signal is sent, so every view reads the side's state.
  RestoreFillSide(m_session, side);
  m_textEdit.reset();
  // Opening a spread renews its check text too: every item may have changed.
  for (int k = 0; k < static_cast<int>(m_session.record.Pages.size()); ++k) emit spreadChanged(k);
  // When the restored side shows another spread, that spread is opened anew. The same spread only
  // redraws the whole canvas (frame 0).
  if (m_session.currentSpread != shown) {
    emit spreadOpened(m_session.currentSpread);
  } else {
    emit frameChanged(0);
  }
  emit selectionChanged(m_session.selectedFrame);
  renewPool();
  setModified(side.modified);
  const bool before = side.before;
  // The files are written through perform like any other work. Failures reach the user through
  // WriteFillSide's message and operationFinished, and the undo step stays.
  perform(
      QString::fromUtf8(kFillAlbumOperation),
      [this, journal, before](AlbumSession& s) {
        return WriteFillSide(s, *journal, before,
                             [this](AlbumSession& a) { return saveAlbumFile(a); });
      },
      [](bool) {});
}

bool EditorFacade::perform(const QString& name, std::function<bool(AlbumSession&)> work,
                           std::function<void(bool ok)> finish) {
  // Inline, the work and finish run here at once, and the result is the work's own. In background,
  // the answer only says the work was started.
  if (m_mode == WorkMode::Inline) {
    const bool ok = work(m_session);
    finish(ok);
    emit operationFinished(name, ok);
    return ok;
  }
  setWorking(true);
  // The worker has the session until the answer is back on this thread; what
  // the rules tell meanwhile waits there too.
  auto told = std::make_shared<platform::ScriptedPrompter>();
  // This runs on the worker. The ScopedThreadPrompter directs that thread's prompts into told,
  // which the answer replays on this thread.
  m_worker.start([this, name, work = std::move(work), finish = std::move(finish), told]() mutable {
    bool ok = false;
    {
      platform::ScopedThreadPrompter own(told.get());
      ok = work(m_session);
    }
    // The answer is queued to this object's thread. There the working flag is cleared, finish
    // runs, the info messages gathered on the worker are shown, and kept steps get their turn.
    QMetaObject::invokeMethod(
        this,
        [this, name, finish = std::move(finish), told, ok] {
          setWorking(false);
          finish(ok);
          // Only info prompts are shown again here; other kinds recorded by the ScriptedPrompter
          // are not.
          for (const platform::ScriptedPrompter::Shown& shown : told->shown()) {
            if (shown.kind == platform::ScriptedPrompter::Shown::Info) {
              platform::prompter().info(shown.text, shown.title);
            }
          }
          emit operationFinished(name, ok);
          // setWorking(false) came first, so mayChange can be true again and the kept steps run
          // now.
          runKeptStep();
          runKeptTextStep();
        },
        Qt::QueuedConnection);
  });
  return true;
}

bool EditorFacade::keepForLater(CanvasEditKind kind, int frame, int dx, int dy, double zoom,
                                bool in) {
  // Steps are kept only while the worker runs and no job holds the session. Otherwise the caller
  // runs the step at once.
  if (m_busy || !m_working) return false;
  // A drag that follows a kept drag at the same zoom is folded into it by adding the offsets. Kept
  // drags of (3,0) and (2,-1) become one drag of (5,-1).
  if (kind == CanvasEditKind::Drag && !m_kept.empty() && m_kept.back().kind == kind &&
      m_kept.back().zoom == zoom) {
    m_kept.back().dx += dx;
    m_kept.back().dy += dy;
  } else {
    m_kept.push_back({kind, frame, dx, dy, zoom, in});
  }
  return true;
}

void EditorFacade::runKeptStep() {
  // An ended gesture is closed only once all its kept steps have run, so they merge into the
  // gesture's undo step.
  if (m_kept.empty() && m_gestureEnding) {
    // The last step of an ended gesture is in: the gesture is one undo step.
    m_gestureEnding = false;
    closeTopCommand();
  }
  if (m_kept.empty() || !mayChange()) return;
  const KeptStep step = m_kept.front();
  m_kept.pop_front();
  // Calling back into dragSelectedFrame or zoomPhoto with the worker idle runs the step instead of
  // keeping it again. In background, that new work sets working, so the remaining steps wait for
  // its answer.
  if (step.kind == CanvasEditKind::Drag) {
    dragSelectedFrame(step.dx, step.dy, step.zoom);
  } else {
    zoomPhoto(step.frame, step.in);
  }
  // In background the next kept step follows the end of this one.
  if (m_mode == WorkMode::Inline) runKeptStep();
}

bool EditorFacade::openAlbum(const QString& path) {
  if (!mayChange()) return false;
  return perform(
      QStringLiteral("打开相册"),
      [path](AlbumSession& s) {
        // Reading the album and refreshing the pool happen on the worker. The history is reset
        // only on success, in finish.
        if (!ReadAlbum(s, path, nullptr)) return false;
        RefreshPhotoPool(s);
        return withGuides(s, true);
      },
      [this, path](bool ok) {
        if (!ok) return;
        // The opened path becomes the file saveAlbumFile writes to.
        m_albumFile = path;
        newHistory();
        setModified(false);
        emit albumOpened();
        if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
        emit poolChanged();
      });
}

bool EditorFacade::save() {
  if (!mayChange() || !m_session.isOpen()) return false;
  // Whether a spread is open is read here, before the work starts.
  const bool hasSpread = m_session.currentSpread >= 0;
  // This flag is set on the worker and read in finish. Only a written spread clears the modified
  // flag; the album file's result alone does not.
  auto spreadWritten = std::make_shared<bool>(false);
  return perform(
      QString::fromUtf8(kSaveOperation),
      [this, hasSpread, spreadWritten](AlbumSession& s) {
        if (hasSpread) {
          if (!SaveCurrentSpread(s)) return false;
          *spreadWritten = true;
        }
        return saveAlbumFile(s);
      },
      [this, spreadWritten](bool) {
        if (*spreadWritten) spreadSaved();
      });
}

bool EditorFacade::selectSpread(int index) {
  // Choosing the open spread again, or an index outside the list, does nothing.
  if (!mayChange() || !m_session.isOpen() || index == m_session.currentSpread ||
      index < 0 || index >= static_cast<int>(m_session.record.Pages.size())) {
    return false;
  }
  const int left = m_session.currentSpread;
  return perform(
      QStringLiteral("选择页面"),
      [index](AlbumSession& s) {
        // The spread left is written before another is opened; when that
        // fails it stays open, so no edit is lost.
        if (s.currentSpread >= 0 && !SaveCurrentSpread(s)) return false;
        return withGuides(s, OpenSpread(s, index));
      },
      [this, left, index](bool ok) {
        // A new history starts, because the old undo steps belonged to the spread that was left.
        if (!ok) return;
        if (left >= 0) emit spreadChanged(left);
        newHistory();
        setModified(false);
        emit spreadOpened(index);
      });
}

bool EditorFacade::addSpread() { return addSpreads(1); }

bool EditorFacade::addSpreads(int count, bool withTemplates) {
  if (count < 1 || !mayChange() || !m_session.isOpen()) return false;
  if (const std::optional<platform::Notice> refusal = AddpageRefusal(m_session)) {
    platform::tell(*refusal);
    return false;
  }
  const int left = m_session.currentSpread;
  // With no open spread, or an index past the end, new spreads are appended; otherwise they start
  // right after the open one. With spread 2 of 5 open, adding 3 inserts at 3 and opens spread 5.
  const bool appended = left < 0 || left >= static_cast<int>(m_session.record.Pages.size());
  const int index = appended ? static_cast<int>(m_session.record.Pages.size()) : left + 1;
  auto added = std::make_shared<int>(0);
  return perform(
      QStringLiteral("添加页面"),
      [this, count, withTemplates, added](AlbumSession& s) {
        // Each new spread is opened, so the next lands after it.
        *added = AddSpreads(s, count, withTemplates,
                            [this](AlbumSession& a) { return saveAlbumFile(a); });
        return withGuides(s, *added > 0);
      },
      [this, index, appended, left, added](bool) {
        // When nothing was added, no signal is sent and the history is kept.
        if (*added == 0) return;
        emit spreadsInserted(index, *added);
        if (!appended) emit spreadChanged(left);
        newHistory();
        setModified(false);
        emit spreadOpened(index + *added - 1);
      });
}

bool EditorFacade::deleteSpread(int k) {
  if (!mayChange() || !m_session.isOpen()) return false;
  if (k < 0 || k >= static_cast<int>(m_session.record.Pages.size())) return false;
  if (const std::optional<platform::Notice> refusal = SubpageRefusal(m_session, k)) {
    platform::tell(*refusal);
    return false;
  }
  // The question is asked on the calling thread before any work starts. A no leaves everything as
  // it was.
  if (!platform::ask(SubpageQuestion(k))) return false;
  return perform(
      QStringLiteral("删除页面"),
      [this, k](AlbumSession& s) {
        return withGuides(s, DeleteSpread(s, k, [this](AlbumSession& a) { return saveAlbumFile(a); }));
      },
      [this, k](bool ok) {
        if (!ok) return;
        emit spreadsRemoved(k, 1);
        newHistory();
        setModified(false);
        if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
        emit poolChanged();
      });
}

bool EditorFacade::moveSpread(int from, int to) {
  if (!mayChange()) return false;
  // MoveSpread is true once the record has changed; the album file may still
  // have failed, and then the move is announced but reported as failed.
  auto moved = std::make_shared<bool>(false);
  auto written = std::make_shared<bool>(false);
  perform(
      QStringLiteral("移动页面"),
      [this, from, to, moved, written](AlbumSession& s) {
        *moved = MoveSpread(s, from, to,
                            [this, written](AlbumSession& a) { return *written = saveAlbumFile(a); });
        return *moved && *written;
      },
      [this, from, to, moved](bool) {
        if (*moved) emit spreadMoved(from, to);
      });
  // In background the move has only been started, so the answer is true. Inline, the answer is
  // whether the album file was written.
  return m_mode == WorkMode::InBackground || *written;
}

bool EditorFacade::editCanvas(const QString& text, CanvasEditKind kind, int frame,
                              std::function<bool(AlbumSession&)> edit, std::function<void()> then) {
  if (!mayChange()) return false;
  // The before snapshot is taken on this thread before the work starts. The after snapshot is
  // taken in finish, once the work has succeeded.
  auto before = std::make_shared<CanvasSnapshot>(CanvasSnapshot::of(m_session));
  // Every canvas edit that changed something refreshes the guides.
  auto guided = [edit = std::move(edit)](AlbumSession& s) { return withGuides(s, edit(s)); };
  return perform(text, std::move(guided), [this, text, kind, frame, before, then](bool ok) {
    if (!ok) return;
    // A failed or unchanged edit pushes nothing. The command's callback runs on each undo and
    // redo, marks the album modified and announces the frame, the selection and the pool.
    m_undo.push(new CanvasEditCommand(m_session, text, kind, frame, std::move(*before),
                                      CanvasSnapshot::of(m_session), [this](int changed) {
                                        setModified(true);
                                        emit frameChanged(changed);
                                        emit selectionChanged(m_session.selectedFrame);
                                        renewPool();
                                      }));
    setModified(true);
    emit frameChanged(frame);
    // then runs after the push and the frame signal, so it sees the new history.
    if (then) then();
  });
}

void EditorFacade::closeTopCommand() {
  // The command a new one would merge with: the one below the stack's index.
  if (m_undo.index() == 0) return;
  // Only the facade pushes onto its stack, and only canvas edits.
  auto* top = const_cast<QUndoCommand*>(m_undo.command(m_undo.index() - 1));
  if (auto* edit = dynamic_cast<CanvasEditCommand*>(top)) edit->closeMerging();
}

void EditorFacade::endGesture() {
  // While work or kept steps are pending, closing is left to runKeptStep, so those steps still
  // merge into the gesture's command.
  if (m_working || !m_kept.empty()) {
    m_gestureEnding = true;
    return;
  }
  m_gestureEnding = false;
  closeTopCommand();
}

bool EditorFacade::selectSide(int side) {
  if (!mayChange() || !m_session.isOpen() || m_session.currentSpread < 0) return false;
  // A spread has only sides 0 and 1.
  if (side != 0 && side != 1) return false;
  MarkSelectedSide(m_session, true, side);
  emit sideSelected(side);
  return true;
}

bool EditorFacade::selectFrame(int frame) {
  // Frame 0 is accepted as well as 1 to FrameCount. Selecting the frame already selected returns
  // false and sends no signal.
  if (!mayChange() || frame < 0 || frame > FrameCount(m_session.canvas)) return false;
  if (m_session.selectedFrame == frame) return false;
  m_session.selectedFrame = frame;
  emit selectionChanged(frame);
  return true;
}

bool EditorFacade::dropTemplate(const QString& templatePath, int side) {
  return editCanvas(
      QStringLiteral("放置模版"), CanvasEditKind::Other, 0,
      [templatePath, side](AlbumSession& s) { return DropTemplate(s, templatePath, side); },
      [this] { renewPool(); });
}

bool EditorFacade::dropPhoto(int frame, const QString& photoFile) {
  return editCanvas(
      QStringLiteral("放置照片"), CanvasEditKind::Other, frame,
      [frame, photoFile](AlbumSession& s) { return DropPhotoOnFrame(s, frame, photoFile); },
      [this] { renewPool(); });
}

int EditorFacade::dropPhotoOnFreeSpace(int side, QPoint canvasPoint, const QString& photoFile) {
  auto placed = std::make_shared<int>(0);
  const bool done = editCanvas(
      QStringLiteral("放置照片"), CanvasEditKind::Other, 0,
      [placed, side, canvasPoint, photoFile](AlbumSession& s) {
        *placed = DropPhotoOnFreeSpace(s, side, canvasPoint, photoFile);
        return *placed > 0;
      },
      [this] { renewPool(); });
  // In background the frame is not known yet: -1 says "started".
  if (m_mode == WorkMode::InBackground) return done ? -1 : 0;
  return *placed;
}

bool EditorFacade::dragSelectedFrame(int dx, int dy, double zoom) {
  // While the worker runs, the drag is kept and reported as done.
  if (keepForLater(CanvasEditKind::Drag, 0, dx, dy, zoom, false)) return true;
  // The command is tied to the frame selected now, so a drag of another frame does not merge with
  // it.
  return editCanvas(QStringLiteral("移动照片"), CanvasEditKind::Drag, m_session.selectedFrame,
                    [dx, dy, zoom](AlbumSession& s) { return DragSelectedFrame(s, dx, dy, zoom); });
}

bool EditorFacade::zoomPhoto(int frame, bool in) {
  // A kept zoom carries its frame and direction. Zooms are not folded together, so each press runs
  // as its own step.
  if (keepForLater(CanvasEditKind::Zoom, frame, 0, 0, 0.0, in)) return true;
  return editCanvas(QStringLiteral("缩放照片"), CanvasEditKind::Zoom, frame,
                    [frame, in](AlbumSession& s) { return ZoomFramePhoto(s, frame, in); });
}

bool EditorFacade::rotatePhoto(int frame, int degrees) {
  return editCanvas(QStringLiteral("旋转照片"), CanvasEditKind::Other, frame,
                    [frame, degrees](AlbumSession& s) { return RotateFramePhoto(s, frame, degrees); });
}

bool EditorFacade::emptyFrame(int frame) {
  return editCanvas(
      QStringLiteral("清空图框"), CanvasEditKind::Other, frame,
      [frame](AlbumSession& s) { return EmptyFrame(s, frame); }, [this] { renewPool(); });
}

bool EditorFacade::setColourOptimisation(int frame, bool on) {
  return editCanvas(QStringLiteral("自动优化色彩"), CanvasEditKind::Other, frame,
                    [frame, on](AlbumSession& s) { return SetColourOptimisation(s, frame, on); });
}

bool EditorFacade::setSkinOptimisation(int frame, bool on) {
  return editCanvas(QStringLiteral("自动优化肤色"), CanvasEditKind::Other, frame,
                    [frame, on](AlbumSession& s) { return SetSkinOptimisation(s, frame, on); });
}

int EditorFacade::addTextItem() {
  auto added = std::make_shared<int>(0);
  const bool done = editCanvas(
      QStringLiteral("添加文字"), CanvasEditKind::Other, 0,
      [added](AlbumSession& s) {
        *added = AddTextItem(s);
        return *added > 0;
      },
      [this, added] { emit selectionChanged(*added); });
  if (m_mode == WorkMode::InBackground) return done ? -1 : 0;
  return *added;
}

bool EditorFacade::deleteTextItem() {
  const int frame = m_session.selectedFrame;
  // The selected frame must be a real frame (1 to FrameCount) before the user is asked.
  if (!mayChange() || frame < 1 || frame > FrameCount(m_session.canvas)) return false;
  if (!platform::ask(DeleteTextItemQuestion())) return false;
  // The command names frame 0, the whole spread, and the selection is cleared once the item is
  // gone.
  return editCanvas(QStringLiteral("删除文字"), CanvasEditKind::Other, 0, RemoveSelectedTextItem,
                    [this] { emit selectionChanged(0); });
}

// A page cleared or swapped is written at once, as the tool panel does: the
// edit stays undoable on the canvas, and its page file follows each step.
bool EditorFacade::clearPageSide() {
  if (!mayChange() || !m_session.isOpen() || m_session.currentSpread < 0) return false;
  if (!platform::ask(ClearPageSideQuestion())) return false;
  // true renews the pool after a clear; a swap leaves the pool as it is.
  return saveAfter(QStringLiteral("清空页面"), ClearSelectedPageSide, true);
}

bool EditorFacade::swapPageSides() {
  return saveAfter(QStringLiteral("交换左右页面"), SwapSpreadSides, false);
}

bool EditorFacade::saveAfter(const QString& text, bool (*edit)(AlbumSession&), bool poolFollows) {
  // The edit is undoable even when the write fails; the write's failure is
  // the operation's.
  auto written = std::make_shared<bool>(false);
  const bool done = editCanvas(
      text, CanvasEditKind::Other, 0,
      [edit, written](AlbumSession& s) {
        // A failed edit pushes nothing. A failed write still keeps the edit as an undo step, and
        // the spread then stays modified.
        if (!edit(s)) return false;
        *written = SaveCurrentSpread(s);
        return true;
      },
      [this, written, poolFollows] {
        if (poolFollows) renewPool();
        if (*written) spreadSaved();
      });
  // Inline, the answer is true only when both the edit and the write succeeded. In background, it
  // only says the work was started.
  return m_mode == WorkMode::InBackground ? done : done && *written;
}

int EditorFacade::fillEmptyFrames() {
  auto filled = std::make_shared<int>(0);
  const bool done = editCanvas(
      QStringLiteral("自动填充"), CanvasEditKind::Other, 0,
      [filled](AlbumSession& s) {
        *filled = FillEmptyFrames(s);
        return *filled > 0;
      },
      [this] { emit poolChanged(); });
  if (m_mode == WorkMode::InBackground) return done ? -1 : 0;
  return *filled;
}

bool EditorFacade::setOptions(const EditorOptions& options) {
  if (!mayChange()) return false;
  // Only a change of hideUsedPhotos changes what the pool lists, so other options do not renew it.
  const bool poolFollows = options.hideUsedPhotos != m_session.options.hideUsedPhotos;
  m_session.options = options;
  emit optionsChanged(options);
  if (poolFollows) renewPool();
  return true;
}

bool EditorFacade::checkAlbum(std::shared_ptr<platform::Progress> progress) {
  if (!mayChange() || !m_session.isOpen()) return false;
  auto check = std::make_shared<AlbumCheck>();
  auto before = std::make_shared<QStringList>();
  // The check results are recorded before the check. spreadChanged is then emitted only for
  // spreads whose result changed or that were added.
  for (const album::SpreadEntry& entry : m_session.record.Pages) *before << entry.CheckResult;
  return perform(
      QString::fromUtf8(kCheckAlbumOperation),
      [check, progress](AlbumSession& s) {
        *check = CheckAlbum(s, progress.get());
        // A cancelled check reports failure. finish ignores the result and still announces the
        // changed spreads and albumChecked.
        return !check->cancelled;
      },
      [this, check, before](bool) {
        const auto& pages = m_session.record.Pages;
        for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
          if (k >= before->size() || pages[k].CheckResult != before->at(k)) emit spreadChanged(k);
        }
        emit albumChecked(*check);
      });
}

bool EditorFacade::deleteUnusedPhotos(const QStringList& paths) {
  if (!mayChange() || !m_session.isOpen()) return false;
  auto removal = std::make_shared<PhotoRemoval>();
  return perform(
      QStringLiteral("删除照片"),
      [paths = QSet<QString>(paths.begin(), paths.end()), removal](AlbumSession& s) {
        // The given paths become the pool's selection for the removal, since
        // RemoveSelectedUnusedPhotos works from that selection.
        for (PoolPhoto& photo : s.pool.store) photo.selected = paths.contains(photo.path);
        *removal = RemoveSelectedUnusedPhotos(s);
        // The window keeps its own selection; none is left behind here.
        for (PoolPhoto& photo : s.pool.store) photo.selected = false;
        return removal->removed > 0;
      },
      [this, removal](bool) {
        emit poolChanged();
        platform::tell(removal->notices);
      });
}

bool EditorFacade::clearUnusedPhotos() {
  if (!mayChange() || !m_session.isOpen()) return false;
  if (!platform::ask(ClearUnusedPhotosQuestion())) return false;
  auto removal = std::make_shared<PhotoRemoval>();
  return perform(
      QStringLiteral("清空照片"),
      [removal](AlbumSession& s) {
        *removal = RemoveAllUnusedPhotos(s);
        return removal->removed > 0;
      },
      [this, removal](bool) {
        emit poolChanged();
        platform::tell(removal->notices);
      });
}

bool EditorFacade::setHideUsedPhotos(bool hide) {
  if (!mayChange() || m_session.options.hideUsedPhotos == hide) return false;
  // One way for the options, so the tool panel's box follows the pool's.
  EditorOptions options = m_session.options;
  options.hideUsedPhotos = hide;
  return setOptions(options);
}

// --- Text items ---

bool EditorFacade::previewTextItem(int frame, const wordart::TextItemSettings& settings,
                                   double viewScale) {
  // Written as !(x > 0), the test also turns away NaN as well as zero and negative scales.
  if (!(viewScale > 0)) return false;
  // keepTextStep answers true when the step will wait for the worker. Otherwise runTextStep runs
  // it now.
  return keepTextStep({TextStep::Preview, frame, settings, viewScale}) ||
         runTextStep({TextStep::Preview, frame, settings, viewScale});
}

bool EditorFacade::commitTextItem(int frame, const wordart::TextItemSettings& settings) {
  return keepTextStep({TextStep::Commit, frame, settings, 0.0}) ||
         runTextStep({TextStep::Commit, frame, settings, 0.0});
}

bool EditorFacade::cancelTextItem(int frame) {
  return keepTextStep({TextStep::Cancel, frame, {}, 0.0}) ||
         runTextStep({TextStep::Cancel, frame, {}, 0.0});
}

bool EditorFacade::keepTextStep(const TextStep& step) {
  if (m_busy || !m_working) return false;
  // The newest preview replaces a kept one; a kept commit or cancel is the
  // editor's last word and stays.
  if (m_keptText && m_keptText->kind != TextStep::Preview && step.kind == TextStep::Preview) return true;
  // A kept commit or cancel is replaced only by another commit or cancel. A kept preview is
  // replaced by any step.
  m_keptText = step;
  return true;
}

void EditorFacade::runKeptTextStep() {
  if (!m_keptText || !mayChange()) return;
  const TextStep step = *m_keptText;
  m_keptText.reset();
  runTextStep(step);
}

void EditorFacade::beginTextEdit(int frame) {
  // The before snapshot is taken at the first step on a frame and kept across its previews, so
  // undoing the commit goes back to before all of them.
  if (m_textEdit && m_textEdit->frame == frame) return;
  m_textEdit = TextEdit{frame, std::make_shared<CanvasSnapshot>(CanvasSnapshot::of(m_session)), false};
}

void EditorFacade::pushTextCommand(const QString& text, int frame, CanvasSnapshot before) {
  m_undo.push(new CanvasEditCommand(m_session, text, CanvasEditKind::Other, frame, std::move(before),
                                    CanvasSnapshot::of(m_session), [this](int changed) {
                                      setModified(true);
                                      emit frameChanged(changed);
                                      emit selectionChanged(m_session.selectedFrame);
                                      renewPool();
                                    }));
}

bool EditorFacade::runTextStep(const TextStep& step) {
  if (!mayChange() || !IsTextItem(m_session, step.frame)) return false;
  const int frame = step.frame;
  // A cancel never goes to the worker; it is finished here at once.
  if (step.kind == TextStep::Cancel) return finishTextCancel(frame);
  beginTextEdit(frame);
  const wordart::TextItemSettings settings = step.settings;
  // Filled on the worker, read here after it.
  auto failure = std::make_shared<wordart::RenderedTextItem>();
  if (step.kind == TextStep::Preview) {
    const double scale = step.scale;
    return perform(
        QString::fromUtf8(kPreviewTextOperation),
        [frame, settings, scale, failure](AlbumSession& s) {
          return PreviewTextItem(s, frame, settings, scale, failure.get());
        },
        [this, frame, failure](bool ok) {
          if (ok) {
            emit frameChanged(frame);
          } else if (m_textEdit && !m_textEdit->failureShown) {
            m_textEdit->failureShown = true;
            ShowTextFailure(*failure);
          }
        });
  }
  // The snapshot is copied out now because m_textEdit may change before finish runs. The shared
  // pointer keeps it alive until then.
  const std::shared_ptr<CanvasSnapshot> before = m_textEdit->before;
  const QString text = QString::fromUtf8(kCommitTextOperation);
  return perform(
      text,
      [frame, settings, failure](AlbumSession& s) {
        return withGuides(s, CommitTextItem(s, frame, settings, failure.get()));
      },
      [this, text, frame, settings, before, failure](bool ok) {
        if (!ok) {
          ShowTextFailure(*failure);
          return;
        }
        pushTextCommand(text, frame, *before);
        m_textEdit.reset();
        // The font of the last committed item is remembered.
        m_lastTextFont = wordart::TextItemFont{settings.fontFamily, settings.fontSize};
        setModified(true);
        emit frameChanged(frame);
      });
}

bool EditorFacade::finishTextCancel(int frame) {
  // Restoring a snapshot is quick: it is done here, on the calling thread.
  if (m_textEdit && m_textEdit->frame == frame) m_textEdit->before->restoreInto(m_session);
  m_textEdit.reset();
  emit frameChanged(frame);
  if (IsEmptyTextItem(m_session, frame)) {
    // An empty item is taken as just added when it is the last frame and the top undo step has the
    // text that addTextItem gives. Undoing that step removes the item without adding a step.
    const bool justAdded = m_undo.canUndo() && m_undo.undoText() == QStringLiteral("添加文字") &&
                           frame == FrameCount(m_session.canvas);
    if (justAdded) {
      m_undo.undo();
    } else {
      // An empty item opened later: its removal is a step of its own.
      CanvasSnapshot before = CanvasSnapshot::of(m_session);
      RemoveTextItem(m_session, frame);
      pushTextCommand(QStringLiteral("删除文字"), 0, std::move(before));
      setModified(true);
      emit frameChanged(0);
      emit selectionChanged(0);
    }
  }
  emit operationFinished(QString::fromUtf8(kCancelTextOperation), true);
  return true;
}

// The photo editor's result.
bool EditorFacade::replaceFramePhoto(int frame, const QImage& edited) {
  // A null image is refused before any work or snapshot.
  if (edited.isNull()) return false;
  return editCanvas(
      QString::fromUtf8(kReplacePhotoOperation), CanvasEditKind::Other, frame,
      [frame, edited](AlbumSession& s) {
        QString problem;
        if (ReplaceFramePhoto(s, frame, edited, &problem)) return true;
        // Told on this thread's prompter: in background, after the work.
        platform::prompter().info(problem, QString::fromUtf8(kEditedPhotoErrorTitle));
        return false;
      },
      [this] { renewPool(); });
}

}  // namespace vtl::editor
