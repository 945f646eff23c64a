#include "jobs/job_runner.h"

#include "editor/album_open.h"
#include "editor/album_save.h"
#include "jobs/job_commands.h"
#include "jobs/photo_folder_import.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/stored_path.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace vtl::jobs {

namespace {

// What the workers of one job see: the sink's reports and the runner's
// signals, and Cancel from either the runner's flag or the sink.
class JobProgress : public platform::Progress {
 public:
  JobProgress(JobRunner& runner, std::atomic<bool>& cancel, platform::Progress* sink)
      : m_runner(runner), m_cancel(cancel), m_sink(sink) {}
  void setPercent(int percent) override {
    if (m_sink) m_sink->setPercent(percent);
    emit m_runner.progressChanged(percent);
  }
  void setCaption(const QString& text) override {
    if (m_sink) m_sink->setCaption(text);
    emit m_runner.captionChanged(text);
  }
  bool cancelRequested() const override {
    if (m_sink && m_sink->cancelRequested()) m_cancel.store(true);
    return m_cancel.load();
  }

 private:
  JobRunner& m_runner;
  std::atomic<bool>& m_cancel;
  platform::Progress* m_sink;
};

// The prompter of a job's own thread: nothing is shown off the user-interface
// thread; what the workers tell or ask is kept for the result.
class KeptMessages : public platform::Prompter {
 public:
  void info(const QString& text, const QString& title) override { messages.push_back({text, title}); }
  bool question(const QString& text, const QString& title, bool defaultYes) override {
    messages.push_back({text, title});
    return defaultYes;
  }
  QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }

  std::vector<platform::Notice> messages;
};

// The pool lists and the page strip, emptied before an album job.
void clearAlbumViews(editor::AlbumSession& s) {
  s.pool = editor::PhotoPool();
  s.strip.clear();
}

// The job's own thread: one at a time, apart from the pool pixel work uses.
QThreadPool& jobThread() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);
    return p;
  }();
  return *pool;
}

}  // namespace

QStringList AlbumTemplateFiles(const album::AlbumRecord& record) {
  const QString folder = platform::appPath(QString::fromUtf8(platform::kTemplateFolder));
  const auto fileOf = [&folder](const QString& id) {
    if (id.isEmpty() || !platform::isPlainFileName(id)) return QString();
    return platform::resolveInFolder(folder, id + QStringLiteral(".tpt"));
  };
  QStringList files;
  const int count = std::min<int>(record.PageCount, static_cast<int>(record.Pages.size()));
  for (int i = 0; i < count; ++i) {
    files << fileOf(record.Pages[i].TemplateLeft) << fileOf(record.Pages[i].TemplateRight);
  }
  return files;
}

JobRunner::JobRunner(editor::AlbumSession& session, JobWorkers workers, QObject* parent)
    : QObject(parent), m_session(session), m_workers(std::move(workers)) {
  qRegisterMetaType<JobResult>();
}

void JobRunner::setBusy(bool busy) {
  if (m_busy.exchange(busy) != busy) emit busyChanged(busy);
}

QString JobRunner::title() const {
  const JobCommand* c = FindJobCommand(CurrentJobCommand);
  return c ? c->title : QString();
}

QFuture<JobResult> JobRunner::Start(platform::Progress* sink) {
  CancelRequested.store(false);
  setBusy(true);
  return QtConcurrent::run(&jobThread(), [this, sink] {
    KeptMessages kept;
    JobResult result;
    {
      const platform::ScopedThreadPrompter own(&kept);
      result = execute(sink);
    }
    result.messages = std::move(kept.messages);
    setBusy(false);
    emit finished(result);
    return result;
  });
}

JobResult JobRunner::Run(platform::Progress* sink) {
  setBusy(true);
  const JobResult result = execute(sink);
  setBusy(false);
  emit finished(result);
  return result;
}

