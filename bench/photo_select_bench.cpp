// The photo-selection window filling its list: 156 photos (the sizes of a
// desktop wallpaper collection, 640 x 480 up to 5120 x 2880, generated once)
// handed to an offscreen PhotoSelectWindow as the file dialog hands them.
// The loading window lists the rows; the thumbnails then come from the
// background loader and are set on the rows as they arrive. The photo cache
// is emptied before each iteration.
//
//   PhotoSelectFirst/shown      until every row the list shows on screen has
//                               its thumbnail (target: 300 ms)
//   PhotoSelectFirst/floor      decoding the first photo's thumbnail alone
//   PhotoSelectAll/shown        until every row has its thumbnail (target:
//                               within the import's time)
//   PhotoSelectAll/peer_import  the import of the same photos, thumbnails
//                               made at once (LoadSelectedPhotos, as the
//                               photo_import benchmark times it)
//
// Times are taken inside the iteration (manual time). Counters: rows_ms (the
// rows listed), visible_rows (rows on screen), peak_MiB.
#include "bench_widgets.h"

#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_load.h"
#include "jobs/ui/photo_select_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace vtl;

namespace {

constexpr int kThumb = 160;

// Size and count: twelve of each common screen size, six 5K, a few portraits.
const std::vector<std::pair<QSize, int>> kSizes = {
    {{640, 480}, 12},   {{800, 600}, 12},   {{1280, 800}, 12},  {{1280, 1024}, 12},
    {{1440, 900}, 12},  {{1600, 1200}, 12}, {{1638, 1024}, 12}, {{1680, 1050}, 12},
    {{1920, 1080}, 12}, {{1920, 1200}, 12}, {{2560, 1440}, 12}, {{2560, 1600}, 12},
    {{5120, 2880}, 6},  {{720, 1440}, 3},   {{1080, 1920}, 1},  {{1622, 2880}, 1},
    {{3200, 2000}, 1}};

struct Inputs {
  QStringList files;  // 156, in name order
  QString error;
};

const Inputs& inputs() {
  static const Inputs made = [] {
    Inputs in;
    const QString folder = bench::cacheFolder(QStringLiteral("photo_select"));
    std::vector<QSize> sizes;
    for (const auto& [size, count] : kSizes) sizes.insert(sizes.end(), size_t(count), size);
    std::vector<int> indices(sizes.size());
    std::iota(indices.begin(), indices.end(), 0);
    for (int i : indices) in.files << folder + QStringLiteral("/photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    // Made once, on every core.
    const std::vector<bool> ok = QtConcurrent::blockingMapped(indices, [&](int i) {
      return bench::ensureSyntheticJpeg(in.files[i], sizes[size_t(i)], 900 + quint32(i), 90);
    });
    if (std::find(ok.begin(), ok.end(), false) != ok.end()) in.error = QStringLiteral("cannot write the photos");
    return in;
  }();
  return made;
}

// Runs the event loop until `done` holds (looked at every millisecond);
// false after `limitMs`.
bool runUntil(const std::function<bool()>& done, int limitMs = 60000) {
  if (done()) return true;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  bool reached = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    reached = done();
    if (reached || clock.elapsed() > limitMs) loop.quit();
  });
  poll.start(1);
  loop.exec();
  return reached;
}

struct Shown {
  double rowsMs = 0;
  double firstMs = 0;  // the rows on screen have their thumbnails
  double allMs = 0;    // every row has its thumbnail
  int visibleRows = 0;
  qint64 peakBytes = 0;
};

