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
//   saving keeps it;
// - questions and refusals of the rules are put to the user here, through
//   the prompter, on the calling (user-interface) thread;
// - while a job has the session (setBusy), every change is refused and views
//   must not read the session until busy ends; then the views are renewed.
//   A job that left the spread on the canvas as it was (a preview, an
//   export) keeps the history; a whole-album fill becomes one undo step that
//   puts back every spread it wrote; any other change starts a new history.
// Views read the session through session() and the item models.
//
// Work modes. Inline (vtl, tests): an operation returns when it is done and
// its signals have been emitted. InBackground (the windows): the operations
// that read, decode, compose or write run on the editor's own worker thread
// while the user-interface thread goes on; the call returns at once (true:
// started), the facade is busy until the work ends, and then, on the calling
// thread, the same signals follow and operationFinished(name, ok) ends it.
// What the rules tell the user while they work is collected and shown after,
// on the calling thread. Questions are asked before the work starts. A drag
// step or a zoom step that comes while work runs is kept and done after it
// (drag steps add up), so a held button or a fast mouse loses nothing.
#include "editor/album_check.h"
#include "editor/album_session.h"
#include "editor/commands/album_fill_command.h"
#include "editor/commands/canvas_edit_command.h"
#include "platform/progress.h"
#include "wordart/text_item.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUndoStack>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vtl::editor {

// The name operationFinished gives a save.
inline constexpr char kSaveOperation[] = "保存";
// The name operationFinished gives the album check.
inline constexpr char kCheckAlbumOperation[] = "检查相册";
// The undo text of a whole-album fill.
inline constexpr char kFillAlbumOperation[] = "自动填充整本相册";
// The name operationFinished gives an edited photo put into its frame.
inline constexpr char kReplacePhotoOperation[] = "编辑照片";

// Text items: the names operationFinished gives a preview and a cancel; a
// commit is the undo step kCommitTextOperation.
inline constexpr char kPreviewTextOperation[] = "预览文字";
inline constexpr char kCommitTextOperation[] = "编辑文字";
inline constexpr char kCancelTextOperation[] = "取消编辑文字";

class EditorFacade : public QObject {
  Q_OBJECT

 public:
  enum class WorkMode { Inline, InBackground };

  explicit EditorFacade(AlbumSession& session, QObject* parent = nullptr);
  // Waits for the work under way; its announcements are dropped.
  ~EditorFacade() override;

  void setWorkMode(WorkMode mode) { m_mode = mode; }
  WorkMode workMode() const { return m_mode; }

  const AlbumSession& session() const { return m_session; }
  QUndoStack* undoStack() { return &m_undo; }
  // The canvas holds edits its page file does not have yet.
  bool isModified() const { return m_modified; }
  // A job has the session, or the facade's own work is under way.
  bool isBusy() const { return m_busy || m_working; }

  // The album. Its file is written where it was opened from (a session
  // opened elsewhere: where its folder and name put it, unless told).
  bool openAlbum(const QString& path);
  void setAlbumFile(const QString& path) { m_albumFile = path; }
  // The open spread to its page file, then the album file.
  bool save();

  // Spreads.
  bool selectSpread(int index);
  bool addSpread();
  // Up to `count` spreads after the open one (the add-pages dialog), never
  // beyond MaxPage; the "Addpage" refusals apply. Blank, or with
  // `withTemplates` laid out with the album's own templates in turn.
  bool addSpreads(int count, bool withTemplates = false);
  bool deleteSpread(int k);
  bool moveSpread(int from, int to);

  // The spread on the canvas; each is undoable but the two selections.
  bool selectFrame(int frame);
  // The page the user works on (0 left, 1 right): outlined on the canvas,
  // and the side that clearing a page acts on.
  bool selectSide(int side);
  // A drag or a held zoom button ended (mouse or key released): its steps,
  // including those still kept or under way, stay one undo step, and the
  // next drag starts another.
  void endGesture();
  bool dropTemplate(const QString& templatePath, int side);
  bool dropPhoto(int frame, const QString& photoFile);
  // These three return the frame placed, the text item added or the frames
  // filled (0: nothing); in background, -1 when started.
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

  // The tool panel's options, read when photos are placed. Hiding the used
  // photos renews the pool's list at once. Refused (false) while busy.
  bool setOptions(const EditorOptions& options);
  // The album check (album_check.h): the open spread's list and check text
  // from its canvas, every other page read; albumChecked follows, and
  // spreadChanged for each spread whose check text changed. `progress` (may
  // be null) is told on the worker; its cancel ends the check early.
  bool checkAlbum(std::shared_ptr<platform::Progress> progress = {});
  // The photo pool. Photos taken out are not undone (their files go).
  // The unused ones among `paths` leave the pool ("SubPhoto").
  bool deleteUnusedPhotos(const QStringList& paths);
  // Asks, then every unused photo leaves the pool ("ClearPhoto").
  bool clearUnusedPhotos();
  // The option "隐藏已经使用的照片": the visible list follows at once.
  bool setHideUsedPhotos(bool hide);

