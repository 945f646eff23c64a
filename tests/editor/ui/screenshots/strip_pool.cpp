// Screenshots of the page strip, the photo pool and the add-pages dialog as a
// user sees them, on a small album with photos on its spreads: run under a
// virtual X server by scripts/screenshots.
//   vtl_editor_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/page-strip-SUFFIX.png, photo-pool-SUFFIX.png and
// add-pages-SUFFIX.png.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/ui/add_pages_dialog.h"
#include "editor/ui/page_strip_view.h"
#include "editor/ui/photo_pool_view.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vtl;

namespace {

// Taken once the previews are decoded.
bool grabTo(QWidget& window, const QString& file) { return test::GrabWindowTo(window, file, 500); }

// A holiday-like picture: sky, sea or meadow, a sun and a hill, in its own hue.
QImage samplePhoto(int i) {
  // Each picture is 640 x 480 and takes its hue from i: i = 2 gives hue 94 at the top of the sky,
  // and the bottom of the sky and the hill are shifted 40 and 180 degrees from it.
  QImage picture(640, 480, QImage::Format_RGB32);
  QPainter p(&picture);
  const int hue = (i * 47) % 360;
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
  sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 160));
  p.fillRect(picture.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromHsv((hue + 180) % 360, 160, 200));
  // The hill's centre moves with i and wraps inside 320 pixels, so neighbouring photos differ: i =
  // 4 puts it at x = 160 + 332 % 320 = 172.
  p.drawEllipse(QPoint(160 + (i * 83) % 320, 330), 380, 150);
  p.setBrush(QColor(255, 230, 120));
  p.drawEllipse(QPoint(480 - (i * 61) % 300, 110), 50, 50);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  // Both the output folder and the suffix are required; without them the program prints its usage
  // and exits with 2.
  if (argc < 3) {
    std::fprintf(stderr, "usage: vtl_editor_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  // The prompter stays installed for the whole run and is removed before `quiet` goes out of
  // scope.
  platform::ScriptedPrompter quiet;
  platform::setPrompter(&quiet);
  // The add-pages setting goes to a folder of its own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

  test::AlbumFixture album({.pageWidth = 681, .pageHeight = 500, .spreads = 8, .maxPage = 30,
                            .minPage = 4, .currentSpread = 0, .name = QStringLiteral("海边的夏天")});
  editor::AlbumSession& s = album.session;
  const QString layout = album.folder.path(QStringLiteral("two.tpt"));
  test::WriteTestTemplate(layout, QSize(681, 500), {QRect(40, 60, 290, 380), QRect(350, 60, 290, 380)});
  // Fourteen photos, IMG_2301 to IMG_2314, are written to disk and pooled; 640 x 480 scaled with
  // its aspect kept fits 160 x 120 exactly.
  for (int i = 0; i < 14; ++i) {
    const QString name = QStringLiteral("IMG_%1.jpg").arg(2301 + i);
    const QImage picture = samplePhoto(i);
    test::WriteJpeg(album.photoPath(name), picture);
    editor::PoolPhoto photo;
    photo.path = album.photoPath(name);
    photo.caption = name;
    photo.thumbnail = picture.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    editor::AddPhotoToPool(s, photo);
  }
  // The album is saved first so the facade opens it from the file it has just written.
  editor::SaveAlbumFile(s, s.albumFilePath());
  editor::EditorFacade facade(s);
  facade.openAlbum(s.albumFilePath());
  // Photos on the cover and on spreads 2 to 4, both pages.
  int next = 0;
  for (const int spread : {0, 2, 3, 4}) {
    facade.selectSpread(spread);
    for (int side = 0; side < 2; ++side) facade.dropTemplate(layout, side);
    for (int frame = 1; frame <= 4 && next < 9; ++frame) {
      facade.dropPhoto(frame, QStringLiteral("IMG_%1.jpg").arg(2301 + next++));
    }
  }
  facade.selectSpread(3);
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);

  editor::PageStripModel stripModel(facade);
  editor::ui::PageStripView strip(facade, stripModel);
  strip.setWindowTitle(QStringLiteral("页面"));
  strip.resize(1180, strip.sizeHint().height());
  strip.show();
  QTest::qWaitForWindowExposed(&strip);
  // The wait gives up after 10 seconds and its result is not checked, so the strip is grabbed
  // either way.
  QTest::qWaitFor([&] { return strip.showsEveryPicture() && !strip.isDecoding(); }, 10000);
  // `ok` starts from this grab; each later grab is called before the `&& ok`, so it still runs
  // after an earlier failure.
  bool ok = grabTo(strip, out + QStringLiteral("/page-strip-") + suffix + QStringLiteral(".png"));

  editor::PhotoPoolModel poolModel(facade);
  editor::ui::PhotoPoolView pool(facade, poolModel);
  pool.setWindowTitle(QStringLiteral("照片"));
  pool.resize(560, 520);
  pool.show();
  QTest::qWaitForWindowExposed(&pool);
  // Two rows are selected so the pool shot shows a selection.
  pool.view()->selectionModel()->select(poolModel.index(10), QItemSelectionModel::Select);
  pool.view()->selectionModel()->select(poolModel.index(11), QItemSelectionModel::Select);
  ok = grabTo(pool, out + QStringLiteral("/photo-pool-") + suffix + QStringLiteral(".png")) && ok;

  editor::ui::AddPagesDialog dialog(editor::MakeAddPagesDialog(s));
  dialog.show();
  QTest::qWaitForWindowExposed(&dialog);
  ok = grabTo(dialog, out + QStringLiteral("/add-pages-") + suffix + QStringLiteral(".png")) && ok;
  platform::setPrompter(nullptr);
  // The exit code is 0 only when all three images were written.
  return ok ? 0 : 1;
}
