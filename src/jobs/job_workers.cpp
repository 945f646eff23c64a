/*
 * Fills a JobWorkers with the standard work. Each lambda calls the matching job function, passes
 * its messages to the prompter, and where an output was made stores its OutputPlace. The selection
 * is captured by reference, so it must outlive the returned workers. Output workers return true on
 * a cancel, so the runner can tell a cancelled job from a failed one.
 */
#include "jobs/job_workers.h"

#include "editor/auto_fill.h"
#include "editor/photo_pool.h"
#include "jobs/ealbum_export.h"
#include "jobs/output_place.h"
#include "jobs/photo_copy.h"
#include "jobs/photo_folder_import.h"
#include "jobs/pdf_export.h"
#include "jobs/photo_load.h"
#include "jobs/screensaver_export.h"
#include "jobs/upload_file.h"
#include "online/login.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/user_decision.h"

namespace vtl::jobs {

namespace {

void tell(const QString& message, const QString& title) {
  // Empty messages are skipped, so a load or copy with nothing to report shows no box.
  if (!message.isEmpty()) platform::prompter().info(message, title);
}

}  // namespace

JobWorkers StandardJobWorkers(PhotoSelection& selection) {
  JobWorkers w;
  w.selectedPhotoCount = [&selection] { return selection.count(); };
  w.loadSelectedPhotos = [&selection](const QString& dialogResult, platform::Progress& progress) {
    const PhotoLoadResult r = LoadSelectedPhotos(selection, dialogResult, progress);
    tell(r.message(), PhotoLoadResult::kMessageTitle);
  };
  w.copySelectedPhotos = [&selection](editor::AlbumSession& s, platform::Progress& progress) {
    // A window lists photos before their thumbnails are made: the ones still
    // missing are made here, on the job's thread, so the pool gets every photo
    // with its picture.
    if (!MakeMissingThumbnails(selection, progress)) return;
    const PhotoCopyResult r = CopySelectedPhotos(selection, s, progress);
    tell(r.message(), PhotoCopyResult::kMessageTitle);
  };
  w.importFolderToPool = [](editor::AlbumSession& s, const QString& folder, bool emptyFirst,
                            platform::Progress& progress) {
    ImportFolderToPool(s, folder, emptyFirst, progress);
  };
  w.refreshPhotoPool = [](editor::AlbumSession& s) { editor::RefreshPhotoPool(s); };
  w.fillEmptyFrames = [](editor::AlbumSession& s) { editor::FillEmptyFrames(s); };
  w.autoFillSpreads = [](editor::AlbumSession& s, platform::Progress& progress) {
    return editor::AutoFillSpreads(s, &progress).ok;
  };
  w.makeEAlbum = [](editor::AlbumSession& s, const QStringList& musicFiles,
                    platform::Progress& progress, OutputPlace& place) {
    const OutputJobResult r = MakeEAlbum(s, musicFiles, progress);
    platform::tell(r.messages);
    if (r.ok) place = EAlbumPlace(r.program);
    // A cancelled e-album returns true so the runner reports Cancelled rather than Failed; place
    // is set only when the album was made.
    return r.ok || r.cancelled;
  };
  w.makeScreensaver = [](editor::AlbumSession& s, bool install, platform::Progress& progress,
                         OutputPlace& place) {
    OutputJobResult r = MakeScreensaver(s, platform::appFolder(), install, progress);
    // On failure every message is told, and returning r.cancelled makes a cancel count as
    // Cancelled while a real failure counts as Failed.
    if (!r.ok) {
      platform::tell(r.messages);
      return r.cancelled;
    }
    // What the installation says goes into the one message that tells where
    // the screensaver is; a problem it met stays a message of its own.
    QStringList said;
    std::vector<platform::Notice> problems;
    // Notes titled kNoticeTitle are joined into the place's text; for example, notes "A" and "B"
    // plus one error give the text "A\n\nB", and the error is told on its own.
    for (const platform::Notice& n : r.messages) {
      if (n.title == kNoticeTitle) said << n.text;
      else problems.push_back(n);
    }
    platform::tell(problems);
    place = ScreensaverPlace(r.program, said.join(QStringLiteral("\n\n")));
    return true;
  };
  w.exportPdf = [](editor::AlbumSession& s, const QString& pdfFile, platform::Progress& progress,
                   OutputPlace& place) {
    const PdfExportOutcome r = ExportAlbumPdf(s, pdfFile, progress);
    // A cancelled export leaves r.error untold and place unset.
    if (!r.ok && !r.cancelled) platform::tell(platform::Notice{r.error, kErrorTitle});
    if (r.ok) place = PdfPlace(pdfFile);
    return r.ok || r.cancelled;
  };
  w.uploadAlbum = [](editor::AlbumSession& s, platform::Progress& progress) {
    // The upload outcome is returned as it is; the runner decides from its ok and cancelled flags
    // whether the job failed.
    return WriteUploadFile(s, UploadFilePath(s), online::LoginUser(), progress);
  };
  return w;
}

}  // namespace vtl::jobs
