/*
 * Registers the upload-file command. It parses its arguments and opens the album, then writes the
 * upload file through WriteUploadFile under a terminal progress bar. Finally it prints the given
 * path, the spread count and an MD5 computed from the written file.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "jobs/job_commands.h"
#include "jobs/upload_file.h"

#include <QFileInfo>

#include <unistd.h>

namespace vtl::cli {

// `vtl upload-file ALBUM.alb --out FILE [--user U]`
CliCommand makeUploadFileCommand() {
  CliCommand c;
  c.name = QStringLiteral("upload-file");
  c.summary = QStringLiteral("the album's upload file (\"ALBM\") for the service host");
  c.usage = QStringLiteral(
      "usage: vtl upload-file ALBUM.alb --out FILE [--user U]\n\n"
      "Writes the file the job UPLOADALBUM writes before the uploader sends it: \"ALBM\",\n"
      "the upload information (UserID U, empty when not given), the cover, the sample\n"
      "picture, the spread count, two pictures per spread (the cover from behind and from\n"
      "the front; then each spread's left and right page) and each spread's print picture\n"
      "at the album's display scale. Prints FILE, the spread count and the file's MD5.\n"
      "FILE is removed first and written whole or not at all: a page file that cannot be\n"
      "read, a target that cannot be written or Ctrl-C (exit code 130) leaves no FILE.\n"
      "The album is not changed.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString album;
    QString out;
    QString user;
    // Scans each argument: --out and --user take values, and the first plain argument is the
    // album. Three cases clear album and stop, so the usage error below follows: a second plain
    // argument, a dash argument that is not one of the options, or an option without a value. For
    // example, "a.alb b.alb --out f" stops at b.alb.
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      bool missingValue = false;
      if (const auto option = TakeValueOption(
              args, i, {QStringLiteral("--out"), QStringLiteral("--user")}, &missingValue)) {
        (option->name == QLatin1String("--out") ? out : user) = option->value;
      } else if (!missingValue && album.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
        album = a;
      } else {
        album.clear();
        break;
      }
    }
    if (album.isEmpty() || out.isEmpty()) {
      return UsageError(QStringLiteral("upload-file"), QStringLiteral("ALBUM.alb --out FILE"), ctx);
    }
    editor::AlbumSession s;
    // Any open failure maps to kFailedExitCode.
    if (OpenAlbumForCommand(QStringLiteral("upload-file"), album, s, nullptr, ctx) != 0) {
      return kFailedExitCode;
    }
    // The file is written at the absolute path, while the message repeats FILE as typed.
    const QString path = QFileInfo(out).absoluteFilePath();
    jobs::UploadFileOutcome outcome;
    {
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      progress.setCaption(jobs::FindJobCommand(QString::fromUtf8(jobs::kUploadAlbum))->captions.value(0));
      // user stays empty when --user is not given, which the usage text describes as an empty
      // UserID.
      outcome = jobs::WriteUploadFile(s, path, user, progress);
      progress.finish(outcome.ok);
    }
    if (outcome.cancelled) return kCancelledExitCode;
    if (!outcome.ok) {
      ctx.err << "vtl upload-file: " << outcome.error << Qt::endl;
      return kFailedExitCode;
    }
    // The MD5 is computed from the file on disk after writing.
    ctx.out << out << "\t" << outcome.spreads << " spreads\t" << jobs::FileMd5Hex(path)
            << Qt::endl;
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
