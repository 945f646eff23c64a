/*
 * Registers the spreads command, which opens the album and walks its Pages list once. It prints
 * one tab-separated line per spread or, with --json, collects the same fields into an array. That
 * array is printed at the end inside an object with the album path and name. Captions come from
 * SpreadCaption by index, not from the page entry.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "editor/album_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vtl::cli {

// `vtl spreads ALBUM.alb`: the spreads of an album as the page strip lists them.
CliCommand makeSpreadsCommand() {
  CliCommand c;
  c.name = QStringLiteral("spreads");
  c.summary = QStringLiteral("list the spreads of an album");
  c.usage = QStringLiteral(
      "usage: vtl spreads ALBUM.alb [--json]\n\n"
      "Opens the album and prints one line per spread, tab-separated: its index (0 is the\n"
      "cover), its caption (\"封底 | 封面\", \"扉页 | 2\", \"3 | 4\", ...), its page file and its\n"
      "check text (\"OK\", \"空白图框\", \",空白页面\", \"页面文件已损坏\" for a page file that\n"
      "cannot be read). The first spread's check text is renewed as the album opens.\n"
      "--json prints the album's name and the same list as one JSON object.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      return UsageError(QStringLiteral("spreads"), QStringLiteral("ALBUM.alb"), ctx);
    }
    editor::AlbumSession s;
    // Any failure to open ends with exit code 1, whatever code the opener returned.
    if (OpenAlbumForCommand(QStringLiteral("spreads"), args[0], s, nullptr, ctx) != 0) return 1;
    QJsonArray spreads;
    // In JSON mode nothing is printed inside the loop, so the output is one complete document.
    for (int i = 0; i < static_cast<int>(s.record.Pages.size()); ++i) {
      const album::SpreadEntry& entry = s.record.Pages[i];
      const QString caption = album::SpreadCaption(i);
      if (ctx.json) {
        spreads.append(QJsonObject{{QStringLiteral("index"), i},
                                   {QStringLiteral("caption"), caption},
                                   {QStringLiteral("pageFile"), entry.PageFile},
                                   {QStringLiteral("checkResult"), entry.CheckResult}});
      } else {
        ctx.out << i << '\t' << caption << '\t' << entry.PageFile << '\t' << entry.CheckResult
                << '\n';
      }
    }
    if (ctx.json) {
      // The album field holds the path as typed on the command line.
      const QJsonObject album{{QStringLiteral("album"), args[0]},
                              {QStringLiteral("name"), s.record.Name},
                              {QStringLiteral("spreads"), spreads}};
      ctx.out << QJsonDocument(album).toJson(QJsonDocument::Indented);
    }
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
