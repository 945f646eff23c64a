// Takes screenshots of the dialogs and the progress window as a user sees
// them: run under a virtual X server by scripts/screenshots.
//   vtl_dialog_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/album-name-SUFFIX.png, load-album-SUFFIX.png,
// end-SUFFIX.png, job-SUFFIX.png, select-photos-SUFFIX.png and splash-SUFFIX.png, with a few
// sample albums in a temporary application folder.
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/album_session.h"
#include "jobs/job_commands.h"
#include "jobs/job_workers.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/photo_select_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/album_workflow_name.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/app_style.h"
#include "shell/ui/end_dialog.h"
#include "shell/ui/load_album_dialog.h"
#include "shell/ui/splash_window.h"
#include "support/album_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>

using namespace vtl;

namespace {

bool grabTo(QWidget& window, const QString& file) {
  QTest::qWait(400);  // laid out and painted
  QPixmap shot = window.screen()->grabWindow(window.winId());
  if (shot.isNull()) shot = window.grab();
  const bool ok = shot.save(file);
  std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(file), shot.width(),
              shot.height());
  return ok;
}

// A small album file with a coloured thumbnail under My Albums.
void writeSampleAlbum(const QString& relative, const QString& name, QColor colour) {
  QTemporaryDir scratch;
  const QString thumb = scratch.path() + QStringLiteral("/thumb.jpg");
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(colour);
  QPainter(&picture).fillRect(20, 20, 120, 80, colour.lighter(150));
  test::WriteJpeg(thumb, picture);
  album::AlbumRecord record;
  record.Name = name;
  album::SaveAlbumFileFromParts(shell::DefaultAlbumsFolder() + QLatin1Char('/') + relative, thumb,
                                album::BuildAlbumInfoXml(record));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_dialog_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  const QString suffix = QLatin1Char('-') + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);

  QTemporaryDir appFolder;
  platform::setAppFolder(appFolder.path());
  platform::ensureAppFolderLayout();
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  writeSampleAlbum(QStringLiteral("我的旅行/我的旅行.alb"), QStringLiteral("我的旅行"), QColor(70, 130, 180));
  writeSampleAlbum(QStringLiteral("宝宝成长记录/宝宝成长记录.alb"), QStringLiteral("宝宝成长记录"),
                   QColor(220, 120, 90));
  writeSampleAlbum(QStringLiteral("2026/毕业纪念册/毕业纪念册.alb"), QStringLiteral("毕业纪念册"),
                   QColor(90, 160, 100));

  bool ok = true;
  {
    album::AlbumRecord product;
    shell::ui::AlbumNameDialog dialog(product);
    dialog.nameBox()->setText(QStringLiteral("我们的夏天"));
    dialog.show();
    ok &= grabTo(dialog, out + QStringLiteral("/album-name") + suffix);
  }
  {
    editor::AlbumSession session;
    jobs::JobRunner runner(session, {});
    shell::ui::LoadAlbumDialog dialog(runner);
    dialog.show();
    ok &= grabTo(dialog, out + QStringLiteral("/load-album") + suffix);
  }
  {
    shell::ui::EndDialog dialog;
    dialog.show();
    ok &= grabTo(dialog, out + QStringLiteral("/end") + suffix);
  }
  {
    // A job held half way, so the window shows its caption and progress.
    test::AlbumFixture fixture({.spreads = 4});
    QSemaphore release;
    std::atomic<bool> held{false};
    jobs::JobWorkers workers;
    workers.autoFillSpreads = [&](editor::AlbumSession&, platform::Progress& progress) {
      progress.setPercent(45);
      held.store(true);
      release.acquire();
      return true;
    };
    jobs::JobRunner runner(fixture.session, workers);
    runner.CurrentJobCommand = QString::fromUtf8(jobs::kAutoFill);
    jobs::ui::JobWindow window(runner);
    window.open();
    QTest::qWaitFor([&] { return held.load(); }, 10000);
    ok &= grabTo(window, out + QStringLiteral("/job") + suffix);
    release.release();
    QTest::qWaitFor([&] { return window.hasFinished(); }, 10000);
  }
  {
    // Photos with long Chinese names, one turned, all thumbnails there.
    QTemporaryDir photos;
    QStringList paths;
    const QStringList names = {QStringLiteral("海边日落.jpg"), QStringLiteral("全家福合影留念.jpg"),
                               QStringLiteral("IMG_2041.jpg"), QStringLiteral("生日蛋糕.jpg"),
                               QStringLiteral("山顶远眺风景照片.jpg")};
    const QList<QColor> colours = {QColor(240, 150, 60), QColor(70, 130, 180), QColor(90, 160, 100),
                                   QColor(220, 120, 160), QColor(120, 100, 200)};
    for (int i = 0; i < names.size(); ++i) {
      QImage picture(i == 3 ? QSize(480, 640) : QSize(640, 480), QImage::Format_RGB32);
      picture.fill(colours[i]);
      QPainter(&picture).fillRect(picture.rect().adjusted(80, 80, -80, -200), colours[i].lighter(150));
      paths << photos.path() + QLatin1Char('/') + names[i];
      picture.save(paths.back(), "JPG", 90);
    }
    editor::AlbumSession session;
    jobs::PhotoSelection selection;
    jobs::JobRunner runner(session, jobs::StandardJobWorkers(selection));
    jobs::ui::PhotoSelectWindow window(selection, runner,
                                       jobs::ui::PhotoSelectWindow::Purpose::CreateAlbum);
    window.show();
    window.addPhotos(paths, true);
    QTest::qWaitFor([&] { return window.pendingThumbnails() == 0; }, 10000);
    window.list()->item(1)->setSelected(true);
    window.turnSelected(-90);
    ok &= grabTo(window, out + QStringLiteral("/select-photos") + suffix);
  }
  {
    // Taken while a loading step runs, half way through.
    shell::ui::SplashWindow splash;
    splash.setApplicationFolder(appFolder.path());
    for (const QString& text : {shell::ui::SplashWindow::kLoadingWindows,
                                shell::ui::SplashWindow::kLoadingTemplates,
                                shell::ui::SplashWindow::kLoadingAlbum}) {
      splash.addStep(text, [] {});
    }
    splash.addStep(shell::ui::SplashWindow::kLoadingPhotos,
                   [&] { ok &= grabTo(splash, out + QStringLiteral("/splash") + suffix); });
    splash.exec();
  }
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
