/*
 * Parses and builds the uploader's command line and holds its usage text: ParseSenderCommand joins
 * the words and splits them at the first "*", and SenderArguments builds the single word that the
 * parser reads back as one piece.
 */
#include "online/sender_command.h"

namespace vtl::online {

SenderCommand ParseSenderCommand(const QStringList& words) {
  SenderCommand command;
  // Help is shown only when it is the only word; "--help" among other words is joined and parsed
  // like any other command.
  if (words.size() == 1 && (words.front() == QLatin1String("--help") || words.front() == QLatin1String("-h"))) {
    command.action = SenderCommand::Action::ShowHelp;
    return command;
  }
  const QString joined = words.join(QLatin1Char(' '));
  const qsizetype star = joined.indexOf(QLatin1Char('*'));
  // A missing "*" gives -1 and a leading one gives 0 (empty path), and both leave UsageError. The
  // words "C:\My" and "Albums\a.up*ann" give path "C:\My Albums\a.up" and user "ann"; "a.up*"
  // still gives an Upload, with an empty user.
  if (star <= 0) return command;
  command.path = joined.left(star);
  command.user = joined.mid(star + 1);
  command.action = SenderCommand::Action::Upload;
  return command;
}

QStringList SenderArguments(const QString& path, const QString& user) {
  return {path + QLatin1Char('*') + user};
}

QString SenderUsage() {
  return QStringLiteral(
      "Usage: Sender UPLOAD-FILE*USER\n"
      "Sends an upload file written by Folimora to the service host and hands it\n"
      "back to the running Folimora, which puts the album into the cart.\n"
      "The path and the user name are separated by the first \"*\"; blanks in\n"
      "either need no quoting.\n"
      "\n"
      "Environment:\n"
      "  FOLIMORA_UPLOAD_TICKET  the login's upload ticket (required)\n"
      "  VTL_SERVICE_HOST        the service host's address\n"
      "  --help                  this text\n");
}

}  // namespace vtl::online
