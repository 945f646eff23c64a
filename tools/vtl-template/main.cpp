// vtl-template: builds the catalogue's templates and products from their
// sources (docs/template-sources.md).
#include "authoring/cli.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Qt's own notices would drown the one line an error gets; VTL_VERBOSE=1 shows them.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIntValue("VTL_VERBOSE") == 0) qInstallMessageHandler(quietMessageHandler);
  // Texts need fonts, fonts need a GUI application; no window is shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return vtl::authoring::RunTemplateTool(arguments, out, err);
}
