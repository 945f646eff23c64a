// The programs as whole processes: a copy of Viewer named after the album
// plays the e-album beside it, the screensaver face ends it; folimora says
// how it is called, runs one instance and ends on the close request.
#include "platform/single_instance.h"
#include "platform/startup_command.h"
#include "editor/album_save.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "ui/player_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace vtl;
using vtl::test::TestFolder;

namespace {

// Outcome of one child run: finished is false after a timeout, and exitCode stays −1 when the
// process did not end normally.
struct ViewerRun {
  bool finished = false;
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs a program on the offscreen platform. VTL_APP_FOLDER is removed when appFolder is empty, so
// a value inherited from the test's environment cannot steer the child. After a timeout the child
// is killed and reaped before its output is read.
ViewerRun runViewer(const QString& program, const QStringList& arguments, int timeoutMs = 40000,
              const QString& appFolder = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  if (appFolder.isEmpty()) {
    environment.remove(QStringLiteral("VTL_APP_FOLDER"));
  } else {
    environment.insert(QStringLiteral("VTL_APP_FOLDER"), appFolder);
  }
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  ViewerRun run;
  run.finished = process.waitForFinished(timeoutMs);
  if (!run.finished) {
    process.kill();
    process.waitForFinished();
  }
  // A crash or a kill gives −1 rather than whatever exitCode() reports.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// Solid 250 x 184 pages whose hue steps 50 degrees, so page 8 wraps to 400 % 360 = 40.
QList<QImage> pictures(int count) {
  QList<QImage> pages;
  for (int i = 0; i < count; ++i) {
    QImage page(250, 184, QImage::Format_RGB32);
    page.fill(QColor::fromHsv(i * 50 % 360, 140, 230));
    pages << page;
  }
  return pages;
}

// An e-album folder as the export makes it, with the program copied in under
// the album's name.
QString eAlbumWithViewer(const TestFolder& folder, const QString& albumName, int pages) {
  // The player face is copied as index.html and the page pictures are written beside it as book
  // data, under the name "Photo".
  const QString album = folder.path(QStringLiteral("eAlbum"));
  if (!test::CopyPlayerFace(QStringLiteral("Book.html"), album, QStringLiteral("index.html"))) return {};
  if (!test::WriteBookData(album, QStringLiteral("Photo"), pictures(pages))) return {};
  const QString copy = album + QLatin1Char('/') + albumName;
  // VTL_VIEWER_PROGRAM is a path fixed at build time. Any failed step returns an empty string,
  // which each test asserts against.
  if (!QFile::copy(QStringLiteral(VTL_VIEWER_PROGRAM), copy)) return {};
  // The owner execute bit is added so the copy can be started as a program.
  QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
  return copy;
}

TEST(ViewerProgram, PlaysTheEAlbumBesideItUnderTheAlbumsName) {
  TestFolder folder;
  const QString viewer = eAlbumWithViewer(folder, QStringLiteral("海边 2024"), 8);
  ASSERT_FALSE(viewer.isEmpty());

  // With --self-test the program prints tab-separated facts (title, page URL, page count) and
  // exits instead of showing a window.
  const ViewerRun run = runViewer(viewer, {QStringLiteral("--self-test")});
  ASSERT_TRUE(run.finished) << run.err.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The title comes from the name of the copied program, space included.
  EXPECT_TRUE(run.out.contains(QStringLiteral("title\t海边 2024\n"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("/eAlbum/index.html"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("pages\t8\n"))) << run.out.toStdString();
}

TEST(ViewerProgram, SaysWhatIsMissingAndEndsWithOne) {
  TestFolder folder;
  const QString viewer = eAlbumWithViewer(folder, QStringLiteral("相册"), 2);
  ASSERT_FALSE(viewer.isEmpty());
  // Without index.html the self-test must fail with 1 and a message on standard error.
  ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("eAlbum/index.html"))));

  const ViewerRun missing = runViewer(viewer, {QStringLiteral("--self-test")});
  ASSERT_TRUE(missing.finished);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("找不到电子相册："))) << missing.err.toStdString();

  // An option the program does not take gives the usage line and exit code 2.
  const ViewerRun unknown = runViewer(viewer, {QStringLiteral("--window-id"), QStringLiteral("7")});
  ASSERT_TRUE(unknown.finished);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("usage: Viewer"))) << unknown.err.toStdString();
}

TEST(ViewerProgram, ScreensaverPlaysTheScreensaverFace) {
  TestFolder folder;
  // The screensaver face sits under Data/ScreenSaver of an application folder.
  const QString saver = folder.path(QStringLiteral("app/Data/ScreenSaver"));
  ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Screen.html"), saver, QStringLiteral("Screen.html")));
  ASSERT_TRUE(test::WriteBookData(saver, QStringLiteral("Photo"), pictures(5)));

  // Found through the application folder, and given outright.
  const ViewerRun fromAppFolder = runViewer(QStringLiteral(VTL_VIEWER_PROGRAM),
                                      {QStringLiteral("--screensaver"), QStringLiteral("--self-test")},
                                      40000, folder.path(QStringLiteral("app")));
  ASSERT_TRUE(fromAppFolder.finished);
  EXPECT_EQ(fromAppFolder.exitCode, 0) << fromAppFolder.err.toStdString();
  EXPECT_TRUE(fromAppFolder.out.contains(QStringLiteral("Screen.html?saver=1")))
      << fromAppFolder.out.toStdString();
  EXPECT_TRUE(fromAppFolder.out.contains(QStringLiteral("pages\t5\n"))) << fromAppFolder.out.toStdString();

  // The same face is given as a folder argument, with no application folder in the environment.
  const ViewerRun given = runViewer(QStringLiteral(VTL_VIEWER_PROGRAM),
                              {QStringLiteral("--screensaver"), saver, QStringLiteral("--self-test")});
  ASSERT_TRUE(given.finished);
  EXPECT_EQ(given.exitCode, 0) << given.err.toStdString();
}

