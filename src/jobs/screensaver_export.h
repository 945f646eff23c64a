#pragma once
// The screensaver (the MAKESCR work), in the application folder's
// "Data/ScreenSaver" beside its player face Screen.html (put there by the
// build):
//
//   vantorel.scr        the screensaver program (screensaver_program.h),
//                       written only when it is missing
//   Photo/pagedata.xml, Photo/pagedata.js, Photo/tp...  pages, black background
//
// then the five settings of "FlashSaver" (screensaver_settings.h), and,
// unless the caller says not to, the program is handed to the desktop
// (screensaver_install.h). Later exports only refresh the pages and settings.
#include "editor/album_session.h"
#include "jobs/ealbum_result.h"
#include "platform/progress.h"

#include <QString>

namespace vtl::jobs {

// The screensaver folder of an application folder.
QString ScreensaverFolder(const QString& appFolder);

// What stops the screensaver before anything is written, as one line for the
// user; "" when it can be made: no album open, a player file missing (the
// Viewer in Data/flash, Screen.html and player/ in the screensaver folder), a
// screensaver folder that cannot be written.
QString ScreensaverInputProblem(const editor::AlbumSession& session, const QString& appFolder);

// Checks the player files first (Screen.html and player/ in the screensaver
// folder, the Viewer in Data/flash); pages are built whole before they
// replace the old ones, and Cancel while they are drawn leaves the pages and
// settings as they were.
OutputJobResult MakeScreensaver(const editor::AlbumSession& session, const QString& appFolder,
                                bool install, platform::Progress& progress);

}  // namespace vtl::jobs
