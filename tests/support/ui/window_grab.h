#pragma once
// The screenshot programs' one way to take a picture of a window.
#include <QString>

class QWidget;

namespace vtl::test {

// Waits `settleMs` (the window laid out, its pictures decoded, painted), then
// writes the window as the screen shows it (as drawn by itself where the
// platform cannot grab the screen) to `file`, and says so on standard output
// with its size. False when the picture could not be written.
bool GrabWindowTo(QWidget& window, const QString& file, int settleMs = 400);

}  // namespace vtl::test
