// The window tests need one QApplication, made before the first web view and
// after the web engine's process settings.
#include "platform/web_engine_process.h"
#include "shell/ui/web/standard_web_windows.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vtl::platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  vtl::shell::ui::UseLinkedWebWindows();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
