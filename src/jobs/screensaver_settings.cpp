/*
 * Writes the screensaver's five INI values into FlashSaver.ini, which sits in the same folder as
 * the application's own settings file.
 */
#include "jobs/screensaver_settings.h"

#include "platform/app_folders.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::jobs {

QString ScreensaverSettingsFile() {
  return QFileInfo(platform::settingsFile()).dir().filePath(QStringLiteral("FlashSaver.ini"));
}

bool WriteScreensaverSettings(const QString& screenSaverFolder) {
  const QString file = ScreensaverSettingsFile();
  const QString fileSection = QStringLiteral("File");
  const QString option = QStringLiteral("Option");
  const QString zero = QStringLiteral("0");
  // The writes are chained with &&, so the first one that fails skips the rest and the result is
  // false; values written before it are not undone.
  return platform::WriteIniString(fileSection, QStringLiteral("Anim"),
                                  QDir(screenSaverFolder).filePath(QStringLiteral("Screen.html")),
                                  file) &&
         platform::WriteIniString(option, QStringLiteral("BackColor"), zero, file) &&
         platform::WriteIniString(option, QStringLiteral("ShowCursor"), zero, file) &&
         platform::WriteIniString(option, QStringLiteral("EmbededSwf"), zero, file) &&
         platform::WriteIniString(option, QStringLiteral("Quality"), QStringLiteral("Best"), file);
}

}  // namespace vtl::jobs
