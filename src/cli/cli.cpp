/*
 * Parses the vtl command line in two stages. Leading global options are consumed up to the first
 * word that does not start with a dash; that word names the command, and the rest goes to it. The
 * command table is a static built once from the factories. runCli finds the command by exact name,
 * answers its --help itself, takes --json into the context, and installs a terminal prompter only
 * while the command runs.
 */
#include "cli/cli.h"

#include "cli/cli_options.h"
#include "cli/console_prompter.h"
#include "platform/app_folders.h"

#include <unistd.h>

#include <algorithm>

namespace vtl::cli {

int UsageError(const QString& command, const QString& expected, CliContext& ctx) {
  ctx.err << "vtl " << command << ": expected " << expected << " (see vtl " << command << " --help)"
          << Qt::endl;
  return kUsageExitCode;
}

const std::vector<CliCommand>& cliCommands() {
  static const std::vector<CliCommand> commands = {
      makeTreeCommand(),
      makeInspectCommand(),
      makeExtractCommand(),
      makeInstallTpkCommand(),
      makeSpreadsCommand(),
      makeAddSpreadCommand(),
      makeDeleteSpreadCommand(),
      makeMoveSpreadCommand(),
      makeApplyTemplateCommand(),
      makeRenderCommand(),
      makePreviewCommand(),
      makePdfCommand(),
      makeNewCommand(),
      makeOpenCommand(),
      makeAutofillCommand(),
      makeCheckCommand(),
      makePhotosCommand(),
      makeWordArtCommand(),
      makeEAlbumCommand(),
      makeScreensaverCommand(),
      makeAddTextCommand(),
      // The photo editor's effect tools.
      makePhotoEffectCommand(),
      makeLoginCommand(),
      makeDownloadCommand(),
      makeUpdateCheckCommand(),
      // The upload file of an album.
      makeUploadFileCommand(),
      // An album sent to the service host and put into the cart.
      makeUploadCommand(),
  };
  return commands;
}

namespace {

void printHelp(QTextStream& out) {
  out << "usage: vtl [--app-folder DIR] [--yes] COMMAND [ARGS...]\n\n"
         "Folimora's command-line front end.\n\n"
         "global options:\n"
         "  --app-folder DIR  use DIR as the application folder (also VTL_APP_FOLDER)\n"
         "  --yes             answer every question Yes\n"
         "  --help            this text; `vtl COMMAND --help` describes one command\n\n"
         "commands:\n";
  qsizetype width = 0;
  // The column width is the longest name, and leftJustified adds two more so the summaries line
  // up. For example, names of 10 and 14 characters both pad to 16.
  for (const CliCommand& c : cliCommands()) width = std::max(width, c.name.size());
  for (const CliCommand& c : cliCommands()) {
    out << "  " << c.name.leftJustified(width + 2) << c.summary << "\n";
  }
}

}  // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool assumeYes = false;
  qsizetype i = 0;
  for (; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    bool missingValue = false;
    // The app folder is set as soon as it is read, before any command runs.
    if (const auto folder =
            TakeValueOption(arguments, i, {QStringLiteral("--app-folder")}, &missingValue)) {
      platform::setAppFolder(folder->value);
    } else if (missingValue) {
      err << "vtl: --app-folder needs a folder" << Qt::endl;
      return 2;
    } else if (a == QLatin1String("--yes") || a == QLatin1String("-y")) {
      assumeYes = true;
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      printHelp(out);
      return 0;
    } else if (a.startsWith(QLatin1Char('-'))) {
      err << "vtl: unknown option " << a << " (see vtl --help)" << Qt::endl;
      return 2;
    } else {
      break;
    }
  }
  // With no command word left (an empty list, or only global options), the help goes to err and
  // the exit is a usage error.
  if (i >= arguments.size()) {
    printHelp(err);
    return 2;
  }
  const QString name = arguments[i];
  QStringList args = arguments.mid(i + 1);
  for (const CliCommand& command : cliCommands()) {
    if (command.name != name) continue;
    // --help or -h anywhere among the command's own arguments prints its usage instead of running
    // it.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
      out << command.usage << "\n";
      return 0;
    }
    CliContext ctx{out, err};
    ctx.json = TakeFlag(args, {QStringLiteral("--json")});
    // The prompter answers Yes under --yes and knows whether stdin is a terminal. It is a local,
    // so it is uninstalled before it goes out of scope.
    ConsolePrompter prompter(err, assumeYes, isatty(STDIN_FILENO) != 0);
    platform::setPrompter(&prompter);
    // The error count is static, so it is reset before each command; in-process runs would
    // otherwise inherit earlier errors.
    ConsolePrompter::resetErrorsShown();
    int code = command.run(args, ctx);
    // A command that printed an error did not do everything it was asked.
    if (code == 0 && ConsolePrompter::errorsShown() > 0) code = kPartialExitCode;
    platform::setPrompter(nullptr);
    out.flush();
    err.flush();
    return code;
  }
  err << "vtl: unknown command " << name << " (see vtl --help)" << Qt::endl;
  return 2;
}

}  // namespace vtl::cli
