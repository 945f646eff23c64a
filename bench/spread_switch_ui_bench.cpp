// Changing the spread by clicking the page strip, as the user does it: a click
// on the next spread's thumbnail, the facade (working in the background, as
// in the program) saves the spread left to its page file and opens the next,
// and the strip shows the new open spread and the left spread's new preview,
// decoded on a worker. The album has four landscape spreads of 1362 x 500
// canvas pixels (display scale 5), each with six photo frames holding a
// 12-megapixel photo (4000 x 3000 JPEG, quality 90, generated once); the
// photo cache is warm, as while editing.
//
//   SpreadSwitchUi/click       the click until the strip shows everything,
//                              the left spread's new preview included
//   SpreadSwitchUi/click_open  the click until the next spread is open and
//                              the strip repainted in its colours (the left
//                              spread's preview follows from the worker)
//   SpreadSwitchUi/floor       the switch alone (SelectSpread: save + load) on a
//                              second session of the same album, no window
#include "bench_support_album.h"
#include "bench_widgets.h"

#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/models/page_strip_model.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/ui/page_strip_view.h"

#include <QDir>
#include <QMouseEvent>

#include <memory>

using namespace vtl;

namespace {

constexpr int kSpreads = 4;
constexpr QSize kPhotoSize(4000, 3000);

// The album on disk, made once: its file, page files and photos.
QString makeAlbum(QString& albumFile) {
  editor::AlbumSession s;
  if (QString error = bench::SetUpBenchAlbum(s, QStringLiteral("spread_switch_ui")); !error.isEmpty())
    return error;
  quint32 seed = 301;
  for (int i = 0; i < kSpreads; ++i) {
    if (QString error = bench::AddSixPhotoSpread(s, kPhotoSize, seed); !error.isEmpty()) return error;
    if (!editor::SavePageFile(s, s.pageFilePath(i))) return QStringLiteral("cannot save a spread");
  }
  albumFile = s.albumFilePath();
  if (!editor::SaveAlbumFile(s, albumFile)) return QStringLiteral("cannot save the album file");
  return {};
}

struct Scene {
  QString albumFile;
  QString error;
};

Scene& scene() {
  static Scene instance = [] {
    Scene made;
    made.error = makeAlbum(made.albumFile);
    return made;
  }();
  return instance;
}

void switchByClick(benchmark::State& state, bool untilPreview) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  editor::AlbumSession session;
  editor::EditorFacade facade(session);
  if (!facade.openAlbum(sc.albumFile)) {
    state.SkipWithError("cannot open the album");
    return;
  }
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  editor::PageStripModel model(facade);
  editor::ui::PageStripView strip(facade, model);
  strip.resize(1200, 260);
  strip.show();
  bool finished = false;
  QObject::connect(&facade, &editor::EditorFacade::operationFinished,
                   [&finished](const QString&, bool) { finished = true; });
  const auto switchOnce = [&] {
    const int next = (session.currentSpread + 1) % kSpreads;
    QWidget* viewport = strip.view()->viewport();
    const QPoint at = strip.view()->visualRect(model.index(next)).center();
    finished = false;
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    return bench::spinUntil([&] {
      if (!finished || facade.isBusy()) return false;
      if (!untilPreview) {
        strip.view()->viewport()->repaint();  // the new open spread's colour
        return true;
      }
      return !strip.isDecoding() && strip.showsEveryPicture();
    }) && session.currentSpread == next;
  };
  // Warm: every photo decoded once, every preview shown.
  if (!bench::spinUntil([&] { return strip.showsEveryPicture(); })) {
    state.SkipWithError("the strip shows no previews");
    return;
  }
  for (int i = 0; i < kSpreads; ++i) switchOnce();
  for (auto _ : state) {
    if (!switchOnce()) {
      state.SkipWithError("the switch did not end");
      return;
    }
  }
}

void SpreadSwitchUiClick(benchmark::State& state) { switchByClick(state, true); }
void SpreadSwitchUiClickOpen(benchmark::State& state) { switchByClick(state, false); }

void SpreadSwitchUiFloor(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(qPrintable(sc.error));
    return;
  }
  editor::AlbumSession session;
  editor::EditorFacade facade(session);
  if (!facade.openAlbum(sc.albumFile)) {
    state.SkipWithError("cannot open the album");
    return;
  }
  for (int i = 0; i < kSpreads; ++i) editor::SelectSpread(session, (session.currentSpread + 1) % kSpreads);
  for (auto _ : state) {
    if (!editor::SelectSpread(session, (session.currentSpread + 1) % kSpreads)) {
      state.SkipWithError("the switch failed");
      return;
    }
  }
}

}  // namespace

BENCHMARK(SpreadSwitchUiClick)->Name("SpreadSwitchUi/click")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadSwitchUiClickOpen)
    ->Name("SpreadSwitchUi/click_open")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadSwitchUiFloor)->Name("SpreadSwitchUi/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_WIDGET_BENCHMARK_MAIN()
