#include "service/host_settings.h"

#include "online/scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <functional>

#ifndef FOLIMORA_HOST_DEFAULT_CATALOGUE
#define FOLIMORA_HOST_DEFAULT_CATALOGUE ""
#endif

namespace vtl::service {
namespace {

using Apply = std::function<bool(HostSettings&, const QString&)>;

bool toInt(const QString& text, int low, int high, int& out) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value < low || value > high) return false;
  out = value;
  return true;
}

bool toInt64(const QString& text, qint64 low, qint64 high, qint64& out) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok || value < low || value > high) return false;
  out = value;
  return true;
}

bool toBool(const QString& text, bool& out) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes")) {
    out = true;
    return true;
  }
  if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no")) {
    out = false;
    return true;
  }
  return false;
}

const QHash<QString, Apply>& appliers() {
  static const QHash<QString, Apply> table{
      {QStringLiteral("listen"), [](HostSettings& s, const QString& v) { s.listen = v.trimmed(); return !s.listen.isEmpty(); }},
      {QStringLiteral("port"), [](HostSettings& s, const QString& v) { return toInt(v, 0, 65535, s.port); }},
      {QStringLiteral("data"), [](HostSettings& s, const QString& v) { s.dataFolder = v.trimmed(); return !s.dataFolder.isEmpty(); }},
      {QStringLiteral("database"), [](HostSettings& s, const QString& v) { s.database = v.trimmed(); return true; }},
      {QStringLiteral("catalogue"), [](HostSettings& s, const QString& v) { s.catalogue = v.trimmed(); return !s.catalogue.isEmpty(); }},
      {QStringLiteral("scramble-key"), [](HostSettings& s, const QString& v) { s.scrambleKey = v; return !v.isEmpty(); }},
      {QStringLiteral("public-url"), [](HostSettings& s, const QString& v) {
         const QUrl url(v.trimmed());
         // https where a TLS front end stands before the host.
         const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
         if (!url.isValid() || !web || url.host().isEmpty()) return false;
         s.publicUrl = v.trimmed();
         while (s.publicUrl.endsWith(QLatin1Char('/'))) s.publicUrl.chop(1);
         return true;
       }},
      {QStringLiteral("latest-version"), [](HostSettings& s, const QString& v) { s.latestVersion = v.trimmed(); return !s.latestVersion.isEmpty(); }},
      {QStringLiteral("mandatory-update"), [](HostSettings& s, const QString& v) { return toBool(v, s.mandatoryUpdate); }},
      {QStringLiteral("threads"), [](HostSettings& s, const QString& v) { return toInt(v, 2, 1024, s.threads); }},
      {QStringLiteral("max-body-bytes"), [](HostSettings& s, const QString& v) {
         int bytes = 0;
         if (!toInt(v, 1024, 64 * 1024 * 1024, bytes)) return false;
         s.maxBodyBytes = bytes;
         return true;
       }},
      {QStringLiteral("timeout-seconds"), [](HostSettings& s, const QString& v) { return toInt(v, 1, 300, s.timeoutSeconds); }},
      {QStringLiteral("log-requests"), [](HostSettings& s, const QString& v) { return toBool(v, s.logRequests); }},
      {QStringLiteral("max-upload-bytes"), [](HostSettings& s, const QString& v) {
         return toInt64(v, 1024, qint64(1) << 40, s.maxUploadBytes);
       }},
      {QStringLiteral("upload-chunk-bytes"), [](HostSettings& s, const QString& v) {
         return toInt(v, 4096, 256 * 1024 * 1024, s.uploadChunkBytes);
       }},
      {QStringLiteral("max-unfinished-uploads"), [](HostSettings& s, const QString& v) {
         return toInt(v, 1, 1000, s.maxUnfinishedUploads);
       }},
      {QStringLiteral("ticket-minutes"), [](HostSettings& s, const QString& v) { return toInt(v, 1, 7 * 24 * 60, s.ticketMinutes); }},
      {QStringLiteral("price-file"), [](HostSettings& s, const QString& v) { s.priceFile = v.trimmed(); return true; }},
  };
  return table;
}

