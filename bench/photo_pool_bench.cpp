// The photo pool window with 1,000 photos (thumbnails of 160 x 120, as the
// import makes them, from realistic synthetic pictures), on an album of 30
// spreads with six photos placed on each (180 used).
//
//   PoolOpen/open              the filled pool handed to the window (the
//                              facade's poolChanged, as when an album has
//                              been opened) until the list is laid out and
//                              painted: the model renewed, the icons of the
//                              photos in view made, the marks drawn
//   PoolOpen/peer_qlistwidget  the plain Qt way: a QListWidget given 1,000
//                              items with their icons, laid out and painted
//   PoolMarks/refresh          the used marks renewed after a change of the
//                              album (RefreshPhotoPool, poolChanged, the model
//                              and the counter, the list repainted)
//   PoolMarks/floor            RefreshPhotoPool alone
#include "bench_widgets.h"

#include "editor/editor_facade.h"
#include "editor/models/photo_pool_model.h"
#include "editor/photo_pool.h"
#include "editor/ui/photo_pool_view.h"

#include <QListWidget>

#include <memory>

using namespace vtl;

namespace {

constexpr int kPhotos = 1000;
constexpr int kSpreads = 30;
constexpr int kPlacedPerSpread = 6;
constexpr QSize kThumbnail(160, 120);
const QSize kWindow(900, 700);

// The album in memory: the record's used-photo lists and the pool.
editor::AlbumSession& session() {
  static editor::AlbumSession s = [] {
    editor::AlbumSession made;
    made.record.Name = QStringLiteral("bench");
    made.albumFolder = bench::cacheFolder(QStringLiteral("photo_pool"));
    made.record.Pages.resize(kSpreads);
    made.record.PageCount = kSpreads;
    made.strip.resize(kSpreads);
    for (int i = 0; i < kPhotos; ++i) {
      const QString name = QStringLiteral("IMG_%1.jpg").arg(4000 + i);
      editor::PoolPhoto photo;
      photo.path = made.imageFolder() + QLatin1Char('/') + name;
      photo.caption = name;
      photo.thumbnail = bench::syntheticPhoto(kThumbnail, quint32(i + 1));
      editor::AddPhotoToPool(made, std::move(photo));
    }
    for (int k = 0; k < kSpreads; ++k) {
      QString used;
      for (int n = 0; n < kPlacedPerSpread; ++n) {
        used += QStringLiteral("*IMG_%1.jpg*").arg(4000 + (k * 33 + n * 5) % kPhotos);
      }
      made.record.Pages[k].UsedFiles = used;
    }
    editor::RefreshPhotoPool(made);
    return made;
  }();
  return s;
}

void PoolOpen(benchmark::State& state) {
  editor::AlbumSession& s = session();
  const editor::PhotoPool filled = s.pool;
  editor::EditorFacade facade(s);
  editor::PhotoPoolModel model(facade);
  editor::ui::PhotoPoolView pool(facade, model);
  pool.resize(kWindow);
  pool.show();
  bench::spinUntil([&] { return pool.isVisible(); });
  for (auto _ : state) {
    state.PauseTiming();
    s.pool = {};
    emit facade.poolChanged();
    QCoreApplication::processEvents();
    state.ResumeTiming();

    s.pool = filled;
    emit facade.poolChanged();
    // The list lays out after a reset on a timer: done here, so the paint
    // shows the photos.
    pool.view()->doItemsLayout();
    pool.view()->viewport()->repaint();
  }
  s.pool = filled;
  state.counters["rows"] = model.rowCount();
}

void PoolOpenPeer(benchmark::State& state) {
  const editor::AlbumSession& s = session();
  QListWidget list;
  list.setViewMode(QListView::IconMode);
  list.setResizeMode(QListView::Adjust);
  list.setUniformItemSizes(true);
  list.setIconSize(editor::ui::PhotoPoolView::iconBox());
  list.resize(kWindow);
  list.show();
  bench::spinUntil([&] { return list.isVisible(); });
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();

    for (const editor::PoolPhoto& photo : s.pool.store) {
      auto* item = new QListWidgetItem(photo.caption, &list);
      item->setIcon(QIcon(QPixmap::fromImage(photo.thumbnail)));
    }
    list.doItemsLayout();
    list.viewport()->repaint();
  }
}

void PoolMarksRefresh(benchmark::State& state) {
  editor::AlbumSession& s = session();
  editor::EditorFacade facade(s);
  editor::PhotoPoolModel model(facade);
  editor::ui::PhotoPoolView pool(facade, model);
  pool.resize(kWindow);
  pool.show();
  bench::spinUntil([&] { return pool.isVisible(); });
  pool.view()->viewport()->repaint();  // the icons in view are made
  int spread = 0;
  for (auto _ : state) {
    // A photo placed on a spread: one more is used.
    state.PauseTiming();
    spread = (spread + 1) % kSpreads;
    s.record.Pages[spread].UsedFiles += QStringLiteral("*IMG_%1.jpg*").arg(4000 + (spread * 7) % kPhotos);
    state.ResumeTiming();

    editor::RefreshPhotoPool(s);
    emit facade.poolChanged();
    pool.view()->viewport()->repaint();
  }
  state.counters["used"] = editor::UsedPhotoCount(s.pool);
}

void PoolMarksFloor(benchmark::State& state) {
  editor::AlbumSession& s = session();
  for (auto _ : state) editor::RefreshPhotoPool(s);
}

}  // namespace

BENCHMARK(PoolOpen)->Name("PoolOpen/open")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PoolOpenPeer)->Name("PoolOpen/peer_qlistwidget")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PoolMarksRefresh)->Name("PoolMarks/refresh")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PoolMarksFloor)->Name("PoolMarks/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_WIDGET_BENCHMARK_MAIN()
