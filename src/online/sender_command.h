#pragma once
// The uploader's command line: the upload file's path and the user it was
// written for, "PATH*USER", nothing quoted. The arguments are joined with
// single blanks first (a path with blanks arrives in pieces) and split at the
// first "*": a path never holds one, a user name may, and stays whole.
#include <QString>
#include <QStringList>

#include <optional>

namespace vtl::online {

inline constexpr char kSenderProgramName[] = "Sender";

struct SenderCommand {
  enum class Action { Upload, ShowHelp, UsageError };
  Action action = Action::UsageError;
  QString path;
  QString user;
};

// `words`: the arguments after the program name. "--help" alone shows the
// usage; a command without "*" or with an empty path is a usage error.
SenderCommand ParseSenderCommand(const QStringList& words);

// The words that start the uploader for `path` and `user`: one word holding
// the whole command, as the program's job hands it over.
QStringList SenderArguments(const QString& path, const QString& user);

QString SenderUsage();

}  // namespace vtl::online
