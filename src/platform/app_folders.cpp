/*
 * Finds the application folder and builds paths inside it. The folder is chosen from an explicit
 * override, then the VTL_APP_FOLDER variable, then the running program's folder, then the current
 * directory. ensureAppFolderLayout creates each canonical subfolder through the same path lookup.
 */
#include "platform/app_folders.h"

#include "platform/stored_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vtl::platform {
namespace {
// Set by setAppFolder; while empty, the other sources are tried.
QString g_appFolder;
}

QStringList appSubfolders() {
  return {QString::fromLatin1(kTemplateFolder),  QString::fromLatin1(kAlbumTypeFolder),
          QString::fromLatin1(kThumbFolder),     QString::fromLatin1(kFlashFolder),
          QString::fromLatin1(kScreenSaverFolder), QString::fromLatin1(kMyAlbumsFolder),
          QString::fromLatin1(kUploadFolder)};
}

QString appFolder() {
  QString folder = g_appFolder;
  if (folder.isEmpty()) folder = qEnvironmentVariable("VTL_APP_FOLDER");
  if (folder.isEmpty() && QCoreApplication::instance()) {
    folder = QCoreApplication::applicationDirPath();
  }
  if (folder.isEmpty()) folder = QDir::currentPath();
  // The chosen folder is trimmed, passed through nativeFromStored, made absolute and cleaned,
  // which drops any trailing separator.
  folder = QDir::cleanPath(QFileInfo(nativeFromStored(folder.trimmed())).absoluteFilePath());
  return folder;
}

void setAppFolder(const QString& folder) { g_appFolder = folder; }

QString appPath(const QString& storedRelative) {
  return resolveInFolder(appFolder(), storedRelative);
}

bool ensureAppFolderLayout() {
  bool ok = true;
  for (const QString& sub : appSubfolders()) {
    const QString path = appPath(sub);
    // mkpath also succeeds for an existing folder; a failure does not stop the loop, so every
    // other folder is still attempted.
    if (!QDir().mkpath(path)) ok = false;
  }
  return ok;
}

QString settingsFile() {
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Used when Qt reports no writable configuration location.
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/Folimora/Folimora.ini");
}

}  // namespace vtl::platform
