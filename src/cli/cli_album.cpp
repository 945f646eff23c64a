/*
 * Album helpers shared by the commands. They open an album either through the OPENALBUM job with
 * progress on the terminal or by a bare ReadAlbum, then report unlisted page files, check spread
 * numbers, save the album and label spreads. Messages go to err, prefixed with vtl and the command
 * name, and the caller turns the returned code or empty value into its exit.
 */
#include "cli/cli_album.h"

#include "album/album_file.h"
#include "cli/cli_job.h"
#include "editor/album_open.h"
#include "editor/album_tidy.h"
#include "jobs/job_commands.h"
#include "platform/control_characters.h"
#include "shell/album_workflow_open.h"
#include "shell/album_workflow_save.h"

#include <QFileInfo>

namespace vtl::cli {

int OpenAlbumForCommand(const QString& command, const QString& path, editor::AlbumSession& s,
                        jobs::JobRunner* runner, CliContext& ctx) {
  bool opened = false;
  if (runner) {
    // A missing file is caught before the job runs, so the user sees the open dialog's own
    // message.
    if (!QFileInfo(path).isFile()) {
      // The dialog's message, through the prompter (one line on stderr).
      shell::OpenAlbumFile(*runner, path, nullptr);
      return kFailedExitCode;
    }
    runner->request.albumFile = path;
    const jobs::JobResult result = RunJobOnTerminal(*runner, jobs::kOpenAlbum, ctx);
    if (result.outcome == jobs::JobOutcome::Cancelled) {
      ctx.err << "vtl " << command << ": cancelled while the album was opened" << Qt::endl;
      return kCancelledExitCode;
    }
    // Only Failed counts as not opened; Cancelled has already returned above.
    opened = result.outcome != jobs::JobOutcome::Failed;
  } else {
    opened = editor::ReadAlbum(s, path, nullptr);
  }
  if (!opened) {
    ctx.err << "vtl " << command << ": " << path << ": "
            << (album::IsAlbumFile(path) ? "its album document cannot be read"
                                         : "not an album file")
            << Qt::endl;
    return kFailedExitCode;
  }
  // Runs only after a successful open, so orphans are named even when the command then succeeds.
  ReportOrphanPageFiles(command, s, ctx);
  return 0;
}

void ReportOrphanPageFiles(const QString& command, const editor::AlbumSession& s, CliContext& ctx) {
  const QStringList orphans = editor::OrphanPageFiles(s);
  if (orphans.isEmpty()) return;
  ctx.err << "vtl " << command << ": page files that no spread lists (kept): "
          << platform::EscapeControlCharacters(orphans.join(QStringLiteral(", "))) << Qt::endl;
}

std::optional<int> ParseIndex(const QString& command, const QString& what, const QString& text,
                              int last, CliContext& ctx) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // Accepts 0 to last inclusive. When last is negative nothing can pass, and the message says the
  // album has no spreads instead of naming an empty range.
  if (ok && value >= 0 && value <= last) return value;
  if (last < 0) {
    ctx.err << "vtl " << command << ": " << what << " " << text << ": the album has no spreads"
            << Qt::endl;
  } else {
    ctx.err << "vtl " << command << ": " << what << " must be a number from 0 to " << last
            << ", not " << text << Qt::endl;
  }
  return std::nullopt;
}

bool SaveOpenAlbum(const QString& command, editor::AlbumSession& s, const QString& path,
                   CliContext& ctx) {
  // Any result other than Saved gives false. NoPageFile is the one case named here, with the
  // current spread's number.
  const shell::AlbumSaveResult saved = shell::SaveAlbumTo(s, path, shell::PageSaveFailure::Stop);
  if (saved == shell::AlbumSaveResult::NoPageFile) {
    ctx.err << "vtl " << command << ": spread " << s.currentSpread
            << " has no page file inside the album folder" << Qt::endl;
  }
  return saved == shell::AlbumSaveResult::Saved;
}

QString SpreadLabel(const editor::AlbumSession& s, int index) {
  // An index outside the strip gets an empty caption, for example "7 ()".
  const QString caption =
      index >= 0 && index < static_cast<int>(s.strip.size()) ? album::SpreadCaption(index) : QString();
  return QString::number(index) + QStringLiteral(" (") + caption + QLatin1Char(')');
}

}  // namespace vtl::cli
