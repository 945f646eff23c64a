#include "support/gui_application.h"

#include <QGuiApplication>

namespace vtl::test {

void EnsureGuiApplication() {
  if (qGuiApp) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vtl_test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the test program
}

}  // namespace vtl::test
