#pragma once
// Handing the screensaver program to the desktop. Where XScreenSaver is set
// up for the user (~/.xscreensaver exists), the program is added to its list
// of programs and its settings window ("xscreensaver-settings", or the older
// "xscreensaver-demo") is opened, so the user can choose it there. Otherwise
// nothing of the user's is changed or made, and the user is told where the
// screensaver is and how to start it.
#include "platform/user_decision.h"

#include <QString>

#include <vector>

namespace vtl::jobs {

// The name the screensaver has in XScreenSaver's list.
inline constexpr char kScreensaverListName[] = "Folimora";

struct ScreensaverInstall {
  bool settingsOpened = false;  // its settings window was started
  std::vector<platform::Notice> messages;
};

// `program` is the screensaver program's full path. Programs are found and
// started through platform::desktop().
ScreensaverInstall InstallScreensaver(const QString& program);

// The start of the message saying where the screensaver is and how to start
// it; the message goes on with what was done with XScreenSaver, or why not.
QString ScreensaverHowToStart(const QString& program);

}  // namespace vtl::jobs