  // --- Text items (text_item_edit.h): the text editor's calls ---
  // The item rendered at the view's scale (screen pixels per canvas pixel)
  // replaces its content layer at its size on the page; no undo step, the
  // record unchanged. Asked while work runs, it waits, and a newer preview
  // takes its place: only the newest settings are rendered.
  bool previewTextItem(int frame, const wordart::TextItemSettings& settings, double viewScale);
  // The item rendered at page resolution, its record written: one undo step
  // from the item as it was before its first preview. An empty text empties
  // the content layer. Remembers the family and size for the next item.
  bool commitTextItem(int frame, const wordart::TextItemSettings& settings);
  // The item as it was before its first preview; a new empty item goes (the
  // step that added it is undone when it is the last one).
  bool cancelTextItem(int frame);
  // Family and size of the text item committed last in this run; nothing
  // before the first commit.
  std::optional<wordart::TextItemFont> lastTextFont() const { return m_lastTextFont; }

  // The photo editor's result: `edited` is saved as a new photo file beside
  // the frame's photo (which stays as it was) and shown in photo frame
  // `frame`, one undoable step (edited_photo.h). The encode and the write run
  // on the worker. A save that fails is told to the user; the frame keeps its
  // photo and the operation finishes not ok.
  bool replaceFramePhoto(int frame, const QImage& edited);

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
  void sideSelected(int side);
  void poolChanged();
  void optionsChanged(const EditorOptions& options);
  void albumChecked(const AlbumCheck& check);
  void modifiedChanged(bool modified);
  void busyChanged(bool busy);
  // An operation ended (every operation but selectFrame); `operation` is its
  // undo text or its name ("打开相册", "保存", "选择页面", ...).
  void operationFinished(const QString& operation, bool ok);

 private:
  // Runs `edit` on the session; when it changed the canvas (returns true),
  // pushes the undo command and announces the frame.
  // `then` runs after the push, on the calling thread.
  bool editCanvas(const QString& text, CanvasEditKind kind, int frame,
                  std::function<bool(AlbumSession&)> edit, std::function<void()> then = {});
  // Runs `work` on the session inline or on the worker, then `finish(ok)`
  // on the calling thread (see the work modes above). True when done (inline)
  // or started (in background).
  bool perform(const QString& name, std::function<bool(AlbumSession&)> work,
               std::function<void(bool ok)> finish);
  void setWorking(bool working);
  // A drag or zoom step that came while work ran: kept for after it.
  bool keepForLater(CanvasEditKind kind, int frame, int dx, int dy, double zoom, bool in);
  void runKeptStep();
  // Stops the top undo command from taking more steps.
  void closeTopCommand();
  // The spread on the canvas went to its page file: its strip item renewed.
  void spreadSaved();
  void setModified(bool modified);
  void newHistory();
  // The pool's used marks follow the canvas, and its views are told.
  void renewPool();
  bool mayChange() const;
  // An undoable edit whose page file is written right after it.
  bool saveAfter(const QString& text, bool (*edit)(AlbumSession&), bool poolFollows);
  bool saveAlbumFile(AlbumSession& s);
  // A job gives the session back: what it did decides the history.
  void takeBackFromJob();
  // The fill's undo command puts one side back, then writes its files.
  void applyFillSide(const std::shared_ptr<const FillJournal>& journal, const FillSide& side);

  // Text items: a step kept while work runs, and the edit under way.
  struct TextStep {
    enum Kind { Preview, Commit, Cancel } kind;
    int frame;
    wordart::TextItemSettings settings;
    double scale;
  };
  bool keepTextStep(const TextStep& step);
  bool runTextStep(const TextStep& step);
  void runKeptTextStep();
  void beginTextEdit(int frame);
  bool finishTextCancel(int frame);
  // The undo step of a text edit done: from `before` to the canvas now.
  void pushTextCommand(const QString& text, int frame, CanvasSnapshot before);

  AlbumSession& m_session;
  // The album as a job found it, to tell afterwards what the job changed.
  struct Held {
    QString albumFolder;
    QString albumName;
    FillSide album;  // the spread list, the strip and the canvas
  };
  std::optional<Held> m_held;
  QString m_albumFile;
  QUndoStack m_undo;
  bool m_modified = false;
  bool m_busy = false;
  bool m_working = false;
  WorkMode m_mode = WorkMode::Inline;
  struct KeptStep {
    CanvasEditKind kind;
    int frame;
    int dx, dy;
    double zoom;
    bool in;
  };
  std::deque<KeptStep> m_kept;
  // endGesture came while steps of it were kept or under way.
  bool m_gestureEnding = false;
  // Text items.
  struct TextEdit {
    int frame = 0;
    std::shared_ptr<CanvasSnapshot> before;  // the canvas before the first preview
    bool failureShown = false;               // a preview failure is told once per edit
  };
  std::optional<TextEdit> m_textEdit;
  std::optional<TextStep> m_keptText;
  std::optional<wordart::TextItemFont> m_lastTextFont;
  // One thread: operations run one after the other, in the order asked.
  QThreadPool m_worker;
};

}  // namespace vtl::editor
