#pragma once
// The host's settings: built-in defaults, then a settings file, then the
// environment (FOLIMORA_HOST_<KEY>), then the command line; each later source
// wins. Keys (file "key = value", environment upper-case with "_"):
//   listen, port, data, database, catalogue, scramble-key, public-url,
//   latest-version, mandatory-update, threads, max-body-bytes, timeout-seconds,
//   log-requests
//   max-upload-bytes, upload-chunk-bytes, max-unfinished-uploads,
//   ticket-minutes, price-file
#include <QString>
#include <QStringList>

#include <optional>

namespace vtl::service {

inline constexpr int kDefaultPort = 8080;  // the desktop program's default address

struct HostSettings {
  QString listen = QStringLiteral("127.0.0.1");
  int port = kDefaultPort;  // 0: any free port (the chosen one is printed)
  QString dataFolder;       // default: the user's data folder + "/folimora-host"
  QString database;         // empty: SQLite file "host.sqlite" in the data folder
  QString catalogue;        // an application folder with Data/Album and Data/template
  QString scrambleKey;      // default: the desktop program's key
  QString publicUrl;        // address the pages and descriptions name; default from listen/port
  QString latestVersion = QStringLiteral("1.2");
  bool mandatoryUpdate = false;
  int threads = 64;
  qint64 maxBodyBytes = 64 * 1024;
  int timeoutSeconds = 5;
  bool logRequests = false;

  // Uploads, tickets and prices.
  qint64 maxUploadBytes = qint64(2) << 30;
  int uploadChunkBytes = 4 << 20;
  int maxUnfinishedUploads = 8;
  int ticketMinutes = 120;
  QString priceFile;  // empty: the bundled price table
};

// What the command line asks for besides the settings.
struct HostCommand {
  HostSettings settings;
  bool init = false;       // create the data folder and database, then end
  QString addUser;         // add this user (password from standard input), then end
  bool help = false;
};

// Reads the settings and the command. `arguments` include the program name.
// Nothing, and `error` set, on an unknown option, a bad value or an unreadable
// settings file.
std::optional<HostCommand> ReadHostCommand(const QStringList& arguments, QString& error);

// The usage text of --help.
QString HostUsage();

// The database address for messages: a password in it is left out.
QString DatabaseForDisplay(const QString& database);

}  // namespace vtl::service
