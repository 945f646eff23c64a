#pragma once
// The job runner: every long operation runs as a job named by a command
// (job_commands.h). A caller stores the name in CurrentJobCommand, fills the
// request and runs the job; the runner clears CancelRequested, reports the
// row's title and captions and the workers' progress to a sink (the progress
// window, the terminal, a test), runs the row's work and returns when the job
// has ended. The album's own sequences are the runner's: open (OPENALBUM),
// create (CREATEALBUM), create and fill (CREATEALBUMAUTO), copy photos
// (COPYPICTURE) and fill the whole album (AUTOFILL). A cancelled create or
// auto-fill ends its loop early and still writes the album file.
//
// Threads. The album session is touched by one thread at a time, and never by
// two: while a job runs, it belongs to the job, the runner says it is busy
// (isBusy(), busyChanged) and views must not read the session until finished
// arrives. Run() does the job on the calling thread (`vtl`, tests). Start()
// does it on the runner's own worker thread while the user-interface thread
// stays free: the progress window is modal, so nothing else reaches the
// session until the job has ended; it follows the job through the runner's
// signals (progressChanged, captionChanged, finished: emitted on the job's
// thread, so they reach a receiver on the user-interface thread queued) or
// reads a SharedJobProgress, and its Cancel button / Esc call Cancel(), which
// any thread (and a signal handler) may call. A job started with Start()
// never shows a message itself: what its workers tell comes back in the
// result's messages, for the receiver of finished to show. Pixel work inside
// a job (decoding, thumbnails, digests) fans out to the one pixel pool
// (canvas/pixel_pool.h); its results are applied to the session on the job's
// thread, in list order. Photos are decoded ahead into the photo cache
// (canvas::PhotoDecodeAhead) and placed by the job's thread from there.
#include "editor/album_session.h"
#include "editor/spreads.h"
#include "jobs/output_place.h"
#include "jobs/upload_file.h"
#include "platform/progress.h"

#include "platform/user_decision.h"

#include <QFuture>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace vtl::jobs {

// The work that other parts own, handed to the runner. A member left empty
// means that part is not there: a job that needs it does nothing for that
// step (for the output jobs the whole job ends as NotRun).
struct JobWorkers {
  // The photo selection list: how many photos it holds.
  std::function<int()> selectedPhotoCount;
  // LoadSelectedPhotos: a file-dialog result into the selection list.
  std::function<void(const QString& dialogResult, platform::Progress&)> loadSelectedPhotos;
  // CopySelectedPhotos: the selection into the album's image folder and pool.
  std::function<void(editor::AlbumSession&, platform::Progress&)> copySelectedPhotos;
  // ImportFolderToPool: the "*.jpg" files of a folder into the pool.
  std::function<void(editor::AlbumSession&, const QString& folder, bool emptyFirst,
                     platform::Progress&)>
      importFolderToPool;
  // RefreshPhotoPool.
  std::function<void(editor::AlbumSession&)> refreshPhotoPool;
  // FillEmptyFrames of the spread on the canvas, used while building.
  editor::FillPhotos fillEmptyFrames;
  // AutoFillSpreads over the open album: false when a spread could not be saved.
  std::function<bool(editor::AlbumSession&, platform::Progress&)> autoFillSpreads;
  // The output jobs: false when a step failed (and said so). A job that
  // Cancel ended early returns true: the runner reports it as Cancelled.
  // One that made its output says where in the OutputPlace it is given.
  // MakeScreensaver, the request's install flag passed on.
  std::function<bool(editor::AlbumSession&, bool install, platform::Progress&, OutputPlace&)>
      makeScreensaver;
  // MakeEAlbum with the request's music files.
  std::function<bool(editor::AlbumSession&, const QStringList& musicFiles, platform::Progress&,
                     OutputPlace&)>
      makeEAlbum;
  // WriteUploadFile into the album's upload file for the logged-in user; the
  // outcome comes back in the job's result (JobResult::upload).
  std::function<UploadFileOutcome(editor::AlbumSession&, platform::Progress&)> uploadAlbum;
  // ExportAlbumPdf into the request's file.
  std::function<bool(editor::AlbumSession&, const QString& pdfFile, platform::Progress&,
                     OutputPlace&)>
      exportPdf;
};

