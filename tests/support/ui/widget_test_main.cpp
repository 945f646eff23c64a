// The window tests' main: one QApplication (offscreen unless a platform is
// given) with the program's look, named as the user-interface thread so a
// message put to the program's prompter from any other thread fails at once.
#include "platform/prompter.h"
#include "platform/web_engine_process.h"
#include "shell/ui/app_style.h"
#include "shell/ui/web/standard_web_windows.h"

#include <QApplication>
#include <QThread>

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
  return RUN_ALL_TESTS();
}
