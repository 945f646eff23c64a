#pragma once
// For benchmarks of windows: a QApplication (offscreen unless a platform is
// given) with the program's look, and ways to let the event loop run until a
// window has done what was asked. Use VTL_WIDGET_BENCHMARK_MAIN() in place of
// VTL_BENCHMARK_MAIN().
#include "bench_support.h"

#include "shell/ui/app_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <functional>

namespace vtl::bench {

// Runs the event loop until `done` holds; false after `ms` without it.
inline bool spinUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

inline int runWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vtl::bench

#define VTL_WIDGET_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return vtl::bench::runWidgetBenchmarks(argc, argv); }
