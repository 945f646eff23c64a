/*
 * Turns the Viewer's command line and its own location into a ViewerLaunch. The arguments are
 * scanned once, in order, for flags and an optional screensaver folder; then the page is resolved
 * in the chosen folder, checked to be a file, and made a file URL. The helper error() builds the
 * failing results. A missing page still carries the title, the screensaver and the self-test
 * flags, so the caller can report it in the mode that was asked for.
 */
#include "jobs/viewer_launch.h"

#include "platform/app_folders.h"
#include "platform/stored_path.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

namespace vtl::jobs {
namespace {

QString screensaverFolder(const QString& given, const QString& programPath) {
  // A given DIR is made absolute against the current directory.
  if (!given.isEmpty()) return QFileInfo(given).absoluteFilePath();
  // A set VTL_APP_FOLDER takes precedence over the program's own location.
  if (!qEnvironmentVariableIsEmpty("VTL_APP_FOLDER")) {
    return platform::appPath(QString::fromLatin1(platform::kScreenSaverFolder));
  }
  // <app>/Data/flash/Viewer -> <app>/Data/ScreenSaver
  const QString dataFolder =
      QDir::cleanPath(QFileInfo(programPath).absoluteDir().absolutePath() + QStringLiteral("/.."));
  return platform::resolveInFolder(dataFolder, QStringLiteral("ScreenSaver"));
}

ViewerLaunch error(ViewerLaunch::Outcome outcome, const QString& text) {
  ViewerLaunch launch;
  launch.outcome = outcome;
  launch.error = text;
  return launch;
}

}  // namespace

QString ViewerTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  // Only a final ".exe" in any letter case is cut: "Trip.EXE" gives "Trip", while "Trip" and
  // "Trip.exe.bak" stay whole.
  if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

QString ViewerUsage() {
  return QStringLiteral(
      "usage: Viewer [--self-test]\n"
      "       Viewer --screensaver [DIR] [--self-test]\n"
      "Plays the e-album (index.html) beside the program, or with --screensaver\n"
      "the screensaver (DIR/Screen.html, default the application folder's\n"
      "Data/ScreenSaver) full screen until a key, a mouse move or Esc.\n"
      "--self-test prints the window title and the page count once the book has\n"
      "loaded, and ends.");
}

ViewerLaunch ParseViewerArguments(const QStringList& arguments, const QString& programPath) {
  ViewerLaunch launch;
  QString folder;
  bool folderGiven = false;
  for (const QString& argument : arguments) {
    // Help ends the scan only if no earlier argument has already returned Usage, because each
    // argument is judged as it comes.
    if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
      launch.outcome = ViewerLaunch::Outcome::Help;
      return launch;
    }
    if (argument == QStringLiteral("--screensaver")) {
      launch.screensaver = true;
    } else if (argument == QStringLiteral("--self-test")) {
      launch.selfTest = true;
    } else if (argument == QStringLiteral("-root")) {
      // XScreenSaver's way of saying "the whole screen", which it already is.
    } else if (argument.startsWith(QLatin1Char('-'))) {
      return error(ViewerLaunch::Outcome::Usage, QStringLiteral("Viewer: unknown option ") + argument);
    } else if (launch.screensaver && !folderGiven) {
      folder = argument;
      folderGiven = true;
    } else {
      return error(ViewerLaunch::Outcome::Usage, QStringLiteral("Viewer: unexpected ") + argument);
    }
  }

  QString page;
  if (launch.screensaver) {
    page = platform::resolveInFolder(screensaverFolder(folder, programPath),
                                     QString::fromLatin1(kScreensaverPage));
    launch.title = QString::fromUtf8(kScreensaverTitle);
  } else {
    page = platform::resolveInFolder(QFileInfo(programPath).absolutePath(),
                                     QString::fromLatin1(kEAlbumPage));
    launch.title = ViewerTitle(programPath);
  }
  // A directory of that name counts as missing, as does no file at all.
  if (!QFileInfo(page).isFile()) {
    const char* missing = launch.screensaver ? kScreensaverMissingText : kEAlbumMissingText;
    ViewerLaunch failed = error(ViewerLaunch::Outcome::Error, QString::fromUtf8(missing) + page);
    failed.title = launch.title;
    failed.screensaver = launch.screensaver;
    failed.selfTest = launch.selfTest;
    return failed;
  }
  launch.page = QUrl::fromLocalFile(page);
  if (launch.screensaver) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("saver"), QStringLiteral("1"));
    launch.page.setQuery(query);
  }
  return launch;
}

}  // namespace vtl::jobs
