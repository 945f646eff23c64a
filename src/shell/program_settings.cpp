/*
 * Stores the program's remembered folders, window layout and service host address in an INI file
 * through QSettings. Each accessor opens its own QSettings on m_file for that one call, so a read
 * sees the file as it is now and a write is written out when that object is destroyed. The service
 * host is the only value with a fallback chain: a non-blank environment variable, then the stored
 * value, then kDefaultServiceHost.
 */
#include "shell/program_settings.h"

#include "platform/app_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vtl::shell {
namespace {

constexpr char kPhotoFolderKey[] = "Photos/Folder";
constexpr char kAlbumFolderKey[] = "Albums/Folder";
constexpr char kGeometryKey[] = "MainWindow/Geometry";
constexpr char kStateKey[] = "MainWindow/State";
constexpr char kServiceHostKey[] = "Service/Host";

// Beside the user's settings file, but written by Qt alone: that file's
// sections are in the code page, which QSettings would not keep.
QString defaultFile() {
  return QFileInfo(platform::settingsFile()).dir().filePath(QStringLiteral("desktop.ini"));
}

QString withoutTrailingSlash(QString text) {
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

}  // namespace

// An empty argument selects the default file; any other path is kept as given.
ProgramSettings::ProgramSettings(QString file)
    : m_file(file.isEmpty() ? defaultFile() : std::move(file)) {}

QString ProgramSettings::value(const char* key) const {
  QSettings settings(m_file, QSettings::IniFormat);
  return settings.value(QLatin1String(key)).toString();
}

void ProgramSettings::setValue(const char* key, const QString& value) {
  QSettings settings(m_file, QSettings::IniFormat);
  settings.setValue(QLatin1String(key), value);
}

QString ProgramSettings::photoFolder() const { return value(kPhotoFolderKey); }

void ProgramSettings::setPhotoFolder(const QString& folder) { setValue(kPhotoFolderKey, folder); }

QString ProgramSettings::albumFolder() const { return value(kAlbumFolderKey); }

void ProgramSettings::setAlbumFolder(const QString& folder) { setValue(kAlbumFolderKey, folder); }

QByteArray ProgramSettings::mainWindowGeometry() const {
  QSettings settings(m_file, QSettings::IniFormat);
  // A missing key reads as an empty byte array.
  return settings.value(QLatin1String(kGeometryKey)).toByteArray();
}

QByteArray ProgramSettings::mainWindowState() const {
  QSettings settings(m_file, QSettings::IniFormat);
  return settings.value(QLatin1String(kStateKey)).toByteArray();
}

// Geometry and state are written through one QSettings object, so both land in the file together.
void ProgramSettings::setMainWindowLayout(const QByteArray& geometry, const QByteArray& state) {
  QSettings settings(m_file, QSettings::IniFormat);
  settings.setValue(QLatin1String(kGeometryKey), geometry);
  settings.setValue(QLatin1String(kStateKey), state);
}

QString ProgramSettings::serviceHost() const {
  // Whitespace around the variable is trimmed, so a variable that holds only spaces counts as
  // unset.
  const QString fromEnvironment = qEnvironmentVariable(kServiceHostVariable).trimmed();
  if (!fromEnvironment.isEmpty()) return withoutTrailingSlash(fromEnvironment);
  const QString stored = value(kServiceHostKey).trimmed();
  return withoutTrailingSlash(stored.isEmpty() ? QString::fromLatin1(kDefaultServiceHost) : stored);
}

void ProgramSettings::setServiceHost(const QString& host) { setValue(kServiceHostKey, host); }

QUrl ServicePageUrl(const ProgramSettings& settings, const QString& pathAndQuery) {
  QString path = pathAndQuery;
  // Adds a leading slash when it is missing, and serviceHost has no trailing slash, so
  // "sf_sample.htm?sf=1" and "/sf_sample.htm?sf=1" both give host + "/sf_sample.htm?sf=1".
  if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
  return QUrl(settings.serviceHost() + path);
}

}  // namespace vtl::shell
