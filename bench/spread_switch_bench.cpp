// Switching spreads in the editor: the spread on the canvas is saved to its
// page file and the next one loaded (SelectSpread = SavePageFile +
// LoadPageFile). The album has four landscape spreads of 1362 x 500 canvas
// pixels (two 681 x 500 pages, display scale 5), each with six photo frames
// holding a 12-megapixel photo (4000 x 3000 JPEG, quality 90, generated once)
// that covers its frame box. The switch goes round the four spreads.
//
//   SpreadSwitch/switch          a switch as the editor does it, with the photo
//                                cache as the previous switches left it (the
//                                photos of all four spreads fit its budget)
//   SpreadSwitch/switch_cold     the same with the photo cache emptied before
//                                each switch: every photo is decoded again
//   SpreadSwitch/peer_turbojpeg  libjpeg-turbo alone (TurboJPEG, 4:2:0, the
//                                same qualities) encoding and decoding the
//                                pictures a switch stores: the spread's
//                                preview (quality 95) and its six photo-layer
//                                pictures (quality 90)
//
// Counters: peak_MiB (resident high-water mark of an iteration above what was
// resident before it), photo_decodes (photo files decoded per switch).
#include "bench_support.h"
#include "bench_support_album.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/spread_render.h"

#include <QDir>

#include <turbojpeg.h>

#include <vector>

using namespace vtl;

namespace {

constexpr int kSpreads = 4;
constexpr QSize kPhotoSize(4000, 3000);
constexpr int kPhotoQuality = 90;

struct Scene {
  editor::AlbumSession session;
  // Per spread, as a switch stores it: the preview and the photo pictures.
  std::vector<QImage> previews;
  std::vector<std::vector<QImage>> layerPictures;
  QString error;
};

QString makeSpreads(Scene& scene) {
  editor::AlbumSession& s = scene.session;
  if (QString error = bench::SetUpBenchAlbum(s, QStringLiteral("spread_switch")); !error.isEmpty())
    return error;
  quint32 seed = 101;
  for (int i = 0; i < kSpreads; ++i) {
    if (QString error = bench::AddSixPhotoSpread(s, kPhotoSize, seed, kPhotoQuality); !error.isEmpty())
      return error;
    if (!editor::SavePageFile(s, s.pageFilePath(i))) return QStringLiteral("cannot save a spread");
  }

  // What each spread looks like once loaded: the pictures a switch encodes.
  for (int i = 0; i < kSpreads; ++i) {
    if (!editor::LoadPageFile(s, s.pageFilePath(i))) return QStringLiteral("cannot load a spread");
    scene.previews.push_back(editor::RenderSpread(s, 1.0, false, editor::Placeholders::Drawn));
    std::vector<QImage> pictures;
    for (int n = 1; n <= editor::FrameCount(s.canvas); ++n) {
      pictures.push_back(canvas::preparePicture(s.canvas.layer(editor::ContentLayer(n)).picture).image);
    }
    scene.layerPictures.push_back(std::move(pictures));
  }
  s.currentSpread = -1;
  if (!editor::OpenSpread(s, 0)) return QStringLiteral("cannot open spread 0");
  return {};
}

Scene& scene() {
  static Scene instance = [] {
    Scene made;
    made.error = makeSpreads(made);
    return made;
  }();
  return instance;
}

void switchSpreads(benchmark::State& state, bool coldCache) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  editor::AlbumSession& s = sc.session;
  // Repetitions are interleaved with the cold case: go round once so the
  // photos of every spread are cached again, as they are while editing.
  if (!coldCache) {
    for (int i = 0; i < kSpreads; ++i) editor::SelectSpread(s, (s.currentSpread + 1) % kSpreads);
  }
  qint64 decodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (coldCache) canvas::clearPhotoCache();
    const qint64 decodesBefore = canvas::photoCacheStats().misses;
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    if (!editor::SelectSpread(s, (s.currentSpread + 1) % kSpreads)) {
      state.SkipWithError("the switch failed");
      return;
    }

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    decodes += canvas::photoCacheStats().misses - decodesBefore;
    state.ResumeTiming();
  }
  state.counters["photo_decodes"] =
      benchmark::Counter(double(decodes), benchmark::Counter::kAvgIterations);
}

void SpreadSwitch(benchmark::State& state) { switchSpreads(state, false); }
void SpreadSwitchCold(benchmark::State& state) { switchSpreads(state, true); }

// TurboJPEG by itself: encode and decode the preview and the photo pictures of
// one spread, going round the spreads as the switch does.
void SpreadSwitchPeer(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  tjhandle compressor = tjInitCompress();
  tjhandle decompressor = tjInitDecompress();
  const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
  bool failed = false;
  const auto encodeDecode = [&](const QImage& picture, int quality) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(compressor, picture.constBits(), picture.width(), int(picture.bytesPerLine()),
                    picture.height(), pixelFormat, &jpeg, &size, TJSAMP_420, quality, 0) != 0) {
      failed = true;
      return;
    }
    QImage decoded(picture.size(), QImage::Format_RGB32);
    if (tjDecompress2(decompressor, jpeg, size, decoded.bits(), decoded.width(),
                      int(decoded.bytesPerLine()), decoded.height(), pixelFormat, 0) != 0) {
      failed = true;
    }
    benchmark::DoNotOptimize(decoded.constBits());
    tjFree(jpeg);
  };
  int spread = 0;
  for (auto _ : state) {
    spread = (spread + 1) % kSpreads;
    encodeDecode(sc.previews[spread], editor::kPreviewJpegQuality);
    for (const QImage& picture : sc.layerPictures[spread]) {
      encodeDecode(picture, editor::kLayerJpegQuality);
    }
    if (failed) {
      state.SkipWithError("TurboJPEG failed");
      break;
    }
  }
  tjDestroy(compressor);
  tjDestroy(decompressor);
}

}  // namespace

BENCHMARK(SpreadSwitch)->Name("SpreadSwitch/switch")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadSwitchCold)
    ->Name("SpreadSwitch/switch_cold")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadSwitchPeer)
    ->Name("SpreadSwitch/peer_turbojpeg")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

VTL_BENCHMARK_MAIN()
