/*
 * Wires the preview window's request signals to job commands on the runner. Each job runs in the
 * job window over the preview, and the book is replayed afterwards.
 */
#include "jobs/ui/web/preview_jobs.h"

#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/web/pageflip_preview_window.h"

namespace vtl::jobs::ui {

void ConnectPreviewJobs(PageflipPreviewWindow& preview, JobRunner& runner) {
  auto run = [&preview, &runner](const char* command) {
    // The command and any request field are set just before the run, so each job gets the inputs
    // of its own click.
    runner.CurrentJobCommand = QString::fromLatin1(command);
    JobWindow::Run(runner, &preview);
    // replay does nothing if the last write gave no playable data or a write is running.
    preview.replay();
  };
  QObject::connect(&preview, &PageflipPreviewWindow::eAlbumRequested, &preview,
                   [&runner, run](const QStringList& music) {
                     runner.request.musicFiles = music;
                     run(kMakeEAlbum);
                   });
  QObject::connect(&preview, &PageflipPreviewWindow::screensaverRequested, &preview,
                   [run] { run(kMakeScreensaver); });
  QObject::connect(&preview, &PageflipPreviewWindow::pdfRequested, &preview,
                   [&runner, run](const QString& file) {
                     runner.request.pdfFile = file;
                     run(kExportPdf);
                   });
}

}  // namespace vtl::jobs::ui
