// The print render of one spread: a landscape spread of 6020 x 2210 output
// pixels (a canvas of 3010 x 1105 at a display scale of 2) with six photo
// frames, each holding a 12-megapixel photo (4000 x 3000 JPEG, quality 90)
// that covers its frame box and is clipped to it. The render goes through
// RenderLayeredImage with pictureOf decoding each photo at the DCT scale its
// output size needs, and the spread is encoded once as a JPEG.
//
//   PrintRender/render          the print as the job runner does it, photos
//                               decoded through the photo cache (emptied
//                               before each iteration, so every one decodes)
//   PrintRender/render_nokeep   the same with PhotoCaching::DontKeep: the
//                               decodes are not kept, so at most one is alive
//   PrintRender/render_overlap  DontKeep, and pictureOfInBackground: the next
//                               photo is decoded while the last is scaled
//   PrintRender/compose_only    the compositing alone: photos already decoded
//                               and cached, no encode (what the render adds)
//   PrintRender/floor           the work no print can avoid: each photo
//                               decoded once at the same DCT scale, and the
//                               same spread encoded once
//
// Counter peak_MiB: the resident-memory high-water mark of an iteration above
// what was resident before it (the largest over the iterations).
#include "bench_support.h"

#include "canvas/compositor.h"
#include "canvas/layered_image.h"
#include "canvas/photo_decoder.h"
#include "canvas/picture_resampler.h"

#include <QDir>

#include <cmath>
#include <vector>

using namespace vtl;
using namespace vtl::canvas;

namespace {

constexpr double kDisplayScale = 2.0;
constexpr QSize kCanvas(3010, 1105);
constexpr QSize kPhotoSize(4000, 3000);
constexpr int kQuality = 90;

// Frame boxes in canvas pixels: on each page one tall frame and two stacked
// ones, 60-pixel margins, 30-pixel gaps.
const QRect kFrameBoxes[] = {
    QRect(60, 60, 800, 985),  QRect(890, 60, 555, 477),  QRect(890, 567, 555, 478),
    QRect(1565, 60, 555, 477), QRect(1565, 567, 555, 478), QRect(2150, 60, 800, 985),
};

struct Photo {
  QString path;
  int contentLayer = 0;
  QRect box;
  QSize outputSize;  // of the content layer
};

struct Scene {
  LayeredImage image;
  std::vector<Photo> photos;
  QImage reference;  // the rendered spread, encoded by the floor
  bool ok = false;
};

// The photo covers the box, centred, aspect kept, as a frame shows it.
QRect coverRect(const QRect& box, QSize photo) {
  int width = 0, height = 0;
  if (double(photo.width()) / photo.height() > double(box.width()) / box.height()) {
    height = box.height();
    width = int(std::lround(double(box.height()) * photo.width() / photo.height()));
  } else {
    width = box.width();
    height = int(std::lround(double(box.width()) * photo.height() / photo.width()));
  }
  return QRect(int(std::lround((box.width() - width) / 2.0 + box.left())),
               int(std::lround((box.height() - height) / 2.0 + box.top())), width, height);
}

QSize outputSizeOf(const QRect& rect) {
  const auto edge = [](int c) { return int(std::floor(c * kDisplayScale + 0.5)); };
  return QSize(edge(rect.left() + rect.width()) - edge(rect.left()),
               edge(rect.top() + rect.height()) - edge(rect.top()));
}

RenderRequest printRequest(const Scene& scene, PhotoCaching caching, bool background = false) {
  RenderRequest request;
  request.scale = kDisplayScale;
  request.pictureOfInBackground = background;
  request.clipOf = [&scene](int layer) -> std::optional<QRect> {
    for (const Photo& photo : scene.photos) {
      if (photo.contentLayer == layer) return photo.box;
    }
    return std::nullopt;
  };
  request.pictureOf = [&scene, caching](int layer, QSize outputSize) {
    for (const Photo& photo : scene.photos) {
      if (photo.contentLayer == layer) return decodePhoto(photo.path, outputSize, caching);
    }
    return QImage();
  };
  return request;
}

Scene makeScene() {
  Scene scene;
  const QString folder = bench::cacheFolder(QStringLiteral("print_render"));
  scene.image.newBlankImage(kCanvas.width(), kCanvas.height());
  int seed = 1;
  for (const QRect& box : kFrameBoxes) {
    Photo photo;
    photo.path = QDir(folder).filePath(QStringLiteral("photo_v2_%1.jpg").arg(seed));
    if (!bench::ensureSyntheticJpeg(photo.path, kPhotoSize, seed, kQuality)) return scene;
    ++seed;
    photo.box = box;
    // A frame's three layers: lowest, content (the photo at canvas
    // resolution, as a page file stores it), frame box (a marker, hidden for
    // export).
    Layer lowest;
    lowest.left = box.left();
    lowest.top = box.top();
    lowest.width = box.width();
    lowest.height = box.height();
    scene.image.addLayer(lowest);
    const QRect cover = coverRect(box, kPhotoSize);
    Layer content;
    content.left = cover.left();
    content.top = cover.top();
    content.width = cover.width();
    content.height = cover.height();
    content.picture = resamplePicture(decodePhoto(photo.path, cover.size(), PhotoCaching::DontKeep),
                                      cover.size());
    photo.contentLayer = scene.image.addLayer(content);
    photo.outputSize = outputSizeOf(cover);
    Layer marker = lowest;
    marker.visible = false;
    scene.image.addLayer(marker);
    scene.photos.push_back(photo);
  }
  clearPhotoCache();
  scene.reference = RenderLayeredImage(scene.image, printRequest(scene, PhotoCaching::DontKeep));
  scene.ok = scene.reference.size() == QSize(6020, 2210);
  return scene;
}

Scene& scene() {
  static Scene instance = makeScene();
  return instance;
}

void renderPrint(benchmark::State& state, PhotoCaching caching, bool background) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  const RenderRequest request = printRequest(s, caching, background);
  qint64 jpegBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearPhotoCache();
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    QImage spread = RenderLayeredImage(s.image, request);
    const QByteArray jpeg = bench::encodeJpeg(spread, kQuality);
    benchmark::DoNotOptimize(jpeg.constData());
    jpegBytes = jpeg.size();

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    spread = QImage();
    clearPhotoCache();
    state.ResumeTiming();
  }
  state.counters["jpeg_MiB"] = double(jpegBytes) / (1024.0 * 1024.0);
}

