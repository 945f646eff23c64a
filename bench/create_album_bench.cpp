// Creating an auto-filled album, the whole job CREATEALBUMAUTO as `vtl new
// --autofill` and the photo selection window run it: 80 photos (4000 x 3000
// JPEGs, quality 90, generated once) already in the selection list are copied
// into the album's image folder under their digests, then 25 landscape
// spreads (two 681 x 500 pages, display scale 4.42) are built from the
// product's templates (two photo frames left, one right; the flyleaf one),
// each frame filled from the pool as its spread is built, every spread saved
// to its page file and the album file written. 73 frames take a photo.
//
//   CreateAlbum/auto   the job, from an empty album folder and a cold photo cache
//   CreateAlbum/floor  what no implementation can avoid, spread over the
//                      cores as the job may spread it: each photo read,
//                      digested and written once, each placed photo decoded
//                      once at the DCT scale its frame's kept picture needs, and each
//                      spread's preview (1362 x 500) encoded once
//
// Counters: ms_per_spread (the job's time per spread), decodes (pixel decodes
// of the job), photos_placed, peak_MiB.
#include "bench_support.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "canvas/layer_stream.h"
#include "canvas/photo_decoder.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_digest.h"
#include "jobs/photo_load.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "shell/album_workflow_create.h"
#include "template/template_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

using namespace vtl;

