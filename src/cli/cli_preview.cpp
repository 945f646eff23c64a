/*
 * Implements `vtl preview`. After one album path and --out are read, the album is opened and the
 * output folder is made. jobs::WritePageflipExport then writes the page pictures under a progress
 * display, and jobs::CopyPageflipPlayer copies the player next to them. Partial problems, such as
 * an unreadable page or a missing player, still print the Book.html path but exit with
 * kPartialExitCode.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "jobs/pageflip_data.h"
#include "jobs/pageflip_player.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace vtl::cli {

namespace {

constexpr char kPlayerFace[] = "Book.html";

}  // namespace

// `vtl preview ALBUM.alb --out DIR`
CliCommand makePreviewCommand() {
  CliCommand c;
  c.name = QStringLiteral("preview");
  c.summary = QStringLiteral("the album as a page-flip book to open in a browser");
  c.usage = QStringLiteral(
      "usage: vtl preview ALBUM.alb --out DIR\n\n"
      "Writes the album's page-flip book into DIR (made when missing): the page pictures and\n"
      "their list in DIR/Photo (pagedata.xml, and pagedata.js for a browser that opens the\n"
      "book from a file), then the player from the application folder (Data/flash/Book.html and\n"
      "Data/flash/player/) as DIR/Book.html and DIR/player/. Open DIR/Book.html in a browser.\n"
      "DIR/Photo is replaced; the album is not changed.\n"
      "A spread whose page file cannot be read becomes two blank pages and is named on stderr;\n"
      "when the player is not installed the pages are still written and stderr says so. Both\n"
      "end with exit code 3. A failed write, or Ctrl-C (exit 130), leaves no DIR/Photo.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString album;
    QString out;
    // A second positional word, an unknown '-' word, or --out without a value clears `album` and
    // stops the scan, leading to the usage error below.
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      if (const auto option = TakeValueOption(args, i, {QStringLiteral("--out")})) {
        out = option->value;
      } else if (album.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
        album = a;
      } else {
        album.clear();
        break;
      }
    }
    if (album.isEmpty() || out.isEmpty()) {
      ctx.err << "vtl preview: expected ALBUM.alb --out DIR (see vtl preview --help)" << Qt::endl;
      return kUsageExitCode;
    }
    editor::AlbumSession s;
    if (const int code = OpenAlbumForCommand(QStringLiteral("preview"), album, s, nullptr, ctx)) {
      return code;
    }
    // This is checked before mkpath, so only a folder this run creates is ever removed again.
    const bool madeFolder = !QFileInfo::exists(out);
    if (!QDir().mkpath(out) || !QFileInfo(out).isDir()) {
      ctx.err << "vtl preview: " << out << ": cannot make the folder" << Qt::endl;
      return kFailedExitCode;
    }
    // A folder this command made holds nothing of the user's: it goes again
    // when nothing could be written into it.
    const auto dropNewFolder = [&] {
      // QDir::rmdir only removes an empty folder, so anything the export left inside keeps the
      // folder in place.
      if (madeFolder) QDir().rmdir(out);
    };

    jobs::PageflipOutcome outcome;
    {
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      progress.begin(QStringLiteral("预览相册"));
      outcome = jobs::WritePageflipExport(s, out, false, progress);
      // The display reports success when at least one page was written and the run was not
      // cancelled, matching the exit checks below.
      progress.finish(outcome.pageCount > 0 && !outcome.cancelled);
    }
    if (outcome.cancelled) {
      dropNewFolder();
      return kCancelledExitCode;
    }
    // Writing no page at all is a full failure; a false `ok` with pages written is only partial.
    if (outcome.pageCount == 0) {
      ctx.err << "vtl preview: " << outcome.error << Qt::endl;
      dropNewFolder();
      return kFailedExitCode;
    }
    int code = 0;
    if (!outcome.ok) {
      ctx.err << "vtl preview: " << outcome.error << Qt::endl;
      code = kPartialExitCode;
    }
    QString playerError;
    // The player is copied even after a partial page export; a failure here leaves the pages where
    // they are and names their folder.
    if (!jobs::CopyPageflipPlayer(QString::fromLatin1(kPlayerFace), out, playerError)) {
      ctx.err << "vtl preview: " << playerError << "; the pages are in "
              << QDir(out).filePath(QStringLiteral("Photo")) << Qt::endl;
      code = kPartialExitCode;
    }
    ctx.out << QDir(out).filePath(QString::fromLatin1(kPlayerFace)) << "\n";
    return code;
  };
  return c;
}

}  // namespace vtl::cli
