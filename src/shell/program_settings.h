#pragma once
// What the desktop program remembers between runs (the main window's layout,
// the folders photos and albums were last chosen from) and where the service
// host is.
// Kept in "desktop.ini" beside the user's settings file; the service host's
// address can also come from the environment (VTL_SERVICE_HOST), which wins.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace vtl::shell {

inline constexpr char kServiceHostVariable[] = "VTL_SERVICE_HOST";
inline constexpr char kDefaultServiceHost[] = "http://127.0.0.1:8080";

class ProgramSettings {
 public:
  // "desktop.ini" in the folder of platform::settingsFile(), or `file`.
  explicit ProgramSettings(QString file = {});

  const QString& file() const { return m_file; }

  QString photoFolder() const;
  void setPhotoFolder(const QString& folder);

  // The folder an album file was last chosen from in the open dialog.
  QString albumFolder() const;
  void setAlbumFolder(const QString& folder);

  // The main window's geometry and dock layout, as Qt saves them.
  QByteArray mainWindowGeometry() const;
  QByteArray mainWindowState() const;
  void setMainWindowLayout(const QByteArray& geometry, const QByteArray& state);

  // The service host's root, without a trailing "/": the environment, the
  // file's "Service/Host", or http://127.0.0.1:8080.
  QString serviceHost() const;
  void setServiceHost(const QString& host);

 private:
  QString value(const char* key) const;
  void setValue(const char* key, const QString& value);
  QString m_file;
};

// The service host's page `pathAndQuery` ("/sf_sample.htm?sf=1"): the host of
// `settings` + the path, as the pages of the design are given.
QUrl ServicePageUrl(const ProgramSettings& settings, const QString& pathAndQuery);

}  // namespace vtl::shell
