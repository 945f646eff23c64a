#pragma once
// What the album commands of `vtl` share: opening an album file, reading
// spread numbers, saving the album back.
#include "cli/cli.h"
#include "editor/album_session.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_selection.h"

#include <QString>

#include <optional>

namespace vtl::cli {

// Opens the album file `path` into `s` and names the page files that no
// spread lists. With `runner` (whose session is `s`) through the job
// OPENALBUM, as the program does: the album, then its pool from its image
// folder, with progress on the terminal; a missing file gets the open dialog's
// message. Without, with ReadAlbum alone (no pool), for commands that only
// need the spreads. Returns 0 when it is open; otherwise one line is printed
// ("vtl COMMAND: PATH: not an album file", or that its document cannot be
// read) and the exit code returned: 1, or kCancelledExitCode after Ctrl-C.
int OpenAlbumForCommand(const QString& command, const QString& path, editor::AlbumSession& s,
                        jobs::JobRunner* runner, CliContext& ctx);

// What a command that opens its album through OPENALBUM works on: the
// session, the photos being loaded and a runner with the program's jobs.
struct JobAlbum {
  editor::AlbumSession s;
  jobs::PhotoSelection selection;
  jobs::JobRunner runner{s, jobs::StandardJobWorkers(selection)};
};

inline int OpenAlbumForCommand(const QString& command, const QString& path, JobAlbum& album,
                               CliContext& ctx) {
  return OpenAlbumForCommand(command, path, album.s, &album.runner, ctx);
}

// Names, in one line on stderr, the page files of the album's page folder
// that no spread lists (left by an add that did not finish); they are kept.
void ReportOrphanPageFiles(const QString& command, const editor::AlbumSession& s, CliContext& ctx);

// `text` as a whole number from 0 to `last`; otherwise prints one line naming
// `what` and the allowed range, and returns nothing.
std::optional<int> ParseIndex(const QString& command, const QString& what, const QString& text,
                              int last, CliContext& ctx);

// Saves the spread on the canvas to its page file, then the album file to
// `path`; a spread that cannot be saved leaves the album file as it was.
// Failures are shown by the savers; false when one failed.
bool SaveOpenAlbum(const QString& command, editor::AlbumSession& s, const QString& path,
                   CliContext& ctx);

// "0  封底 | 封面" etc.: the number and caption of a spread, for messages.
QString SpreadLabel(const editor::AlbumSession& s, int index);

}  // namespace vtl::cli