namespace {

constexpr int kSpreads = 25;
constexpr int kPhotos = 80;
constexpr QSize kPhotoSize(4000, 3000);
constexpr QSize kPage(681, 500);

struct Scene {
  QString app;
  QString albums;
  QStringList photos;
  album::AlbumRecord product;
  jobs::PhotoSelection selection;
  QString error;
};

bool writeTemplate(const QString& path, const QList<QRect>& boxes) {
  canvas::LayeredImage image;
  if (!image.newBlankImage(kPage.width(), kPage.height())) return false;
  for (const QRect& box : boxes) {
    const auto layers = editor::AddFrame(image);
    for (int layer : layers) image.setLayerRect(layer, box);
    editor::FrameRecord record;
    record.setNumber(editor::kFrameKind, editor::kFrameKindPhoto);
    record.setNumber(editor::kFrameCoversBox, 1);
    record.setNumber(editor::kFrameSide, 0);
    editor::WriteFrame(image, editor::FrameCount(image), record);
  }
  templates::TemplateHeader header;
  header.name = platform::toCodePage(QStringLiteral("bench"));
  header.version = 3;
  header.kind = 1;
  header.frameCount = static_cast<std::int32_t>(boxes.size());
  QImage preview(160, 120, QImage::Format_RGB32);
  preview.fill(Qt::white);
  return templates::WriteTemplateFile(path, header, bench::encodeJpeg(preview),
                                      canvas::encodeLayerStream(image, 90));
}

// The frame boxes the job fills, in canvas pixels, for the floor's decodes.
const QList<QRect> kLeftFrames = {QRect(30, 80, 300, 300), QRect(350, 80, 300, 300)};
const QList<QRect> kRightFrames = {QRect(60, 60, 560, 380)};

Scene& scene() {
  static Scene* instance = [] {
    auto* sc = new Scene;
    const QString root = bench::cacheFolder(QStringLiteral("create_album"));
    sc->app = root + QStringLiteral("/app");
    sc->albums = root + QStringLiteral("/albums");
    platform::setAppFolder(sc->app);
    if (!platform::ensureAppFolderLayout() ||
        !writeTemplate(sc->app + QStringLiteral("/Data/template/two.tpt"), kLeftFrames) ||
        !writeTemplate(sc->app + QStringLiteral("/Data/template/one.tpt"), kRightFrames)) {
      sc->error = QStringLiteral("the templates cannot be written");
      return sc;
    }
    for (int i = 0; i < kPhotos; ++i) {
      const QString path = root + QStringLiteral("/photos/photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
      QDir().mkpath(root + QStringLiteral("/photos"));
      if (!bench::ensureSyntheticJpeg(path, kPhotoSize, 1000 + i)) {
        sc->error = QStringLiteral("the photos cannot be written");
        return sc;
      }
      sc->photos << path;
    }
    album::AlbumRecord& p = sc->product;
    p.Name = QStringLiteral("bench");
    p.Size = 0;
    p.MinPage = 6;
    p.MaxPage = 60;
    p.PageCount = kSpreads;
    p.Pages.resize(kSpreads);
    for (int i = 0; i < kSpreads; ++i) {
      p.Pages[i].TemplateLeft = i == 1 ? QString() : QStringLiteral("two");
      p.Pages[i].TemplateRight = QStringLiteral("one");
    }
    platform::Progress quiet;
    const jobs::PhotoLoadResult loaded =
        jobs::LoadSelectedPhotos(sc->selection, sc->photos, true, quiet);
    if (loaded.added != kPhotos) sc->error = QStringLiteral("the photos cannot be listed");
    return sc;
  }();
  return *instance;
}

void CreateAlbumAuto(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  double totalMs = 0;
  qint64 decodes = 0;
  int used = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QDir(sc.albums).removeRecursively();
    canvas::clearPhotoCache();
    editor::AlbumSession s;
    if (!shell::SetUpNewAlbum(s, sc.product, QStringLiteral("相册"), sc.albums,
                              album::NumberedPageCount(kSpreads))) {
      state.SkipWithError("the album cannot be set up");
      return;
    }
    jobs::JobRunner runner(s, jobs::StandardJobWorkers(sc.selection));
    runner.CurrentJobCommand = QString::fromUtf8(jobs::kCreateAlbumAuto);
    bench::PeakMemory memory;
    memory.start();
    const qint64 decodesBefore = canvas::photoCacheStats().decodes;
    QElapsedTimer timer;
    timer.start();
    state.ResumeTiming();

    const jobs::JobResult result = runner.Run(nullptr);

    state.PauseTiming();
    totalMs += timer.nsecsElapsed() / 1e6;
    decodes += canvas::photoCacheStats().decodes - decodesBefore;
    used = 0;
    for (const editor::PoolPhoto& photo : s.pool.store) used += photo.used ? 1 : 0;
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    if (result.outcome != jobs::JobOutcome::Done || s.record.PageCount != kSpreads) {
      state.SkipWithError("the job failed");
      return;
    }
    state.ResumeTiming();
  }
  state.counters["ms_per_spread"] =
      benchmark::Counter(totalMs / kSpreads, benchmark::Counter::kAvgIterations);
  state.counters["decodes"] = benchmark::Counter(double(decodes), benchmark::Counter::kAvgIterations);
  state.counters["photos_placed"] = used;
}

void CreateAlbumFloor(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  // A placed photo keeps a picture of twice its frame's canvas size.
  const int scale = editor::kKeptPictureZoom;
  QList<QSize> frames;  // the frame of each placed photo, in spread order
  for (int i = 0; i < kSpreads; ++i) {
    if (i != 1) for (const QRect& box : kLeftFrames) frames << box.size();
    for (const QRect& box : kRightFrames) frames << box.size();
  }
  QImage spread(2 * kPage.width(), kPage.height(), QImage::Format_RGB32);
  spread.fill(Qt::white);
  for (auto _ : state) {
    state.PauseTiming();
    const QString folder = sc.albums + QStringLiteral("/floor");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    canvas::clearPhotoCache();
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    // On every core, as the job may use them.
    QList<int> photos(kPhotos);
    std::iota(photos.begin(), photos.end(), 0);
    QtConcurrent::blockingMap(photos, [&](int i) {
      QFile file(sc.photos[i]);
      if (!file.open(QIODevice::ReadOnly)) return;
      const QByteArray bytes = file.readAll();
      const QString digest = jobs::PhotoDigest(bytes);
      platform::writeFileAtomically(folder + QStringLiteral("/%1_%2.jpg").arg(digest).arg(i), bytes);
      if (i < frames.size()) {
        benchmark::DoNotOptimize(canvas::decodePhoto(sc.photos[i], frames[i] * scale,
                                                     canvas::PhotoCaching::DontKeep));
      }
    });
    QList<int> spreads(kSpreads);
    QtConcurrent::blockingMap(spreads, [&](int&) {
      benchmark::DoNotOptimize(bench::encodeJpeg(spread, 95));
    });

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(CreateAlbumAuto)->Name("CreateAlbum/auto")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CreateAlbumFloor)->Name("CreateAlbum/floor")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

VTL_BENCHMARK_MAIN()
