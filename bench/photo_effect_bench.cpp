// The photo editor's twelve effect tools on a 24-megapixel photo (6000 x
// 4000, made once), each next to ImageMagick's nearest effect on the same
// photo in the same run; the preview of each tool at display size; how soon
// a running tool stops once asked. Conventions: bench/README.md.
//
//   Effect<Tool>/apply             ApplyEffect on the full photo as the window applies it: the
//                                  view's zoom 1/6 (the photo fitted 1,000 pixels wide), so the
//                                  size tools work at six times their slider's size
//   Effect<Tool>/peer_imagemagick  convert-im6.q16 IN.ppm <nearest effect> null:, a whole
//                                  process (start, reading the uncompressed photo, the effect);
//                                  run once (one repetition), as some take minutes
//   EffectPreview/<tool>           ApplyEffect on the 1,000 x 667 display copy (target 40 ms)
//   EffectStop/<tool>              from the stop request to ApplyEffect's return (target 100 ms)
#include "bench_support.h"

#include "canvas/photo_decoder.h"
#include "photoedit/effects/effect_tools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using vtl::photoedit::ApplyEffect;
using vtl::photoedit::DefaultEffectSettings;
using vtl::photoedit::EffectOutcome;
using vtl::photoedit::EffectTool;

constexpr QSize kPhotoSize(6000, 4000);
constexpr double kApplyZoom = 1.0 / 6;
constexpr int kPreviewWidth = 1000;

struct ToolPair {
  const char* name;
  EffectTool tool;
  QStringList magick;  // ImageMagick's nearest effect
};

const std::vector<ToolPair>& toolPairs() {
  static const std::vector<ToolPair> pairs = {
      {"BlackWhite", EffectTool::BlackWhite, {"-colorspace", "Gray"}},
      {"OldPhoto", EffectTool::OldPhoto, {"-sepia-tone", "80%"}},
      {"FilmGrain", EffectTool::FilmGrain, {"+noise", "Gaussian"}},
      {"StudioStyle", EffectTool::StudioStyle, {"-fill", "rgb(255,128,0)", "-tint", "40"}},
      {"SlideFilm", EffectTool::SlideFilm, {"-channel", "RG", "-sigmoidal-contrast", "6x50%", "+channel"}},
      {"OilPainting", EffectTool::OilPainting, {"-paint", "5"}},
      {"ColourOverlay", EffectTool::ColourOverlay, {"-fill", "rgb(255,150,50)", "-colorize", "35%"}},
      // "-sketch 0x20+120" runs out of the pixel cache Debian's policy allows on
      // 24 megapixels; this is the colour-dodge pencil recipe, the same idea as ours.
      {"Sketch", EffectTool::Sketch,
       {"-colorspace", "Gray", "(", "+clone", "-negate", "-blur", "0x6", ")", "-compose", "ColorDodge",
        "-composite"}},
      {"Impressionist", EffectTool::Impressionist, {"-spread", "6"}},
      // "-selective-blur 0x4+10%" took over nine minutes on this photo: too long to
      // run with the others. "-enhance" is ImageMagick's quick edge-keeping smoothing.
      {"Beautify", EffectTool::Beautify, {"-enhance"}},
      {"BasicAdjustment", EffectTool::BasicAdjustment, {"-modulate", "110,120"}},
      {"SoftFocus", EffectTool::SoftFocus, {"-blur", "0x8"}},
  };
  return pairs;
}

// The settings of the apply and preview runs: the initial ones, with the
// basic adjustment doing some work.
vtl::photoedit::EffectSettings benchSettings() {
  auto s = DefaultEffectSettings();
  s.slider[vtl::photoedit::kSliderBrightness] = 10;
  s.slider[vtl::photoedit::kSliderSaturation] = 20;
  return s;
}

QString photoJpeg() {
  return vtl::bench::cacheFolder(QStringLiteral("photo_effect")) + QStringLiteral("/photo-24mp.jpg");
}

