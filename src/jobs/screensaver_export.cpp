/*
 * Builds the screensaver in the application folder's screensaver folder in a fixed order: every
 * input is checked, the launcher is written if missing, then the pages, then the settings, then
 * the optional hand-over to the desktop. Each step returns a failed result at its first problem,
 * so no later step runs after an earlier one failed. A Cancel while the pages are drawn returns
 * with cancelled set and ok left false.
 */
#include "jobs/screensaver_export.h"

#include "jobs/ealbum_pages.h"
#include "jobs/screensaver_install.h"
#include "jobs/screensaver_program.h"
#include "jobs/screensaver_settings.h"
#include "platform/app_folders.h"
#include "platform/folder_access.h"
#include "platform/program_name.h"
#include "platform/stored_path.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::jobs {

QString ScreensaverFolder(const QString& appFolder) {
  return platform::resolveInFolder(appFolder, QString::fromLatin1(platform::kScreenSaverFolder));
}

QString ScreensaverInputProblem(const editor::AlbumSession& session, const QString& appFolder) {
  if (!session.isOpen()) return QStringLiteral("没有打开的相册");
  const QString folder = ScreensaverFolder(appFolder);
  const QString flash =
      platform::resolveInFolder(appFolder, QString::fromLatin1(platform::kFlashFolder));
  // The three player files are checked in this order, and the first one missing is named with its
  // full path.
  for (const QString& needed :
       {platform::resolveInFolder(flash, platform::nativeProgramName(QStringLiteral("Viewer.exe"))),
        platform::resolveInFolder(folder, QStringLiteral("Screen.html")),
        platform::resolveInFolder(folder, QStringLiteral("player"))}) {
    if (!QFileInfo::exists(needed)) return QStringLiteral("找不到屏保播放器文件：") + needed;
  }
  // Writability is tested last, so a missing player file is reported before a folder that cannot
  // be written.
  if (!platform::canWriteInto(folder)) return QStringLiteral("不能写入该文件夹：") + folder;
  return {};
}

OutputJobResult MakeScreensaver(const editor::AlbumSession& session, const QString& appFolder,
                                bool install, platform::Progress& progress) {
  OutputJobResult r;
  if (const QString problem = ScreensaverInputProblem(session, appFolder); !problem.isEmpty()) {
    return r.fail(problem);
  }
  r.folder = ScreensaverFolder(appFolder);
  r.program = QDir(r.folder).filePath(QString::fromLatin1(kScreensaverProgramName));
  QString why;
  // An existing launcher is kept as it is; only a missing one is written.
  if (!QFileInfo::exists(r.program) && !WriteScreensaverProgram(r.program, &why)) {
    return r.fail(QStringLiteral("不能写入屏保程序：") + why);
  }
  const PageflipOutcome pages = WritePageflipExportWhole(session, r.folder, true, progress);
  // Cancel is checked before ok, so a cancelled export is not reported as a failure.
  if (pages.cancelled) {
    r.cancelled = true;
    return r;
  }
  if (!pages.ok) return r.fail(pages.error);
  if (!WriteScreensaverSettings(r.folder)) {
    return r.fail(QStringLiteral("不能写入屏保设置：") + ScreensaverSettingsFile());
  }
  r.ok = true;
  // ok is already set here: messages from the desktop hand-over are added to the result but never
  // turn the export into a failure.
  if (install) {
    ScreensaverInstall installed = InstallScreensaver(r.program);
    r.messages.insert(r.messages.end(), installed.messages.begin(), installed.messages.end());
  }
  progress.setPercent(100);
  return r;
}

}  // namespace vtl::jobs
