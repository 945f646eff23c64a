/*
 * Implements the ealbum subcommand. The argument loop collects any number of --music values and
 * exactly one positional album path. The album is then opened and its inputs are checked by
 * EAlbumInputProblem before any job starts. MAKEEALBUM runs with the songs in the runner's
 * request. On Done, the e-album folder is printed and the job's output file is shown in the file
 * manager.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "jobs/ealbum_export.h"
#include "jobs/job_commands.h"
#include "platform/file_manager.h"

#include <QFileInfo>

namespace vtl::cli {

// `vtl ealbum ALBUM.alb [--music FILE]...`
CliCommand makeEAlbumCommand() {
  CliCommand c;
  c.name = QStringLiteral("ealbum");
  c.summary = QStringLiteral("make the album's e-album: a folder that plays the book");
  c.usage = QStringLiteral(
      "usage: vtl ealbum ALBUM.alb [--music FILE]...\n\n"
      "Makes the e-album of the album (job MAKEEALBUM) in the folder eAlbum beside the album\n"
      "file and prints that folder: the pages with their page-flip data (Photo/), the player\n"
      "program under the album's name (copied the first time only), index.html and player/ so\n"
      "that a browser plays the book too, and with --music the songs, in the order given, as\n"
      "mp3/1.mp3, mp3/2.mp3, ... with their playlist mp3/mp3player.xml (without --music an\n"
      "earlier playlist stays). The folder is then shown in the file manager, where the\n"
      "desktop has one. Nothing is written when the album, a player file or a music file is\n"
      "missing or the folder cannot be written; the pages of an earlier e-album are replaced\n"
      "only once the new ones are whole. Ctrl-C cancels (exit code 130).");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString albumPath;
    QStringList music;
    for (qsizetype i = 0; i < args.size(); ++i) {
      bool missingValue = false;
      if (const auto option = TakeValueOption(args, i, {QStringLiteral("--music")}, &missingValue)) {
        // Relative song paths are resolved against the current directory now, in the order they
        // were given.
        music << QFileInfo(option->value).absoluteFilePath();
      } else if (!missingValue && albumPath.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
        albumPath = args[i];
      } else {
        // An option without its value, a second album path or any other dash argument clears the
        // path, which becomes the usage error below.
        albumPath.clear();
        break;
      }
    }
    if (albumPath.isEmpty()) {
      ctx.err << "vtl ealbum: expected ALBUM.alb [--music FILE]... (see vtl ealbum --help)"
              << Qt::endl;
      return kUsageExitCode;
    }
    JobAlbum album;
    if (const int code = OpenAlbumForCommand(QStringLiteral("ealbum"), albumPath, album.s,
                                             nullptr, ctx)) {
      return code;
    }
    // This is checked before the job so that a missing player or music file stops the command with
    // nothing written.
    if (const QString problem = jobs::EAlbumInputProblem(album.s, music); !problem.isEmpty()) {
      ctx.err << "vtl ealbum: " << problem << Qt::endl;
      return kFailedExitCode;
    }
    // The job takes the songs from the runner's request; an empty list is passed on as it is.
    album.runner.request.musicFiles = music;
    const jobs::JobResult result = RunJobOnTerminal(album.runner, jobs::kMakeEAlbum, ctx);
    if (result.outcome == jobs::JobOutcome::Done) {
      ctx.out << jobs::EAlbumFolder(album.s.albumFolder) << Qt::endl;
      // The windows offer a button for it; here the folder is shown at once.
      platform::ShowInFileManager(result.output.file);
    }
    return ExitCodeOf(result);
  };
  return c;
}

}  // namespace vtl::cli
