/*
 * Turns the program's argument list into one StartupRequest. ParseStartup takes off leading
 * options, joins the remaining words into one command, classifies it as a download, an open
 * request or an album file, and then picks an action that depends on whether this instance is the
 * first. A first instance acts on the request itself; a later one forwards download, open and
 * empty commands to the running instance under a request code and installs packages on its own. A
 * forwarded text longer than kMaxForwardedBytes in the code page becomes NotForwarded.
 */
#include "platform/startup_command.h"

#include "platform/code_page.h"

#include <QFileInfo>
#include <QUrl>

namespace vtl::platform {
namespace {

// Characters beyond ASCII become zero so they never equal a prefix letter.
char asciiLower(QChar c) {
  const ushort u = c.unicode();
  if (u >= 'A' && u <= 'Z') return char(u - 'A' + 'a');
  return u < 0x80 ? char(u) : '\0';
}

}  // namespace

QString commandOfWords(const QStringList& words) {
  const QString command = words.join(QLatin1Char(' '));
  // Only a valid local-file URL becomes a path; any other text, an invalid URL included, is
  // returned as joined.
  if (command.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
    const QUrl url(command);
    if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
  }
  return command;
}

bool hasRequestPrefix(const QString& command, const char* prefix) {
  // At least one character must follow the prefix, so "open//" alone is not a request.
  if (command.size() <= kPrefixLength) return false;
  for (int i = 0; i < kPrefixLength; ++i) {
    if (asciiLower(command[i]) != prefix[i]) return false;
  }
  return true;
}

bool isAlbumFileCommand(const QString& command) {
  // The length check rejects a bare ".alb"; the folder check resolves a relative path against the
  // current folder.
  return command.size() > 4 && command.endsWith(QLatin1String(".alb"), Qt::CaseInsensitive) &&
         !QFileInfo(command).isDir();
}

StartupRequest ParseStartup(const QStringList& words, bool firstInstance) {
  StartupRequest request;
  int next = 0;
  // Our options, only in front of the command.
  while (next < words.size()) {
    const QString& word = words[next];
    // Everything after "--", even "--help", belongs to the command.
    if (word == QLatin1String("--")) {
      ++next;
      break;
    }
    // Help and version ignore any words that follow them.
    if (word == QLatin1String("--help")) {
      request.action = StartupAction::ShowHelp;
      return request;
    }
    if (word == QLatin1String("--version")) {
      request.action = StartupAction::ShowVersion;
      return request;
    }
    if (word == QLatin1String("--no-register")) {
      request.registerDesktop = false;
      ++next;
      continue;
    }
    // ["--preview", "a.alb"] is accepted; ["--preview"], ["--preview", ""] or ["--preview",
    // "a.alb", "x"] is a usage error.
    if (word == QLatin1String("--preview")) {
      // The preview takes one album file and nothing after it.
      if (next + 2 != words.size() || words[next + 1].isEmpty()) {
        request.action = StartupAction::UsageError;
        request.text = QStringLiteral("--preview needs one album file");
        return request;
      }
      request.action = StartupAction::Preview;
      request.text = words[next + 1];
      return request;
    }
    // The first word that is not our option starts the command, so a later "--no-register" is part
    // of it.
    break;
  }

  const QString command = commandOfWords(words.mid(next));
  request.command = command;
  const bool download = hasRequestPrefix(command, kUrlPrefix);
  // The download prefix is tested first, so no command counts as both.
  const bool open = !download && hasRequestPrefix(command, kOpenPrefix);
  // Made absolute here: the running instance has a folder of its own.
  const QString albumFile = !download && !open && isAlbumFileCommand(command)
                                ? QFileInfo(command).absoluteFilePath()
                                : QString();

  // Order decides: download, open prefix, album file, any other text as a package, and only an
  // empty command shows the main window.
  if (firstInstance) {
    if (download) {
      request.action = StartupAction::Download;
      request.text = command.mid(kPrefixLength);
    } else if (open) {
      request.action = StartupAction::OpenAlbum;
      request.text = command.mid(kPrefixLength);
    } else if (!albumFile.isEmpty()) {
      request.action = StartupAction::OpenAlbum;
      request.text = albumFile;
    } else if (!command.isEmpty()) {
      request.action = StartupAction::InstallPackage;
      request.text = command;
    } else {
      request.action = StartupAction::ShowMain;
    }
    return request;
  }

  if (download || open || !albumFile.isEmpty() || command.isEmpty()) {
    // Anything but a download travels as an open request, an empty command included.
    request.code = download ? kDownloadRequestCode : kOpenAlbumRequestCode;
    // An open request with nothing after its prefix only brings the running
    // instance to the front.
    request.text = download || open ? command : QString::fromLatin1(kOpenPrefix) + albumFile;
    // Measured after conversion to the code page: a text of 1023 bytes is forwarded, one of 1024
    // is not.
    request.action = toCodePage(request.text).size() <= kMaxForwardedBytes
                         ? StartupAction::Forward
                         : StartupAction::NotForwarded;
  } else {
    // A later instance installs a package itself rather than handing it over.
    request.action = StartupAction::InstallPackage;
    request.text = command;
  }
  return request;
}

// Printed for --help; its wording mirrors the cases ParseStartup distinguishes.
QString startupUsage() {
  return QStringLiteral(
      "usage: folimora --preview ALBUM.alb\n"
      "       folimora [--no-register] [COMMAND]\n"
      "       folimora --help | --version\n"
      "\n"
      "COMMAND is the rest of the command line taken as one text:\n"
      "  vtl://...        a download request from the service's web site\n"
      "  open//ALBUM.alb  open an album\n"
      "  ALBUM.alb        open an album (as a file manager passes it)\n"
      "  PACKAGE.TPK      install a template package\n"
      "When the program already runs, a download or open request is handed to it\n"
      "and this start ends (a start without a command brings it to the front);\n"
      "a package is installed by this start itself.\n"
      "\n"
      "  --no-register    do not register the vtl:// scheme and the .alb and .TPK file types\n"
      "  --preview ALBUM  play an album read-only in the page-flip preview\n");
}

}  // namespace vtl::platform
