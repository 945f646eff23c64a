#pragma once
// The first instance of the desktop program after its start: the splash,
// which builds the main window and its panels behind its status texts; the
// requests of later starts routed to the window; the start's own request
// dispatched over it once it is shown.
#include "shell/startup.h"

namespace vtl::shell {
class StartupRouter;
}

namespace vtl::shell::ui {

// Runs the program until the main window's exit; returns the exit code.
// `start` is RunStartup's outcome (Next::RunFirstInstance); its channel is
// kept alive here.
int RunDesktopProgram(StartupOutcome& start, StartupRouter& router);

}  // namespace vtl::shell::ui
