// vtl: the command-line front end to Folimora's engine.
#include "cli/cli.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's own notices (missing runtime folder and the like) would break the
// promise of one clear line per error; VTL_VERBOSE=1 shows them.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIntValue("VTL_VERBOSE") == 0) qInstallMessageHandler(quietMessageHandler);
  // Rendering needs a GUI application object; no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Taken before the application object, which swallows options of its own
  // such as --style (a `vtl wordart` option).
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  return vtl::cli::runCli(arguments, out, err);
}
