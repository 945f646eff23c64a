#include "cli/cli_job.h"

#include "album/album_file.h"
#include "cli/terminal_progress.h"
#include "editor/album_tidy.h"
#include "jobs/job_commands.h"
#include "jobs/photo_load.h"
#include "platform/control_characters.h"
#include "platform/prompter.h"
#include "shell/album_workflow_open.h"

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
      for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        files << dir.filePath(name);
      }
    } else {
      missing << arg;
    }
  }
  return files;
}

int OpenAlbumJob(const QString& command, const QString& path, jobs::JobRunner& runner,
                 CliContext& ctx) {
  if (!QFileInfo(path).isFile()) {
    // The dialog's message, through the prompter (one line on stderr).
    shell::OpenAlbumFile(runner, path, nullptr);
    return 1;
  }
  runner.request.albumFile = path;
  const jobs::JobResult result = RunJobOnTerminal(runner, jobs::kOpenAlbum, ctx);
  if (result.outcome == jobs::JobOutcome::Failed) {
    ctx.err << "vtl " << command << ": " << path << ": "
            << (album::IsAlbumFile(path) ? "its album document cannot be read" : "not an album file")
            << Qt::endl;
    return 1;
  }
  if (result.outcome == jobs::JobOutcome::Cancelled) {
    ctx.err << "vtl " << command << ": cancelled while the album was opened" << Qt::endl;
    return kCancelledExitCode;
  }
  ReportOrphanPageFiles(command, runner.session(), ctx);
  return 0;
}

void ReportOrphanPageFiles(const QString& command, const editor::AlbumSession& s, CliContext& ctx) {
  const QStringList orphans = editor::OrphanPageFiles(s);
  if (orphans.isEmpty()) return;
  ctx.err << "vtl " << command << ": page files that no spread lists (kept): "
          << platform::EscapeControlCharacters(orphans.join(QStringLiteral(", "))) << Qt::endl;
}

bool LoadPhotosOnTerminal(jobs::PhotoSelection& selection, const QStringList& photos,
                          CliContext& ctx) {
  if (photos.isEmpty()) return true;
  TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
  const jobs::JobCommand* row = jobs::FindJobCommand(QString::fromUtf8(jobs::kOpenPhoto));
  progress.begin(row->title);
  const jobs::PhotoLoadResult r =
      jobs::LoadSelectedPhotos(selection, photos, photos.size() > 1, progress);
  progress.finish(!r.cancelled);
  if (!r.message().isEmpty()) platform::prompter().info(r.message(), jobs::PhotoLoadResult::kMessageTitle);
  return !r.cancelled;
}

}  // namespace vtl::cli