// The page sets the quit title after 300 ms, but only when loaded with ?saver=1. Without
// --self-test, the run finishing within 30 seconds with 0 shows that the title ends the program.
TEST(ViewerProgram, ScreensaverEndsWhenThePageSetsTheQuitTitle) {
  TestFolder folder;
  folder.write(QStringLiteral("saver/Screen.html"),
               "<html><head><title>screen</title></head><body><script>"
               "if (location.search === '?saver=1')"
               "  setTimeout(function () { document.title = 'folimora:quit'; }, 300);"
               "</script></body></html>");
  const ViewerRun run = runViewer(QStringLiteral(VTL_VIEWER_PROGRAM),
                            {QStringLiteral("--screensaver"), folder.path(QStringLiteral("saver"))}, 30000);
  ASSERT_TRUE(run.finished) << "the screensaver did not end by itself";
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// --preview needs an album file; without one it ends with 2.
TEST(FolimoraProgram, PreviewWithoutAnAlbumGetsTheUsageLine) {
  const ViewerRun run = runViewer(QStringLiteral(VTL_FOLIMORA_PROGRAM), {QStringLiteral("--preview")}, 20000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("usage: folimora --preview ALBUM.alb"))) << run.err.toStdString();
}

// The web windows are a module the program loads when one first opens: the
// preview shows from the real program, module and all.
TEST(FolimoraProgram, PreviewLoadsTheWebWindowsAndShows) {
  test::AlbumFixture album({.spreads = 2});
  ASSERT_TRUE(album.ok());
  // The album file is saved to disk because the preview process opens it by path.
  ASSERT_TRUE(editor::SaveAlbumFile(album.session, album.session.albumFilePath()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // With VTL_QUIT_WHEN_SHOWN the program prints "shown" and exits once the preview window shows,
  // as the check on standard output below expects.
  environment.insert(QStringLiteral("VTL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
  environment.insert(QStringLiteral("VTL_APP_FOLDER"), QStringLiteral(VTL_BUILT_APP_FOLDER));
  QProcess preview;
  preview.setProcessEnvironment(environment);
  preview.start(QStringLiteral(VTL_FOLIMORA_PROGRAM),
                {QStringLiteral("--preview"), album.session.albumFilePath()});
  ASSERT_TRUE(preview.waitForFinished(40000)) << "the preview never showed";
  EXPECT_EQ(preview.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(preview.exitCode(), 0) << preview.readAllStandardError().toStdString();
  EXPECT_EQ(preview.readAllStandardOutput(), QByteArray("shown\n"));
}

// The first start runs the main window (with the product window over it); a
// second plain start ends at once; the close request of a sibling program
// ends the first one cleanly, its layout kept in the user's settings.
TEST(FolimoraProgram, RunsUntilTheCloseRequestAndASecondStartEndsAtOnce) {
  // The runtime, config and data folders all point into home, so the instance socket and the saved
  // settings stay inside the test.
  TestFolder home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VTL_APP_FOLDER"), QStringLiteral(VTL_BUILT_APP_FOLDER));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path(QStringLiteral("run")));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral("config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path(QStringLiteral("data")));
  // The service host is pointed at a local address.
  environment.insert(QStringLiteral("VTL_SERVICE_HOST"), QStringLiteral("http://127.0.0.1:9"));
  ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("run"))));
  // The runtime folder is made owner-only, as the XDG base directory rules require of
  // XDG_RUNTIME_DIR.
  QFile::setPermissions(home.path(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);

  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(QStringLiteral(VTL_FOLIMORA_PROGRAM), {QStringLiteral("--no-register")});
  ASSERT_TRUE(first.waitForStarted());
  // The socket is in the test's runtime folder, under this display's name.
  qputenv("XDG_RUNTIME_DIR", home.path(QStringLiteral("run")).toLocal8Bit());
  const QString socket = platform::defaultInstanceSocketPath();
  qunsetenv("XDG_RUNTIME_DIR");
  // The socket file appearing shows that the first instance is listening.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 30000))
      << first.readAllStandardError().toStdString();

  QProcess second;
  second.setProcessEnvironment(environment);
  // Same environment and socket: the second start must end with 0 within 20 seconds while the
  // first keeps running.
  second.start(QStringLiteral(VTL_FOLIMORA_PROGRAM), {QStringLiteral("--no-register")});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  // The close request carries an empty string as its payload.
  ASSERT_TRUE(platform::sendInstanceRequest(socket, platform::kCloseRequestCode, QString()));
  // On a timeout the process is killed and reaped before failing, so no instance outlives the
  // test.
  if (!first.waitForFinished(20000)) {
    first.kill();
    first.waitForFinished();
    FAIL() << "the close request did not end the program: " << first.readAllStandardError().toStdString();
  }
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  const QSettings kept(home.path(QStringLiteral("config/Folimora/desktop.ini")), QSettings::IniFormat);
  // A non-empty MainWindow/State shows that the window layout was saved during the requested
  // close.
  EXPECT_FALSE(kept.value(QStringLiteral("MainWindow/State")).toByteArray().isEmpty());
}

}  // namespace
