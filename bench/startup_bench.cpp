// Start-up of the desktop program, warm: `folimora` started offscreen on the
// bundled catalogue until its main window is first exposed (it quits there,
// VTL_QUIT_WHEN_SHOWN, saying "shown" first), against the floor: an empty Qt
// Widgets program of its own (startup/empty_window.cpp, linking Qt Widgets
// alone) that shows one window and says so the same way. Each is timed from
// its start until it says "shown"; its end is not counted. A third case shows
// one line of Chinese text in that window: the fonts every window with text
// loads.
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

QProcessEnvironment environment() {
  // Settings, the instance socket and the desktop files stay in the cache.
  const QString home = vtl::bench::cacheFolder(QStringLiteral("startup"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VTL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
  env.insert(QStringLiteral("VTL_APP_FOLDER"), QStringLiteral(VTL_BUILT_APP_FOLDER));
  for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const QString folder = home + QLatin1Char('/') + QString::fromLatin1(name).toLower();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QString::fromLatin1(name), folder);
  }
  return env;
}

// Starts the program and returns the milliseconds until it says "shown"
// (its window is exposed); its end is waited for but not counted. -1 on
// failure.
double runOnce(const QString& program, const QStringList& arguments, QString& error) {
  QProcess process;
  process.setProcessEnvironment(environment());
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  QByteArray out;
  double shownMs = -1;
  while (shownMs < 0 && process.waitForReadyRead(30000)) {
    out += process.readAllStandardOutput();
    if (out.contains("shown\n")) shownMs = clock.nsecsElapsed() / 1e6;
  }
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    error = program + QStringLiteral(" did not end");
    return -1;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || shownMs < 0) {
    error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).right(400);
    return -1;
  }
  return shownMs;
}

void measure(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QString error;
  // Warm: the first start reads the libraries and fonts from disk.
  if (runOnce(program, arguments, error) < 0) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  for (auto _ : state) {
    const double ms = runOnce(program, arguments, error);
    if (ms < 0) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}

void StartupMainWindow(benchmark::State& state) {
  measure(state, QStringLiteral(VTL_FOLIMORA_PROGRAM), {QStringLiteral("--no-register")});
}

void StartupFloor(benchmark::State& state) {
  measure(state, QStringLiteral(VTL_EMPTY_WINDOW_PROGRAM), {});
}

void StartupTextWindow(benchmark::State& state) {
  measure(state, QStringLiteral(VTL_EMPTY_WINDOW_PROGRAM), {QStringLiteral("--text")});
}

BENCHMARK(StartupMainWindow)->Name("Startup/main_window")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StartupFloor)->Name("Startup/floor")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StartupTextWindow)->Name("Startup/text_window")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return vtl::bench::runBenchmarks(argc, argv); }