JobResult JobRunner::execute(platform::Progress* sink) {
  CancelRequested.store(false);
  const JobCommand* command = FindJobCommand(CurrentJobCommand);
  if (!command) return {};
  JobProgress progress(*this, CancelRequested, sink);
  editor::AlbumSession& s = m_session;
  const JobWorkers& w = m_workers;
  const QString name = command->name;
  const auto caption = [&](const char* text) { progress.setCaption(QString::fromUtf8(text)); };
  const auto cancelled = [&] { return progress.cancelRequested(); };
  const auto ended = [&](bool ok, bool written) {
    JobResult r;
    r.albumWritten = written;
    r.outcome = !ok ? JobOutcome::Failed : cancelled() ? JobOutcome::Cancelled : JobOutcome::Done;
    return r;
  };
  const int selected = w.selectedPhotoCount ? w.selectedPhotoCount() : 0;
  const auto copyPhotos = [&] {
    if (selected <= 0 || !w.copySelectedPhotos) return;
    caption(kCopyingCaption);
    w.copySelectedPhotos(s, progress);
  };
  const auto writeAlbumFile = [&] { return editor::SaveAlbumFile(s, s.albumFilePath()); };

  progress.setCaption(command->captions.value(0));

  if (name == QLatin1String(kOpenPhoto) || name == QLatin1String(kAddPhoto)) {
    if (w.loadSelectedPhotos) w.loadSelectedPhotos(request.photoSource, progress);
    return ended(true, false);
  }
  if (name == QLatin1String(kOpenFolder)) {
    if (w.importFolderToPool) w.importFolderToPool(s, request.photoSource, true, progress);
    return ended(true, false);
  }
  if (name == QLatin1String(kOpenAlbum)) {
    clearAlbumViews(s);
    caption(kOpeningCaption);
    if (!editor::ReadAlbum(s, request.albumFile, &progress)) return ended(false, false);
    caption(kImportingCaption);
    if (w.importFolderToPool) {
      w.importFolderToPool(s, s.imageFolder(), true, progress);
      // The pool lists the album's photos: a cancel stops their thumbnails,
      // never the list, so the editor shows every photo the album holds.
      if (cancelled()) ListFolderRestInPool(s, s.imageFolder());
    }
    if (w.refreshPhotoPool) w.refreshPhotoPool(s);
    return ended(true, false);
  }
  if (name == QLatin1String(kCreateAlbum) || name == QLatin1String(kCreateAlbumAuto)) {
    const bool fill = name == QLatin1String(kCreateAlbumAuto);
    clearAlbumViews(s);
    if (fill) copyPhotos();
    caption(kCreatingCaption);
    const bool built = editor::BuildAlbumSpreads(
        s, s.albumFolder, AlbumTemplateFiles(s.record), true,
        fill ? w.fillEmptyFrames : editor::FillPhotos(), &progress);
    if (!fill && !cancelled()) copyPhotos();
    // Whatever the build reached is kept: the album file always follows it.
    const bool written = writeAlbumFile();
    return ended(built && written, written);
  }
  if (name == QLatin1String(kCopyPicture)) {
    copyPhotos();
    return ended(true, false);
  }
  if (name == QLatin1String(kAutoFill)) {
    const bool filled = !w.autoFillSpreads || w.autoFillSpreads(s, progress);
    const bool written = writeAlbumFile();
    return ended(filled && written, written);
  }
  // The output jobs need their parts; without them nothing runs.
  // An output that was made says where it is; a cancelled one nothing.
  const auto made = [&](bool ok, const OutputPlace& place) {
    JobResult r = ended(ok, false);
    if (r.outcome == JobOutcome::Done) r.output = place;
    return r;
  };
  OutputPlace place;
  if (name == QLatin1String(kMakeScreensaver)) {
    if (!w.makeScreensaver) return {};
    return made(w.makeScreensaver(s, request.installScreensaver, progress, place), place);
  }
  if (name == QLatin1String(kMakeEAlbum)) {
    if (!w.makeEAlbum) return {};
    return made(w.makeEAlbum(s, request.musicFiles, progress, place), place);
  }
  if (name == QLatin1String(kExportPdf)) {
    if (!w.exportPdf) return {};
    return made(w.exportPdf(s, request.pdfFile, progress, place), place);
  }
  if (name == QLatin1String(kUploadAlbum)) {
    if (!w.uploadAlbum) return {};
    const UploadFileOutcome upload = w.uploadAlbum(s, progress);
    JobResult r = ended(upload.ok || upload.cancelled, false);
    r.upload = upload;
    return r;
  }
  // OPENFOLDER2, SAVETEMPLATE, ROTATEPHOTO: the window only opens and closes.
  return ended(true, false);
}

}  // namespace vtl::jobs
