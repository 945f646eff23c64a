#pragma once
// What the album-workflow commands of `vtl` share: running a job with its
// progress on the terminal, the photos named on the command line.
#include "cli/cli.h"
#include "jobs/job_runner.h"
#include "jobs/photo_selection.h"

#include <QString>
#include <QStringList>

namespace vtl::cli {

// Exit code of a job ended by Ctrl-C (its files are written all the same).
inline constexpr int kCancelledExitCode = 130;

// Runs `command` on `runner` with a TerminalProgress on stderr (a bar when
// stderr is a terminal) after the job's title; Ctrl-C cancels.
jobs::JobResult RunJobOnTerminal(jobs::JobRunner& runner, const char* command, CliContext& ctx);

// 0 for Done, kCancelledExitCode for Cancelled, 1 otherwise.
int ExitCodeOf(const jobs::JobResult& result);

// The photos named by `args`: a file as it is, a folder as its "*.jpg" files
// (any letter case, by name, not its sub-folders). Names that are neither
// are put in `missing`.
QStringList PhotoFilesOf(const QStringList& args, QStringList& missing);

// Loads `photos` into the selection (the photo-loading step), with progress;
// problems are shown through the prompter. False when Ctrl-C stopped it (the
// photos read so far stay listed).
bool LoadPhotosOnTerminal(jobs::PhotoSelection& selection, const QStringList& photos,
                          CliContext& ctx);

}  // namespace vtl::cli
