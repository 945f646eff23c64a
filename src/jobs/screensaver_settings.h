#pragma once
// The screensaver's settings, as the screensaver program reads them: a
// per-user store under the name "FlashSaver", here the INI file
// "FlashSaver.ini" beside the program's own settings (XDG configuration
// folder + "/Folimora").
#include <QString>

namespace vtl::jobs {

QString ScreensaverSettingsFile();

// Writes the five settings: "File"/"Anim" = the screensaver face
// `screenSaverFolder` + "/Screen.html"; "Option"/"BackColor" "0",
// "ShowCursor" "0", "EmbededSwf" "0", "Quality" "Best". False when the file
// cannot be written.
bool WriteScreensaverSettings(const QString& screenSaverFolder);

}  // namespace vtl::jobs
