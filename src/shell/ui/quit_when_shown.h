#pragma once
// For measuring start-up: with VTL_QUIT_WHEN_SHOWN set, the program writes
// "shown" on standard output as soon as its main window is first on screen
// (exposed) and ends, before it does anything the start asked for. It ends with exit(), which, unlike quit(),
// sends no close event, so the close question is not asked.
class QWidget;

namespace vtl::shell::ui {

inline constexpr char kQuitWhenShownVariable[] = "VTL_QUIT_WHEN_SHOWN";

// True when the variable is set; the application then quits from the event
// loop once `window` (shown) is exposed.
bool QuitWhenShown(QWidget& window);

}  // namespace vtl::shell::ui
