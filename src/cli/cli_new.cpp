/*
 * Implements new, which builds an album from a product album and photos. It parses the options,
 * resolves the product to a readable record, settles the page count and expands the photo
 * arguments, failing before anything is touched. It then sets up the session, loads the photos and
 * confirms the target place. The create job runs into a build folder, and that folder is committed
 * only after the album was written, so an existing album stays until its replacement is whole.
 */
#include "album/album_record.h"
#include "cli/cli.h"
#include "editor/photo_pool.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "jobs/job_commands.h"
#include "jobs/job_workers.h"
#include "platform/prompter.h"
#include "shell/album_workflow_create.h"
#include "shell/album_workflow_name.h"

namespace vtl::cli {

// `vtl new --product ID|FILE --name NAME [--folder DIR] [--pages N] [--autofill] PHOTOS...`
CliCommand makeNewCommand() {
  CliCommand c;
  c.name = QStringLiteral("new");
  c.summary = QStringLiteral("create an album from a product and photos");
  c.usage = QStringLiteral(
      "usage: vtl new --product ID|FILE --name NAME [--folder DIR] [--pages N] [--autofill]\n"
      "               PHOTOS...\n\n"
      "Creates the album NAME in DIR (default: the application folder's My Albums) from a\n"
      "product album: an .abm file, or the identifier of one in Data/Album. PHOTOS are JPEG\n"
      "files or folders (their *.jpg files). The album gets the product's templates on\n"
      "(N + 1) / 2 spreads, N being the pages (default: the product's own, otherwise from\n"
      "11 to 101), and its photos are copied into its image folder. With --autofill the\n"
      "photos are placed into the frames as the spreads are built.\n"
      "An album that exists already is replaced only after the question (--yes answers it).\n"
      "Prints the album file on stdout. Ctrl-C cancels: the album is written with what was\n"
      "built, and the exit code is 130.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString product;
    QString name;
    QString folder = shell::DefaultAlbumsFolder();
    QString pagesText;
    bool autofill = false;
    bool nameGiven = false;
    QStringList photoArgs;
    static const QStringList valued = {QStringLiteral("--product"), QStringLiteral("--name"),
                                       QStringLiteral("--folder"), QStringLiteral("--pages")};
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      // Only "--name VALUE": this command never took "--name=VALUE".
      if (const auto option = TakeValueOption(args, i, valued, nullptr, false)) {
        // A repeated option keeps its last value.
        if (option->name == QLatin1String("--product")) product = option->value;
        if (option->name == QLatin1String("--folder")) folder = option->value;
        if (option->name == QLatin1String("--pages")) pagesText = option->value;
        if (option->name == QLatin1String("--name")) {
          name = option->value;
          // nameGiven is kept apart from name, so "--name" with an empty value still counts as
          // given.
          nameGiven = true;
        }
      } else if (a == QLatin1String("--autofill")) {
        autofill = true;
      } else if (a.startsWith(QLatin1String("--"))) {
        // Any other argument starting with "--" is refused with exit 2; everything else,
        // single-dash words included, is taken as a photo argument.
        ctx.err << "vtl new: unknown option " << a << " (see vtl new --help)" << Qt::endl;
        return 2;
      } else {
        photoArgs << a;
      }
    }
    if (product.isEmpty() || !nameGiven) {
      return UsageError(QStringLiteral("new"),
                        QStringLiteral("--product ID|FILE and --name NAME"), ctx);
    }
    const QString productFile = shell::ProductAlbumFile(product);
    // An empty productFile means the ID or path resolved to nothing, and it gets a different
    // message from a file that fails to read.
    const auto record = productFile.isEmpty() ? std::nullopt : shell::ReadProductAlbum(productFile);
    if (!record) {
      ctx.err << "vtl new: " << product
              << (productFile.isEmpty() ? ": no such product album file or identifier in Data/Album"
                                        : ": not a readable product album file")
              << Qt::endl;
      return 1;
    }
    // The count starts from what NumberedPageCount makes of the product's PageCount. --pages
    // replaces it only within kFewestNewAlbumPages..kMostNewAlbumPages, so "abc" or an
    // out-of-range number exits 1.
    int pages = album::NumberedPageCount(record->PageCount);
    if (!pagesText.isEmpty()) {
      bool ok = false;
      pages = pagesText.toInt(&ok);
      if (!ok || pages < shell::kFewestNewAlbumPages || pages > shell::kMostNewAlbumPages) {
        ctx.err << "vtl new: --pages must be a number from " << shell::kFewestNewAlbumPages << " to "
                << shell::kMostNewAlbumPages << ", not " << pagesText << Qt::endl;
        return 1;
      }
    }
    QStringList missing;
    const QStringList photos = PhotoFilesOf(photoArgs, missing);
    // Every missing name is reported at once, joined by commas, and nothing is made.
    if (!missing.isEmpty()) {
      ctx.err << "vtl new: no such photo file or folder: " << missing.join(QStringLiteral(", "))
              << Qt::endl;
      return 1;
    }

    editor::AlbumSession s;
    // The create step's sizes and the photos come first here: a product that
    // cannot be made, or a Ctrl-C while the photos are read, must not have
    // cost the user an existing folder of that name.
    if (!shell::SetUpNewAlbum(s, *record, name, folder, pages)) return 1;
    jobs::PhotoSelection selection;
    if (!LoadPhotosOnTerminal(selection, photos, ctx)) {
      ctx.err << "vtl new: cancelled while the photos were read; nothing was made" << Qt::endl;
      return kCancelledExitCode;
    }
    const std::unique_ptr<shell::NewAlbumFolder> place = shell::ConfirmAlbumName(name, folder);
    // A null place ends the command with exit 1 before any album file is written.
    if (!place) return 1;
    // This goes to stderr so that stdout carries only the album file path.
    ctx.err << shell::PhotoPrompt(pages, shell::PhotosForPages(*record, pages)) << Qt::endl;

    // Built beside its place; an album it replaces stays until it is written.
    s.albumFolder = place->buildFolder();
    jobs::JobRunner runner(s, jobs::StandardJobWorkers(selection));
    // --autofill only switches the job command; the rest of the run is the same.
    const jobs::JobResult result =
        RunJobOnTerminal(runner, autofill ? jobs::kCreateAlbumAuto : jobs::kCreateAlbum, ctx);
    // commit is tried only when the job reports the album written; either failure exits 1.
    if (!result.albumWritten || !place->commit(s)) {
      ctx.err << "vtl new: the album could not be written; nothing was replaced" << Qt::endl;
      return 1;
    }
    ctx.out << s.albumFilePath() << Qt::endl;
    // A cancelled job still gets here when it wrote the album, so the path is printed and
    // ExitCodeOf gives 130.
    if (result.outcome == jobs::JobOutcome::Cancelled) {
      ctx.err << "vtl new: cancelled; the album holds what was built" << Qt::endl;
    }
    ctx.err << s.record.PageCount << " spreads, " << s.pool.store.size() << " photos; "
            << editor::PanelCounterText(s.pool) << Qt::endl;
    return ExitCodeOf(result);
  };
  return c;
}

}  // namespace vtl::cli
