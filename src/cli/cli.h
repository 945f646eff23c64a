#pragma once
// The `vtl` command line: global options, then one command with its own
// arguments. Each command lives in its own cli_*.cpp file and is listed in
// cli.cpp; output goes to the given streams so tests can run commands in-process.
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace vtl::cli {

// Exit codes of `vtl`: 0 when everything asked for was done; 1 when the
// command could not do its job; 2 for bad usage; 3 when it did part of it and
// said which part it could not do (photos not copied, spreads not rendered);
// 130 after Ctrl-C.
inline constexpr int kFailedExitCode = 1;
inline constexpr int kUsageExitCode = 2;
inline constexpr int kPartialExitCode = 3;

struct CliContext {
  QTextStream& out;
  QTextStream& err;
  bool json = false;  // the command's --json option, where it has one
};

struct CliCommand {
  QString name;
  QString summary;  // one line for the command list
  QString usage;    // the text of `vtl COMMAND --help`
  // Returns the process exit code. `args` holds the command's own arguments.
  std::function<int(const QStringList& args, CliContext& ctx)> run;
};

// A command's arguments do not fit: prints "vtl COMMAND: expected EXPECTED
// (see vtl COMMAND --help)" and returns kUsageExitCode.
int UsageError(const QString& command, const QString& expected, CliContext& ctx);

// Every command, in the order the help lists them.
const std::vector<CliCommand>& cliCommands();

// Runs `vtl` with `arguments` (without the program name). Handles the global
// options --app-folder DIR, --yes and --help, installs the terminal prompter
// and dispatches. Returns the exit code.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Command factories, one per cli_*.cpp file.
CliCommand makeTreeCommand();
CliCommand makeInspectCommand();
CliCommand makeExtractCommand();
CliCommand makeInstallTpkCommand();
CliCommand makeSpreadsCommand();
CliCommand makeAddSpreadCommand();
CliCommand makeDeleteSpreadCommand();
CliCommand makeMoveSpreadCommand();
CliCommand makeApplyTemplateCommand();
CliCommand makeRenderCommand();
CliCommand makePreviewCommand();
CliCommand makePdfCommand();
CliCommand makeNewCommand();
CliCommand makeOpenCommand();
CliCommand makeAutofillCommand();
CliCommand makeCheckCommand();
CliCommand makePhotosCommand();
CliCommand makeWordArtCommand();
CliCommand makeEAlbumCommand();
CliCommand makeScreensaverCommand();
// Text items.
CliCommand makeAddTextCommand();

// The photo editor's effect tools.
CliCommand makePhotoEffectCommand();

// The online client: login check, product download, update check.
CliCommand makeLoginCommand();
CliCommand makeDownloadCommand();
CliCommand makeUpdateCheckCommand();

// The upload file of an album.
CliCommand makeUploadFileCommand();

// An album sent to the service host and put into the cart.
CliCommand makeUploadCommand();

}  // namespace vtl::cli
