/*
 * Builds the command-line "open" command: it checks for exactly one argument, opens the album
 * through a fresh session and job runner with the standard workers, then prints name, folder,
 * spread count and one tab-separated line per pool photo.
 */
#include "editor/photo_pool.h"
#include "jobs/job_workers.h"
#include "platform/path_text.h"
#include "shell/cli.h"
#include "shell/cli_job.h"

namespace vtl::shell {

// `vtl open ALBUM.alb`
CliCommand makeOpenCommand() {
  CliCommand c;
  c.name = QStringLiteral("open");
  c.summary = QStringLiteral("open an album as the program does and show it");
  c.usage = QStringLiteral(
      "usage: vtl open ALBUM.alb\n\n"
      "Opens the album (job OPENALBUM: the album, then its image folder into the photo\n"
      "pool) and prints its name, folder, spreads and the pool: one line per photo, with\n"
      "\"used\" or \"unused\", its caption and its file name. The album is not changed.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    // Any other argument count exits with code 2 and a hint on the error stream.
    if (args.size() != 1) {
      ctx.err << "vtl open: expected ALBUM.alb (see vtl open --help)" << Qt::endl;
      return 2;
    }
    editor::AlbumSession s;
    jobs::PhotoSelection selection;
    jobs::JobRunner runner(s, jobs::StandardJobWorkers(selection));
    // A nonzero code from the open job ends the command with that code; zero continues to the
    // listing.
    if (const int code = OpenAlbumJob(QStringLiteral("open"), args[0], runner, ctx)) return code;
    ctx.out << "name\t" << s.record.Name << "\n"
            << "folder\t" << s.albumFolder << "\n"
            << "spreads\t" << s.record.PageCount << "\n"
            << "photos\t" << s.pool.panelCounter << "\n";
    // Each photo prints its used flag, caption and just the file name from its path.
    for (const editor::PoolPhoto& photo : s.pool.store) {
      ctx.out << (photo.used ? "used" : "unused") << "\t" << photo.caption << "\t"
              << platform::FileNameOfPath(photo.path) << "\n";
    }
    return 0;
  };
  return c;
}

}  // namespace vtl::shell
