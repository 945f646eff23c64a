#pragma once
// The web windows themselves, behind the WebWindows interface: what the
// module hands the program, and what tests and tools that link the windows
// use directly (UseLinkedWebWindows).
#include "shell/ui/web_windows.h"

namespace vtl::shell::ui {

WebWindows& StandardWebWindows();

// UseWebWindows(&StandardWebWindows()).
void UseLinkedWebWindows();

}  // namespace vtl::shell::ui