// The compositing alone: photos already decoded (in the cache), no encode.
void PrintCompose(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  const RenderRequest request = printRequest(s, PhotoCaching::Keep);
  clearPhotoCache();
  RenderLayeredImage(s.image, request);  // fills the cache
  for (auto _ : state) {
    const QImage spread = RenderLayeredImage(s.image, request);
    benchmark::DoNotOptimize(spread.constBits());
  }
  clearPhotoCache();
}

void PrintRender(benchmark::State& state) { renderPrint(state, PhotoCaching::Keep, false); }
void PrintRenderNoKeep(benchmark::State& state) { renderPrint(state, PhotoCaching::DontKeep, false); }
void PrintRenderOverlap(benchmark::State& state) { renderPrint(state, PhotoCaching::DontKeep, true); }

void PrintRenderFloor(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  qint64 jpegBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearPhotoCache();
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    for (const Photo& photo : s.photos) {
      const QImage decoded = decodePhoto(photo.path, photo.outputSize, PhotoCaching::DontKeep);
      benchmark::DoNotOptimize(decoded.constBits());
    }
    const QByteArray jpeg = bench::encodeJpeg(s.reference, kQuality);
    benchmark::DoNotOptimize(jpeg.constData());
    jpegBytes = jpeg.size();

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    state.ResumeTiming();
  }
  state.counters["jpeg_MiB"] = double(jpegBytes) / (1024.0 * 1024.0);
}

}  // namespace

// A few iterations per repetition: one print takes about half a second, and
// a single one is at the mercy of whatever else the machine does.
constexpr double kMinSeconds = 2.0;

BENCHMARK(PrintRender)
    ->Name("PrintRender/render")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(PrintRenderNoKeep)
    ->Name("PrintRender/render_nokeep")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(PrintRenderOverlap)
    ->Name("PrintRender/render_overlap")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(PrintCompose)->Name("PrintRender/compose_only")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PrintRenderFloor)
    ->Name("PrintRender/floor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();

VTL_BENCHMARK_MAIN()
