// vtl: the command-line front end to Folimora's engine.
#include "shell/cli.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  // Rendering needs a GUI application object; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return vtl::shell::runCli(arguments, out, err);
}
