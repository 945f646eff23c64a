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

// One line from standard input, its line break removed; from a terminal
// without echo (and a "Password: " prompt when `prompt`).
QString ReadPassword(bool prompt);

}  // namespace vtl::cli