const QImage& photo() {
  static const QImage picture = [] {
    if (!vtl::bench::ensureSyntheticJpeg(photoJpeg(), kPhotoSize, 2415)) return QImage();
    return vtl::canvas::decodePhoto(photoJpeg(), QSize(), vtl::canvas::PhotoCaching::DontKeep);
  }();
  return picture;
}

// The same photo, uncompressed, for the peer: it reads it without a JPEG decode.
QString photoPpm() {
  const QString path = vtl::bench::cacheFolder(QStringLiteral("photo_effect")) + QStringLiteral("/photo-24mp.ppm");
  if (QFileInfo(path).size() < qint64(kPhotoSize.width()) * kPhotoSize.height() * 3) {
    photo().convertToFormat(QImage::Format_RGB888).save(path, "PPM");
  }
  return path;
}

void Apply(benchmark::State& state, EffectTool tool) {
  if (photo().isNull()) return state.SkipWithError("no photo");
  const auto settings = benchSettings();
  for (auto _ : state) {
    QImage picture = photo();  // shared; the tool writes a new picture
    if (ApplyEffect(picture, tool, settings, kApplyZoom) != EffectOutcome::Done) {
      return state.SkipWithError("stopped");
    }
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.counters["megapixels"] = photo().width() * double(photo().height()) / 1e6;
}

void Peer(benchmark::State& state, const QString& program, const QStringList& effect) {
  const QString in = photoPpm();
  for (auto _ : state) {
    QProcess process;
    process.start(program, QStringList{in} + effect + QStringList{QStringLiteral("null:")});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
      return state.SkipWithError("convert failed");
    }
  }
}

void Preview(benchmark::State& state, EffectTool tool) {
  if (photo().isNull()) return state.SkipWithError("no photo");
  static const QImage display = photo().scaledToWidth(kPreviewWidth, Qt::SmoothTransformation);
  const auto settings = benchSettings();
  for (auto _ : state) {
    QImage picture = display;
    ApplyEffect(picture, tool, settings, 1.0);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

// A run on the full photo is asked to stop once it has reported some
// progress; the time from the request until ApplyEffect returns.
void Stop(benchmark::State& state, EffectTool tool) {
  if (photo().isNull()) return state.SkipWithError("no photo");
  const auto settings = benchSettings();
  int finishedFirst = 0;
  for (auto _ : state) {
    std::atomic<bool> started{false}, stop{false};
    std::atomic<std::int64_t> returnedAt{0};
    EffectOutcome outcome = EffectOutcome::Done;
    std::thread runner([&] {
      QImage picture = photo();
      outcome = ApplyEffect(picture, tool, settings, kApplyZoom, [&](int) {
        started = true;
        return !stop.load();
      });
      returnedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    while (!started.load() && returnedAt.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto askedAt = std::chrono::steady_clock::now();
    stop = true;
    runner.join();
    const auto latency = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(returnedAt.load())) - askedAt;
    if (outcome == EffectOutcome::Done) ++finishedFirst;
    state.SetIterationTime(std::max(0.0, std::chrono::duration<double>(latency).count()));
  }
  state.counters["finished_before_stop"] = finishedFirst;
}

int registerAll() {
  const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16"));
  for (const ToolPair& pair : toolPairs()) {
    const std::string group = std::string("Effect") + pair.name;
    const EffectTool tool = pair.tool;
    benchmark::RegisterBenchmark((group + "/apply").c_str(), [tool](benchmark::State& st) { Apply(st, tool); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    if (!magick.isEmpty()) {
      const QStringList effect = pair.magick;
      benchmark::RegisterBenchmark((group + "/peer_imagemagick").c_str(),
                                   [magick, effect](benchmark::State& st) { Peer(st, magick, effect); })
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->Repetitions(1);
    }
    benchmark::RegisterBenchmark((std::string("EffectPreview/") + pair.name).c_str(),
                                 [tool](benchmark::State& st) { Preview(st, tool); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("EffectStop/") + pair.name).c_str(),
                                 [tool](benchmark::State& st) { Stop(st, tool); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  return 0;
}

const int registered = registerAll();

}  // namespace

VTL_BENCHMARK_MAIN()
