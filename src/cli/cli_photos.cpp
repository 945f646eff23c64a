/*
 * Implements `vtl photos` with three actions. Each opens the album through OpenAlbumForCommand and
 * prints the pool's counter text afterwards. add copies photo files into the pool through the
 * COPYPICTURE job, remove deletes named unused photos, and clear deletes every unused photo. The
 * run lambda only dispatches on the first word and takes the second as the album path.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/console_prompter.h"
#include "editor/photo_pool.h"
#include "jobs/job_commands.h"
#include "platform/path_text.h"

#include <QSet>

namespace vtl::cli {

namespace {

// Photo arguments are expanded and checked before the album is opened: exit 2 when none were
// given, 1 when any is missing. For example, "photos add a.alb x.jpg nope" exits 1, names nope and
// copies nothing.
int addPhotos(const QString& albumFile, const QStringList& photoArgs, CliContext& ctx) {
  QStringList missing;
  const QStringList photos = PhotoFilesOf(photoArgs, missing);
  if (!missing.isEmpty() || photos.isEmpty()) {
    ctx.err << "vtl photos add: "
            << (photos.isEmpty() && missing.isEmpty()
                    ? QStringLiteral("expected photo files or folders")
                    : QStringLiteral("no such photo file or folder: ") +
                          missing.join(QStringLiteral(", ")))
            << Qt::endl;
    return missing.isEmpty() ? 2 : 1;
  }
  JobAlbum album;
  editor::AlbumSession& s = album.s;
  if (const int code = OpenAlbumForCommand(QStringLiteral("photos add"), albumFile, album, ctx)) {
    return code;
  }
  // The number of photos added is the difference between the pool size after the job and this size
  // taken before loading.
  const size_t before = s.pool.store.size();
  if (!LoadPhotosOnTerminal(album.selection, photos, ctx)) {
    ctx.err << "vtl photos add: cancelled while the photos were read; nothing was copied" << Qt::endl;
    return kCancelledExitCode;
  }
  const jobs::JobResult result = RunJobOnTerminal(album.runner, jobs::kCopyPicture, ctx);
  const size_t added = s.pool.store.size() - before;
  ctx.out << "added " << added << "; " << editor::PanelCounterText(s.pool) << Qt::endl;
  // Photos that could not be stored were listed; with none stored, nothing was done.
  if (added == 0 && ConsolePrompter::errorsShown() > 0) return kFailedExitCode;
  return ExitCodeOf(result);
}

// NAME matches a pool photo by its file name or its caption (the name without
// its digest), without regard to case.
int removePhotos(const QString& albumFile, const QStringList& names, CliContext& ctx) {
  if (names.isEmpty()) {
    ctx.err << "vtl photos remove: expected the photos to remove" << Qt::endl;
    return 2;
  }
  JobAlbum album;
  editor::AlbumSession& s = album.s;
  const int code = OpenAlbumForCommand(QStringLiteral("photos remove"), albumFile, album, ctx);
  if (code != 0) return code;
  QSet<QString> wanted;
  // Names are lower-cased into a set, so "A.jpg" and "a.JPG" count once and matching ignores case.
  for (const QString& n : names) wanted.insert(n.toLower());
  QSet<QString> found;
  for (editor::PoolPhoto& photo : s.pool.store) {
    const QString file = platform::FileNameOfPath(photo.path).toLower();
    const QString caption = photo.caption.toLower();
    // Every pool photo's selected flag is rewritten here and cleared when it matches no name, so
    // only the named photos reach DeleteSelectedUnusedPhotos.
    photo.selected = wanted.contains(file) || wanted.contains(caption);
    if (wanted.contains(file)) found.insert(file);
    if (wanted.contains(caption)) found.insert(caption);
  }
  for (const QString& n : names) {
    if (!found.contains(n.toLower())) {
      ctx.err << "vtl photos remove: " << n << ": not a photo of the album" << Qt::endl;
    }
  }
  const int removed = editor::DeleteSelectedUnusedPhotos(s);
  ctx.out << "removed " << removed << "; " << editor::PanelCounterText(s.pool) << Qt::endl;
  // Exit 0 needs at least one photo removed and every distinct name found. For example, a single
  // name whose photo the delete call keeps gives removed 0 and exit 1.
  return removed > 0 && found.size() == wanted.size() ? 0 : 1;
}

int clearPhotos(const QString& albumFile, CliContext& ctx) {
  JobAlbum album;
  editor::AlbumSession& s = album.s;
  if (const int code = OpenAlbumForCommand(QStringLiteral("photos clear"), albumFile, album, ctx)) {
    return code;
  }
  const int removed = editor::ClearUnusedPhotos(s);
  ctx.out << "removed " << removed << "; " << editor::PanelCounterText(s.pool) << Qt::endl;
  // An empty result with errors shown counts as failure; an empty result without any error is
  // success.
  if (removed == 0 && ConsolePrompter::errorsShown() > 0) return kFailedExitCode;
  return 0;
}

}  // namespace

// `vtl photos add|remove|clear ALBUM.alb ...`
CliCommand makePhotosCommand() {
  CliCommand c;
  c.name = QStringLiteral("photos");
  c.summary = QStringLiteral("add photos to an album, remove or clear its unused photos");
  c.usage = QStringLiteral(
      "usage: vtl photos add ALBUM.alb PHOTOS...\n"
      "       vtl photos remove ALBUM.alb NAME...\n"
      "       vtl photos clear ALBUM.alb\n\n"
      "add: copies the photos (files, or folders of *.jpg files) into the album's image\n"
      "folder and its photo pool (job COPYPICTURE); content the album holds already is not\n"
      "stored twice.\n"
      "remove: deletes the named photos (file name, or name without its digest) from the\n"
      "pool and the image folder, unless a spread uses them.\n"
      "clear: deletes every photo no spread uses, after the question (--yes answers it).\n"
      "Each prints the photo counter afterwards.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() < 2) {
      return UsageError(QStringLiteral("photos"),
                        QStringLiteral("add|remove|clear ALBUM.alb"), ctx);
    }
    const QString action = args[0];
    // args[1] is always the album and the words after it go to the action; clear accepts none and
    // otherwise falls through to the usage error.
    const QStringList rest = args.mid(2);
    if (action == QLatin1String("add")) return addPhotos(args[1], rest, ctx);
    if (action == QLatin1String("remove")) return removePhotos(args[1], rest, ctx);
    if (action == QLatin1String("clear") && rest.isEmpty()) return clearPhotos(args[1], ctx);
    return UsageError(QStringLiteral("photos"), QStringLiteral("add|remove|clear ALBUM.alb"), ctx);
  };
  return c;
}

}  // namespace vtl::cli