QString environmentName(const QString& key) {
  return QStringLiteral("FOLIMORA_HOST_") + key.toUpper().replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool apply(HostSettings& s, const QString& key, const QString& value, const QString& source,
           QString& error) {
  const auto it = appliers().constFind(key);
  if (it == appliers().constEnd()) {
    error = source + QStringLiteral(": unknown setting \"") + key + QStringLiteral("\"");
    return false;
  }
  if (!(*it)(s, value)) {
    // The scramble key and the database address are secrets or may hold one.
    const bool secret = key == QLatin1String("scramble-key") || key == QLatin1String("database");
    error = source + QStringLiteral(": bad value for \"") + key + QStringLiteral("\"") +
            (secret ? QString() : QStringLiteral(": ") + value);
    return false;
  }
  return true;
}

// "key = value" lines; blank lines and lines starting with "#" or ";" are
// skipped; a "[section]" line is allowed and ignored.
bool readSettingsFile(const QString& path, HostSettings& s, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = QStringLiteral("cannot read the settings file ") + path + QStringLiteral(": ") + file.errorString();
    return false;
  }
  if (file.size() > 1024 * 1024) {
    error = QStringLiteral("the settings file is too large: ") + path;
    return false;
  }
  QTextStream in(&file);
  int number = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++number;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')) ||
        (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))) {
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString where = path + QLatin1Char(':') + QString::number(number);
    if (equals <= 0) {
      error = where + QStringLiteral(": expected key = value");
      return false;
    }
    if (!apply(s, line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed(), where, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString HostUsage() {
  return QStringLiteral(
      "usage: folimora-host [--config FILE] [--listen ADDR] [--port N] [--data DIR]\n"
      "                     [--database URL] [--catalogue DIR] [--init] [--add-user NAME]\n"
      "\n"
      "  --config FILE     settings file (key = value lines)\n"
      "  --listen ADDR     address to listen on (default 127.0.0.1)\n"
      "  --port N          port (default 8080; 0 picks a free one)\n"
      "  --data DIR        data folder (the SQLite database lives here)\n"
      "  --database URL    sqlite:PATH or postgresql://USER[:PASSWORD]@HOST[:PORT]/DB[?host=SOCKETDIR]\n"
      "  --catalogue DIR   application folder whose Data/Album and Data/template are served\n"
      "  --init            create the data folder and the database, then end\n"
      "  --add-user NAME   add a user; the password is read from standard input\n"
      "  --set KEY=VALUE   any other setting (scramble-key, public-url, latest-version,\n"
      "                    mandatory-update, threads, max-body-bytes, timeout-seconds, log-requests,\n"
      "                    max-upload-bytes, upload-chunk-bytes, max-unfinished-uploads,\n"
      "                    ticket-minutes, price-file)\n"
      "\n"
      "Every setting can also come from the environment as FOLIMORA_HOST_<KEY>\n"
      "(FOLIMORA_HOST_PORT, FOLIMORA_HOST_DATA, ...); the command line wins.\n");
}

std::optional<HostCommand> ReadHostCommand(const QStringList& arguments, QString& error) {
  HostCommand command;
  HostSettings& s = command.settings;
  s.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/folimora-host");
  s.scrambleKey = QString::fromLatin1(online::kDefaultScrambleKey);
  s.catalogue = QString::fromUtf8(FOLIMORA_HOST_DEFAULT_CATALOGUE);

  // Options with a value, by name; the settings key they set.
  static const QHash<QString, QString> optionKeys{
      {QStringLiteral("--listen"), QStringLiteral("listen")},
      {QStringLiteral("--port"), QStringLiteral("port")},
      {QStringLiteral("--data"), QStringLiteral("data")},
      {QStringLiteral("--database"), QStringLiteral("database")},
      {QStringLiteral("--catalogue"), QStringLiteral("catalogue")},
  };
  QString configFile = qEnvironmentVariable("FOLIMORA_HOST_CONFIG");
  QList<std::pair<QString, QString>> fromCommandLine;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    QString option = arguments[i];
    QString value;
    bool hasInlineValue = false;
    if (option.startsWith(QStringLiteral("--")) && option.contains(QLatin1Char('='))) {
      value = option.mid(option.indexOf(QLatin1Char('=')) + 1);
      option = option.left(option.indexOf(QLatin1Char('=')));
      hasInlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasInlineValue) return true;
      if (i + 1 >= arguments.size()) {
        error = option + QStringLiteral(" needs a value");
        return false;
      }
      value = arguments[++i];
      return true;
    };
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
      command.help = true;
    } else if (option == QLatin1String("--init")) {
      command.init = true;
    } else if (option == QLatin1String("--config")) {
      if (!takeValue()) return std::nullopt;
      configFile = value;
    } else if (option == QLatin1String("--add-user")) {
      if (!takeValue()) return std::nullopt;
      command.addUser = value;
      if (command.addUser.isEmpty()) {
        error = QStringLiteral("--add-user needs a user name");
        return std::nullopt;
      }
    } else if (option == QLatin1String("--set")) {
      if (!takeValue()) return std::nullopt;
      const qsizetype equals = value.indexOf(QLatin1Char('='));
      if (equals <= 0) {
        error = QStringLiteral("--set needs KEY=VALUE");
        return std::nullopt;
      }
      fromCommandLine.append({value.left(equals).trimmed().toLower(), value.mid(equals + 1)});
    } else if (optionKeys.contains(option)) {
      if (!takeValue()) return std::nullopt;
      fromCommandLine.append({optionKeys.value(option), value});
    } else {
      error = QStringLiteral("unknown option ") + option;
      return std::nullopt;
    }
  }

  if (!configFile.isEmpty() && !readSettingsFile(configFile, s, error)) return std::nullopt;
  for (auto it = appliers().constBegin(); it != appliers().constEnd(); ++it) {
    const QString name = environmentName(it.key());
    if (!qEnvironmentVariableIsSet(name.toLatin1().constData())) continue;
    if (!apply(s, it.key(), qEnvironmentVariable(name.toLatin1().constData()), name, error)) {
      return std::nullopt;
    }
  }
  for (const auto& [key, value] : fromCommandLine) {
    if (!apply(s, key, value, QStringLiteral("command line"), error)) return std::nullopt;
  }
  if (s.catalogue.isEmpty()) s.catalogue = QDir::currentPath();
  return command;
}

QString DatabaseForDisplay(const QString& database) {
  QUrl url(database);
  if (url.isValid() && !url.password().isEmpty()) {
    url.setPassword(QString());
    return url.toString();
  }
  return database;
}

}  // namespace vtl::service
