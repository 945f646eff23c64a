/*
 * Waits for the window to settle and grabs it from its screen. When that grab comes back empty, it
 * has the widget paint itself instead, then saves the picture and prints the result and size.
 */
#include "support/ui/window_grab.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace vtl::test {

bool GrabWindowTo(QWidget& window, const QString& file, int settleMs) {
  QTest::qWait(settleMs);
  QPixmap shot = window.screen()->grabWindow(window.winId());
  if (shot.isNull()) shot = window.grab();
  const bool ok = shot.save(file);
  std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(file), shot.width(),
              shot.height());
  return ok;
}

}  // namespace vtl::test
