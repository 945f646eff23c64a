/*
 * Implements `vtl render`. The album path, --out and --size are read, the album is opened and the
 * output folder made, and jobs::ExportSpreads writes each spread while a callback prints one
 * stderr line per spread. The exit code is derived from the outcome counts in the result once all
 * spreads are done.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_options.h"
#include "jobs/spread_export.h"
#include "platform/progress.h"

#include <QDir>

namespace vtl::cli {

// `vtl render ALBUM.alb --out DIR [--size preview|print]`
CliCommand makeRenderCommand() {
  CliCommand c;
  c.name = QStringLiteral("render");
  c.summary = QStringLiteral("render every spread of an album as a JPEG");
  c.usage = QStringLiteral(
      "usage: vtl render ALBUM.alb --out DIR [--size preview|print]\n\n"
      "Writes every spread, the cover included, to DIR as spread-00.jpg, spread-01.jpg, ...\n"
      "preview (the default): the spread at canvas size, as its page file's preview is drawn.\n"
      "print: at the album's display scale (output pixels per canvas pixel) with every photo\n"
      "prepared again from the album's image folder at full resolution.\n"
      "The album is not changed. Progress is printed on stderr; a spread whose page file\n"
      "cannot be read is skipped with one line on stderr; the command then ends with exit code\n"
      "3 (1 when no spread could be rendered).");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString album;
    QString out;
    QString size = QStringLiteral("preview");
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      if (const auto option =
              TakeValueOption(args, i, {QStringLiteral("--out"), QStringLiteral("--size")})) {
        (option->name == QLatin1String("--out") ? out : size) = option->value;
      } else if (album.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
        album = a;
      } else {
        album.clear();
        break;
      }
    }
    if (album.isEmpty() || out.isEmpty()) {
      return UsageError(QStringLiteral("render"), QStringLiteral("ALBUM.alb --out DIR"), ctx);
    }
    // Only the two exact words are accepted; the default "preview" applies when --size is not
    // given.
    const bool print = size == QLatin1String("print");
    if (!print && size != QLatin1String("preview")) {
      ctx.err << "vtl render: --size must be preview or print, not " << size << Qt::endl;
      return 1;
    }
    editor::AlbumSession s;
    if (OpenAlbumForCommand(QStringLiteral("render"), album, s, nullptr, ctx) != 0) return 1;
    if (!QDir().mkpath(out)) {
      ctx.err << "vtl render: " << out << ": cannot make the folder" << Qt::endl;
      return 1;
    }
    // Ctrl-C ends the process as before; the terminal shows one line per spread.
    platform::Progress progress;
    // A plain platform::Progress is passed here; the per-spread lines come from the callback
    // instead of a progress display.
    const jobs::SpreadExportResult result = jobs::ExportSpreads(
        s, out, print ? jobs::SpreadExportSize::Print : jobs::SpreadExportSize::Preview, progress,
        [&](const jobs::SpreadExportItem& item, int count) {
          switch (item.outcome) {
            case jobs::SpreadExportOutcome::PageUnreadable:
              // The page file's name is taken from the album record by the item's spread index.
              ctx.err << "vtl render: spread " << item.spread << " ("
                      << s.record.Pages[item.spread].PageFile
                      << "): the page file cannot be read; skipped" << Qt::endl;
              break;
            case jobs::SpreadExportOutcome::WriteFailed:
              ctx.err << "vtl render: " << item.file << ": cannot be written" << Qt::endl;
              break;
            case jobs::SpreadExportOutcome::Written:
              // The counter is one-based: the first of 12 spreads prints "[1/12]", followed by the
              // picture name and its pixel size.
              ctx.err << "[" << (item.spread + 1) << "/" << count << "] "
                      << jobs::SpreadPictureName(item.spread, count) << " " << item.size.width()
                      << "x" << item.size.height() << Qt::endl;
              break;
          }
        });
    // Any write failure exits 1 before unreadable pages are counted, whatever else succeeded.
    if (result.count(jobs::SpreadExportOutcome::WriteFailed) > 0) return 1;
    const int failures = result.count(jobs::SpreadExportOutcome::PageUnreadable);
    const int count = static_cast<int>(result.items.size());
    if (failures == 0) return 0;
    // Unreadable pages decide the rest: 2 of 12 spreads unreadable gives kPartialExitCode, and all
    // 12 gives kFailedExitCode.
    return failures == count ? kFailedExitCode : kPartialExitCode;
  };
  return c;
}

}  // namespace vtl::cli
