/*
 * Implements `vtl open`. It opens one album through OpenAlbumForCommand, the same path the other
 * album commands take, and writes a tab-separated report to standard output: a name, folder,
 * spreads and photos line, then one line per pool photo. Nothing is written back to the album.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "editor/photo_pool.h"
#include "platform/control_characters.h"
#include "platform/path_text.h"

namespace vtl::cli {

// `vtl open ALBUM.alb`
CliCommand makeOpenCommand() {
  CliCommand c;
  c.name = QStringLiteral("open");
  c.summary = QStringLiteral("open an album as the program does and show it");
  c.usage = QStringLiteral(
      "usage: vtl open ALBUM.alb\n\n"
      "Opens the album (job OPENALBUM: the album, then its image folder into the photo\n"
      "pool) and prints its name, folder, spreads and the pool: one line per photo, with\n"
      "\"used\" or \"unused\", its caption and its file name, tab-separated. The album is\n"
      "not changed.\n"
      "Names are printed escaped, so that each stays on its line and in its field: a\n"
      "backslash as \\\\, a newline as \\n, a tab as \\t, any other control character\n"
      "(below U+0020, and U+007F) as \\xHH.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      return UsageError(QStringLiteral("open"), QStringLiteral("ALBUM.alb"), ctx);
    }
    JobAlbum album;
    editor::AlbumSession& s = album.s;
    // A non-zero code means the open failed and its message was already written; that code becomes
    // the exit code unchanged.
    if (const int code = OpenAlbumForCommand(QStringLiteral("open"), args[0], album, ctx)) {
      return code;
    }
    const auto escaped = platform::EscapeControlCharacters;
    ctx.out << "name\t" << escaped(s.record.Name) << "\n"
            << "folder\t" << escaped(s.albumFolder) << "\n"
            << "spreads\t" << s.record.PageCount << "\n"
            << "photos\t" << editor::PanelCounterText(s.pool) << "\n";
    // Lines follow the pool's store order. The file name has its folder stripped and is escaped
    // like the caption, so a tab in either cannot split a field.
    for (const editor::PoolPhoto& photo : s.pool.store) {
      ctx.out << (photo.used ? "used" : "unused") << "\t" << escaped(photo.caption) << "\t"
              << escaped(platform::FileNameOfPath(photo.path)) << "\n";
    }
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
