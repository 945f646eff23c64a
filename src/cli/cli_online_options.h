#pragma once
// What the online commands of `vtl` share: the host option and the password
// read without echo.
#include "cli/cli.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vtl::cli {

// `--host URL` anywhere in `args` (removed); the configured host otherwise.
// Nothing, with a message, when the option stands without its value.
std::optional<QString> TakeHost(QStringList& args, const QString& command, CliContext& ctx);

// What the commands that log in take from their words: "--user NAME" and
// "--password-stdin"; every other word stays in `rest`, in order.
struct LoginArguments {
  QString user;
  bool userGiven = false;
  bool passwordFromStdin = false;
  QStringList rest;
};

// Nothing, with the message written, for a "--password..." option (a password
// never comes on the command line) or a "--user" without its value (the
// usage error names `expected`).
std::optional<LoginArguments> TakeLoginArguments(const QStringList& args, const QString& command,
                                                 const QString& expected, CliContext& ctx);

// Whether the password can be read: from standard input, or asked on a
// terminal. False, with the message written, when neither is possible.
bool CanReadPassword(const LoginArguments& login, const QString& command, CliContext& ctx);

// One line from standard input, its line break removed; from a terminal
// without echo (and a "Password: " prompt when `prompt`).
QString ReadPassword(bool prompt);

}  // namespace vtl::cli
