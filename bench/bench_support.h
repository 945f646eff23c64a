#pragma once
// Helpers every benchmark program shares: where generated inputs are kept,
// realistic synthetic photos, peak-memory measurement and the main function.
// The naming and counter conventions that scripts/bench reads are in
// bench/README.md.
#include <QImage>
#include <QSize>
#include <QString>

#include <benchmark/benchmark.h>

namespace vtl::bench {

// <build>/bench/cache/<name>, created when missing. Generated inputs are kept
// there between runs, so they are made once.
QString cacheFolder(const QString& name);

// A photo-like picture: smooth colour fields, shapes with soft and hard
// edges, and sensor-like noise, so a JPEG of it costs what a real photo
// costs (flat colour would make decoding and encoding unrealistically cheap).
// The same seed gives the same picture.
QImage syntheticPhoto(QSize size, quint32 seed);

// `path` holds a JPEG of syntheticPhoto(size, seed) at `quality`; written
// unless a JPEG of that size is there already. False when it cannot be.
bool ensureSyntheticJpeg(const QString& path, QSize size, quint32 seed, int quality = 90);

// The JPEG encoding of `picture` (TurboJPEG, 4:2:0), as the print and the
// previews use.
QByteArray encodeJpeg(const QImage& picture, int quality = 90);

// The resident-memory high-water mark of this process over a stretch of
// work, above what was resident when it started (Linux: the peak counter of
// /proc/self/status is reset at start(); elsewhere the process's lifetime
// peak is used, which only ever grows).
class PeakMemory {
 public:
  void start();
  // Bytes above the resident size at start(); 0 when unknown.
  qint64 peakBytes() const;

 private:
  qint64 m_baseline = 0;
  bool m_reset = false;
};

// Sets the counter `name` to `bytes` in MiB, as the largest value seen over
// the benchmark's iterations.
void reportPeakMemory(benchmark::State& state, const char* name, qint64 bytes);

// Runs the registered benchmarks after creating an offscreen QGuiApplication
// (fonts, painting). Use VTL_BENCHMARK_MAIN() instead of BENCHMARK_MAIN().
int runBenchmarks(int argc, char** argv);

}  // namespace vtl::bench

#define VTL_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return vtl::bench::runBenchmarks(argc, argv); }
