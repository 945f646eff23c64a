/*
 * Provides the network subcommands login, download and update-check, and the argument helpers they
 * share. Each run copies its arguments and lets TakeHost strip --host, falling back to the
 * configured host. login then splits out --user and --password-stdin, refuses a password on the
 * command line, reads it from stdin or a non-echoing terminal and blanks its copies after use.
 * download drives a ProductDownload with progress fed from its signals.
 */
#include "cli/cli.h"
#include "cli/cli_job.h"
#include "cli/cli_options.h"
#include "cli/cli_online_options.h"
#include "cli/terminal_progress.h"
#include "online/login.h"
#include "online/product_download.h"
#include "online/service_host.h"
#include "online/update_check.h"

#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace vtl::cli {

// `--host URL` anywhere in `args` (removed); the configured host otherwise.
// Nothing, with a message, when the option stands without its value.
std::optional<QString> TakeHost(QStringList& args, const QString& command, CliContext& ctx) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    bool missing = false;
    // TakeValueOption can move i past a separate value, so the option's first index is kept and
    // the words at..i are removed together.
    const qsizetype at = i;
    if (const auto host = TakeValueOption(args, i, {QStringLiteral("--host")}, &missing)) {
      args.remove(at, i - at + 1);
      // The first --host found wins and returns at once; any later one stays in args.
      return host->value;
    }
    // A --host with no value comes back as nothing, and the caller exits with kUsageExitCode.
    if (missing) {
      ctx.err << "vtl " << command << ": --host needs an address" << Qt::endl;
      return std::nullopt;
    }
  }
  return online::ServiceHostRoot();
}

