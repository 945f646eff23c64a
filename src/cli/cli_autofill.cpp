/*
 * Implements the autofill subcommand. It opens the single album argument into a JobAlbum, runs the
 * AUTOFILL job on that album's runner, then prints the pool's photo counter and turns the job
 * outcome into the exit code.
 */
#include "cli/cli.h"
#include "editor/photo_pool.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "jobs/job_commands.h"

namespace vtl::cli {

// `vtl autofill ALBUM.alb`
CliCommand makeAutofillCommand() {
  CliCommand c;
  c.name = QStringLiteral("autofill");
  c.summary = QStringLiteral("fill the empty frames of the whole album from its photos");
  c.usage = QStringLiteral(
      "usage: vtl autofill ALBUM.alb\n\n"
      "Opens the album and fills the empty photo frames of every spread that has not passed\n"
      "its check with the album's unused photos, in spread order (job AUTOFILL), then writes\n"
      "the album. Prints the photo counter afterwards. Ctrl-C cancels: the spreads filled so\n"
      "far and the album file are kept, and the exit code is 130.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      return UsageError(QStringLiteral("autofill"), QStringLiteral("ALBUM.alb"), ctx);
    }
    JobAlbum album;
    editor::AlbumSession& s = album.s;
    // A nonzero code means the album could not be opened, and that code is returned unchanged.
    if (const int code = OpenAlbumForCommand(QStringLiteral("autofill"), args[0], album, ctx)) {
      return code;
    }
    const jobs::JobResult result = RunJobOnTerminal(album.runner, jobs::kAutoFill, ctx);
    // This is printed whatever the outcome, so a cancelled run still shows how far the photos
    // went.
    ctx.out << editor::PanelCounterText(s.pool) << Qt::endl;
    return ExitCodeOf(result);
  };
  return c;
}

}  // namespace vtl::cli
