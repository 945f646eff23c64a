/*
 * Registers the screensaver command. It checks the arguments and opens the album, then stops early
 * if the application folder lacks what the screensaver job needs. Otherwise it runs the
 * make-screensaver job on the terminal, with the install choice set on the job request. When the
 * job is done, it shows the installation's message through the prompter (only when installing) and
 * prints the full path of the screensaver program. The job result decides the exit code.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "jobs/job_commands.h"
#include "jobs/screensaver_export.h"
#include "jobs/screensaver_program.h"
#include "jobs/ealbum_result.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"

#include <QDir>

namespace vtl::cli {

// `vtl screensaver ALBUM.alb [--no-install]`
CliCommand makeScreensaverCommand() {
  CliCommand c;
  c.name = QStringLiteral("screensaver");
  c.summary = QStringLiteral("make the album the screensaver");
  c.usage = QStringLiteral(
      "usage: vtl screensaver ALBUM.alb [--no-install]\n\n"
      "Makes the album the screensaver (job MAKESCR) in the application folder's\n"
      "Data/ScreenSaver and prints the screensaver program, vantorel.scr (written the first\n"
      "time only; later runs refresh the pages, their page-flip data and the settings in\n"
      "FlashSaver.ini beside the program's settings). Then, unless --no-install is given, the\n"
      "program is added to XScreenSaver's list in ~/.xscreensaver, where that file exists, and\n"
      "XScreenSaver's settings window is opened; otherwise a message says how to start it.\n"
      "Nothing is written when the album or a player file is missing or the folder cannot be\n"
      "written. Ctrl-C cancels (exit code 130); the pages stay as they were.");
  c.run = [](QStringList args, CliContext& ctx) {
    // TakeFlag removes --no-install from args before the count check, so "vtl screensaver a.alb
    // --no-install" leaves exactly one argument. install is true when the flag is absent.
    const bool install = !TakeFlag(args, {QStringLiteral("--no-install")});
    // A lone argument that starts with a dash is taken as an unknown option, not as an album path.
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
      ctx.err << "vtl screensaver: expected ALBUM.alb [--no-install] (see vtl screensaver --help)"
              << Qt::endl;
      return kUsageExitCode;
    }
    JobAlbum album;
    // A non-zero code from opening is returned unchanged, so the opener's own exit codes reach the
    // shell.
    if (const int code = OpenAlbumForCommand(QStringLiteral("screensaver"), args[0], album.s,
                                             nullptr, ctx)) {
      return code;
    }
    const QString app = platform::appFolder();
    // This is checked before the job runs, so a missing album input or player file stops the
    // command with nothing written.
    if (const QString problem = jobs::ScreensaverInputProblem(album.s, app); !problem.isEmpty()) {
      ctx.err << "vtl screensaver: " << problem << Qt::endl;
      return kFailedExitCode;
    }
    album.runner.request.installScreensaver = install;
    const jobs::JobResult result = RunJobOnTerminal(album.runner, jobs::kMakeScreensaver, ctx);
    // A cancelled or failed job prints no path; ExitCodeOf still maps its outcome to the exit
    // code.
    if (result.outcome == jobs::JobOutcome::Done) {
      // What the installation said, which the windows show with the folder.
      if (install) platform::prompter().info(result.output.text, jobs::kNoticeTitle);
      ctx.out << QDir(jobs::ScreensaverFolder(app))
                     .filePath(QString::fromLatin1(jobs::kScreensaverProgramName))
              << Qt::endl;
    }
    return ExitCodeOf(result);
  };
  return c;
}

}  // namespace vtl::cli
