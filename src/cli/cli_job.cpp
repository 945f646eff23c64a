/*
 * Shared by the album commands to run work with progress on stderr and to turn the outcome into an
 * exit code. A job runs by naming its command on the runner and then calling Run with the
 * progress. Photo arguments become absolute paths before loading, and loading borrows the
 * open-photo job's title for its display.
 */
#include "cli/cli_job.h"

#include "cli/terminal_progress.h"
#include "jobs/job_commands.h"
#include "jobs/photo_load.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace vtl::cli {

jobs::JobResult RunJobOnTerminal(jobs::JobRunner& runner, const char* command, CliContext& ctx) {
  runner.CurrentJobCommand = QString::fromUtf8(command);
  TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
  progress.begin(runner.title());
  const jobs::JobResult result = runner.Run(&progress);
  progress.finish(result.outcome == jobs::JobOutcome::Done);
  return result;
}

int ExitCodeOf(const jobs::JobResult& result) {
  switch (result.outcome) {
    case jobs::JobOutcome::Done: return 0;
    case jobs::JobOutcome::Cancelled: return kCancelledExitCode;
    // Any outcome other than Done or Cancelled, failures included, exits 1.
    default: return 1;
  }
}

QStringList PhotoFilesOf(const QStringList& args, QStringList& missing) {
  QStringList files;
  for (const QString& arg : args) {
    const QFileInfo info(arg);
    if (info.isFile()) {
      files << info.absoluteFilePath();
    } else if (info.isDir()) {
      const QDir dir(info.absoluteFilePath());
      // Only the folder's top level is listed, sorted by name; sub-folders are not entered.
      for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        files << dir.filePath(name);
      }
    } else {
      missing << arg;
    }
  }
  return files;
}

bool LoadPhotosOnTerminal(jobs::PhotoSelection& selection, const QStringList& photos,
                          CliContext& ctx) {
  // With nothing to load it succeeds at once and draws no progress.
  if (photos.isEmpty()) return true;
  TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
  const jobs::JobCommand* row = jobs::FindJobCommand(QString::fromUtf8(jobs::kOpenPhoto));
  progress.begin(row->title);
  // The third argument is true only when there is more than one photo.
  const jobs::PhotoLoadResult r =
      jobs::LoadSelectedPhotos(selection, photos, photos.size() > 1, progress);
  progress.finish(!r.cancelled);
  if (!r.message().isEmpty()) platform::prompter().info(r.message(), jobs::PhotoLoadResult::kMessageTitle);
  return !r.cancelled;
}

}  // namespace vtl::cli