// What a caller hands the progress window besides the command.
struct JobRequest {
  QString albumFile;    // OPENALBUM: the album file to open
  QString photoSource;  // OPENPHOTO, ADDPHOTO: the dialog result; OPENFOLDER: the folder
  // MAKEEALBUM: the chosen music as full paths, in the order chosen
  // (MusicFilesOfDialogResult makes them from the file dialog's result).
  QStringList musicFiles;
  // MAKESCR: hand the screensaver to the desktop afterwards.
  bool installScreensaver = true;
  QString pdfFile;  // EXPORTPDF: the file to write
};

enum class JobOutcome {
  Done,
  Cancelled,  // ended early by Cancel; the remaining steps still ran
  Failed,     // a step could not be done (the step has told the user)
  NotRun,     // an unknown command, or a job whose worker is not there
};

struct JobResult {
  JobOutcome outcome = JobOutcome::NotRun;
  bool albumWritten = false;  // the album file was written at the end
  // Started with Start(): what the workers told or asked, in order, not shown
  // yet (a question took its default answer). Run() shows them as they come.
  std::vector<platform::Notice> messages;
  // UPLOADALBUM: the upload file's outcome. Failed carries the error text
  // for the message of a failed file (UploadFileFailureNotice); the job shows
  // nothing itself: what the user sees depends on the album check.
  UploadFileOutcome upload;
  // MAKEEALBUM, EXPORTPDF, MAKESCR done: where the output is, for the user to
  // be told (TellOutputPlace) once the progress window has gone.
  OutputPlace output;
};

class JobRunner : public QObject {
  Q_OBJECT

 public:
  JobRunner(editor::AlbumSession& session, JobWorkers workers, QObject* parent = nullptr);

  // The command of the next job.
  QString CurrentJobCommand;
  // The stop flag: cleared when a job starts, set by Cancel().
  std::atomic<bool> CancelRequested{false};
  JobRequest request;

  // The title of CurrentJobCommand's row ("" for an unknown command).
  QString title() const;

  // Runs CurrentJobCommand on the calling thread, reporting to `sink` (may be
  // null; its cancelRequested() counts as Cancel too).
  JobResult Run(platform::Progress* sink);

  // Runs the job on the runner's worker thread. `sink` is called from that
  // thread: give a SharedJobProgress. The session must not be touched until
  // the future has finished.
  QFuture<JobResult> Start(platform::Progress* sink);

  // The Cancel button. Safe from any thread and from a signal handler.
  void Cancel() noexcept { CancelRequested.store(true); }

  // A job is running: the session is the job's.
  bool isBusy() const { return m_busy.load(); }

  editor::AlbumSession& session() { return m_session; }
  const JobWorkers& workers() const { return m_workers; }

 signals:
  void busyChanged(bool busy);
  void progressChanged(int percent);
  void captionChanged(const QString& caption);
  void finished(const vtl::jobs::JobResult& result);

 private:
  JobResult execute(platform::Progress* sink);
  void setBusy(bool busy);

  editor::AlbumSession& m_session;
  JobWorkers m_workers;
  std::atomic<bool> m_busy{false};
};

// The template files of the record's spreads, two per spread: the left and
// right template of spread i at 2i and 2i + 1, each the application folder's
// "Data\template\" + identifier + ".tpt". An identifier that is empty or not
// a plain file name (it comes from a product file) gives "", which the
// builder skips.
QStringList AlbumTemplateFiles(const album::AlbumRecord& record);

}  // namespace vtl::jobs

Q_DECLARE_METATYPE(vtl::jobs::JobResult)