// One line from standard input, its line break removed; from a terminal
// without echo.
QString ReadPassword(bool prompt) {
  termios saved{};
  // tcgetattr must succeed so that the saved settings can be restored; on a pipe or file no prompt
  // is shown and echo is left alone.
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  // prompt is false for --password-stdin, so that line is read silently even from a terminal.
  if (terminal && prompt) {
    std::fputs("Password: ", stderr);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Only ECHO is cleared, and TCSAFLUSH discards input typed before the prompt.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (terminal && prompt) {
    // The settings are restored whenever they were changed, and a newline is printed because the
    // user's Enter was not echoed.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
  }
  // A trailing carriage return from a CRLF line is dropped, so "secret\r" becomes "secret".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  QString password = QString::fromStdString(line);
  // The std::string copy is overwritten before it goes out of scope.
  std::fill(line.begin(), line.end(), '\0');
  return password;
}

std::optional<LoginArguments> TakeLoginArguments(const QStringList& args, const QString& command,
                                                 const QString& expected, CliContext& ctx) {
  LoginArguments login;
  for (qsizetype i = 0; i < args.size(); ++i) {
    bool missing = false;
    // The last --user wins; userGiven records that one was given, even with an empty value.
    if (const auto value = TakeValueOption(args, i, {QStringLiteral("--user")}, &missing)) {
      login.user = value->value;
      login.userGiven = true;
    } else if (missing) {
      UsageError(command, expected, ctx);
      return std::nullopt;
    } else if (args[i] == QLatin1String("--password-stdin")) {
      login.passwordFromStdin = true;
    } else if (args[i].startsWith(QLatin1String("--password"))) {
      // Any other word starting with --password, such as --password=x, is refused rather than
      // ignored.
      ctx.err << "vtl " << command << ": a password is never given on the command line; use --password-stdin"
              << Qt::endl;
      return std::nullopt;
    } else {
      // Leftover words are kept for the command to judge; login requires there to be none.
      login.rest.append(args[i]);
    }
  }
  return login;
}

bool CanReadPassword(const LoginArguments& login, const QString& command, CliContext& ctx) {
  // Without --password-stdin the password is asked on the terminal, so stdin must be one.
  if (login.passwordFromStdin || isatty(STDIN_FILENO)) return true;
  ctx.err << "vtl " << command << ": no terminal to ask the password on; use --password-stdin" << Qt::endl;
  return false;
}

CliCommand makeLoginCommand() {
  CliCommand c;
  c.name = QStringLiteral("login");
  c.summary = QStringLiteral("check a user name and password with the service host");
  c.usage = QStringLiteral(
      "usage: vtl login [--host URL] --user NAME [--password-stdin]\n\n"
      "Sends the login the program sends (scrambled, to /validate.aspx) and prints\n"
      "\"true\" when the host accepts it (exit 0), \"false\" otherwise (exit 1).\n"
      "The password is read from standard input (--password-stdin: its first line)\n"
      "or asked on the terminal without echo; it is never taken from the command line.\n"
      "The host defaults to the configured one (VTL_SERVICE_HOST).");
  c.run = [](const QStringList& given, CliContext& ctx) {
    QStringList args = given;
    const std::optional<QString> host = TakeHost(args, QStringLiteral("login"), ctx);
    if (!host) return kUsageExitCode;
    const QString expected = QStringLiteral("--user NAME");
    const std::optional<LoginArguments> login = TakeLoginArguments(args, QStringLiteral("login"), expected, ctx);
    if (!login) return kUsageExitCode;
    if (!login->userGiven || !login->rest.isEmpty()) return UsageError(QStringLiteral("login"), expected, ctx);
    if (!CanReadPassword(*login, QStringLiteral("login"), ctx)) return kUsageExitCode;
    QString password = ReadPassword(!login->passwordFromStdin);
    const bool accepted = online::ValidateLogin(*host, login->user, password);
    // The password is blanked right after use and the login state is cleared, whatever the answer
    // was.
    password.fill(QChar(u'\0'));
    online::ClearLogin();
    ctx.out << (accepted ? "true" : "false") << Qt::endl;
    return accepted ? 0 : 1;
  };
  return c;
}

CliCommand makeDownloadCommand() {
  CliCommand c;
  c.name = QStringLiteral("download");
  c.summary = QStringLiteral("download a product album from a vtl:// link");
  c.usage = QStringLiteral(
      "usage: vtl download [--host URL] vtl://HOST[:PORT]/PATH\n\n"
      "Does what the download window does with a link of the service's pages:\n"
      "fetches the product's description, every template that is missing or damaged\n"
      "into Data/template, and writes the product album file into Data/Album.\n"
      "The link and every template address must be on the service host (--host, or\n"
      "the configured one). Prints the product's ID, size class and file.\n"
      "Exit 0 when installed, 1 when refused or failed, 130 when cancelled (Ctrl-C).");
  c.run = [](const QStringList& given, CliContext& ctx) {
    QStringList args = given;
    const std::optional<QString> host = TakeHost(args, QStringLiteral("download"), ctx);
    if (!host) return kUsageExitCode;
    if (args.size() != 1 || args.first().size() <= 6 ||
        args.first().left(6).toLower() != QLatin1String("vtl://")) {
      return UsageError(QStringLiteral("download"), QStringLiteral("one vtl:// link"), ctx);
    }
    online::ProductDownload download(args.first().mid(6), online::FromElsewhere, *host);
    online::DownloadOutcome outcome;
    {
      // The progress lives only in this block, so it is gone before the outcome is printed.
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      progress.begin(QString::fromUtf8(online::kDownloadWindowTitle));
      // Signals come on this thread, from inside run().
      QObject::connect(&download, &online::ProductDownload::statusChanged, [&](const QString& text) {
        progress.setCaption(text);
      });
      QObject::connect(&download, &online::ProductDownload::overallProgress, [&](int percent) {
        progress.setPercent(percent);
      });
      // The byte counts are ignored; each transfer update is only a chance to notice Ctrl-C and
      // cancel.
      QObject::connect(&download, &online::ProductDownload::transferProgress, [&](qint64, qint64) {
        if (progress.cancelRequested()) download.cancel();
      });
      outcome = download.run();
      progress.finish(outcome.result == online::DownloadOutcome::Done);
    }
    switch (outcome.result) {
      case online::DownloadOutcome::Done:
        ctx.out << outcome.albumId << "\t" << outcome.sizeClass << "\t" << outcome.productFile << "\t"
                << outcome.templatesFetched << " templates fetched" << Qt::endl;
        return 0;
      case online::DownloadOutcome::Cancelled:
        ctx.err << "vtl download: cancelled; nothing installed" << Qt::endl;
        return kCancelledExitCode;
      case online::DownloadOutcome::Failed:
        // Failed falls through to the shared failure message with its reason.
        break;
    }
    ctx.err << "vtl download: " << online::kDownloadFailedText << " (" << outcome.reason << ")" << Qt::endl;
    return kFailedExitCode;
  };
  return c;
}

CliCommand makeUpdateCheckCommand() {
  CliCommand c;
  c.name = QStringLiteral("update-check");
  c.summary = QStringLiteral("ask the service host whether a newer program is out");
  c.usage = QStringLiteral(
      "usage: vtl update-check [--host URL]\n\n"
      "Fetches /softwareconnect.ashx?id=0 and prints \"none\", \"optional VERSION\" or\n"
      "\"mandatory VERSION\" against the program's version text 1.2 (compared as\n"
      "text, as the service does). An unreachable host prints \"none\". Exit 0.");
  c.run = [](const QStringList& given, CliContext& ctx) {
    QStringList args = given;
    const std::optional<QString> host = TakeHost(args, QStringLiteral("update-check"), ctx);
    if (!host) return kUsageExitCode;
    if (!args.isEmpty()) return UsageError(QStringLiteral("update-check"), QStringLiteral("no arguments"), ctx);
    // Only the outcome's kind picks the line printed, and a version follows only for optional and
    // mandatory updates.
    const online::UpdateOutcome outcome = online::CheckForUpdate(*host);
    switch (outcome.kind) {
      case online::UpdateKind::None: ctx.out << "none" << Qt::endl; break;
      case online::UpdateKind::Optional: ctx.out << "optional " << outcome.version << Qt::endl; break;
      case online::UpdateKind::Mandatory: ctx.out << "mandatory " << outcome.version << Qt::endl; break;
    }
    return 0;
  };
  return c;
}


}  // namespace vtl::cli
