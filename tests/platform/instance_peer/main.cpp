// A stand-in for the desktop program in the single-instance tests: starts the
// way folimora does (shell::RunStartup) and records every request that reaches
// it.
//
//   vtl_instance_peer SOCKET DATA_HOME RECORD_FILE [WORDS...]
//
// Prints "first ACTION TEXT" once it listens (then runs until a close
// request), or "second" when it handed its request over, and ends.
#include "platform/startup_command.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace vtl;

namespace {

class RecordingRouter : public platform::InstanceRequestRouter {
 public:
  explicit RecordingRouter(QString file) : m_file(std::move(file)) {}
  void bringToFront() override { record(QStringLiteral("front")); }
  void download(const QString& rest) override { record(QStringLiteral("download\t") + rest); }
  void uploadFinished(const QString& file) override { record(QStringLiteral("upload\t") + file); }
  void openAlbum(const QString& rest) override { record(QStringLiteral("open\t") + rest); }
  void closeRequested() override {
    record(QStringLiteral("close"));
    QCoreApplication::quit();
  }

 private:
  void record(const QString& line) {
    QFile file(m_file);
    if (file.open(QIODevice::Append)) file.write(line.toUtf8() + '\n');
  }
  QString m_file;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: vtl_instance_peer SOCKET DATA_HOME RECORD_FILE [WORDS...]\n");
    return 2;
  }
  RecordingRouter router(arguments[3]);
  shell::StartupSettings settings;
  settings.socketPath = arguments[1];
  settings.dataHome = arguments[2];
  settings.runRegistrationTools = false;
  shell::StartupOutcome outcome = shell::RunStartup(arguments.mid(4), router, settings);
  if (outcome.next != shell::StartupOutcome::Next::RunFirstInstance) {
    std::printf("second\n");
    return outcome.exitCode;
  }
  std::printf("first %d %s\n", int(outcome.request.action), outcome.request.text.toUtf8().constData());
  std::fflush(stdout);
  // A forgotten peer must not outlive its test.
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);
  return app.exec();
}
