// Dragging a photo in its frame on the canvas view: a 1920 x 1080 view
// (offscreen) of a landscape spread of 1362 x 500 canvas pixels with six
// photo frames, each holding a 2400 x 1800 photo (JPEG, generated once) that
// covers its box; the first photo is zoomed in so that it can be panned.
//
//   CanvasDrag/move   one mouse move with the button held, sent as a real
//                     event to the view, until the facade has moved the
//                     photo (on its worker) and the view has painted the
//                     change: the time a user waits for the photo to follow
//   CanvasDrag/floor  painting the spread's cached picture once, whole, onto
//                     a picture of the view's size: what any repaint costs
//
// Counters: repaints (paint events of the view per move).
#include "bench_support_album.h"
#include "bench_widgets.h"

#include "canvas/compositor.h"
#include "editor/album_session.h"
#include "editor/editor_facade.h"
#include "editor/frame_photo.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "editor/ui/canvas_view.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

using namespace vtl;

namespace {

constexpr QSize kView(1920, 1080);
constexpr QSize kPhotoSize(2400, 1800);

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct Scene {
  editor::AlbumSession session;
  std::unique_ptr<editor::EditorFacade> facade;
  std::unique_ptr<editor::ui::CanvasView> view;
  PaintCounter counter;
  QString error;
};

QString makeSpread(editor::AlbumSession& s) {
  if (QString error = bench::SetUpBenchAlbum(s, QStringLiteral("canvas_drag")); !error.isEmpty())
    return error;
  quint32 seed = 301;
  if (QString error = bench::AddSixPhotoSpread(s, kPhotoSize, seed); !error.isEmpty()) return error;
  // Room to pan the first photo both ways.
  for (int i = 0; i < 40; ++i) editor::ZoomFramePhoto(s, 1, true);
  s.tool = QString::fromLatin1(editor::kMoveLayerTool);
  return {};
}

std::unique_ptr<Scene> g_scene;

Scene& scene() {
  if (g_scene) return *g_scene;
  g_scene = std::make_unique<Scene>();
  Scene& sc = *g_scene;
  sc.error = makeSpread(sc.session);
  if (!sc.error.isEmpty()) return sc;
  sc.facade = std::make_unique<editor::EditorFacade>(sc.session);
  sc.facade->setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  sc.view = std::make_unique<editor::ui::CanvasView>(*sc.facade);
  sc.view->resize(kView);
  sc.view->show();
  sc.facade->selectFrame(1);
  sc.view->viewport()->installEventFilter(&sc.counter);
  if (!bench::spinUntil([&] { return sc.view->isPictureCurrent() && !sc.facade->isBusy(); })) {
    sc.error = QStringLiteral("the view never showed the spread");
  }
  return sc;
}

void CanvasDragMove(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(sc.error.toStdString().c_str());
    return;
  }
  QWidget* viewport = sc.view->viewport();
  const QRect box = sc.session.canvas.layerRect(editor::BoxLayer(1));
  QPoint pos = sc.view->viewPointOf(box.center()).toPoint();
  QMouseEvent press(QEvent::MouseButtonPress, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  bench::spinUntil([&] { return !sc.facade->isBusy(); });
  const int paintsBefore = sc.counter.paints;
  qint64 moves = 0;
  int step = 2;
  for (auto _ : state) {
    // Back and forth by two view pixels: the photo never meets its box's edge.
    step = -step;
    pos += QPoint(step, 0);
    const int paints = sc.counter.paints;
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!bench::spinUntil([&] { return !sc.facade->isBusy() && sc.counter.paints > paints; })) {
      state.SkipWithError("the move was never painted");
      break;
    }
    ++moves;
  }
  QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  bench::spinUntil([&] { return !sc.facade->isBusy(); });
  state.counters["repaints"] =
      benchmark::Counter(double(sc.counter.paints - paintsBefore) / std::max<qint64>(1, moves));
}

void CanvasDragFloor(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) {
    state.SkipWithError(sc.error.toStdString().c_str());
    return;
  }
  // The spread at the view's zoom, as the view keeps it.
  canvas::RenderRequest request;
  request.scale = sc.view->zoom();
  const QImage spread = canvas::RenderLayeredImage(sc.session.canvas, request);
  QImage target(kView, QImage::Format_ARGB32_Premultiplied);
  const QPoint at = sc.view->viewPointOf(QPointF(0, 0)).toPoint();
  for (auto _ : state) {
    QPainter painter(&target);
    painter.drawImage(at, spread);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

BENCHMARK(CanvasDragMove)->Name("CanvasDrag/move")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CanvasDragFloor)->Name("CanvasDrag/floor")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

// Widgets need a QApplication, so this program has its own main.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The view and the facade go before the application.
  g_scene.reset();
  return 0;
}