// One window, all photos added; false (and `error`) when it did not finish.
bool showAll(const QStringList& files, Shown& out, QString& error) {
  canvas::clearPhotoCache();
  editor::AlbumSession session;
  jobs::PhotoSelection selection;
  jobs::JobRunner runner(session, jobs::StandardJobWorkers(selection));
  jobs::ui::PhotoSelectWindow window(selection, runner,
                                     jobs::ui::PhotoSelectWindow::Purpose::CreateAlbum);
  window.show();
  runUntil([&] { return window.list()->viewport()->isVisible(); });
  QListWidget* list = window.list();
  auto thumbnailAt = [&](int row) { return !selection.photos()[size_t(row)].thumbnail.isNull(); };
  auto visibleRows = [&] {
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
      if (list->visualItemRect(list->item(row)).intersects(list->viewport()->rect())) ++shown;
    }
    return shown;
  };
  auto visibleDone = [&] {
    bool any = false;
    for (int row = 0; row < list->count(); ++row) {
      if (!list->visualItemRect(list->item(row)).intersects(list->viewport()->rect())) continue;
      if (!thumbnailAt(row)) return false;
      any = true;
    }
    return any;
  };
  auto allDone = [&] {
    for (int row = 0; row < list->count(); ++row) {
      if (!thumbnailAt(row)) return false;
    }
    return window.pendingThumbnails() == 0;
  };

  bench::PeakMemory peak;
  peak.start();
  QElapsedTimer clock;
  clock.start();
  window.addPhotos(files, true);
  out.rowsMs = clock.nsecsElapsed() / 1e6;
  if (list->count() != files.size()) {
    error = QStringLiteral("not every photo was listed");
    return false;
  }
  if (!runUntil(visibleDone)) {
    error = QStringLiteral("the visible thumbnails never came");
    return false;
  }
  out.firstMs = clock.nsecsElapsed() / 1e6;
  out.visibleRows = visibleRows();
  if (!runUntil(allDone)) {
    error = QStringLiteral("not every thumbnail came");
    return false;
  }
  out.allMs = clock.nsecsElapsed() / 1e6;
  out.peakBytes = peak.peakBytes();
  return true;
}

enum class Until { Visible, All };

void WindowShown(benchmark::State& state, Until until) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  double rows = 0;
  for (auto _ : state) {
    Shown shown;
    QString error;
    if (!showAll(in.files, shown, error)) return state.SkipWithError(qPrintable(error));
    state.SetIterationTime((until == Until::Visible ? shown.firstMs : shown.allMs) / 1e3);
    rows += shown.rowsMs;
    state.counters["visible_rows"] = shown.visibleRows;
    bench::reportPeakMemory(state, "peak_MiB", shown.peakBytes);
  }
  state.counters["rows_ms"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

// The one decode no list can show its first thumbnail without.
void FirstThumbnailFloor(benchmark::State& state) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  for (auto _ : state) {
    canvas::clearPhotoCache();
    QElapsedTimer clock;
    clock.start();
    const QImage picture = canvas::decodePhoto(in.files.front(), QSize(kThumb, kThumb));
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    if (picture.isNull()) return state.SkipWithError("the first photo does not decode");
    benchmark::DoNotOptimize(picture.constBits());
  }
}

struct NoProgress : platform::Progress {};

// The import job on the same photos: listed with their thumbnails made at once.
void ImportPeer(benchmark::State& state) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  bench::PeakMemory peak;
  for (auto _ : state) {
    canvas::clearPhotoCache();
    jobs::PhotoSelection selection;
    NoProgress progress;
    peak.start();
    QElapsedTimer clock;
    clock.start();
    const jobs::PhotoLoadResult loaded = jobs::LoadSelectedPhotos(selection, in.files, true, progress);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    if (loaded.added != in.files.size()) return state.SkipWithError("not every photo was listed");
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
}

void add(const char* name, std::function<void(benchmark::State&)> fn) {
  benchmark::RegisterBenchmark(name, [fn](benchmark::State& state) { fn(state); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

const bool registered = [] {
  add("PhotoSelectFirst/floor", &FirstThumbnailFloor);
  add("PhotoSelectFirst/shown", [](benchmark::State& st) { WindowShown(st, Until::Visible); });
  add("PhotoSelectAll/peer_import", &ImportPeer);
  add("PhotoSelectAll/shown", [](benchmark::State& st) { WindowShown(st, Until::All); });
  return true;
}();

}  // namespace

// The window needs a QApplication (widgets) with the program's look.
VTL_WIDGET_BENCHMARK_MAIN()
