/*
 * Implements the check subcommand. It opens the album and runs CheckAlbum on its session. A passed
 * check gives exit 0 with nothing on stdout; otherwise the header and one tab-separated row per
 * failing spread are printed and the exit code is 1.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "editor/album_check.h"

namespace vtl::cli {

// `vtl check ALBUM.alb`
CliCommand makeCheckCommand() {
  CliCommand c;
  c.name = QStringLiteral("check");
  c.summary = QStringLiteral("check an album for empty frames, blank pages, missing photos");
  c.usage = QStringLiteral(
      "usage: vtl check ALBUM.alb\n\n"
      "Runs the album check. When every spread is OK, exits 0 with nothing on stdout.\n"
      "Otherwise prints the check window's header and one line per spread with a problem\n"
      "(spread index, caption, check text, tab-separated) and exits 1. Every page file is\n"
      "read as opening its spread would; one that cannot be read is listed with the check\n"
      "text \"页面文件已损坏\". The album is not changed.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      return UsageError(QStringLiteral("check"), QStringLiteral("ALBUM.alb"), ctx);
    }
    JobAlbum album;
    editor::AlbumSession& s = album.s;
    if (const int code = OpenAlbumForCommand(QStringLiteral("check"), args[0], album, ctx)) {
      return code;
    }
    const editor::AlbumCheck check = editor::CheckAlbum(s);
    if (check.passed) {
      // The all-clear goes to stderr so that stdout stays empty, as the usage text promises.
      ctx.err << "vtl check: every spread is OK" << Qt::endl;
      return 0;
    }
    ctx.out << editor::AlbumCheckHeader() << "\n";
    for (const editor::AlbumCheckRow& row : check.rows) {
      ctx.out << row.spread << "\t" << row.caption << "\t" << row.text << "\n";
    }
    // Exit 1 here means the album has problems, and the rows above say which spreads have them.
    return 1;
  };
  return c;
}

}  // namespace vtl::cli
