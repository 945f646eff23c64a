/*
 * When the start-up measuring variable is set, prints "shown" and exits once the main window is
 * exposed: at once if it already is, otherwise through an ExposeWatch filter on its QWindow.
 */
#include "shell/ui/quit_when_shown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace vtl::shell::ui {
namespace {

// Says so on standard output, for whoever measures, then ends.
void shownThenQuit() {
  std::fputs("shown\n", stdout);
  std::fflush(stdout);
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

class ExposeWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // m_done keeps a later exposure from queuing a second exit; the filter never consumes the
    // event.
    if (!m_done && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      m_done = true;
      shownThenQuit();
    }
    return false;
  }

 private:
  bool m_done = false;
};

}  // namespace

bool QuitWhenShown(QWidget& window) {
  if (!qEnvironmentVariableIsSet(kQuitWhenShownVariable)) return false;
  QWindow* handle = window.windowHandle();
  // A window that has never been shown has no handle yet, so this returns false and does nothing.
  if (!handle) return false;
  if (handle->isExposed()) {
    shownThenQuit();
  } else {
    handle->installEventFilter(new ExposeWatch(handle));
  }
  return true;
}

}  // namespace vtl::shell::ui
