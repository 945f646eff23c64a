#pragma once
// The one way windows (and tests) change the open album. Underneath are the
// editor's rules, unchanged; on top the facade keeps the policies the rules
// leave to their callers and says what changed:
// - the spread left is saved before another is opened (SelectSpread), a page
//   cleared or swapped is saved at once, the album file lists a spread added
//   and stops listing a spread deleted before its page goes (the safe order
//   of spreads.h), and a move is written to the album file;
// - every edit of the spread on the canvas is an undo command; a drag or a
//   held zoom button merges into one; a change of spread starts a new
//   history (spread-level changes, guarded by questions, are not undone);
// - questions and refusals of the rules are put to the user here, through
//   the prompter, on the calling (user-interface) thread;
// - while a job has the session (setBusy), every change is refused and views
//   must not read the session until busy ends; then the views are renewed.
// Views read the session through session() and the item models.
#include "editor/album_session.h"
#include "editor/commands/canvas_edit_command.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace vtl::editor {

class EditorFacade : public QObject {
  Q_OBJECT

 public:
  explicit EditorFacade(AlbumSession& session, QObject* parent = nullptr);

  const AlbumSession& session() const { return m_session; }
  QUndoStack* undoStack() { return &m_undo; }
  // The canvas holds edits its page file does not have yet.
  bool isModified() const { return m_modified; }
  bool isBusy() const { return m_busy; }

  // The album.
  bool openAlbum(const QString& path);
  // The open spread to its page file, then the album file.
  bool save();

  // Spreads.
  bool selectSpread(int index);
  bool addSpread();
  bool deleteSpread(int k);
  bool moveSpread(int from, int to);

  // The spread on the canvas; each is undoable.
  bool selectFrame(int frame);
  bool dropTemplate(const QString& templatePath, int side);
  bool dropPhoto(int frame, const QString& photoFile);
  int dropPhotoOnFreeSpace(int side, QPoint canvasPoint, const QString& photoFile);
  bool dragSelectedFrame(int dx, int dy, double zoom);
  bool zoomPhoto(int frame, bool in);
  bool rotatePhoto(int frame, int degrees);
  bool emptyFrame(int frame);
  bool setColourOptimisation(int frame, bool on);
  bool setSkinOptimisation(int frame, bool on);
  int addTextItem();
  bool deleteTextItem();
  bool clearPageSide();
  bool swapPageSides();
  int fillEmptyFrames();

 public slots:
  // A job takes the session (true) or gives it back (false); the views are
  // renewed when it comes back.
  void setBusy(bool busy);

 signals:
  void albumOpened();
  void spreadOpened(int index);
  void spreadsInserted(int first, int count);
  void spreadsRemoved(int first, int count);
  void spreadMoved(int from, int to);
  // A spread's strip item changed: its preview or its check text.
  void spreadChanged(int index);
  // A frame of the spread on the canvas changed; 0 for the whole spread.
  void frameChanged(int frame);
  void selectionChanged(int frame);
  void poolChanged();
  void modifiedChanged(bool modified);
  void busyChanged(bool busy);

 private:
  // Runs `edit` on the session; when it changed the canvas (returns true),
  // pushes the undo command and announces the frame.
  bool editCanvas(const QString& text, CanvasEditKind kind, int frame,
                  const std::function<bool(AlbumSession&)>& edit);
  // The spread on the canvas went to its page file: its strip item renewed.
  void spreadSaved();
  void setModified(bool modified);
  void newHistory();
  // The pool's used marks follow the canvas, and its views are told.
  void renewPool();
  bool mayChange() const;
  bool saveAlbumFile(AlbumSession& s);

  AlbumSession& m_session;
  QUndoStack m_undo;
  bool m_modified = false;
  bool m_busy = false;
};

}  // namespace vtl::editor
