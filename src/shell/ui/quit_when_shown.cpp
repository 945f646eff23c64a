#include "shell/ui/quit_when_shown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vtl::shell::ui {
namespace {

class ExposeWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return false;
  }
};

}  // namespace

bool QuitWhenShown(QWidget& window) {
  if (!qEnvironmentVariableIsSet(kQuitWhenShownVariable)) return false;
  QWindow* handle = window.windowHandle();
  if (!handle) return false;
  if (handle->isExposed()) {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  } else {
    handle->installEventFilter(new ExposeWatch(handle));
  }
  return true;
}

}  // namespace vtl::shell::ui
