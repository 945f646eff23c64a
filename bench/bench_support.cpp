/*
 * Builds reproducible benchmark inputs and measures memory growth. syntheticPhoto draws everything
 * from one xorshift generator seeded by the caller's seed: a resampled coarse colour grid, then 30
 * shapes, line patches, and finally a texture and noise pass. The picture repeats only while the
 * order of random draws stays the same. ensureSyntheticJpeg encodes such a photo with encodeJpeg
 * and writes it only when the path lacks a JPEG of that pixel size. PeakMemory::start records the
 * baseline that peakBytes later subtracts, so start must run first.
 */
#include "bench_support.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "canvas/picture_resampler.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>

#include <algorithm>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>

namespace vtl::bench {
namespace {

// xorshift32: fast, reproducible noise.
struct Random {
  // A zero state stays zero under these shifts, so every draw would then be 0.
  quint32 state;
  quint32 next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives a value in [0, n) and needs a positive n.
  int below(int n) { return static_cast<int>(next() % quint32(n)); }
};

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
qint64 statusBytes(const char* key) {
  // Readable only on Linux; elsewhere the file does not open, the loop never runs and -1 comes
  // back.
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    // The prefix test is a starts-with check, and the colon stops "VmHWM" from matching a longer
    // key. A line "VmRSS:   12345 kB" parses to 12345, because stoll skips the blanks and stops at
    // " kB", giving 12641280 bytes.
    if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size())) * 1024;
  }
  return -1;
}

}  // namespace

QString cacheFolder(const QString& name) {
  // The path is returned even when mkpath fails, in which case a later write into it fails.
  const QString path = QStringLiteral(VTL_BENCH_CACHE_DIR "/") + name;
  QDir().mkpath(path);
  return path;
}

QImage syntheticPhoto(QSize size, quint32 seed) {
  // The same seed gives the same start state and so the same sequence of draws.
  Random random{seed * 2654435761u + 1};
  // Smooth colour fields: a coarse grid of colours enlarged bilinearly.
  QImage coarse(12, 9, QImage::Format_RGB32);
  for (int y = 0; y < coarse.height(); ++y) {
    for (int x = 0; x < coarse.width(); ++x) {
      // Each channel falls in 40..229, so the fields avoid pure black and white.
      coarse.setPixel(x, y, qRgb(40 + random.below(190), 40 + random.below(190), 40 + random.below(190)));
    }
  }
  QImage photo = canvas::resamplePicture(coarse, size);
  {
    // Objects with soft and hard edges.
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The unit is a tenth of the shorter side and at least 1. For 2400 x 1800 it is 180, so each
    // box side is 90 + [0, 540), that is 90..629 pixels.
    const int unit = std::max(1, std::min(size.width(), size.height()) / 10);
    for (int i = 0; i < 30; ++i) {
      const QRectF box(random.below(size.width()), random.below(size.height()),
                       unit / 2 + random.below(3 * unit), unit / 2 + random.below(3 * unit));
      // Alpha ranges over 90..255, so shapes can be partly see-through.
      const QColor color(random.below(256), random.below(256), random.below(256), 90 + random.below(166));
      // Over 30 shapes this makes ten soft radial blobs fading to transparent, ten solid ellipses
      // and ten solid rectangles.
      if (i % 3 == 0) {
        QRadialGradient gradient(box.center(), std::max(box.width(), box.height()) / 2);
        gradient.setColorAt(0, color);
        gradient.setColorAt(1, Qt::transparent);
        painter.setBrush(gradient);
        painter.drawEllipse(box);
      } else if (i % 3 == 1) {
        painter.setBrush(color);
        painter.drawEllipse(box);
      } else {
        painter.setBrush(color);
        painter.drawRect(box);
      }
    }
    // Fine detail: a few patches of thin lines, like foliage or fabric.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 6; ++i) {
      const QRect patch(random.below(size.width()), random.below(size.height()), unit, unit);
      painter.setPen(QPen(QColor(random.below(256), random.below(256), random.below(256)), 1));
      // Lines run every 3 pixels, each slanting a quarter unit right from top to bottom. A patch
      // near the edge is clipped by the painter.
      for (int x = patch.left(); x < patch.right(); x += 3) painter.drawLine(x, patch.top(), x + unit / 4, patch.bottom());
    }
  }
  // Texture at middle frequencies (like grass, skin, walls), then
  // sensor-like noise on every channel.
  QImage coarseTexture(std::max(2, size.width() / 20), std::max(2, size.height() / 20),
                       QImage::Format_RGB32);
  for (int y = 0; y < coarseTexture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(coarseTexture.scanLine(y));
    for (int x = 0; x < coarseTexture.width(); ++x) row[x] = qRgb(random.below(256), 0, 0);
  }
  const QImage texture = canvas::resamplePicture(coarseTexture, size);
  for (int y = 0; y < photo.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    const auto* detail = reinterpret_cast<const QRgb*>(texture.constScanLine(y));
    for (int x = 0; x < photo.width(); ++x) {
      const quint32 n = random.next();
      // The shade is about -42..42, since (0 - 128) / 3 truncates to -42 and (255 - 128) / 3 is
      // 42.
      const int shade = (qRed(detail[x]) - 128) / 3;
      const auto noisy = [shade](int value, quint32 bits) {
        // The noise is the low 5 bits minus 16, giving -16..15. With value 100, shade 10 and bits
        // & 31 = 3, the result is 100 + 10 + 3 - 16 = 97, clamped to 0..255.
        return std::clamp(value + shade + int(bits & 31) - 16, 0, 255);
      };
      const QRgb p = row[x];
      // One random word serves all three channels through bits 0-4, 8-12 and 16-20.
      row[x] = qRgb(noisy(qRed(p), n), noisy(qGreen(p), n >> 8), noisy(qBlue(p), n >> 16));
    }
  }
  return photo;
}

