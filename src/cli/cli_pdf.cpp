/*
 * Implements `vtl pdf`. The arguments are scanned for one album path and the --out and --author
 * values, the album is opened, and jobs::ExportAlbumPdf writes the book while a TerminalProgress
 * reports on stderr. The outcome becomes the exit code: cancelled, failed with its error text, or
 * success with the output path and page count on stdout.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "jobs/pdf_export.h"

#include <unistd.h>

namespace vtl::cli {

// `vtl pdf ALBUM.alb --out FILE.pdf [--author NAME]`
CliCommand makePdfCommand() {
  CliCommand c;
  c.name = QStringLiteral("pdf");
  c.summary = QStringLiteral("the album as a print-ready PDF");
  c.usage = QStringLiteral(
      "usage: vtl pdf ALBUM.alb --out FILE.pdf [--author NAME]\n\n"
      "Writes the whole book as one PDF: one page per book page at the product's page size,\n"
      "each the print picture of its spread (as `vtl render --size print` makes it), embedded\n"
      "as that JPEG without being encoded again. Page order: the front cover, every inner\n"
      "spread's left and right page (spread 1's left page is the inside of the front cover),\n"
      "the back cover; an album of n spreads gives 2n pages.\n"
      "The title is the album's name; the author NAME, or \"Folimora\".\n"
      "FILE.pdf is replaced only once it is complete: a page file that cannot be read, a\n"
      "target that cannot be written or Ctrl-C (exit code 130) leaves it as it was. The album\n"
      "is not changed.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString album;
    QString out;
    QString author;
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      bool missingValue = false;
      // A second positional word, any unknown word starting with '-', or --out/--author standing
      // last without a value clears `album` and stops the scan, so the check below reports one
      // usage error. For example, "a.alb b.alb --out x.pdf" stops at "b.alb".
      if (const auto option = TakeValueOption(
              args, i, {QStringLiteral("--out"), QStringLiteral("--author")}, &missingValue)) {
        (option->name == QLatin1String("--out") ? out : author) = option->value;
      } else if (!missingValue && album.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
        album = a;
      } else {
        album.clear();
        break;
      }
    }
    if (album.isEmpty() || out.isEmpty()) {
      ctx.err << "vtl pdf: expected ALBUM.alb --out FILE.pdf (see vtl pdf --help)" << Qt::endl;
      return kUsageExitCode;
    }
    editor::AlbumSession s;
    // Any failure to open maps to kFailedExitCode, whatever code the open itself reported.
    if (OpenAlbumForCommand(QStringLiteral("pdf"), album, s, nullptr, ctx) != 0) {
      return kFailedExitCode;
    }
    jobs::PdfExportOutcome outcome;
    {
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      outcome = jobs::ExportAlbumPdf(s, out, progress, author);
      progress.finish(outcome.ok);
    }
    if (outcome.cancelled) return kCancelledExitCode;
    if (!outcome.ok) {
      ctx.err << "vtl pdf: " << outcome.error << Qt::endl;
      return kFailedExitCode;
    }
    ctx.out << out << "\t" << outcome.pageCount << " pages" << Qt::endl;
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
