// Takes screenshots of the dialogs and the progress window as a user sees
// them: run under a virtual X server by scripts/screenshots.
//   vtl_dialog_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/album-name-SUFFIX.png, album-name-long-SUFFIX.png (a
// 252-byte name), settings-SUFFIX.png, load-album-SUFFIX.png,
// end-SUFFIX.png, job-SUFFIX.png, select-photos-SUFFIX.png, browser-SUFFIX.png (a page of a
// stand-in service host, loading), browser-failed-SUFFIX.png (a host that cannot be reached),
// service-unreachable-SUFFIX.png (the product window's page for a host that gives no answer) and
// splash-SUFFIX.png, with a few sample albums in a temporary application folder.
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/album_session.h"
#include "jobs/job_commands.h"
#include "jobs/job_workers.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/photo_select_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/web_engine_process.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"
#include "shell/service_pages.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/service_settings_dialog.h"
#include "shell/ui/app_style.h"
#include "shell/ui/web/browser_window.h"
#include "shell/ui/end_dialog.h"
#include "shell/ui/load_album_dialog.h"
#include "shell/ui/web/service_view.h"
#include "shell/ui/splash_window.h"
#include "support/album_fixture.h"
#include "support/test_http_server.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>

using namespace vtl;

namespace {

// A small album file with a coloured thumbnail under My Albums.
void writeSampleAlbum(const QString& relative, const QString& name, QColor colour) {
  // The scratch folder only holds the JPEG thumbnail until `SaveAlbumFileFromParts` has used it,
  // and it is removed when the function returns. The record sets only the name.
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

// A sample page as the service host might serve it: products with prices.
QByteArray samplePage() {
  QByteArray html =
      "<html><head><meta charset='utf-8'><title>在线样册</title><style>"
      "body{font-family:sans-serif;margin:24px;color:#333}"
      ".card{display:inline-block;width:200px;margin:8px;padding:12px;border:1px solid #ccc;"
      "border-radius:6px;vertical-align:top}"
      ".pic{height:120px;border-radius:4px;margin-bottom:8px}</style></head><body>"
      "<h2>在线样册</h2><p>挑选您喜欢的样册，点击“下载”即可安装到软件中。</p>";
  const char* colours[] = {"#4682b4", "#dc785a", "#5aa064", "#a078c8"};
  const char* names[] = {"横版旅行相册", "方版宝宝成长", "竖版毕业纪念", "横版婚礼典藏"};
  for (int i = 0; i < 4; ++i) {
    html += QByteArray("<div class='card'><div class='pic' style='background:") + colours[i] +
            "'></div><b>" + names[i] + "</b><br>20 页起 · ¥" + QByteArray::number(98 + 20 * i) +
            "<br><a href='vtl://album?id=" + QByteArray::number(1170 + i) + "'>下载</a></div>";
  }
  return html + "</body></html>";
}

}  // namespace

int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  // `mid(1)` drops the program name, so OUT_FOLDER and SUFFIX are the first two entries; fewer
  // than two exits with code 2.
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_dialog_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  // The suffix includes the dash and the extension: SUFFIX "light" gives "-light.png", appended to
  // each base name.
  const QString suffix = QLatin1Char('-') + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);

  QTemporaryDir appFolder;
  platform::setAppFolder(appFolder.path());
  platform::ensureAppFolderLayout();
  // Every prompt goes through this scripted prompter until it is reset to null at the end of
  // `main`.
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  writeSampleAlbum(QStringLiteral("我的旅行/我的旅行.alb"), QStringLiteral("我的旅行"), QColor(70, 130, 180));
  writeSampleAlbum(QStringLiteral("宝宝成长记录/宝宝成长记录.alb"), QStringLiteral("宝宝成长记录"),
                   QColor(220, 120, 90));
  // The third sample album sits one folder deeper than the other two under My Albums.
  writeSampleAlbum(QStringLiteral("2026/毕业纪念册/毕业纪念册.alb"), QStringLiteral("毕业纪念册"),
                   QColor(90, 160, 100));

  // Each grab's result is and-ed in, so a failed grab still lets the remaining screenshots be
  // taken, and `main` then exits with 1.
  bool ok = true;
  {
    album::AlbumRecord product;
    shell::ui::AlbumNameDialog dialog(product);
    dialog.nameBox()->setText(QStringLiteral("我们的夏天"));
    dialog.show();
    ok &= test::GrabWindowTo(dialog, out + QStringLiteral("/album-name") + suffix);
  }
  {
    // A name of 252 bytes, the longest a file system takes: no row may overlap.
    album::AlbumRecord product;
    product.PageCount = 11;
    shell::ui::AlbumNameDialog dialog(product);
    // The five Chinese characters take 3 UTF-8 bytes each, 15 in all, and 252 − 15 = 237 'n's
    // bring the name to 252 bytes.
    dialog.nameBox()->setText(QStringLiteral("我们的夏天") + QString(252 - 15, QLatin1Char('n')));
    dialog.show();
    ok &= test::GrabWindowTo(dialog, out + QStringLiteral("/album-name-long") + suffix);
  }
  {
    shell::ProgramSettings settings(appFolder.filePath(QStringLiteral("desktop.ini")));
    shell::ui::ServiceSettingsDialog dialog(settings);
    dialog.show();
    ok &= test::GrabWindowTo(dialog, out + QStringLiteral("/settings") + suffix);
  }
  {
    editor::AlbumSession session;
    jobs::JobRunner runner(session, {});
    shell::ui::LoadAlbumDialog dialog(runner);
    dialog.show();
    ok &= test::GrabWindowTo(dialog, out + QStringLiteral("/load-album") + suffix);
  }
  {
    shell::ui::EndDialog dialog;
    dialog.show();
    ok &= test::GrabWindowTo(dialog, out + QStringLiteral("/end") + suffix);
  }
  {
    // A job held half way, so the window shows its caption and progress.
    test::AlbumFixture fixture({.spreads = 4});
    // The worker reports 45%, sets `held`, then blocks on the semaphore. The main thread grabs the
    // window only after `held` is true, then releases the worker and waits for the window to
    // finish before the runner and workers go out of scope.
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
    ok &= test::GrabWindowTo(window, out + QStringLiteral("/job") + suffix);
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
      // Index 3 is drawn in portrait, 480 × 640; the other photos are 640 × 480.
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
    // The grab waits until no thumbnails are pending, then selects the second photo and turns it
    // by −90 before the screenshot.
    QTest::qWaitFor([&] { return window.pendingThumbnails() == 0; }, 10000);
    window.list()->item(1)->setSelected(true);
    window.turnSelected(-90);
    ok &= test::GrabWindowTo(window, out + QStringLiteral("/select-photos") + suffix);
  }
  {
    // A page of a stand-in host, with the next one on its way.
    test::TestHttpServer server;
    // The first page loads fully, and the second is held by the server. The grab therefore shows
    // the window busy on its way to the second page, and `stop()` ends that load before the host
    // changes.
    server.setPage(shell::kSamplePagePath, samplePage());
    server.setSlow("/New_products.aspx?sf=1", "<html><body></body></html>");
    shell::ProgramSettings settings(appFolder.path() + QStringLiteral("/folimora.ini"));
    settings.setServiceHost(server.root());
    shell::ui::BrowserWindow window(settings);
    window.show();
    QSignalSpy finished(window.serviceView(), &shell::ui::ServiceView::loadFinished);
    window.navigate(shell::ServicePageUrl(settings, QString::fromLatin1(shell::kSamplePagePath)));
    finished.wait(20000);
    window.navigate(shell::ServicePageUrl(settings, QStringLiteral("/New_products.aspx?sf=1")));
    QTest::qWaitFor([&] { return window.isBusy(); }, 10000);
    ok &= test::GrabWindowTo(window, out + QStringLiteral("/browser") + suffix);
    window.serviceView()->stop();

    // After the host setting is switched to a root that cannot be reached, `goHome` must fail and
    // show its message, which is grabbed next.
    settings.setServiceHost(test::TestHttpServer::UnreachableRoot());
    window.goHome();
    QTest::qWaitFor([&] { return window.isMessageShown(); }, 20000);
    ok &= test::GrabWindowTo(window, out + QStringLiteral("/browser-failed") + suffix);
  }
  {
    // The product window's sample panel when the host gives no answer.
    shell::ui::ServiceView view;
    // The view is shown alone at 900 × 600 with `showUnreachable` called directly, with no product
    // window around it.
    view.resize(900, 600);
    const QString root = test::TestHttpServer::UnreachableRoot();
    view.showUnreachable(QUrl(root + QStringLiteral("/sf_sample.htm")));
    view.show();
    ok &= test::GrabWindowTo(view, out + QStringLiteral("/service-unreachable") + suffix);
  }
  {
    // Taken while a loading step runs, half way through.
    shell::ui::SplashWindow splash;
    splash.setApplicationFolder(appFolder.path());
    // Three steps do nothing; the fourth step grabs the splash while it runs, so the screenshot
    // shows loading in progress.
    for (const QString& text : {shell::ui::SplashWindow::kLoadingWindows,
                                shell::ui::SplashWindow::kLoadingTemplates,
                                shell::ui::SplashWindow::kLoadingAlbum}) {
      splash.addStep(text, [] {});
    }
    splash.addStep(shell::ui::SplashWindow::kLoadingPhotos,
                   [&] { ok &= test::GrabWindowTo(splash, out + QStringLiteral("/splash") + suffix); });
    splash.exec();
  }
  // The prompter is detached before it goes out of scope. The exit code is 0 only if every grab
  // succeeded.
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
