// The window tests' main: one QApplication (offscreen unless a platform is
// given) with the program's look, named as the user-interface thread so a
// message put to the program's prompter from any other thread fails at once.
#include "canvas/pixel_pool.h"
#include "platform/prompter.h"
#include "platform/web_engine_process.h"
#include "shell/ui/app_style.h"
#include "shell/ui/web/standard_web_windows.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Some windows host a web view (the product window's book).
  vtl::platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  vtl::shell::ui::ApplyAppStyle(app);
  // The web windows are linked in, not loaded as the program loads them.
  vtl::shell::ui::UseLinkedWebWindows();
  vtl::platform::setUserInterfaceThread(QThread::currentThreadId());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // A window a test closed with delete-on-close is only marked for deletion,
  // and its work (an effect preview, a decode) may still be running. Delete
  // every window and let the pools finish before the libraries' statics go,
  // or that work would run into a library already torn down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A window may own another (a dialog over it): delete only what is left.
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
  for (const QPointer<QWidget>& window : windows) delete window.data();
  vtl::canvas::pixelPool().waitForDone();
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
