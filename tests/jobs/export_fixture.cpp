/*
 * Sets up the shared e-album and screensaver test environment. The constructor points the platform
 * at an application folder inside the album's test folder, writes the player files there and
 * prepares the home folder. The destructor clears that folder setting again. The helpers resolve
 * application paths, write music files and read a file's bytes or modification time.
 */
#include "jobs/export_fixture.h"

#include "platform/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vtl::test {

ExportTest::ExportTest() {
  platform::setAppFolder(album.folder.path(QStringLiteral("app")));
  const QString viewerPath = album.folder.write(QStringLiteral("app/Data/flash/Viewer"), viewer);
  // Adds owner-execute to the viewer script's existing permissions rather than replacing them, so
  // the script written from `viewer` can be run.
  QFile::setPermissions(viewerPath, QFile::permissions(viewerPath) | QFileDevice::ExeOwner);
  album.folder.write(QStringLiteral("app/Data/flash/Book.html"), "<html>book</html>");
  album.folder.write(QStringLiteral("app/Data/flash/player/player.js"), "player();");
  album.folder.write(QStringLiteral("app/Data/ScreenSaver/Screen.html"), "<html>screen</html>");
  album.folder.write(QStringLiteral("app/Data/ScreenSaver/player/player.js"), "player();");
  QDir().mkpath(home.path(QStringLiteral("home")));
  desktop.fileManagerAnswers = true;
}

// Resets the application folder so that later tests do not resolve paths into this test's folder.
ExportTest::~ExportTest() { platform::setAppFolder(QString()); }

QString ExportTest::app(const QString& relative) const {
  return album.folder.path(QStringLiteral("app/") + relative);
}

QString ExportTest::song(const QString& name, const QByteArray& content) {
  return album.folder.write(QStringLiteral("music/") + name, content);
}

QByteArray ExportTest::bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QDateTime ExportTest::modified(const QString& path) { return QFileInfo(path).lastModified(); }

}  // namespace vtl::test
