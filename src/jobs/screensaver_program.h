#pragma once
// The screensaver program "vantorel.scr" in the screensaver folder. The
// program that plays the screensaver is the e-album player in its
// screensaver face (`Viewer --screensaver DIR`, in Data/flash); vantorel.scr
// is a small launcher that starts it for this folder, found from its own
// place, so it stays right when the application folder moves.
#include <QByteArray>
#include <QString>

namespace vtl::jobs {

inline constexpr char kScreensaverProgramName[] = "vantorel.scr";

// The launcher's text: a POSIX shell script that replaces itself with the
// player ("../flash/Viewer" from its own folder), passing "--screensaver",
// its folder and its own arguments on as separate arguments.
QByteArray ScreensaverProgramText();

// Writes the launcher to `path` as an executable file, atomically. False
// when it cannot; `error` says why.
bool WriteScreensaverProgram(const QString& path, QString* error = nullptr);

}  // namespace vtl::jobs
