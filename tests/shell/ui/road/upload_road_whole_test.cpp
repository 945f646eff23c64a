// The whole road of an album to the cart, with every real piece: the preview's
// upload button, the login window against the real service host (on a free
// loopback port, with a database of its own), the job UPLOADALBUM, the real
// uploader `Sender` started from the application folder, its hand-back on the
// single-instance channel, and the cart page the host shows in the program's
// own browser.
#include "online/login.h"
#include "online/ui/login_window.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "platform/single_instance.h"
#include "service/host_fixture.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"
#include "shell/startup_router.h"
#include "shell/ui/checked_album.h"
#include "shell/ui/main_window.h"
#include "shell/ui/modal_script.h"
#include "shell/ui/upload_road.h"
#include "support/app_folder_test.h"
#include "support/recording_desktop.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>

namespace vtl::shell::ui {
namespace {

template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// The page's text as the user reads it; "" until it answers.
QString PageText(QWebEnginePage* page) {
  QString text;
  bool answered = false;
  page->toPlainText([&](const QString& plain) {
    text = plain;
    answered = true;
  });
  if (!QTest::qWaitFor([&] { return answered; }, 5000)) return {};
  return text;
}

class UploadRoadWholeTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::AppFolderTest::SetUp();
    online::ClearLogin();
    if (!storage.skipReason().isEmpty()) GTEST_SKIP() << storage.skipReason().toStdString();
    ASSERT_TRUE(host.start()) << host.output().toStdString();
    auto http = host.client();
    auto registered = http->Post("/registe.aspx", test::FormBody(user, password, password),
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(registered);
    ASSERT_LT(registered->status, 400) << registered->body;
    // The uploader beside the program, as the installation lays it out.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VTL_SENDER_PROGRAM), app.path(QStringLiteral("Sender"))));
    settings = std::make_unique<ProgramSettings>(app.path(QStringLiteral("settings/desktop.ini")));
    settings->setServiceHost(host.baseUrl());
  }
  void TearDown() override {
    if (senderPid > 0) ::kill(static_cast<pid_t>(senderPid), SIGTERM);
    online::ClearLogin();
    host.stop();
    test::AppFolderTest::TearDown();
  }

  test::HostStorage storage;
  test::HostProcess host{storage};
  test::TestFolder runtime;
  test::ScopedEnv ownRuntime{"XDG_RUNTIME_DIR", runtime.path()};
  test::ScopedEnv ownConfig{"XDG_CONFIG_HOME", runtime.path(QStringLiteral("config"))};
  test::ScopedEnv noHost{kServiceHostVariable, QString()};
  std::unique_ptr<ProgramSettings> settings;
  const QString user = QStringLiteral("road_user");
  const QString password = QStringLiteral("road password 1");
  qint64 senderPid = 0;
};

TEST_F(UploadRoadWholeTest, FromTheUploadButtonToTheCartPage) {
  // The program's end of the single-instance channel: the uploader's
  // hand-back reaches the main window as in the running program.
  platform::SingleInstance instance;
  ASSERT_EQ(instance.claim(), platform::SingleInstance::Role::First);
  StartupRouter router;
  instance.setRouter(&router);

  auto album = test::NewCheckedAlbumFixture();
  const QString albumFile = test::WriteCheckedAlbum(*album, true);
  ASSERT_FALSE(albumFile.isEmpty());
  MainWindow window(*settings);
  router.onUploadFinished = [&window](const QString& file) { window.addToCart(file); };
  window.show();
  QSignalSpy shown(&window, &MainWindow::albumShown);
  window.openAlbumFile(albumFile);
  ASSERT_TRUE(!shown.isEmpty() || shown.wait(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.facade().isBusy(); }, 10000));

  QSignalSpy started(window.uploadRoad(), &UploadRoad::senderStarted);
  QSignalSpy opened(window.uploadRoad(), &UploadRoad::cartOpened);
  ModalScript script;
  script.then("the preview, written",
              [] {
                auto* preview = modal<jobs::ui::PageflipPreviewWindow>();
                return preview && !preview->isBusy();
              },
              [] { QTest::mouseClick(modal<jobs::ui::PageflipPreviewWindow>()->uploadButton(), Qt::LeftButton); });
  script.then("the login window", [] { return modal<online::ui::LoginWindow>() != nullptr; }, [this] {
    online::ui::LoginWindow* login = modal<online::ui::LoginWindow>();
    login->userEdit()->clear();
    QTest::keyClicks(login->userEdit(), user);
    QTest::keyClicks(login->passwordEdit(), password);
    QTest::keyClick(login->passwordEdit(), Qt::Key_Return);
  });
  // The preview stays until the hand-back closes it.
  window.showPreview();
  EXPECT_TRUE(script.done()) << script.waitingFor();
  ASSERT_EQ(started.size(), 1);
  senderPid = started.first().first().toLongLong();
  ASSERT_TRUE(!opened.isEmpty() || opened.wait(60000)) << "the hand-back never came";

  QDialog* cart = window.uploadRoad()->cartWindow();
  ASSERT_NE(cart, nullptr);
  EXPECT_FALSE(cart->isModal());
  auto* view = cart->findChild<QWebEngineView*>();
  ASSERT_NE(view, nullptr);
  // The host took the package and shows the session's cart with the album.
  QString text;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        text = PageText(view->page());
        return text.contains(QStringLiteral("上传相册"));
      },
      30000))
      << text.toStdString();
  EXPECT_TRUE(view->url().path().endsWith(QStringLiteral("/cart.aspx"))) << view->url().toString().toStdString();
  // scripts/screenshots keeps the page as the user sees it.
  if (const QByteArray shot = qgetenv("VTL_ROAD_SHOT_FILE"); !shot.isEmpty()) {
    QTest::qWait(400);
    cart->grab().save(QString::fromLocal8Bit(shot));
  }
  cart->close();
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown().front().text.toStdString();
}

}  // namespace
}  // namespace vtl::shell::ui
