// The desktop program's start, in one process: options, the first instance's
// registration and listening, what it goes on with. Later starts are tested
// as real processes in tests/platform (single_instance_test).
#include "shell/startup.h"
#include "shell/startup_router.h"

#include "support/gui_application.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vtl;
using Next = shell::StartupOutcome::Next;

namespace {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    ASSERT_TRUE(folder.ok());
    savedDataHome = qgetenv("XDG_DATA_HOME");
    // InitApplication makes the user's data folder: keep it in the test folder.
    qputenv("XDG_DATA_HOME", folder.path(QStringLiteral("home-data")).toUtf8());
    settings.socketPath = folder.path(QStringLiteral("instance"));
    settings.dataHome = folder.path(QStringLiteral("share"));
    settings.executable = QStringLiteral("/opt/Folimora/folimora");
    settings.runRegistrationTools = false;
  }
  void TearDown() override {
    if (savedDataHome.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", savedDataHome);
  }

  bool registered() const {
    return QFileInfo::exists(settings.dataHome + QStringLiteral("/applications/folimora.desktop"));
  }

  test::TestFolder folder;
  QByteArray savedDataHome;
  shell::StartupSettings settings;
  shell::StartupRouter router;
};

TEST_F(StartupTest, OptionsEndTheStartBeforeAnythingIsTouched) {
  struct Case {
    QStringList words;
    Next next;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"--help"}, Next::Exit, 0},
      {{"--version"}, Next::Exit, 0},
      {{"--preview"}, Next::Exit, 2},
      {{"--preview", "a.alb", "b.alb"}, Next::Exit, 2},
      {{"--preview", "/x/a b.alb"}, Next::Preview, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.join(' ').toStdString());
    const shell::StartupOutcome outcome = shell::RunStartup(c.words, router, settings);
    EXPECT_EQ(outcome.next, c.next);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_FALSE(outcome.instance);
  }
  EXPECT_FALSE(QFileInfo::exists(settings.socketPath));
  EXPECT_FALSE(registered());
}

TEST_F(StartupTest, FirstInstanceRegistersListensAndGoesOn) {
  const shell::StartupOutcome outcome = shell::RunStartup({"OPEN///a/b c.alb"}, router, settings);
  ASSERT_EQ(outcome.next, Next::RunFirstInstance);
  EXPECT_EQ(outcome.request.action, platform::StartupAction::OpenAlbum);
  EXPECT_EQ(outcome.request.text, QStringLiteral("/a/b c.alb"));
  ASSERT_TRUE(outcome.instance);
  EXPECT_TRUE(outcome.instance->isListening());
  EXPECT_TRUE(registered());
}

TEST_F(StartupTest, NoRegisterLeavesTheDesktopAlone) {
  const shell::StartupOutcome outcome = shell::RunStartup({"--no-register"}, router, settings);
  ASSERT_EQ(outcome.next, Next::RunFirstInstance);
  EXPECT_EQ(outcome.request.action, platform::StartupAction::ShowMain);
  EXPECT_FALSE(registered());

  // The program itself can hold registration back.
  settings.socketPath = folder.path(QStringLiteral("instance-2"));
  settings.registerDesktop = false;
  const shell::StartupOutcome held = shell::RunStartup({}, router, settings);
  ASSERT_EQ(held.next, Next::RunFirstInstance);
  EXPECT_FALSE(registered());
}

// A socket that cannot be made is no reason to refuse to start.
TEST_F(StartupTest, StartsWithoutTheChannelWhenTheSocketCannotBeMade) {
  settings.socketPath = folder.path(QStringLiteral("no such folder/instance"));
  const shell::StartupOutcome outcome = shell::RunStartup({"vtl://x"}, router, settings);
  ASSERT_EQ(outcome.next, Next::RunFirstInstance);
  EXPECT_EQ(outcome.request.action, platform::StartupAction::Download);
  EXPECT_EQ(outcome.request.text, QStringLiteral("x"));
  ASSERT_TRUE(outcome.instance);
  EXPECT_FALSE(outcome.instance->isListening());
}

// A request without a handler is kept and logged; the others go to the
// program's handlers.
TEST(StartupRouter, UnhandledRequestsAreKept) {
  shell::StartupRouter router;
  QStringList opened;
  int fronts = 0;
  router.onFront = [&] { ++fronts; };
  router.onOpenAlbum = [&](const QString& file) { opened << file; };
  platform::RouteInstanceRequest(platform::kDownloadRequestCode, QStringLiteral("vtl://p=1"), router);
  platform::RouteInstanceRequest(platform::kOpenAlbumRequestCode, QStringLiteral("open//a.alb"), router);
  platform::RouteInstanceRequest(platform::kOpenAlbumRequestCode, QStringLiteral("open//"), router);
  platform::RouteInstanceRequest(platform::kCloseRequestCode, QString(), router);
  EXPECT_EQ(fronts, 3);
  EXPECT_EQ(opened, QStringList{QStringLiteral("a.alb")});
  EXPECT_EQ(router.unhandled(), (QStringList{QStringLiteral("15 p=1"), QStringLiteral("18 ")}));
}

// A later start may ask while the splash still builds the window: its album
// and its close wait for the handlers instead of being lost.
TEST(StartupRouter, RequestsBeforeTheHandlersAreDeliveredOnce) {
  shell::StartupRouter router;
  platform::RouteInstanceRequest(platform::kOpenAlbumRequestCode, QStringLiteral("open//a.alb"), router);
  platform::RouteInstanceRequest(platform::kCloseRequestCode, QString(), router);
  platform::RouteInstanceRequest(platform::kOpenAlbumRequestCode, QStringLiteral("open//b.alb"), router);
  platform::RouteInstanceRequest(platform::kDownloadRequestCode, QStringLiteral("vtl://h/p=1"), router);
  QStringList happened;
  router.onOpenAlbum = [&](const QString& file) { happened << file; };
  router.onClose = [&] { happened << QStringLiteral("close"); };
  router.onDownload = [&](const QString& rest) { happened << rest; };
  router.deliverPending();
  router.deliverPending();
  EXPECT_EQ(happened, (QStringList{QStringLiteral("h/p=1"), QStringLiteral("a.alb"), QStringLiteral("b.alb"),
                                   QStringLiteral("close")}));
}

// The uploader's hand-back: an uploaded file goes to the program's handler,
// held while the splash is up; a path that is no file is dropped.
TEST(StartupRouter, TheUploadHandBackReachesItsHandler) {
  test::TestFolder folder;
  const QString uploaded = folder.path(QStringLiteral("album/Upload/相册"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(uploaded).absolutePath()));
  QFile file(uploaded);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("ALBM");
  file.close();

  shell::StartupRouter router;
  platform::RouteInstanceRequest(platform::kUploadDoneCode, uploaded, router);
  platform::RouteInstanceRequest(platform::kUploadDoneCode, folder.path(QStringLiteral("gone")), router);
  QStringList carted;
  router.onUploadFinished = [&](const QString& path) { carted << path; };
  router.deliverPending();
  router.deliverPending();
  EXPECT_EQ(carted, QStringList{uploaded});
  platform::RouteInstanceRequest(platform::kUploadDoneCode, uploaded, router);
  EXPECT_EQ(carted, (QStringList{uploaded, uploaded}));
}

}  // namespace

