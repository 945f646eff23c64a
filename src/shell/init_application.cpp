/*
 * Computes the program's shared folders, temp icon name and language table, stores a copy in a
 * file-local global for appValues and returns it.
 */
#include "shell/init_application.h"

#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/path_text.h"
#include "platform/temp_files.h"

#include <QDir>
#include <QStandardPaths>

namespace vtl::shell {
namespace {

// Holds the struct's defaults until InitApplication assigns it; appValues hands out a reference,
// so a later InitApplication changes what earlier holders see.
AppSharedValues g_values;

// Uses the fallback when Qt cannot name the standard location and returns an empty path.
QString folderOr(QStandardPaths::StandardLocation location, const QString& fallback) {
  const QString path = QStandardPaths::writableLocation(location);
  return path.isEmpty() ? fallback : path;
}

}  // namespace

AppSharedValues InitApplication() {
  AppSharedValues v;
  v.AppFolder = platform::appFolder();
  // The user's own data folder (XDG data home), not a folder beside the temp
  // folder, which an ordinary user cannot create on this system.
  v.UserDataFolder =
      folderOr(QStandardPaths::GenericDataLocation, QDir::homePath() + QStringLiteral("/.local/share")) +
      QStringLiteral("/Folimora");
  platform::EnsureFolderPath(v.UserDataFolder);
  v.FavouritesFolder = folderOr(QStandardPaths::DocumentsLocation, QString()) +
                       QStringLiteral("/My Favourite Template");
  v.BorderShapeFolder = v.AppFolder + QStringLiteral("/BorderShape");
  v.TempFolder = platform::tempFolder();
  const QString iconBase = platform::createUniqueTempFile(QStringLiteral("PS"));
  // The icon name is the unique temp name plus ".ico"; when no temp file could be made it stays
  // empty.
  if (!iconBase.isEmpty()) v.TempIconFile = iconBase + QStringLiteral(".ico");

  const QString languageFile = platform::appPath(QStringLiteral("Language.txt"));
  if (const auto bytes = platform::readWholeFile(languageFile)) {
    QString text = platform::fromCodePage(*bytes);
    // CRLF is turned into LF first so both line endings split alike.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    v.LanguageTable = text.split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last piece, which is dropped: "a\nb\n" gives ["a", "b"].
    if (!v.LanguageTable.isEmpty() && v.LanguageTable.last().isEmpty()) v.LanguageTable.removeLast();
  }
  g_values = v;
  return v;
}

const AppSharedValues& appValues() { return g_values; }

}  // namespace vtl::shell
