// Screenshots of the canvas view as a user sees it, run under a virtual X
// server by scripts/screenshots:
//   vtl_canvas_screenshots OUT_FOLDER SUFFIX
// Writes canvas-spread-SUFFIX.png (a spread full of photos, nothing
// selected), canvas-photo-SUFFIX.png (a photo selected with its tool box,
// another flagged for low resolution) and canvas-text-SUFFIX.png (a text item
// selected with its tool box).
#include "editor/editor_facade.h"
#include "editor/ui/canvas_view.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace vtl;

namespace {

// A colourful photo: a sky-to-ground gradient with a few soft circles.
QImage scenePhoto(QSize size, int seed) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor::fromHsv((seed * 53) % 360, 120, 250));
  sky.setColorAt(1, QColor::fromHsv((seed * 53 + 80) % 360, 200, 150));
  painter.fillRect(image.rect(), sky);
  for (int i = 0; i < 5; ++i) {
    const int r = size.height() / (4 + i);
    const QPoint c((seed * 97 + i * 331) % size.width(), (seed * 61 + i * 173) % size.height());
    painter.setBrush(QColor::fromHsv((seed * 53 + i * 47) % 360, 160, 240, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(c, r, r);
  }
  return image;
}

// Taken once the spread is drawn.
bool grabTo(QWidget& window, const QString& file) { return test::GrabWindowTo(window, file, 600); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_canvas_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  const QString suffix = arguments[1];

  // Pages of 681 x 500 canvas pixels printed at five times that.
  test::AlbumFixture album({.pageWidth = 681, .pageHeight = 500, .displayScale = 5, .spreads = 4,
                            .currentSpread = 0, .name = QStringLiteral("示例相册")});
  const QString templatePath = album.folder.path(QStringLiteral("three.tpt"));
  bool ok = album.ok() &&
            test::WriteTestTemplate(templatePath, QSize(681, 500),
                                    {QRect(40, 40, 290, 420), QRect(360, 40, 280, 200),
                                     QRect(360, 260, 280, 200)});
  editor::EditorFacade facade(album.session);
  // Opened as the page strip opens it: with its guides.
  ok &= facade.selectSpread(2);
  ok &= facade.dropTemplate(templatePath, 0) && facade.dropTemplate(templatePath, 1);
  for (int frame = 1; frame <= 6 && ok; ++frame) {
    const QString name = QStringLiteral("photo%1.jpg").arg(frame);
    // The last photo is small: printed that large it would be blurred.
    const QSize size = frame == 6 ? QSize(420, 300) : QSize(2000, 1500);
    ok &= test::WriteJpeg(album.photoPath(name), scenePhoto(size, frame));
    ok &= facade.dropPhoto(frame, name);
  }
  if (!ok) {
    std::fprintf(stderr, "vtl_canvas_screenshots: cannot build the album\n");
    return 1;
  }
  facade.selectFrame(0);
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);

  editor::ui::CanvasView view(facade);
  view.setWindowTitle(QStringLiteral("页面编辑"));
  view.resize(QSize(1200, 640));
  view.show();
  const auto settled = [&] {
    return QTest::qWaitFor([&] { return !facade.isBusy() && view.isPictureCurrent(); }, 10000);
  };
  ok &= QTest::qWaitForWindowExposed(&view) && settled();
  ok &= grabTo(view, out + QStringLiteral("/canvas-spread-") + suffix + QStringLiteral(".png"));

  // A photo selected and moved a little in its frame, the mouse over another.
  facade.selectFrame(2);
  for (int i = 0; i < 20; ++i) facade.zoomPhoto(2, true);
  ok &= settled();
  const QPoint over = view.viewPointOf(QPointF(500, 360)).toPoint();
  QTest::mouseMove(view.viewport(), over);
  ok &= settled();
  ok &= grabTo(view, out + QStringLiteral("/canvas-photo-") + suffix + QStringLiteral(".png"));

  // A text item on the right page, selected.
  facade.selectSide(1);
  facade.addTextItem();
  ok &= settled();
  ok &= grabTo(view, out + QStringLiteral("/canvas-text-") + suffix + QStringLiteral(".png"));
  return ok ? 0 : 1;
}