QByteArray encodeJpeg(const QImage& picture, int quality) {
  canvas::JpegCodec codec;
  QByteArray bytes;
  const canvas::PreparedPicture prepared = canvas::preparePicture(picture);
  // An empty array signals failure, and ensureSyntheticJpeg checks for it.
  if (!codec.append(bytes, prepared.image, quality)) return {};
  return bytes;
}

bool ensureSyntheticJpeg(const QString& path, QSize size, quint32 seed, int quality) {
  // Only the pixel size is compared, so an existing file is kept whatever seed or quality made it.
  if (canvas::photoPixelSize(path) == size) return true;
  const QByteArray bytes = encodeJpeg(syntheticPhoto(size, seed), quality);
  if (bytes.isEmpty()) return false;
  // QSaveFile writes to a temporary file and commit replaces the target, so a failed write leaves
  // nothing partial at path.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

void PeakMemory::start() {
#if defined(__GLIBC__)
  malloc_trim(0);  // what earlier work freed should not count as resident now
#endif
  // "5" resets the VmHWM peak to the current resident size (Linux 4.0 on).
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  // m_reset is true only when the one byte was accepted; only then does peakBytes trust VmHWM.
  m_reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
  clear.close();
  m_baseline = statusBytes("VmRSS");
  if (m_baseline < 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The fallback is the lifetime peak, taken as KiB.
    m_baseline = qint64(usage.ru_maxrss) * 1024;
  }
}

qint64 PeakMemory::peakBytes() const {
  qint64 peak = m_reset ? statusBytes("VmHWM") : -1;
  if (peak < 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peak = qint64(usage.ru_maxrss) * 1024;
  }
  // The result is clamped at 0: a baseline of 200 MiB and a peak of 260 MiB give 60 MiB.
  return std::max<qint64>(0, peak - m_baseline);
}

void reportPeakMemory(benchmark::State& state, const char* name, qint64 bytes) {
  const double mib = double(bytes) / (1024.0 * 1024.0);
  auto it = state.counters.find(name);
  // The first call creates the counter; later calls raise it only for a larger value, so it ends
  // as the maximum over iterations.
  if (it == state.counters.end() || it->second.value < mib) state.counters[name] = mib;
}

int runBenchmarks(int argc, char** argv) {
  // With no platform set, it defaults to offscreen so the benchmarks need no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Google Benchmark takes its own flags first; Qt sees only the rest.
  benchmark::Initialize(&argc, argv);
  QGuiApplication app(argc, argv);
  // Leftover arguments that neither library took end the run with 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vtl::bench
